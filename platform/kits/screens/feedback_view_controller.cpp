/*
 * Builds the feedback form: a prompt, a multi-line message box, a contact field and a submit
 * button. Each one is created on first use by its accessor, so loadView, the constraint pass and
 * submit all share the same instances. loadView adds them to a full-screen root and asks for a
 * constraint pass, and updateViewConstraints pins them once in a column. Submitting trims both
 * inputs and refuses an empty message with an alert. Otherwise it posts the feedback, thanks the
 * user and pops the screen.
 */
#include "platform/kits/screens/feedback_view_controller.h"

#include "platform/kits/feedback/feedback.h"
#include "platform/kits/screens/kit_style.h"
#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/text_field.h"
#include "platform/ui/controls/text_view.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/core/screen.h"

namespace kits {

namespace {

constexpr double kMargin = 16;
constexpr double kSpacing = 10;
constexpr double kContentHeight = 150;
constexpr double kFieldHeight = 40;
constexpr double kButtonHeight = 44;
constexpr double kCornerRadius = 4;
constexpr double kBorderWidth = 0.5;
// Width of the blank left view that keeps the contact field's text off its border.
constexpr double kTextInset = 8;

// The text view and the field look alike: white boxes with a thin grey border.
template <class Input> Input* makeInput() {
    auto* input = new Input();
    // Turned off so that only the constraints set in updateViewConstraints place the input.
    input->setTranslatesAutoresizingMaskIntoConstraints(false);
    input->setBackgroundColor(style::kPanelBackground);
    input->setTextColor(style::kText);
    input->setFont(style::bodyFont());
    input->setBorderColor(style::kFieldBorder);
    input->setBorderWidth(kBorderWidth);
    input->setCornerRadius(kCornerRadius);
    return input;
}

// Every notice on this screen uses the same title and a single confirm button.
void showAlert(const QString& message) {
    (new ui::AlertView(QStringLiteral("提示"), message, nullptr, QStringLiteral("确定")))->show();
}

} // namespace

void FeedbackViewController::loadView() {
    // The root covers the main screen's bounds; the constraints then place the subviews within it.
    setView(new ui::View(ui::Screen::mainScreen().bounds()));
    view()->setBackgroundColor(style::kScreenBackground);
    view()->addSubview(promptLabel());
    view()->addSubview(contentTextView());
    view()->addSubview(contactField());
    view()->addSubview(submitButton());
    // Requests the pass in which updateViewConstraints installs the layout.
    view()->setNeedsUpdateConstraints();
}

void FeedbackViewController::viewDidLoad() {
    setTitle(QStringLiteral("意见反馈"));
    // Keeps the content from extending under the bars at any edge.
    setEdgesForExtendedLayout(ui::RectEdgeNone);
}

ui::Label* FeedbackViewController::promptLabel() {
    if (_promptLabel == nullptr) {
        _promptLabel = new ui::Label();
        _promptLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
        _promptLabel->setText(QStringLiteral("请写下您的意见或建议，我们会认真阅读"));
        _promptLabel->setFont(style::bodyFont());
        _promptLabel->setTextColor(style::kSecondaryText);
        // Zero lines lets the prompt wrap as far as its width needs; the rows below move down with
        // it because each one hangs off the one above.
        _promptLabel->setNumberOfLines(0);
    }
    return _promptLabel;
}

ui::TextView* FeedbackViewController::contentTextView() {
    if (_contentTextView == nullptr) {
        _contentTextView = makeInput<ui::TextView>();
        // The prompt above the box is its label.
        ui::setAccessibilityLabelledBy(_contentTextView, promptLabel());
    }
    return _contentTextView;
}

ui::TextField* FeedbackViewController::contactField() {
    if (_contactField == nullptr) {
        _contactField = makeInput<ui::TextField>();
        _contactField->setPlaceholder(QStringLiteral("联系方式（手机或邮箱，选填）"));
        // A blank left view, always shown, insets the typed text by kTextInset.
        _contactField->setLeftView(new ui::View(QRectF(0, 0, kTextInset, kFieldHeight)));
        _contactField->setLeftViewMode(ui::TextFieldViewMode::Always);
    }
    return _contactField;
}

ui::Button* FeedbackViewController::submitButton() {
    if (_submitButton == nullptr) {
        _submitButton = new ui::Button();
        _submitButton->setTranslatesAutoresizingMaskIntoConstraints(false);
        _submitButton->setTitleForState(QStringLiteral("提交"), ui::ControlStateNormal);
        _submitButton->setTitleColorForState(style::kAccentText, ui::ControlStateNormal);
        _submitButton->titleLabel()->setFont(style::buttonFont());
        _submitButton->setBackgroundColor(style::kAccent);
        _submitButton->setCornerRadius(kCornerRadius);
        _submitButton->addActionForControlEvents([this] { submit(); }, ui::ControlEventTouchUpInside);
    }
    return _submitButton;
}

void FeedbackViewController::updateViewConstraints() {
    // Constraints are installed on the first pass only, so makeConstraints is never applied twice
    // to the same views; later passes run only the base update.
    if (!_didSetupConstraints) {
        ui::View* root = view();
        ui::LayoutGuide* top = topLayoutGuide();
        ui::makeConstraints(promptLabel(), [&](auto& make) {
            make.top.equalTo(top->bottom()).offset(kMargin);
            make.leading.equalTo(root).offset(kMargin);
            make.trailing.equalTo(root).offset(-kMargin);
        });
        ui::makeConstraints(contentTextView(), [&](auto& make) {
            make.top.equalTo(promptLabel()->bottom()).offset(kSpacing);
            // The box, field and button all take the prompt's leading and trailing edges, so the
            // whole column shares its kMargin insets.
            make.leading.equalTo(promptLabel());
            make.trailing.equalTo(promptLabel());
            make.height.equalTo(kContentHeight);
        });
        ui::makeConstraints(contactField(), [&](auto& make) {
            make.top.equalTo(contentTextView()->bottom()).offset(kSpacing);
            make.leading.equalTo(promptLabel());
            make.trailing.equalTo(promptLabel());
            make.height.equalTo(kFieldHeight);
        });
        ui::makeConstraints(submitButton(), [&](auto& make) {
            // The button sits kMargin below the field, a wider gap than the kSpacing between the
            // other rows.
            make.top.equalTo(contactField()->bottom()).offset(kMargin);
            make.leading.equalTo(promptLabel());
            make.trailing.equalTo(promptLabel());
            make.height.equalTo(kButtonHeight);
        });
        _didSetupConstraints = true;
    }
    ViewController::updateViewConstraints();
}

void FeedbackViewController::submit() {
    // Text made only of whitespace counts as empty.
    const QString content = contentTextView()->text().trimmed();
    if (content.isEmpty()) {
        showAlert(QStringLiteral("请输入您的意见或建议"));
        return;
    }
    // The contact is optional and may be empty after trimming.
    Feedback::postFeedbackContact(content, contactField()->text().trimmed());
    showAlert(QStringLiteral("感谢您的反馈！"));
    // The screen is popped only when it sits on a navigation stack; otherwise the form stays as it
    // is.
    if (auto* navigation = navigationController()) {
        navigation->popViewController(true);
    }
}

} // namespace kits
