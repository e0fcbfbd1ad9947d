/*
 * Builds the phone-change form: two number rows and an SMS-code row stacked under the top layout
 * guide, with a save button below them. The views are created lazily by their getters.
 * addFormViews and installFormConstraints both go through those getters, so they work on the same
 * instances.
 */
#include "account/change_mobile_password_view_controller.h"

#include "account/account_screen.h"
#include "account/mobile_change_view.h"
#include "account/mobile_send_code_view.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/text_field.h"
#include "platform/ui/core/constraint_maker.h"
#include "widgets/orange_button_view.h"

namespace {

constexpr double kRowHeight = 50;
constexpr double kButtonTop = 30;
constexpr QSizeF kButtonSize{200, 30};

} // namespace

ChangeMobilePasswordViewController::ChangeMobilePasswordViewController()
    : AccountFormViewController(QStringLiteral("更换手机号码")) {}

// Phone numbers are no secret: the rows show what is typed.
MobileChangeView* ChangeMobilePasswordViewController::makeNumberRow(const QString& caption) {
    auto* row = new MobileChangeView;
    row->mobilePhoneLabel()->setText(caption);
    row->mobilePhoneTextField()->setSecureTextEntry(false);
    // A phone pad keyboard, because the entries are numbers.
    row->mobilePhoneTextField()->setKeyboardType(ui::KeyboardType::PhonePad);
    // Being the delegate means the return key hides the keyboard.
    row->mobilePhoneTextField()->setDelegate(this);
    row->setTranslatesAutoresizingMaskIntoConstraints(false);
    return row;
}

MobileChangeView* ChangeMobilePasswordViewController::originalMobileChangeView() {
    // A raw pointer that is set once. Every later call returns the same row.
    if (!_originalMobileChangeView) {
        _originalMobileChangeView = makeNumberRow(QStringLiteral("原手机号码"));
    }
    return _originalMobileChangeView;
}

MobileChangeView* ChangeMobilePasswordViewController::mobileChangeView() {
    if (!_mobileChangeView) {
        _mobileChangeView = makeNumberRow(QStringLiteral("新手机号码"));
    }
    return _mobileChangeView;
}

MobileSendCodeView* ChangeMobilePasswordViewController::mobileSendCodeView() {
    if (!_mobileSendCodeView) {
        _mobileSendCodeView = new MobileSendCodeView;
        // The code field also hides the keyboard on return.
        _mobileSendCodeView->verifyCodeTextField()->setDelegate(this);
        _mobileSendCodeView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _mobileSendCodeView;
}

OrangeButtonView* ChangeMobilePasswordViewController::saveAndUseButton() {
    if (!_saveAndUseButton) {
        // No action is passed, so makeOrangeButtonView adds no target.
        _saveAndUseButton = AccountScreen::makeOrangeButtonView(QStringLiteral("保存并使用"));
    }
    return _saveAndUseButton;
}

void ChangeMobilePasswordViewController::addFormViews(ui::View* root) {
    root->addSubview(originalMobileChangeView());
    root->addSubview(mobileChangeView());
    root->addSubview(mobileSendCodeView());
    root->addSubview(saveAndUseButton());
}

// root is not used here, because the helpers lay out against the controller's view.
void ChangeMobilePasswordViewController::installFormConstraints(ui::View* /*root*/) {
    // Three rows of 50, from top to bottom: the old number, the new number, then the code row.
    stackRowsBelowTopLayoutGuide({originalMobileChangeView(), mobileChangeView(), mobileSendCodeView()},
                                 kRowHeight);
    // A 200 x 30 button, 30 below the code row.
    placeButtonBelow(saveAndUseButton(), mobileSendCodeView(), kButtonTop, kButtonSize);
}
