#include "platform/kits/qr/qr_code_scanner.h"

#include "platform/foundation/log.h"
#include "platform/kits/core/call_recorder.h"
#include "platform/kits/core/module.h"
#include "platform/kits/qr/camera_module.h"
#include "platform/kits/qr/qr_code_decoder.h"

#include <QFileDialog>
#include <QImageReader>
#include <QPointer>
#include <QStandardPaths>

namespace kits {

namespace {

constexpr auto kKit = "qr";

} // namespace

QRCodeScanner::QRCodeScanner(QObject* parent)
    : QObject(parent) {
    _worker.setMaxThreadCount(1);
}

QRCodeScanner::~QRCodeScanner() {
    // No decode may post back to a scanner that is going away.
    _worker.waitForDone();
    stopCamera();
}

std::optional<QString> QRCodeScanner::startCamera() {
    CallRecorder::shared().record(kKit, "startCamera");
    stopCamera();
    const auto* camera = module<CameraModule>("camera");
    if (camera == nullptr) {
        return QStringLiteral("No camera is available.");
    }
    QString failure;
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
    auto* dialog = new QFileDialog(parent, QStringLiteral("选择二维码图片"),
                                   QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                                   QStringLiteral("Images (*.png *.jpg *.jpeg *.bmp *.gif)"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    connect(dialog, &QFileDialog::fileSelected, this, &QRCodeScanner::scanImageFile);
    dialog->open();
}

void QRCodeScanner::scanImageFile(const QString& path) {
    CallRecorder::shared().record(kKit, "scanImageFile", {path});
    QImageReader reader(path);
    reader.setAutoTransform(true);
    scanImage(reader.read());
}

void QRCodeScanner::scanImage(const QImage& image) {
    decodeOnWorker(image, true);
}

void QRCodeScanner::handleFrame(const QImage& image) {
    if (!_scanning) {
        return;
    }
    Q_EMIT frameCaptured(image);
    if (!_decoding) {
        decodeOnWorker(image, false);
    }
}

void QRCodeScanner::decodeOnWorker(const QImage& image, bool fromFile) {
    _decoding = true;
    const quint64 generation = _generation;
    _worker.start([this, image, generation, fromFile] {
        const auto text = QRCodeDecoder::textOfImage(image);
        QMetaObject::invokeMethod(
            this, [this, generation, text, fromFile] { handleDecoded(generation, text, fromFile); },
            Qt::QueuedConnection);
    });
}

void QRCodeScanner::handleDecoded(quint64 generation, const std::optional<QString>& text, bool fromFile) {
    _decoding = false;
    if (generation != _generation || (!fromFile && !_scanning)) {
        return;
    }
    if (text) {
        _scanning = false;
        stopCamera();
        Q_EMIT codeRead(*text);
    } else if (fromFile) {
        Q_EMIT noCodeInImage();
    }
}

} // namespace kits
