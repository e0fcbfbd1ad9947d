/*
 * Drives the goods detail page: it lays out a long scroll of stacked blocks, fills them from a
 * product-info reply, and runs the snatch. In the snatch, a signed-in user opens a shake overlay
 * once the start time has passed; the end of a shake sends the snatch request, and a win swaps in
 * a success overlay that leads to the order page. One shared API model carries every request in
 * turn: an endpoint is chosen, parameters are set, and a handler bound to the page receives the
 * reply. Views are built lazily by their accessors. updateViewConstraints builds the fixed layout
 * once, and on every pass installs the sets that depend on which overlays are up and whether the
 * job bar is on the page. _productInfo holds the latest successful reply, and every update method
 * reads from it.
 */
#include "goods/snatch_goods_detail_view_controller.h"

#include "account/new_login_view_controller.h"
#include "goods/goods_style.h"
#include "goods/page_layout.h"
#include "goods/snatch_detail_appraise_view_controller.h"
#include "merchants/business_detail_view_controller.h"
#include "merchants/business_recruit_detail_view_controller.h"
#include "orders/confirm_bill_view_controller.h"
#include "platform/foundation/date_format.h"
#include "platform/foundation/log.h"
#include "platform/foundation/values.h"
#include "platform/kits/sharing/share_kit.h"
#include "platform/kits/url_opener/url_opener.h"
#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/progress_overlay.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/layout_constraint.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/core/screen.h"
#include "platform/ui/core/while_view_loaded.h"
#include "platform/ui/lists/image_loading.h"
#include "service/service_reply.h"
#include "widgets/app_delegate_services.h"
#include "widgets/contact_link.h"
#include "widgets/money_text.h"
#include "widgets/orange_navigation_bar.h"
#include "widgets/prompt_alert.h"
#include "widgets/share_result_log.h"

#include <QDateTime>

namespace {

constexpr auto kTitle = "商品详情";
// What the bar's icons are read out as.
constexpr auto kFollowName = "关注";
constexpr auto kShareName = "分享";
// The shake card's backdrop closes it.
constexpr auto kCloseName = "关闭";
constexpr auto kAttentionTitle = "购买须知";
constexpr auto kBusinessTitle = "商家信息";
constexpr auto kDetailTitle = "商品详情";
constexpr auto kAppraiseTitle = "评价";
// %1 takes the product name; the result is used as both the share title and the share text.
constexpr auto kShareFormat = "%1-Quellary";
// %1 takes the merchant's trimmed phone number.
constexpr auto kTelFormat = "tel://%1";
constexpr auto kFollowed = "关注成功";
constexpr auto kUnfollowed = "取消关注成功";
constexpr auto kWaitingTitle = "即将开抢";
constexpr auto kRunningTitle = "抢购";
constexpr auto kShakeHint = "摇一摇免费抢购商品，每人1次机会";
constexpr auto kSnatching = "正在努力抢ing...";
constexpr auto kCancelTitle = "取消";
constexpr auto kSuccessTitle = "恭喜你，抢购成功啦！";
constexpr auto kSuccessHint = "温馨提示：请点击“下一步”按钮，前往下单";

// The carousel is the only block given a fixed height. The web view's height follows its content,
// and the other blocks get no height here.
constexpr double kCarouselHeight = 185;
constexpr double kGap = 1;
constexpr QRectF kStarFrame{0, 0, 20, 20};
constexpr QRectF kShareFrame{0, 0, 18, 18};
constexpr double kBarItemSpace = 12;

// Looks up `key` as a Latin-1 key and turns the value found into text through foundation::textOf.
QString textOf(const QVariantMap& map, const char* key) {
    return foundation::textOf(map.value(QLatin1String(key)));
}

// Pins `view` below `above` with a 1-point gap, across the content.
void stackBelow(ui::ConstraintMaker& make, ui::View* above, ui::View* content) {
    make.top.equalTo(above->bottom()).offset(kGap);
    make.leading.equalTo(content);
    make.trailing.equalTo(content);
}

} // namespace

// MARK: - Views

void SnatchGoodsDetailViewController::loadView() {
    // The root takes the main screen's bounds. The scroll view fills it and carries one content
    // view that holds every block.
    auto* root = new ui::View(ui::Screen::mainScreen().bounds());
    root->setBackgroundColor(GoodsStyle::pageBackground());
    setView(root);
    root->addSubview(scrollView());
    scrollView()->addSubview(contentView());
    // All thirteen blocks are added before any constraint is made, since the constraints relate
    // them to each other and to the content view. The job bar starts on the page, so the set that
    // shows it applies until a reply without a job removes it.
    for (ui::View* block : std::initializer_list<ui::View*>{
             carouselView(), profileView(), snatchView(), businessBarView(), businessProfileView(),
             businessRecruitBar(), guaranteeView(), attentionBarView(), attentionView(),
             businessDetailBarView(), webView(), appraiseBar(), appraiseView()}) {
        contentView()->addSubview(block);
    }
    // Asks for a constraint pass, so that updateViewConstraints builds the layout.
    root->setNeedsUpdateConstraints();
}

