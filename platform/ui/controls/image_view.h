#pragma once

#include "platform/ui/core/view.h"

#include <QPixmap>
#include <memory>

class QMovie;

namespace ui {

enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center, TopLeft };

// Shows an image, or the frames of a GIF file. Its intrinsic size is the image's size in points.
// It takes no touches unless user interaction is switched on.
class ImageView : public View {
    Q_OBJECT

public:
    explicit ImageView(const QRectF& frame = {});
    explicit ImageView(const QPixmap& image);
    ~ImageView() override;

    [[nodiscard]] QPixmap image() const { return _image; }
    // Shows `image` as the view's own picture (such as the bundle picture a cell's view is created
    // with): what a URL load without a placeholder of its own shows until its picture arrives, and
    // keeps when none does.
    void setImage(const QPixmap& image);
    // Shows `placeholder`, or the view's own picture when there is none.
    void showPlaceholderImage(const QPixmap& placeholder);
    // A decoded image kept elsewhere (the image cache): views showing the same image share what is
    // scaled from it.
    void setDecodedImage(const QImage& image);
    [[nodiscard]] ContentMode contentMode() const { return _contentMode; }
    void setContentMode(ContentMode mode);

    // Plays the GIF at `path` (a file or a resource path) once started; stopped, it shows the
    // image. Returns false when the file is not a readable animation.
    bool setAnimationFile(const QString& path);
    void startAnimating();
    void stopAnimating();
    [[nodiscard]] bool isAnimating() const;

    [[nodiscard]] QSizeF intrinsicContentSize() const override;

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    [[nodiscard]] QPixmap shownImage() const;
    void setImage(const QPixmap& image, qint64 sourceKey);

    QPixmap _image;
    QPixmap _ownImage;
    // What `_image` was made from: the same decoded image gives the same key.
    qint64 _sourceKey = 0;
    ContentMode _contentMode = ContentMode::ScaleToFill;
    std::unique_ptr<QMovie> _movie;
};

// Where an image of `imageSize` lands in `bounds` under a content mode.
[[nodiscard]] QRectF imageRectForContentMode(const QSizeF& imageSize, const QRectF& bounds, ContentMode mode);

} // namespace ui
