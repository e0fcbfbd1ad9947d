/*
 * Declares the goods detail controller, which is also its own carousel data source, web view
 * delegate and motion responder, so the picture carousel, the HTML detail and device shakes all
 * call back into this one object. Its state is a few plain values: the product id set by the
 * opener, the product and trigger maps, the image URL list and a fetching flag. Alongside them sit
 * QPointer references to the stacked subviews, which read back as null once a view is destroyed.
 * The recruit bar and the two handshake overlays are held as ui::StrongView instead, and each
 * keeps its own stored constraint sets. Server replies reach the handle…WithInfoDict methods as a
 * raw QVariant.
 */
#pragma once

#include "goods/snatch_detail_appraise_view.h"
#include "goods/snatch_detail_attention_view.h"
#include "goods/snatch_detail_blocks.h"
#include "goods/snatch_detail_business_views.h"
#include "goods/snatch_detail_handshake_views.h"
#include "platform/ui/controls/shake.h"
#include "platform/ui/controls/tap_gesture_recognizer.h"
#include "platform/ui/core/strong_view.h"
#include "platform/ui/core/view_controller.h"
#include "platform/ui/lists/image_carousel.h"
#include "platform/ui/lists/scroll_view.h"
#include "platform/ui/page/web_view.h"
#include "service/api_model.h"

#include <QPointer>
#include <QStringList>
#include <QVariantMap>