ui::ScrollView* SnatchGoodsDetailViewController::scrollView() {
    if (!_scrollView) {
        _scrollView = forAutoLayout(new ui::ScrollView());
        _scrollView->setShowsHorizontalScrollIndicator(false);
        _scrollView->setShowsVerticalScrollIndicator(false);
    }
    return _scrollView;
}

ui::View* SnatchGoodsDetailViewController::contentView() {
    if (!_contentView) {
        _contentView = forAutoLayout(new ui::View());
        _contentView->setBackgroundColor(GoodsStyle::pageBackground());
    }
    return _contentView;
}

ui::ImageCarousel* SnatchGoodsDetailViewController::carouselView() {
    if (!_carouselView) {
        _carouselView = forAutoLayout(new ui::ImageCarousel());
        // The page feeds the carousel through numberOfItemsInCarousel and
        // carouselSetUpImageViewAtIndex.
        _carouselView->setDataSource(this);
        _carouselView->setPageIndicatorPosition(ui::CarouselPageIndicatorPosition::BottomRight);
    }
    return _carouselView;
}

SnatchDetailProfileView* SnatchGoodsDetailViewController::profileView() {
    if (!_profileView) {
        _profileView = forAutoLayout(new SnatchDetailProfileView());
    }
    return _profileView;
}

SnatchDetailSnatchView* SnatchGoodsDetailViewController::snatchView() {
    if (!_snatchView) {
        _snatchView = forAutoLayout(new SnatchDetailSnatchView());
        _snatchView->snatchButton()->addActionForControlEvents([this] { handleTriggerButton(); },
                                                               ui::ControlEventTouchUpInside);
        // Before the start a signed-in user's tap does nothing: the button is not enabled to a listener.
        ui::setAccessibilityTraits(
            _snatchView->snatchButton(), [weak = std::weak_ptr<ui::ViewController>(weak_from_this())] {
                // The closure holds the page weakly and reports no traits once the page is gone.
                // For example, a signed-in user before rush_time hears "not enabled"; a signed-out
                // user hears nothing extra, because a tap then opens login.
                const auto page = std::static_pointer_cast<SnatchGoodsDetailViewController>(weak.lock());
                return page && !page->hasStarted() && !page->shouldGoToLoginViewController()
                           ? unsigned(ui::AccessibilityTraitNotEnabled)
                           : unsigned(ui::AccessibilityTraitNone);
            });
    }
    return _snatchView;
}

SnatchDetailGuaranteeView* SnatchGoodsDetailViewController::guaranteeView() {
    if (!_guaranteeView) {
        _guaranteeView = forAutoLayout(new SnatchDetailGuaranteeView());
    }
    return _guaranteeView;
}

SnatchDetailBusinessBarView* SnatchGoodsDetailViewController::businessBarView() {
    if (!_businessBarView) {
        _businessBarView = forAutoLayout(new SnatchDetailBusinessBarView());
        _businessBarView->titleLabel()->setText(QString::fromUtf8(kBusinessTitle));
    }
    return _businessBarView;
}

SnatchDetailBusinessProfileView* SnatchGoodsDetailViewController::businessProfileView() {
    if (!_businessProfileView) {
        _businessProfileView = forAutoLayout(new SnatchDetailBusinessProfileView());
        // The invisible zone opens the merchant page and the phone button dials. Both read the
        // merchant map from the latest reply.
        _businessProfileView->clickZoneView()->addActionForControlEvents(
            [this] { handleBusinessProfileClickZone(); }, ui::ControlEventTouchUpInside);
        _businessProfileView->phoneButton()->addActionForControlEvents([this] { handlePhoneButton(); },
                                                                       ui::ControlEventTouchUpInside);
    }
    return _businessProfileView;
}

SnatchDetailBusinessRecruitBar* SnatchGoodsDetailViewController::businessRecruitBar() {
    if (!_businessRecruitBar) {
        // The controller keeps the bar through its owning pointer, so the bar still exists after
        // updateBusinessRecruitBar removes it from the page, and its superview can still be
        // tested.
        auto* bar = forAutoLayout(new SnatchDetailBusinessRecruitBar());
        // Holds the page weakly, so a tap after the page is gone does nothing.
        bar->setArrowClick([weak = std::weak_ptr<ui::ViewController>(weak_from_this())] {
            if (const auto page = std::static_pointer_cast<SnatchGoodsDetailViewController>(weak.lock())) {
                page->handleBusinessRecruitBar();
            }
        });
        _businessRecruitBar.reset(bar);
    }
    return _businessRecruitBar.get();
}

namespace {
// The three section bars are the same view type and differ only in their title.
SnatchDetailAttentionBarView* makeSectionBar(const char* title) {
    auto* bar = forAutoLayout(new SnatchDetailAttentionBarView());
    bar->titleLabel()->setText(QString::fromUtf8(title));
    return bar;
}
} // namespace

