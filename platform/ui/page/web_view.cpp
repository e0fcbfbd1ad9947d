#include "platform/ui/page/web_view.h"

#include "platform/foundation/dispatch.h"
#include "platform/foundation/settings.h"
#include "platform/kits/url_opener/url_opener.h"
#include "platform/net/http/http_client.h"
#include "platform/ui/page/page_document.h"
#include "platform/ui/page/page_pictures.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMimeData>
#include <QPaintEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextLayout>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <stop_token>
#include <utility>

namespace ui {

namespace {

bool sameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(80) == b.port(80);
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
        PageDocument::endLinesBeforeWrappedPictures(document(), _laidOutTo, document()->characterCount());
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

    // Shows a page built by PageDocument::build(). The browser lays out what it shows at once; the rest is
    // laid out a slice at a time between the events of the main thread, so that a long page neither holds the
    // next frame back nor leaves input waiting. Its pictures are asked for as the layout meets them.
    void showPage(std::unique_ptr<QTextDocument> page) {
        page->setParent(this);
        page->documentLayout()->setPaintDevice(viewport());
        page->documentLayout()->installEventFilter(this);
        _pictures.showOn(page.get());
        QTextDocument* shown = _page;
        _page = page.release();
        // A browser lays a document it takes out at once as far down as it shows, and the page's view
        // may be as tall as the page before: it takes the page at no height.
        const QRect frame = geometry();
        setGeometry(QRect(frame.topLeft(), QSize(frame.width(), 0)));
        setDocument(_page);
        setGeometry(frame);
        delete shown;
        _laidOutTo = 0;
        _arrivedIn.clear();
        _arrived.stop();
        followWidth();
        _slices.start();
    }

protected:
    // The layout lays a page out on a timer of its own too, in steps that double up to 200,000
    // characters, a long page's last ones taking a frame or more each: its timer waits while the
    // slices lay the page out.
    bool eventFilter(QObject* watched, QEvent* event) override {
        return event->type() == QEvent::Timer && watched == document()->documentLayout() && !isLaidOut();
    }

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
            const int from = std::exchange(
                _laidOutTo, std::min({end, _laidOutTo + kSliceCharacters, next.position() + next.length()}));
            (void)document()->documentLayout()->blockBoundingRect(document()->findBlock(_laidOutTo - 1));
            PageDocument::endLinesBeforeWrappedPictures(document(), from, _laidOutTo);
            if (_laidOutTo < end && clock.nsecsElapsed() >= kSliceNanoseconds) {
                _slices.start();
                return;
            }
        }
        finishLayout();
        layOutArrived();
    }

    // The paragraphs the layout laid out before their pictures' sizes came are laid out again, the
    // rest of the page moved after them: a slice's characters at a time, a few between the events of
    // the main thread, so that a page of thousands of pictures holds neither the next frame nor input.
    // Qt's layout takes a change made while it lays a page out lazily for the end of its work, and
    // leaves the paragraphs past it without lines: the sizes wait for the slices to be done.
    void picturesArrived(const QList<int>& positions) {
        for (const int position : positions) {
            if (const QTextBlock block = document()->findBlock(position); block.layout()->lineCount() > 0) {
                _arrivedIn.insert(block.position());
            }
        }
        layOutArrived();
    }

    void layOutArrived() {
        if (!isLaidOut()) {
            return;
        }
        QElapsedTimer clock;
        clock.start();
        while (!_arrivedIn.empty()) {
            const int from = *_arrivedIn.begin();
            int to = from;
            while (!_arrivedIn.empty() && *_arrivedIn.begin() < from + kSliceCharacters) {
                to = *_arrivedIn.begin();
                _arrivedIn.erase(_arrivedIn.begin());
            }
            const QTextBlock last = document()->findBlock(to);
            document()->markContentsDirty(from, last.position() + last.length() - from);
            PageDocument::endLinesBeforeWrappedPictures(document(), from, last.position() + last.length());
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
            std::unique_ptr<QTextDocument> page = PageDocument::build(body, base, font, stop);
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
