#pragma once

#include "platform/ui/controls/weak_delegate.h"
#include "platform/ui/core/view.h"

#include <QList>
#include <QStringList>

namespace ui {

class ActionSheet;
class Button;

class ActionSheetDelegate : public Delegate {
public:
    virtual void actionSheetClickedButtonAtIndex(ActionSheet* /*actionSheet*/, int /*buttonIndex*/) {}
};

// A list of choices that rises from the bottom over a dimmed screen. Buttons are numbered in order: the
// destructive one first, then the others, the cancel button last. A tap tells the delegate the index
// and takes the sheet away; while shown, the sheet belongs to the view it covers.
class ActionSheet : public View {
    Q_OBJECT

public:
    static constexpr int kNoButton = -1;

    ActionSheet(const QString& title, ActionSheetDelegate* delegate, const QString& cancelButtonTitle,
                const QString& destructiveButtonTitle, const QStringList& otherButtonTitles);

    [[nodiscard]] QString title() const { return _title; }
    [[nodiscard]] ActionSheetDelegate* delegate() const { return _delegate.get(); }
    void setDelegate(ActionSheetDelegate* delegate) { _delegate = delegate; }

    // Adds a choice before the cancel button; answers its index.
    int addButtonWithTitle(const QString& title);
    [[nodiscard]] int numberOfButtons() const { return int(_titles.size()); }
    [[nodiscard]] QString buttonTitleAtIndex(int index) const { return _titles.value(index); }
    [[nodiscard]] int cancelButtonIndex() const { return _cancelIndex; }
    [[nodiscard]] int destructiveButtonIndex() const { return _destructiveIndex; }
    [[nodiscard]] int firstOtherButtonIndex() const;

    // Covers the topmost view of `view`'s hierarchy (the window) and shows the choices.
    void showInView(View* view);
    [[nodiscard]] bool isShown() const { return superview() != nullptr; }
    // As a tap on the button would: tells the delegate, then goes.
    void dismissWithClickedButtonIndexAnimated(int buttonIndex, bool animated);
    // The button of a choice while shown, for taps.
    [[nodiscard]] Button* buttonAtIndex(int index) const { return _buttons.value(index); }

private:
    void buildPanel();

    QString _title;
    WeakDelegate<ActionSheetDelegate> _delegate;
    QStringList _titles;
    int _cancelIndex = kNoButton;
    int _destructiveIndex = kNoButton;
    QList<Button*> _buttons;
};

} // namespace ui
