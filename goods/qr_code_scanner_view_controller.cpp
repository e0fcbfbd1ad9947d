/*
 * Runs the QR scanner screen: a square preview under the top layout guide, the camera picture
 * placed inside it on each start, and a note shown there when the camera cannot start. The
 * scanner's codeRead signal, connected in the constructor, reaches setCodeInfoString. For
 * non-empty text, it parses a type and an id and pushes the merchant, product or activity detail
 * screen. The camera starts when the view loads and again on each appearance, and it stops when
 * the screen disappears or is destroyed. Every start first stops the previous session.
 */
#include "goods/qr_code_scanner_view_controller.h"

#include "goods/goods_style.h"
#include "goods/snatch_goods_detail_view_controller.h"
#include "merchants/business_detail_view_controller.h"
#include "merchants/found_detail_view_controller.h"
#include "platform/foundation/log.h"
#include "platform/kits/qr/scanner_preview.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/core/screen.h"

namespace {

constexpr auto kTitle = "扫一扫";
constexpr auto kOpenImageTitle = "相册";
constexpr auto kNoCamera = "未找到摄像头\n点右上角的“相册”打开二维码图片";
constexpr double kNoCameraInset = 16;
// Types are compared as text, so "1" matches but "01" does not.
constexpr auto kMerchantType = "1";
constexpr auto kProductType = "2";
constexpr auto kActivityType = "3";

// The value of a "name=value" pair: what follows its last "=", or the whole pair without one.
QString valueOfPair(const QString& pair) {
    // For example, "type=2" gives "2", "a=b=c" gives "c", and "2" without "=" gives "2".
    return pair.split(QLatin1Char('=')).last();
}

} // namespace

QRCodeScannerViewController::QRCodeScannerViewController() {
    // Connected once here, for the whole lifetime of the controller, across every camera session.
    connect(&_scanner, &kits::QRCodeScanner::codeRead, this, &QRCodeScannerViewController::setCodeInfoString);
}

QRCodeScannerViewController::~QRCodeScannerViewController() {
    // Stopping here also deletes the camera picture if one still exists.
    stopQRCodeScanner();
}

void QRCodeScannerViewController::loadView() {
    auto* root = new ui::View(ui::Screen::mainScreen().bounds());
    root->setBackgroundColor(GoodsStyle::pageBackground());
    setView(root);
    root->addSubview(previewView());
    // The note sits inside the preview square and is centred vertically in it.
    previewView()->addSubview(noCameraLabel());
}

ui::View* QRCodeScannerViewController::previewView() {
    if (!_previewView) {
        _previewView = new ui::View();
        _previewView->setBackgroundColor(GoodsStyle::white());
        _previewView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _previewView;
}

ui::Label* QRCodeScannerViewController::noCameraLabel() {
    if (!_noCameraLabel) {
        _noCameraLabel = new ui::Label();
        _noCameraLabel->setText(QString::fromUtf8(kNoCamera));
        _noCameraLabel->setFont(GoodsStyle::noteFont());
        _noCameraLabel->setTextColor(GoodsStyle::noteGray());
        _noCameraLabel->setTextAlignment(ui::TextAlignment::Center);
        _noCameraLabel->setNumberOfLines(0);
        _noCameraLabel->setHidden(true);
        _noCameraLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _noCameraLabel;
}

void QRCodeScannerViewController::updateViewConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(previewView(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(topLayoutGuide()->bottom()).offset(kPreviewInset);
            make.leading.equalTo(view()).offset(kPreviewInset);
            make.trailing.equalTo(view()).offset(-kPreviewInset);
            // Height equals width, so the preview is a square as wide as the screen minus 20 on
            // each side.
            make.height.equalTo(previewView()->widthAnchor());
        });
        ui::makeConstraints(noCameraLabel(), [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(previewView());
            make.leading.equalTo(previewView()).offset(kNoCameraInset);
            make.trailing.equalTo(previewView()).offset(-kNoCameraInset);
        });
        _didSetupConstraints = true;
    }
    ui::ViewController::updateViewConstraints();
}

void QRCodeScannerViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    navigationItem()->setTitle(QString::fromUtf8(kTitle));
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(QString()));
    navigationItem()->setRightBarButtonItem(
        ui::BarButtonItem::withTitle(QString::fromUtf8(kOpenImageTitle), [this] { handleOpenImage(); }));
    updateViewConstraints();
    // Starting both here and in viewDidAppear does no harm, because each start first stops the
    // running session and deletes its picture.
    startQRCodeScanner();
}

void QRCodeScannerViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    startQRCodeScanner();
}

void QRCodeScannerViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    stopQRCodeScanner();
}

void QRCodeScannerViewController::startQRCodeScanner() {
    stopQRCodeScanner();
    const auto error = _scanner.startCamera();
    // The note shows exactly when startCamera returns an error, and a later successful start hides
    // it again.
    noCameraLabel()->setHidden(!error);
    if (error) {
        foundation::log(*error);
        return;
    }
    // The picture's side matches the square; for example, on a 375-wide screen it is 375 - 2 × 20
    // = 335.
    const double side = ui::Screen::mainScreen().bounds().width() - 2 * kPreviewInset;
    auto* preview = new kits::ScannerPreview(previewView());
    preview->setGeometry(0, 0, int(side), int(side));
    // The preview is the receiver, so this connection ends when stopQRCodeScanner deletes the
    // preview.
    connect(&_scanner, &kits::QRCodeScanner::frameCaptured, preview, &kits::ScannerPreview::showFrame);
    preview->show();
    // Kept in a QPointer so the next stop can delete it; the pointer reads null if the preview is
    // deleted in any other way.
    _videoPreviewLayer = preview;
}

void QRCodeScannerViewController::stopQRCodeScanner() {
    _scanner.stop();
    // When no preview exists, data() is null and the delete does nothing; after a deletion, the
    // QPointer reads null.
    delete _videoPreviewLayer.data();
}

void QRCodeScannerViewController::handleOpenImage() {
    _scanner.openImageFile(view());
}

void QRCodeScannerViewController::setCodeInfoString(const QString& text) {
    _codeInfoString = text;
    // Empty text is stored but opens nothing.
    if (!text.isEmpty()) {
        handleWithInfoString(text);
    }
}

void QRCodeScannerViewController::handleWithInfoString(const QString& text) {
    // Only the text after the last "?" counts, split at "&". For example, "a?type=2&id=15" gives
    // the pairs type=2 and id=15, so type "2" with id "15" opens a product. Text without "?" is
    // used whole, and a single pair supplies both the type and the id.
    const QStringList pairs = text.split(QLatin1Char('?')).last().split(QLatin1Char('&'));
    const QString type = valueOfPair(pairs.first());
    const QString id = valueOfPair(pairs.last());
    ui::ViewControllerPtr screen;
    if (type == QLatin1String(kMerchantType)) {
        auto merchant = ui::ViewController::create<BusinessDetailViewController>();
        merchant->setBuidString(id);
        screen = merchant;
    } else if (type == QLatin1String(kProductType)) {
        auto product = ui::ViewController::create<SnatchGoodsDetailViewController>();
        product->setProductId(id);
        screen = product;
    } else if (type == QLatin1String(kActivityType)) {
        auto activity = ui::ViewController::create<FoundDetailViewController>();
        activity->setCurrentActivityId(id);
        screen = activity;
    } else {
        // Any other type pushes nothing.
        return;
    }
    // The detail screen hides the bottom bar; without a navigation controller, nothing is shown.
    screen->setHidesBottomBarWhenPushed(true);
    if (ui::NavigationController* navigation = navigationController()) {
        navigation->pushViewController(screen, true);
    }
}
