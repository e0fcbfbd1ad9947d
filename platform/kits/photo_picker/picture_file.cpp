#include "platform/kits/photo_picker/picture_file.h"

#include "platform/foundation/dispatch.h"
#include "platform/foundation/regular_file.h"
#include "platform/ui/controls/alert_view.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>

namespace kits {

namespace {

using Failure = foundation::RegularFileRead::Failure;

// Why a file is refused; nothing for one that may be read.
QString refusalOf(Failure failure, const QString& name) {
    switch (failure) {
    case Failure::NotARegularFile:
        return QStringLiteral("“%1”不是图片文件，无法打开").arg(name);
    case Failure::TooLarge:
        return QStringLiteral("“%1”超过 %2 MB，无法打开")
            .arg(name)
            .arg(PictureFile::kMaxBytes / (1024 * 1024));
    case Failure::None:
    case Failure::Missing:
    case Failure::Unreadable:
        break;
    }
    return {};
}

// Qt shrinks a picture past half its size in the picture's own pixel format, which goes wrong for
// 1-bit pictures (noise), palettes (their transparency is lost) and 16-bit colour with alpha (the
// alpha counts twice). Decoders shrink only the formats that come out right; the rest is decoded
// whole and shrunk from 8-bit colour.
bool shrinksRightInItsFormat(QImage::Format format) {
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
    case QImage::Format_RGBX64:
        return true;
    default:
        return false;
    }
}

// `image` shrunk to cover `fitIn`, by way of 8-bit colour.
QImage shrunkInColour(const QImage& image, const QSize& fitIn) {
    if (image.isNull()) {
        return image;
    }
    const QImage colour = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                        : QImage::Format_RGB32);
    return colour.scaled(image.size().scaled(fitIn, Qt::KeepAspectRatioByExpanding), Qt::IgnoreAspectRatio,
                         Qt::SmoothTransformation);
}

} // namespace

PictureFile::Read PictureFile::readNow(const QString& path, const QSize& fitIn) {
    const QFileInfo info(path);
    const QString name = info.fileName().isEmpty() ? path : info.fileName();
    foundation::RegularFileRead file = foundation::readRegularFile(path, kMaxBytes);
    if (file.failure != Failure::None) {
        return {{}, refusalOf(file.failure, name)};
    }
    QBuffer buffer(&file.data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!fitIn.isValid() || !size.isValid() || size.width() <= fitIn.width() ||
        size.height() <= fitIn.height()) {
        return {reader.read(), {}};
    }
    if (shrinksRightInItsFormat(reader.imageFormat())) {
        reader.setScaledSize(size.scaled(fitIn, Qt::KeepAspectRatioByExpanding));
        return {reader.read(), {}};
    }
    return {shrunkInColour(reader.read(), fitIn), {}};
}

void PictureFile::read(const QString& path, QObject* context, Completion completion, const QSize& fitIn) {
    foundation::dispatchBackground(
        [path, fitIn, context = QPointer<QObject>(context), completion = std::move(completion)]() mutable {
            foundation::dispatchMain([read = readNow(path, fitIn), context = std::move(context),
                                      completion = std::move(completion)] {
                if (!context.isNull()) {
                    completion(read);
                }
            });
        });
}

void PictureFile::alertRefusal(const QString& refusal) {
    (new ui::AlertView(QStringLiteral("提示"), refusal, nullptr, QStringLiteral("确定")))->show();
}

bool PictureFile::looksLikePicture(const QFileInfo& file) {
    static const QList<QByteArray> suffixes = QImageReader::supportedImageFormats();
    return file.isFile() && file.size() <= kMaxBytes && suffixes.contains(file.suffix().toLower().toLatin1());
}

} // namespace kits
