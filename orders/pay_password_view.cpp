/*
 * Builds the payment-password pad from fixed frames measured against the main screen's width at
 * construction. It has a dimming background the size of the screen and a white rounded panel inset
 * from both sides, holding the title, the digit entry, the description label and the two buttons.
 * Each child is made on the first call to its getter and then kept, and the constructor calls the
 * getters to assemble the tree. The entry's finish report and both button taps are forwarded to
 * the weakly held delegate.
 */
#include "orders/pay_password_view.h"

#include "orders/orders_style.h"
#include "platform/ui/accessibility/modal_layer.h"
#include "platform/ui/accessibility/tap.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/screen.h"

namespace {

constexpr double kBackgroundAlpha = 0.7;
constexpr double kPanelInset = 25;
constexpr double kPanelTop = 30;
constexpr double kPanelHeight = 190;
constexpr double kPanelCornerRadius = 6;
// inPanel adds a negative width to the panel width, so -40 leaves 20 points on each side of the
// title.
const QRectF kTitleFrame{20, 23, -40, 20}; // widths relative to the panel's
const QRectF kEntryFrame{5, 30, -20, 40};
const QRectF kDetailFrame{10, 110, -20, 16};
// The button frames are absolute, not relative to the panel: on a 375-point screen the panel is
// 375 - 50 = 325 wide, and OK ends at 145 + 110 = 255.
const QRectF kCancelFrame{20, 130, 110, 40};
const QRectF kOkFrame{145, 130, 110, 40};

QRectF inPanel(const QRectF& frame, double panelWidth) {
    // Keeps x, y and height and adds the negative width to panelWidth; with a 325-point panel,
    // kDetailFrame becomes 10, 110, 305, 16.
    return {frame.x(), frame.y(), panelWidth + frame.width(), frame.height()};
}

} // namespace

PayPasswordView::PayPasswordView()
    : _screenBounds(ui::Screen::mainScreen().bounds()) {
    // The background is added first so the panel sits above it; the panel's children are added to
    // the panel, not to the pad.
    addSubview(backgroundView());
    addSubview(mainView());
    mainView()->addSubview(titleLabel());
    mainView()->addSubview(inputSecurityView());
    mainView()->addSubview(detailLabel());
    mainView()->addSubview(cancelButton());
    mainView()->addSubview(okButton());
    // The digits have the keyboard; Return in them is "确定", Escape is "取消".
    ui::setModalLayer(
        this, [this] { return inputSecurityView()->inputTextField(); },
        [this] { ui::deliverTap(cancelButton()); });
    inputSecurityView()->inputTextField()->addActionForControlEvents([this] { handleOkButton(); },
                                                                     ui::ControlEventEditingDidEndOnExit);
}

double PayPasswordView::panelWidth() const {
    // For example, a 375-point screen gives 375 - 2 × 25 = 325.
    return _screenBounds.width() - 2 * kPanelInset;
}

void PayPasswordView::setDescriptionLabelText(const QString& text) {
    detailLabel()->setText(text);
}

void PayPasswordView::inputSecurityDidFinished(const QString& text) {
    // When get() yields no delegate, the report is dropped; the same holds for both button
    // handlers.
    if (PayPasswordViewDelegate* delegate = _payPasswordDelegate.get()) {
        delegate->payPassword(text);
    }
}

void PayPasswordView::handleCancelButton() {
    if (PayPasswordViewDelegate* delegate = _payPasswordDelegate.get()) {
        delegate->payPasswordViewCancelButtonClicked();
    }
}

void PayPasswordView::handleOkButton() {
    if (PayPasswordViewDelegate* delegate = _payPasswordDelegate.get()) {
        delegate->payPasswordViewOkButtonClicked();
    }
}

ui::View* PayPasswordView::backgroundView() {
    if (!_backgroundView) {
        _backgroundView = new ui::View(_screenBounds);
        _backgroundView->setBackgroundColor(OrdersStyle::black());
        // The alpha applies only to this black sibling of the panel, so the screen underneath
        // shows through dimmed while the panel stays opaque.
        _backgroundView->setAlpha(kBackgroundAlpha);
    }
    return _backgroundView;
}

ui::View* PayPasswordView::mainView() {
    if (!_mainView) {
        // The panel is 25 points in from each side, 30 from the top and 190 tall; clipping keeps
        // its children inside the rounded corners.
        _mainView = new ui::View(QRectF(kPanelInset, kPanelTop, panelWidth(), kPanelHeight));
        _mainView->setBackgroundColor(OrdersStyle::white());
        _mainView->setCornerRadius(kPanelCornerRadius);
        _mainView->setClipsToBounds(true);
    }
    return _mainView;
}

ui::Label* PayPasswordView::titleLabel() {
    if (!_titleLabel) {
        _titleLabel = new ui::Label(inPanel(kTitleFrame, panelWidth()));
        _titleLabel->setFont(OrdersStyle::font(OrdersStyle::kPadTitleFontSize));
        _titleLabel->setTextColor(OrdersStyle::gray());
        _titleLabel->setTextAlignment(ui::TextAlignment::Center);
        // The host also writes this same text into the description when the digits are incomplete.
        _titleLabel->setText(QString::fromUtf8(kTitle));
    }
    return _titleLabel;
}

InputSecurityView* PayPasswordView::inputSecurityView() {
    if (!_inputSecurityView) {
        _inputSecurityView = new InputSecurityView(inPanel(kEntryFrame, panelWidth()));
        // The pad is the entry's delegate, so the entry's finish report reaches
        // inputSecurityDidFinished and is then passed to the host.
        _inputSecurityView->setDelegate(this);
    }
    return _inputSecurityView;
}

ui::Label* PayPasswordView::detailLabel() {
    if (!_detailLabel) {
        _detailLabel = new ui::Label(inPanel(kDetailFrame, panelWidth()));
        _detailLabel->setFont(OrdersStyle::font(OrdersStyle::kPadDetailFontSize));
        // It starts with no text; the host fills it.
        _detailLabel->setTextColor(OrdersStyle::black());
    }
    return _detailLabel;
}

ui::Button* PayPasswordView::cancelButton() {
    if (!_cancelButton) {
        _cancelButton = new ui::Button(ui::ButtonType::System, kCancelFrame);
        _cancelButton->setTitleForState(QStringLiteral("取消"), ui::ControlStateNormal);
        _cancelButton->titleLabel()->setFont(OrdersStyle::font(OrdersStyle::kPadButtonFontSize));
        // Taps only notify the delegate; the pad never removes itself.
        _cancelButton->addActionForControlEvents([this] { handleCancelButton(); },
                                                 ui::ControlEventTouchUpInside);
    }
    return _cancelButton;
}

ui::Button* PayPasswordView::okButton() {
    if (!_okButton) {
        _okButton = new ui::Button(ui::ButtonType::System, kOkFrame);
        _okButton->setTitleForState(QStringLiteral("确定"), ui::ControlStateNormal);
        _okButton->titleLabel()->setFont(OrdersStyle::font(OrdersStyle::kPadButtonFontSize));
        _okButton->addActionForControlEvents([this] { handleOkButton(); }, ui::ControlEventTouchUpInside);
    }
    return _okButton;
}
