#pragma once

#include <QAccessible>
#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace ui {

class View;

// Puts every view of the layer on the desktop's accessibility bus (AT-SPI on Linux), the way the
// phone platform exposes its controls to assistive technology by default.

// Turns Qt's Linux accessibility bridge on whether or not the desktop asked for it, so a screen
// reader or an outside test always finds the app. Call before the QApplication is created.
void enableAccessibilityBridge();

// Gives the layer's views their roles, names and actions. Safe to call more than once.
void installAccessibility();

// Makes every view of `Kind` answer the bus with an `Accessible` made for it, asked before the
// layer's own answer. Safe to call more than once.
template <class Kind, class Accessible> void installAccessibleFor() {
    static const bool installed = [] {
        installAccessibility();
        QAccessible::installFactory(
            [](const QString& /*className*/, QObject* object) -> QAccessibleInterface* {
                auto* view = qobject_cast<Kind*>(object);
                return view ? new Accessible(view) : nullptr;
            });
        return true;
    }();
    Q_UNUSED(installed);
}

// The name read out for a view that shows no text of its own (an image, an icon-only button).
// It takes the place of the name the view's content would give.
void setAccessibilityLabel(View* view, const QString& label);
[[nodiscard]] QString accessibilityLabel(const QWidget* view);

// What the view says beside its name: the description on the bus (a picture's content, what a field
// expects).
void setAccessibilityHint(View* view, const QString& hint);
// A hint that follows the view's state, asked each time the bus reads the view. Its changes are not
// announced: the view tells the bus when one is worth telling (a description change event).
void setAccessibilityHint(View* view, std::function<QString()> hint);
[[nodiscard]] QString accessibilityHint(const QWidget* view);

// What a view is to a screen reader where its kind does not say: a button (a picture or panel that
// reacts to a tap), a toggle (a control whose selected state is its on/off state, read as checked), an
// image (a picture, or a view drawn of several parts that reads as one picture named by its label), a
// text (a control whose tap does nothing, read as what it says), or not enabled (a button whose tap
// does nothing yet). An image or a text that is not also a button only shows: it offers no press.
enum AccessibilityTrait : unsigned {
    AccessibilityTraitNone = 0,
    AccessibilityTraitButton = 1u << 0,
    AccessibilityTraitToggle = 1u << 1,
    AccessibilityTraitImage = 1u << 2,
    AccessibilityTraitStaticText = 1u << 3,
    AccessibilityTraitNotEnabled = 1u << 4,
};
void setAccessibilityTraits(View* view, unsigned traits);
// Traits that follow the view's state, asked each time the bus reads the view.
void setAccessibilityTraits(View* view, std::function<unsigned()> traits);
[[nodiscard]] unsigned accessibilityTraits(const QWidget* view);

// Leaves the view and everything in it off the bus while it still shows (a decoration drawn as a
// button).
void setAccessibilityElementsHidden(View* view, bool hidden);
[[nodiscard]] bool accessibilityElementsHidden(const QWidget* view);

// The label that names the row the view belongs to (the title of a row of stars): its text is read
// before the view's own name, and the bus tells the view as labelled by it.
void setAccessibilityLabelledBy(View* view, QWidget* label);
[[nodiscard]] QWidget* accessibilityLabelledBy(const QWidget* view);

// An action a view offers on the bus under its own name, beside pressing it: the way to what a
// gesture or a key does there. Listed in the order added; offered while the view is enabled.
struct AccessibilityCustomAction {
    QString name;
    std::function<void()> handler;
};
void addAccessibilityCustomAction(View* view, const QString& name, std::function<void()> handler);
[[nodiscard]] QList<AccessibilityCustomAction> accessibilityCustomActions(const View* view);

} // namespace ui
