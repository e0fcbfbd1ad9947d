/*
 * Builds the first tab's home page: a scroll view whose single content view stacks the banner
 * carousel, the gift goods section, the four-activity section, the coupon goods section and the
 * job-offer block. Each view is made once by its getter and pinned once in updateViewConstraints.
 * viewDidLoad puts placeholder text in the tiles, sets the city and scan buttons, and then starts
 * one fetch per section. Each model's listChanged signal refills its section, and the banner reply
 * feeds the carousel through the data-source methods. Tile taps look up their item at tap time and
 * open a detail screen by id through pushScreen.
 */
#include "goods/home_view_controller.h"

#include "goods/city_list_view_controller.h"
#include "goods/city_model.h"
#include "goods/goods_style.h"
#include "goods/page_layout.h"
#include "goods/qr_code_scanner_view_controller.h"
#include "goods/snatch_goods_detail_view_controller.h"
#include "goods/tab_root.h"
#include "merchants/business_recruit_detail_view_controller.h"
#include "merchants/business_recruit_view_controller.h"
#include "merchants/found_detail_view_controller.h"
#include "platform/foundation/values.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/tap_gesture_recognizer.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/core/screen.h"
#include "platform/ui/core/while_view_loaded.h"
#include "platform/ui/lists/image_loading.h"
#include "service/service_reply.h"
#include "widgets/delete_line_label.h"
#include "widgets/menu_bar_view.h"
#include "widgets/money_text.h"
#include "widgets/screen_layout.h"

#include <QPointer>

namespace {

// Both the tab bar item and the navigation title show this text.
constexpr auto kTitle = "首页";
constexpr auto kTabImage = "HomeTabBar";
constexpr int kTabTag = 0;
constexpr auto kScanImage = "QRCodeImg";
constexpr auto kScanName = "扫一扫";
constexpr auto kSampleGoodsTitle = "精选好礼";
// Placeholder for both price labels of a goods tile until a model supplies an item for that tile.
constexpr auto kSamplePrice = "￥--元";
constexpr auto kSampleActivityTitle = "精彩活动";
constexpr auto kSampleActivityDesc = "敬请期待";

// Fixed banner height; the sections below it are given no height here.
constexpr double kCarouselHeight = 120;
// Gap between consecutive sections below the banner; the first section sits directly under the
// banner with no gap.
constexpr double kSectionGap = 1;
// Larger gap above the job-offer block, which ends the stack.
constexpr double kJobBlockGap = 12;

// Looks up a key given as a C string and converts its value to text with foundation::textOf.
QString textOf(const QVariantMap& map, const char* key) {
    return foundation::textOf(map.value(QLatin1String(key)));
}

// Returns the six goods tiles in the order the models index them: the first row's three, then the
// second row's. For example, index 4 is the middle tile of the second row.
QList<HomeImageView*> goodsTiles(HomeGoodsSectionView* section) {
    return {section->homeImageViews_1()->homeImageView_1(), section->homeImageViews_1()->homeImageView_2(),
            section->homeImageViews_1()->homeImageView_3(), section->homeImageViews_2()->homeImageView_1(),
            section->homeImageViews_2()->homeImageView_2(), section->homeImageViews_2()->homeImageView_3()};
}

// Returns the four activity tiles, first row then second, so index 2 is the first tile of the
// second row.
QList<HomeActivityView*> activityTiles(HomeFourActivityView* section) {
    return {section->homeActivityViews_1()->homeActivityView_1(),
            section->homeActivityViews_1()->homeActivityView_2(),
            section->homeActivityViews_2()->homeActivityView_1(),
            section->homeActivityViews_2()->homeActivityView_2()};
}

// Fills a goods section from a model's promotion and items.
template <class Model, class ItemAt>
void fillGoodsSection(HomeGoodsSectionView* section, const Model& model, ItemAt itemAt) {
    // The promotion text goes on the section's menu bar whether or not any items exist.
    section->menuBarView()->detailLabel()->setText(model.promotion());
    const QList<HomeImageView*> tiles = goodsTiles(section);
    for (qsizetype index = 0; index < tiles.size(); ++index) {
        // itemAt is a pointer to one of the model's member functions; it is called on model for
        // each tile index from 0 to 5.
        const std::optional<QVariantMap> item = (model.*itemAt)(index);
        // A tile with no item keeps what it already shows, such as the placeholder text from
        // generateSampleInfo.
        if (!item) {
            continue;
        }
        HomeImageView* tile = tiles.at(index);
        ui::setImageWithURL(tile->imageView(), QUrl(textOf(*item, "index_pic_url")));
        tile->titleLabel()->setText(textOf(*item, "name"));
        // The raw price values are passed unconverted; MoneyText::yuanWithUnit produces the label
        // text for both prices.
        tile->moneyLabel()->setText(MoneyText::yuanWithUnit(item->value(QStringLiteral("price"))));
        tile->oldMoneyLabel()->setText(MoneyText::yuanWithUnit(item->value(QStringLiteral("old_price"))));
    }
}

// Runs `action` for a tap that has been recognised on `view`.
void addTap(ui::View* view, std::function<void()> action) {
    auto* tap =
        new ui::TapGestureRecognizer([action = std::move(action)](ui::TapGestureRecognizer* recognizer) {
            // Only the Ended state runs the action; every other recognizer state does nothing.
            if (recognizer->state() == ui::GestureRecognizerState::Ended) {
                action();
            }
        });
    tap->addToView(view);
}

} // namespace

