/*
 * A modal alert: a dimmed view over the whole key window, or the main screen when there is none,
 * holding a centred card with a title, a message and its buttons. The constructor only records
 * titles. show() builds the card once, adds the alert to the window, and lists it among the shown
 * alerts, which a filter on the window raises whenever a child is added. A tap tells the delegate,
 * then dismisses: the alert is hidden, leaves the list, is deleted later, and the delegate hears
 * of the dismissal.
 */
#include "platform/ui/controls/alert_view.h"

#include "platform/ui/accessibility/modal_layer.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/color.h"
#include "platform/ui/controls/font.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/text_excerpt.h"
#include "platform/ui/core/application.h"
#include "platform/ui/core/screen.h"
#include "platform/ui/core/window.h"

#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <algorithm>

namespace ui {

namespace {

constexpr double kCardWidth = 270;
constexpr double kCardCornerRadius = 7;
constexpr double kTextInset = 16;
constexpr double kTextTopInset = 20;
constexpr double kTitleMessageGap = 4;
constexpr double kTextBottomInset = 20;
constexpr double kButtonHeight = 44;
// Space kept free above and below the card.
constexpr double kWindowMargin = 20;
constexpr double kSeparatorWidth = 0.5;
constexpr double kTitleFontSize = 17;
constexpr double kMessageFontSize = 13;
constexpr double kButtonFontSize = 17;

QColor dimColor() {
    return Color::colorWithWhiteAlpha(0, 0.4);
}
QColor cardColor() {
    return Color::colorWithWhiteAlpha(0.97, 1);
}
QColor separatorColor() {
    return Color::colorWithWhiteAlpha(0.8, 1);
}

// Guarded pointers turn null when an alert is deleted, so the list never holds a dangling one;
// each reader skips nulls.
QList<QPointer<AlertView>>& shownAlerts() {
    static QList<QPointer<AlertView>> alerts;
    return alerts;
}

// Views added to the window after an alert go beneath it.
class KeepAlertsOnTop : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded) {
            // Deferred to the event loop, after the addition that sent ChildAdded has finished, so
            // the raise puts every alert above the new view.
            QTimer::singleShot(0, this, [] {
                for (const QPointer<AlertView>& alert : shownAlerts()) {
                    if (alert) {
                        alert->raise();
                    }
                }
            });
        }
        return QObject::eventFilter(watched, event);
    }
};

// Found by name: without a meta-object of its own the filter's class would match any child.
constexpr auto kKeepAlertsOnTopName = "KeepAlertsOnTop";

void keepAlertsOnTop(Window* window) {
    const QString name = QLatin1String(kKeepAlertsOnTopName);
    // Only direct children are searched, so a window gets at most one filter however many alerts
    // it shows; the window owns the filter.
    if (!window->findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) {
        auto* filter = new KeepAlertsOnTop(window);
        filter->setObjectName(name);
        window->installEventFilter(filter);
    }
}

} // namespace

AlertView::AlertView(const QString& title, const QString& message, AlertViewDelegate* delegate,
                     const QString& cancelButtonTitle, const QStringList& otherButtonTitles)
    : _title(title)
    , _message(textExcerpt(message, kLongestMessage))
    , _delegate(delegate) {
    // A null title makes no cancel button and leaves _cancelButtonIndex as initialised; an empty
    // but non-null one still makes a button. Added first, the cancel button is always index 0.
    if (!cancelButtonTitle.isNull()) {
        _cancelButtonIndex = addButtonWithTitle(cancelButtonTitle);
    }
    for (const QString& other : otherButtonTitles) {
        addButtonWithTitle(other);
    }
    setBackgroundColor(dimColor());
    // The bold button has the keyboard; Escape is the cancel button, when there is one.
    setModalLayer(
        this, [this] { return buttonAtIndex(std::max(_cancelButtonIndex, 0)); },
        [this] {
            if (_cancelButtonIndex >= 0) {
                buttonTapped(_cancelButtonIndex);
            }
        });
}

AlertView::~AlertView() {
    // Removed here as well as on dismissal, for an alert deleted without being dismissed.
    shownAlerts().removeAll(this);
}

