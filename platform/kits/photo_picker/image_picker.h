#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace kits {

class AlbumView;
class ImagePicker;

struct PickedMedia {
    QImage originalImage;
    // With editing allowed, the centred square crop of the original; else the original.
    QImage editedImage;
};

class ImagePickerDelegate {
public:
    virtual ~ImagePickerDelegate() = default;
    virtual void didFinishPickingMediaWithInfo(ImagePicker* picker, const PickedMedia& media) {
        Q_UNUSED(picker)
        Q_UNUSED(media)
    }
    virtual void didCancel(ImagePicker* picker) { Q_UNUSED(picker) }
};

// The photo-library picker: the album over the window, opening on the user's Pictures folder.
class ImagePicker : public QObject {
    Q_OBJECT
public:
    enum class SourceType { PhotoLibrary };

    explicit ImagePicker(QObject* parent = nullptr);
    ~ImagePicker() override;

    // The photo library is the album, so it is there wherever widgets can be shown.
    [[nodiscard]] static bool isSourceTypeAvailable(SourceType sourceType);
    [[nodiscard]] static QImage centredSquareCrop(const QImage& image);
    // The Pictures folder, or the home folder while there is none.
    [[nodiscard]] static QString libraryFolder();

    // The photo library is the only source.
    void setSourceType(SourceType sourceType);
    void setAllowsEditing(bool allowsEditing) { _allowsEditing = allowsEditing; }
    [[nodiscard]] bool allowsEditing() const { return _allowsEditing; }
    // Held weakly: clear it before the delegate goes away.
    void setDelegate(ImagePickerDelegate* delegate) { _delegate = delegate; }

    // Shows the album over the window `parent` lies in.
    void presentFrom(QWidget* parent);
    void dismiss();
    // The album on screen, or nullptr.
    [[nodiscard]] AlbumView* albumView() const;

    // What choosing a file does. The file is read off the main thread; a file that is not a regular
    // one within the picture bound gets the alert "提示" and nothing else, a file that is no picture
    // counts as a cancel. Once dismissed, or once the album's window has gone, a read still on its way
    // is dropped.
    void pickFile(const QString& path);
    void cancel();

private:
    bool _allowsEditing = false;
    ImagePickerDelegate* _delegate = nullptr;
    QPointer<AlbumView> _album;
    quint64 _generation = 0;
};

} // namespace kits
