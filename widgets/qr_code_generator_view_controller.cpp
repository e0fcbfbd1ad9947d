/*
 * Shows the QR code of a stored string on a white screen. loadView builds the root view around the
 * image view. viewDidLoad sets the title, renders the code and gives the image its accessibility
 * label and hint. updateViewConstraints pins the image below the top layout guide. The image view
 * is made lazily, so every method reaches the same instance through QRCodeImageView.
 */
#include "widgets/qr_code_generator_view_controller.h"

#include "platform/kits/qr/qr_code_encoder.h"
#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/controls/color.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/screen.h"

#include <QPixmap>

namespace {

// Distance in points from the bottom of the top layout guide to the top of the code.
constexpr double kCodeTop = 100;
constexpr auto kCodePictureName = "取货码二维码";

} // namespace

void QRCodeGeneratorViewController::loadView() {
    auto* root = new ui::View(ui::Screen::mainScreen().bounds());
    root->setBackgroundColor(ui::Color::whiteColor());
    root->addSubview(QRCodeImageView());
    setView(root);
}

void QRCodeGeneratorViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("商品领取码"));
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(QString()));
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    QRCodeImageView()->setImage(QPixmap::fromImage(generateQRCode()));
    // Read out as what it is, with the code itself for one who cannot scan it.
    ui::setAccessibilityLabel(QRCodeImageView(), QString::fromUtf8(kCodePictureName));
    ui::setAccessibilityHint(QRCodeImageView(), _QRCodeString);
}

void QRCodeGeneratorViewController::updateViewConstraints() {
    // The constraints are added once; the flag keeps later update passes from adding them again
    // before the base update runs.
    if (!_didSetupConstraints) {
        ui::makeConstraints(QRCodeImageView(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(topLayoutGuide()->bottom()).offset(kCodeTop);
            make.centerX.equalTo(view());
            make.size.equalTo(QSizeF(kCodeSide, kCodeSide));
        });
        _didSetupConstraints = true;
    }
    ui::ViewController::updateViewConstraints();
}

ui::ImageView* QRCodeGeneratorViewController::QRCodeImageView() {
    if (!_QRCodeImageView) {
        _QRCodeImageView = new ui::ImageView();
        _QRCodeImageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _QRCodeImageView;
}

QImage QRCodeGeneratorViewController::generateQRCode() const {
    // kCodeSide is passed as the pixel size, matching the 200-point square the constraints give
    // the view.
    return kits::QRCodeEncoder::imageOfString(_QRCodeString, int(kCodeSide));
}
