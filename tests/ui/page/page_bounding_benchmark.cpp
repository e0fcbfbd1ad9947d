// The bounding pass over a 100 KB goods description, once: "plain" is the description of the goods
// detail benchmark, paragraphs of text; "styled" is one as shops write them, with a style sheet,
// style attributes on most elements, font tags, tables of details and pictures with their sizes.
// The other pages are built into the page's document and laid out at the view's width, once: ordinary
// ones ("list" of 150 numbered steps and 130 items, "siblings", a page of four elements with rules of
// siblings, "description" of 25,000 elements, "icons" in a paragraph) and pages written to make the
// builder work ("items", "numbered" and "nested" lists of 100,000 items or 10,000 levels, "selectors"
// and "sibling-rules" over tens of thousands of elements, "dropped" tags left open and ends of tags
// never opened, "pictures", 50,000 in a paragraph).
// scripts/page-bounding-benchmark.sh builds this file against two trees and counts the instructions of
// the pass (BoundedPage::from) or of the build and layout (buildAndLayOut) in each under callgrind.

#if __has_include("platform/ui/page/bounded_page.h")
#include "platform/ui/page/bounded_page.h"
#else
#include "platform/ui/lists/bounded_page.h"
#endif
#if __has_include("platform/ui/page/page_document.h")
#include "platform/ui/page/page_document.h"

#include <QFont>
#include <QGuiApplication>
#include <QTextDocument>
#include <QUrl>
#include <memory>
#include <stop_token>
#endif

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>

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

QByteArray repeated(QByteArrayView part, int times) {
    QByteArray all;
    all.reserve(part.size() * times);
    for (int i = 0; i < times; ++i) {
        all.append(part);
    }
    return all;
}

QByteArray steps(int count) {
    QByteArray all;
    for (int step = 1; step <= count; ++step) {
        all += "<li>第" + QByteArray::number(step) + "步：把锅烧热，放入毛肚涮十五秒</li>";
    }
    return all;
}

QByteArray rules(const char* selector, int count) {
    QByteArray all;
    for (int i = 0; i < count; ++i) {
        all += QByteArray(selector).replace("%", QByteArray::number(i)) +
               "{color:red;font-size:12px;margin:1px}";
    }
    return all;
}

const std::map<std::string, std::function<QByteArray()>> kBuiltPages{
    {"list", [] { return "<p>做法</p><ol>" + steps(150) + "</ol><ul>" + steps(130) + "</ul><p>完</p>"; }},
    {"siblings",
     [] {
         return QByteArray(
             "<html><head><style>h3 + p{color:red;font-size:24px} h3 ~ div{color:green;font-size:24px}"
             "</style></head><body><h3>标题</h3><p>紧随其后的段落</p><div>后面的块一</div>"
             "<div>后面的块二</div></body></html>");
     }},
    {"description",
     [] {
         return repeated("<div class=\"section\"><h3>亮点</h3><p><span style=\"color:#e4393c\">限时</span>"
                         "<b>特惠</b></p></div>",
                         5000)
             .append("<p>结尾</p>");
     }},
    {"icons",
     [] {
         return "<p>" + repeated("<img src=\"/icon.png\" width=\"16\" height=\"16\">", 40) +
                "</p><p>文字里的图标<img src=\"/icon.png\">和<img src=\"/icon.png\">一起</p>";
     }},
    {"items", [] { return "<ul>" + repeated("<li>毛肚", 100'000) + "</ul><p>结尾</p>"; }},
    {"numbered", [] { return "<ol>" + repeated("<li>毛肚", 100'000) + "</ol><p>结尾</p>"; }},
    {"nested",
     [] {
         return repeated("<ul><li>abcdefghij", 10'000) + repeated("<div><blockquote><p><span><b>", 600) +
                "底";
     }},
    {"selectors",
     [] {
         return "<style>" + rules(".c% *", 64) + "</style>" +
                repeated(QByteArray(repeated("<div>", 20) + repeated("<span>字</span>", 30) +
                                    repeated("</div>", 20)),
                         1000);
     }},
    {"sibling-rules",
     [] {
         return "<html><head><style>h3 ~ div{color:red;font-size:20px} div + div{color:red} h3 ~ div "
                "span{color:red}</style></head><body><h3>标题</h3>" +
                repeated("<div><span>字</span></div>", 20'000) + "</body></html>";
     }},
    {"dropped",
     [] {
         return "<p>开头</p>" + repeated("<span>", 20'000) + repeated("</b>", 1'000'000) +
                repeated("<div>", 300'000) + "结尾";
     }},
    {"pictures", [] { return "<p>" + repeated("<img src=\"/a.png\">", 50'000) + "</p>"; }},
};

#if __has_include("platform/ui/page/page_document.h")
// The document of `html`, laid out at the view's width; its height.
[[gnu::noinline]] double buildAndLayOut(const QByteArray& html) {
    const std::unique_ptr<QTextDocument> page =
        ui::PageDocument::build(html, QUrl("http://shop.example/detail"), QFont(), std::stop_token());
    page->setTextWidth(320);
    return page->size().height();
}
#endif

} // namespace

int main(int argc, char** argv) {
    const std::string name = argc > 1 ? argv[1] : "";
    if (name == "plain" || name == "styled") {
        const QString page = name == "styled" ? styledPage() : plainPage();
        const QString bounded = ui::BoundedPage::from(page);
        std::printf("%s: %lld characters in, %lld out\n", name.c_str(), static_cast<long long>(page.size()),
                    static_cast<long long>(bounded.size()));
        return bounded.isEmpty() ? 1 : 0;
    }
    const auto built = kBuiltPages.find(name);
    if (built == kBuiltPages.end()) {
        std::fprintf(stderr, "usage: %s plain|styled|", argv[0]);
        for (const auto& [page, html] : kBuiltPages) {
            std::fprintf(stderr, "%s%s", page.c_str(), page == kBuiltPages.rbegin()->first ? "\n" : "|");
        }
        return 2;
    }
#if __has_include("platform/ui/page/page_document.h")
    QGuiApplication application(argc, argv);
    std::printf("%s: %.0f points high\n", name.c_str(), buildAndLayOut(built->second()));
    return 0;
#else
    std::fprintf(stderr, "%s: this tree builds no page's document\n", argv[0]);
    return 2;
#endif
}