SnatchDetailAttentionBarView* SnatchGoodsDetailViewController::attentionBarView() {
    if (!_attentionBarView) {
        _attentionBarView = makeSectionBar(kAttentionTitle);
    }
    return _attentionBarView;
}

SnatchDetailAttentionView* SnatchGoodsDetailViewController::attentionView() {
    if (!_attentionView) {
        _attentionView = forAutoLayout(new SnatchDetailAttentionView());
    }
    return _attentionView;
}

SnatchDetailAttentionBarView* SnatchGoodsDetailViewController::businessDetailBarView() {
    if (!_businessDetailBarView) {
        _businessDetailBarView = makeSectionBar(kDetailTitle);
    }
    return _businessDetailBarView;
}

ui::WebView* SnatchGoodsDetailViewController::webView() {
    if (!_webView) {
        _webView = forAutoLayout(new ui::WebView());
        _webView->setShowsScrollIndicators(false);
        // The page is the web view's delegate: it resizes the web view when loading ends and
        // decides where links go.
        _webView->setDelegate(this);
    }
    return _webView;
}

SnatchDetailAttentionBarView* SnatchGoodsDetailViewController::appraiseBar() {
    if (!_appraiseBar) {
        _appraiseBar = makeSectionBar(kAppraiseTitle);
    }
    return _appraiseBar;
}

SnatchDetailAppraiseView* SnatchGoodsDetailViewController::appraiseView() {
    if (!_appraiseView) {
        _appraiseView = forAutoLayout(new SnatchDetailAppraiseView());
        // The load-more control opens the full reviews page through handleAppraiseLoadMore,
        // holding the page weakly.
        _appraiseView->showLoadMore();
        _appraiseView->setLoadMoreClicked([weak = weak_from_this()] {
            if (const auto page = std::static_pointer_cast<SnatchGoodsDetailViewController>(weak.lock())) {
                page->handleAppraiseLoadMore();
            }
        });
    }
    return _appraiseView;
}

SnatchDetailHandshakeView* SnatchGoodsDetailViewController::handShakeView() {
    if (!_handShakeView) {
        auto* overlay = forAutoLayout(new SnatchDetailHandshakeView());
        // The backdrop takes touches, and the tap recognizer attached to it closes the overlay
        // through handleHandShakeViewBGTapGesture.
        overlay->backgroundView()->setUserInteractionEnabled(true);
        (new ui::TapGestureRecognizer([this](ui::TapGestureRecognizer* recognizer) {
            handleHandShakeViewBGTapGesture(recognizer);
        }))->addToView(overlay->backgroundView());
        ui::setAccessibilityLabel(overlay->backgroundView(), QString::fromUtf8(kCloseName));
        // The cancel button closes the overlay through handleHandShakeButton, which Escape also
        // reaches through the overlay's modal layer.
        overlay->handShakeButton()->addActionForControlEvents([this] { handleHandShakeButton(); },
                                                              ui::ControlEventTouchUpInside);
        // Built once and kept by the controller, so each show reuses the same overlay and its
        // actions.
        _handShakeView.reset(overlay);
    }
    return _handShakeView.get();
}

SnatchDetailHandshakeSuccessView* SnatchGoodsDetailViewController::handShakeSuccessView() {
    if (!_handShakeSuccessView) {
        auto* overlay = forAutoLayout(new SnatchDetailHandshakeSuccessView());
        // Both texts are fixed, so they are set once, here.
        overlay->titleLabel()->setText(QString::fromUtf8(kSuccessTitle));
        overlay->descLabel()->setText(QString::fromUtf8(kSuccessHint));
        overlay->nextStepButton()->addActionForControlEvents([this] { handleNextStepButton(); },
                                                             ui::ControlEventTouchUpInside);
        // The backdrop takes touches so they do not reach the page, but a tap on it keeps the card: a won
        // snatch always leads to "下一步".
        overlay->backgroundView()->setUserInteractionEnabled(true);
        _handShakeSuccessView.reset(overlay);
    }
    return _handShakeSuccessView.get();
}

bool SnatchGoodsDetailViewController::isHandShakeViewShown() const {
    // "Shown" means built and attached. An overlay that was never built counts as hidden, and this
    // check does not create it.
    return _handShakeView && _handShakeView->superview() != nullptr;
}

bool SnatchGoodsDetailViewController::isHandShakeSuccessViewShown() const {
    return _handShakeSuccessView && _handShakeSuccessView->superview() != nullptr;
}

// MARK: - Life cycle

void SnatchGoodsDetailViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setUpNavigationItems();
    // The product request shows a progress overlay and fills the page when its reply arrives.
    startFetchingProductInfoFromServer();
    // The guard for the snatch request starts clear; the product request does not use it.
    _isFetchingFromServer = false;
    appraiseView()->setProductId(_productId);
    // Reviews load through their own request, independent of the product reply.
    appraiseView()->startFetchingBriefCommentFromServer();
}

