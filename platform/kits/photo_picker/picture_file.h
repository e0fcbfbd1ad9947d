#pragma once

#include <QFileInfo>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <functional>

namespace kits {

// A picture file the user chose, read the one way the photo library and the scanner read them: only
// a regular file of at most kMaxBytes, decoded off the main thread. Anything else is refused with a
// text that tells the user why; a missing, unreadable or undecodable file gives a null image.
class PictureFile {
public:
    static constexpr qint64 kMaxBytes = 20 * 1024 * 1024;

    struct Read {
        QImage image;
        // Empty unless the file was refused.
        QString refusal;
    };
    using Completion = std::function<void(const Read& read)>;

    // Blocks, on any thread. With `fitIn`, the picture is decoded at about the size that covers it.
    [[nodiscard]] static Read readNow(const QString& path, const QSize& fitIn = {});
    // Reads on a worker; `completion` runs on the main thread, unless `context` has gone by then.
    static void read(const QString& path, QObject* context, Completion completion, const QSize& fitIn = {});
    // The alert "提示" with the refusal and "确定".
    static void alertRefusal(const QString& refusal);
    // Files the album lists: regular ones within the bound, named like pictures.
    [[nodiscard]] static bool looksLikePicture(const QFileInfo& file);
};

} // namespace kits
