#pragma once

#include <QString>
#include <optional>

class QEvent;
class QKeyEvent;
class QWidget;

namespace ui {

// A range of text in UTF-16 units.
struct TextRange {
    int location = 0;
    int length = 0;

    [[nodiscard]] bool operator==(const TextRange& other) const = default;
};

// An edit a key press asks for: replace `range` with `replacement`.
struct TextEdit {
    TextRange range;
    QString replacement;
};

// The edit a key press would make in a text with the cursor at `cursor` and `selection` selected
// (length 0: none); nullopt for keys that do not change the text. `pasteText` is what a paste
// would insert.
[[nodiscard]] std::optional<TextEdit> textEditForKey(const QKeyEvent& event, int cursor, TextRange selection,
                                                     int textLength, const QString& pasteText);

// A text input that can be the first responder: the one input being edited, which has the keyboard.
// At most one is at a time; taking over from another ends that one's editing without the keyboard
// going away in between. Clicking the input's editor makes it first responder; its editor losing
// focus to another widget ends its editing.
class Responder {
public:
    Responder() = default;
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;
    virtual ~Responder();

    // False when the input refuses (disabled, or its delegate says no) or the current one will not end.
    bool becomeFirstResponder();
    // False when the input's delegate will not let it end. The keyboard focus stays on the input.
    bool resignFirstResponder();
    [[nodiscard]] bool isFirstResponder() const { return current() == this; }
    [[nodiscard]] static Responder* current();

    // Ends the editing of the first responder when it lies inside `view` (or is `view`), so the
    // keyboard goes away. False when the input refused to end.
    static bool endEditingIn(const QWidget* view);

protected:
    // The input as a widget, and the widget inside it that takes the typing.
    [[nodiscard]] virtual QWidget* responderWidget() = 0;
    [[nodiscard]] virtual QWidget* editorWidget() = 0;
    // The subclass asks its delegate and tells it; they run in this order: canBegin, (the keyboard
    // notifications follow didBegin), canEnd, didEnd.
    [[nodiscard]] virtual bool canBeginEditing() = 0;
    virtual void didBeginEditing() = 0;
    [[nodiscard]] virtual bool canEndEditing() = 0;
    virtual void didEndEditing() = 0;

    // Feed the editor's events here (from an event filter): focus changes start and end editing.
    void handleEditorEvent(QEvent* event);
};

} // namespace ui
