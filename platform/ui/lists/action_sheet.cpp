/*
 * Builds and runs a bottom sheet of choices. The constructor orders the titles and records where
 * the destructive and cancel buttons sit, and addButtonWithTitle keeps new choices in front of
 * cancel. showInView covers the root view, and buildPanel then lays out one button per title.
 * Every tap or Escape goes through dismissWithClickedButtonIndexAnimated, which tells the delegate
 * and then takes the sheet down. Button indices are title positions throughout, so _titles,
 * _buttons and the delegate all use the same numbers.
 */
#include "platform/ui/lists/action_sheet.h"

#include "platform/ui/accessibility/modal_layer.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/lists/lists_style.h"

#include <QPointer>

namespace ui {

namespace {

// Height of the title row at the top of the group; the row is left out entirely when the title is
// empty.
constexpr double kTitleHeight = 44;
constexpr double kCornerRadius = 8;

} // namespace

ActionSheet::ActionSheet(const QString& title, ActionSheetDelegate* delegate,
                         const QString& cancelButtonTitle, const QString& destructiveButtonTitle,
                         const QStringList& otherButtonTitles)
    : _title(title)
    , _delegate(delegate) {
    setBackgroundColor(ListsStyle::dimColor());
    if (!destructiveButtonTitle.isEmpty()) {
        // The destructive title goes in first, so when there is one its index is 0 and the other
        // titles follow it.
        _destructiveIndex = int(_titles.size());
        _titles.append(destructiveButtonTitle);
    }
    _titles.append(otherButtonTitles);
    if (!cancelButtonTitle.isEmpty()) {
        // Cancel is appended last; addButtonWithTitle keeps it there by inserting in front of it.
        _cancelIndex = int(_titles.size());
        _titles.append(cancelButtonTitle);
    }
    // The keyboard starts on the first choice; Escape is the cancel button, when there is one.
    setModalLayer(
        this, [this] { return buttonAtIndex(0); },
        [this] {
            if (_cancelIndex != kNoButton) {
                dismissWithClickedButtonIndexAnimated(_cancelIndex, true);
            }
        });
}

int ActionSheet::addButtonWithTitle(const QString& title) {
    if (_cancelIndex == kNoButton) {
        _titles.append(title);
        return int(_titles.size()) - 1;
    }
    // Inserting at the cancel position gives the new title cancel's old index and pushes cancel up
    // by one: with [Delete, A, Cancel], adding B yields [Delete, A, B, Cancel], answers 2 and
    // moves _cancelIndex to 3. The destructive index, always before cancel, does not move.
    _titles.insert(_cancelIndex, title);
    return _cancelIndex++;
}

int ActionSheet::firstOtherButtonIndex() const {
    // With titles [Delete, Cancel] the candidate is 1, which is cancel, so kNoButton comes back;
    // with no titles at all, 0 is already past the end.
    const int first = _destructiveIndex == kNoButton ? 0 : _destructiveIndex + 1;
    return first < numberOfButtons() && first != _cancelIndex ? first : kNoButton;
}

void ActionSheet::showInView(View* view) {
    if (!view) {
        return;
    }
    View* root = view->rootView();
    // The frame must be set before buildPanel, which sizes everything from it.
    setFrame({QPointF(), root->bounds().size()});
    root->addSubview(this);
    buildPanel();
}

// The choices in one rounded group, the cancel button in its own below it.
void ActionSheet::buildPanel() {
    // Showing again rebuilds from scratch, so the old views and button pointers go first.
    qDeleteAll(subviews());
    _buttons.clear();
    const double margin = ListsStyle::kSheetMargin;
    const double width = frame().width() - 2 * margin;
    const double rowHeight = ListsStyle::kSheetButtonHeight;
    // The cancel button sits outside the group, so it is not counted among the group's rows.
    const int choices = numberOfButtons() - (_cancelIndex == kNoButton ? 0 : 1);
    const double groupHeight = (_title.isEmpty() ? 0 : kTitleHeight) + choices * rowHeight;
    const double cancelHeight = _cancelIndex == kNoButton ? 0 : rowHeight + margin;
    // The top is measured up from the bottom: a title, two choices and a cancel button put it 44
    // plus three rows plus two margins above the bottom edge.
    double top = frame().height() - margin - cancelHeight - groupHeight;

    auto* group = new View({margin, top, width, groupHeight});
    group->setBackgroundColor(ListsStyle::sheetColor());
    group->setCornerRadius(kCornerRadius);
    group->setClipsToBounds(true);
    addSubview(group);
    double y = 0;
    if (!_title.isEmpty()) {
        auto* title = new Label({0, 0, width, kTitleHeight});
        title->setText(_title);
        title->setFont(ListsStyle::sheetTitleFont());
        title->setTextColor(ListsStyle::headerTextColor());
        title->setTextAlignment(TextAlignment::Center);
        group->addSubview(title);
        y = kTitleHeight;
    }
    for (int index = 0; index < numberOfButtons(); ++index) {
        const bool cancel = index == _cancelIndex;
        auto* button = new Button(ButtonType::Custom);
        button->setTitleForState(_titles[index], ControlStateNormal);
        button->setTitleColorForState(index == _destructiveIndex ? ListsStyle::destructiveColor()
                                                                 : ListsStyle::tintColor(),
                                      ControlStateNormal);
        button->titleLabel()->setFont(ListsStyle::sheetFont());
        button->addActionForControlEvents(
            [this, index] { dismissWithClickedButtonIndexAnimated(index, true); }, ControlEventTouchUpInside);
        if (cancel) {
            // Cancel is pinned one margin above the bottom, with one margin between it and the
            // group.
            button->setFrame({margin, frame().height() - margin - rowHeight, width, rowHeight});
            button->setBackgroundColor(ListsStyle::sheetColor());
            button->setCornerRadius(kCornerRadius);
            addSubview(button);
        } else {
            button->setFrame({0, y, width, rowHeight});
            group->addSubview(button);
            y += rowHeight;
        }
        // Buttons are appended in index order for every title, cancel included, so buttonAtIndex
        // matches title indices.
        _buttons.append(button);
    }
}

void ActionSheet::dismissWithClickedButtonIndexAnimated(int buttonIndex, bool /*animated*/) {
    // The delegate may delete the sheet; the guard keeps this call from touching it afterwards.
    const QPointer<ActionSheet> alive(this);
    if (ActionSheetDelegate* delegate = _delegate.get()) {
        delegate->actionSheetClickedButtonAtIndex(this, buttonIndex);
    }
    // Only a sheet still in a view is taken down. deleteLater defers deletion until control
    // returns to the event loop, after the button handler that called this has finished.
    if (alive && isShown()) {
        setHidden(true);
        deleteLater();
    }
}

} // namespace ui
