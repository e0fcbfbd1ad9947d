#pragma once

#include "platform/ui/core/view_controller.h"

#include <QImage>
#include <QString>

namespace ui {
class ImageView;
}

// "商品领取码": the QR code of a pickup code, 200 points square near the top of a white screen, for
// the merchant to scan. The caller sets the code before pushing the screen; it is drawn once, when
// the view loads.
class QRCodeGeneratorViewController : public ui::ViewController {
    Q_OBJECT

public:
    static constexpr double kCodeSide = 200;

    [[nodiscard]] const QString& QRCodeString() const { return _QRCodeString; }
    void setQRCodeString(const QString& text) { _QRCodeString = text; }

    void loadView() override;
    void viewDidLoad() override;
    void updateViewConstraints() override;

    [[nodiscard]] ui::ImageView* QRCodeImageView();
    // The QR code of QRCodeString: level L, the version the encoder picks, 200 pixels square.
    [[nodiscard]] QImage generateQRCode() const;

private:
    QString _QRCodeString;
    ui::ImageView* _QRCodeImageView = nullptr;
    bool _didSetupConstraints = false;
};
