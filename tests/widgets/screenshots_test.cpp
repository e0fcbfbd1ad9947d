// One picture per widget family, saved under the temporary folder's quellary-widgets/ to be looked at.
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/color.h"
#include "platform/ui/controls/font.h"
#include "platform/ui/controls/label.h"
#include "tests/widgets/fake_countdown_clock.h"
#include "tests/widgets/widget_host.h"
#include "widgets/check_box.h"
#include "widgets/delete_line_label.h"
#include "widgets/gray_bg_text_field.h"
#include "widgets/input_text_field.h"
#include "widgets/menu_bar_view.h"
#include "widgets/orange_button_view.h"
#include "widgets/orange_check_box.h"
#include "widgets/round_corner_button.h"
#include "widgets/service_label_view.h"
#include "widgets/verify_code_button.h"

#include <gtest/gtest.h>

namespace {

// Light grey used as the root's background by every picture in this file.
const QColor kPageGray = ui::Color::colorWithRedGreenBlueAlpha(0.93, 0.93, 0.93, 1.0);

// Places views one under another, 20 points in from the left, `gap` points apart.
class Column {
public:
    // `top` is the offset of the first view from the root's top; every later add hangs off the
    // previous one.
    Column(WidgetHost& host, double top)
        : _host(host)
        , _top(top) {}

