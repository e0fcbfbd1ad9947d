/*
 * Implements the share sheet and the ShareKit entry point that opens it. showShareActionSheet
 * records the call, builds a sheet for the listed services (or for the connected ones when the
 * list is empty) and shows it over a window. The newest sheet is held in a process-wide guarded
 * pointer that visibleSheet reads. Every way out goes through close, which hides the sheet,
 * detaches it and schedules its deletion, so the handlers copy what they need first. A success can
 * leave a short timed notice on the window.
 */
#include "platform/kits/screens/share_sheet.h"

#include "platform/foundation/dispatch.h"
#include "platform/kits/core/call_recorder.h"
#include "platform/kits/screens/kit_style.h"
#include "platform/kits/sharing/share_kit.h"
#include "platform/ui/accessibility/modal_layer.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/application.h"
#include "platform/ui/core/navigation_bar.h"
#include "platform/ui/core/window.h"

#include <QMouseEvent>
#include <QPointer>
#include <algorithm>

namespace kits {

namespace {

constexpr double kTitleHeight = 44;
constexpr double kServiceHeight = 64;
constexpr double kCancelHeight = 48;
constexpr double kGap = 8;
constexpr double kTipWidth = 160;
constexpr double kTipHeight = 36;
constexpr int kTipMilliseconds = 1500;

// A guarded pointer reads as null once its sheet is deleted, so visibleSheet never returns a dead
// sheet. Each shown sheet replaces the one held.
QPointer<ShareSheet>& visible() {
    static QPointer<ShareSheet> sheet;
    return sheet;
}

ui::Button* makeButton(const QString& title) {
    auto* button = new ui::Button();
    button->setTitleForState(title, ui::ControlStateNormal);
    button->setTitleColorForState(style::kText, ui::ControlStateNormal);
    button->titleLabel()->setFont(style::buttonFont());
    button->setBackgroundColor(style::kPanelBackground);
    return button;
}

// The bottom of the bars on top of the window: the status bar, or a navigation bar on screen.
double barsBottom(ui::View* window) {
    // Starts at the status bar height, so with no visible navigation bar the result sits just
    // below the status bar.
    double bottom = ui::Window::kStatusBarHeight;
    for (const ui::NavigationBar* bar : window->findChildren<ui::NavigationBar*>()) {
        if (bar->isVisibleTo(window)) {
            // Each bar's bottom edge is mapped into window coordinates and the lowest one wins.
            // For example, a 44-high bar at window y 20 gives 64.
            bottom = std::max(bottom, double(bar->mapTo(window, QPoint(0, bar->height())).y()));
        }
    }
    return bottom;
}

// The notice a service's success leaves on the window for a moment, below the bars so that it
// covers no title.
void showTip(ui::View* window, const QString& text) {
    auto* tip = new ui::Label();
    tip->setText(text);
    tip->setFont(style::bodyFont());
    tip->setTextColor(style::kAccentText);
    tip->setBackgroundColor(style::kTipBackground);
    tip->setTextAlignment(ui::TextAlignment::Center);
    // Half the height rounds the ends into a pill; clipping keeps the background inside the
    // rounded corners.
    tip->setCornerRadius(kTipHeight / 2);
    tip->setClipsToBounds(true);
    const QRectF bounds = window->bounds();
    // Centred horizontally and placed kGap below the bars.
    tip->setFrame({(bounds.width() - kTipWidth) / 2, barsBottom(window) + kGap, kTipWidth, kTipHeight});
    window->addSubview(tip);
    // The tip is held through a guarded pointer, so if it was deleted before the 1.5 s are up, the
    // removal does nothing.
    foundation::dispatchMainAfter(kTipMilliseconds, [tip = QPointer<ui::Label>(tip)] {
        if (!tip.isNull()) {
            tip->removeFromSuperview();
            tip->deleteLater();
        }
    });
}

} // namespace

ShareSheet::ShareSheet(const QList<ShareService>& services, ShareContent content, bool statusBarTips,
                       ShareResult result)
    : _services(services)
    , _content(std::move(content))
    , _statusBarTips(statusBarTips)
    , _result(std::move(result))
    , _panel(new ui::View())
    , _titleLabel(new ui::Label())
    , _cancelButton(makeButton(QStringLiteral("取消"))) {
    setBackgroundColor(style::kDimming);
    _panel->setBackgroundColor(style::kScreenBackground);
    addSubview(_panel);
    _titleLabel->setText(QStringLiteral("分享到"));
    _titleLabel->setFont(style::titleFont());
    _titleLabel->setTextColor(style::kSecondaryText);
    _titleLabel->setTextAlignment(ui::TextAlignment::Center);
    _panel->addSubview(_titleLabel);
    // Buttons are kept in the same order as _services; buttonOfService relies on this to map a
    // service's index to its button.
    for (const ShareService service : _services) {
        ui::Button* button = makeButton(ShareKit::titleOfService(service));
        // Each button captures its own service by value.
        button->addActionForControlEvents([this, service] { choose(service); },
                                          ui::ControlEventTouchUpInside);
        _panel->addSubview(button);
        _serviceButtons.append(button);
    }
    _cancelButton->addActionForControlEvents([this] { cancel(); }, ui::ControlEventTouchUpInside);
    _panel->addSubview(_cancelButton);
    // It holds the keyboard as a sheet does: on the first choice, Escape cancels.
    ui::setModalLayer(
        this, [this] { return _serviceButtons.isEmpty() ? _cancelButton : _serviceButtons.first(); },
        [this] { cancel(); });
}

void ShareSheet::showOver(ui::View* anchor) {
    ui::View* window = ui::Application::sharedApplication().keyWindow();
    if (window == nullptr && anchor != nullptr) {
        window = anchor->rootView();
    }
    if (window != nullptr) {
        // The sheet takes the window's full bounds, so the dimming covers everything and taps
        // beside the panel reach mouseReleaseEvent.
        setFrame(window->bounds());
        window->addSubview(this);
    } else {
        // With no window at all, the sheet is shown on its own.
        show();
    }
    visible() = this;
    // Lays out at once, because the frame has just been set.
    layoutSubviews();
}

ui::Button* ShareSheet::buttonOfService(ShareService service) const {
    const auto at = _services.indexOf(service);
    // indexOf returns -1 for a service that is not on the sheet.
    return at < 0 ? nullptr : _serviceButtons.at(at);
}

ShareSheet* ShareSheet::visibleSheet() {
    return visible();
}

void ShareSheet::layoutSubviews() {
    const QRectF area = bounds();
    // With these constants, 44 + 64 + 8 + 48 = 164, pinned to the bottom of the sheet.
    const double panelHeight = kTitleHeight + kServiceHeight + kGap + kCancelHeight;
    _panel->setFrame({0, area.height() - panelHeight, area.width(), panelHeight});
    _titleLabel->setFrame({0, 0, area.width(), kTitleHeight});
    // The services share the width equally: three services on a 375-wide sheet get 125 each. The
    // empty check keeps zero out of the divisor.
    const double buttonWidth = _serviceButtons.isEmpty() ? 0 : area.width() / _serviceButtons.size();
    for (qsizetype i = 0; i < _serviceButtons.size(); ++i) {
        _serviceButtons[i]->setFrame({buttonWidth * i, kTitleHeight, buttonWidth, kServiceHeight});
    }
    // The kGap left above the cancel button shows the panel's background between the two rows.
    _cancelButton->setFrame({0, panelHeight - kCancelHeight, area.width(), kCancelHeight});
    ui::View::layoutSubviews();
}

void ShareSheet::mouseReleaseEvent(QMouseEvent* event) {
    // Only a release outside the panel cancels; the event position and the panel's frame are both
    // in the sheet's coordinates.
    if (!_panel->frame().contains(event->position())) {
        cancel();
    }
}

void ShareSheet::choose(ShareService service) {
    // Everything the callback needs is copied before close, because close schedules this sheet's
    // deletion.
    ui::View* window = superview();
    const bool tips = _statusBarTips;
    ShareResult result = _result;
    close();
    ShareKit::shareContent(service, _content,
                           [window = QPointer<ui::View>(window), tips, result](ShareResponseState state,
                                                                               const ShareError& error) {
                               // A tip appears only when tips were asked for, the share succeeded
                               // and the guarded window still exists.
                               if (tips && state == ShareResponseState::Success && !window.isNull()) {
                                   showTip(window, QStringLiteral("分享成功"));
                               }
                               if (result) {
                                   result(state, error);
                               }
                           });
}

void ShareSheet::cancel() {
    // The cancellation is recorded whether it came from the button, Escape or a tap outside.
    CallRecorder::shared().record("sharing", "cancelShareSheet");
    ShareResult result = _result;
    close();
    if (result) {
        // A cancellation reports an empty error.
        result(ShareResponseState::Cancel, {});
    }
}

void ShareSheet::close() {
    // deleteLater defers the deletion to the event loop, so the action that called close can still
    // finish.
    hide();
    removeFromSuperview();
    deleteLater();
}

void ShareKit::showShareActionSheet(const ShareContainer& container, const QList<ShareService>& shareList,
                                    const ShareContent& content, bool statusBarTips,
                                    const QVariantMap& authOptions, const QVariantMap& shareOptions,
                                    const ShareResult& result) {
    // The call and its arguments are recorded before anything is shown; the anchor is passed as a
    // QObject pointer.
    CallRecorder::shared().record("sharing", "showShareActionSheet",
                                  {QVariant::fromValue(static_cast<QObject*>(container.anchorView())),
                                   static_cast<int>(shareList.size()), content.content,
                                   content.defaultContent, content.image.url, content.title, content.url,
                                   content.description, content.mediaType, statusBarTips, authOptions,
                                   shareOptions});
    // An empty list means all the connected services.
    auto* sheet =
        new ShareSheet(shareList.isEmpty() ? connectedServices() : shareList, content, statusBarTips, result);
    // qobject_cast gives null for an anchor that is not a ui::View, and showOver then has only the
    // key window to go on.
    sheet->showOver(qobject_cast<ui::View*>(container.anchorView()));
}

} // namespace kits
