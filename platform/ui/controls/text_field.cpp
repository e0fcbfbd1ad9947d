/*
 * Implements a single-line text field as a Control wrapping a QLineEdit that does the typing, with
 * a clear button and an optional left view laid out around it. Editing state comes from Responder.
 * The editor's events pass through eventFilter, which hands focus changes to handleEditorEvent and
 * checks each key press and input-method commit against the keyboard type and the delegate before
 * the editor applies it. Text changes from code or typing go through textChanged, which refreshes
 * the accessible name, lays out again and repaints. The field draws border, background and
 * placeholder beneath the transparent editor.
 */
#include "platform/ui/controls/text_field.h"

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/color.h"
#include "platform/ui/controls/font.h"
#include "platform/ui/controls/image.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr double kDefaultFontSize = 17;
constexpr double kRoundedTextInset = 7;
constexpr double kLineTextInset = 2;
constexpr double kRoundedCornerRadius = 5;
constexpr double kRoundedVerticalPadding = 5;
constexpr double kClearButtonSide = 24;
constexpr double kClearIconSide = 15;
constexpr double kClearButtonMargin = 2;
// A bounds width used only to measure the horizontal insets that textRectForBounds removes; it
// must be wider than those insets.
constexpr double kProbeWidth = 1000;

QColor placeholderColor() {
    return Color::colorWithWhiteAlpha(0.7, 1);
}
QColor roundedBorderColor() {
    return Color::colorWithWhiteAlpha(0.8, 1);
}

// Drawn at the screen's device pixel ratio so it stays sharp: at ratio 2 the pixmap is 30 by 30
// pixels but 15 by 15 points.
QPixmap clearIcon() {
    const qreal ratio = qApp->devicePixelRatio();
    QPixmap icon(QSize(int(kClearIconSide * ratio), int(kClearIconSide * ratio)));
    icon.setDevicePixelRatio(ratio);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Color::colorWithWhiteAlpha(0.7, 1));
    painter.drawEllipse(QRectF(0, 0, kClearIconSide, kClearIconSide));
    painter.setPen(QPen(Color::whiteColor(), 1.5, Qt::SolidLine, Qt::RoundCap));
    const double inset = kClearIconSide * 0.32;
    painter.drawLine(QPointF(inset, inset), QPointF(kClearIconSide - inset, kClearIconSide - inset));
    painter.drawLine(QPointF(kClearIconSide - inset, inset), QPointF(inset, kClearIconSide - inset));
    return icon;
}

