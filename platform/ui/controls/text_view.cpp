#include "platform/ui/controls/text_view.h"

#include "platform/kits/url_opener/url_opener.h"
#include "platform/ui/controls/color.h"
#include "platform/ui/controls/font.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTextCharFormat>

#include <algorithm>

namespace ui {

namespace {

constexpr double kDefaultFontSize = 12;
// The phone's default tab interval; the desktop's 80 would push tabbed words onto lines of their own.
constexpr double kTabInterval = 28;
constexpr int kMinPhoneDigits = 7;
// Longer runs without a space wrap at any character (see wrapModeFor).
constexpr int kLongestWordWrappedAtBoundaries = 1000;
const QColor kLinkColor = QColor::fromRgbF(0, 122.0 / 255, 1);

// Punctuation that ends a sentence rather than the link before it.
const QString kLinkTrailingPunctuation = QStringLiteral(".,;:!?)]}'\"");

// The text engine scans an unbroken word to its end for each line it fills, so a word far longer
// than a line costs time growing with the square of its length; text holding one wraps at any
// character instead, which takes one pass.
QTextOption::WrapMode wrapModeFor(const QString& text) {
    int run = 0;
    for (const QChar character : text) {
        run = character.isSpace() ? 0 : run + 1;
        if (run > kLongestWordWrappedAtBoundaries) {
            return QTextOption::WrapAnywhere;
        }
    }
    return QTextOption::WrapAtWordBoundaryOrAnywhere;
}

void detectWebLinks(const QString& text, std::vector<DetectedLink>& links) {
    static const QRegularExpression pattern(
        QStringLiteral(R"((?<![\w.@/-])(?:https?://|www\.)[^\s<>"，。；！？、（）【】]+)"),
        QRegularExpression::CaseInsensitiveOption);
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        QString span = match.captured();
        while (!span.isEmpty() && kLinkTrailingPunctuation.contains(span.back())) {
            span.chop(1);
        }
        const bool hasScheme = span.startsWith(QStringLiteral("http"), Qt::CaseInsensitive);
        if (span.size() <= (hasScheme ? span.indexOf(QStringLiteral("://")) + 3 : 4)) {
            continue;
        }
        links.push_back({int(match.capturedStart()), int(span.size()),
                         hasScheme ? span : QStringLiteral("http://") + span});
    }
}

void detectPhoneNumbers(const QString& text, std::vector<DetectedLink>& links) {
    static const QRegularExpression pattern(QStringLiteral(R"((?<![\w+-])\+?\d[\d-]*\d(?![\w-]))"));
    // Both the web links and the matches come in text order: one walk finds the overlaps.
    const std::vector<DetectedLink> webLinks = links;
    auto webLink = webLinks.begin();
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString number = match.captured();
        const auto digits = std::count_if(number.begin(), number.end(), [](QChar c) { return c.isDigit(); });
        const DetectedLink link{int(match.capturedStart()), int(number.size()),
                                QStringLiteral("tel:") + number};
        while (webLink != webLinks.end() && webLink->start + webLink->length <= link.start) {
            ++webLink;
        }
        const bool overlapsWebLink = webLink != webLinks.end() && webLink->start < link.start + link.length;
        if (digits >= kMinPhoneDigits && !number.contains(QStringLiteral("--")) && !overlapsWebLink) {
            links.push_back(link);
        }
    }
}

} // namespace

std::vector<DetectedLink> detectLinks(const QString& text, DataDetectorTypes types) {
    std::vector<DetectedLink> links;
    // Web links first, so the digits inside a URL never become a phone number.
    if (types.testFlag(DataDetectorType::Link)) {
        detectWebLinks(text, links);
    }
    if (types.testFlag(DataDetectorType::PhoneNumber)) {
        detectPhoneNumbers(text, links);
    }
    std::sort(links.begin(), links.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    return links;
}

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
    _editor->setTabStopDistance(kTabInterval);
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
        updateWrapMode(text());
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
    updateWrapMode(text);
    _settingText = true;
    _editor->setPlainText(text);
    _settingText = false;
    setAccessibleName(text);
    _detectedLinks.clear();
    updateDetectedLinks();
}

