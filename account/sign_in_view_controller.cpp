/*
 * Builds the shared sign-in frame and runs its keyboard lift. loadView makes the touch-aware root
 * view and asks the subclass for its form. updateViewConstraints installs the constraints once and
 * keeps the anchoring constraint the subclass returns. Editing a field springs that constraint to
 * the lifted constant. The return key or a background touch springs it back to resting, but only
 * when the form has finished lifting.
 */
#include "account/sign_in_view_controller.h"

#include "account/account_screen.h"
#include "account/account_style.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/responder.h"
#include "platform/ui/core/animation.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/screen.h"
#include "widgets/app_delegate_services.h"
#include "widgets/input_text_field.h"
#include "widgets/prompt_alert.h"

#include <QPointer>

namespace {

// Spring timing for both the lift and the return.
constexpr double kLiftDuration = 0.5;
constexpr double kLiftDampingRatio = 0.6;
constexpr double kLiftInitialVelocity = 0.8;

} // namespace

SignInViewController::SignInViewController(QString title, QString backgroundImageName, Lift lift)
    : _backgroundImageName(std::move(backgroundImageName))
    , _lift(lift) {
    setTitle(title);
}

void SignInViewController::loadView() {
    // The root view's touch callback holds a QPointer, so a touch after the controller is gone
    // does nothing.
    auto* root = new BackgroundTouchView(ui::Screen::mainScreen().bounds(),
                                         [screen = QPointer<SignInViewController>(this)] {
                                             if (screen) {
                                                 screen->touchesBegan();
                                             }
                                         });
    root->setBackgroundColor(AccountStyle::rootBackground());
    setView(root);
    // The background is added first, so the form views added next lie above it.
    root->addSubview(backgroundImageView());
    addFormViews(root);
    // Leads to updateViewConstraints, where the constraints are made.
    root->setNeedsUpdateConstraints();
}

void SignInViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    navigationItem()->setTitle(title());
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(QString()));
    // Only screens with a small-screen lift ask the device; the rest keep false.
    if (_lift.liftedWhenIPhone4s) {
        _isIPhone4s = AppDelegateServices::shared().isIPhone4s();
    }
}

void SignInViewController::updateViewConstraints() {
    // Runs once: the form's anchoring constraint is stored here for moveForm, and making the
    // constraints again would duplicate them.
    if (!_didSetupConstraints) {
        ui::View* root = view();
        ui::makeConstraints(backgroundImageView(),
                            [root](ui::ConstraintMaker& make) { make.edges.equalTo(root); });
        _anchoringConstraint = installFormConstraints(root);
        _didSetupConstraints = true;
    }
    ui::ViewController::updateViewConstraints();
}

ui::ImageView* SignInViewController::backgroundImageView() {
    if (!_backgroundImageView) {
        _backgroundImageView = new ui::ImageView(ui::imageNamed(_backgroundImageName));
        _backgroundImageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _backgroundImageView;
}

InputTextField* SignInViewController::makeInputTextField(const QString& placeholder) {
    auto* field = new InputTextField;
    field->setPlaceholder(placeholder);
    field->setDelegate(this);
    field->setTranslatesAutoresizingMaskIntoConstraints(false);
    return field;
}

void SignInViewController::showAlert(const QString& message) {
    showPromptAlert(message);
}

void SignInViewController::textFieldDidBeginEditing(ui::TextField* /*textField*/) {
    // Each field that starts editing lifts again, even when another field was already editing.
    moveForm(liftedConstant(), true);
}

bool SignInViewController::textFieldShouldReturn(ui::TextField* textField) {
    textField->resignFirstResponder();
    cancelTextFieldMove();
    return true;
}

void SignInViewController::touchesBegan() {
    ui::Responder::endEditingIn(view());
    cancelTextFieldMove();
}

void SignInViewController::cancelTextFieldMove() {
    // If the lift has not settled, _didTextFieldMove is still false and the form stays where the
    // spring leaves it.
    if (!_didTextFieldMove) {
        return;
    }
    moveForm(_lift.resting, false);
}

double SignInViewController::liftedConstant() const {
    // With Lift{10, 120, 200}, a small-screen device answers 200 and any other device answers 120.
    if (_isIPhone4s && _lift.liftedWhenIPhone4s) {
        return *_lift.liftedWhenIPhone4s;
    }
    return _lift.lifted;
}

// The flag changes only when the spring has settled, so a touch during the spring finds the old one.
void SignInViewController::moveForm(double constant, bool lifted) {
    ui::View* root = view();
    // Pending layout is finished first, so the spring animates only the constant's change.
    root->layoutIfNeeded();
    const std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    ui::animateWithSpring(
        kLiftDuration, 0, kLiftDampingRatio, kLiftInitialVelocity, ui::AnimationOptionNone,
        [this, root, constant] {
            _anchoringConstraint->setConstant(constant);
            root->layoutIfNeeded();
        },
        [this, weakSelf, lifted](bool /*finished*/) {
            // The block captures raw this, so the flag is written only while the controller still
            // exists.
            if (weakSelf.lock()) {
                _didTextFieldMove = lifted;
            }
        });
}
