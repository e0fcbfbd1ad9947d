// A small screen for looking at the layer from outside over AT-SPI (scripts/accessibility-tree.sh):
// a navigation bar, a label, a text field, a secure field, a switch and a button.
#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/text_field.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/core/window.h"
#include "platform/ui/lists/switch.h"

#include <QApplication>

namespace {

// Left inset shared by every row, so each row spans x 20 to 300 inside the screen; kRowHeight is
// the height of each text row, and the rows below sit 50 points apart, leaving a 10-point gap
// between them.
constexpr double kMargin = 20;
constexpr double kRowWidth = 280;
constexpr double kRowHeight = 40;

// Builds the login screen top down at fixed y offsets (90, 140, 190, 240, 300), adding each view
// to the controller's root view, and returns the controller for the navigation controller to wrap.
ui::ViewControllerPtr makeLoginScreen() {
    auto screen = ui::ViewController::create();
    screen->setTitle(QStringLiteral("登录"));
    ui::View* root = screen->view();

    auto* welcome = new ui::Label({kMargin, 90, kRowWidth, kRowHeight});
    welcome->setText(QStringLiteral("欢迎回来"));
    root->addSubview(welcome);

    auto* phone = new ui::TextField({kMargin, 140, kRowWidth, kRowHeight});
    phone->setPlaceholder(QStringLiteral("请输入手机号"));
    phone->setKeyboardType(ui::KeyboardType::PhonePad);
    root->addSubview(phone);

    auto* password = new ui::TextField({kMargin, 190, kRowWidth, kRowHeight});
    password->setPlaceholder(QStringLiteral("请输入密码"));
    password->setSecureTextEntry(true);
    // The secure field is given text, so a tree read over the bridge shows what a filled password
    // field exposes rather than an empty one.
    password->setText(QStringLiteral("not-for-your-eyes"));
    root->addSubview(password);

    auto* remember = new ui::Label({kMargin, 240, 200, kRowHeight});
    remember->setText(QStringLiteral("记住我"));
    root->addSubview(remember);
    // The switch starts at x 240, 20 points past the 200-wide label's right edge; its y of 245 and
    // height of 31 keep it inside the 40-point row that starts at 240.
    auto* rememberSwitch = new ui::Switch({kMargin + 220, 245, 51, 31});
    rememberSwitch->setOn(true);
    root->addSubview(rememberSwitch);

    auto* login = new ui::Button(ui::ButtonType::System, {kMargin, 300, kRowWidth, kRowHeight});
    login->setTitleForState(QStringLiteral("登录"), ui::ControlStateNormal);
    root->addSubview(login);
    return screen;
}

} // namespace

int main(int argc, char** argv) {
    // The bridge is enabled before QApplication is constructed and the layer is installed after
    // it; keep these calls in this order.
    ui::enableAccessibilityBridge();
    QApplication app(argc, argv);
    ui::installAccessibility();
    ui::Window window;
    // The login screen becomes the navigation controller's root, so the screen's title sits in a
    // navigation bar above the form.
    window.setRootViewController(ui::ViewController::create<ui::NavigationController>(makeLoginScreen()));
    window.makeKeyAndVisible();
    return QApplication::exec();
}