void SnatchGoodsDetailViewController::setUpNavigationItems() {
    setTitle(QString::fromUtf8(kTitle));
    // An empty back title, so pages pushed from here show no title of this page on their back
    // button.
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(QString()));
    auto* star = new ui::Button(ui::ButtonType::Custom, kStarFrame);
    star->setImageForState(ui::imageNamed(QStringLiteral("StarUnselected")), ui::ControlStateNormal);
    // The selected image marks the followed state, which checkIsConcernOrNot sets from is_follow.
    star->setImageForState(ui::imageNamed(QStringLiteral("StarSelected")), ui::ControlStateSelected);
    star->addActionForControlEvents([this] { handleConcernBarButton(); }, ui::ControlEventTouchUpInside);
    ui::setAccessibilityLabel(star, QString::fromUtf8(kFollowName));
    // Kept so its selection can be updated later; checkIsConcernOrNot tests it before use.
    _weakStarButton = star;
    auto* share = new ui::Button(ui::ButtonType::Custom, kShareFrame);
    share->setImageForState(ui::imageNamed(QStringLiteral("share")), ui::ControlStateNormal);
    share->addActionForControlEvents([this] { handleShareBarButton(); }, ui::ControlEventTouchUpInside);
    ui::setAccessibilityLabel(share, QString::fromUtf8(kShareName));
    // Kept as the anchor for the share sheet.
    _shareButton = share;
    navigationItem()->setRightBarButtonItems({ui::BarButtonItem::withCustomView(star),
                                              ui::BarButtonItem::fixedSpace(kBarItemSpace),
                                              ui::BarButtonItem::withCustomView(share)});
}

void SnatchGoodsDetailViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Restyled on every appearance, not only at load.
    styleOrangeNavigationBarOf(this);
}

void SnatchGoodsDetailViewController::updateConstraintsNow() {
    // Marks the constraints and runs the pass at once, so sets installed or removed take effect
    // before this returns.
    view()->setNeedsUpdateConstraints();
    view()->updateConstraintsIfNeeded();
}

void SnatchGoodsDetailViewController::updateViewConstraints() {
    // The fixed chain is carousel at the top, then profile, snatch, guarantee, merchant bar and
    // merchant profile, each 1 point below the one before.
    if (!_didSetupConstraints) {
        ui::makeConstraints(scrollView(), [this](ui::ConstraintMaker& make) { make.edges.equalTo(view()); });
        pinContentViewInScrollView(contentView(), scrollView());
        ui::View* content = contentView();
        pinAtTopOfContent(carouselView(), content, kCarouselHeight);
        ui::View* above = carouselView();
        for (ui::View* block : std::initializer_list<ui::View*>{profileView(), snatchView(), guaranteeView(),
                                                                businessBarView(), businessProfileView()}) {
            ui::makeConstraints(
                block, [above, content](ui::ConstraintMaker& make) { stackBelow(make, above, content); });
            above = block;
        }
        // Two alternative sets are prepared but not installed. With the job bar, it sits under the
        // merchant profile and the attention bar sits under it. Without it, the attention bar sits
        // directly under the merchant profile.
        _businessRecruitBarShowLayoutConstraints =
            ui::prepareConstraints(businessRecruitBar(), [this, content](ui::ConstraintMaker& make) {
                stackBelow(make, businessProfileView(), content);
            });
        const ui::Constraints barBelowJob =
            ui::prepareConstraints(attentionBarView(), [this, content](ui::ConstraintMaker& make) {
                stackBelow(make, businessRecruitBar(), content);
            });
        _businessRecruitBarShowLayoutConstraints.insert(_businessRecruitBarShowLayoutConstraints.end(),
                                                        barBelowJob.begin(), barBelowJob.end());
        _businessRecruitBarHideLayoutConstraints =
            ui::prepareConstraints(attentionBarView(), [this, content](ui::ConstraintMaker& make) {
                stackBelow(make, businessProfileView(), content);
            });
        // The rest of the chain continues from the attention bar, whichever set places it.
        above = attentionBarView();
        for (ui::View* block : std::initializer_list<ui::View*>{attentionView(), businessDetailBarView(),
                                                                webView(), appraiseBar(), appraiseView()}) {
            ui::makeConstraints(
                block, [above, content](ui::ConstraintMaker& make) { stackBelow(make, above, content); });
            above = block;
        }
        // The single height constraint is kept so that webViewDidFinishLoad can set it to the
        // page's content height.
        _webViewContentHeightConstraint = ui::makeConstraints(webView(), [](ui::ConstraintMaker& make) {
                                              make.height.equalTo(kWebViewInitialHeight);
                                          }).front();
        // Pinning the last block to the content's bottom closes the chain, so the content's
        // height, and with it the scroll range, is the sum of the blocks and gaps.
        ui::makeConstraints(appraiseView(),
                            [content](ui::ConstraintMaker& make) { make.bottom.equalTo(content); });
        _didSetupConstraints = true;
    }
    // Sets made once and kept are installed when their view is shown, once each time.
    const auto install = [](const ui::Constraints& set) {
        // The first constraint stands for its whole set: if it is already active the set is left
        // alone, so repeated passes do not activate it again. An empty set is skipped.
        if (!set.empty() && !set.front()->isActive()) {
            ui::LayoutConstraint::activateConstraints(set);
        }
    };
    // Each overlay's set is made when the overlay is added, and installed here on the pass that
    // follows.
    if (isHandShakeViewShown()) {
        install(_handShakeViewConstraints);
    }
    if (isHandShakeSuccessViewShown()) {
        install(_handShakeSuccessViewConstraints);
    }
    // Once updateBusinessRecruitBar removes the bar, its superview is null and the next pass
    // installs the hide set.
    if (businessRecruitBar()->superview() != nullptr) {
        install(_businessRecruitBarShowLayoutConstraints);
    } else {
        install(_businessRecruitBarHideLayoutConstraints);
    }
    ui::ViewController::updateViewConstraints();
}

