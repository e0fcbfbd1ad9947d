/*
 * Tests fonts, named colours, Label and TextLayout: sizes, wrapping, truncation, line feeds,
 * attributed runs, drawing of Chinese glyphs and emoji, and underlines. It also checks cost
 * against text length, through the timing helpers in linear_growth.h. Most checks measure through
 * `intrinsicContentSize` or `TextLayout` and compare with QFontMetricsF or a plain QTextLayout.
 * The drawing checks use `render` and the pixel counts of `inkPixels` on a white background.
 * `mixedParagraph` and `wrappingStyle` supply the long texts and the unlimited-lines style that
 * the layout and timing tests share.
 */
#include "platform/ui/controls/color.h"
#include "platform/ui/controls/font.h"
#include "platform/ui/controls/label.h"
#include "tests/ui/controls/linear_growth.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One long line of Chinese with no spaces, long enough to wrap several times at 150 points in a
// 14-point font.
const QString kLongChinese =
    QStringLiteral("凡是参加领取的赠品商品，请扫描下方商品领取码或者手动填入商品领取码。");

double lineHeight(const QFont& font) {
    // The font's full line height, ascent plus descent, that the height checks multiply.
    return QFontMetricsF(font).height();
}

// Draws the label into an image of the label's own size on white, so drawn text shows as darker or
// coloured pixels.
QImage render(ui::Label& label) {
    QImage image(label.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    label.render(&image);
    return image;
}

int inkPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // A pixel counts as ink when its grey level is below 128, the darker half of the
            // range.
            count += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        }
    }
    return count;
}

TEST(FontTest, SystemFontsUseTheChineseFaceAtTheirSizeInPoints) {
    for (const QFont& font : {ui::Font::systemFontOfSize(14), ui::Font::boldSystemFontOfSize(14),
                              ui::Font::fontWithNameSize("STHeitiSC-Light", 14)}) {
        // Each system font, and a named face, must report its size in pixels equal to the
        // requested size.
        EXPECT_EQ(font.pixelSize(), 14);
        EXPECT_EQ(QFontInfo(font).family(), "WenQuanYi Micro Hei");
        // The resolved face must have a glyph for U+8D60, so Chinese text draws glyphs and not
        // boxes.
        EXPECT_TRUE(QFontMetricsF(font).inFont(QChar(0x8D60))); // 赠
    }
    EXPECT_TRUE(ui::Font::boldSystemFontOfSize(12).bold());
    EXPECT_EQ(QFontInfo(ui::Font::fontWithNameSize("AvenirNext-Regular", 11)).family(), "DejaVu Sans");
    // An unknown face name must resolve to the same family as the system fonts.
    EXPECT_EQ(QFontInfo(ui::Font::fontWithNameSize("NoSuchFace", 11)).family(), "WenQuanYi Micro Hei");
}

