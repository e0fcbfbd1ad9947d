/*
 * Shows a merchant's card inside a scrolling root: a white card holding the name, a hint, the QR
 * code and a save button, with the round photo straddling the card's top edge. Each subview is
 * built by its getter on first call and kept, so loadView, viewDidLoad and updateViewConstraints
 * all reach the same instances whichever runs first. viewDidLoad reads the three strings the
 * opener set, starts the photo load and renders the code once into _QRCodeImage. The save button
 * writes that stored image to the photo album and reports the outcome through a prompt.
 */
#include "merchants/business_card_view_controller.h"

#include "merchants/merchant_views.h"
#include "merchants/merchants_style.h"
#include "platform/foundation/settings.h"
#include "platform/kits/photo_album/photo_album.h"
#include "platform/kits/qr/qr_code_encoder.h"
#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/screen.h"
#include "platform/ui/lists/image_loading.h"
#include "platform/ui/lists/scroll_view.h"
#include "widgets/orange_button_view.h"
#include "widgets/prompt_alert.h"

#include <QPixmap>
#include <QUrl>

namespace {

constexpr auto kTitle = "店铺名片";
constexpr auto kHint = "手机扫一扫，最快了解店家商铺！";
constexpr auto kSave = "保存二维码";
constexpr auto kCodeName = "店铺二维码";
constexpr auto kSaved = "保存成功";
// %1 takes the percent-encoded merchant id; the path is appended to the configured web host by
// QRCodeContent.
constexpr auto kScanPath = "/activity/scan?type=1&content=%1";
constexpr double kPhotoSide = 65;
constexpr double kTitleFontSize = 16;
constexpr double kHintFontSize = 14;
constexpr double kCardTop = 50;
constexpr double kCardSide = 30;
constexpr double kCardBottom = 20;
constexpr double kTitleSide = 10;
constexpr double kGap = 20;
constexpr double kHintToCode = 8;
constexpr QSizeF kButtonSize{180, 40};

using MerchantViews::forAutoLayout;
using MerchantViews::makeLabel;

} // namespace

// Every view is added to its superview here, so the constraints made later in
// updateViewConstraints relate views that already share one hierarchy.
void BusinessCardViewController::loadView() {
    ui::View* root =
        MerchantViews::makeScrollingRoot(MerchantsStyle::detailBackground(), scrollView(), contentView());
    setView(root);
    contentView()->addSubview(whiteBackgroundView());
    for (ui::View* view :
         std::initializer_list<ui::View*>{titleLabel(), descLabel(), QRCodeImageView(), orangeButtonView()}) {
        whiteBackgroundView()->addSubview(view);
    }
    // The photo's upper half stands above the card, where a subview of the card would be cut off.
    contentView()->addSubview(photoImageView());
}

void BusinessCardViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle(QString::fromUtf8(kTitle));
    // An empty back title makes the back button of any screen pushed from here show no text.
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(QString()));
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    titleLabel()->setText(_titleString);
    // The placeholder stays visible until the image at the URL has loaded.
    ui::setImageWithURLPlaceholderImage(photoImageView(), QUrl(_photoImageUrlString),
                                        ui::imageNamed(QStringLiteral("ShoppingImagePlaceholder")));
    // The rendered image is kept so the save button writes exactly this image, not whatever the
    // image view shows.
    _QRCodeImage = generateQRCodeWithString(QRCodeContent());
    QRCodeImageView()->setImage(QPixmap::fromImage(_QRCodeImage));
}

QString BusinessCardViewController::QRCodeContent() const {
    // Example: a web host setting "H" and id "a&b" give "H/activity/scan?type=1&content=a%26b";
    // the encoding keeps an "&" or "=" in the id from splitting the query.
    return foundation::Settings::shared().string(QStringLiteral("service/web_host")) +
           QString::fromUtf8(kScanPath).arg(QString::fromLatin1(QUrl::toPercentEncoding(_buidString)));
}

// Static and free of instance state; the side length passed is kCodeSize (200).
QImage BusinessCardViewController::generateQRCodeWithString(const QString& text) {
    return kits::QRCodeEncoder::imageOfString(text, kCodeSize);
}

void BusinessCardViewController::handleSavePhotoButton() {
    // The album reports back later; the weak pointer keeps that callback from holding the screen,
    // and when the screen is gone by then the result is dropped.
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    kits::PhotoAlbum::writeImageToSavedPhotosAlbum(_QRCodeImage, [weak](const QImage&, const QString& error) {
        if (const auto screen = std::static_pointer_cast<BusinessCardViewController>(weak.lock())) {
            screen->imageDidFinishSavingWithError(error);
        }
    });
}

void BusinessCardViewController::imageDidFinishSavingWithError(const QString& error) {
    // An empty error means the write succeeded, so the fixed success text is shown; otherwise the
    // error text itself is the prompt.
    showPromptAlert(error.isEmpty() ? QString::fromUtf8(kSaved) : error);
}

ui::ScrollView* BusinessCardViewController::scrollView() {
    if (!_scrollView) {
        _scrollView = MerchantViews::makeScrollView();
    }
    return _scrollView;
}

ui::View* BusinessCardViewController::contentView() {
    if (!_contentView) {
        _contentView = forAutoLayout(new ui::View());
    }
    return _contentView;
}