// MARK: - The product

void SnatchGoodsDetailViewController::startFetchingProductInfoFromServer() {
    // The token is sent only when the stored user info has one, so a signed-out user still fetches
    // the product.
    const std::optional<QVariantMap> info = _apiModel.loadUserInfo();
    QVariantMap fields{{QStringLiteral("id"), _productId}};
    if (info && info->contains(QStringLiteral("accessToken"))) {
        fields.insert(QStringLiteral("access_token"), textOf(*info, "accessToken"));
    }
    // The endpoint is chosen before the parameters are set on the shared model.
    _apiModel.APIGetProductInfo();
    _apiModel.setParameters(fields);
    // Hidden again at the start of the reply handler, whatever the reply.
    ui::ProgressOverlay::showOnView(view(), true);
    _apiModel.startFetchingFromServerWithHandler(ui::whileViewLoaded(
        this, ui::Hold::Strongly, &SnatchGoodsDetailViewController::handleProductInfoWithInfoDict));
}

void SnatchGoodsDetailViewController::handleProductInfoWithInfoDict(const QVariant& reply) {
    ui::ProgressOverlay::hideAllForView(view(), true);
    const QVariantMap info = foundation::mapValue(reply);
    // On failure the message is shown, and _productInfo and the page keep the last good reply.
    if (!ServiceReply::isSuccess(info)) {
        showPromptAlert(ServiceReply::message(info));
        return;
    }
    _productInfo = foundation::mapValue(info.value(QStringLiteral("product_info")));
    // Each update reads the new _productInfo. This handler runs again after every follow toggle,
    // so each step must bear being repeated.
    updateNameLabel();
    updateSaleTitleLabel();
    updateMoneyLabel();
    updateOldMoneyLabel();
    updateSnatchButton();
    updateRemainsLabel();
    updateSoldLabel();
    updateAttention();
    updateWebView();
    updateCarouselView();
    updateBusinessProfileView();
    updateBusinessRecruitBar();
    checkIsConcernOrNot();
}

void SnatchGoodsDetailViewController::updateNameLabel() {
    profileView()->nameLabel()->setText(textOf(_productInfo, "name"));
}

void SnatchGoodsDetailViewController::updateSaleTitleLabel() {
    profileView()->saleTitleLabel()->setText(textOf(_productInfo, "sale_title"));
}

void SnatchGoodsDetailViewController::updateMoneyLabel() {
    snatchView()->moneyLabel()->setText(MoneyText::yuanWithUnit(_productInfo.value(QStringLiteral("price"))));
}

void SnatchGoodsDetailViewController::updateOldMoneyLabel() {
    snatchView()->oldMoneyLabel()->setText(
        MoneyText::yuanWithUnit(_productInfo.value(QStringLiteral("old_price"))));
}

void SnatchGoodsDetailViewController::updateRemainsLabel() {
    guaranteeView()->remainsLabel()->setText(
        MoneyText::count(_productInfo.value(QStringLiteral("remain_count"))));
}

void SnatchGoodsDetailViewController::updateSoldLabel() {
    guaranteeView()->soldLabel()->setText(MoneyText::count(_productInfo.value(QStringLiteral("sale_count"))));
}

void SnatchGoodsDetailViewController::updateAttention() {
    // Filled only once: later replies, such as those after a follow toggle, leave the existing
    // cells as they are.
    if (!attentionView()->hasData()) {
        attentionView()->createCellViewWithAttentionArray(_productInfo.value(QStringLiteral("attention")));
    }
}

void SnatchGoodsDetailViewController::updateWebView() {
    // The model builds the detail page's address for this product id, and every reply reloads it.
    _apiModel.APIGetProductInfoWithId(_productId);
    webView()->loadRequest(QUrl(_apiModel.urlString()));
}

void SnatchGoodsDetailViewController::updateCarouselView() {
    // Cleared first, so a repeated reply does not add the same pictures twice.
    _imageUrls.clear();
    for (const QVariant& url : foundation::listValue(_productInfo.value(QStringLiteral("pic_urls")))) {
        _imageUrls.append(foundation::textOf(url));
    }
    carouselView()->reloadData();
}

