#include "platform/ui/controls/text_view.h"

#include "platform/ui/controls/color.h"
#include "platform/ui/controls/font.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>

namespace ui {

namespace {

constexpr double kDefaultFontSize = 12;

} // namespace

TextView::TextView(const QRectF& frame)
    : View(frame)
    , _editor(new QPlainTextEdit(this))
    , _textColor(Color::blackColor()) {
    QWidget::setFont(Font::systemFontOfSize(kDefaultFontSize));
    setBackgroundColor(Color::whiteColor());
    _editor->setFrameShape(QFrame::NoFrame);
    // Only a tap or the code starts editing, never the window's first focus.
    _editor->setFocusPolicy(Qt::ClickFocus);
    _editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _editor->document()->setDocumentMargin(0);
    QPalette palette = _editor->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, _textColor);
    _editor->setPalette(palette);
    _editor->viewport()->setAutoFillBackground(false);
    _editor->installEventFilter(this);
    _editor->viewport()->installEventFilter(this);
    connect(_editor, &QPlainTextEdit::textChanged, this, [this] {
        if (_settingText) {
            return;
        }
        if (TextViewDelegate* delegate = _delegate.get()) {
            delegate->textViewDidChange(this);
        }
    });
    layoutEditor();
}

TextView::~TextView() {
    _editor->removeEventFilter(this);
}

QString TextView::text() const {
    return _editor->toPlainText();
}

void TextView::setText(const QString& text) {
    _settingText = true;
    _editor->setPlainText(text);
    _settingText = false;
    setAccessibleName(text);
}

void TextView::setTextColor(const QColor& color) {
    _textColor = color;
    QPalette palette = _editor->palette();
    palette.setColor(QPalette::Text, color);
    _editor->setPalette(palette);
}

void TextView::setEditable(bool editable) {
    _editable = editable;
    _editor->setReadOnly(!editable);
    if (!editable) {
        resignFirstResponder();
    }
}

void TextView::setTextContainerInset(const EdgeInsets& insets) {
    _textContainerInset = insets;
    layoutEditor();
}

void TextView::layoutEditor() {
    _editor->setGeometry(_textContainerInset.insetRect(QRectF(QPointF(), frame().size())).toAlignedRect());
}

void TextView::layoutSubviews() {
    View::layoutSubviews();
    layoutEditor();
}

void TextView::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    layoutEditor();
}

QWidget* TextView::editorWidget() {
    return _editor;
}

bool TextView::canBeginEditing() {
    TextViewDelegate* delegate = _delegate.get();
    return _editable && (!delegate || delegate->textViewShouldBeginEditing(this));
}

void TextView::didBeginEditing() {
    if (TextViewDelegate* delegate = _delegate.get()) {
        delegate->textViewDidBeginEditing(this);
    }
}

bool TextView::canEndEditing() {
    TextViewDelegate* delegate = _delegate.get();
    return !delegate || delegate->textViewShouldEndEditing(this);
}

void TextView::didEndEditing() {
    if (TextViewDelegate* delegate = _delegate.get()) {
        delegate->textViewDidEndEditing(this);
    }
}

bool TextView::refusesKey(QKeyEvent* event) {
    TextViewDelegate* delegate = _delegate.get();
    if (!delegate) {
        return false;
    }
    const QTextCursor cursor = _editor->textCursor();
    const TextRange selection{cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
    std::optional<TextEdit> edit;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        edit = TextEdit{selection.length > 0 ? selection : TextRange{cursor.position(), 0},
                        QStringLiteral("\n")};
    } else {
        edit = textEditForKey(*event, cursor.position(), selection, int(text().size()),
                              QApplication::clipboard()->text());
    }
    return edit &&
           !delegate->textViewShouldChangeTextInRangeReplacementText(this, edit->range, edit->replacement);
}

bool TextView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _editor->viewport() && event->type() == QEvent::MouseButtonPress && _editable) {
        becomeFirstResponder();
    }
    if (watched != _editor) {
        return View::eventFilter(watched, event);
    }
    handleEditorEvent(event);
    if (event->type() == QEvent::KeyPress && _editable) {
        return refusesKey(static_cast<QKeyEvent*>(event));
    }
    return View::eventFilter(watched, event);
}

} // namespace ui
