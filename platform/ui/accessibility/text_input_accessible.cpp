/*
 * Exposes a TextField or a TextView to Qt accessibility as editable text, or as static text when a
 * text view cannot be edited. Each constructor sets only one of _field and _textView, and each
 * method branches on which is set. Both are QPointers, which go null when the input is destroyed;
 * several methods check for that. Reads go through readableText and selectedRange, which hide a
 * secure field's content. Writes go through select, setCursorPosition and replaceText on the input
 * or its editor.
 */
#include "platform/ui/accessibility/text_input_accessible.h"

#include "platform/ui/accessibility/label_beside.h"
#include "platform/ui/accessibility/tap.h"
#include "platform/ui/controls/text_field.h"
#include "platform/ui/controls/text_view.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace ui {

namespace {

// One of these is shown per character of a secure field's text.
constexpr QChar kSecretDot(0x2022);

} // namespace

// The widget given is the one this interface answers for, while the field supplies the text and
// state; the two may be different widgets.
TextInputAccessible::TextInputAccessible(QWidget* widget, TextField* field)
    : ViewAccessible(widget, QAccessible::EditableText)
    , _field(field) {}

TextInputAccessible::TextInputAccessible(QWidget* widget, TextView* textView)
    : ViewAccessible(widget, QAccessible::EditableText)
    , _textView(textView) {}

// The input answers for itself.
TextInputAccessible::TextInputAccessible(TextField* field)
    : TextInputAccessible(field, field) {}

TextInputAccessible::TextInputAccessible(TextView* textView)
    : TextInputAccessible(textView, textView) {}

QWidget* TextInputAccessible::input() const {
    // The field is preferred when it is set; null here means the input is gone.
    return _field ? static_cast<QWidget*>(_field.data()) : _textView.data();
}

QWidget* TextInputAccessible::editor() const {
    if (_field) {
        return _field->editor();
    }
    return _textView ? _textView->editor() : nullptr;
}

bool TextInputAccessible::isSecure() const {
    return _field && _field->isSecureTextEntry();
}

// A secret reads as a dot per character: how much is in, never what.
QString TextInputAccessible::readableText() const {
    if (_field) {
        // For a secure field only the length survives: five typed characters read as five dots.
        return isSecure() ? QString(_field->text().size(), kSecretDot) : _field->text();
    }
    return _textView ? _textView->accessibleText() : QString();
}

int TextInputAccessible::textLength() const {
    // A field's length comes from its real text, which matches the dot count when it is secure. A
    // text view's length comes from its accessible text.
    return _field ? int(_field->text().size()) : int(readableText().size());
}

bool TextInputAccessible::isReadOnlyText() const {
    return _textView && !_textView->isEditable();
}

QString TextInputAccessible::placeholder() const {
    return _field ? _field->placeholder() : QString();
}

QAccessible::Role TextInputAccessible::role() const {
    return isReadOnlyText() ? QAccessible::StaticText : ViewAccessible::role();
}

void* TextInputAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    // A read-only text view offers no editable-text interface; the plain text interface is offered
    // either way.
    if (type == QAccessible::EditableTextInterface && !isReadOnlyText()) {
        return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return ViewAccessible::interface_cast(type);
}

// A field is named by its accessibility label, else the label that names it (set as labelling it, or
// beside it), else its placeholder, which otherwise describes it; what was typed is its value and
// text, never its name.
QString TextInputAccessible::text(QAccessible::Text type) const {
    if (!input()) {
        return {};
    }
    switch (type) {
    case QAccessible::Name:
        // The order of these checks matters. An explicit label beats the labelling widget, which
        // beats a read-only view's own text; the text beside the field and the placeholder come
        // last.
        if (const QString label = accessibilityLabel(input()); !label.isEmpty()) {
            return label;
        }
        if (QWidget* labelling = accessibilityLabelledBy(input())) {
            return QAccessible::queryAccessibleInterface(labelling)->text(QAccessible::Name);
        }
        if (isReadOnlyText()) {
            return readableText();
        }
        if (const QString beside = labelBeside(input()); !beside.isEmpty()) {
            return beside;
        }
        return placeholder().isEmpty() ? input()->accessibleDescription() : placeholder();
    case QAccessible::Description:
        if (!input()->accessibleDescription().isEmpty()) {
            return input()->accessibleDescription();
        }
        // This keeps the placeholder from being read twice. A field labelled "Find" with
        // placeholder "Search" gets the description "Search"; with no label its name is "Search"
        // and its description is empty.
        return text(QAccessible::Name) == placeholder() ? QString() : placeholder();
    case QAccessible::Value:
        return readableText();
    default:
        return ViewAccessible::text(type);
    }
}

QAccessible::State TextInputAccessible::state() const {
    QAccessible::State state = ViewAccessible::state();
    // A field is editable while it is enabled. A text view goes by its own editable flag instead.
    const bool editable = _field ? _field->isEnabled() : _textView && _textView->isEditable();
    state.editable = editable;
    state.readOnly = !editable;
    state.passwordEdit = isSecure();
    state.multiLine = bool(_textView);
    state.focusable = true;
    // Being edited, or holding the keyboard focus after the return key ended the editing.
    const bool editing = _field ? _field->isFirstResponder() : _textView && _textView->isFirstResponder();
    state.focused = editing || input()->hasFocus();
    return state;
}

