#include "platform/kits/photo_picker/image_picker.h"

#include "platform/kits/core/call_recorder.h"

#include <QApplication>
#include <QFileDialog>
#include <QImageReader>
#include <QStandardPaths>

namespace kits {

namespace {

constexpr auto kKit = "photoPicker";

} // namespace

ImagePicker::ImagePicker(QObject* parent)
    : QObject(parent) {}

ImagePicker::~ImagePicker() {
    dismiss();
}

bool ImagePicker::isSourceTypeAvailable(SourceType) {
    return qobject_cast<QApplication*>(qApp) != nullptr;
}

QImage ImagePicker::centredSquareCrop(const QImage& image) {
    const int side = std::min(image.width(), image.height());
    return image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side);
}

void ImagePicker::setSourceType(SourceType sourceType) {
    CallRecorder::shared().record(kKit, "setSourceType", {static_cast<int>(sourceType)});
}

void ImagePicker::presentFrom(QWidget* parent) {
    CallRecorder::shared().record(kKit, "presentFrom", {_allowsEditing});
    dismiss();
    _dialog = new QFileDialog(parent, QStringLiteral("选择照片"),
                              QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                              QStringLiteral("Images (*.png *.jpg *.jpeg *.bmp *.gif)"));
    _dialog->setAttribute(Qt::WA_DeleteOnClose);
    _dialog->setFileMode(QFileDialog::ExistingFile);
    connect(_dialog, &QFileDialog::fileSelected, this, &ImagePicker::pickFile);
    connect(_dialog, &QFileDialog::rejected, this, &ImagePicker::cancel);
    _dialog->open();
}

void ImagePicker::dismiss() {
    if (!_dialog.isNull()) {
        _dialog->disconnect(this);
        _dialog->close();
    }
}

void ImagePicker::pickFile(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        cancel();
        return;
    }
    CallRecorder::shared().record(kKit, "didFinishPickingMediaWithInfo", {path});
    if (_delegate != nullptr) {
        _delegate->didFinishPickingMediaWithInfo(this,
                                                 {image, _allowsEditing ? centredSquareCrop(image) : image});
    }
}

void ImagePicker::cancel() {
    CallRecorder::shared().record(kKit, "didCancel");
    if (_delegate != nullptr) {
        _delegate->didCancel(this);
    }
}

} // namespace kits