HomeViewController::HomeViewController() {
    // The tab bar item is set at construction, so it exists before the view is ever loaded.
    generateTabBar();
}

void HomeViewController::generateTabBar() {
    setTabBarItem(makeTabBarItem(QString::fromUtf8(kTitle), QLatin1String(kTabImage), kTabTag));
}

// MARK: - Views

void HomeViewController::loadView() {
    // The root fills the screen; the scroll view inside it is placed by constraints, not by a
    // frame.
    auto* root = new ui::View(ui::Screen::mainScreen().bounds());
    setView(root);
    root->addSubview(scrollView());
    // All blocks go into one content view, and its constraints to the scroll view decide how far
    // the page scrolls.
    scrollView()->addSubview(contentView());
    for (ui::View* block :
         std::initializer_list<ui::View*>{carouselView(), homeSnatchGoodsView(), homeFourActivityView(),
                                          homeSnatchCouponView(), businessRecruitView()}) {
        contentView()->addSubview(block);
    }
    // Requests a constraint pass so that updateViewConstraints pins the views added above.
    root->setNeedsUpdateConstraints();
}

ui::ScrollView* HomeViewController::scrollView() {
    // Each getter builds its view on first use. Because the field is a QPointer, it reads null
    // again once that view is deleted, and the next call builds a new one.
    if (!_scrollView) {
        _scrollView = forAutoLayout(new ui::ScrollView());
        _scrollView->setBackgroundColor(GoodsStyle::pageBackground());
        _scrollView->setShowsHorizontalScrollIndicator(false);
        _scrollView->setShowsVerticalScrollIndicator(false);
        _scrollView->setBounces(false);
    }
    return _scrollView;
}

ui::View* HomeViewController::contentView() {
    if (!_contentView) {
        _contentView = forAutoLayout(new ui::View());
        // Reading the scroll view's colour creates the scroll view first if needed, so both views
        // share the page background.
        _contentView->setBackgroundColor(scrollView()->backgroundColor());
    }
    return _contentView;
}

ui::ImageCarousel* HomeViewController::carouselView() {
    if (!_carouselView) {
        _carouselView = forAutoLayout(new ui::ImageCarousel());
        // The controller answers as data source from _topImageArray through the two carousel
        // methods further down.
        _carouselView->setDataSource(this);
    }
    return _carouselView;
}

