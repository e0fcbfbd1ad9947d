// Pages a service (or whoever stands between it and the app) may send to crash, freeze or make the web
// view read the user's disk: pictures and stylesheets from local files, nesting, long words, styles
// and their values, table sizes, tags left open. Each opens as the goods detail opens it, with the
// main thread never away long, in bounded memory, and without a local file being opened.

#include "platform/foundation/settings.h"
#include "platform/net/http/requests_in_flight.h"
#include "platform/net/images/image_loader.h"
#include "platform/ui/page/web_view.h"
#include "tests/support/cpu_time.h"
#include "tests/support/stall_meter.h"
#include "tests/support/stub/stub_server.h"
#include "tests/ui/page/web_view_loads.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace ui;
using teststub::StubReply;
using teststub::StubServer;

namespace {

constexpr int kViewWidth = 320;
constexpr int kScreenHeight = 568;

// Local files a page may name: a red picture, a stylesheet that would colour the text red, and a FIFO
// whose opening for reading a watcher notices (and lets go of, so that the reader does not block).
class LocalFiles {
public:
    LocalFiles() {
        QFile picture(redPicture());
        picture.open(QIODevice::WriteOnly);
        picture.write(StubReply::png(Qt::red, {60, 60}).body);
        QFile style(styleSheet());
        style.open(QIODevice::WriteOnly);
        style.write("p, body, td { color: #ff0000; background-color: #ff0000 }");
        ::mkfifo(fifo().toLocal8Bit().constData(), 0600);
        _watcher = std::thread([this] {
            const QByteArray path = fifo().toLocal8Bit();
            while (!_stop) {
                // Opening the write end without blocking succeeds only while a reader has it open.
                const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    _fifoOpened = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    ~LocalFiles() {
        _stop = true;
        _watcher.join();
    }

    [[nodiscard]] QString redPicture() const { return _dir.filePath("red.png"); }
    [[nodiscard]] QString styleSheet() const { return _dir.filePath("red.css"); }
    [[nodiscard]] QString fifo() const { return _dir.filePath("fifo"); }
    [[nodiscard]] bool fifoOpened() const { return _fifoOpened; }

private:
    QTemporaryDir _dir;
    std::thread _watcher;
    std::atomic<bool> _stop = false;
    std::atomic<bool> _fifoOpened = false;
};

qint64 peakMegabytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

QByteArray repeated(const QByteArray& part, int times) {
    QByteArray all;
    all.reserve(part.size() * times);
    for (int i = 0; i < times; ++i) {
        all += part;
    }
    return all;
}

QByteArray nested(const QByteArray& open, const QByteArray& close, int levels, const QByteArray& inner) {
    return repeated(open, levels) + inner + repeated(close, levels);
}

// A table of `size` x `size` cells, each holding such a table, `depth` tables deep.
QByteArray nestedTables(int size, int depth, const QByteArray& inner) {
    if (depth == 0) {
        return inner;
    }
    const QByteArray cell = "<td>" + nestedTables(size, depth - 1, inner) + "</td>";
    return "<table>" + repeated("<tr>" + repeated(cell, size) + "</tr>", size) + "</table>";
}

QByteArray paragraphs(int count) {
    QByteArray all;
    for (int i = 0; i < count; ++i) {
        all += "<p>第" + QByteArray::number(i) + "段：凭商品领取码到店领取，过期作废。</p>";
    }
    return all;
}

struct Opened {
    WebView* web;
    QWidget* window;
    StubServer* server;
    const LocalFiles* files;
    const WebViewLoads* loads;
    [[nodiscard]] QTextDocument* document() const { return web->findChild<QTextBrowser*>()->document(); }
    // Scrolls the page so that the window shows it from `top`, as the goods detail's scroll view
    // does, draws that screen, so that the pictures in sight are asked for, and waits for them.
    void showPictures(int top = 0) const {
        web->setFrame({0, double(-top), double(kViewWidth), web->frame().height()});
        window->repaint();
        EXPECT_TRUE(QTest::qWaitFor([] { return net::ImageLoader::shared().loadsInFlight() == 0; }, 30'000));
    }
    // Red on the screen the window shows.
    [[nodiscard]] int redPixels() const {
        const QImage shot = window->grab().toImage();
        int red = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                red += shot.pixelColor(x, y) == QColor(Qt::red) ? 1 : 0;
            }
        }
        return red;
    }
};

struct HostilePage {
    const char* name;
    // The page's body, given the local files it may name.
    std::function<QByteArray(const LocalFiles&)> body;
    // What else the page is shown with: pictures it loads, what the server does while the page
    // loads, checks of what shows.
    std::function<void(StubServer&)> serve;
    std::function<void(const Opened&)> whileLoading;
    std::function<void(const Opened&)> check;
};

void showsText(const Opened& opened, const QString& text) {
    EXPECT_TRUE(opened.web->plainText().contains(text));
}

const HostilePage kHostilePages[] = {
    {.name = "picture_of_dev_zero",
     .body = [](const LocalFiles&) -> QByteArray {
         return QByteArray("<p>赠品</p><img src=\"file:///dev/zero\"><img src=\"/dev/zero\">");
     },
     .check = [](const Opened& opened) { showsText(opened, "赠品"); }},
    {.name = "picture_of_a_fifo",
     .body = [](const LocalFiles& files) -> QByteArray {
         return "<p>赠品</p><img src=\"file://" + files.fifo().toUtf8() + "\"><img src=\"" +
                files.fifo().toUtf8() + "\">";
     }},
    {.name = "picture_of_a_local_file",
     .body = [](const LocalFiles& files) -> QByteArray {
         return "<p>赠品</p><img src=\"file://" + files.redPicture().toUtf8() + "\"><img src=\"" +
                files.redPicture().toUtf8() + "\"><img src=\"red.png\">";
     },
     .check =
         [](const Opened& opened) {
             EXPECT_EQ(opened.redPixels(), 0);
             EXPECT_LT(opened.web->contentHeight(), 60);
         }},
    {.name = "stylesheets_and_backgrounds_from_local_files",
     .body = [](const LocalFiles& files) -> QByteArray {
         const QByteArray fifo = files.fifo().toUtf8();
         const QByteArray style = files.styleSheet().toUtf8();
         return "<link rel=\"stylesheet\" href=\"file://" + style + "\"><link rel=\"stylesheet\" href=\"" +
                fifo + "\"><style>@import url(\"file://" + fifo + "\"); p { background-image: url(\"file://" +
                fifo + "\") }</style><table background=\"file://" + fifo + "\"><tr><td background=\"" + fifo +
                "\">赠品</td></tr></table><p>详情</p>";
     },
     .check =
         [](const Opened& opened) {
             showsText(opened, "详情");
             EXPECT_EQ(opened.redPixels(), 0);
         }},
    {.name = "3000_nested_tables",
     .body = [](const LocalFiles&) -> QByteArray {
         return nested("<table><tr><td>", "</td></tr></table>", 3000, "最里面");
     },
     .check = [](const Opened& opened) { showsText(opened, "最里面"); }},
    {.name = "20_nested_tables",
     .body = [](const LocalFiles&) -> QByteArray {
         return repeated(nested("<table><tr><td>甲</td><td>", "</td></tr></table>", 20, "最里面"), 3);
     },
     .check = [](const Opened& opened) { showsText(opened, "最里面"); }},
    {.name = "100_nested_tables_of_a_row_each",
     .body = [](const LocalFiles&) -> QByteArray {
         return nested("<table><tr><td>甲<td>乙<tr><td>", "</table>", 100, "最里面");
     }},
    {.name = "600_nested_tables_without_end_tags",
     .body = [](const LocalFiles&) -> QByteArray { return repeated("<table><tr><td>甲", 600); }},
    {.name = "3000_nested_lists",
     .body = [](const LocalFiles&) -> QByteArray {
         return nested("<ul><li>项<ol><li>", "</li></ol></li></ul>", 1500, "最里面");
     },
     .check = [](const Opened& opened) { showsText(opened, "最里面"); }},
    {.name = "3000_nested_blocks",
     .body = [](const LocalFiles&) -> QByteArray {
         return nested("<div><blockquote><p><span><b>", "</b></span></p></blockquote></div>", 600, "最里面");
     },
     .check = [](const Opened& opened) { showsText(opened, "最里面"); }},
    {.name = "a_word_of_a_mebibyte",
     .body = [](const LocalFiles&) -> QByteArray {
         return "<p>开头</p><p>" + QByteArray(1024 * 1024, 'a') + "</p><p>结尾</p>";
     },
     .check = [](const Opened& opened) { showsText(opened, "开头"); }},
    {.name = "a_word_of_a_mebibyte_in_a_table_cell",
     .body = [](const LocalFiles&) -> QByteArray {
         return "<table><tr><td>" + QByteArray(1024 * 1024, 'a') + "</td><td>右</td></tr></table>";
     }},
    {.name = "a_preformatted_line_of_two_mebibytes",
     .body = [](const LocalFiles&) -> QByteArray {
         return "<pre>" + repeated("ab ", 700 * 1024) + "</pre>";
     }},
    {.name = "ten_mebibytes_of_paragraphs",
     .body = [](const LocalFiles&) -> QByteArray { return "<p>开头</p>" + repeated(paragraphs(1000), 10); },
     .check = [](const Opened& opened) { showsText(opened, "开头"); }},
    {.name = "300_pictures_in_a_long_page",
     .body = [](const LocalFiles&) -> QByteArray {
         QByteArray body = paragraphs(2000);
         for (int i = 0; i < 300; ++i) {
             body += "<p>图" + QByteArray::number(i) + "</p><img src=\"/pictures/" + QByteArray::number(i) +
                     ".png\">";
         }
         return body;
     },
     .serve =
         [](StubServer& server) {
             StubReply picture = StubReply::png(Qt::darkCyan, {600, 400});
             picture.held = true;
             for (int i = 0; i < 300; ++i) {
                 server.setReply("/pictures/" + QString::number(i) + ".png", picture);
             }
         },
     // Pictures that come in lay out again the paragraphs they are in, not the page for each.
     .whileLoading =
         [](const Opened& opened) {
             ASSERT_TRUE(QTest::qWaitFor([&] { return opened.server->requests().size() > 1; }, 30'000));
             // The page's first line is marked where no layout puts a line: a layout of the whole
             // page again would put it back.
             QTextDocument* document = opened.document();
             (void)document->documentLayout()->blockBoundingRect(document->firstBlock());
             QTextLine firstLine = document->firstBlock().layout()->lineAt(0);
             firstLine.setPosition({0, -1000});
             ASSERT_TRUE(QTest::qWaitFor(
                 [&] {
                     opened.server->releaseHeld();
                     return opened.loads->finished > 0;
                 },
                 60'000));
             EXPECT_EQ(document->firstBlock().layout()->lineAt(0).y(), -1000);
         },
     .check =
         [](const Opened& opened) {
             EXPECT_EQ(opened.server->requests().size(), 301);
             // Every picture is in, at the page's width: some 200 points high each.
             EXPECT_GT(opened.web->contentHeight(), 300 * 200);
         }},
    {.name = "a_picture_of_100000_by_100000_points",
     .body = [](const LocalFiles&) -> QByteArray {
         return QByteArray("<p>赠品</p><img width=100000 height=100000 src=\"/big.png\"><img width=\"10\" "
                           "height=\"100000\" src=\"/big.png\"><p>详情</p>");
     },
     .serve =
         [](StubServer& server) {
             server.setReply("/big.png", StubReply::png(Qt::red, {40, 40}));
         },
     .check =
         [](const Opened& opened) {
             // Fitted to the view's width and square; the narrow one as tall as the page asks.
             EXPECT_LT(opened.document()->idealWidth(), kViewWidth + 1);
             EXPECT_GT(opened.web->contentHeight(), kViewWidth - 40 + 100'000);
             opened.showPictures();
             EXPECT_GT(opened.redPixels(), 100 * 100);
         }},
    {.name = "line_height_of_100000px_in_200_paragraphs",
     .body = [](const LocalFiles&) -> QByteArray {
         return "<p>top</p>" + repeated("<p style=\"line-height:100000px\">ab cd</p>", 200);
     },
     .check = [](const Opened& opened) { showsText(opened, "top"); }},
    {.name = "font_size_of_2000px_in_2000_paragraphs",
     .body = [](const LocalFiles&) -> QByteArray {
         return repeated("<p style=\"font-size:2000px\">ab cd</p>", 2000);
     }},
    {.name = "font_sizes_line_heights_and_margins_from_a_style_sheet_and_font_tags",
     .body = [](const LocalFiles&) -> QByteArray {
         return "<style>p { font-size: 3000px; line-height: 90000px; margin: 90000px 0; padding: 90000px } "
                ".big { font: bold 9000pt serif }</style>" +
                repeated("<p><font size=\"+99\">ab</font> <span class=\"big\">cd</span></p>", 500);
     }},
    {.name = "margins_paddings_indents_spacings_and_widths_of_100000px",
     .body = [](const LocalFiles&) -> QByteArray {
         return repeated("<div style=\"margin:100000px;padding:100000px;border:100000px solid red\"><p "
                         "style=\"text-indent:100000px;letter-spacing:100000px;word-spacing:100000px;"
                         "width:100000px\">ab cd ef</p></div>",
                         500);
     }},
    {.name = "values_within_a_few_hundred_points_in_20000_paragraphs",
     .body = [](const LocalFiles&) -> QByteArray {
         return repeated(
             "<p style=\"font-size:300px;line-height:300px;margin:300px 0;padding:300px 0\">a b</p>", 20000);
     }},
    {.name = "table_spacings_paddings_borders_and_spans_of_100000",
     .body = [](const LocalFiles&) -> QByteArray {
         return repeated(
             "<table border=\"100000\" cellspacing=\"100000\" cellpadding=\"100000\" width=\"100000\" "
             "height=\"100000\"><tr><td width=\"100000\" rowspan=\"100000\" "
             "colspan=\"100000\">甲</td><td>乙</td></tr></table>",
             50);
     }},
    {.name = "tables_of_4_by_4_cells_nested_4_deep",
     .body = [](const LocalFiles&) -> QByteArray { return nestedTables(4, 4, "甲"); }},
    {.name = "tables_of_6_by_6_cells_nested_3_deep",
     .body = [](const LocalFiles&) -> QByteArray { return nestedTables(6, 3, "甲"); }},
    {.name = "a_row_of_50000_cells",
     .body = [](const LocalFiles&) -> QByteArray {
         return "<table><tr>" + repeated("<td>a</td>", 50000) + "</tr></table>";
     }},
    {.name = "a_grid_of_200_by_200_cells",
     .body = [](const LocalFiles&) -> QByteArray {
         return "<table>" + repeated("<tr>" + repeated("<td>a</td>", 200) + "</tr>", 200) + "</table>";
     }},
    {.name = "300000_div_tags_left_open",
     .body = [](const LocalFiles&) -> QByteArray { return "<p>开头</p>" + repeated("<div>", 300'000); },
     .check = [](const Opened& opened) { showsText(opened, "开头"); }},
    {.name = "20000_span_tags_left_open_and_a_million_b_end_tags",
     .body = [](const LocalFiles&) -> QByteArray {
         return "<p>开头</p>" + repeated("<span>", 20'000) + repeated("</b>", 1'000'000) + "结尾";
     },
     .check = [](const Opened& opened) { showsText(opened, "结尾"); }},
    {.name = "100000_combining_marks_on_a_letter",
     .body = [](const LocalFiles&) -> QByteArray {
         return "<p>开头</p><p>a" + repeated("\xCC\x81", 100'000) + "</p>";
     },
     .check = [](const Opened& opened) { showsText(opened, "开头"); }},
    // Tags left out are no break: the runs and marks they cut are bounded as one.
    {.name = "100000_letters_between_list_items_left_out",
     .body = [](const LocalFiles&) -> QByteArray {
         return "<p>开头</p>" + repeated("<ul>", 5) + repeated("a<li>", 100'000);
     },
     .check = [](const Opened& opened) { showsText(opened, "开头"); }},
    {.name = "100000_letters_between_blocks_left_out",
     .body = [](const LocalFiles&) -> QByteArray {
         return repeated("<div>", 30) + repeated("a<div>", 100'000);
     }},
    {.name = "100000_letters_between_blocks_left_out_in_a_table_cell",
     .body = [](const LocalFiles&) -> QByteArray {
         return "<table><tr><td>" + repeated("<div>", 30) + repeated("a<p>", 100'000) +
                "</td><td>右</td></tr></table>";
     }},
    {.name = "a_letter_with_100000_marks_between_blocks_left_out",
     .body = [](const LocalFiles&) -> QByteArray {
         return "<p>开头</p>" + repeated("<div>", 30) + "a" + repeated("\xCC\x81<div>", 100'000);
     },
     .check = [](const Opened& opened) { showsText(opened, "开头"); }},
    {.name = "lists_nested_10000_deep",
     .body = [](const LocalFiles&) -> QByteArray { return repeated("<ul><li>abcdefghij", 10'000); }},
    // What a page asks of the builder is bounded: items in a list, selector work.
    {.name = "a_list_of_100000_items",
     .body = [](const LocalFiles&) -> QByteArray {
         return "<ul>" + repeated("<li>毛肚", 100'000) + "</ul><p>结尾</p>";
     },
     .check = [](const Opened& opened) { showsText(opened, "毛肚"); }},
    {.name = "a_numbered_list_of_100000_items",
     .body = [](const LocalFiles&) -> QByteArray {
         return "<ol>" + repeated("<li>毛肚", 100'000) + "</ol><p>结尾</p>";
     },
     .check =
         [](const Opened& opened) {
             showsText(opened, "毛肚");
             showsText(opened, "101. 毛肚");
         }},
    {.name = "rules_of_siblings_over_20000_siblings",
     .body = [](const LocalFiles&) -> QByteArray {
         return "<style>h3 ~ div{color:red;font-size:20px} div + div{color:red} h3 ~ div "
                "span{color:red}</style>"
                "<h3>标题</h3>" +
                repeated("<div><span>字</span></div>", 20'000);
     },
     .check = [](const Opened& opened) { showsText(opened, "字"); }},
    // A long description as a shop writes it, whole.
    {.name = "a_description_of_25000_elements",
     .body = [](const LocalFiles&) -> QByteArray {
         return repeated("<div class=\"section\"><h3>亮点</h3><p><span style=\"color:#e4393c\">限时</span>"
                         "<b>特惠</b></p></div>",
                         5000) +
                "<p>结尾</p>";
     },
     .check = [](const Opened& opened) { showsText(opened, "结尾"); }},
    {.name = "64_style_rules_over_50000_nested_elements",
     .body = [](const LocalFiles&) -> QByteArray {
         QByteArray rules;
         for (int i = 0; i < 64; ++i) {
             rules += ".c" + QByteArray::number(i) + " *{color:red;font-size:12px;margin:1px}";
         }
         return "<style>" + rules + "</style>" +
                repeated(repeated("<div>", 20) + repeated("<span>字</span>", 30) + repeated("</div>", 20),
                         1000);
     },
     .check = [](const Opened& opened) { showsText(opened, "字"); }},
    {.name = "100_tall_pictures",
     .body = [](const LocalFiles&) -> QByteArray {
         QByteArray body;
         for (int i = 0; i < 100; ++i) {
             body += "<p>图" + QByteArray::number(i) + "</p><img src=\"/tall/" + QByteArray::number(i) +
                     ".png\">";
         }
         return body;
     },
     .serve =
         [](StubServer& server) {
             const StubReply picture = StubReply::png(Qt::red, {300, 20'000});
             for (int i = 0; i < 100; ++i) {
                 server.setReply("/tall/" + QString::number(i) + ".png", picture);
             }
         },
     .check =
         [](const Opened& opened) {
             EXPECT_GT(opened.web->contentHeight(), 100 * 20'000);
             // Scrolled through, each place shows its pictures, and the app stays in bounds.
             const int last = int(opened.web->contentHeight()) - kScreenHeight;
             for (int step = 0; step <= 4; ++step) {
                 const int top = last * step / 4;
                 opened.showPictures(top);
                 EXPECT_GT(opened.redPixels(), 300 * 100) << "at " << top;
             }
             EXPECT_LT(peakMegabytes(), 300);
         }},
    // Pictures the page floats beside the text: the layout walks its floats for every line and every
    // float, so that thousands of them took minutes; a page's pictures stand in its lines, each on a
    // line of its own here (two are wider than a line).
    {.name = "3000_pictures_floated_in_a_paragraph",
     .body = [](const LocalFiles&) -> QByteArray {
         return "<p>" + repeated("<img align=\"left\" src=\"/a.png\">", 3000) + "</p>";
     },
     .serve =
         [](StubServer& server) {
             server.setReply("/a.png", StubReply::png(Qt::red, {200, 40}));
         },
     .check =
         [](const Opened& opened) {
             EXPECT_GT(opened.web->contentHeight(), 3000 * 40);
             opened.showPictures();
             EXPECT_GT(opened.redPixels(), 60 * 40 * 10);
         }},
    // Some 8.8 million points of pictures at the line's width: more than the layout can place.
    {.name = "1400_long_product_pictures",
     .body = [](const LocalFiles&) -> QByteArray {
         QByteArray body;
         for (int i = 0; i < 1400; ++i) {
             body += "<p>图" + QByteArray::number(i) + "</p><img src=\"/long.png\">";
         }
         return body;
     },
     .serve =
         [](StubServer& server) {
             server.setReply("/long.png", StubReply::png(Qt::red, {750, 15'000}));
         },
     .check =
         [](const Opened& opened) {
             EXPECT_LT(opened.web->contentHeight(), 8'388'608);
             opened.showPictures();
             EXPECT_GT(opened.redPixels(), 300 * 100);
             showsText(opened, "图1399");
         }},
};

void PrintTo(const HostilePage& page, std::ostream* out) {
    *out << page.name;
}

class HostilePageTest : public ::testing::TestWithParam<HostilePage> {};

} // namespace

TEST_P(HostilePageTest, OpensQuicklyInBoundedMemoryWithoutReadingLocalFiles) {
    const HostilePage& hostile = GetParam();
    net::ImageLoader::shared().clearCache();
    StubServer server;
    foundation::Settings::shared().setValue("service/api_host", server.origin());
    LocalFiles files;
    StubReply page;
    page.body = "<html><body>" + hostile.body(files) + "</body></html>";
    page.contentType = "text/html; charset=utf-8";
    server.setReply("/detail", page);
    if (hostile.serve) {
        hostile.serve(server);
    }
    // The goods detail's window, the view in it shown before the page comes.
    QWidget window;
    window.resize(kViewWidth, kScreenHeight);
    WebView web(QRectF(0, 0, kViewWidth, 480));
    web.setParent(&window);
    window.show();
    web.setShowsScrollIndicators(false);
    WebViewLoads loads;
    web.setDelegate(&loads);

    StallMeter stalls;
    web.loadRequest(QUrl(server.origin() + "/detail"));
    const Opened opened{&web, &window, &server, &files, &loads};
    if (hostile.whileLoading) {
        hostile.whileLoading(opened);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return loads.finished + loads.failed > 0; }, 60'000));
    // As the goods detail does once the page is in: the view takes the page's height, and the first
    // screen of it is drawn.
    web.setFrame({0, 0, double(kViewWidth), web.contentHeight()});
    window.repaint();
    QTest::qWait(20);
    const qint64 longestStall = stalls.longestMilliseconds();
    RecordProperty("longest_stall_ms", int(longestStall));
    std::printf("%s: longest stall %lld ms, peak %lld MB\n", hostile.name, longestStall, peakMegabytes());

    EXPECT_EQ(loads.finished, 1);
    EXPECT_LT(longestStall, 500);
    EXPECT_LT(peakMegabytes(), 300);
    EXPECT_FALSE(files.fifoOpened());
    if (hostile.check) {
        hostile.check(opened);
    }
}

INSTANTIATE_TEST_SUITE_P(WebView, HostilePageTest, ::testing::ValuesIn(kHostilePages),
                         [](const ::testing::TestParamInfo<HostilePage>& info) { return info.param.name; });

namespace {

// Pages whose many pictures cost the builder: none is fetched before a later page replaces the page.
const HostilePage kPicturePages[] = {
    {.name = "5000_pictures_in_a_paragraph",
     .body = [](const LocalFiles&) -> QByteArray {
         return "<p>" + repeated("<img src=\"/a.png\">", 5000) + "</p>";
     }},
    {.name = "50000_pictures_in_a_paragraph",
     .body = [](const LocalFiles&) -> QByteArray {
         return "<p>" + repeated("<img src=\"/a.png\">", 50'000) + "</p>";
     }},
    {.name = "a_paragraph_of_100000_characters_among_100_pictures",
     .body = [](const LocalFiles&) -> QByteArray {
         return "<p>" + repeated(QByteArray(1000, 'a') + "<img src=\"/a.png\">", 100) + "</p>";
     }},
};

std::vector<HostilePage> pagesForTheBuilder() {
    std::vector<HostilePage> pages(std::begin(kHostilePages), std::end(kHostilePages));
    pages.insert(pages.end(), std::begin(kPicturePages), std::end(kPicturePages));
    return pages;
}

class LaterPageTest : public ::testing::TestWithParam<HostilePage> {};

} // namespace

// A page's parsing cannot be stopped, so a page that replaces another may wait for it as long as it
// takes to build: no page takes the builder long. Its work is counted in the time the process works,
// against that of a long description as a shop writes it, which the builder must build whole, built
// by the same view just before and just after: a busy machine slows both alike.
TEST_P(LaterPageTest, APageIsBuiltQuicklySoThatOneReplacingItWaitsLittle) {
    const HostilePage& hostile = GetParam();
    StubServer server;
    LocalFiles files;
    StubReply page;
    page.contentType = "text/html; charset=utf-8";
    page.body = "<html><body>" + hostile.body(files) + "</body></html>";
    server.setReply("/detail", page);
    page.body = "<html><body>" +
                repeated("<div class=\"section\"><h3>亮点</h3><p><span style=\"color:#e4393c\">限时</span>"
                         "<b>特惠</b></p></div>",
                         5000) +
                "</body></html>";
    server.setReply("/ordinary", page);
    page.body = "<p>首页</p>";
    server.setReply("/first", page);
    WebView web(QRectF(0, 0, kViewWidth, 480));
    WebViewLoads loads;
    web.setDelegate(&loads);
    // A page of its own first: the builder is done with the pages of the tests before.
    web.loadRequest(QUrl(server.origin() + "/first"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loads.finished > 0; }, 60'000));

    const QTextBrowser* browser = web.findChild<QTextBrowser*>();
    // The builder's work, on a thread of its own, and the little the main thread does meanwhile, from
    // the page's arrival to the view taking its document.
    const auto buildMilliseconds = [&](const QString& path) -> qint64 {
        const QTextDocument* before = browser->document();
        const qsizetype asked = server.requestsTo(path).size();
        web.loadRequest(QUrl(server.origin() + path));
        if (!QTest::qWaitFor(
                [&] { return server.requestsTo(path).size() > asked && net::requestsInFlight() == 0; },
                60'000)) {
            return -1;
        }
        const cpu_time::Timer clock(cpu_time::Scope::WholeProcess);
        if (!QTest::qWaitFor([&] { return browser->document() != before; }, 300'000)) {
            return -1;
        }
        return clock.elapsed();
    };
    const qint64 ordinaryBefore = buildMilliseconds("/ordinary");
    const qint64 built = buildMilliseconds("/detail");
    const qint64 ordinaryAfter = buildMilliseconds("/ordinary");
    ASSERT_GE(std::min({ordinaryBefore, built, ordinaryAfter}), 0);
    const qint64 ordinary = std::max({ordinaryBefore, ordinaryAfter, qint64(1)});
    RecordProperty("build_cpu_ms", int(built));
    std::printf("%s: built in %lld ms of CPU time, a long description in %lld ms\n", hostile.name, built,
                ordinary);
    EXPECT_LT(built, 4 * ordinary);
}

INSTANTIATE_TEST_SUITE_P(WebView, LaterPageTest, ::testing::ValuesIn(pagesForTheBuilder()),
                         [](const ::testing::TestParamInfo<HostilePage>& info) { return info.param.name; });