QVariantMap SnatchGoodsDetailViewController::business() const {
    return foundation::mapValue(_productInfo.value(QStringLiteral("business")));
}

void SnatchGoodsDetailViewController::updateBusinessProfileView() {
    const QVariantMap merchant = business();
    businessProfileView()->titleLabel()->setText(textOf(merchant, "shop_name").trimmed());
    businessProfileView()->addressLabel()->setText(textOf(merchant, "address").trimmed());
}

void SnatchGoodsDetailViewController::updateBusinessRecruitBar() {
    const QVariant job = _productInfo.value(QStringLiteral("job_info"));
    // With no job, the bar is removed only if it is still attached, and the layout is redone at
    // once so that the hide set gets installed.
    if (foundation::isNull(job)) {
        if (businessRecruitBar()->superview() != nullptr) {
            businessRecruitBar()->removeFromSuperview();
            updateConstraintsNow();
        }
        return;
    }
    businessRecruitBar()->textLabel()->setText(textOf(foundation::mapValue(job), "requirement"));
}

void SnatchGoodsDetailViewController::checkIsConcernOrNot() {
    if (_weakStarButton) {
        // is_follow picks the star image. The button may already be gone, hence the check.
        _weakStarButton->setSelected(foundation::boolValue(_productInfo.value(QStringLiteral("is_follow"))));
    }
}

int SnatchGoodsDetailViewController::numberOfItemsInCarousel(ui::ImageCarousel* /*carousel*/) {
    return int(_imageUrls.size());
}

void SnatchGoodsDetailViewController::carouselSetUpImageViewAtIndex(ui::ImageCarousel* /*carousel*/,
                                                                    ui::ImageView* imageView, int index) {
    // QStringList::value returns an empty string for an index past the list, giving an empty URL.
    ui::setImageWithURL(imageView, QUrl(_imageUrls.value(index)));
}

void SnatchGoodsDetailViewController::webViewDidFinishLoad(ui::WebView* webView) {
    // The web view's height becomes its content height; for example, a page 2400 points tall makes
    // the block 2400 points tall, so the outer scroll view scrolls the whole page.
    _webViewContentHeightConstraint->setConstant(webView->contentHeight());
    updateConstraintsNow();
}

bool SnatchGoodsDetailViewController::webViewShouldStartLoadWithRequest(ui::WebView* /*webView*/,
                                                                        const QUrl& url) {
    // The detail page stays as it is: its web links open outside the app, other links not at all.
    const QString scheme = url.scheme().toLower();
    // The scheme is lowercased, so HTTPS links open outside the app as well.
    if (scheme == u"http" || scheme == u"https") {
        kits::UrlOpener::openURL(url.toString());
    }
    return false;
}

// MARK: - Following and sharing

void SnatchGoodsDetailViewController::handleConcernBarButton() {
    // Signed-out users are sent to login instead of following.
    if (shouldGoToLoginViewController()) {
        NewLoginViewController::pushFromViewController(this);
        return;
    }
    const QVariantMap info = _apiModel.loadUserInfo().value_or(QVariantMap{});
    // The request asks for the opposite state: a product that is followed (true) sends is_follow
    // 0, and one that is not followed sends 1.
    const bool followState = foundation::boolValue(_productInfo.value(QStringLiteral("is_follow")));
    _apiModel.APIFollowProduct();
    _apiModel.setParameters({{QStringLiteral("access_token"), textOf(info, "accessToken")},
                             {QStringLiteral("product_id"), _productId},
                             {QStringLiteral("is_follow"), followState ? 0 : 1}});
    _apiModel.startFetchingFromServerWithHandler(
        ui::whileViewLoaded(this, ui::Hold::Strongly,
                            [followState](SnatchGoodsDetailViewController& page, const QVariant& reply) {
                                page.handleFollowProductWithInfoDictWithFollowState(reply, followState);
                            }));
}

void SnatchGoodsDetailViewController::handleFollowProductWithInfoDictWithFollowState(const QVariant& reply,
                                                                                     bool followState) {
    const QVariantMap info = foundation::mapValue(reply);
    if (ServiceReply::isSuccess(info)) {
        // The old state picks the message, so a product that was followed reports the unfollow.
        showPromptAlert(QString::fromUtf8(followState ? kUnfollowed : kFollowed));
    } else {
        showPromptAlert(ServiceReply::message(info));
    }
    // The product is fetched again after both success and failure, which refreshes the star from
    // the server's is_follow.
    startFetchingProductInfoFromServer();
}

void SnatchGoodsDetailViewController::handleShareBarButton() {
    const QString text = QString::fromUtf8(kShareFormat).arg(textOf(_productInfo, "name"));
    kits::ShareContent content;
    content.content = text;
    content.image = kits::ShareKit::imageWithUrl(_snatchProductImageUrl);
    content.title = text;
    content.url = APIModel::APIShareGiftURLWithId(_productId);
    content.mediaType = kits::kShareMediaTypeNews;
    kits::ShareContainer container = kits::ShareKit::container();
    // The sheet is anchored at the share button, with its arrow pointing up.
    container.setIPadContainerWithViewArrowDirect(_shareButton, kits::kShareArrowDirectionUp);
    kits::ShareKit::showShareActionSheet(container, {}, content, true, {}, {}, logShareResult);
}

