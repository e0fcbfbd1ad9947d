#pragma once

#include "goods/category_menu_view_controller.h"
#include "goods/city_menu_view_controller.h"
#include "goods/city_model.h"
#include "goods/snatch_goods_filter_views.h"
#include "goods/snatch_goods_table_view_cells.h"
#include "platform/ui/core/view_controller.h"
#include "platform/ui/lists/load_more_control.h"
#include "platform/ui/lists/refresh_control.h"
#include "platform/ui/lists/segmented_control.h"
#include "platform/ui/lists/table_view.h"
#include "service/api_model.h"

#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <optional>

// The root screen of the second tab ("抢货"): the products whose snatching runs now ("正在进行") or
// starts later ("即将开始"), filtered by category and area through two drop-down menus, a page at a
// time. A row opens the goods detail; an upcoming product can be followed once signed in.
class SnatchGoodsViewController : public ui::ViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public CategoryMenuViewControllerDelegate,
                                  public CityMenuViewControllerDelegate,
                                  public SnatchGoodsTableViewCellDelegate,
                                  public SnatchGoodsRunningTableViewCellDelegate {
    Q_OBJECT

public:
    static constexpr int kFilterViewsTag = 11;
    static constexpr int kTableViewTag = 13;
    static constexpr qint64 kRunning = 1;
    static constexpr qint64 kUpcoming = 2;
    static constexpr double kRowHeight = 100;

    SnatchGoodsViewController();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void updateViewConstraints() override;

    // The products.
    // Asks for `page` with the filters as they are now; page 0 replaces the rows, later pages extend
    // them. One page request at a time: a first page asked for meanwhile follows the running one.
    void startFetchingProductListFromServer(qint64 page);
    void handleProductListWithInfoDict(const QVariantMap& reply);
    void generateCityModel();
    void handleSubCityListWithInfoDict(const QVariantMap& reply);
    void handleSegmentedControl(ui::SegmentedControl* segmentedControl);
    void handleRefreshControl(ui::RefreshControl* refreshControl);
    void insertRowAtBottom();

    // The filters.
    void handleFilterViewLeft();
    void removeFilterViewLeft();
    void handleFilterViewMiddle();
    void removeFilterViewMiddle();
    void handleFilterViewRight() {}
    void selectedFirstCategoryInfoSecondCategoryInfo(const QVariantMap& first,
                                                     const std::optional<QVariantMap>& second) override;
    void selectedCityInfoSubCityInfo(const QVariantMap& city,
                                     const std::optional<QVariantMap>& subCity) override;

    // Following and opening a product.
    [[nodiscard]] bool shouldGoToLoginViewController();
    void didSelectAddToCalendarWithCell(SnatchGoodsTableViewCell* cell) override;
    void handleFollowProductWithInfoDict(const QVariantMap& reply);
    void didSelectSnatchWithCell(SnatchGoodsRunningTableViewCell* cell) override;

    int tableViewNumberOfRowsInSection(ui::TableView* tableView, int section) override;
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                      const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

    [[nodiscard]] qint64 tableViewState() const { return _tableViewState; }
    [[nodiscard]] const QVariantList& productListArray() const { return _productListArray; }
    [[nodiscard]] qint64 currentPageId() const { return _currentPageId; }
    [[nodiscard]] bool hasMore() const { return _hasMore; }
    [[nodiscard]] bool isFetchingProductList() const { return _fetchingPageId.has_value(); }
    [[nodiscard]] const CityModel* cityModel() const { return _cityModel.get(); }
    [[nodiscard]] ui::SegmentedControl* segmentedControl() const { return _segmentedControl; }
    [[nodiscard]] SnatchGoodsFilterViews* snatchGoodsFilterViews();
    [[nodiscard]] ui::TableView* tableView();
    [[nodiscard]] ui::RefreshControl* refreshControl() const { return _refreshControl; }
    [[nodiscard]] ui::LoadMoreControl* loadMoreControl() const { return _loadMoreControl; }
    // The open category menu; nothing once it has been taken off the screen.
    [[nodiscard]] std::shared_ptr<CategoryMenuViewController> wholeCategoryMenuViewController() const;
    [[nodiscard]] const std::shared_ptr<CityMenuViewController>& cityMenuViewController() const {
        return _cityMenuViewController;
    }

private:
    // What the rows are filtered by: a change starts a new list.
    struct ProductListFilter {
        qint64 state;
        QString firstCategoryId;
        QString secondCategoryId;
        QString cityId;
        bool operator==(const ProductListFilter&) const = default;
    };

    void generateTabBar();
    [[nodiscard]] ProductListFilter productListFilter() const;
    [[nodiscard]] std::shared_ptr<SnatchGoodsViewController> self();
    void appendProducts(const QVariantList& products);
    void openDetailForRow(int row);

    qint64 _tableViewState = kRunning;
    APIModel _apiModel;
    std::unique_ptr<CityModel> _cityModel;
    QVariantList _productListArray;
    qint64 _currentPageId = 0;
    bool _hasMore = false;
    // The page whose reply is awaited; a new first page asked for meanwhile is fetched after it.
    std::optional<qint64> _fetchingPageId;
    bool _firstPagePending = false;
    // The filter of the rows shown; nothing before the first reply.
    std::optional<ProductListFilter> _productListArrayFilter;
    QVariantMap _selectedFirstCategoryInfo;
    std::optional<QVariantMap> _selectedSecondCategoryInfo;
    std::optional<QVariantMap> _selectedCityInfo;
    QString _defaultSubCityId;
    std::weak_ptr<CategoryMenuViewController> _wholeCategoryMenuViewController;
    std::shared_ptr<CityMenuViewController> _cityMenuViewController;
    ui::Constraints _constraintsOfCityMenuViewController;
    QPointer<ui::SegmentedControl> _segmentedControl;
    QPointer<ui::RefreshControl> _refreshControl;
    QPointer<ui::LoadMoreControl> _loadMoreControl;
    bool _didSetupConstraints = false;
};
