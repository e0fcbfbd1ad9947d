#include "platform/ui/page/web_view.h"

#include "platform/foundation/dispatch.h"
#include "platform/foundation/settings.h"
#include "platform/kits/url_opener/url_opener.h"
#include "platform/net/http/http_client.h"
#include "platform/ui/page/bounded_page.h"
#include "platform/ui/page/page_pictures.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QMimeData>
#include <QPaintEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>

namespace ui {

namespace {

// A block's text within the page's raw text, which costs one copy for the whole page where
// QTextBlock::text() and QTextFragment::text() copy each.
QStringView textOf(QStringView pageText, const QTextBlock& block) {
    return pageText.mid(block.position(), block.length() - 1);
}

bool holdsPicture(const QTextBlock& block) {
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
        if (fragment.fragment().charFormat().isImageFormat()) {
            return true;
        }
    }
    return false;
}

// The tallest text line of the block at its own line height, pictures left out.
qreal textLineHeight(const QTextBlock& block) {
    qreal height = 0;
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
        const QTextCharFormat format = fragment.fragment().charFormat();
        if (!format.isImageFormat()) {
            height = std::max(height, QFontMetricsF(format.font()).height());
        }
    }
    const QTextBlockFormat format = block.blockFormat();
    return format.lineHeightType() == QTextBlockFormat::FixedHeight ? format.lineHeight()
                                                                    : height * format.lineHeight() / 100;
}

// A line height set by the page (CSS line-height: 1.5, or 20px) scales or fixes every line of its
// paragraph, a picture's line too, which leaves a band of half a picture above it or draws it over
// its neighbours. As in a browser, a picture's line is as tall as the picture: the height stays a
// minimum for the text lines.
void keepLineHeightForText(QTextCursor& cursor, const QTextBlock& block) {
    QTextBlockFormat format = block.blockFormat();
    const auto type = QTextBlockFormat::LineHeightTypes(format.lineHeightType());
    if (type != QTextBlockFormat::ProportionalHeight && type != QTextBlockFormat::FixedHeight) {
        return;
    }
    format.setLineHeight(textLineHeight(block), QTextBlockFormat::MinimumHeight);
    cursor.setPosition(block.position());
    cursor.setBlockFormat(format);
}

// The text engine gives a line the height of a picture that did not fit on it and went on to the
// next line: the text before a page's photo would stand in a band as tall as the photo. Each picture
// starts a line of its own instead, where the line before it ends for good. Laying out a paragraph
// costs more than its pictures' count: every kPicturesPerBlock pictures start a paragraph of their own
// (one of its list item excepted), joined to the one before without a margin, so that the sizes that
// come in lay out again a bounded paragraph at a time.
constexpr int kPicturesPerBlock = 16;

void startLinesAtPictures(QTextCursor& cursor, const QTextBlock& block) {
    QList<int> positions;
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
        if (fragment.fragment().charFormat().isImageFormat()) {
            for (int offset = 0; offset < fragment.fragment().length(); ++offset) {
                positions.append(fragment.fragment().position() + offset);
            }
        }
    }
    const QString text = block.text();
    const bool splits = block.textList() == nullptr && positions.size() > kPicturesPerBlock;
    const QTextBlockFormat format = block.blockFormat();
    QTextBlockFormat continued = format;
    continued.setTopMargin(0);
    continued.setTextIndent(0);
    // From the end, so that each insertion leaves the positions before it as they are.
    for (qsizetype index = positions.size() - 1; index >= 0; --index) {
        const int position = positions[index];
        cursor.setPosition(position);
        if (splits && index > 0 && index % kPicturesPerBlock == 0) {
            cursor.insertBlock(continued, QTextCharFormat());
            // The last part keeps the paragraph's margin below; the parts before it join the next.
            continued.setBottomMargin(0);
            continue;
        }
        const int inBlock = position - block.position();
        if (inBlock > 0 && text.at(inBlock - 1) != QChar::LineSeparator) {
            cursor.insertText(QString(QChar::LineSeparator), QTextCharFormat());
        }
    }
    if (splits) {
        QTextBlockFormat first = format;
        first.setBottomMargin(0);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(first);
    }
}

// From the last block up, so that what is inserted leaves the blocks not yet seen where the page's raw
// `text` has them. A picture stands in the text as an object replacement character.
void fitLinesToPictures(QTextDocument* document, QStringView text) {
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (QTextBlock block = document->lastBlock(); block.isValid(); block = block.previous()) {
        if (textOf(text, block).contains(QChar::ObjectReplacementCharacter) && holdsPicture(block)) {
            keepLineHeightForText(cursor, block);
            startLinesAtPictures(cursor, block);
        }
    }
    cursor.endEditBlock();
}

