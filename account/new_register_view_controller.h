/*
 * Declares the first registration screen on top of SignInViewController: it supplies the form
 * through addFormViews and installFormConstraints, and the base class's lift moves that form. The
 * handle methods are the screen's event and reply entry points. A RegisterModel carries the
 * requests, and the login screen is reached through a weak link.
 */
#pragma once

#include "account/sign_in_view_controller.h"
#include "platform/ui/controls/alert_view.h"

#include <QPointer>
#include <memory>

namespace ui {
class Label;
class TapGestureRecognizer;
} // namespace ui
class InputTextField;
class NewLoginViewController;
class OrangeCheckBox;
class RegisterModel;
class RoundCornerButton;
class ServiceLabelView;
class VerifyCodeButton;

// Registration, step 1 ("注册"): the phone number, its SMS code and the user agreement. A valid
// code pushes step 2, whose nickname and password come back here for the final request; a
// registered account returns to the login screen. Also the hotline with a call confirmation.
class NewRegisterViewController : public SignInViewController, public ui::AlertViewDelegate {
    Q_OBJECT

public:
    NewRegisterViewController();

    void viewDidLoad() override;

    // Answers an empty pointer once the login screen is gone, so callers must check it.
    [[nodiscard]] std::shared_ptr<NewLoginViewController> loginViewController() const {
        return _loginViewController.lock();
    }
    void setLoginViewController(std::weak_ptr<NewLoginViewController> controller) {
        _loginViewController = std::move(controller);
    }

    [[nodiscard]] InputTextField* mobileTextField();
    [[nodiscard]] InputTextField* verifyCodeTextField();
    [[nodiscard]] VerifyCodeButton* verifyCodeButton();
    [[nodiscard]] OrangeCheckBox* checkBox();
    [[nodiscard]] ui::Label* userAgreementLabel();
    [[nodiscard]] ui::Label* alreadyHadAccountLabel();
    [[nodiscard]] RoundCornerButton* nextStepButton();
    [[nodiscard]] ServiceLabelView* serviceLabel();
    [[nodiscard]] const QString& phoneCallString() const { return _phoneCallString; }
    [[nodiscard]] RegisterModel& registerModel();
    // The same constraint the base class animates for the keyboard lift. It is empty until
    // updateViewConstraints has installed the form.
    [[nodiscard]] const ui::ConstraintPtr& serviceLabelBottomLayoutConstraint() const {
        return anchoringConstraint();
    }

    void handleCheckBox();
    void handleVerifyButtonClicked();
    void handleNextStepButtonClicked();
    void handleRegisterSuccess(int step);
    void handleRegisterFailure(const QString& message);
    void handleAlreadyHadAccount(ui::TapGestureRecognizer* recognizer);
    void handlePhoneCall(const QString& phone);
    void alertViewClickedButtonAtIndex(ui::AlertView* alertView, int buttonIndex) override;
    void handleFinalStepPassword(const QString& nickName, const QString& password);

protected:
    void addFormViews(ui::View* root) override;
    ui::ConstraintPtr installFormConstraints(ui::View* root) override;

private:
    // Weak, so this screen never keeps the login screen alive.
    std::weak_ptr<NewLoginViewController> _loginViewController;
    // Each QPointer turns null when its widget is destroyed, so a stale view is seen as null
    // instead of dangling.
    QPointer<InputTextField> _mobileTextField;
    QPointer<InputTextField> _verifyCodeTextField;
    QPointer<VerifyCodeButton> _verifyCodeButton;
    QPointer<OrangeCheckBox> _checkBox;
    QPointer<ui::Label> _userAgreementLabel;
    QPointer<ui::Label> _alreadyHadAccountLabel;
    QPointer<RoundCornerButton> _nextStepButton;
    QPointer<ServiceLabelView> _serviceLabel;
    QString _phoneCallString;
    // Held by shared_ptr because RegisterModel::send calls shared_from_this, which needs an owning
    // shared_ptr to exist.
    std::shared_ptr<RegisterModel> _registerModel;
};