HomeSnatchGoodsView* HomeViewController::homeSnatchGoodsView() {
    if (!_homeSnatchGoodsView) {
        _homeSnatchGoodsView = touchable(new HomeSnatchGoodsView());
        // Taps are attached once, when the section is created; false makes them read the gift
        // model.
        addGoodsTileTaps(_homeSnatchGoodsView, false);
    }
    return _homeSnatchGoodsView;
}

HomeFourActivityView* HomeViewController::homeFourActivityView() {
    if (!_homeFourActivityView) {
        _homeFourActivityView = touchable(new HomeFourActivityView());
        // The taps are added through the field assigned just above, so they attach to this new
        // section.
        addActivityTileTaps();
    }
    return _homeFourActivityView;
}

HomeSnatchCouponView* HomeViewController::homeSnatchCouponView() {
    if (!_homeSnatchCouponView) {
        _homeSnatchCouponView = touchable(new HomeSnatchCouponView());
        // true makes these taps read the ticket model.
        addGoodsTileTaps(_homeSnatchCouponView, true);
    }
    return _homeSnatchCouponView;
}

BusinessRecruitView* HomeViewController::businessRecruitView() {
    if (!_businessRecruitView) {
        _businessRecruitView = new BusinessRecruitView();
        // The job-offer callbacks hold the controller weakly, so once it is gone they do nothing.
        const std::weak_ptr<ui::ViewController> weak = weak_from_this();
        _businessRecruitView->setDetailLabelTapped([weak] {
            if (const auto page = std::static_pointer_cast<HomeViewController>(weak.lock())) {
                page->pushScreen(ui::ViewController::create<BusinessRecruitViewController>());
            }
        });
        _businessRecruitView->setDidSelectJobId([weak](const QString& jobId) {
            if (const auto page = std::static_pointer_cast<HomeViewController>(weak.lock())) {
                auto detail = ui::ViewController::create<BusinessRecruitDetailViewController>();
                // The detail screen receives its job id through its view model before it is
                // pushed.
                detail->viewModel()->setJobId(jobId);
                page->pushScreen(detail);
            }
        });
    }
    return _businessRecruitView;
}

void HomeViewController::updateViewConstraints() {
    // Constraints are made only once; later passes only run the base class.
    if (!_didSetupConstraints) {
        ScreenLayout::fillBelowTopLayoutGuide(this, scrollView());
        pinContentViewInScrollView(contentView(), scrollView());
        ui::View* content = contentView();
        // The banner is pinned to the content's top, full width, 120 high.
        pinAtTopOfContent(carouselView(), content, kCarouselHeight);
        ui::View* above = carouselView();
        // gap is 0 only for the first section. Goods therefore sit directly under the banner,
        // activities sit 1 below goods, and coupons sit 1 below activities.
        double gap = 0;
        for (ui::View* section : std::initializer_list<ui::View*>{
                 homeSnatchGoodsView(), homeFourActivityView(), homeSnatchCouponView()}) {
            // above and gap are captured by value. Each section's block therefore keeps the view
            // and gap of its own iteration, even though the loop changes both afterwards.
            ui::makeConstraints(section, [above, content, gap](ui::ConstraintMaker& make) {
                make.top.equalTo(above->bottom()).offset(gap);
                make.leading.equalTo(content);
                make.trailing.equalTo(content);
            });
            above = section;
            gap = kSectionGap;
        }
        ui::makeConstraints(businessRecruitView(), [this, content](ui::ConstraintMaker& make) {
            make.left.equalTo(content);
            make.right.equalTo(content);
            // Pinning the last block to the content's bottom closes the vertical chain. This gives
            // the content view, and so the scroll range, its height.
            make.bottom.equalTo(content);
            make.top.equalTo(homeSnatchCouponView()->bottom()).offset(kJobBlockGap);
        });
        _didSetupConstraints = true;
    }
    // The base call runs on every pass, after the one-time setup.
    ui::ViewController::updateViewConstraints();
}

