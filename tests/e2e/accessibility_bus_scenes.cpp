// Scenes of the app's layer for the test that reads them over the real accessibility bus
// (accessibility_bus_e2e_test.py), and for looking at them with scripts/accessibility-tree.sh:
//
//   accessibility-bus-scenes alert|pad|tabs|segments|stars|countdown|switch|me
//
// alert: a screen under the alert "提示"; pad: the button "提交订单" under the payment pad; tabs: the four
// tabs of the tab bar; segments: "正在进行" and "即将开始" in a navigation bar; stars: the review editor's
// row of stars "描述相符"; countdown: the button "获取验证码" before "下一步", which starts its countdown
// when pressed and then tells "验证码已发送，请注意查收" in an alert, as password recovery does; switch:
// the settings row "显示我的地理位置"; me: the Me tab signed out, as the app shows it from launch, whose
// rows open the login screen.
// Each line read from standard input names a key ("Tab", "Right", "Left", "Return", "Space", "Escape")
// that is pressed where the keyboard focus is, as the keyboard does; "ok" is written back once it has
// been handled.
#include "orders/me_view_controller.h"
#include "orders/pay_password_view.h"
#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/accessibility/keyboard_navigation.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/core/window.h"
#include "reviews/appraise_detail_grade_view.h"
#include "tests/support/driver/bars.h"
#include "widgets/prompt_alert.h"
#include "widgets/setting_switch_cell_view.h"
#include "widgets/verify_code_button.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>
#include <cstdio>
#include <map>
#include <unistd.h>

namespace {

constexpr QRectF kButtonFrame{20, 120, 280, 40};

// A screen with one button, which the scene's layer covers.
ui::ViewControllerPtr screenWithButton(const QString& title) {
    auto screen = ui::ViewController::create();
    screen->setTitle(title);
    auto* button = new ui::Button(ui::ButtonType::System, kButtonFrame);
    button->setTitleForState(title, ui::ControlStateNormal);
    button->addActionForControlEvents([] {}, ui::ControlEventTouchUpInside);
    screen->view()->addSubview(button);
    return screen;
}

ui::ViewControllerPtr alertScene() {
    // The alert comes on the window once it shows.
    QTimer::singleShot(0, [] {
        (new ui::AlertView(QStringLiteral("提示"), QStringLiteral("请输入手机号码"), nullptr,
                           QStringLiteral("确定")))
            ->show();
    });
    return ui::ViewController::create<ui::NavigationController>(screenWithButton(QStringLiteral("登录")));
}

// As the order screens host it: over their whole view, which begins below the navigation bar.
ui::ViewControllerPtr padScene() {
    ui::ViewControllerPtr screen = screenWithButton(QStringLiteral("提交订单"));
    screen->setEdgesForExtendedLayout(ui::RectEdgeNone);
    auto* pad = new PayPasswordView();
    pad->setFrame(screen->view()->bounds());
    pad->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    screen->view()->addSubview(pad);
    return ui::ViewController::create<ui::NavigationController>(screen);
}

ui::ViewControllerPtr tabsScene() {
    return driver::makeTabs();
}

ui::ViewControllerPtr segmentsScene() {
    ui::SegmentedControl* segments = nullptr;
    return driver::makeSegments(&segments);
}

// A screen holding one view at a fixed place below the navigation bar.
ui::ViewControllerPtr screenWith(ui::View* view, const QRectF& frame) {
    auto screen = ui::ViewController::create();
    screen->setEdgesForExtendedLayout(ui::RectEdgeNone);
    view->setFrame(frame);
    screen->view()->addSubview(view);
    return ui::ViewController::create<ui::NavigationController>(screen);
}

ui::ViewControllerPtr starsScene() {
    auto* row = new AppraiseDetailGradeView();
    row->titleLabel()->setText(QStringLiteral("描述相符"));
    return screenWith(row, {0, 40, 320, 40});
}

ui::ViewControllerPtr countdownScene() {
    auto* button = new VerifyCodeButton();
    button->setButtonTitle(QStringLiteral("获取验证码"));
    button->setButtonClicked([button] {
        button->startTiming();
        QTimer::singleShot(100, [] { showPromptAlert(QStringLiteral("验证码已发送，请注意查收")); });
    });
    ui::ViewControllerPtr screen = screenWith(button, {20, 40, 120, 40});
    auto* next = new ui::Button(ui::ButtonType::System, {20, 120, 120, 40});
    next->setTitleForState(QStringLiteral("下一步"), ui::ControlStateNormal);
    next->addActionForControlEvents([] {}, ui::ControlEventTouchUpInside);
    button->superview()->addSubview(next);
    return screen;
}

ui::ViewControllerPtr switchScene() {
    SettingSwitchCellView* row = SettingSwitchCellView::rowWithTitle(QStringLiteral("显示我的地理位置"));
    row->setTranslatesAutoresizingMaskIntoConstraints(true);
    return screenWith(row, {0, 40, 320, 45});
}

ui::ViewControllerPtr meScene() {
    return ui::ViewController::create<ui::NavigationController>(
        ui::ViewController::create<MeViewController>());
}

void press(const QString& name, QWidget* window) {
    static const std::map<QString, Qt::Key> keys{
        {QStringLiteral("Tab"), Qt::Key_Tab},     {QStringLiteral("Right"), Qt::Key_Right},
        {QStringLiteral("Left"), Qt::Key_Left},   {QStringLiteral("Return"), Qt::Key_Return},
        {QStringLiteral("Space"), Qt::Key_Space}, {QStringLiteral("Escape"), Qt::Key_Escape},
    };
    const auto key = keys.find(name);
    if (key == keys.end()) {
        return;
    }
    const auto focused = [window] {
        return QApplication::focusWidget() ? QApplication::focusWidget() : window;
    };
    QKeyEvent down(QEvent::KeyPress, key->second, Qt::NoModifier);
    QApplication::sendEvent(focused(), &down);
    QKeyEvent up(QEvent::KeyRelease, key->second, Qt::NoModifier);
    QApplication::sendEvent(focused(), &up);
}

} // namespace

int main(int argc, char** argv) {
    ui::enableAccessibilityBridge();
    QApplication app(argc, argv);
    ui::installKeyboardNavigation();
    const std::map<QString, ui::ViewControllerPtr (*)()> scenes{
        {QStringLiteral("alert"), &alertScene},   {QStringLiteral("pad"), &padScene},
        {QStringLiteral("tabs"), &tabsScene},     {QStringLiteral("segments"), &segmentsScene},
        {QStringLiteral("stars"), &starsScene},   {QStringLiteral("countdown"), &countdownScene},
        {QStringLiteral("switch"), &switchScene}, {QStringLiteral("me"), &meScene},
    };
    const auto scene = scenes.find(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
    if (scene == scenes.end()) {
        std::fputs("usage: accessibility-bus-scenes alert|pad|tabs|segments|stars|countdown|switch|me\n",
                   stderr);
        return 2;
    }
    ui::Window window;
    window.setRootViewController(scene->second());
    window.makeKeyAndVisible();
    window.activateWindow();

    QSocketNotifier keys(STDIN_FILENO, QSocketNotifier::Read);
    QTextStream input(stdin);
    QObject::connect(&keys, &QSocketNotifier::activated, &app, [&] {
        QString line;
        if (!input.readLineInto(&line)) {
            keys.setEnabled(false);
            return;
        }
        press(line.trimmed(), &window);
        std::fputs("ok\n", stdout);
        std::fflush(stdout);
    });
    return QApplication::exec();
}
