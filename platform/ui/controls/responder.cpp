#include "platform/ui/controls/responder.h"

#include "platform/foundation/dispatch.h"
#include "platform/ui/controls/keyboard.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace ui {

namespace {

Responder* gCurrent = nullptr;
bool gHandingOver = false;

bool isPrintable(const QString& text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

} // namespace

std::optional<TextEdit> textEditForKey(const QKeyEvent& event, int cursor, TextRange selection,
                                       int textLength, const QString& pasteText) {
    const TextRange atCursor = selection.length > 0 ? selection : TextRange{cursor, 0};
    if (event.matches(QKeySequence::Paste)) {
        return TextEdit{atCursor, pasteText};
    }
    if (event.matches(QKeySequence::Cut)) {
        return selection.length > 0 ? std::optional<TextEdit>(TextEdit{selection, {}}) : std::nullopt;
    }
    if (event.key() == Qt::Key_Backspace) {
        if (selection.length > 0) {
            return TextEdit{selection, {}};
        }
        return cursor > 0 ? std::optional<TextEdit>(TextEdit{{cursor - 1, 1}, {}}) : std::nullopt;
    }
    if (event.key() == Qt::Key_Delete) {
        if (selection.length > 0) {
            return TextEdit{selection, {}};
        }
        return cursor < textLength ? std::optional<TextEdit>(TextEdit{{cursor, 1}, {}}) : std::nullopt;
    }
    if ((event.modifiers() & Qt::ControlModifier) == 0 && isPrintable(event.text())) {
        return TextEdit{atCursor, event.text()};
    }
    return std::nullopt;
}

Responder::~Responder() {
    if (gCurrent == this) {
        gCurrent = nullptr;
        // Not from inside a destructor: observers may be going away with this input.
        foundation::dispatchMain([] {
            if (!gCurrent) {
                Keyboard::setVisible(false);
            }
        });
    }
}

Responder* Responder::current() {
    return gCurrent;
}

bool Responder::endEditingIn(const QWidget* view) {
    if (!gCurrent) {
        return true;
    }
    QWidget* input = gCurrent->responderWidget();
    if (view != input && !view->isAncestorOf(input)) {
        return true;
    }
    return gCurrent->resignFirstResponder();
}

bool Responder::becomeFirstResponder() {
    if (gCurrent == this) {
        // Still editing while a popup (an alert, a card) had the keys: they come back.
        QWidget* editor = editorWidget();
        if (editor->isVisible() && !editor->hasFocus()) {
            editor->setFocus(Qt::OtherFocusReason);
        }
        return true;
    }
    if (!responderWidget()->isEnabled() || !canBeginEditing()) {
        return false;
    }
    if (gCurrent) {
        gHandingOver = true;
        const bool ended = gCurrent->resignFirstResponder();
        gHandingOver = false;
        if (!ended) {
            return false;
        }
    }
    gCurrent = this;
    QWidget* editor = editorWidget();
    editor->setFocus(Qt::OtherFocusReason);
    if (!editor->isVisible()) {
        // Asked before it is on screen (a view that focuses itself while it is built): Qt drops that
        // focus when the view is put into the window, so take it again once it shows.
        QTimer::singleShot(0, editor, [this, editor] {
            if (gCurrent == this && editor->isVisible() && !editor->hasFocus()) {
                editor->setFocus(Qt::OtherFocusReason);
            }
        });
    }
    didBeginEditing();
    Keyboard::setVisible(gCurrent != nullptr);
    return true;
}

bool Responder::resignFirstResponder() {
    if (gCurrent != this) {
        return true;
    }
    if (!canEndEditing()) {
        return false;
    }
    gCurrent = nullptr;
    if (editorWidget()->hasFocus()) {
        // The keyboard goes away, the keyboard focus stays on the input, which no longer edits;
        // handing over, the next input takes it.
        QWidget* input = responderWidget();
        if (!gHandingOver && input->isVisible() && input->isEnabled()) {
            input->setFocus(Qt::OtherFocusReason);
        } else {
            editorWidget()->clearFocus();
        }
    }
    didEndEditing();
    if (!gHandingOver) {
        Keyboard::setVisible(gCurrent != nullptr);
    }
    return true;
}

void Responder::handleEditorEvent(QEvent* event) {
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut) {
        return;
    }
    // Window switches and popups leave editing as it is.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
        return;
    }
    if (event->type() == QEvent::FocusIn) {
        if (gCurrent != this && !becomeFirstResponder()) {
            editorWidget()->clearFocus();
        }
        return;
    }
    if (gCurrent != this) {
        return;
    }
    // Focus moving to another input hands over on its focus-in; wait for that before ending here.
    QPointer<QWidget> editor = editorWidget();
    QTimer::singleShot(0, editor, [this, editor] {
        if (gCurrent == this && !editor->hasFocus() && !resignFirstResponder()) {
            editor->setFocus(Qt::OtherFocusReason);
        }
    });
}

} // namespace ui