// MARK: - Loading

void HomeViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    navigationItem()->setTitle(QString::fromUtf8(kTitle));
    // An empty back title means screens pushed from here show a back button with no text.
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(QString()));
    // The bar items must come before initialCityModel, which writes into _leftBarView through
    // showCityName.
    generateBarButtonItems();
    // Placeholders are set before any fetch starts, so a tile its model never fills keeps them.
    generateSampleInfo();
    initialCityModel();
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    // The API model must exist before the banner fetch, which dereferences it straight away.
    _apiModel = std::make_unique<APIModel>();
    startFetchingAppIndexTopImageFromServer();
    // Each model getter connects listChanged to its section's update before this fetch starts, so
    // the first change reaches the section.
    appIndexSixGiftModel()->startFetchingAppIndexSixGiftFromServer();
    appIndexFourActivityModel()->startFetchingFourActivityFromServer();
    appIndexSixTicketModel()->startFetchingAppIndexSixTicketFromServer();
    businessRecruitView()->startFetchingFromServer();
}

void HomeViewController::generateBarButtonItems() {
    // The city button has a fixed frame of 60 by 30.
    _leftBarView = new HomeLeftBarView(QRectF(0, 0, kCityButtonWidth, kCityButtonHeight));
    _leftBarView->addActionForControlEvents([this] { handleLeftBarButton(); }, ui::ControlEventTouchUpInside);
    _leftBarView->setNeedsUpdateConstraints();
    // Laying out at once gives the custom view its size before it becomes the bar item.
    _leftBarView->updateConstraintsIfNeeded();
    navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withCustomView(_leftBarView));
    const ui::BarButtonItemPtr scan =
        ui::BarButtonItem::withImage(ui::imageNamed(QLatin1String(kScanImage)), [this] { handleScanCode(); });
    scan->setAccessibilityLabel(QString::fromUtf8(kScanName));
    navigationItem()->setRightBarButtonItem(scan);
}

// The stored city's name on the city button; the first time, the default city is stored.
void HomeViewController::initialCityModel() {
    CityModel cityModel;
    // When a city is stored, its name is shown and nothing is saved.
    if (const auto city = cityModel.loadCurrentCity()) {
        showCityName(textOf(*city, "name"));
        return;
    }
    const QVariantMap city = CityModel::defaultCity();
    // Saving the default means later loads find a stored city.
    cityModel.saveCurrentCityWithCityInfo(city);
    showCityName(textOf(city, "name"));
}

void HomeViewController::showCityName(const QString& name) {
    _leftBarView->textLabel()->setText(name);
    // A new name changes the label's width, so the button is laid out again at once.
    _leftBarView->setNeedsUpdateConstraints();
    _leftBarView->updateConstraintsIfNeeded();
}

// Only text is set here; tile images stay empty until their items arrive.
void HomeViewController::generateSampleInfo() {
    for (HomeGoodsSectionView* section :
         std::initializer_list<HomeGoodsSectionView*>{homeSnatchGoodsView(), homeSnatchCouponView()}) {
        for (HomeImageView* tile : goodsTiles(section)) {
            tile->titleLabel()->setText(QString::fromUtf8(kSampleGoodsTitle));
            tile->moneyLabel()->setText(QString::fromUtf8(kSamplePrice));
            tile->oldMoneyLabel()->setText(QString::fromUtf8(kSamplePrice));
        }
    }
    for (HomeActivityView* tile : activityTiles(homeFourActivityView())) {
        tile->titleLabel()->setText(QString::fromUtf8(kSampleActivityTitle));
        tile->descLabel()->setText(QString::fromUtf8(kSampleActivityDesc));
    }
}

// MARK: - Models