// Text that the shaper gives the same glyphs and advances as the plain glyph lookup: the CJK scripts,
// their punctuation and full-width signs, ASCII digits and spaces. Letters of other scripts, marks,
// ASCII punctuation and characters beyond the basic plane (emoji) can take ligatures, kerning or
// mark placement, so they keep the shaper.
bool shapingChangesNothing(QStringView text) {
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        // Most of such a page: the common ideographs, found without looking up their script.
        if (code >= 0x4E00 && code <= 0x9FFF) {
            continue;
        }
        const bool cjkMark =
            !c.isLetter() && ((code >= 0x3000 && code <= 0x303F) || (code >= 0xFF00 && code <= 0xFFEF));
        if (cjkMark || (code >= u'0' && code <= u'9') || c.isSpace()) {
            continue;
        }
        switch (c.script()) {
        case QChar::Script_Han:
        case QChar::Script_Hiragana:
        case QChar::Script_Katakana:
        case QChar::Script_Bopomofo:
        case QChar::Script_Hangul:
            continue;
        default:
            return false;
        }
    }
    return true;
}

// Shaping is most of the cost of laying out a long Chinese page; text it changes nothing in skips
// it. The page's default font skips it, so that a page of such text is left as it is, and what
// needs the shaper gets it back: the fragments it changes and the markers of numbered lists. The
// fragments are found first, in the page's raw `text`: setting a format can merge them.
void spareShaping(QTextDocument* document, QStringView text) {
    QFont unshapedFont = document->defaultFont();
    unshapedFont.setStyleStrategy(QFont::PreferNoShaping);
    document->setDefaultFont(unshapedFont);
    QList<std::pair<int, int>> shapedRanges;
    QList<int> listBlocks;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.textList() != nullptr) {
            listBlocks.append(block.position());
        }
        if (shapingChangesNothing(textOf(text, block))) {
            continue;
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat() &&
                !shapingChangesNothing(text.mid(fragment.position(), fragment.length()))) {
                shapedRanges.append({fragment.position(), fragment.position() + fragment.length()});
            }
        }
    }
    if (shapedRanges.isEmpty() && listBlocks.isEmpty()) {
        return;
    }
    QTextCharFormat shaped;
    shaped.setFontStyleStrategy(QFont::PreferDefault);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (const auto& [start, end] : std::as_const(shapedRanges)) {
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(shaped);
    }
    for (const int position : std::as_const(listBlocks)) {
        cursor.setPosition(position);
        cursor.mergeBlockCharFormat(shaped);
    }
    cursor.endEditBlock();
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(80) == b.port(80);
}

// A page loads no resources: stylesheets and backgrounds are not followed, and pictures come through
// PagePictures. Qt's own loader would read any other URL as a local file.
class PageDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int /*type*/, const QUrl& /*name*/) override { return {}; }
};

// Decoding, parsing and adjusting a long page takes milliseconds: it is done off the main thread,
// on a document the browser takes over once it is built. A page that a newer one replaced is left
// where it is: none when `stop` is requested.
std::unique_ptr<QTextDocument> buildPage(const QByteArray& body, const QUrl& base, const QFont& font,
                                         const std::stop_token& stop) {
    QStringDecoder decoder = QStringDecoder::decoderForHtml(body);
    const QString html = decoder.isValid() ? decoder.decode(body) : QString::fromUtf8(body);
    const std::optional<QString> bounded = BoundedPage::from(html, stop);
    if (!bounded) {
        return nullptr;
    }
    auto document = std::make_unique<PageDocument>();
    document->setUndoRedoEnabled(false);
    // A zero page size holds the layout back until the browser sets its width.
    document->setPageSize({0, 0});
    document->setDefaultFont(font);
    document->setBaseUrl(base);
    document->setHtml(*bounded);
    if (stop.stop_requested()) {
        return nullptr;
    }
    // One copy of the raw text serves both: sparing shaping changes formats only, and lines are fitted
    // from the last block up.
    const QString text = document->toRawText();
    spareShaping(document.get(), text);
    fitLinesToPictures(document.get(), text);
    return document;
}

// Pages are built on a thread of their own, always the same one, whose memory stays warm from one
// page to the next (a pool thread new to pages took twice as long, faulting its memory in), and
// never behind the pictures the shared pool decodes.
QThreadPool& pageBuilder() {
    static QPointer<QThreadPool> builder;
    if (builder.isNull()) {
        builder = new QThreadPool(QCoreApplication::instance());
        builder->setMaxThreadCount(1);
        builder->setExpiryTimeout(-1);
    }
    return *builder;
}

} // namespace