    // The first add is pinned `_top` below the root, and each later one `gap` below the bottom of
    // the last view added by add. An empty `size` leaves the view at its own size. Example: with
    // top 30, add(a, {280, 36}) then add(b, {}, 12) puts a at y 30 and b at 30 + 36 + 12 = 78.
    template <class T> T* add(T* view, QSizeF size = {}, double gap = 16, double left = 20) {
        ui::View* above = _last;
        _host.place(view, [&](ui::ConstraintMaker& make) {
            make.left.equalTo(_host.root()).offset(left);
            if (above) {
                make.top.equalTo(above->bottom()).offset(gap);
            } else {
                make.top.equalTo(_host.root()).offset(_top);
            }
            if (!size.isEmpty()) {
                make.size.equalTo(size);
            }
        });
        _last = view;
        return view;
    }
    // Puts `view` right of the last one added, centred on it.
    template <class T> T* beside(T* view, QSizeF size = {}, double gap = 8) {
        // Reads the last added view, so it must follow at least one add. It does not update _last:
        // the next add still goes under the view on the left, and repeated beside calls all anchor
        // on that same view.
        ui::View* left = _last;
        _host.place(view, [&](ui::ConstraintMaker& make) {
            make.left.equalTo(left->right()).offset(gap);
            make.centerY.equalTo(left->centerY());
            if (!size.isEmpty()) {
                make.size.equalTo(size);
            }
        });
        return view;
    }

private:
    WidgetHost& _host;
    double _top;
    ui::View* _last = nullptr;
};

// A 14-point dark grey label with no size set, so it lays out at its text's own size wherever it
// is placed.
ui::Label* caption(const QString& text) {
    auto* label = new ui::Label;
    label->setFont(ui::Font::systemFontOfSize(14));
    label->setTextColor(ui::Color::darkGrayColor());
    label->setText(text);
    return label;
}

// Layout runs first so every frame is resolved before the picture is taken. The check is only that
// a non-null image came back.
void expectSaved(WidgetHost& host, const QString& name) {
    host.layout();
    const QImage image = saveWidgetScreenshot(host.root(), name);
    EXPECT_FALSE(image.isNull());
}

TEST(WidgetScreenshots, ButtonsAndCheckBoxes) {
    WidgetHost host;
    host.root()->setBackgroundColor(kPageGray);
    Column column(host, 30);

    auto* save = column.add(new OrangeButtonView, QSizeF(280, 36));
    save->orangeButton()->setTitleForState(QStringLiteral("保存"), ui::ControlStateNormal);
    // Given no size, it pictures the button's default size under the sized one.
    auto* pay = column.add(new OrangeButtonView, {}, 12);
    pay->orangeButton()->setTitleForState(QStringLiteral("立即支付"), ui::ControlStateNormal);

    auto* login = column.add(new RoundCornerButton, QSizeF(280, 40), 24);
    login->setOrangeBGAndWhiteTitle();
    login->setButtonTitle(QStringLiteral("登录"));
    login->setTitleFontSize(16);
    // Same size and colours as the login button but disabled, so the two states show together.
    auto* next = column.add(new RoundCornerButton, QSizeF(280, 40), 12);
    next->setOrangeBGAndWhiteTitle();
    next->setButtonTitle(QStringLiteral("下一步"));
    next->setButtonDisabled();
    auto* forgot = column.add(new RoundCornerButton, {}, 12);
    forgot->setButtonTitle(QStringLiteral("忘记密码"));
    // A small button 12 points right of the 忘记密码 button, with its own font size and corner radius.
    auto* reg = column.beside(new RoundCornerButton, QSizeF(52, 25), 12);
    reg->setButtonTitle(QStringLiteral("注册"));
    reg->setTitleFontSize(13);
    reg->setButtonCornerRadius(5);

    // Three rows of check boxes: two orange ones with captions beside them, the first selected,
    // then a selected plain CheckBox with an unselected one beside it.
    auto* agreement = column.add(new OrangeCheckBox, QSizeF(20, 20), 24);
    agreement->setSelected(true);
    column.beside(caption(QStringLiteral("我已阅读并同意《用户协议》")));
    column.add(new OrangeCheckBox, QSizeF(20, 20), 12);
    column.beside(caption(QStringLiteral("设置为默认地址")));
    auto* cart = column.add(new CheckBox, QSizeF(20, 20), 12);
    cart->setSelected(true);
    column.beside(new CheckBox, QSizeF(20, 20));

    expectSaved(host, QStringLiteral("buttons"));
}

TEST(WidgetScreenshots, TextFields) {
    WidgetHost host;
    host.root()->setBackgroundColor(kPageGray);
    Column column(host, 30);

    auto* phone = column.add(new InputTextField, QSizeF(280, 40));
    phone->setPlaceholder(QStringLiteral("请输入手机号码"));
    phone->setKeyboardType(ui::KeyboardType::PhonePad);
    // A gap of 1 stacks the three fields one point apart, so the grey shows as thin lines between
    // them.
    auto* password = column.add(new InputTextField, QSizeF(280, 40), 1);
    password->setPlaceholder(QStringLiteral("请输入密码"));
    password->hidePassword();
    password->setText(QStringLiteral("secret12"));
    // Left at its default size, for comparison with the sized fields above.
    auto* filled = column.add(new InputTextField, {}, 1);
    filled->setText(QStringLiteral("13800000000"));

    auto* nickname = column.add(new GrayBGTextField, QSizeF(280, 36), 30);
    nickname->setPlaceholder(QStringLiteral("昵称"));
    auto* address = column.add(new GrayBGTextField, QSizeF(280, 36), 12);
    address->setText(QStringLiteral("江苏省南京市鼓楼区中山路 18 号"));

    expectSaved(host, QStringLiteral("text-fields"));
}

TEST(WidgetScreenshots, VerifyCodeButton) {
    WidgetHost host;
    host.root()->setBackgroundColor(kPageGray);
    Column column(host, 30);
    const auto clock = std::make_shared<FakeCountdownClock>();

    // A left offset of 10 instead of 20 leaves room for a 170-wide field with the button beside
    // it.
    auto* idlePhone = column.add(new InputTextField, QSizeF(170, 40), 16, 10);
    idlePhone->setPlaceholder(QStringLiteral("请输入手机号"));
    column.beside(new VerifyCodeButton, {}, 10);

    auto* countingPhone = column.add(new InputTextField, QSizeF(170, 40), 16, 10);
    countingPhone->setText(QStringLiteral("13800000000"));
    // Only this button gets the fake clock. Advancing 60000 ms puts it 60 seconds into its
    // countdown, so the picture shows one idle and one counting button.
    auto* counting = column.beside(new VerifyCodeButton, {}, 10);
    counting->setClock(clock);
    counting->startTiming();
    clock->advance(60000);

    expectSaved(host, QStringLiteral("verify-code-button"));
}

TEST(WidgetScreenshots, BarsAndLabels) {
    WidgetHost host;
    host.root()->setBackgroundColor(kPageGray);

    // Bars stacked 1 point apart, so the page's grey shows between them.
    ui::View* above = nullptr;
    // Each bar spans the root's full width. The first sits 20 below the top and each later one 1
    // below the previous. The previous bar is kept in `above`, captured by reference so it carries
    // over between calls.
    const auto addBar = [&](const QString& title, const QString& detail) {
        auto* bar = host.place(new MenuBarView, [&](ui::ConstraintMaker& make) {
            make.left.equalTo(host.root());
            make.right.equalTo(host.root());
            if (above) {
                make.top.equalTo(above->bottom()).offset(1);
            } else {
                make.top.equalTo(host.root()).offset(20);
            }
        });
        bar->titleLabel()->setText(title);
        bar->detailLabel()->setText(detail);
        above = bar;
        return bar;
    };
    addBar(QStringLiteral("抢赠品"), QStringLiteral("每天 10:00 准时开抢"));
    MenuBarView* jobs = addBar(QStringLiteral("商家招聘："), QStringLiteral("更多"));
    jobs->setTitleColor(ui::Color::blackColor());
    jobs->showArrow();
    // Arrow shown and then arrow and content label hidden, so this bar pictures the state after
    // both calls.
    MenuBarView* merchant = addBar(QStringLiteral("商家招聘："), QStringLiteral("更多"));
    merchant->setTitleColor(ui::Color::blackColor());
    merchant->showArrow();
    merchant->hideArrowAndContentLabel();

    // The price sits 20 below the last bar. The struck-through old price goes 10 to its right,
    // centred on it vertically.
    auto* price = host.place(caption(QStringLiteral("￥59元")), [&](ui::ConstraintMaker& make) {
        make.left.equalTo(host.root()).offset(20);
        make.top.equalTo(merchant->bottom()).offset(20);
    });
    price->setTextColor(ui::Color::orangeColor());
    price->setFont(ui::Font::systemFontOfSize(18));
    auto* oldPrice = host.place(new DeleteLineLabel, [&](ui::ConstraintMaker& make) {
        make.left.equalTo(price->right()).offset(10);
        make.centerY.equalTo(price->centerY());
    });
    oldPrice->setIsWithDeleteLine(true);
    oldPrice->setFont(ui::Font::systemFontOfSize(12));
    oldPrice->setTextColor(ui::Color::lightGrayColor());
    oldPrice->setText(QStringLiteral("￥128元"));

    // An 80-point orange strip across the full width. The service label is added to it directly
    // rather than through host.place and is centred in it.
    auto* footer = host.place(new ui::View, [&](ui::ConstraintMaker& make) {
        make.left.equalTo(host.root());
        make.right.equalTo(host.root());
        make.top.equalTo(price->bottom()).offset(20);
        make.height.equalTo(80.0);
    });
    footer->setBackgroundColor(ui::Color::orangeColor());
    auto* service = new ServiceLabelView;
    footer->addSubview(service);
    ui::makeConstraints(service, [&](ui::ConstraintMaker& make) { make.center.equalTo(footer); });
    service->setServicePhoneCall(QStringLiteral("400-820-8820"));

    expectSaved(host, QStringLiteral("bars-and-labels"));
}

} // namespace
