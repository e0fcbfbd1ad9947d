/*
 * Builds two full-screen overlays for the snatch flow, each a dimmed backdrop under a rounded
 * white card whose height comes from a vertical chain of its children. Every part is created
 * lazily by its accessor, and the constructor calls the accessors so that all parts join the
 * hierarchy before any layout runs. updateConstraints builds the layout on its first call; later
 * calls run only the base pass. The shake overlay also links a tap on its animation to the
 * platform shake, and sets up a keyboard modal layer. Its owner attaches the button actions and
 * most texts.
 */
#include "goods/snatch_detail_handshake_views.h"

#include "goods/block_label.h"
#include "goods/goods_style.h"
#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/accessibility/modal_layer.h"
#include "platform/ui/accessibility/tap.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/shake.h"
#include "platform/ui/core/constraint_maker.h"
#include "widgets/app_delegate_services.h"

namespace {

// Used on both sides of each card, so on an overlay 375 points wide the card is 375 − 2 × 30 = 315
// points wide.
constexpr double kCardSideInset = 30;

constexpr double kShakeCardRadius = 5;
constexpr double kShakeSpacing = 12;
// The shake card's height is the chain 12 + 100 + 20 + message + 6 + hint + 20 + 30 + 12, that is
// 200 points plus the heights of the two labels.
constexpr double kShakeImageSize = 100;
constexpr double kShakeGap = 20;
constexpr double kLabelFontSize = 14;
constexpr double kHintGap = 6;
constexpr double kHintFontSize = 12;
// %1 is filled with the shake shortcut, written as the platform's native key text.
constexpr auto kHintFormat = "电脑上：点击上方图片或按 %1";
constexpr auto kShakeActionName = "摇一摇";
constexpr QSizeF kButtonSize{100, 30};
constexpr auto kCancelTitle = "取消";
constexpr auto kAnimationName = "handshake";
constexpr auto kAnimationType = "gif";

constexpr double kSuccessCardRadius = 6;
// The success card's height is 50 + title + 10 + picture + 12 + description + 20 + 30 + 20, that
// is 142 points plus the three content heights.
constexpr double kSuccessTitleTop = 50;
constexpr double kSuccessTitleFontSize = 18;
constexpr double kImageBelowTitle = 10;
constexpr double kDescBelowImage = 12;
constexpr double kDescSideInset = 10;
constexpr double kDescFontSize = 12;
constexpr double kNextBelowDesc = 20;
constexpr double kNextBottom = 20;
constexpr double kNextRadius = 6;
constexpr auto kNextStepTitle = "下一步";
constexpr auto kElephant = "Elephant";

// Autoresizing is off, so only the constraints from placeBackdropAndCard size it. Its alpha lets
// the page show through while it still covers the whole overlay.
ui::View* makeBackdrop() {
    auto* backdrop = new ui::View();
    backdrop->setBackgroundColor(GoodsStyle::backdrop());
    backdrop->setAlpha(GoodsStyle::kBackdropAlpha);
    backdrop->setTranslatesAutoresizingMaskIntoConstraints(false);
    return backdrop;
}

// Clipping keeps the children inside the rounded corners. The radius is the only difference
// between the two cards: 5 for the shake card, 6 for the success card.
ui::View* makeCard(double radius) {
    auto* card = new ui::View();
    card->setBackgroundColor(GoodsStyle::white());
    card->setCornerRadius(radius);
    card->setClipsToBounds(true);
    card->setTranslatesAutoresizingMaskIntoConstraints(false);
    return card;
}

// The backdrop on the overlay's edges and the card centred with 30 points at each side.
void placeBackdropAndCard(ui::View* overlay, ui::View* backdrop, ui::View* card) {
    ui::makeConstraints(backdrop, [overlay](ui::ConstraintMaker& make) { make.edges.equalTo(overlay); });
    // Only the centre and the side edges are fixed here. The card's height is left to the chain of
    // its children, which ends at the card's bottom.
    ui::makeConstraints(card, [overlay](ui::ConstraintMaker& make) {
        make.center.equalTo(overlay);
        make.leading.equalTo(overlay).offset(kCardSideInset);
        make.trailing.equalTo(overlay).offset(-kCardSideInset);
    });
}

} // namespace