// The goods detail page ("商品详情"): one product with its pictures, prices, counts, merchant, job
// offer, purchase notes, HTML detail and reviews, stacked in a scroll view. From here the user follows
// and shares the product, opens or calls its merchant, opens the job offer and the full reviews, and,
// from the start time on, snatches the product by shaking and goes on to the order confirmation.
// Openers create it, set the product id and push it.
class SnatchGoodsDetailViewController : public ui::ViewController,
                                        public ui::ImageCarouselDataSource,
                                        public ui::WebViewDelegate,
                                        public ui::MotionResponder {
    Q_OBJECT

public:
    static constexpr double kWebViewInitialHeight = 568;

    [[nodiscard]] const QString& productId() const { return _productId; }
    // Must be called before the page's view loads.
    void setProductId(const QString& productId) { _productId = productId; }
    [[nodiscard]] const QString& snatchProductImageUrl() const { return _snatchProductImageUrl; }
    void setSnatchProductImageUrl(const QString& url) { _snatchProductImageUrl = url; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void updateViewConstraints() override;

    // The product.
    void startFetchingProductInfoFromServer();
    // Takes the raw reply; productInfo() below exposes the map kept in _productInfo.
    void handleProductInfoWithInfoDict(const QVariant& reply);
    // Returns a reference into the controller, so it is only valid while the controller is alive.
    [[nodiscard]] const QVariantMap& productInfo() const { return _productInfo; }

    // Following and sharing.
    void handleConcernBarButton();
    // The follow state travels with the reply, so the handler gets both in one call.
    void handleFollowProductWithInfoDictWithFollowState(const QVariant& reply, bool followState);
    void handleShareBarButton();

    // Links to the merchant, its job offer and the full reviews.
    void handleBusinessProfileClickZone();
    void handlePhoneButton();
    void handleBusinessRecruitBar();
    void handleAppraiseLoadMore();

    // The snatch.
    void updateSnatchButton();
    [[nodiscard]] bool shouldGoToLoginViewController();
    void handleTriggerButton();
    void addHandShakeViewToSuperview();
    void removeHandShakeViewFromSuperview();
    void handleHandShakeButton();
    void handleHandShakeViewBGTapGesture(ui::TapGestureRecognizer* recognizer);
    // The three motion overrides come from ui::MotionResponder and are how a shake reaches this
    // page.
    void motionBeganWithEvent(ui::EventSubtype motion, const ui::MotionEvent& event) override;
    void motionEndedWithEvent(ui::EventSubtype motion, const ui::MotionEvent& event) override;
    void motionCancelledWithEvent(ui::EventSubtype motion, const ui::MotionEvent& event) override;
    void fetchTriggerInfoFromServer();
    void handleReceivedInfoWithInfoDict(const QVariant& reply);
    void addHandShakeSuccessViewToSuperview();
    void removeHandShakeSuccessViewFromSuperview();
    void handleNextStepButton();
    // Reads _isFetchingFromServer, which starts false.
    [[nodiscard]] bool isFetchingFromServer() const { return _isFetchingFromServer; }
    [[nodiscard]] const QVariantMap& triggerInfoDict() const { return _triggerInfoDict; }

    // The views.
    [[nodiscard]] ui::ScrollView* scrollView();
    [[nodiscard]] ui::View* contentView();
    // Returns the stored QPointer directly, so it yields nullptr once the button has been
    // destroyed; the same holds for shareButton.
    [[nodiscard]] ui::Button* starButton() const { return _weakStarButton; }
    [[nodiscard]] ui::Button* shareButton() const { return _shareButton; }
    [[nodiscard]] ui::ImageCarousel* carouselView();
    [[nodiscard]] SnatchDetailProfileView* profileView();
    [[nodiscard]] SnatchDetailSnatchView* snatchView();
    [[nodiscard]] SnatchDetailGuaranteeView* guaranteeView();
    [[nodiscard]] SnatchDetailBusinessBarView* businessBarView();
    [[nodiscard]] SnatchDetailBusinessProfileView* businessProfileView();
    [[nodiscard]] SnatchDetailBusinessRecruitBar* businessRecruitBar();
    [[nodiscard]] SnatchDetailAttentionBarView* attentionBarView();
    [[nodiscard]] SnatchDetailAttentionView* attentionView();
    [[nodiscard]] SnatchDetailAttentionBarView* businessDetailBarView();
    [[nodiscard]] ui::WebView* webView();
    [[nodiscard]] SnatchDetailAttentionBarView* appraiseBar();
    [[nodiscard]] SnatchDetailAppraiseView* appraiseView();
    [[nodiscard]] SnatchDetailHandshakeView* handShakeView();
    [[nodiscard]] SnatchDetailHandshakeSuccessView* handShakeSuccessView();
    // Both visibility queries are const and take no arguments, so they answer from the
    // controller's current state only.
    [[nodiscard]] bool isHandShakeViewShown() const;
    [[nodiscard]] bool isHandShakeSuccessViewShown() const;

    // The carousel's pictures and the web view's loads.
    int numberOfItemsInCarousel(ui::ImageCarousel* carousel) override;
    void carouselSetUpImageViewAtIndex(ui::ImageCarousel* carousel, ui::ImageView* imageView,
                                       int index) override;
    void webViewDidFinishLoad(ui::WebView* webView) override;
    // Returns whether the web view may go on with loading the given URL.
    bool webViewShouldStartLoadWithRequest(ui::WebView* webView, const QUrl& url) override;

private:
    void setUpNavigationItems();
    void updateNameLabel();
    void updateSaleTitleLabel();
    void updateMoneyLabel();
    void updateOldMoneyLabel();
    void updateRemainsLabel();
    void updateSoldLabel();
    void updateAttention();
    void updateWebView();
    void updateCarouselView();
    void updateBusinessProfileView();
    void updateBusinessRecruitBar();
    void checkIsConcernOrNot();
    void updateConstraintsNow();
    [[nodiscard]] bool hasStarted() const;
    // Returns the map by value, so callers get their own copy rather than a view into
    // _productInfo.
    [[nodiscard]] QVariantMap business() const;

    QString _productId;
    QString _snatchProductImageUrl;
    APIModel _apiModel;
    // Holds the product from the last handled product reply; _triggerInfoDict below plays the same
    // role for the snatch reply.
    QVariantMap _productInfo;
    QVariantMap _triggerInfoDict;
    QStringList _imageUrls;
    bool _isFetchingFromServer = false;

    // QPointer does not own its view; it only turns null when the view is destroyed, so these
    // fields must be checked before use.
    QPointer<ui::ScrollView> _scrollView;
    QPointer<ui::View> _contentView;
    QPointer<ui::Button> _weakStarButton;
    QPointer<ui::Button> _shareButton;
    QPointer<ui::ImageCarousel> _carouselView;
    QPointer<SnatchDetailProfileView> _profileView;
    QPointer<SnatchDetailSnatchView> _snatchView;
    QPointer<SnatchDetailGuaranteeView> _guaranteeView;
    QPointer<SnatchDetailBusinessBarView> _businessBarView;
    QPointer<SnatchDetailBusinessProfileView> _businessProfileView;
    // The one page section held by ui::StrongView rather than a QPointer, like the two handshake
    // overlays below.
    ui::StrongView<SnatchDetailBusinessRecruitBar> _businessRecruitBar;
    QPointer<SnatchDetailAttentionBarView> _attentionBarView;
    QPointer<SnatchDetailAttentionView> _attentionView;
    QPointer<SnatchDetailAttentionBarView> _businessDetailBarView;
    QPointer<ui::WebView> _webView;
    QPointer<SnatchDetailAttentionBarView> _appraiseBar;
    QPointer<SnatchDetailAppraiseView> _appraiseView;
    ui::StrongView<SnatchDetailHandshakeView> _handShakeView;
    ui::StrongView<SnatchDetailHandshakeSuccessView> _handShakeSuccessView;

    // Two alternative constraint sets for the recruit bar, one for showing it and one for hiding
    // it.
    ui::Constraints _businessRecruitBarShowLayoutConstraints;
    ui::Constraints _businessRecruitBarHideLayoutConstraints;
    // A single constraint for the web view's content height, kept apart from the other sets.
    ui::ConstraintPtr _webViewContentHeightConstraint;
    ui::Constraints _handShakeViewConstraints;
    ui::Constraints _handShakeSuccessViewConstraints;
    bool _didSetupConstraints = false;
};
