/*
 * Tests the two text-field widgets: their colours and modes, their sizes when left unconstrained,
 * and the rectangles they give to text, editor and placeholder. WidgetHost places each field with
 * constraints and lays it out. driver::grab renders a field so inkOf can find where its dark
 * pixels fall and how dark they are. The placeholder test renders one field per font size and
 * compares the two ink boxes.
 */
#include "platform/ui/controls/color.h"
#include "platform/ui/controls/font.h"
#include "tests/support/driver/driver.h"
#include "tests/widgets/widget_host.h"
#include "widgets/gray_bg_text_field.h"
#include "widgets/input_text_field.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

TEST(InputTextFieldTest, WhiteFieldWithClearButtonWhileEditingAndSecureEntryOnRequest) {
    InputTextField field;
    EXPECT_EQ(field.backgroundColor(), ui::Color::whiteColor());
    EXPECT_EQ(field.clearButtonMode(), ui::TextFieldViewMode::WhileEditing);
    EXPECT_FALSE(field.isSecureTextEntry());
    field.hidePassword();
    EXPECT_TRUE(field.isSecureTextEntry());
}

// With only left and top constrained, the field takes 240 by 40 even with a placeholder much wider
// than that.
TEST(InputTextFieldTest, UnconstrainedFieldLaysOutAt240By40) {
    WidgetHost host;
    auto* field = host.place(new InputTextField, [&](ui::ConstraintMaker& make) {
        make.left.equalTo(host.root()).offset(40);
        make.top.equalTo(host.root()).offset(40);
    });
    field->setPlaceholder(QStringLiteral("请输入一个比输入框还要宽得多得多的占位文字"));
    host.layout();
    EXPECT_EQ(field->frame().size(), QSizeF(240, 40));
}

TEST(InputTextFieldTest, TextKeepsTenPointMarginsShownAndEdited) {
    WidgetHost host;
    auto* field = host.place(new InputTextField, [&](ui::ConstraintMaker& make) {
        make.left.equalTo(host.root()).offset(20);
        make.top.equalTo(host.root()).offset(40);
        make.width.equalTo(280.0);
    });
    const QRectF bounds(0, 0, 280, 40);
    // Text and editing rects are inset 10 on each side: 280 − 20 = 260 wide. The placeholder rect
    // starts at y 13 and is 270 wide, inset only on the left.
    EXPECT_EQ(field->textRectForBounds(bounds), QRectF(10, 0, 260, 40));
    EXPECT_EQ(field->editingRectForBounds(bounds), QRectF(10, 0, 260, 40));
    EXPECT_EQ(field->placeholderRectForBounds(bounds), QRectF(10, 13, 270, 40));

    field->setText(QStringLiteral("13800000000"));
    host.layout();
    // After layout, the editor widget occupies exactly the text rect.
    EXPECT_EQ(field->editor()->geometry(), QRect(10, 0, 260, 40));

    driver::typeText(field, QStringLiteral("1"));
    ASSERT_TRUE(field->isEditing());
    const QRect editing = field->editor()->geometry();
    EXPECT_EQ(editing.left(), 10);
    // QRect::right() is left + width − 1, hence the + 1 before comparing with 270.
    EXPECT_LE(editing.right() + 1, 270); // the clear button may take the right end
}

struct Ink {
    QRect box; // of the pixels darker than the white background
    QColor darkest;
};

// Scans every pixel. Lightness below 250 counts as ink and grows the box by union, and the darkest
// pixel is tracked starting from white. An all-white image gives an empty box and white as
// darkest.
Ink inkOf(const QImage& image) {
    Ink ink{{}, Qt::white};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour(image.pixel(x, y));
            if (colour.lightness() < 250) {
                ink.box |= QRect(x, y, 1, 1);
            }
            if (colour.lightness() < ink.darkest.lightness()) {
                ink.darkest = colour;
            }
        }
    }
    return ink;
}

TEST(InputTextFieldTest, PlaceholderIsGrey14PointFromTheTopLeftWhateverTheFieldsFont) {
    WidgetHost host;
    QRect boxes[2];
    // Fonts of 10 and 30 points. Index 0 keeps the 10-point box and index 1 the 30-point one, and
    // the two must match.
    for (const double fieldFontSize : {10.0, 30.0}) {
        auto* field = host.place(new InputTextField, [&](ui::ConstraintMaker& make) {
            make.left.equalTo(host.root()).offset(20);
            make.top.equalTo(host.root()).offset(40);
            make.width.equalTo(280.0);
        });
        field->setFont(ui::Font::systemFontOfSize(fieldFontSize));
        field->setPlaceholder(QStringLiteral("请输入手机号码"));
        host.layout();
        const Ink ink = inkOf(driver::grab(field));
        const QRect box = ink.box;
        ASSERT_FALSE(box.isEmpty());
        EXPECT_GE(box.left(), 10);
        EXPECT_LE(box.left(), 12);
        EXPECT_GE(box.top(), 13);
        EXPECT_LE(box.height(), 16);             // 14-point glyphs
        EXPECT_NEAR(ink.darkest.red(), 128, 12); // the platform's grey
        // Equal red and blue means the darkest ink is a neutral grey.
        EXPECT_EQ(ink.darkest.red(), ink.darkest.blue());
        boxes[fieldFontSize > 20 ? 1 : 0] = box;
        // Each field is deleted before the next is placed at the same spot, so each grab shows
        // only one placeholder.
        delete field;
    }
    EXPECT_EQ(boxes[0], boxes[1]);
}

TEST(GrayBGTextFieldTest, BorderlessOnGreyImageWithTextTenPointsIn) {
    WidgetHost host;
    auto* field = host.place(new GrayBGTextField, [&](ui::ConstraintMaker& make) {
        make.left.equalTo(host.root()).offset(20);
        make.top.equalTo(host.root()).offset(40);
    });
    // Unconstrained, the grey field comes out 30 by 30.
    EXPECT_EQ(field->frame().size(), QSizeF(30, 30));
    EXPECT_EQ(field->borderStyle(), ui::TextBorderStyle::None);
    EXPECT_FALSE(field->background().isNull());

    const QRectF bounds(0, 0, 250, 36);
    EXPECT_EQ(field->textRectForBounds(bounds), QRectF(10, 0, 240, 36));
    EXPECT_EQ(field->editingRectForBounds(bounds), QRectF(10, 0, 240, 36));
    // The inset is relative to the bounds given: x 5 + 10 = 15 and width 100 − 10 = 90, with no
    // inset on the right.
    EXPECT_EQ(field->textRectForBounds(QRectF(5, 3, 100, 30)), QRectF(15, 3, 90, 30));
}

} // namespace