// Subviews are added here, before any layout pass, because the constraints in updateConstraints
// tie them to mainView and to the overlay and need them in one hierarchy.
SnatchDetailHandshakeView::SnatchDetailHandshakeView(const QRectF& frame)
    : ui::View(frame) {
    addSubview(backgroundView());
    addSubview(mainView());
    mainView()->addSubview(handShakeImageView());
    mainView()->addSubview(handShakeLabel());
    mainView()->addSubview(handShakeHintLabel());
    mainView()->addSubview(handShakeButton());
    ui::addAccessibilityCustomAction(mainView(), QString::fromUtf8(kShakeActionName),
                                     [] { ui::Shake::shake(); });
    // "取消" has the keyboard, so that Return does not snatch by surprise; Escape cancels.
    ui::setModalLayer(
        this, [this] { return handShakeButton(); }, [this] { ui::deliverTap(handShakeButton()); });
}

// Each accessor builds its part on the first call and returns the same pointer afterwards. The
// constructor's calls are what create them all.
ui::View* SnatchDetailHandshakeView::backgroundView() {
    if (!_backgroundView) {
        _backgroundView = makeBackdrop();
    }
    return _backgroundView;
}

ui::View* SnatchDetailHandshakeView::mainView() {
    if (!_mainView) {
        _mainView = makeCard(kShakeCardRadius);
    }
    return _mainView;
}

ui::ImageView* SnatchDetailHandshakeView::handShakeImageView() {
    if (!_handShakeImageView) {
        _handShakeImageView = new ui::ImageView();
        // The animation file is looked up by name and type. It plays only between
        // handShakeImageViewStartAnimating and handShakeImageViewStopAnimating, which the owner
        // calls when it shows and hides the overlay.
        _handShakeImageView->setAnimationFile(
            ui::pathForResourceOfType(QLatin1String(kAnimationName), QLatin1String(kAnimationType)));
        _handShakeImageView->setTranslatesAutoresizingMaskIntoConstraints(false);
        // A tap on the animation shakes. The accessibility label gives the image the same name as
        // the card's shake action.
        ui::Shake::shakeOnTap(_handShakeImageView);
        ui::setAccessibilityLabel(_handShakeImageView, QString::fromUtf8(kShakeActionName));
    }
    return _handShakeImageView;
}

ui::Label* SnatchDetailHandshakeView::handShakeLabel() {
    if (!_handShakeLabel) {
        _handShakeLabel = makeBlockLabel(GoodsStyle::font(kLabelFontSize), GoodsStyle::black());
    }
    return _handShakeLabel;
}