TEST(ColorTest, NamedColoursHaveThePlatformsComponents) {
    struct Case {
        QColor color;
        double red, green, blue, alpha;
    };
    const Case cases[] = {
        {ui::Color::orangeColor(), 1, 0.5, 0, 1},
        {ui::Color::grayColor(), 0.5, 0.5, 0.5, 1},
        {ui::Color::lightGrayColor(), 2. / 3, 2. / 3, 2. / 3, 1},
        {ui::Color::darkGrayColor(), 1. / 3, 1. / 3, 1. / 3, 1},
        {ui::Color::clearColor(), 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Components are compared as fractions within 1e-3, so light grey must be 2/3 and dark
        // grey 1/3 on every channel.
        EXPECT_NEAR(c.color.redF(), c.red, 1e-3);
        EXPECT_NEAR(c.color.greenF(), c.green, 1e-3);
        EXPECT_NEAR(c.color.blueF(), c.blue, 1e-3);
        EXPECT_NEAR(c.color.alphaF(), c.alpha, 1e-3);
    }
}

TEST(LabelTest, DefaultsToOneLineOfSeventeenPointBlackTextWithoutTouches) {
    ui::Label label;
    EXPECT_EQ(label.font().pixelSize(), 17);
    EXPECT_EQ(label.textColor(), ui::Color::blackColor());
    EXPECT_EQ(label.numberOfLines(), 1);
    EXPECT_FALSE(label.isUserInteractionEnabled());
    // Empty text measures 0 by 0, not one empty line.
    EXPECT_EQ(label.intrinsicContentSize(), QSizeF(0, 0));
}

TEST(LabelTest, OneLineIsAsWideAsItsTextAndFollowsItsFont) {
    ui::Label label;
    label.setText(QStringLiteral("抢赠品"));
    label.setFont(ui::Font::systemFontOfSize(14));
    const QSizeF size = label.intrinsicContentSize();
    // Width and height must match QFontMetricsF's advance and line height, each rounded up, within
    // one point.
    EXPECT_NEAR(size.width(), std::ceil(QFontMetricsF(label.font()).horizontalAdvance(label.text())), 1);
    EXPECT_NEAR(size.height(), std::ceil(lineHeight(label.font())), 1);
    label.setFont(ui::Font::systemFontOfSize(28));
    // Doubling the font from 14 to 28 must more than 1.8 times the width, so the label measures
    // with its current font.
    EXPECT_GT(label.intrinsicContentSize().width(), size.width() * 1.8);
}

TEST(LabelTest, WrapsAtThePreferredMaximumWidth) {
    ui::Label label;
    label.setFont(ui::Font::systemFontOfSize(14));
    label.setText(kLongChinese);
    label.setNumberOfLines(0);
    // With unlimited lines but no preferred width the text stays on one line, so this is one
    // line's height.
    const double oneLine = label.intrinsicContentSize().height();
    label.setPreferredMaxLayoutWidth(150);
    const QSizeF wrapped = label.intrinsicContentSize();
    EXPECT_LE(wrapped.width(), 150);
    // At 150 points the long line must wrap into four lines or more.
    EXPECT_GE(wrapped.height(), oneLine * 4);
    // Without a preferred width the height follows the width the layout gives.
    label.setPreferredMaxLayoutWidth(0);
    // After the preferred width is cleared, asking for a height at a given width must lay out the
    // same way as a preferred width of 150.
    EXPECT_NEAR(label.intrinsicHeightForWidth(150), wrapped.height(), 0.5);
    // A width wider than the text yields exactly one line's height.
    EXPECT_EQ(label.intrinsicHeightForWidth(10000), oneLine);
}

TEST(LabelTest, LineCountCapsTheHeightAndTheTailIsTruncated) {
    struct Case {
        int lines;
        ui::LineBreakMode mode;
        int expectedLines; // 0: all the text needs, more than two
    };
    const Case cases[] = {{2, ui::LineBreakMode::CharWrapping, 2},
                          {2, ui::LineBreakMode::TruncatingTail, 2},
                          {1, ui::LineBreakMode::TruncatingTail, 1},
                          {0, ui::LineBreakMode::TruncatingTail, 0}};
    // Any nonzero line limit must both cap the line count and report truncation; a limit of 0 lays
    // out every line and never truncates.
    for (const Case& c : cases) {
        ui::TextStyle style;
        style.font = ui::Font::systemFontOfSize(14);
        style.numberOfLines = c.lines;
        style.lineBreakMode = c.mode;
        const ui::TextLayout layout(ui::AttributedString(kLongChinese), style, 150);
        if (c.expectedLines > 0) {
            EXPECT_EQ(layout.lineCount(), c.expectedLines) << c.lines;
        } else {
            EXPECT_GT(layout.lineCount(), 2);
        }
        EXPECT_LE(layout.size().width(), 150);
        EXPECT_EQ(layout.isTruncated(), c.lines != 0);
    }
    // A height limit drops the lines that do not fit.
    ui::TextStyle style;
    style.font = ui::Font::systemFontOfSize(14);
    style.numberOfLines = 0;
    // A height of 2.5 lines fits only two whole lines, so the third is dropped even with no line
    // limit.
    EXPECT_EQ(ui::TextLayout(ui::AttributedString(kLongChinese), style, 150, lineHeight(style.font) * 2.5)
                  .lineCount(),
              2);
}

TEST(LabelTest, LineFeedsStartNewLinesAndEmptyLinesCount) {
    ui::Label label;
    label.setNumberOfLines(0);
    label.setText(QStringLiteral("一\n\n三"));
    // Two line feeds make three lines, the middle one empty, so the height is about three line
    // heights.
    EXPECT_NEAR(label.intrinsicContentSize().height(), std::ceil(lineHeight(label.font()) * 3), 1);
}

TEST(LabelTest, AttributedLineHeightMultipleAndFontsPerRange) {
    const QString hint = QStringLiteral("点击“下一步”，\n重新设定密码");
    ui::AttributedString text(hint);
    text.addFont(ui::Font::fontWithNameSize("STHeitiSC-Light", 11), 0, text.length());
    // A second font over one character inside the first range must lay out without changing the
    // label's plain text.
    text.addFont(ui::Font::fontWithNameSize("AvenirNext-Regular", 11), 2, 1);
    text.addForegroundColor(ui::Color::colorWithWhiteAlpha(0.301961, 1), 0, text.length());
    ui::Label label;
    label.setNumberOfLines(0);
    label.setAttributedText(text);
    const double plain = label.intrinsicContentSize().height();
    text.setLineHeightMultiple(1.4);
    label.setAttributedText(text);
    // A line height multiple of 1.4 scales the total height by about 1.4, within two points.
    EXPECT_NEAR(label.intrinsicContentSize().height(), plain * 1.4, 2);
    EXPECT_EQ(label.text(), hint);
    // Plain text replaces the attributes.
    label.setText(QStringLiteral("x"));
    // After setText the attributed text is the plain string with no attributes, so the earlier
    // fonts and colour are gone.
    EXPECT_EQ(label.attributedText(), ui::AttributedString(QStringLiteral("x")));
}

TEST(LabelTest, DrawsChineseGlyphsNotBoxesInItsColour) {
    ui::Label label;
    label.setFont(ui::Font::systemFontOfSize(20));
    label.setTextColor(ui::Color::orangeColor());
    QList<QImage> images;
    // The frame is set again after each text, so all three images share one size and can be
    // compared whole.
    for (const QString& text : {QStringLiteral("中"), QStringLiteral("国"), QStringLiteral("抢")}) {
        label.setText(text);
        label.setFrame({0, 0, 40, 30});
        images.append(render(label));
    }
    // Missing glyphs would all draw the same box.
    EXPECT_NE(images[0], images[1]);
    EXPECT_NE(images[1], images[2]);
    bool orangeFound = false;
    for (int y = 0; y < images[0].height() && !orangeFound; ++y) {
        for (int x = 0; x < images[0].width() && !orangeFound; ++x) {
            const QColor pixel = images[0].pixelColor(x, y);
            // The bounds allow anti-aliasing around the orange of (255, 128, 0): red over 240,
            // green between 110 and 145, blue under 20.
            orangeFound =
                pixel.red() > 240 && pixel.green() > 110 && pixel.green() < 145 && pixel.blue() < 20;
        }
    }
    EXPECT_TRUE(orangeFound);
}

// Emoji in review texts draw in colour, about as tall as the text, where the text faces have no
// glyph (a box) or only a small monochrome one.
TEST(LabelTest, EmojiDrawInColourAtTheTextsSize) {
    for (const QString& emoji : {QStringLiteral("👍"), QStringLiteral("☕"), QStringLiteral("😋")}) {
        for (const int size : {12, 20}) {
            ui::Label label;
            label.setFont(ui::Font::systemFontOfSize(size));
            // Grey text has no saturation, so any pixel with saturation above 60 comes from a
            // coloured emoji glyph.
            label.setTextColor(ui::Color::grayColor());
            label.setText(emoji);
            label.setFrame({0, 0, 60, 40});
            const QImage image = render(label);
            int coloured = 0;
            int top = image.height();
            int bottom = -1;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor pixel = image.pixelColor(x, y);
                    coloured += pixel.hsvSaturation() > 60 ? 1 : 0;
                    // Rows with any dark or saturated pixel mark the drawn height, from the first
                    // such row to the last.
                    if (pixel.value() < 240 || pixel.hsvSaturation() > 60) {
                        top = std::min(top, y);
                        bottom = y;
                    }
                }
            }
            const std::string name = emoji.toStdString() + " at " + std::to_string(size);
            // At least `size` saturated pixels are needed, so a monochrome glyph or a box fails.
            EXPECT_GE(coloured, size) << name;
            EXPECT_GE(bottom - top + 1, size * 0.6) << name;
            // The drawn height must lie within 0.6 to 1.4 times the font size: between 7.2 and
            // 16.8 rows at 12 points.
            EXPECT_LE(bottom - top + 1, size * 1.4) << name;
        }
    }
}

