#pragma once

#include "platform/kits/qr/qr_code_scanner.h"
#include "platform/kits/qr/scanner_preview.h"
#include "platform/ui/core/view_controller.h"

#include <QPointer>

namespace ui {
class Label;
} // namespace ui
#include <QString>

// The QR scanner ("扫一扫"): shows the camera in a square and opens what a code names: a merchant
// (type 1), a product (type 2) or an activity (type 3). Without a camera, the square says so and
// that "相册" opens a picture of a code instead. A code read stops the camera; it starts afresh each
// time the screen appears.
class QRCodeScannerViewController : public ui::ViewController {
    Q_OBJECT

public:
    static constexpr double kPreviewInset = 20;

    QRCodeScannerViewController();
    ~QRCodeScannerViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void updateViewConstraints() override;

    [[nodiscard]] ui::View* previewView();
    // In the square while there is no camera.
    [[nodiscard]] ui::Label* noCameraLabel();
    [[nodiscard]] kits::QRCodeScanner& qrCodeScanner() { return _scanner; }
    // The camera picture of the latest start, or nullptr without a camera.
    [[nodiscard]] kits::ScannerPreview* videoPreviewLayer() const { return _videoPreviewLayer; }

    [[nodiscard]] const QString& codeInfoString() const { return _codeInfoString; }
    // The text of the code just read; a text opens its screen.
    void setCodeInfoString(const QString& text);

    // Starts the camera afresh, dropping the previous session and its picture.
    void startQRCodeScanner();
    // Takes the type (the first pair's value) and the id (the last pair's value) from what follows the
    // code's last "?", and pushes the screen of that type; other types open nothing.
    void handleWithInfoString(const QString& text);
    // Lets the user choose a picture of a code.
    void handleOpenImage();

private:
    void stopQRCodeScanner();

    kits::QRCodeScanner _scanner;
    QString _codeInfoString;
    ui::View* _previewView = nullptr;
    QPointer<ui::Label> _noCameraLabel;
    QPointer<kits::ScannerPreview> _videoPreviewLayer;
    bool _didSetupConstraints = false;
};
