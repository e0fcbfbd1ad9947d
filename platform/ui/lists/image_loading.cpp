#include "platform/ui/lists/image_loading.h"

#include "platform/net/http/http_client.h"
#include "platform/net/images/image_loader.h"
#include "platform/ui/controls/image_view.h"

#include <QEvent>
#include <QPointer>
#include <optional>
#include <utility>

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

// The URL an image view shows; it lives as the view's child, so it goes with the view. Its picture is
// decoded for the view's box, once the view has a size, and again when the box it is drawn in changes:
// the view resized, or drawn at another pixel ratio.
class UrlImage : public QObject {
public:
    UrlImage(ImageView* view, const QUrl& url)
        : QObject(view)
        , _url(url) {
        view->installEventFilter(this);
    }
    ~UrlImage() override { net::ImageLoader::shared().cancel(_ticket); }

    // Loads the picture for the view's box unless it is shown, or on its way, for that box already.
    // True when memory held it and it is shown already.
    bool load() {
        if (view()->bounds().isEmpty()) {
            return false;
        }
        const net::ImageTarget target = targetFor(view());
        if (_target == target) {
            return false;
        }
        net::ImageLoader::shared().cancel(std::exchange(_ticket, 0));
        _target = target;
        const QPointer<UrlImage> self(this);
        _ticket = net::ImageLoader::shared().loadImage(_url, target, [self](const QImage& image) {
            if (!self) {
                return;
            }
            self->_ticket = 0;
            if (!image.isNull()) {
                self->view()->setDecodedImage(image);
            }
        });
        // 0: answered from memory already.
        return _ticket == 0;
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        // The first size loads; a new one, or a new pixel ratio, loads as the view is drawn.
        if ((event->type() == QEvent::Resize && !_target) || event->type() == QEvent::Paint) {
            load();
        }
        return false;
    }

private:
    [[nodiscard]] ImageView* view() const { return static_cast<ImageView*>(parent()); }

    QUrl _url;
    std::optional<net::ImageTarget> _target; // what is shown or on its way
    net::ImageLoader::Ticket _ticket = 0;
};

UrlImage* urlImageOf(ImageView* view) {
    return view->findChild<UrlImage*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

void cancelImageLoad(ImageView* imageView) {
    if (imageView) {
        while (UrlImage* image = urlImageOf(imageView)) {
            delete image;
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
    if (!net::isWebUrl(url)) {
        imageView->showPlaceholderImage(placeholder);
        return;
    }
    auto* image = new UrlImage(imageView, url);
    // A picture in memory is shown at once: a reused cell gets no placeholder, load or clean-up in between.
    if (!image->load()) {
        imageView->showPlaceholderImage(placeholder);
    }
}

} // namespace ui