int AlertView::addButtonWithTitle(const QString& title) {
    _buttonTitles.append(title);
    // Only the title is kept; the button itself is made in buildCard when the alert is shown.
    return int(_buttonTitles.size()) - 1;
}

Button* AlertView::buttonAtIndex(int index) const {
    // QList::value gives null for an index out of range, as for any index before show() has made
    // the buttons.
    return _buttons.value(index);
}

QList<AlertView*> AlertView::visibleAlerts() {
    QList<AlertView*> alerts;
    for (const QPointer<AlertView>& alert : shownAlerts()) {
        if (alert) {
            alerts.append(alert);
        }
    }
    return alerts;
}

bool AlertView::repeatsAVisibleAlert() const {
    // Only alerts without a delegate are compared; one with a delegate always shows.
    if (_delegate.get() != nullptr) {
        return false;
    }
    const QList<AlertView*> visible = visibleAlerts();
    return std::any_of(visible.begin(), visible.end(), [this](const AlertView* alert) {
        return alert->_title == _title && alert->_message == _message &&
               alert->_buttonTitles == _buttonTitles && alert->_cancelButtonIndex == _cancelButtonIndex;
    });
}

void AlertView::show() {
    // An alert shows at most once, and never after it is dismissed.
    if (_shown || _dismissed) {
        return;
    }
    if (repeatsAVisibleAlert()) {
        // Two failures at once (requests sent together while offline) make one notice.
        _dismissed = true;
        // No delegate is told: only alerts without one reach this branch.
        deleteLater();
        return;
    }
    _shown = true;
    buildCard();
    if (Window* window = Application::sharedApplication().keyWindow()) {
        keepAlertsOnTop(window);
        window->addSubview(this);
        // Spanning the window and stretching with it, the dim and the swallowed touches cover all
        // of it; raise puts it above the views already there.
        setFrame(window->bounds());
        setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        raise();
    } else {
        // With no key window, the alert becomes a top-level widget the size of the main screen.
        setFrame(Screen::mainScreen().bounds());
        QWidget::show();
    }
    shownAlerts().append(this);
    layoutCard();
}

void AlertView::buildCard() {
    _card = new View;
    _card->setBackgroundColor(cardColor());
    _card->setCornerRadius(kCardCornerRadius);
    _card->setClipsToBounds(true);
    addSubview(_card);
    const auto makeLabel = [this](const QString& text, const QFont& font) {
        auto* label = new Label;
        label->setText(text);
        label->setFont(font);
        label->setNumberOfLines(0);
        label->setTextAlignment(TextAlignment::Center);
        _card->addSubview(label);
        return label;
    };
    if (!_title.isEmpty()) {
        _titleLabel = makeLabel(_title, Font::boldSystemFontOfSize(kTitleFontSize));
    }
    if (!_message.isEmpty()) {
        _messageLabel = makeLabel(_message, Font::systemFontOfSize(kMessageFontSize));
    }
    for (int index = 0; index < numberOfButtons(); ++index) {
        auto* button = new Button(ButtonType::System);
        button->setTitleForState(_buttonTitles[index], ControlStateNormal);
        // The cancel button's title is bold; the others are regular.
        button->titleLabel()->setFont(index == _cancelButtonIndex
                                          ? Font::boldSystemFontOfSize(kButtonFontSize)
                                          : Font::systemFontOfSize(kButtonFontSize));
        // Each button's action captures its own index, the one the delegate receives.
        button->addActionForControlEvents([this, index] { buttonTapped(index); }, ControlEventTouchUpInside);
        _card->addSubview(button);
        _buttons.append(button);
    }
}