// Natural is treated as left. Vertical centring keeps the single line in the middle of the
// editor's height.
Qt::Alignment qtAlignment(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case TextAlignment::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case TextAlignment::Left:
    case TextAlignment::Natural:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

// True when every UTF-16 unit could come from that keyboard; an empty text passes for every type.
// Example: "12.5" passes DecimalPad but not NumberPad, and "é" fails ASCIICapable, URL and
// EmailAddress.
bool keyboardAccepts(KeyboardType type, const QString& text) {
    const auto all = [&text](auto accepts) { return std::all_of(text.begin(), text.end(), accepts); };
    switch (type) {
    case KeyboardType::NumberPad:
        return all([](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    case KeyboardType::DecimalPad:
        return all([](QChar c) {
            return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.');
        });
    case KeyboardType::PhonePad:
        return all([](QChar c) {
            return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || QStringLiteral("+*#,;").contains(c);
        });
    case KeyboardType::ASCIICapable:
    case KeyboardType::NumbersAndPunctuation:
    case KeyboardType::URL:
    case KeyboardType::EmailAddress:
        return all([](QChar c) { return c.unicode() < 0x80; });
    case KeyboardType::Default:
        break;
    }
    return true;
}

TextField::TextField(const QRectF& frame)
    : Control(frame)
    , _editor(new QLineEdit(this))
    , _clearButton(new Button(ButtonType::Custom))
    , _textColor(Color::blackColor()) {
    QWidget::setFont(Font::systemFontOfSize(kDefaultFontSize));
    _editor->setFrame(false);
    // Only a tap or the code starts editing, never the window's first focus.
    _editor->setFocusPolicy(Qt::ClickFocus);
    _editor->setTextMargins(0, 0, 0, 0);
    QPalette palette = _editor->palette();
    // A transparent base lets what the field draws in drawRect show through the editor.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, _textColor);
    _editor->setPalette(palette);
    _editor->setAlignment(qtAlignment(_textAlignment));
    _editor->installEventFilter(this);
    // Qt does not emit textEdited for setText, so only edits made through the editor send
    // EditingChanged here; setText calls textChanged itself.
    connect(_editor, &QLineEdit::textEdited, this, [this] {
        textChanged();
        sendActionsForControlEvents(ControlEventEditingChanged);
    });
    _clearButton->setImageForState(clearIcon(), ControlStateNormal);
    _clearButton->setAccessibleName(QStringLiteral("clear"));
    _clearButton->addActionForControlEvents([this] { clearTapped(); }, ControlEventTouchUpInside);
    addSubview(_clearButton);
    // The first call sets the accessible name and lays out the clear button, hidden because the
    // text is empty.
    textChanged();
}

TextField::~TextField() {
    // The editor goes with the widget's children; stop watching it first.
    _editor->removeEventFilter(this);
}

QString TextField::text() const {
    return _editor->text();
}

void TextField::setText(const QString& text) {
    _editor->setText(text);
    // While editing, the scroll position is left alone so the view does not jump away from where
    // the user works.
    if (!isEditing()) {
        showStartOfText();
    }
    textChanged();
}

// The line edit scrolls to keep its cursor in view: at the start, the text's first glyph shows
// whole and a long text runs off the end instead.
void TextField::showStartOfText() {
    _editor->setCursorPosition(0);
}

void TextField::setPlaceholder(const QString& placeholder) {
    _placeholder = placeholder;
    textChanged();
}

void TextField::setTextColor(const QColor& color) {
    _textColor = color;
    QPalette palette = _editor->palette();
    palette.setColor(QPalette::Text, color);
    _editor->setPalette(palette);
}

void TextField::setTextAlignment(TextAlignment alignment) {
    _textAlignment = alignment;
    _editor->setAlignment(qtAlignment(alignment));
    update();
}

void TextField::setSecureTextEntry(bool secure) {
    _secureTextEntry = secure;
    // Password echo also makes textChanged stop using the text as the accessible name.
    _editor->setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
    textChanged();
}

void TextField::setKeyboardType(KeyboardType type) {
    _keyboardType = type;
    Qt::InputMethodHints hints = Qt::ImhNone;
    if (type == KeyboardType::NumberPad) {
        hints = Qt::ImhDigitsOnly;
    } else if (type == KeyboardType::PhonePad) {
        hints = Qt::ImhDialableCharactersOnly;
    } else if (type == KeyboardType::DecimalPad) {
        hints = Qt::ImhFormattedNumbersOnly;
    }
    // The hints only steer input methods; the characters themselves are checked in allowsEdit
    // through keyboardAccepts.
    _editor->setInputMethodHints(hints);
}

void TextField::setClearButtonMode(TextFieldViewMode mode) {
    _clearButtonMode = mode;
    layoutParts();
}

void TextField::setBorderStyle(TextBorderStyle style) {
    _borderStyle = style;
    invalidateIntrinsicContentSize();
    layoutParts();
    update();
}

void TextField::setBackground(const QPixmap& image) {
    _background = image;
    update();
}

void TextField::setLeftView(View* view) {
    if (_leftView == view) {
        return;
    }
    // The old left view is deleted, so a view passed here belongs to the field. Passing the
    // current view again changes nothing, and nullptr removes it.
    delete _leftView;
    _leftView = view;
    if (view) {
        addSubview(view);
    }
    layoutParts();
}

void TextField::setLeftViewMode(TextFieldViewMode mode) {
    _leftViewMode = mode;
    layoutParts();
}

bool TextField::isShownInMode(TextFieldViewMode mode) const {
    switch (mode) {
    case TextFieldViewMode::Never:
        return false;
    case TextFieldViewMode::WhileEditing:
        return isEditing();
    case TextFieldViewMode::UnlessEditing:
        return !isEditing();
    case TextFieldViewMode::Always:
        break;
    }
    return true;
}

// Example: rounded style, bounds 200 wide at x 0 and a left view 8 wide. The insets give 7 to 193,
// then the left edge moves to max(7, 8) = 8, so the text spans 8 to 193.
QRectF TextField::textRectForBounds(const QRectF& bounds) const {
    QRectF rect = bounds;
    if (_borderStyle == TextBorderStyle::RoundedRect) {
        rect.adjust(kRoundedTextInset, 0, -kRoundedTextInset, 0);
    } else if (_borderStyle != TextBorderStyle::None) {
        rect.adjust(kLineTextInset, 0, -kLineTextInset, 0);
    }
    if (_leftView && isShownInMode(_leftViewMode)) {
        rect.setLeft(qMax(rect.left(), leftViewRectForBounds(bounds).right()));
    }
    return rect;
}

QRectF TextField::editingRectForBounds(const QRectF& bounds) const {
    return textRectForBounds(bounds);
}

QRectF TextField::placeholderRectForBounds(const QRectF& bounds) const {
    return textRectForBounds(bounds);
}

// The clear button is placed from the whole bounds, not the border insets: for width 200 its
// square runs from x 174 to 198.
QRectF TextField::clearButtonRectForBounds(const QRectF& bounds) const {
    return {bounds.right() - kClearButtonSide - kClearButtonMargin,
            bounds.center().y() - kClearButtonSide / 2, kClearButtonSide, kClearButtonSide};
}

QRectF TextField::leftViewRectForBounds(const QRectF& bounds) const {
    if (!_leftView) {
        return {};
    }
    const QSizeF size = _leftView->frame().size();
    return {bounds.left(), bounds.center().y() - size.height() / 2, size.width(), size.height()};
}

// Width is the wider of text and placeholder plus the horizontal insets, found by laying out a
// probe rect kProbeWidth wide and seeing how much narrower the text rect comes out. Example:
// rounded style without a left view loses 14 points, so a 100-point text gives 114; height adds 5
// points above and below.
QSizeF TextField::intrinsicContentSize() const {
    const QFontMetricsF metrics(font());
    const double padding = _borderStyle == TextBorderStyle::RoundedRect ? kRoundedVerticalPadding : 0;
    const double width = qMax(metrics.horizontalAdvance(text()), metrics.horizontalAdvance(_placeholder));
    const QRectF probe(0, 0, kProbeWidth, metrics.height());
    const double insets = kProbeWidth - textRectForBounds(probe).width();
    return {std::ceil(width + insets), std::ceil(metrics.height() + 2 * padding)};
}

void TextField::layoutParts() {
    const QRectF bounds(QPointF(), frame().size());
    if (_leftView) {
        _leftView->setHidden(!isShownInMode(_leftViewMode));
        _leftView->setFrame(leftViewRectForBounds(bounds));
    }
    // The clear button appears only when its mode allows and there is text to clear.
    const bool clearShown = isShownInMode(_clearButtonMode) && !text().isEmpty();
    const QRectF clearRect = clearButtonRectForBounds(bounds);
    _clearButton->setHidden(!clearShown);
    _clearButton->setFrame(clearRect);
    QRectF editorRect = isEditing() ? editingRectForBounds(bounds) : textRectForBounds(bounds);
    // The editor's right edge is pulled in so typed text never runs under the clear button.
    if (clearShown && editorRect.right() > clearRect.left()) {
        editorRect.setRight(clearRect.left());
    }
    // toAlignedRect rounds outward to the smallest whole-pixel rect containing the editor rect.
    _editor->setGeometry(editorRect.toAlignedRect());
}

void TextField::layoutSubviews() {
    Control::layoutSubviews();
    layoutParts();
}

void TextField::resizeEvent(QResizeEvent* event) {
    Control::resizeEvent(event);
    // The parts are placed from frame().size(), so a resize must place them again.
    layoutParts();
}

void TextField::textChanged() {
    // In secure entry the accessible name never carries the text; an empty field is named by its
    // placeholder instead.
    const QString shown = _secureTextEntry ? QString() : text();
    _editor->setAccessibleName(text().isEmpty() ? _placeholder : shown);
    layoutParts();
    update();
}

void TextField::drawPlaceholderInRect(QPainter& painter, const QRectF& rect) {
    TextStyle style;
    style.font = font();
    style.color = placeholderColor();
    style.alignment = _textAlignment;
    TextLayout(AttributedString(_placeholder), style, rect.width()).draw(painter, rect);
}

void TextField::drawRect(QPainter& painter, const QRectF& rect) {
    Control::drawRect(painter, rect);
    const QRectF area = bounds();
    // The rounded style paints its own white fill, so the background image is skipped for it.
    if (!_background.isNull() && _borderStyle != TextBorderStyle::RoundedRect) {
        drawImageScaledOnce(painter, area, _background, _scaledBackground);
    }
    if (_borderStyle == TextBorderStyle::RoundedRect) {
        painter.save();
        painter.setPen(QPen(roundedBorderColor(), 0.5));
        painter.setBrush(Color::whiteColor());
        // Insetting by half the 0.5 pen width keeps the stroke inside the bounds; the line style
        // does the same with 0.5 for its 1-point pen.
        painter.drawRoundedRect(area.adjusted(0.25, 0.25, -0.25, -0.25), kRoundedCornerRadius,
                                kRoundedCornerRadius);
        painter.restore();
    } else if (_borderStyle != TextBorderStyle::None) {
        painter.save();
        painter.setPen(QPen(Color::darkGrayColor(), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
        painter.restore();
    }
    // The placeholder shows whenever the text is empty, including during editing.
    if (text().isEmpty() && !_placeholder.isEmpty()) {
        drawPlaceholderInRect(painter, placeholderRectForBounds(area));
    }
}

void TextField::mousePressEvent(QMouseEvent* event) {
    Control::mousePressEvent(event);
    becomeFirstResponder();
}

void TextField::keyPressEvent(QKeyEvent* event) {
    // A key counts as typing when it gives a printable character without Control, Alt or Meta.
    // Such a key reaching the field itself starts editing and is forwarded to the editor, so the
    // character is not lost.
    const bool typed = !event->text().isEmpty() && event->text().at(0).isPrint() &&
                       !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (typed && !isEditing() && becomeFirstResponder()) {
        QCoreApplication::sendEvent(_editor, event);
        return;
    }
    Control::keyPressEvent(event);
}

void TextField::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        invalidateIntrinsicContentSize();
        update();
    } else if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        // Disabling the field ends its editing.
        resignFirstResponder();
    }
    Control::changeEvent(event);
}

QWidget* TextField::editorWidget() {
    return _editor;
}

bool TextField::canBeginEditing() {
    TextFieldDelegate* delegate = _delegate.get();
    return !delegate || delegate->textFieldShouldBeginEditing(this);
}

void TextField::didBeginEditing() {
    // Editing goes on at the end, unless a click in the text puts the cursor elsewhere.
    _editor->end(false);
    layoutParts();
    // The delegate may destroy the field; the QPointer keeps the control event from going to a
    // deleted object.
    const QPointer<TextField> alive(this);
    if (TextFieldDelegate* delegate = _delegate.get()) {
        delegate->textFieldDidBeginEditing(this);
    }
    if (alive) {
        sendActionsForControlEvents(ControlEventEditingDidBegin);
    }
}

bool TextField::canEndEditing() {
    TextFieldDelegate* delegate = _delegate.get();
    return !delegate || delegate->textFieldShouldEndEditing(this);
}

void TextField::didEndEditing() {
    // Scrolls back to the first glyph so the field, once done, shows the start of a long text.
    showStartOfText();
    layoutParts();
    const QPointer<TextField> alive(this);
    if (TextFieldDelegate* delegate = _delegate.get()) {
        delegate->textFieldDidEndEditing(this);
    }
    if (alive) {
        sendActionsForControlEvents(ControlEventEditingDidEnd);
    }
}

bool TextField::allowsEdit(const TextEdit& edit) {
    // The keyboard check runs first, so the delegate is never asked about characters that keyboard
    // could not type.
    if (!keyboardAccepts(_keyboardType, edit.replacement)) {
        return false;
    }
    TextFieldDelegate* delegate = _delegate.get();
    return !delegate || delegate->textFieldShouldChangeCharactersInRangeReplacementString(this, edit.range,
                                                                                          edit.replacement);
}

bool TextField::replaceCharactersInRange(TextRange range, const QString& replacement) {
    // Editing begins first when needed, so a change made in code passes the same begin checks as
    // typing; a refusal leaves the text as it was.
    if (!isEnabled() || (!isEditing() && !becomeFirstResponder())) {
        return false;
    }
    const int length = int(text().size());
    // Example: with text of length 5, range (7, 3) becomes (5, 0), an insertion at the end, and
    // range (2, 10) becomes (2, 3).
    range.location = std::clamp(range.location, 0, length);
    range.length = std::clamp(range.length, 0, length - range.location);
    if (!allowsEdit({range, replacement})) {
        return false;
    }
    _editor->setCursorPosition(range.location);
    if (range.length > 0) {
        _editor->setSelection(range.location, range.length);
    }
    // As typed: the editor reports the edit, and the field passes it on.
    _editor->insert(replacement);
    return true;
}

void TextField::clearTapped() {
    TextFieldDelegate* delegate = _delegate.get();
    if (delegate && !delegate->textFieldShouldClear(this)) {
        return;
    }
    const QPointer<TextField> alive(this);
    // setText does not trigger textEdited, so EditingChanged is sent here by hand. Afterwards the
    // field takes the keyboard if it was not already editing.
    setText(QString());
    sendActionsForControlEvents(ControlEventEditingChanged);
    if (alive && !isEditing()) {
        becomeFirstResponder();
    }
}

// True when the key is used up here (refused, or the return key).
bool TextField::handleKey(QKeyEvent* event) {
    // Return and Enter are always consumed, so the line edit never sees them; the delegate only
    // decides whether EditingDidEndOnExit is sent.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        TextFieldDelegate* delegate = _delegate.get();
        if (!delegate || delegate->textFieldShouldReturn(this)) {
            sendActionsForControlEvents(ControlEventEditingDidEndOnExit);
        }
        return true;
    }
    // With no selection, selectionStart is -1 and the length is 0, giving (0, 0); textEditForKey
    // then works from the cursor.
    const TextRange selection{_editor->selectionStart() < 0 ? 0 : _editor->selectionStart(),
                              int(_editor->selectedText().size())};
    const auto edit = textEditForKey(*event, _editor->cursorPosition(), selection, int(text().size()),
                                     QApplication::clipboard()->text());
    // Keys that would not change the text pass on; a change is consumed, and so dropped, only when
    // allowsEdit refuses it.
    return edit && !allowsEdit(*edit);
}

bool TextField::eventFilter(QObject* watched, QEvent* event) {
    if (watched != _editor) {
        return Control::eventFilter(watched, event);
    }
    // Every editor event reaches Responder first, so focus changes begin and end editing before
    // the key and mouse checks below.
    handleEditorEvent(event);
    if (event->type() == QEvent::KeyPress) {
        return handleKey(static_cast<QKeyEvent*>(event));
    }
    // A click that cannot make the field first responder is swallowed, so the editor does not take
    // focus against the delegate.
    if (event->type() == QEvent::MouseButtonPress && !becomeFirstResponder()) {
        return true;
    }
    if (event->type() == QEvent::InputMethod) {
        const auto* input = static_cast<QInputMethodEvent*>(event);
        // Unlike the key path, a commit with no selection is placed at the cursor: cursor 4 gives
        // range (4, 0).
        const TextRange selection{_editor->selectionStart() < 0 ? _editor->cursorPosition()
                                                                : _editor->selectionStart(),
                                  int(_editor->selectedText().size())};
        // Only a non-empty commit is checked; events carrying just preedit text pass through
        // untouched.
        return !input->commitString().isEmpty() && !allowsEdit({selection, input->commitString()});
    }
    return Control::eventFilter(watched, event);
}

} // namespace ui
