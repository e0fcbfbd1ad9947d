#include "platform/kits/qr/qr_code_scanner.h"

#include "platform/foundation/log.h"
#include "platform/kits/core/call_recorder.h"
#include "platform/kits/qr/qr_code_decoder.h"

#include <QCamera>
#include <QFileDialog>
#include <QImageReader>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QStandardPaths>
#include <QVideoFrame>
#include <QVideoSink>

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
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull()) {
        return QStringLiteral("No camera is available.");
    }
    ++_generation;
    _scanning = true;
    _camera = std::make_unique<QCamera>(device);
    _session = std::make_unique<QMediaCaptureSession>();
    _sink = std::make_unique<QVideoSink>();
    _session->setCamera(_camera.get());
    _session->setVideoSink(_sink.get());
    connect(_sink.get(), &QVideoSink::videoFrameChanged, this, &QRCodeScanner::handleFrame);
    connect(_camera.get(), &QCamera::errorOccurred, this,
            [](QCamera::Error, const QString& description) { foundation::log(description); });
    _camera->start();
    return std::nullopt;
}

void QRCodeScanner::stop() {
    CallRecorder::shared().record(kKit, "stop");
    ++_generation;
    _scanning = false;
    stopCamera();
}

void QRCodeScanner::stopCamera() {
    if (_camera) {
        _camera->stop();
    }
    _session.reset();
    _sink.reset();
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

void QRCodeScanner::handleFrame(const QVideoFrame& frame) {
    if (!_scanning) {
        return;
    }
    const QImage image = frame.toImage();
    if (image.isNull()) {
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
