/*
 * Opens the image picker on the photo library, or shows a notice and returns null when the device
 * has none, and encodes images as JPEG in memory.
 */
#include "widgets/photo_library.h"

#include "widgets/prompt_alert.h"

#include <QBuffer>

std::unique_ptr<kits::ImagePicker> presentPhotoLibrary(kits::ImagePickerDelegate* delegate, QWidget* parent) {
    using kits::ImagePicker;
    if (!ImagePicker::isSourceTypeAvailable(ImagePicker::SourceType::PhotoLibrary)) {
        showPromptAlert(QStringLiteral("该设备不支持相册"));
        return nullptr;
    }
    // The returned pointer owns the picker, and dropping it destroys the picker.
    auto picker = std::make_unique<ImagePicker>();
    picker->setDelegate(delegate);
    picker->setSourceType(ImagePicker::SourceType::PhotoLibrary);
    picker->setAllowsEditing(true);
    picker->presentFrom(parent);
    return picker;
}

QByteArray jpegDataOfImage(const QImage& image, int quality) {
    QByteArray data;
    // The buffer writes straight into `data`, so the returned array holds exactly what save wrote.
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return data;
}
