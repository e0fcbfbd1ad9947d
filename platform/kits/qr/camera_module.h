#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <memory>

namespace kits {

// A running camera; it stops when deleted.
class CameraFeed {
public:
    virtual ~CameraFeed() = default;
};

// The camera module's table (module.h): the default camera through Qt Multimedia.
struct CameraModule {
    // Starts the default camera. Frames reach onFrame and errors onError on the calling thread; no
    // feed, with the reason in *failure, when there is no camera.
    std::unique_ptr<CameraFeed> (*start)(std::function<void(const QImage& frame)> onFrame,
                                         std::function<void(const QString& error)> onError, QString* failure);
};

} // namespace kits
