#pragma once

#include "platform/ui/controls/control.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/responder.h"
#include "platform/ui/controls/text_layout.h"
#include "platform/ui/controls/weak_delegate.h"

#include <QPixmap>

class QLineEdit;

namespace ui {

class Button;
class TextField;

enum class KeyboardType {
    Default,
    ASCIICapable,
    NumbersAndPunctuation,
    URL,
    NumberPad,
    PhonePad,
    EmailAddress,
    DecimalPad
};
enum class ReturnKeyType { Default, Go, Next, Done, Search, Send, Join };
enum class TextBorderStyle { None, Line, Bezel, RoundedRect };
enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };

// Optional methods: the defaults allow everything and do nothing.
class TextFieldDelegate : public Delegate {
public:
    virtual bool textFieldShouldBeginEditing(TextField* /*textField*/) { return true; }
    virtual void textFieldDidBeginEditing(TextField* /*textField*/) {}
    virtual bool textFieldShouldEndEditing(TextField* /*textField*/) { return true; }
    virtual void textFieldDidEndEditing(TextField* /*textField*/) {}
    // Asked before typed, pasted or deleted text changes the field; not for setText.
    virtual bool textFieldShouldChangeCharactersInRangeReplacementString(TextField* /*textField*/,
                                                                         TextRange /*range*/,
                                                                         const QString& /*string*/) {
        return true;
    }
    virtual bool textFieldShouldClear(TextField* /*textField*/) { return true; }
    virtual bool textFieldShouldReturn(TextField* /*textField*/) { return true; }
};

// One line of editable text. Its font is the widget's font (system 17 by default). Typing goes to
// an inner QLineEdit placed in the text rectangle (the editing rectangle while editing). Sends
// EditingDidBegin, EditingChanged (on every typed change), EditingDidEnd and, when the return key
// is let through by the delegate, EditingDidEndOnExit. The keyboard type limits what can be typed
// (number pad: digits only). While not being edited it shows the start of its text.
class TextField : public Control, public Responder {
    Q_OBJECT

public:
    explicit TextField(const QRectF& frame = {});
    ~TextField() override;

    [[nodiscard]] QString text() const;
    void setText(const QString& text);
    [[nodiscard]] QString placeholder() const { return _placeholder; }
    void setPlaceholder(const QString& placeholder);
    [[nodiscard]] QColor textColor() const { return _textColor; }
    void setTextColor(const QColor& color);
    [[nodiscard]] TextAlignment textAlignment() const { return _textAlignment; }
    void setTextAlignment(TextAlignment alignment);
    [[nodiscard]] bool isSecureTextEntry() const { return _secureTextEntry; }
    void setSecureTextEntry(bool secure);
    [[nodiscard]] KeyboardType keyboardType() const { return _keyboardType; }
    void setKeyboardType(KeyboardType type);
    // Kept for the screens that set it; the desktop keyboard has no return key label.
    [[nodiscard]] ReturnKeyType returnKeyType() const { return _returnKeyType; }
    void setReturnKeyType(ReturnKeyType type) { _returnKeyType = type; }
    [[nodiscard]] TextFieldViewMode clearButtonMode() const { return _clearButtonMode; }
    void setClearButtonMode(TextFieldViewMode mode);
    [[nodiscard]] TextBorderStyle borderStyle() const { return _borderStyle; }
    void setBorderStyle(TextBorderStyle style);
    // Stretched over the whole field.
    [[nodiscard]] QPixmap background() const { return _background; }
    void setBackground(const QPixmap& image);
    // Shown at the left edge, at its frame's size, per the mode; the field owns it.
    [[nodiscard]] View* leftView() const { return _leftView; }
    void setLeftView(View* view);
    [[nodiscard]] TextFieldViewMode leftViewMode() const { return _leftViewMode; }
    void setLeftViewMode(TextFieldViewMode mode);
    [[nodiscard]] TextFieldDelegate* delegate() const { return _delegate.get(); }
    void setDelegate(TextFieldDelegate* delegate) { _delegate = delegate; }
    [[nodiscard]] bool isEditing() const { return isFirstResponder(); }
    // An edit from outside the keyboard (an assistive tool setting the text): it starts editing and
    // is checked and reported as typing is. False when the field or its delegate refuses it.
    bool replaceCharactersInRange(TextRange range, const QString& replacement);

    // Where the text lies when shown and while edited, where the placeholder, the clear button and
    // the left view go; in bounds coordinates.
    [[nodiscard]] virtual QRectF textRectForBounds(const QRectF& bounds) const;
    [[nodiscard]] virtual QRectF editingRectForBounds(const QRectF& bounds) const;
    [[nodiscard]] virtual QRectF placeholderRectForBounds(const QRectF& bounds) const;
    [[nodiscard]] virtual QRectF clearButtonRectForBounds(const QRectF& bounds) const;
    [[nodiscard]] virtual QRectF leftViewRectForBounds(const QRectF& bounds) const;

    [[nodiscard]] QSizeF intrinsicContentSize() const override;
    void layoutSubviews() override;

    // The line edit that takes the typing.
    [[nodiscard]] QLineEdit* editor() const { return _editor; }

protected:
    // Draws the placeholder while the text is empty: the field's font, light grey, centred vertically.
    virtual void drawPlaceholderInRect(QPainter& painter, const QRectF& rect);
    void drawRect(QPainter& painter, const QRectF& rect) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Typing on the field while it has the keyboard focus but is not being edited (after its return
    // key ended the editing) edits it again, as a click would, and the key goes in.
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QWidget* responderWidget() override { return this; }
    QWidget* editorWidget() override;
    bool canBeginEditing() override;
    void didBeginEditing() override;
    bool canEndEditing() override;
    void didEndEditing() override;

private:
    [[nodiscard]] bool isShownInMode(TextFieldViewMode mode) const;
    [[nodiscard]] bool allowsEdit(const TextEdit& edit);
    [[nodiscard]] bool handleKey(QKeyEvent* event);
    void clearTapped();
    void textChanged();
    void showStartOfText();
    void layoutParts();

    QLineEdit* _editor;
    Button* _clearButton;
    View* _leftView = nullptr;
    QString _placeholder;
    QColor _textColor;
    TextAlignment _textAlignment = TextAlignment::Natural;
    bool _secureTextEntry = false;
    KeyboardType _keyboardType = KeyboardType::Default;
    ReturnKeyType _returnKeyType = ReturnKeyType::Default;
    TextFieldViewMode _clearButtonMode = TextFieldViewMode::Never;
    TextFieldViewMode _leftViewMode = TextFieldViewMode::Never;
    TextBorderStyle _borderStyle = TextBorderStyle::None;
    QPixmap _background;
    ScaledCopy _scaledBackground;
    WeakDelegate<TextFieldDelegate> _delegate;
};

// True when every character of `text` can be typed on the keyboard of `type`.
[[nodiscard]] bool keyboardAccepts(KeyboardType type, const QString& text);

} // namespace ui
