/*
 * Declares the home page controller, which is both the screen and the data source of its banner
 * carousel. View getters create their views lazily into QPointer fields. Model getters create
 * shared models and wire each one to its update method. The banner's URLs live in an optional list
 * that the carousel methods read.
 */
#pragma once

#include "goods/home_models.h"
#include "goods/home_tiles.h"
#include "merchants/business_recruit_view.h"
#include "platform/ui/core/view_controller.h"
#include "platform/ui/lists/image_carousel.h"
#include "platform/ui/lists/scroll_view.h"
#include "service/api_model.h"

#include <QPointer>
#include <QStringList>
#include <memory>
#include <optional>

// The root screen of the first tab ("首页"): one scrolling page with the banner, the gift section,
// four activities, the coupon section and the merchants' job offers, loaded once when the view
// loads. The bar holds the current city, which opens the city list, and the QR scanner.
class HomeViewController : public ui::ViewController, public ui::ImageCarouselDataSource {
    Q_OBJECT

public:
    // Size of the city button's frame, used in generateBarButtonItems.
    static constexpr double kCityButtonWidth = 60;
    static constexpr double kCityButtonHeight = 30;

    // Sets the tab bar item straight away, before any view exists.
    HomeViewController();

    void loadView() override;
    void viewDidLoad() override;
    void updateViewConstraints() override;

    // The views.
    [[nodiscard]] ui::ScrollView* scrollView();
    [[nodiscard]] ui::View* contentView();
    [[nodiscard]] ui::ImageCarousel* carouselView();
    [[nodiscard]] HomeSnatchGoodsView* homeSnatchGoodsView();
    [[nodiscard]] HomeFourActivityView* homeFourActivityView();
    [[nodiscard]] HomeSnatchCouponView* homeSnatchCouponView();
    [[nodiscard]] BusinessRecruitView* businessRecruitView();
    // Null until viewDidLoad has built the bar items.
    [[nodiscard]] HomeLeftBarView* leftBarView() const { return _leftBarView; }

    // The data.
    [[nodiscard]] const std::optional<QStringList>& topImageArray() const { return _topImageArray; }
    // Each model getter creates its model on the first call and connects its listChanged signal to
    // the matching update method.
    [[nodiscard]] AppIndexSixGiftModel* appIndexSixGiftModel();
    [[nodiscard]] APPIndexFourActivityModel* appIndexFourActivityModel();
    [[nodiscard]] AppIndexSixTicketModel* appIndexSixTicketModel();

    // The bar's buttons.
    void handleLeftBarButton();
    void handleScanCode();

    // The banner.
    void startFetchingAppIndexTopImageFromServer();
    // Stores the guide_pics URLs and reloads the carousel, but only on a successful reply.
    void handleAppIndexTopImageWithInfoDict(const QVariant& reply);
    int numberOfItemsInCarousel(ui::ImageCarousel* carousel) override;
    void carouselSetUpImageViewAtIndex(ui::ImageCarousel* carousel, ui::ImageView* imageView,
                                       int index) override;

    // Filling the sections when their models report.
    void updateHomeSnatchGoodsView();
    // Each update fills the tiles its model has items for and leaves the rest unchanged.
    void updateHomeFourActivityView();
    void updateHomeSnatchCouponView();

private:
    void generateTabBar();
    void generateBarButtonItems();
    void generateSampleInfo();
    void initialCityModel();
    void showCityName(const QString& name);
    void addGoodsTileTaps(HomeGoodsSectionView* section, bool coupons);
    void addActivityTileTaps();
    void openGoodsDetail(const std::optional<QVariantMap>& item);
    void openActivityDetail(const std::optional<QVariantMap>& item);
    void pushScreen(const ui::ViewControllerPtr& screen);

    // Created in viewDidLoad; the banner fetch uses it, so it must exist before that fetch starts.
    std::unique_ptr<APIModel> _apiModel;
    // nullopt while a fetch is pending or after a failed reply; the carousel counts it as zero
    // items.
    std::optional<QStringList> _topImageArray;
    std::shared_ptr<AppIndexSixGiftModel> _appIndexSixGiftModel;
    std::shared_ptr<APPIndexFourActivityModel> _appIndexFourActivityModel;
    std::shared_ptr<AppIndexSixTicketModel> _appIndexSixTicketModel;

    // A QPointer reads null once its view is deleted, and the matching getter then builds a new
    // one.
    QPointer<ui::ScrollView> _scrollView;
    QPointer<ui::View> _contentView;
    QPointer<ui::ImageCarousel> _carouselView;
    QPointer<HomeSnatchGoodsView> _homeSnatchGoodsView;
    QPointer<HomeFourActivityView> _homeFourActivityView;
    QPointer<HomeSnatchCouponView> _homeSnatchCouponView;
    QPointer<BusinessRecruitView> _businessRecruitView;
    QPointer<HomeLeftBarView> _leftBarView;
    // Set after the first updateViewConstraints pass, so the constraints are added only once.
    bool _didSetupConstraints = false;
};
