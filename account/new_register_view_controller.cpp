/*
 * Runs step 1 of registration. The screen holds phone and SMS code fields, an agreement check box
 * that gates the next-step button, a link that pops back one screen, and a customer-service line.
 * The verify button asks RegisterModel to send a code, and the next-step button asks it to
 * validate one. The step reported to the success callback decides what follows: a valid code
 * pushes step 2, and a completed registration pops to the login screen. Step 2's nickname and
 * password return through handleFinalStepPassword to the same model. Taps on the service number
 * are confirmed in an alert before dialing.
 */
#include "account/new_register_view_controller.h"

#include "account/account_style.h"
#include "account/form_layout.h"
#include "account/new_login_view_controller.h"
#include "account/new_register_detail_view_controller.h"
#include "account/register_model.h"
#include "platform/foundation/settings.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/tap_gesture_recognizer.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/navigation_controller.h"
#include "widgets/contact_link.h"
#include "widgets/input_text_field.h"
#include "widgets/orange_check_box.h"
#include "widgets/round_corner_button.h"
#include "widgets/service_label_view.h"
#include "widgets/verify_code_button.h"

namespace {

constexpr double kCheckBoxSide = 20;
constexpr double kCheckBoxSpacing = 12;
constexpr double kAgreementSpacing = 8;
constexpr double kNextStepSpacing = 25;
const QSizeF kNextStepSize{120, 40};
constexpr double kServiceLabelSpacing = 30;
constexpr int kAgreedLength = 6; // "已阅读并同意", then "用户协议"

constexpr SignInViewController::Lift kLift{-40, -100, std::nullopt};

// The operator's customer-service hotline is configuration.
QString hotline() {
    return foundation::Settings::shared().string(QStringLiteral("service/hotline"));
}

} // namespace

NewRegisterViewController::NewRegisterViewController()
    : SignInViewController(QStringLiteral("注册"), QStringLiteral("register_background"), kLift) {}

void NewRegisterViewController::viewDidLoad() {
    SignInViewController::viewDidLoad();
    // Starts disabled once the base has loaded the view. Only handleCheckBox enables it, after the
    // box is selected.
    nextStepButton()->setButtonDisabled();
}

InputTextField* NewRegisterViewController::mobileTextField() {
    if (!_mobileTextField) {
        _mobileTextField = makeInputTextField(QStringLiteral("请输入手机号码"));
        _mobileTextField->setKeyboardType(ui::KeyboardType::PhonePad);
    }
    return _mobileTextField;
}

InputTextField* NewRegisterViewController::verifyCodeTextField() {
    if (!_verifyCodeTextField) {
        _verifyCodeTextField = makeInputTextField(QStringLiteral("请输入收到的验证码"));
    }
    return _verifyCodeTextField;
}