// MARK: - Merchant, job offer, reviews

void SnatchGoodsDetailViewController::handleBusinessProfileClickZone() {
    auto merchant = ui::ViewController::create<BusinessDetailViewController>();
    // The merchant page gets the business map from the latest reply. With no navigation
    // controller, nothing is pushed.
    merchant->setBusinessInfoDict(business());
    if (ui::NavigationController* navigation = navigationController()) {
        navigation->pushViewController(merchant, true);
    }
}

void SnatchGoodsDetailViewController::handlePhoneButton() {
    const QString tel = textOf(business(), "tel").trimmed();
    if (!tel.isEmpty()) {
        openContactLink(QString::fromUtf8(kTelFormat).arg(tel));
    }
}

void SnatchGoodsDetailViewController::handleBusinessRecruitBar() {
    auto job = ui::ViewController::create<BusinessRecruitDetailViewController>();
    // The job id comes from the same job_info map whose presence keeps the bar on the page.
    job->viewModel()->setJobId(
        textOf(foundation::mapValue(_productInfo.value(QStringLiteral("job_info"))), "id"));
    if (ui::NavigationController* navigation = navigationController()) {
        navigation->pushViewController(job, true);
    }
}

void SnatchGoodsDetailViewController::handleAppraiseLoadMore() {
    auto reviews = ui::ViewController::create<SnatchDetailAppraiseViewController>();
    reviews->setProductId(_productId);
    if (ui::NavigationController* navigation = navigationController()) {
        navigation->pushViewController(reviews, true);
    }
}

// MARK: - The snatch

bool SnatchGoodsDetailViewController::hasStarted() const {
    // rush_time is read as seconds since 1970. Because the test is >=, the snatch counts as
    // started from that very instant.
    const double start = foundation::doubleValue(_productInfo.value(QStringLiteral("rush_time")));
    return QDateTime::currentDateTime() >= foundation::DateFormatter::dateWithTimeIntervalSince1970(start);
}

void SnatchGoodsDetailViewController::updateSnatchButton() {
    ui::Button* button = snatchView()->snatchButton();
    // Before the start, only the title changes. The running colours and the white title are set
    // once a reply finds that the start has passed.
    if (!hasStarted()) {
        button->setTitleForState(QString::fromUtf8(kWaitingTitle), ui::ControlStateNormal);
        return;
    }
    const AppDelegateServices& delegate = AppDelegateServices::shared();
    snatchView()->setSnatchButtonSelectedBackgroundImage(
        delegate.createImageWithColor(GoodsStyle::snatchRunningSelected()));
    snatchView()->setSnatchButtonNormalBackgroundImage(
        delegate.createImageWithColor(GoodsStyle::snatchRunningNormal()));
    button->setTitleColorForState(GoodsStyle::white(), ui::ControlStateNormal);
    button->setTitleForState(QString::fromUtf8(kRunningTitle), ui::ControlStateNormal);
}

bool SnatchGoodsDetailViewController::shouldGoToLoginViewController() {
    const std::optional<QVariantMap> info = _apiModel.loadUserInfo();
    return !info || textOf(*info, "accessToken").isEmpty();
}

void SnatchGoodsDetailViewController::handleTriggerButton() {
    // A signed-out user's tap always opens login. A signed-in user's tap does nothing before the
    // start, and opens the shake overlay after it.
    if (shouldGoToLoginViewController()) {
        NewLoginViewController::pushFromViewController(this);
        return;
    }
    if (hasStarted()) {
        addHandShakeViewToSuperview();
    }
}

void SnatchGoodsDetailViewController::addHandShakeViewToSuperview() {
    // A second tap while the overlay is up does nothing.
    if (isHandShakeViewShown()) {
        return;
    }
    SnatchDetailHandshakeView* overlay = handShakeView();
    // The shake hint is set on every show, replacing any failure message left from an earlier try.
    overlay->handShakeLabel()->setText(QString::fromUtf8(kShakeHint));
    // Added before its constraints are prepared, because they tie its edges to the root view.
    view()->addSubview(overlay);
    _handShakeViewConstraints =
        ui::prepareConstraints(overlay, [this](ui::ConstraintMaker& make) { make.edges.equalTo(view()); });
    overlay->handShakeImageViewStartAnimating();
    // Runs the pass now, so updateViewConstraints installs the overlay's new set.
    updateConstraintsNow();
}

void SnatchGoodsDetailViewController::removeHandShakeViewFromSuperview() {
    if (!isHandShakeViewShown()) {
        return;
    }
    handShakeView()->handShakeImageViewStopAnimating();
    // Deactivated before removal; the next show prepares a new set.
    ui::LayoutConstraint::deactivateConstraints(_handShakeViewConstraints);
    handShakeView()->removeFromSuperview();
}