QStringList TextInputAccessible::actionNames() const {
    // Only an enabled input offers the focus action.
    return input() && input()->isEnabled() ? QStringList{setFocusAction()} : QStringList{};
}

// Focusing is a tap where a touch on the input lands: the field's editor, the text view's page.
void TextInputAccessible::doAction(const QString& actionName) {
    if (actionName != setFocusAction() || !editor() || !input()->isEnabled()) {
        return;
    }
    // deliverTap taps the centre and does nothing when something covers it there, so under a layer
    // this action has no effect.
    deliverTap(_textView ? _textView->editor()->viewport() : editor());
}

// The editor and the clear button are how the input is drawn; a left view is content of its own.
bool TextInputAccessible::exposesChildWidget(const QWidget* child) const {
    return _field && child == _field->leftView();
}

std::pair<int, int> TextInputAccessible::selectedRange() const {
    // Secure and read-only inputs report no selection.
    if (isSecure() || isReadOnlyText()) {
        return {0, 0};
    }
    if (_field && _field->editor()->hasSelectedText()) {
        const int start = _field->editor()->selectionStart();
        // The end is the start plus the selected length: start 3 with 4 characters selected gives
        // 3 to 7.
        return {start, start + int(_field->editor()->selectedText().size())};
    }
    if (_textView && _textView->editor()->textCursor().hasSelection()) {
        const QTextCursor cursor = _textView->editor()->textCursor();
        return {cursor.selectionStart(), cursor.selectionEnd()};
    }
    return {0, 0};
}

void TextInputAccessible::select(int startOffset, int endOffset) {
    if (isSecure()) {
        return;
    }
    if (_field) {
        // QLineEdit takes a start and a length; an end before the start gives a negative length,
        // which selects backwards.
        _field->editor()->setSelection(startOffset, endOffset - startOffset);
    } else if (_textView) {
        QTextCursor cursor = _textView->editor()->textCursor();
        // Placing the anchor first and then moving with KeepAnchor selects from startOffset to
        // endOffset in either direction.
        cursor.setPosition(startOffset);
        cursor.setPosition(endOffset, QTextCursor::KeepAnchor);
        _textView->editor()->setTextCursor(cursor);
    }
}

void TextInputAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    const auto [start, end] = selectedRange();
    // Only index 0 can exist, and only when it is non-empty; otherwise both offsets are set to 0.
    const bool exists = selectionIndex == 0 && start != end;
    *startOffset = exists ? start : 0;
    *endOffset = exists ? end : 0;
}

int TextInputAccessible::selectionCount() const {
    const auto [start, end] = selectedRange();
    return start != end ? 1 : 0;
}

void TextInputAccessible::addSelection(int startOffset, int endOffset) {
    select(startOffset, endOffset);
}

void TextInputAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) {
        // Putting the cursor back where it already is drops the selection in either kind of
        // editor. A secure field ignores this.
        setCursorPosition(cursorPosition());
    }
}

void TextInputAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0) {
        select(startOffset, endOffset);
    }
}

int TextInputAccessible::cursorPosition() const {
    // A secure field reports its cursor at 0 and ignores moves, so the cursor cannot be used to
    // probe its text.
    if (isSecure()) {
        return 0;
    }
    if (_field) {
        return _field->editor()->cursorPosition();
    }
    return _textView ? _textView->editor()->textCursor().position() : 0;
}

void TextInputAccessible::setCursorPosition(int position) {
    if (isSecure()) {
        return;
    }
    if (_field) {
        _field->editor()->setCursorPosition(position);
    } else if (_textView) {
        QTextCursor cursor = _textView->editor()->textCursor();
        cursor.setPosition(position);
        _textView->editor()->setTextCursor(cursor);
    }
}

// As the platform's password fields: how long the text is, never what it is.
QString TextInputAccessible::text(int startOffset, int endOffset) const {
    // mid clamps the offsets, so a span past the end yields whatever remains of the text.
    return isSecure() ? QString() : readableText().mid(startOffset, endOffset - startOffset);
}

int TextInputAccessible::characterCount() const {
    return textLength();
}

// Glyph positions are the editor's; the input's rectangle is as close as the layer tracks them.
QRect TextInputAccessible::characterRect(int /*offset*/) const {
    return rect();
}

int TextInputAccessible::offsetAtPoint(const QPoint& /*point*/) const {
    // No offset is known for any point.
    return -1;
}

void TextInputAccessible::scrollToSubstring(int /*startIndex*/, int /*endIndex*/) {}

QString TextInputAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = offset;
    *endOffset = offset;
    return {};
}

void TextInputAccessible::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, QString());
}

void TextInputAccessible::insertText(int offset, const QString& text) {
    replaceText(offset, offset, text);
}

void TextInputAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    // Offsets become a start and a length. Delete passes empty text and insert passes an empty
    // range. A secure field is edited too; only reading from it is hidden, and the result of the
    // replacement is discarded.
    const TextRange range{startOffset, endOffset - startOffset};
    if (_field) {
        static_cast<void>(_field->replaceCharactersInRange(range, text));
    } else if (_textView) {
        static_cast<void>(_textView->replaceCharactersInRange(range, text));
    }
}

} // namespace ui
