#pragma once

#include "platform/foundation/error.h"
#include "platform/ui/controls/weak_delegate.h"
#include "platform/ui/core/view.h"

#include <QUrl>
#include <memory>
#include <stop_token>

class QTextDocument;

namespace ui {

class PageBrowser;
class WebView;

// What a web view tells about its loads; every method is optional.
class WebViewDelegate : public Delegate {
public:
    // Asked when a link of the page is tapped, before the view loads or opens it; false leaves the
    // link to the delegate.
    virtual bool webViewShouldStartLoadWithRequest(WebView* /*webView*/, const QUrl& /*url*/) { return true; }
    virtual void webViewDidStartLoad(WebView* /*webView*/) {}
    // The page is laid out with its pictures' sizes (pictures that failed are left out); each picture
    // is decoded as it comes into sight.
    virtual void webViewDidFinishLoad(WebView* /*webView*/) {}
    // The page could not be fetched; what was shown stays.
    virtual void webViewDidFailLoadWithError(WebView* /*webView*/, const foundation::Error& /*error*/) {}
};

// Shows a page of the service: its HTML is fetched with the HTTP client and laid out by a
// QTextBrowser, its pictures come through the image loader (http and https only, never local files).
// Scripts never run. A tapped link to the service's own hosts (the "service/api_host" and
// "service/web_host" settings) loads here; any other link goes to the URL opener.
class WebView : public View {
    Q_OBJECT

public:
    explicit WebView(const QRectF& frame = {});
    ~WebView() override;

    [[nodiscard]] WebViewDelegate* delegate() const { return _delegate.get(); }
    void setDelegate(WebViewDelegate* delegate) { _delegate = delegate; }

    // A GET of `url`; a load started before is dropped.
    void loadRequest(const QUrl& url);
    [[nodiscard]] QUrl url() const { return _url; }
    [[nodiscard]] bool isLoading() const { return _loading; }

    // The height the page needs at the view's width.
    [[nodiscard]] double contentHeight() const;
    // The page's text as shown.
    [[nodiscard]] QString plainText() const;
    [[nodiscard]] bool showsScrollIndicators() const { return _showsScrollIndicators; }
    void setShowsScrollIndicators(bool shows);

Q_SIGNALS:
    void contentHeightChanged(double height);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void pageArrived(const QByteArray& body);
    void showPage(std::unique_ptr<QTextDocument> page);
    void pageSettled();
    void linkTapped(const QUrl& link);
    [[nodiscard]] static bool isServiceUrl(const QUrl& url);

    WeakDelegate<WebViewDelegate> _delegate;
    PageBrowser* _browser;
    QUrl _url;
    quint64 _load = 0;          // the current load; replies of earlier ones are dropped
    std::stop_source _building; // the build of the current load's page
    bool _loading = false;
    bool _showsScrollIndicators = true;
};

} // namespace ui
