#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

class QFileDialog;
class QWidget;

namespace kits {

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

// The photo-library picker: a file dialog for images.
class ImagePicker : public QObject {
    Q_OBJECT
public:
    enum class SourceType { PhotoLibrary };

    explicit ImagePicker(QObject* parent = nullptr);
    ~ImagePicker() override;

    // The photo library is a file dialog, so it is there wherever widgets can be shown.
    [[nodiscard]] static bool isSourceTypeAvailable(SourceType sourceType);
    [[nodiscard]] static QImage centredSquareCrop(const QImage& image);

    // The photo library is the only source.
    void setSourceType(SourceType sourceType);
    void setAllowsEditing(bool allowsEditing) { _allowsEditing = allowsEditing; }
    [[nodiscard]] bool allowsEditing() const { return _allowsEditing; }
    // Held weakly: clear it before the delegate goes away.
    void setDelegate(ImagePickerDelegate* delegate) { _delegate = delegate; }

    void presentFrom(QWidget* parent);
    void dismiss();

    // What choosing a file in the dialog does; a file that is no image counts as a cancel.
    void pickFile(const QString& path);
    void cancel();

private:
    bool _allowsEditing = false;
    ImagePickerDelegate* _delegate = nullptr;
    QPointer<QFileDialog> _dialog;
};

} // namespace kits
