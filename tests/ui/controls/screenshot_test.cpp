/*
 * Builds a sample screen with an orange navigation bar over a grey page and checks its screenshot.
 * The page holds Chinese labels, a text field, two buttons and attributed text.
 * `SampleScreen::viewDidLoad` creates every subview at a fixed frame and adds them all at the end.
 * The test wraps that screen in a NavigationController, tints the bar and shows it in a window
 * through the driver. It samples the bar's colour, checks that changing a Chinese label's text
 * changes its drawing, and saves a screenshot.
 */
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/color.h"
#include "platform/ui/controls/font.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/text_field.h"
#include "platform/ui/core/navigation_controller.h"
#include "tests/support/driver/driver.h"

#include <gtest/gtest.h>

namespace {

// A small screen as the screens of the app look: an orange bar with a Chinese title over a grey page
// with a few labels, a field and buttons.
class SampleScreen : public ui::ViewController {
public:
    // Frames are absolute page coordinates stacked from y = 80 down to 440, so each control sits
    // in its own band without overlap.
    void viewDidLoad() override {
        setTitle(QStringLiteral("商家招聘详情"));
        view()->setBackgroundColor(ui::Color::colorWithRedGreenBlueAlpha(0.93, 0.93, 0.93, 1));
        auto* title = new ui::Label({10, 80, 300, 24});
        title->setText(QStringLiteral("抢赠品：每人1次机会"));
        title->setFont(ui::Font::boldSystemFontOfSize(16));
        title->setTextColor(ui::Color::orangeColor());
        // A 60-point-high frame fits two 14-point lines, matching the two-line limit set below.
        auto* detail = new ui::Label({10, 110, 300, 60});
        detail->setText(QStringLiteral(
            "凡是参加领取的赠品商品，请扫描下方商品领取码或者手动填入商品领取码（即一维码）。"));
        detail->setFont(ui::Font::systemFontOfSize(14));
        detail->setTextColor(ui::Color::grayColor());
        detail->setNumberOfLines(2);
        // Character wrapping breaks the Chinese text at any character, and the two-line limit
        // drops the rest.
        detail->setLineBreakMode(ui::LineBreakMode::CharWrapping);
        auto* field = new ui::TextField({10, 180, 300, 40});
        field->setBackgroundColor(ui::Color::whiteColor());
        field->setPlaceholder(QStringLiteral("请输入手机号码"));
        field->setFont(ui::Font::systemFontOfSize(14));
        // A custom button takes its look wholly from the background colour, title font and corner
        // radius set here.
        auto* orange = new ui::Button(ui::ButtonType::Custom, {10, 240, 300, 40});
        orange->setBackgroundColor(ui::Color::orangeColor());
        orange->setTitleForState(QStringLiteral("立即抢购"), ui::ControlStateNormal);
        orange->titleLabel()->setFont(ui::Font::systemFontOfSize(16));
        orange->setCornerRadius(6);
        // A system-type button gets no background here, so it draws as its title only.
        auto* system = new ui::Button(ui::ButtonType::System, {10, 290, 300, 30});
        system->setTitleForState(QStringLiteral("忘记密码？"), ui::ControlStateNormal);
        auto* agreement = new ui::Label({10, 330, 300, 20});
        ui::AttributedString agreementText(QStringLiteral("已阅读并同意用户协议"));
        agreementText.addFont(ui::Font::fontWithNameSize("STHeitiSC-Light", 12), 0, agreementText.length());
        // The first six characters are grey and the last four orange and underlined, offsets 6 to
        // 9 of the ten-character string.
        agreementText.addForegroundColor(ui::Color::colorWithWhiteAlpha(0.203922, 1), 0, 6);
        agreementText.addForegroundColor(ui::Color::colorWithRedGreenBlueAlpha(1, 0.32549, 0.031373, 1), 6,
                                         4);
        agreementText.addUnderline(6, 4);
        agreement->setAttributedText(agreementText);
        auto* hint = new ui::Label({10, 360, 300, 50});
        // A line feed followed by 20 spaces pushes the second line's text right before centring.
        ui::AttributedString hintText(
            QStringLiteral("温馨提示：请输入手机号码和收到的验证码，点击“下一步”，\n") +
            QString(20, QLatin1Char(' ')) + QStringLiteral("重新设定密码"));
        hintText.addFont(ui::Font::fontWithNameSize("STHeitiSC-Light", 11), 0, hintText.length());
        // Two single characters, at offsets 22 and 26, get another face at the same size as the
        // rest.
        hintText.addFont(ui::Font::fontWithNameSize("AvenirNext-Regular", 11), 22, 1);
        hintText.addFont(ui::Font::fontWithNameSize("AvenirNext-Regular", 11), 26, 1);
        hintText.addForegroundColor(ui::Color::colorWithWhiteAlpha(0.301961, 1), 0, hintText.length());
        // A line height multiple of 1.4 spreads the two lines apart inside the 50-point frame.
        hintText.setLineHeightMultiple(1.4);
        hint->setAttributedText(hintText);
        hint->setNumberOfLines(0);
        hint->setTextAlignment(ui::TextAlignment::Center);
        // This label keeps the default line limit, so the long address cannot fit 150 points on
        // one line and gets cut.
        auto* truncated = new ui::Label({10, 420, 150, 20});
        truncated->setFont(ui::Font::systemFontOfSize(14));
        truncated->setText(QStringLiteral("苏州市工业园区星湖街328号创意产业园"));
        // The subviews are added in this order, so later ones draw over earlier ones where frames
        // meet.
        for (ui::View* view : std::initializer_list<ui::View*>{title, detail, field, orange, system,
                                                               agreement, hint, truncated}) {
            this->view()->addSubview(view);
        }
    }
};

TEST(ScreenshotTest, OrangeBarAndChineseTextRender) {
    // The sample screen is the navigation controller's root, so it is the screen shown under the
    // bar.
    auto navigation =
        ui::ViewController::create<ui::NavigationController>(ui::ViewController::create<SampleScreen>());
    navigation->navigationBar()->setBarTintColor(ui::Color::orangeColor());
    navigation->navigationBar()->setTintColor(ui::Color::whiteColor());
    // The title text attributes take white, so the title reads on the orange bar.
    navigation->navigationBar()->setTitleTextAttributes({ui::Color::whiteColor()});
    const auto window = driver::showWindow(navigation);
    const QImage shot = driver::grab(window.get());

    // The bar (below the 20-point status strip) is the platform's orange (1, 0.5, 0).
    const QColor bar = shot.pixelColor(5, 40);
    EXPECT_EQ(bar.red(), 255);
    // Green may be off by one, since 0.5 of 255 rounds to either 127 or 128.
    EXPECT_NEAR(bar.green(), 128, 1);
    EXPECT_EQ(bar.blue(), 0);

    // Chinese labels draw glyphs: two different texts of one length draw differently.
    ui::Label* title = driver::findLabel(window.get(), QStringLiteral("抢赠品：每人1次机会"));
    ASSERT_NE(title, nullptr);
    const QImage before = driver::grab(title);
    title->setText(QStringLiteral("抢优惠券每人1次机会"));
    // Both texts have the same length, so only different glyphs can make the two grabs differ.
    EXPECT_NE(driver::grab(title), before);

    // Kept for a look when QUELLARY_SCREENSHOTS names a folder.
    driver::saveScreenshot(window.get(), QStringLiteral("controls-sample-screen"));
}

} // namespace
