/*
 * Reads a user-chosen picture file within a size bound and turns refused files into texts for the
 * user. readNow does the blocking work: readRegularFile loads at most kMaxBytes, refusalOf maps
 * its failure to a text, and QImageReader decodes the bytes in memory, shrinking toward fitIn when
 * asked. read runs readNow in the background and then on the main thread, calling completion only
 * while context is alive. looksLikePicture is the cheaper listing filter, judging by file info and
 * suffix without reading.
 */
#include "platform/kits/photo_picker/picture_file.h"

#include "platform/foundation/dispatch.h"
#include "platform/foundation/picture_shrinking.h"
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
    // Only a non-regular or oversized file gets a text. Missing and unreadable files give an empty
    // refusal, so readNow returns a null image with no alert.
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

} // namespace

PictureFile::Read PictureFile::readNow(const QString& path, const QSize& fitIn) {
    const QFileInfo info(path);
    // Falls back to the whole path when it has no file name part, such as a path ending in a
    // slash.
    const QString name = info.fileName().isEmpty() ? path : info.fileName();
    foundation::RegularFileRead file = foundation::readRegularFile(path, kMaxBytes);
    if (file.failure != Failure::None) {
        return {{}, refusalOf(file.failure, name)};
    }
    // Decodes the bytes already read under the bound, so the file is not opened a second time.
    QBuffer buffer(&file.data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Decodes at full size unless fitIn and the picture's size are both known and the picture is
    // larger on both sides. A 4000×800 picture with fitIn 1000×1000 is decoded whole, since 800 ≤
    // 1000.
    if (!fitIn.isValid() || !size.isValid() || size.width() <= fitIn.width() ||
        size.height() <= fitIn.height()) {
        return {reader.read(), {}};
    }
    // Decoders shrink only the formats that come out right; the rest is decoded whole and shrunk after.
    if (foundation::shrinksRightInItsFormat(reader.imageFormat())) {
        // Expanding keeps the result covering fitIn: 4000×3000 into 1000×1000 gives 1333×1000.
        reader.setScaledSize(size.scaled(fitIn, Qt::KeepAspectRatioByExpanding));
        return {reader.read(), {}};
    }
    const QImage whole = reader.read();
    // The target size comes from the decoded image, then is scaled the same covering way as above.
    return {foundation::shrunkPicture(whole, whole.size().scaled(fitIn, Qt::KeepAspectRatioByExpanding)), {}};
}

void PictureFile::read(const QString& path, QObject* context, Completion completion, const QSize& fitIn) {
    foundation::dispatchBackground(
        [path, fitIn, context = QPointer<QObject>(context), completion = std::move(completion)]() mutable {
            // readNow runs on the worker thread. Only its result is carried to the main thread.
            foundation::dispatchMain([read = readNow(path, fitIn), context = std::move(context),
                                      completion = std::move(completion)] {
                // A context destroyed while the file was read means completion never runs.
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
    // Built once, on the first call. The suffix is lowercased to match, so "IMG.JPG" matches
    // "jpg". No bytes are read here, so a misnamed file passes and is dealt with later by readNow.
    static const QList<QByteArray> suffixes = QImageReader::supportedImageFormats();
    return file.isFile() && file.size() <= kMaxBytes && suffixes.contains(file.suffix().toLower().toLatin1());
}

} // namespace kits
