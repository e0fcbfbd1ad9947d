/*
 * Supplies the camera module's table. start opens the default video input through Qt Multimedia
 * and returns a feed that owns the camera, a capture session and a video sink. Each frame reaching
 * the sink is converted to a QImage and handed to onFrame, and camera errors hand their
 * description to onError. The table is given to QUELLARY_MODULE_TABLE at the end.
 */
#include "platform/kits/qr/camera_module.h"
#include "platform/kits/core/module.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

namespace kits {

namespace {

class MultimediaCameraFeed : public CameraFeed {
public:
    MultimediaCameraFeed(const QCameraDevice& device, std::function<void(const QImage&)> onFrame,
                         std::function<void(const QString&)> onError)
        : _camera(device) {
        // The session joins camera and sink before start, so the first frames already reach the
        // sink.
        _session.setCamera(&_camera);
        _session.setVideoSink(&_sink);
        QObject::connect(&_sink, &QVideoSink::videoFrameChanged, &_sink,
                         [onFrame = std::move(onFrame)](const QVideoFrame& frame) {
                             // A frame that cannot be converted gives a null image and is skipped.
                             const QImage image = frame.toImage();
                             if (!image.isNull()) {
                                 onFrame(image);
                             }
                         });
        QObject::connect(&_camera, &QCamera::errorOccurred, &_camera,
                         [onError = std::move(onError)](QCamera::Error, const QString& description) {
                             onError(description);
                         });
        _camera.start();
    }

    // The camera is stopped before any member is destroyed.
    ~MultimediaCameraFeed() override { _camera.stop(); }

    // Not copyable: the session and connections point at this object's own members.
    MultimediaCameraFeed(const MultimediaCameraFeed&) = delete;
    MultimediaCameraFeed& operator=(const MultimediaCameraFeed&) = delete;

private:
    QCamera _camera;
    QVideoSink _sink;
    QMediaCaptureSession _session; // last in, first out: it lets go of the camera and sink first
};

std::unique_ptr<CameraFeed> start(std::function<void(const QImage&)> onFrame,
                                  std::function<void(const QString&)> onError, QString* failure) {
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    // A null device means no video input exists; *failure is written and no feed is made.
    if (device.isNull()) {
        *failure = QStringLiteral("No camera is available.");
        return nullptr;
    }
    // The callbacks move into the feed, which starts the camera in its constructor.
    return std::make_unique<MultimediaCameraFeed>(device, std::move(onFrame), std::move(onError));
}

const CameraModule kTable{start};

} // namespace

} // namespace kits

QUELLARY_MODULE_TABLE(kits::kTable)