// The browser that lays the page out; its pictures come through PagePictures, and a batch of their
// sizes that arrives lays out again only the paragraphs they are in.
class PageBrowser : public QTextBrowser {
public:
    explicit PageBrowser(QWidget* parent)
        : QTextBrowser(parent)
        , _pictures([this](const QList<int>& positions) { picturesArrived(positions); },
                    [this] { viewport()->update(); }, this) {
        setOpenLinks(false);
        setOpenExternalLinks(false);
        setFrameShape(QFrame::NoFrame);
        setReadOnly(true);
        // A page to read, not a stop: the keyboard's place stays with the screen's controls.
        setFocusPolicy(Qt::ClickFocus);
        _slices.setSingleShot(true);
        _slices.setInterval(0);
        connect(&_slices, &QTimer::timeout, this, [this] { layOutSlices(); });
        _arrived.setSingleShot(true);
        _arrived.setInterval(0);
        connect(&_arrived, &QTimer::timeout, this, [this] { layOutArrived(); });
    }

    std::function<void()> settled;

    // Sets the view's width on the page; only a new one, since setting any lays the whole page out
    // again. A page laid out in slices goes on from its top.
    void followWidth() {
        if (document()->textWidth() == viewport()->width()) {
            return;
        }
        document()->setTextWidth(viewport()->width());
        _laidOutTo = 0;
    }

    // Lays out now what is not laid out yet.
    void finishLayout() {
        followWidth();
        (void)document()->size();
        _laidOutTo = document()->characterCount();
    }

    [[nodiscard]] bool isLaidOut() const { return _laidOutTo >= document()->characterCount(); }
    // The view's new size: a new width lays the page out again, at once unless it is being laid out
    // in slices, which then start over.
    void followResize() {
        if (_slices.isActive()) {
            followWidth();
        } else {
            finishLayout();
        }
    }

    // Shows a page built by buildPage(). The browser lays out what it shows at once; the rest is laid
    // out a slice at a time between the events of the main thread, so that a long page neither holds
    // the next frame back nor leaves input waiting. Its pictures are asked for as the layout meets them.
    void showPage(std::unique_ptr<QTextDocument> page) {
        page->setParent(this);
        page->documentLayout()->setPaintDevice(viewport());
        _pictures.showOn(page.get());
        QTextDocument* shown = _page;
        _page = page.release();
        setDocument(_page);
        delete shown;
        _laidOutTo = 0;
        _arrivedIn.clear();
        _arrived.stop();
        followWidth();
        _slices.start();
    }

protected:
    // The break opportunities a long run of the page was given are no part of its text.
    QMimeData* createMimeDataFromSelection() const override {
        QMimeData* data = QTextBrowser::createMimeDataFromSelection();
        data->setText(data->text().remove(QChar(0x200B)));
        if (data->hasHtml()) {
            data->setHtml(data->html().remove(QChar(0x200B)));
        }
        return data;
    }

    // What a paint draws and what shows on screen, in the page's points: the pictures out of sight
    // are no longer waited for.
    void paintEvent(QPaintEvent* event) override {
        const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
        const QRect painted = event->rect().translated(scrolled);
        const QRect visible = viewport()->visibleRegion().boundingRect().translated(scrolled);
        _pictures.beginPaint(painted, painted.united(visible));
        QTextBrowser::paintEvent(event);
        _pictures.endPaint();
    }

private:
    static constexpr int kSliceCharacters = 1000;
    static constexpr qint64 kSliceNanoseconds = 500'000;

    void layOutSlices() {
        QElapsedTimer clock;
        clock.start();
        const int end = document()->characterCount();
        while (_laidOutTo < end) {
            // No more than a paragraph a slice: one of pictures is costly to lay out.
            const QTextBlock next = document()->findBlock(_laidOutTo);
            _laidOutTo = std::min({end, _laidOutTo + kSliceCharacters, next.position() + next.length()});
            (void)document()->documentLayout()->blockBoundingRect(document()->findBlock(_laidOutTo - 1));
            if (_laidOutTo < end && clock.nsecsElapsed() >= kSliceNanoseconds) {
                _slices.start();
                return;
            }
        }
        finishLayout();
        settleWhenDone();
    }

    // Only the paragraphs laid out already are laid out again, a few at a time between the events of
    // the main thread, so that a page of thousands of pictures holds neither the next frame nor input;
    // the slices still to come meet the other pictures. The layout takes what follows a change as not
    // laid out: the slices lay it out again after the first paragraph changed.
    void picturesArrived(const QList<int>& positions) {
        for (const int position : positions) {
            if (const QTextBlock block = document()->findBlock(position); block.position() < _laidOutTo) {
                _arrivedIn.insert(block.position());
            }
        }
        layOutArrived();
    }