TEST(LabelTest, UnderlinedRangeDrawsALineUnderTheText) {
    ui::Label label;
    label.setFont(ui::Font::systemFontOfSize(14));
    label.setFrame({0, 0, 120, 24});
    label.setText(QStringLiteral("忘记密码？"));
    const int plain = inkPixels(render(label));
    ui::AttributedString underlined(QStringLiteral("忘记密码？"));
    underlined.addUnderline(0, underlined.length());
    label.setAttributedText(underlined);
    // The underline must add more than 30 dark pixels, about a line under the five characters.
    EXPECT_GT(inkPixels(render(label)), plain + 30);
}

} // namespace

namespace {

// Mixed text with long unbroken runs, ordinary words, Chinese and spaces at odd places.
QString mixedParagraph(int length) {
    const QString pieces[] = {QString(300, QLatin1Char('w')),
                              QStringLiteral("秒杀 flash sale   "),
                              kLongChinese,
                              QStringLiteral("a "),
                              QString(1500, QLatin1Char('x')) + u' ',
                              QStringLiteral("13800138000 http://example.com/q?a=1 ")};
    QString text;
    // Cycles through the pieces until the text reaches `length`, then cuts it to exactly that
    // length, so a piece may end part-way.
    for (int index = 0; text.size() < length; ++index) {
        text += pieces[index % std::size(pieces)];
    }
    return text.left(length);
}

ui::TextStyle wrappingStyle() {
    ui::TextStyle style;
    style.font = ui::Font::systemFontOfSize(13);
    // Zero lines means no limit, so the whole text is laid out.
    style.numberOfLines = 0;
    return style;
}

} // namespace