ui::Button* SnatchDetailHandshakeView::handShakeButton() {
    if (!_handShakeButton) {
        // A plain system button with a fixed title. The owner attaches its tap action; the modal
        // layer gives it focus and taps it on Escape.
        _handShakeButton = new ui::Button(ui::ButtonType::System);
        _handShakeButton->setTitleForState(QString::fromUtf8(kCancelTitle), ui::ControlStateNormal);
        _handShakeButton->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _handShakeButton;
}

ui::Label* SnatchDetailHandshakeView::handShakeHintLabel() {
    if (!_handShakeHintLabel) {
        _handShakeHintLabel = makeBlockLabel(GoodsStyle::font(kHintFontSize), GoodsStyle::gray());
        // NativeText writes the shortcut the way the running platform writes key combinations.
        _handShakeHintLabel->setText(
            QString::fromUtf8(kHintFormat).arg(ui::Shake::kShortcut.toString(QKeySequence::NativeText)));
    }
    return _handShakeHintLabel;
}

void SnatchDetailHandshakeView::handShakeImageViewStartAnimating() {
    handShakeImageView()->startAnimating();
}

void SnatchDetailHandshakeView::handShakeImageViewStopAnimating() {
    handShakeImageView()->stopAnimating();
}

void SnatchDetailHandshakeView::updateConstraints() {
    // The flag builds the constraints only once, even though the layout system may call this many
    // times. The base call below runs on every pass.
    if (!_didSetupConstraints) {
        placeBackdropAndCard(this, backgroundView(), mainView());
        ui::makeConstraints(handShakeImageView(), [this](ui::ConstraintMaker& make) {
            make.centerX.equalTo(mainView());
            make.top.equalTo(mainView()).offset(kShakeSpacing);
            make.size.equalTo(QSizeF(kShakeImageSize, kShakeImageSize));
        });
        ui::makeConstraints(handShakeLabel(), [this](ui::ConstraintMaker& make) {
            make.centerX.equalTo(mainView());
            make.top.equalTo(handShakeImageView()->bottom()).offset(kShakeGap);
        });
        ui::makeConstraints(handShakeHintLabel(), [this](ui::ConstraintMaker& make) {
            make.centerX.equalTo(mainView());
            make.top.equalTo(handShakeLabel()->bottom()).offset(kHintGap);
        });
        ui::makeConstraints(handShakeButton(), [this](ui::ConstraintMaker& make) {
            make.centerX.equalTo(mainView());
            make.top.equalTo(handShakeHintLabel()->bottom()).offset(kShakeGap);
            make.size.equalTo(kButtonSize);
            // Pinning the button's bottom to the card closes the chain, so the vertically centred
            // card takes its height from its content.
            make.bottom.equalTo(mainView()).offset(-kShakeSpacing);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

SnatchDetailHandshakeSuccessView::SnatchDetailHandshakeSuccessView() {
    addSubview(backgroundView());
    addSubview(mainView());
    mainView()->addSubview(titleLabel());
    mainView()->addSubview(imageView());
    mainView()->addSubview(descLabel());
    mainView()->addSubview(nextStepButton());
    // The win has no cancel: Escape leaves the card up.
    ui::setModalLayer(this, [this] { return nextStepButton(); });
}

ui::View* SnatchDetailHandshakeSuccessView::backgroundView() {
    if (!_backgroundView) {
        _backgroundView = makeBackdrop();
    }
    return _backgroundView;
}

ui::View* SnatchDetailHandshakeSuccessView::mainView() {
    if (!_mainView) {
        _mainView = makeCard(kSuccessCardRadius);
    }
    return _mainView;
}

ui::Label* SnatchDetailHandshakeSuccessView::titleLabel() {
    if (!_titleLabel) {
        _titleLabel = makeBlockLabel(GoodsStyle::font(kSuccessTitleFontSize), GoodsStyle::black());
    }
    return _titleLabel;
}

ui::ImageView* SnatchDetailHandshakeSuccessView::imageView() {
    if (!_imageView) {
        // No size is given to the picture below, so its height in the chain is whatever the view
        // reports for the named image.
        _imageView = new ui::ImageView(ui::imageNamed(QLatin1String(kElephant)));
        _imageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _imageView;
}

ui::Label* SnatchDetailHandshakeSuccessView::descLabel() {
    if (!_descLabel) {
        _descLabel = makeBlockLabel(GoodsStyle::font(kDescFontSize), GoodsStyle::gray());
        // The text is centred because this label is stretched between both side insets, while the
        // title above is only centred.
        _descLabel->setTextAlignment(ui::TextAlignment::Center);
    }
    return _descLabel;
}

ui::Button* SnatchDetailHandshakeSuccessView::nextStepButton() {
    if (!_nextStepButton) {
        _nextStepButton = new ui::Button(ui::ButtonType::Custom);
        _nextStepButton->setTitleForState(QString::fromUtf8(kNextStepTitle), ui::ControlStateNormal);
        _nextStepButton->titleLabel()->setFont(GoodsStyle::font(kLabelFontSize));
        _nextStepButton->setTitleColorForState(GoodsStyle::white(), ui::ControlStateNormal);
        _nextStepButton->setCornerRadius(kNextRadius);
        _nextStepButton->setClipsToBounds(true);
        // The pink fill is an image made from the colour and set as the normal-state background.
        // The corner radius and clipping round it to 6 points.
        _nextStepButton->setBackgroundImageForState(
            AppDelegateServices::shared().createImageWithColor(GoodsStyle::nextStepPink()),
            ui::ControlStateNormal);
        _nextStepButton->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _nextStepButton;
}

void SnatchDetailHandshakeSuccessView::updateConstraints() {
    if (!_didSetupConstraints) {
        placeBackdropAndCard(this, backgroundView(), mainView());
        ui::makeConstraints(titleLabel(), [this](ui::ConstraintMaker& make) {
            make.centerX.equalTo(mainView());
            make.top.equalTo(mainView()).offset(kSuccessTitleTop);
        });
        ui::makeConstraints(imageView(), [this](ui::ConstraintMaker& make) {
            make.centerX.equalTo(mainView());
            make.top.equalTo(titleLabel()->bottom()).offset(kImageBelowTitle);
        });
        ui::makeConstraints(descLabel(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(imageView()->bottom()).offset(kDescBelowImage);
            // The description spans the card minus 10 points on each side, for example 315 − 20 =
            // 295 points on a 315-point card.
            make.leading.equalTo(mainView()).offset(kDescSideInset);
            make.trailing.equalTo(mainView()).offset(-kDescSideInset);
        });
        ui::makeConstraints(nextStepButton(), [this](ui::ConstraintMaker& make) {
            make.centerX.equalTo(mainView());
            make.top.equalTo(descLabel()->bottom()).offset(kNextBelowDesc);
            make.size.equalTo(kButtonSize);
            // As on the shake card, the bottom pin closes the chain that gives the card its
            // height.
            make.bottom.equalTo(mainView()).offset(-kNextBottom);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}
