#pragma once

#include "platform/kits/photo_picker/image_picker.h"

#include <QByteArray>
#include <QImage>
#include <memory>

class QWidget;

// The photo library as the photo screens open it: with editing (the centred square), over
// `parent`. Where there is no library the alert "该设备不支持相册" shows and no picker is made.
[[nodiscard]] std::unique_ptr<kits::ImagePicker> presentPhotoLibrary(kits::ImagePickerDelegate* delegate,
                                                                     QWidget* parent);

// The photo as JPEG data at the given quality (0 to 100).
[[nodiscard]] QByteArray jpegDataOfImage(const QImage& image, int quality);