void TextView::updateWrapMode(const QString& text) {
    const QTextOption::WrapMode mode = wrapModeFor(text);
    if (_editor->wordWrapMode() != mode) {
        _editor->setWordWrapMode(mode);
    }
}

void TextView::setDataDetectorTypes(DataDetectorTypes types) {
    _dataDetectorTypes = types;
    updateDetectedLinks();
}

// The text stays plain: only the detected spans get a link format, so markup in it shows as typed.
void TextView::updateDetectedLinks() {
    std::vector<DetectedLink> links;
    if (!_editable) {
        links = detectLinks(text(), _dataDetectorTypes);
    }
    if (links.empty() && _detectedLinks.empty()) {
        return;
    }
    _settingText = true;
    QTextCursor cursor(_editor->document());
    // One edit block: the document is laid out once for all the links, not once a link.
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.setCharFormat(QTextCharFormat());
    for (const DetectedLink& link : links) {
        QTextCharFormat format;
        format.setAnchor(true);
        format.setAnchorHref(link.url);
        format.setForeground(kLinkColor);
        format.setFontUnderline(true);
        cursor.setPosition(link.start);
        cursor.setPosition(link.start + link.length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
    }
    cursor.endEditBlock();
    _settingText = false;
    _detectedLinks = std::move(links);
}

const DetectedLink* TextView::linkAt(const QPoint& viewportPoint) const {
    const QTextCursor cursor = _editor->cursorForPosition(viewportPoint);
    const QRect caret = _editor->cursorRect(cursor);
    if (viewportPoint.y() < caret.top() || viewportPoint.y() > caret.bottom()) {
        return nullptr;
    }
    // The caret sits between two characters: the tap is on the one on its side.
    const int position = cursor.position() - (viewportPoint.x() < caret.x() ? 1 : 0);
    const auto it = std::find_if(_detectedLinks.begin(), _detectedLinks.end(), [&](const DetectedLink& link) {
        return position >= link.start && position < link.start + link.length;
    });
    return it == _detectedLinks.end() ? nullptr : &*it;
}

void TextView::openLinkAt(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    if (const DetectedLink* link = linkAt(event->position().toPoint())) {
        kits::UrlOpener::openURL(link->url);
    }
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
    updateDetectedLinks();
}

void TextView::setTextContainerInset(const EdgeInsets& insets) {
    _textContainerInset = insets;
    layoutEditor();
}

// The insets pad the text inside what scrolls, as on the phone: at rest the text starts at the top
// and left insets and its lines show down to the view's bottom edge. The editor's margin is one
// width for every side, so its sides are moved out to leave the left and right insets.
void TextView::layoutEditor() {
    const double margin = _textContainerInset.top;
    _editor->document()->setDocumentMargin(margin);
    const QRectF area(_textContainerInset.left - margin, 0,
                      frame().width() - _textContainerInset.left - _textContainerInset.right + 2 * margin,
                      frame().height());
    _editor->setGeometry(area.toAlignedRect());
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

bool TextView::replaceCharactersInRange(TextRange range, const QString& replacement) {
    if (!_editable || (!isFirstResponder() && !becomeFirstResponder())) {
        return false;
    }
    const int length = int(text().size());
    range.location = std::clamp(range.location, 0, length);
    range.length = std::clamp(range.length, 0, length - range.location);
    TextViewDelegate* delegate = _delegate.get();
    if (delegate && !delegate->textViewShouldChangeTextInRangeReplacementText(this, range, replacement)) {
        return false;
    }
    QTextCursor cursor = _editor->textCursor();
    cursor.setPosition(range.location);
    cursor.setPosition(range.location + range.length, QTextCursor::KeepAnchor);
    cursor.insertText(replacement);
    _editor->setTextCursor(cursor);
    return true;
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
    if (watched == _editor->viewport() && event->type() == QEvent::MouseButtonRelease && !_editable &&
        !_detectedLinks.empty()) {
        openLinkAt(static_cast<QMouseEvent*>(event));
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
