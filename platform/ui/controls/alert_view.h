#pragma once

#include "platform/ui/controls/weak_delegate.h"
#include "platform/ui/core/view.h"

#include <QStringList>

namespace ui {

class AlertView;
class Button;
class Label;

// Optional methods.
class AlertViewDelegate : public Delegate {
public:
    virtual void alertViewClickedButtonAtIndex(AlertView* /*alertView*/, int /*buttonIndex*/) {}
    virtual void alertViewDidDismissWithButtonIndex(AlertView* /*alertView*/, int /*buttonIndex*/) {}
};

// A message over the whole window with one or more buttons; it does not block. Shown, it belongs to
// the key window until a button dismisses it, so it outlives the screen that showed it. Button
// indexes: the cancel button is 0 when there is one, the others follow in order. Several alerts
// stack, the newest on top, except that an alert without a delegate that says what one on screen
// says (title, message, buttons) is not shown a second time. Subclass it to carry data for the
// delegate.
class AlertView : public View {
    Q_OBJECT

public:
    // A longer message, such as a hostile service reply, shows this many characters and "…".
    static constexpr int kLongestMessage = 1000;

    AlertView(const QString& title, const QString& message, AlertViewDelegate* delegate,
              const QString& cancelButtonTitle, const QStringList& otherButtonTitles = {});
    ~AlertView() override;

    [[nodiscard]] QString title() const { return _title; }
    // The message as shown.
    [[nodiscard]] QString message() const { return _message; }
    [[nodiscard]] AlertViewDelegate* delegate() const { return _delegate.get(); }
    void setDelegate(AlertViewDelegate* delegate) { _delegate = delegate; }

    // Returns the new button's index.
    int addButtonWithTitle(const QString& title);
    [[nodiscard]] int numberOfButtons() const { return int(_buttonTitles.size()); }
    [[nodiscard]] QString buttonTitleAtIndex(int index) const { return _buttonTitles.value(index); }
    [[nodiscard]] int cancelButtonIndex() const { return _cancelButtonIndex; }
    // The button showing index `index` once shown, or nullptr.
    [[nodiscard]] Button* buttonAtIndex(int index) const;

    // Shows it over the key window (or on its own without one); the window owns it from then on.
    // An alert that would say again what one on screen says is deleted later instead.
    void show();
    [[nodiscard]] bool isShown() const { return _shown; }
    // Closes it as a tap on the button would, without telling clickedButtonAtIndex; it is deleted later.
    void dismissWithClickedButtonIndex(int buttonIndex, bool animated);

    // The alerts on screen, the newest last.
    [[nodiscard]] static QList<AlertView*> visibleAlerts();

    void layoutSubviews() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // True when nobody waits on this alert and one on screen has its title, message and buttons.
    [[nodiscard]] bool repeatsAVisibleAlert() const;
    void buttonTapped(int index);
    void buildCard();
    void layoutCard();

    QString _title;
    QString _message;
    WeakDelegate<AlertViewDelegate> _delegate;
    QStringList _buttonTitles;
    int _cancelButtonIndex = -1;
    bool _shown = false;
    bool _dismissed = false;
    View* _card = nullptr;
    Label* _titleLabel = nullptr;
    Label* _messageLabel = nullptr;
    QList<Button*> _buttons;
    QList<View*> _separators;
};

} // namespace ui