void AlertView::layoutCard() {
    if (!_card) {
        return;
    }
    // Two buttons sit side by side; otherwise one a row, the cancel button last.
    QList<int> order;
    for (int index = 0; index < numberOfButtons(); ++index) {
        if (index != _cancelButtonIndex) {
            order.append(index);
        }
    }
    if (_cancelButtonIndex >= 0) {
        // With a cancel button and one other, order [1] becomes [0, 1]: cancel on the left. With
        // cancel and two others, [1, 2] becomes [1, 2, 0].
        order.insert(numberOfButtons() == 2 ? 0 : order.size(), _cancelButtonIndex);
    }
    // Two buttons share one 44-point row; three stack to 132 points.
    const double buttonsHeight = kButtonHeight * double(order.size() == 2 ? 1 : order.size());
    // The text gets what the window leaves, so that the buttons stay on screen.
    double textRoom = frame().height() - 2 * kWindowMargin - kTextTopInset - kTextBottomInset - buttonsHeight;
    // 270 - 2 * 16 = 238 points.
    const double textWidth = kCardWidth - 2 * kTextInset;
    double y = kTextTopInset;
    for (Label* label : {_titleLabel, _messageLabel}) {
        if (!label) {
            continue;
        }
        if (label == _messageLabel && _titleLabel) {
            y += kTitleMessageGap;
            textRoom -= kTitleMessageGap;
        }
        // Each label takes its fitting height, capped by the room left, so the message gets what
        // the title leaves; the max with 0 keeps clamp's upper bound from falling below its lower
        // one.
        const double height =
            std::clamp(label->sizeThatFits({textWidth, 0}).height(), 0.0, std::max(0.0, textRoom));
        label->setFrame({kTextInset, y, textWidth, height});
        y += height;
        textRoom -= height;
    }
    y += kTextBottomInset;
    // layoutCard runs on every layout pass, so old separators are deleted and drawn again rather
    // than piling up.
    qDeleteAll(_separators);
    _separators.clear();
    const auto separator = [this](const QRectF& frame) {
        auto* line = new View(frame);
        line->setBackgroundColor(separatorColor());
        _card->addSubview(line);
        _separators.append(line);
    };
    if (order.size() == 2) {
        separator({0, y, kCardWidth, kSeparatorWidth});
        // A vertical line at x = 135 splits the row into two 135-point buttons.
        separator({kCardWidth / 2, y, kSeparatorWidth, kButtonHeight});
        _buttons[order[0]]->setFrame({0, y, kCardWidth / 2, kButtonHeight});
        _buttons[order[1]]->setFrame({kCardWidth / 2, y, kCardWidth / 2, kButtonHeight});
        y += kButtonHeight;
    } else {
        for (const int index : order) {
            separator({0, y, kCardWidth, kSeparatorWidth});
            _buttons[index]->setFrame({0, y, kCardWidth, kButtonHeight});
            y += kButtonHeight;
        }
    }
    const QSizeF size = frame().size();
    // By now y is the card's full height, so the card is centred both ways.
    _card->setFrame({(size.width() - kCardWidth) / 2, (size.height() - y) / 2, kCardWidth, y});
}

void AlertView::layoutSubviews() {
    View::layoutSubviews();
    layoutCard();
}

void AlertView::buttonTapped(int index) {
    if (_dismissed) {
        return;
    }
    // The delegate's callback may delete the alert; the guarded pointer shows whether it is still
    // alive before dismissing.
    const QPointer<AlertView> alive(this);
    if (AlertViewDelegate* delegate = _delegate.get()) {
        delegate->alertViewClickedButtonAtIndex(this, index);
    }
    if (alive) {
        dismissWithClickedButtonIndex(index, true);
    }
}

void AlertView::dismissWithClickedButtonIndex(int buttonIndex, bool /*animated*/) {
    if (_dismissed) {
        return;
    }
    // Set first, so a call coming back from the delegate returns at once.
    _dismissed = true;
    shownAlerts().removeAll(this);
    setHidden(true);
    // Deleted later, so the delegate's callback still gets a live alert.
    deleteLater();
    if (AlertViewDelegate* delegate = _delegate.get()) {
        delegate->alertViewDidDismissWithButtonIndex(this, buttonIndex);
    }
}

// The alert covers the window: touches outside its card go nowhere.
void AlertView::mousePressEvent(QMouseEvent* event) {
    // Accepting the press keeps it from reaching the views beneath the alert.
    event->accept();
}

void AlertView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

} // namespace ui