ui::View* BusinessCardViewController::whiteBackgroundView() {
    if (!_whiteBackgroundView) {
        _whiteBackgroundView = forAutoLayout(new ui::View());
        _whiteBackgroundView->setBackgroundColor(MerchantsStyle::white());
    }
    return _whiteBackgroundView;
}

PhotoMaskImageView* BusinessCardViewController::photoImageView() {
    if (!_photoImageView) {
        // The same 65-point side is given to the mask and, in updateViewConstraints, to the view's
        // size constraint; the two must change together.
        _photoImageView = forAutoLayout(new PhotoMaskImageView(QSizeF(kPhotoSide, kPhotoSide)));
        // Shown until viewDidLoad starts loading the merchant's avatar.
        _photoImageView->setImage(ui::imageNamed(QStringLiteral("ShoppingImagePlaceholder")));
    }
    return _photoImageView;
}

ui::Label* BusinessCardViewController::titleLabel() {
    if (!_titleLabel) {
        _titleLabel = makeLabel(MerchantsStyle::font(kTitleFontSize), MerchantsStyle::orange());
        _titleLabel->setTextAlignment(ui::TextAlignment::Center);
        // Long names wrap to two lines and the rest is cut with an ellipsis at the end.
        _titleLabel->setNumberOfLines(2);
        _titleLabel->setLineBreakMode(ui::LineBreakMode::TruncatingTail);
    }
    return _titleLabel;
}

ui::Label* BusinessCardViewController::descLabel() {
    if (!_descLabel) {
        _descLabel = makeLabel(MerchantsStyle::font(kHintFontSize), MerchantsStyle::gray());
        _descLabel->setText(QString::fromUtf8(kHint));
    }
    return _descLabel;
}

ui::ImageView* BusinessCardViewController::QRCodeImageView() {
    if (!_QRCodeImageView) {
        _QRCodeImageView = forAutoLayout(new ui::ImageView());
        // The code is an image with no text, so the label gives it a spoken name.
        ui::setAccessibilityLabel(_QRCodeImageView, QString::fromUtf8(kCodeName));
    }
    return _QRCodeImageView;
}

OrangeButtonView* BusinessCardViewController::orangeButtonView() {
    if (!_orangeButtonView) {
        _orangeButtonView = forAutoLayout(new OrangeButtonView());
        _orangeButtonView->orangeButton()->setTitleForState(QString::fromUtf8(kSave), ui::ControlStateNormal);
        _orangeButtonView->orangeButton()->addActionForControlEvents([this] { handleSavePhotoButton(); },
                                                                     ui::ControlEventTouchUpInside);
    }
    return _orangeButtonView;
}

void BusinessCardViewController::updateViewConstraints() {
    // Constraints are made on the first pass only; later passes only run the base implementation.
    if (!_didSetupConstraints) {
        MerchantViews::pinScrollingContent(this, scrollView(), contentView());
        ui::View* card = whiteBackgroundView();
        ui::makeConstraints(card, [this](ui::ConstraintMaker& make) {
            make.top.equalTo(contentView()).offset(kCardTop);
            make.left.equalTo(contentView()).offset(kCardSide);
            make.right.equalTo(contentView()).offset(-kCardSide);
            make.bottom.equalTo(contentView()).offset(-kCardBottom);
        });
        // Centring the photo on the card's top edge puts half of it (32.5 of 65 points) above the
        // card, inside the 50-point kCardTop margin, leaving 17.5 points above the photo.
        ui::makeConstraints(photoImageView(), [card](ui::ConstraintMaker& make) {
            make.size.equalTo(QSizeF(kPhotoSide, kPhotoSide));
            make.centerX.equalTo(card);
            make.centerY.equalTo(card->top());
        });
        // The title starts 20 points below the photo's bottom, that is 52.5 points below the
        // card's top edge.
        ui::makeConstraints(titleLabel(), [this, card](ui::ConstraintMaker& make) {
            make.left.equalTo(card).offset(kTitleSide);
            make.right.equalTo(card).offset(-kTitleSide);
            make.top.equalTo(photoImageView()->bottom()).offset(kGap);
        });
        ui::makeConstraints(descLabel(), [this, card](ui::ConstraintMaker& make) {
            make.centerX.equalTo(card);
            make.top.equalTo(titleLabel()->bottom()).offset(kGap);
        });
        ui::makeConstraints(QRCodeImageView(), [this, card](ui::ConstraintMaker& make) {
            make.centerX.equalTo(card);
            make.top.equalTo(descLabel()->bottom()).offset(kHintToCode);
            // Width tied to height keeps the code square whatever height the layout gives it.
            make.width.equalTo(QRCodeImageView()->heightAnchor());
        });
        // With the button's bottom pinned 20 points above the card's bottom, the vertical chain
        // from the photo down to the button fixes the card's height, and so the content height.
        ui::makeConstraints(orangeButtonView(), [this, card](ui::ConstraintMaker& make) {
            make.centerX.equalTo(card);
            make.size.equalTo(kButtonSize);
            make.top.equalTo(QRCodeImageView()->bottom()).offset(kGap);
            make.bottom.equalTo(card).offset(-kGap);
        });
        _didSetupConstraints = true;
    }
    ui::ViewController::updateViewConstraints();
}
