// The bounding pass over a 100 KB goods description, once: "plain" is the description of the goods
// detail benchmark, paragraphs of text; "styled" is one as shops write them, with a style sheet,
// style attributes on most elements, font tags, tables of details and pictures with their sizes.
// scripts/page-bounding-benchmark.sh builds this file against two trees and counts the pass's
// instructions in each under callgrind.

#if __has_include("platform/ui/page/bounded_page.h")
#include "platform/ui/page/bounded_page.h"
#else
#include "platform/ui/lists/bounded_page.h"
#endif

#include <QString>
#include <cstdio>
#include <cstring>

namespace {

constexpr qsizetype kPageCharacters = 100 * 1024;

QString plainPage() {
    QString body =
        QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body><h1>双人麻辣火锅套餐</h1>");
    for (int i = 0; body.size() < kPageCharacters; ++i) {
        body += QStringLiteral(
                    "<p>第%"
                    "1段：午市晚市通用，含毛肚鸭肠。凭商品领取码到店领取，过期作废。请提前一天电话预约。</p>")
                    .arg(i);
    }
    return body + QStringLiteral("</body></html>");
}

QString styledPage() {
    QString body =
        QStringLiteral("<html><head><meta charset=\"utf-8\"><style>"
                       "body{margin:0;padding:0;font-family:\"Microsoft YaHei\",sans-serif;color:#333}"
                       ".title{font-size:18px;font-weight:bold;color:#e4393c;text-align:center;margin:10px 0}"
                       ".note{font-size:13px;color:#999;line-height:1.6}"
                       "table.spec{width:100%;border-collapse:collapse}"
                       "table.spec td{border:1px solid #ddd;padding:4px 8px;font-size:13px}"
                       "img{width:100%}p{margin:0 0 8px}.price{color:#e4393c;font-size:16px}"
                       "</style></head><body>");
    for (int i = 0; body.size() < kPageCharacters; ++i) {
        body +=
            QStringLiteral(
                "<div class=\"section\" style=\"margin:0 0 12px;padding:8px 10px;background-color:#fff;"
                "border-bottom:1px solid #eee\"><h2 class=\"title\" style=\"font-size:16px;color:#333;"
                "border-left:4px solid #e4393c;padding-left:8px;text-align:left\">第%1部分 商品亮点</h2>"
                "<p style=\"font-size:14px;color:#333;line-height:1.8;text-indent:2em;margin:0 0 8px;"
                "text-align:justify\"><span style=\"color:#e4393c;font-weight:bold\">限时特惠：</span>"
                "午市晚市通用，含毛肚鸭肠。凭商品领取码到店领取，过期作废。<font color=\"#ff6600\" "
                "size=\"3\" face=\"微软雅黑\">请提前一天电话预约。</font></p><p align=\"center\">"
                "<img src=\"http://img.example.com/detail/%1.jpg\" width=\"750\" height=\"500\" "
                "alt=\"商品图\" "
                "style=\"width:100%;height:auto;margin:0 auto\"></p><table class=\"spec\" width=\"100%\" "
                "border=\"1\" cellspacing=\"0\" cellpadding=\"4\" bordercolor=\"#dddddd\"><tr><td "
                "width=\"30%\" "
                "bgcolor=\"#f7f7f7\" style=\"color:#666;font-size:13px\">有效期</td><td style=\"color:#333;"
                "font-size:13px\">购买后14天内有效</td></tr><tr><td width=\"30%\" bgcolor=\"#f7f7f7\" "
                "style=\"color:#666;font-size:13px\">使用时间</td><td style=\"color:#333;font-size:13px\">"
                "10:00-22:00</td></tr></table><p class=\"note\" style=\"font-size:12px;color:#999\">"
                "温馨提示：图片仅供参考，请以实物为准。</p></div>")
                .arg(i);
    }
    return body + QStringLiteral("</body></html>");
}

} // namespace

int main(int argc, char** argv) {
    const bool styled = argc > 1 && std::strcmp(argv[1], "styled") == 0;
    if (argc < 2 || (!styled && std::strcmp(argv[1], "plain") != 0)) {
        std::fprintf(stderr, "usage: %s plain|styled\n", argv[0]);
        return 2;
    }
    const QString page = styled ? styledPage() : plainPage();
    const QString bounded = ui::BoundedPage::from(page);
    std::printf("%s: %lld characters in, %lld out\n", argv[1], static_cast<long long>(page.size()),
                static_cast<long long>(bounded.size()));
    return bounded.isEmpty() ? 1 : 0;
}