AppIndexSixGiftModel* HomeViewController::appIndexSixGiftModel() {
    if (!_appIndexSixGiftModel) {
        _appIndexSixGiftModel = std::make_shared<AppIndexSixGiftModel>();
        // The update runs through ui::whileViewLoaded with the controller held weakly. The
        // connection is made only when the model is first created.
        connect(_appIndexSixGiftModel.get(), &HomeSectionModel::listChanged, this,
                ui::whileViewLoaded(this, ui::Hold::Weakly, &HomeViewController::updateHomeSnatchGoodsView));
    }
    return _appIndexSixGiftModel.get();
}

APPIndexFourActivityModel* HomeViewController::appIndexFourActivityModel() {
    if (!_appIndexFourActivityModel) {
        _appIndexFourActivityModel = std::make_shared<APPIndexFourActivityModel>();
        connect(_appIndexFourActivityModel.get(), &HomeSectionModel::listChanged, this,
                ui::whileViewLoaded(this, ui::Hold::Weakly, &HomeViewController::updateHomeFourActivityView));
    }
    return _appIndexFourActivityModel.get();
}

AppIndexSixTicketModel* HomeViewController::appIndexSixTicketModel() {
    if (!_appIndexSixTicketModel) {
        _appIndexSixTicketModel = std::make_shared<AppIndexSixTicketModel>();
        connect(_appIndexSixTicketModel.get(), &HomeSectionModel::listChanged, this,
                ui::whileViewLoaded(this, ui::Hold::Weakly, &HomeViewController::updateHomeSnatchCouponView));
    }
    return _appIndexSixTicketModel.get();
}

void HomeViewController::updateHomeSnatchGoodsView() {
    // Passes the gift model's productListItemAtIndex as the lookup for each tile.
    fillGoodsSection(homeSnatchGoodsView(), *appIndexSixGiftModel(),
                     &AppIndexSixGiftModel::productListItemAtIndex);
}

void HomeViewController::updateHomeSnatchCouponView() {
    // Passes the ticket model's ticketItemAtIndex, so coupons fill the same six-tile layout as
    // gifts.
    fillGoodsSection(homeSnatchCouponView(), *appIndexSixTicketModel(),
                     &AppIndexSixTicketModel::ticketItemAtIndex);
}

void HomeViewController::updateHomeFourActivityView() {
    const QList<HomeActivityView*> tiles = activityTiles(homeFourActivityView());
    for (qsizetype index = 0; index < tiles.size(); ++index) {
        // Follows the same pattern as fillGoodsSection, but activity tiles show short_title where
        // goods tiles show prices.
        const std::optional<QVariantMap> item = appIndexFourActivityModel()->activityListItemAtIndex(index);
        if (!item) {
            continue;
        }
        HomeActivityView* tile = tiles.at(index);
        ui::setImageWithURL(tile->imageView(), QUrl(textOf(*item, "index_pic_url")));
        tile->titleLabel()->setText(textOf(*item, "name"));
        tile->descLabel()->setText(textOf(*item, "short_title"));
    }
}

// MARK: - Banner

void HomeViewController::startFetchingAppIndexTopImageFromServer() {
    // Clearing first makes the carousel report no items until a successful reply arrives.
    _topImageArray.reset();
    _apiModel->APIAppIndexTopImage();
    // The reply reaches handleAppIndexTopImageWithInfoDict through ui::whileViewLoaded, which here
    // holds the controller strongly.
    _apiModel->startFetchingFromServerWithHandler(ui::whileViewLoaded(
        this, ui::Hold::Strongly, &HomeViewController::handleAppIndexTopImageWithInfoDict));
}

void HomeViewController::handleAppIndexTopImageWithInfoDict(const QVariant& reply) {
    const QVariantMap info = foundation::mapValue(reply);
    // A failed reply leaves _topImageArray cleared, so the carousel stays at zero items and is not
    // reloaded.
    if (!ServiceReply::isSuccess(info)) {
        return;
    }
    QStringList urls;
    // Each guide_pics entry becomes one URL text, in reply order; for example, two entries give a
    // two-image carousel.
    for (const QVariant& url : foundation::listValue(info.value(QStringLiteral("guide_pics")))) {
        urls.append(foundation::textOf(url));
    }
    _topImageArray = urls;
    // Reloading makes the carousel query the count and the images again through the data-source
    // methods.
    carouselView()->reloadData();
}

