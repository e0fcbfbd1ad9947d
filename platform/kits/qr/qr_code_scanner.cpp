/*
 * Reads QR codes from the live camera, from a file path or from a picture chosen in the album,
 * decoding on a pool of one thread. A camera frame that arrives while a decode is running is still
 * emitted through frameCaptured but is not decoded. Each decode carries the _generation value from
 * its start; startCamera and stop bump it, so results of an earlier session are discarded when
 * they come back to the main thread. A found code stops the camera and emits codeRead.
 */
#include "platform/kits/qr/qr_code_scanner.h"

#include "platform/foundation/log.h"
#include "platform/kits/core/call_recorder.h"
#include "platform/kits/core/module.h"
#include "platform/kits/qr/camera_module.h"
#include "platform/kits/qr/qr_code_decoder.h"

#include <QPointer>

namespace kits {

namespace {

constexpr auto kKit = "qr";

} // namespace

QRCodeScanner::QRCodeScanner(QObject* parent)
    : QObject(parent) {
    // One thread, so decodes run one at a time, in the order they were queued.
    _worker.setMaxThreadCount(1);
}

QRCodeScanner::~QRCodeScanner() {
    // No decode may post back to a scanner that is going away.
    _worker.waitForDone();
    // The camera goes only after the worker is idle.
    stopCamera();
}

std::optional<QString> QRCodeScanner::startCamera() {
    CallRecorder::shared().record(kKit, "startCamera");
    // Restarting first deletes the running feed.
    stopCamera();
    const auto* camera = module<CameraModule>("camera");
    if (camera == nullptr) {
        return QStringLiteral("No camera is available.");
    }
    QString failure;
    // Frames that arrive after the scanner is gone find the pointer null and are ignored.
    const QPointer<QRCodeScanner> self(this);
    _camera = camera->start(
        [self](const QImage& frame) {
            if (self) {
                self->handleFrame(frame);
            }
        },
        [](const QString& description) { foundation::log(description); }, &failure);
    if (!_camera) {
        return failure;
    }
    // Any decode still running from before this start is now stale.
    ++_generation;
    _scanning = true;
    return std::nullopt;
}

void QRCodeScanner::stop() {
    CallRecorder::shared().record(kKit, "stop");
    ++_generation;
    _scanning = false;
    stopCamera();
}

void QRCodeScanner::stopCamera() {
    _camera.reset();
}

void QRCodeScanner::openImageFile(QWidget* parent) {
    // Replacing the picker deletes the previous one, whose destructor dismisses its album.
    _imagePicker = std::make_unique<ImagePicker>();
    _imagePicker->setDelegate(this);
    _imagePicker->setSourceType(ImagePicker::SourceType::PhotoLibrary);
    _imagePicker->presentFrom(parent);
}

void QRCodeScanner::didFinishPickingMediaWithInfo(ImagePicker* picker, const PickedMedia& media) {
    // The album is dismissed before decoding starts. The full original is scanned, not the crop.
    picker->dismiss();
    scanImage(media.originalImage);
}

void QRCodeScanner::didCancel(ImagePicker* picker) {
    picker->dismiss();
}

void QRCodeScanner::scanImageFile(const QString& path) {
    CallRecorder::shared().record(kKit, "scanImageFile", {path});
    // fromFile makes the result count even when the camera is not scanning. The file is read on
    // the worker, not here.
    decodeOnWorker([path] { return PictureFile::readNow(path); }, true);
}

void QRCodeScanner::scanImage(const QImage& image) {
    decodeOnWorker([image] { return PictureFile::Read{image, {}}; }, true);
}

void QRCodeScanner::handleFrame(const QImage& image) {
    if (!_scanning) {
        return;
    }
    Q_EMIT frameCaptured(image);
    if (!_decoding) {
        decodeOnWorker([image] { return PictureFile::Read{image, {}}; }, false);
    }
}

void QRCodeScanner::decodeOnWorker(std::function<PictureFile::Read()> picture, bool fromFile) {
    // Set for file decodes too, so camera frames skip decoding while a file is decoded.
    _decoding = true;
    const quint64 generation = _generation;
    // The worker uses this directly; the destructor waits for it, and the queued call back has
    // this as its context.
    _worker.start([this, picture = std::move(picture), generation, fromFile] {
        const PictureFile::Read read = picture();
        // A refused file is not decoded; its refusal goes back instead.
        const auto text = read.refusal.isEmpty() ? QRCodeDecoder::textOfImage(read.image) : std::nullopt;
        QMetaObject::invokeMethod(
            this,
            [this, generation, text, refusal = read.refusal, fromFile] {
                handleDecoded(generation, text, refusal, fromFile);
            },
            Qt::QueuedConnection);
    });
}

void QRCodeScanner::handleDecoded(quint64 generation, const std::optional<QString>& text,
                                  const QString& refusal, bool fromFile) {
    // Cleared on every outcome, even a stale one, so the next frame can be decoded.
    _decoding = false;
    // Dropped when a start or stop happened since the decode began, or when a camera frame comes
    // back after scanning ended.
    if (generation != _generation || (!fromFile && !_scanning)) {
        return;
    }
    if (!refusal.isEmpty()) {
        PictureFile::alertRefusal(refusal);
    } else if (text) {
        // Cleared before emitting, so frames still arriving are ignored.
        _scanning = false;
        stopCamera();
        Q_EMIT codeRead(*text);
    } else if (fromFile) {
        Q_EMIT noCodeInImage();
    }
}

} // namespace kits
