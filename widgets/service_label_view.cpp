/*
 * Lays out three white labels: the service line across the top, and below it the fixed phone
 * prefix followed by the bottom-aligned number. Each label is made lazily by its getter, so the
 * constructor and updateConstraints share the same instances. Only the number label takes taps. A
 * finished tap passes its current text, set through setServicePhoneCall, to phoneCallTapped.
 */
#include "widgets/service_label_view.h"

#include "platform/ui/controls/label.h"
#include "platform/ui/controls/tap_gesture_recognizer.h"
#include "platform/ui/core/constraint_maker.h"
#include "widgets/widget_style.h"

namespace {
// Vertical gap in points between the service line and the phone row.
constexpr double kLineSpacing = 4;

ui::Label* makeNoteLabel(const QString& text) {
    auto* label = new ui::Label;
    label->setFont(WidgetStyle::systemFont(WidgetStyle::kServiceNoteFontSize));
    label->setTextColor(WidgetStyle::white());
    label->setText(text);
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    return label;
}
} // namespace

ServiceLabelView::ServiceLabelView(const QRectF& frame)
    : ui::View(frame) {
    addSubview(serviceLabel());
    addSubview(phoneFixLabel());
    addSubview(phoneLabel());
}

ui::Label* ServiceLabelView::serviceLabel() {
    if (!_serviceLabel) {
        _serviceLabel = makeNoteLabel(QStringLiteral("遇到问题  联系客服"));
    }
    return _serviceLabel;
}

ui::Label* ServiceLabelView::phoneFixLabel() {
    if (!_phoneFixLabel) {
        _phoneFixLabel = makeNoteLabel(QStringLiteral("客服电话："));
        // High hugging keeps the prefix at its text width, so the number label takes any extra
        // width up to the trailing edge.
        _phoneFixLabel->setContentHuggingPriorityForAxis(ui::kLayoutPriorityDefaultHigh,
                                                         ui::Axis::Horizontal);
    }
    return _phoneFixLabel;
}

ui::Label* ServiceLabelView::phoneLabel() {
    if (!_phoneLabel) {
        _phoneLabel = makeNoteLabel({});
        _phoneLabel->setUserInteractionEnabled(true);
        auto* tap = new ui::TapGestureRecognizer(
            [this](ui::TapGestureRecognizer* recognizer) { handlePhoneTapGesture(recognizer); });
        tap->addToView(_phoneLabel);
    }
    return _phoneLabel;
}

void ServiceLabelView::setServicePhoneCall(const QString& phone) {
    phoneLabel()->setText(phone);
}

void ServiceLabelView::handlePhoneTapGesture(ui::TapGestureRecognizer* recognizer) {
    // Only the ended state counts as a tap; every other state returns without calling back.
    if (recognizer->state() != ui::GestureRecognizerState::Ended) {
        return;
    }
    // The callback is copied first, so one that replaces phoneCallTapped keeps running to its end.
    if (const auto block = _phoneCallTapped) {
        block(phoneLabel()->text());
    }
}

void ServiceLabelView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(serviceLabel(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(this);
            make.leading.equalTo(this);
            make.trailing.equalTo(this);
        });
        ui::makeConstraints(phoneFixLabel(), [this](ui::ConstraintMaker& make) {
            make.leading.equalTo(this);
            make.top.equalTo(serviceLabel()->bottom()).offset(kLineSpacing);
            make.bottom.equalTo(this);
        });
        ui::makeConstraints(phoneLabel(), [this](ui::ConstraintMaker& make) {
            make.leading.equalTo(phoneFixLabel()->trailing());
            // The number's bottom follows the prefix's. The view's height comes from the service
            // line, the 4-point gap and the prefix.
            make.bottom.equalTo(phoneFixLabel()->bottom());
            make.trailing.equalTo(this);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}