TEST(TextLayoutTest, LongParagraphsBreakWhereOneLayoutOfTheWholeParagraphBreaks) {
    const ui::TextStyle style = wrappingStyle();
    for (const qreal width : {60.0, 238.0, 600.0}) {
        const QString text = mixedParagraph(6000);
        // A reference layout of the whole paragraph in one plain QTextLayout, wrapping at words or
        // anywhere, is what TextLayout must match.
        QTextLayout whole(text, style.font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        whole.setTextOption(option);
        whole.beginLayout();
        qreal widest = 0;
        for (QTextLine line = whole.createLine(); line.isValid(); line = whole.createLine()) {
            line.setLineWidth(width);
            // Tracks the widest line's natural width, which TextLayout's width must equal after
            // rounding up.
            widest = std::max(widest, line.naturalTextWidth());
        }
        whole.endLayout();
        const ui::TextLayout layout(ui::AttributedString(text), style, width);
        // Line count and width must match exactly at each width, narrow, medium and wide, so
        // splitting a long paragraph must not move a break.
        EXPECT_EQ(layout.lineCount(), whole.lineCount()) << width;
        EXPECT_EQ(layout.size().width(), std::ceil(widest)) << width;
    }
}

TEST(TextLayoutTest, LayoutTimeGrowsInProportionToTheTextsLength) {
    const struct {
        const char* name;
        QString (*make)(int);
    } kinds[] = {
        {"one word", [](int length) { return QString(length, QLatin1Char('x')); }},
        {"ordinary text",
         [](int length) { return QStringLiteral("The sale starts at ten. ").repeated(length / 24); }},
        {"mixed", mixedParagraph},
    };
    const auto layOut = [](const QString& text) {
        EXPECT_GT(ui::TextLayout(ui::AttributedString(text), wrappingStyle(), 238).lineCount(), 0);
    };
    for (const auto& kind : kinds) {
        // 64 KB is sixteen times 4 KB, so a result under 3 means layout time grows about linearly,
        // far from the 16 of quadratic growth.
        EXPECT_LT(testing_support::sixteenfoldGrowth(layOut, kind.make(4 * 1024), kind.make(64 * 1024)), 3)
            << kind.name;
    }
}

// A word of 2 MB without a space, as a hostile reply may send for a name: whatever the label's kind,
// measuring, drawing and what it tells the accessibility bus stay within what the label can show.
TEST(LabelTest, AWordOfTwoMegabytesLaysOutWithinWhatTheLabelCanShow) {
    struct Kind {
        const char* name;
        int lines;
        ui::LineBreakMode mode;
        QSizeF frame;
    };
    const Kind kinds[] = {{"one line", 1, ui::LineBreakMode::TruncatingTail, {238, 20}},
                          {"two lines", 2, ui::LineBreakMode::CharWrapping, {238, 40}},
                          {"unlimited", 0, ui::LineBreakMode::TruncatingTail, {238, 400}}};
    // Two mebi-characters of one letter with no space or break anywhere.
    const QString word(2 * 1024 * 1024, QLatin1Char('x'));
    for (const Kind& kind : kinds) {
        const auto makeLabel = [&kind](const QString& text) {
            auto label = std::make_unique<ui::Label>();
            label->setFont(ui::Font::systemFontOfSize(14));
            label->setNumberOfLines(kind.lines);
            label->setLineBreakMode(kind.mode);
            label->setText(text);
            return label;
        };
        const auto layOutAndDraw = [&](const QString& text) {
            const auto label = makeLabel(text);
            (void)label->intrinsicContentSize();
            (void)label->intrinsicHeightForWidth(kind.frame.width());
            label->setPreferredMaxLayoutWidth(kind.frame.width());
            (void)label->intrinsicContentSize();
            label->setFrame({{0, 0}, kind.frame});
            render(*label);
        };
        // The full word is 64 times the 32 KB prefix, so a ratio under 4 means measuring and
        // drawing cost stays bounded by what the label shows.
        EXPECT_LT(testing_support::slowdown(layOutAndDraw, word.left(32 * 1024), word), 4) << kind.name;

        const auto label = makeLabel(word);
        EXPECT_LE(label->intrinsicContentSize().width(), ui::TextLayout::kWidestLine) << kind.name;
        EXPECT_GE(label->intrinsicContentSize().width(),
                  kind.lines == 1 ? ui::TextLayout::kWidestLine - 20 : 0)
            << kind.name;
        label->setPreferredMaxLayoutWidth(kind.frame.width());
        EXPECT_LE(label->intrinsicContentSize().height(), ui::TextLayout::kTallestText) << kind.name;
        EXPECT_LE(label->accessibleName().size(), ui::Label::kLongestAccessibleText + 1) << kind.name;
        // The accessible name is cut to at most the longest allowed text plus one character, and
        // all but its last character must be the start of the word.
        EXPECT_TRUE(word.startsWith(label->accessibleName().chopped(1))) << kind.name;
    }
}
