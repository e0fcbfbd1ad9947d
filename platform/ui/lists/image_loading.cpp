#include "platform/ui/lists/image_loading.h"

#include "platform/net/images/image_loader.h"
#include "platform/ui/controls/image_view.h"

#include <QPointer>

namespace ui {

namespace {

// The load running for one image view; it lives as the view's child, so it goes with the view.
class ImageLoadTask : public QObject {
public:
    explicit ImageLoadTask(ImageView* view)
        : QObject(view) {}
    ~ImageLoadTask() override { net::ImageLoader::shared().cancel(_ticket); }

    void start(const QUrl& url) {
        const QPointer<ImageView> view(static_cast<ImageView*>(parent()));
        const QPointer<ImageLoadTask> self(this);
        const net::ImageLoader::Ticket ticket =
            net::ImageLoader::shared().loadImage(url, [view, self](const QImage& image) {
                if (view && !image.isNull()) {
                    view->setDecodedImage(image);
                }
                if (self) {
                    self->_ticket = 0;
                    self->deleteLater();
                }
            });
        // 0: answered from memory already, or nothing to load.
        _ticket = ticket;
        if (ticket == 0) {
            deleteLater();
        }
    }

private:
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
    if (const QImage cached = net::ImageLoader::shared().cachedImage(url); !cached.isNull()) {
        imageView->setDecodedImage(cached);
        return;
    }
    // No placeholder clears the view: a reused cell shows nothing of its last row.
    imageView->setImage(placeholder);
    (new ImageLoadTask(imageView))->start(url);
}

} // namespace ui