int HomeViewController::numberOfItemsInCarousel(ui::ImageCarousel* /*carousel*/) {
    // Gives zero items when no array exists yet or the last reply failed.
    return _topImageArray ? int(_topImageArray->size()) : 0;
}

void HomeViewController::carouselSetUpImageViewAtIndex(ui::ImageCarousel* /*carousel*/,
                                                       ui::ImageView* imageView, int index) {
    if (_topImageArray) {
        // QList::value returns an empty string for an out-of-range index, so such an index sets an
        // empty URL instead of reading past the list.
        ui::setImageWithURL(imageView, QUrl(_topImageArray->value(index)));
    }
}

// MARK: - Taps

void HomeViewController::addGoodsTileTaps(HomeGoodsSectionView* section, bool coupons) {
    const QList<HomeImageView*> tiles = goodsTiles(section);
    for (qsizetype index = 0; index < tiles.size(); ++index) {
        // The lambda keeps only the index and looks up the item when the tap happens. A tap after
        // a refresh therefore opens the current item, and a tap before any data opens nothing.
        addTap(tiles.at(index), [this, index, coupons] {
            openGoodsDetail(coupons ? appIndexSixTicketModel()->ticketItemAtIndex(index)
                                    : appIndexSixGiftModel()->productListItemAtIndex(index));
        });
    }
}

void HomeViewController::addActivityTileTaps() {
    // Reads the field, which homeFourActivityView has set just before calling this.
    const QList<HomeActivityView*> tiles = activityTiles(_homeFourActivityView);
    for (qsizetype index = 0; index < tiles.size(); ++index) {
        addTap(tiles.at(index), [this, index] {
            openActivityDetail(appIndexFourActivityModel()->activityListItemAtIndex(index));
        });
    }
}

// A tile without an item, or whose item has no id, opens nothing: the detail screens load by id.
void HomeViewController::openGoodsDetail(const std::optional<QVariantMap>& item) {
    const QString productId = item ? textOf(*item, "product_id") : QString();
    if (productId.isEmpty()) {
        return;
    }
    auto detail = ui::ViewController::create<SnatchGoodsDetailViewController>();
    detail->setProductId(productId);
    pushScreen(detail);
}

void HomeViewController::openActivityDetail(const std::optional<QVariantMap>& item) {
    const QString activityId = item ? textOf(*item, "activity_id") : QString();
    if (activityId.isEmpty()) {
        return;
    }
    auto detail = ui::ViewController::create<FoundDetailViewController>();
    detail->setCurrentActivityId(activityId);
    pushScreen(detail);
}

void HomeViewController::handleLeftBarButton() {
    auto cityList = ui::ViewController::create<CityListViewController>();
    // Only the chosen name is used, to relabel the city button; the city id is ignored here. The
    // callback does nothing once this page is gone.
    cityList->setUpdateCityName([weak = weak_from_this()](const QString& name, const QString& /*cityId*/) {
        if (const auto page = std::static_pointer_cast<HomeViewController>(weak.lock())) {
            page->showCityName(name);
        }
    });
    pushScreen(cityList);
}

void HomeViewController::handleScanCode() {
    pushScreen(ui::ViewController::create<QRCodeScannerViewController>());
}

void HomeViewController::pushScreen(const ui::ViewControllerPtr& screen) {
    // Every screen opened from this page hides the bottom tab bar.
    screen->setHidesBottomBarWhenPushed(true);
    // Without a navigation controller, the screen is created but never shown.
    if (ui::NavigationController* navigation = navigationController()) {
        navigation->pushViewController(screen, true);
    }
}