VerifyCodeButton* NewRegisterViewController::verifyCodeButton() {
    if (!_verifyCodeButton) {
        _verifyCodeButton = new VerifyCodeButton;
        _verifyCodeButton->setButtonClicked(weakly(&NewRegisterViewController::handleVerifyButtonClicked));
        _verifyCodeButton->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _verifyCodeButton;
}

OrangeCheckBox* NewRegisterViewController::checkBox() {
    if (!_checkBox) {
        _checkBox = new OrangeCheckBox;
        _checkBox->addActionForControlEvents(weakly(&NewRegisterViewController::handleCheckBox),
                                             ui::ControlEventTouchUpInside);
        _checkBox->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _checkBox;
}

ui::Label* NewRegisterViewController::userAgreementLabel() {
    if (!_userAgreementLabel) {
        _userAgreementLabel = new ui::Label;
        ui::AttributedString text(QStringLiteral("已阅读并同意用户协议"));
        text.addFont(AccountStyle::lightFont(AccountStyle::kAgreementFontSize), 0, text.length());
        text.addForegroundColor(AccountStyle::agreementGray(), 0, kAgreedLength);
        // The 10-character text splits at kAgreedLength: [0, 6) gray, then from index 6 for 10 - 6
        // = 4 characters orange, the "用户协议" part.
        text.addForegroundColor(AccountStyle::linkOrange(), kAgreedLength, text.length() - kAgreedLength);
        _userAgreementLabel->setAttributedText(text);
        _userAgreementLabel->setTextAlignment(ui::TextAlignment::Natural);
        _userAgreementLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _userAgreementLabel;
}

ui::Label* NewRegisterViewController::alreadyHadAccountLabel() {
    if (!_alreadyHadAccountLabel) {
        _alreadyHadAccountLabel = new ui::Label;
        ui::AttributedString text(QStringLiteral("已有账户，直接登陆"));
        text.addFont(AccountStyle::lightFont(AccountStyle::kAgreementFontSize), 0, text.length());
        text.addUnderline(0, text.length());
        text.addForegroundColor(AccountStyle::linkOrange(), 0, text.length());
        _alreadyHadAccountLabel->setAttributedText(text);
        _alreadyHadAccountLabel->setTextAlignment(ui::TextAlignment::Natural);
        // Enabled so the tap recognizer attached below receives touches on the label.
        _alreadyHadAccountLabel->setUserInteractionEnabled(true);
        // The recognizer passes itself to handleAlreadyHadAccount, which acts only on the Ended
        // state.
        auto* tap = new ui::TapGestureRecognizer(weakly(&NewRegisterViewController::handleAlreadyHadAccount));
        tap->addToView(_alreadyHadAccountLabel);
        _alreadyHadAccountLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _alreadyHadAccountLabel;
}

RoundCornerButton* NewRegisterViewController::nextStepButton() {
    if (!_nextStepButton) {
        _nextStepButton = new RoundCornerButton;
        _nextStepButton->setOrangeBGAndWhiteTitle();
        _nextStepButton->setButtonTitle(QStringLiteral("下一步"));
        _nextStepButton->setButtonCornerRadius(AccountStyle::kFormButtonCornerRadius);
        _nextStepButton->setButtonClicked(weakly(&NewRegisterViewController::handleNextStepButtonClicked));
        _nextStepButton->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _nextStepButton;
}

ServiceLabelView* NewRegisterViewController::serviceLabel() {
    if (!_serviceLabel) {
        _serviceLabel = new ServiceLabelView;
        // The hotline is fixed into the label when it is first built; a later settings change does
        // not reach an existing label.
        _serviceLabel->setServicePhoneCall(hotline());
        _serviceLabel->setPhoneCallTapped(weakly(&NewRegisterViewController::handlePhoneCall));
        _serviceLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _serviceLabel;
}

RegisterModel& NewRegisterViewController::registerModel() {
    if (!_registerModel) {
        _registerModel = std::make_shared<RegisterModel>();
        _registerModel->setOnSuccess(weakly(&NewRegisterViewController::handleRegisterSuccess));
        _registerModel->setOnFailure(weakly(&NewRegisterViewController::handleRegisterFailure));
    }
    return *_registerModel;
}

void NewRegisterViewController::addFormViews(ui::View* root) {
    root->addSubview(mobileTextField());
    root->addSubview(verifyCodeTextField());
    root->addSubview(verifyCodeButton());
    root->addSubview(checkBox());
    root->addSubview(userAgreementLabel());
    root->addSubview(alreadyHadAccountLabel());
    root->addSubview(nextStepButton());
    root->addSubview(serviceLabel());
}

ui::ConstraintPtr NewRegisterViewController::installFormConstraints(ui::View* root) {
    FormLayout::pinToSides(mobileTextField(), root);
    FormLayout::placeCodeRow(verifyCodeTextField(), verifyCodeButton(), mobileTextField());
    ui::makeConstraints(checkBox(), [this](ui::ConstraintMaker& make) {
        // Layout chain: the check box sits 12 below the code field at its leading edge, and the
        // agreement label is 8 to its right, centred on it. The login link is top-aligned with
        // that label at the code button's trailing edge. The next-step button is 25 below the
        // link, and the service label 30 below the button.
        make.size.equalTo(QSizeF(kCheckBoxSide, kCheckBoxSide));
        make.top.equalTo(verifyCodeTextField()->bottom()).offset(kCheckBoxSpacing);
        make.leading.equalTo(verifyCodeTextField()->leading());
    });
    ui::makeConstraints(userAgreementLabel(), [this](ui::ConstraintMaker& make) {
        make.centerY.equalTo(checkBox()->centerY());
        make.leading.equalTo(checkBox()->trailing()).offset(kAgreementSpacing);
    });
    ui::makeConstraints(alreadyHadAccountLabel(), [this](ui::ConstraintMaker& make) {
        make.top.equalTo(userAgreementLabel()->top());
        make.trailing.equalTo(verifyCodeButton()->trailing());
    });
    ui::makeConstraints(nextStepButton(), [this](ui::ConstraintMaker& make) {
        make.size.equalTo(kNextStepSize);
        make.top.equalTo(alreadyHadAccountLabel()->bottom()).offset(kNextStepSpacing);
        make.trailing.equalTo(alreadyHadAccountLabel()->trailing());
    });
    ui::ConstraintPtr anchoring;
    ui::makeConstraints(serviceLabel(), [&](ui::ConstraintMaker& make) {
        make.leading.equalTo(verifyCodeTextField()->leading());
        make.top.equalTo(nextStepButton()->bottom()).offset(kServiceLabelSpacing);
        // The service label's bottom is the one constraint tied to root. It is returned, starting
        // at restingConstant().
        anchoring = make.bottom.equalTo(root->bottom()).offset(restingConstant()).constraint();
    });
    return anchoring;
}

void NewRegisterViewController::handleCheckBox() {
    // Reads the box after the tap: selected enables next step and cleared disables it again, so
    // the button follows the box on each tap.
    if (checkBox()->isSelected()) {
        nextStepButton()->setButtonEnabled();
    } else {
        nextStepButton()->setButtonDisabled();
    }
}

void NewRegisterViewController::handleVerifyButtonClicked() {
    const QString mobile = mobileTextField()->text();
    // An empty number stops before startTiming and before the model is given a phone.
    if (mobile.isEmpty()) {
        showAlert(QStringLiteral("请输入手机号"));
        return;
    }
    verifyCodeButton()->startTiming();
    // The phone is set on the model first, because the request is started separately and takes no
    // arguments.
    registerModel().setPhone(mobile);
    registerModel().startFetchingMSGCodeFromServer();
}

void NewRegisterViewController::handleNextStepButtonClicked() {
    const QString mobile = mobileTextField()->text();
    const QString code = verifyCodeTextField()->text();
    // Phone before code: with both empty, only the phone alert shows.
    if (mobile.isEmpty()) {
        showAlert(QStringLiteral("请输入手机号"));
        return;
    }
    if (code.isEmpty()) {
        showAlert(QStringLiteral("请输入验证码"));
        return;
    }
    registerModel().setPhoneMsgCode(mobile, code);
    registerModel().startFetchingMSGCodeValidationFromServer();
}

void NewRegisterViewController::handleRegisterSuccess(int step) {
    ui::NavigationController* navigation = navigationController();
    // Without a navigation controller neither step can push or pop, so the result is dropped.
    if (!navigation) {
        return;
    }
    if (step == RegisterModel::kStepCodeValid) {
        auto detail = ui::ViewController::create<NewRegisterDetailViewController>();
        // Step 2 reports back to this screen, so the final request goes through this screen's
        // model.
        detail->setFinalStep(weakly(&NewRegisterViewController::handleFinalStepPassword));
        navigation->pushViewController(detail, true);
    } else if (step == RegisterModel::kStepRegistered) {
        // If the login screen is gone, the registration finishes with no navigation. Any other
        // step value is ignored.
        if (const auto login = loginViewController()) {
            navigation->popToViewController(login.get(), true);
        }
    }
}

void NewRegisterViewController::handleRegisterFailure(const QString& message) {
    showAlert(message);
}

void NewRegisterViewController::handleAlreadyHadAccount(ui::TapGestureRecognizer* recognizer) {
    // Any state but Ended is ignored; a finished tap pops one screen back.
    if (recognizer->state() != ui::GestureRecognizerState::Ended) {
        return;
    }
    if (ui::NavigationController* navigation = navigationController()) {
        navigation->popViewController(true);
    }
}

void NewRegisterViewController::handlePhoneCall(const QString& phone) {
    // Kept because the alert callback receives only the alert and a button index, not the number.
    _phoneCallString = phone;
    (new ui::AlertView(QString(), QStringLiteral("您确定要拔打%1吗？").arg(phone), this,
                       QStringLiteral("取消"), {QStringLiteral("确定")}))
        ->show();
}

void NewRegisterViewController::alertViewClickedButtonAtIndex(ui::AlertView* alertView, int buttonIndex) {
    if (alertView->buttonTitleAtIndex(buttonIndex) == QStringLiteral("确定")) {
        openContactLink(QStringLiteral("tel://%1").arg(_phoneCallString));
    }
}

void NewRegisterViewController::handleFinalStepPassword(const QString& nickName, const QString& password) {
    // Nickname and password are set on the model before the request starts. A success reported as
    // kStepRegistered then pops to login.
    registerModel().setNickNamePassword(nickName, password);
    registerModel().startFetchingFinalRegisterInfoFromServer();
}
