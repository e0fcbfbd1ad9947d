#pragma once

#include "platform/ui/accessibility/view_accessible.h"

#include <QPointer>

namespace ui {

class TextField;
class TextView;

// A text field or text view as editable text. Its name is the accessibility label, else the label
// beside it, else the placeholder (or the hint); what was typed is its value and its text, and an
// assistive tool may set it, as typing would. A secure field is a password field: its text interface
// gives nothing away and its value is a dot per character; its text can still be set. A text view
// that cannot be edited is static text named by what it shows.
// The input and the editor inside it that takes the typing both answer as the input, so focus
// moving into the editor reads the same; only the input is in the tree.
class TextInputAccessible : public ViewAccessible,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface {
public:
    TextInputAccessible(QWidget* widget, TextField* field);
    TextInputAccessible(QWidget* widget, TextView* textView);
    explicit TextInputAccessible(TextField* field);
    explicit TextInputAccessible(TextView* textView);

    [[nodiscard]] void* interface_cast(QAccessible::InterfaceType type) override;
    [[nodiscard]] QAccessible::Role role() const override;
    [[nodiscard]] QString text(QAccessible::Text type) const override;
    [[nodiscard]] QAccessible::State state() const override;
    [[nodiscard]] QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    [[nodiscard]] int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    [[nodiscard]] int cursorPosition() const override;
    void setCursorPosition(int position) override;
    [[nodiscard]] QString text(int startOffset, int endOffset) const override;
    [[nodiscard]] int characterCount() const override;
    [[nodiscard]] QRect characterRect(int offset) const override;
    [[nodiscard]] int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    [[nodiscard]] QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

protected:
    [[nodiscard]] bool exposesChildWidget(const QWidget* child) const override;

private:
    [[nodiscard]] QWidget* input() const;
    [[nodiscard]] QWidget* editor() const;
    [[nodiscard]] bool isSecure() const;
    [[nodiscard]] QString readableText() const;
    [[nodiscard]] int textLength() const;
    [[nodiscard]] bool isReadOnlyText() const;
    [[nodiscard]] QString placeholder() const;
    // The selection in the editor, or nothing.
    [[nodiscard]] std::pair<int, int> selectedRange() const;
    void select(int startOffset, int endOffset);

    QPointer<TextField> _field;
    QPointer<TextView> _textView;
};

} // namespace ui
