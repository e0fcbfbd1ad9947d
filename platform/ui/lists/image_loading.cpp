#include "platform/ui/lists/image_loading.h"

#include "platform/net/http/http_client.h"
#include "platform/net/images/image_loader.h"
#include "platform/ui/controls/image_view.h"

#include <QEvent>
#include <QPointer>

namespace ui {

namespace {

// What the view draws a picture at: its bounds in device pixels, filled as its content mode says. A
// view that draws a picture at the picture's own size asks for that size.
net::ImageTarget targetFor(const ImageView* view) {
    const auto filled = [view](Qt::AspectRatioMode mode) {
        return net::ImageTarget::of(view->bounds().size(), view->devicePixelRatioF(), mode);
    };
    switch (view->contentMode()) {
    case ContentMode::ScaleToFill:
        return filled(Qt::IgnoreAspectRatio);
    case ContentMode::ScaleAspectFit:
        return filled(Qt::KeepAspectRatio);
    case ContentMode::ScaleAspectFill:
        return filled(Qt::KeepAspectRatioByExpanding);
    case ContentMode::Center:
    case ContentMode::TopLeft:
        break;
    }
    return {};
}

// The load running for one image view; it lives as the view's child, so it goes with the view.
class ImageLoadTask : public QObject {
public:
    ImageLoadTask(ImageView* view, const QUrl& url)
        : QObject(view)
        , _url(url) {}
    ~ImageLoadTask() override { net::ImageLoader::shared().cancel(_ticket); }

    // A view without a size yet (a cell not laid out) loads once it has one.
    void start() {
        if (view()->bounds().isEmpty()) {
            view()->installEventFilter(this);
        } else {
            load();
        }
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Resize && !view()->bounds().isEmpty()) {
            view()->removeEventFilter(this);
            load();
        }
        return false;
    }

private:
    [[nodiscard]] ImageView* view() const { return static_cast<ImageView*>(parent()); }

    void load() {
        const QPointer<ImageView> view(this->view());
        const QPointer<ImageLoadTask> self(this);
        const net::ImageLoader::Ticket ticket =
            net::ImageLoader::shared().loadImage(_url, targetFor(view), [view, self](const QImage& image) {
                if (view && !image.isNull()) {
                    view->setDecodedImage(image);
                }
                if (self) {
                    self->_ticket = 0;
                    self->deleteLater();
                }
            });
        // 0: answered from memory already.
        _ticket = ticket;
        if (ticket == 0) {
            deleteLater();
        }
    }

    QUrl _url;
    net::ImageLoader::Ticket _ticket = 0;
};

ImageLoadTask* runningTask(ImageView* view) {
    return view->findChild<ImageLoadTask*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

void cancelImageLoad(ImageView* imageView) {
    if (imageView) {
        while (ImageLoadTask* task = runningTask(imageView)) {
            delete task;
        }
    }
}

void setImageWithURL(ImageView* imageView, const QUrl& url) {
    setImageWithURLPlaceholderImage(imageView, url, {});
}

void setImageWithURLPlaceholderImage(ImageView* imageView, const QUrl& url, const QPixmap& placeholder) {
    if (!imageView) {
        return;
    }
    cancelImageLoad(imageView);
    // A picture in memory is shown at once: a reused cell gets no placeholder, load or clean-up in between.
    if (!imageView->bounds().isEmpty()) {
        if (const QImage cached = net::ImageLoader::shared().cachedImage(url, targetFor(imageView));
            !cached.isNull()) {
            imageView->setDecodedImage(cached);
            return;
        }
    }
    imageView->showPlaceholderImage(placeholder);
    if (net::isWebUrl(url)) {
        (new ImageLoadTask(imageView, url))->start();
    }
}

} // namespace ui