void SnatchGoodsDetailViewController::handleHandShakeButton() {
    // Dismisses only while the button reads the cancel title.
    if (handShakeView()->handShakeButton()->titleForState(ui::ControlStateNormal) ==
        QString::fromUtf8(kCancelTitle)) {
        removeHandShakeViewFromSuperview();
    }
}

void SnatchGoodsDetailViewController::handleHandShakeViewBGTapGesture(ui::TapGestureRecognizer* recognizer) {
    // Only a finished tap closes the overlay.
    if (recognizer->state() == ui::GestureRecognizerState::Ended) {
        removeHandShakeViewFromSuperview();
    }
}

void SnatchGoodsDetailViewController::motionBeganWithEvent(ui::EventSubtype motion,
                                                           const ui::MotionEvent& /*event*/) {
    // A shake counts only while the shake overlay is up and no snatch request is pending. The
    // start and the cancel of a shake only log.
    if (motion == ui::EventSubtype::MotionShake && isHandShakeViewShown() && !_isFetchingFromServer) {
        foundation::log(QStringLiteral("shake began"));
    }
}

void SnatchGoodsDetailViewController::motionEndedWithEvent(ui::EventSubtype motion,
                                                           const ui::MotionEvent& /*event*/) {
    if (motion == ui::EventSubtype::MotionShake && isHandShakeViewShown() && !_isFetchingFromServer) {
        // Only the end of a shake sends the snatch request.
        fetchTriggerInfoFromServer();
        foundation::log(QStringLiteral("shake end."));
    }
}

void SnatchGoodsDetailViewController::motionCancelledWithEvent(ui::EventSubtype motion,
                                                               const ui::MotionEvent& /*event*/) {
    if (motion == ui::EventSubtype::MotionShake && isHandShakeViewShown() && !_isFetchingFromServer) {
        foundation::log(QStringLiteral("shake cancelled."));
    }
}

void SnatchGoodsDetailViewController::fetchTriggerInfoFromServer() {
    const std::optional<QVariantMap> info = _apiModel.loadUserInfo();
    // Without stored user info, nothing is sent and the overlay stays as it is.
    if (!info) {
        return;
    }
    _apiModel.APITriggerShopping();
    _apiModel.setParameters({{QStringLiteral("product_id"), _productId},
                             {QStringLiteral("access_token"), textOf(*info, "accessToken")}});
    ui::ProgressOverlay::showOnView(view(), true);
    // Set before the request, so further shakes are ignored until the reply handler clears it.
    _isFetchingFromServer = true;
    handShakeView()->handShakeLabel()->setText(QString::fromUtf8(kSnatching));
    // Leaving the page does not stop the snatch: its reply still lands on the page that was left.
    _apiModel.startFetchingFromServerWithHandler(ui::whileViewLoaded(
        this, ui::Hold::Strongly, &SnatchGoodsDetailViewController::handleReceivedInfoWithInfoDict));
}

void SnatchGoodsDetailViewController::handleReceivedInfoWithInfoDict(const QVariant& reply) {
    ui::ProgressOverlay::hideAllForView(view(), true);
    const QVariantMap info = foundation::mapValue(reply);
    if (ServiceReply::isSuccess(info)) {
        // On a win, the success overlay replaces the shake overlay and the reply is kept for the
        // order page. On failure, the server's message replaces the text on the shake card, which
        // stays up for another shake.
        removeHandShakeViewFromSuperview();
        addHandShakeSuccessViewToSuperview();
        _triggerInfoDict = info;
    } else {
        handShakeView()->handShakeLabel()->setText(ServiceReply::message(info));
    }
    // Cleared whatever the outcome, so the next shake can send again.
    _isFetchingFromServer = false;
}

void SnatchGoodsDetailViewController::addHandShakeSuccessViewToSuperview() {
    // Adding the success overlay twice does nothing.
    if (isHandShakeSuccessViewShown()) {
        return;
    }
    SnatchDetailHandshakeSuccessView* overlay = handShakeSuccessView();
    view()->addSubview(overlay);
    _handShakeSuccessViewConstraints =
        ui::prepareConstraints(overlay, [this](ui::ConstraintMaker& make) { make.edges.equalTo(view()); });
    updateConstraintsNow();
}

void SnatchGoodsDetailViewController::removeHandShakeSuccessViewFromSuperview() {
    if (!isHandShakeSuccessViewShown()) {
        return;
    }
    ui::LayoutConstraint::deactivateConstraints(_handShakeSuccessViewConstraints);
    handShakeSuccessView()->removeFromSuperview();
}

void SnatchGoodsDetailViewController::handleNextStepButton() {
    // The success overlay is removed first so it does not stay over the page, then the kept snatch
    // reply is handed to the order page.
    removeHandShakeSuccessViewFromSuperview();
    auto confirm = ui::ViewController::create<ConfirmBillViewController>();
    confirm->setTriggerInfoDict(_triggerInfoDict);
    if (ui::NavigationController* navigation = navigationController()) {
        navigation->pushViewController(confirm, true);
    }
}