    void layOutArrived() {
        QElapsedTimer clock;
        clock.start();
        while (!_arrivedIn.empty()) {
            const QTextBlock block = document()->findBlock(*_arrivedIn.begin());
            _arrivedIn.erase(_arrivedIn.begin());
            document()->markContentsDirty(block.position(), block.length());
            _laidOutTo = std::min(_laidOutTo, block.position() + block.length());
            _slices.start();
            if (!_arrivedIn.empty() && clock.nsecsElapsed() >= kSliceNanoseconds) {
                _arrived.start();
                return;
            }
        }
        settleWhenDone();
    }

    void settleWhenDone() {
        if (isLaidOut() && _arrivedIn.empty() && !_pictures.isLoading() && settled) {
            settled();
        }
    }

    QTimer _slices;
    QTimer _arrived;
    std::set<int> _arrivedIn; // the paragraphs to lay out again for the pictures' sizes that came in
    int _laidOutTo = 0;       // the position the layout has reached in slices
    QTextDocument* _page = nullptr;
    PagePictures _pictures;
};

WebView::WebView(const QRectF& frame)
    : View(frame)
    , _browser(new PageBrowser(this)) {
    _browser->setGeometry(rect());
    _browser->settled = [this] { pageSettled(); };
    connect(_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { linkTapped(link); });
}

WebView::~WebView() {
    _building.request_stop();
}

void WebView::loadRequest(const QUrl& url) {
    _building.request_stop();
    const quint64 load = ++_load;
    _url = url;
    _loading = true;
    if (WebViewDelegate* delegate = _delegate.get()) {
        delegate->webViewDidStartLoad(this);
    }
    const QPointer<WebView> self(this);
    net::HttpClient().get(
        url.toString(), {},
        [self, load](const QByteArray& body) {
            if (self && self->_load == load) {
                self->pageArrived(body);
            }
        },
        [self, load](const foundation::Error& error) {
            if (!self || self->_load != load) {
                return;
            }
            self->_loading = false;
            if (WebViewDelegate* delegate = self->_delegate.get()) {
                delegate->webViewDidFailLoadWithError(self, error);
            }
        });
}

void WebView::pageArrived(const QByteArray& body) {
    _building = std::stop_source();
    const QPointer<WebView> self(this);
    pageBuilder().start(
        [self, load = _load, body, base = _url, font = _browser->font(), stop = _building.get_token()] {
            std::unique_ptr<QTextDocument> page = buildPage(body, base, font, stop);
            QCoreApplication* app = QCoreApplication::instance();
            if (page == nullptr || app == nullptr) {
                return;
            }
            page->moveToThread(app->thread());
            // A page nobody takes is deleted with the call, on the main thread.
            auto built = std::make_shared<std::unique_ptr<QTextDocument>>(std::move(page));
            foundation::dispatchMain([self, load, built] {
                if (self && self->_load == load) {
                    self->showPage(std::move(*built));
                }
            });
        });
}

void WebView::showPage(std::unique_ptr<QTextDocument> page) {
    connect(page->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this](const QSizeF& size) { Q_EMIT contentHeightChanged(size.height()); });
    _browser->showPage(std::move(page));
}

void WebView::pageSettled() {
    if (!_loading) {
        return;
    }
    _loading = false;
    if (WebViewDelegate* delegate = _delegate.get()) {
        delegate->webViewDidFinishLoad(this);
    }
}

double WebView::contentHeight() const {
    _browser->finishLayout();
    return _browser->document()->size().height();
}

QString WebView::plainText() const {
    return _browser->toPlainText();
}

void WebView::setShowsScrollIndicators(bool shows) {
    _showsScrollIndicators = shows;
    const Qt::ScrollBarPolicy policy = shows ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    _browser->setVerticalScrollBarPolicy(policy);
    _browser->setHorizontalScrollBarPolicy(policy);
}

void WebView::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    _browser->setGeometry(rect());
    _browser->followResize();
}

bool WebView::isServiceUrl(const QUrl& url) {
    const foundation::Settings& settings = foundation::Settings::shared();
    for (const char* key : {"service/api_host", "service/web_host"}) {
        const QUrl host(settings.string(QString::fromLatin1(key)));
        if (net::isWebUrl(host) && sameOrigin(url, host)) {
            return true;
        }
    }
    return false;
}

void WebView::linkTapped(const QUrl& link) {
    const QUrl url = _url.resolved(link);
    if (url.matches(_url, QUrl::RemoveFragment) && link.hasFragment()) {
        _browser->scrollToAnchor(link.fragment());
        return;
    }
    if (WebViewDelegate* delegate = _delegate.get();
        delegate && !delegate->webViewShouldStartLoadWithRequest(this, url)) {
        return;
    }
    if (net::isWebUrl(url) && isServiceUrl(url)) {
        loadRequest(url);
        return;
    }
    kits::UrlOpener::openURL(url.toString());
}

} // namespace ui
