#pragma once

#include <QImage>
#include <QString>
#include <functional>

namespace kits {

// The photo album: PNG files in the user's Pictures folder, a new file for every save.
class PhotoAlbum {
public:
    // The completion runs on the main thread with the saved image and an empty error, or the
    // error's description.
    using Completion = std::function<void(const QImage& image, const QString& error)>;

    static void writeImageToSavedPhotosAlbum(const QImage& image, Completion completion);
    [[nodiscard]] static QString folder();
};

} // namespace kits
