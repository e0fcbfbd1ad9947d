#pragma once

#include "platform/kits/photo_picker/image_picker.h"
#include "platform/kits/photo_picker/picture_file.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace kits {

class CameraFeed;

// Reads QR codes from the camera, when Qt Multimedia offers one, or from a picture the user
// opens. Pictures are read and decoded on the scanner's own worker thread, one at a time (camera
// frames that arrive meanwhile are only shown); the first code read stops the camera and its
// text reaches codeRead on the main thread. stop() drops any answer still on its way.
class QRCodeScanner : public QObject, private ImagePickerDelegate {
    Q_OBJECT
public:
    explicit QRCodeScanner(QObject* parent = nullptr);
    ~QRCodeScanner() override;

    // Starts the default camera afresh; the error's description when there is none.
    std::optional<QString> startCamera();
    void stop();
    [[nodiscard]] bool isScanning() const { return _scanning; }

    // Lets the user choose a picture in the photo library and scans it.
    void openImageFile(QWidget* parent);
    // Scans a picture file; a file that is not a regular one within the picture bound gets the
    // alert "提示" and nothing else.
    void scanImageFile(const QString& path);
    void scanImage(const QImage& image);

Q_SIGNALS:
    void codeRead(const QString& text);
    // A picture the user opened holds no code.
    void noCodeInImage();
    // Camera frames, for a preview.
    void frameCaptured(const QImage& frame);

private:
    void didFinishPickingMediaWithInfo(ImagePicker* picker, const PickedMedia& media) override;
    void didCancel(ImagePicker* picker) override;
    // Reads the picture with `picture` on the worker, then looks for a code in it.
    void decodeOnWorker(std::function<PictureFile::Read()> picture, bool fromFile);
    void handleFrame(const QImage& frame);
    void handleDecoded(quint64 generation, const std::optional<QString>& text, const QString& refusal,
                       bool fromFile);
    void stopCamera();

    std::unique_ptr<CameraFeed> _camera;
    std::unique_ptr<ImagePicker> _imagePicker;
    bool _scanning = false;
    bool _decoding = false;
    quint64 _generation = 0;
    QThreadPool _worker;
};

} // namespace kits
