/*
 * Lists snatch-sale products in two tabs, products running now and products starting later,
 * narrowed by a category menu and a city menu and loaded page by page from a service. Every change
 * of tab, filter, refresh or appearance calls startFetchingProductListFromServer, which builds the
 * request from productListFilter; handleProductListWithInfoDict then replaces or extends
 * _productListArray and reloads the table. _fetchingPageId and _firstPagePending keep one page
 * request in flight, and _productListArrayFilter records which filter the shown rows belong to.
 * Opening either filter menu closes the other, and the cells report their orange-button taps
 * through delegate methods that follow a product or open its detail.
 */
#include "goods/snatch_goods_view_controller.h"

#include "account/new_login_view_controller.h"
#include "goods/goods_style.h"
#include "goods/snatch_goods_detail_view_controller.h"
#include "goods/tab_root.h"
#include "platform/foundation/values.h"
#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/accessibility/modal_layer.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/progress_overlay.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/core/while_view_loaded.h"
#include "service/service_reply.h"
#include "widgets/prompt_alert.h"

#include <QSet>

namespace {

constexpr auto kTitle = "抢货";
constexpr auto kTabImage = "SnatchGoodsTabBar1";
constexpr int kTabTag = 2;
constexpr auto kRunningTitle = "正在进行";
constexpr auto kUpcomingTitle = "即将开始";
constexpr double kSegmentWidth = 90;
constexpr auto kRefreshTitle = "下拉更新...";
constexpr auto kAllCategories = "全部分类";
constexpr auto kWholeProvince = "全省";
constexpr auto kFollowed = "关注成功";
// Gap between the bottom of the top layout guide and the top of the city menu.
constexpr double kCityMenuBelowGuide = 30;
// Stands for "no category" in the filter, and is also sent as the fixed cat and sort_id values of
// every product request.
constexpr auto kNoCategory = "0";

// Reads the "id" field as text; used for city, sub-city and category entries alike.
QString idOf(const QVariantMap& entry) {
    return foundation::textOf(entry.value(QStringLiteral("id")));
}

// A menu drops from its filter button and is read by the filter it shows. It holds the keyboard until
// `close` closes it (Escape does too), and the arrows move along its rows.
void holdAsFilterMenu(ui::View* menu, SnatchGoodsView* filter, std::function<void()> close) {
    ui::setModalLayer(menu, {}, std::move(close));
    ui::setModalLayerIsMenu(menu);
    // The label is copied from the filter's text at the moment the menu opens; a later change to
    // that text does not reach the menu.
    ui::setAccessibilityLabel(menu, filter->filterLabel()->text());
}

} // namespace

SnatchGoodsViewController::SnatchGoodsViewController() {
    // The tab bar item is set at construction, so it exists before the view is ever loaded.
    generateTabBar();
}

void SnatchGoodsViewController::generateTabBar() {
    setTabBarItem(makeTabBarItem(QString::fromUtf8(kTitle), QLatin1String(kTabImage), kTabTag));
}

std::shared_ptr<SnatchGoodsViewController> SnatchGoodsViewController::self() {
    // Needs the controller to be already owned by a shared_ptr, as it is when made through
    // ui::ViewController::create.
    return std::static_pointer_cast<SnatchGoodsViewController>(shared_from_this());
}

void SnatchGoodsViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    _segmentedControl =
        new ui::SegmentedControl({QString::fromUtf8(kRunningTitle), QString::fromUtf8(kUpcomingTitle)});
    _segmentedControl->setTintColor(GoodsStyle::listOrange());
    _segmentedControl->setSelectedSegmentIndex(0);
    // The first segment and kRunning are set together, so the first fetch and the cell class match
    // the segment that is shown.
    _tableViewState = kRunning;
    for (int index = 0; index < _segmentedControl->numberOfSegments(); ++index) {
        _segmentedControl->setWidthForSegmentAtIndex(kSegmentWidth, index);
    }
    navigationItem()->setTitleView(_segmentedControl);
    _segmentedControl->addActionForControlEvents([this] { handleSegmentedControl(_segmentedControl); },
                                                 ui::ControlEventValueChanged);
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(QString()));
    view()->setBackgroundColor(GoodsStyle::pageBackground());
    setEdgesForExtendedLayout(ui::RectEdgeNone);

    auto* filterViews = new SnatchGoodsFilterViews;
    // The filter bar and the table are not kept as pointers: snatchGoodsFilterViews and tableView
    // find them again by these tags, so the tags must stay unique within the view.
    filterViews->setTag(kFilterViewsTag);
    filterViews->setTranslatesAutoresizingMaskIntoConstraints(false);
    view()->addSubview(filterViews);
    filterViews->snatchGoodsFilterViewLeft()->addActionForControlEvents([this] { handleFilterViewLeft(); },
                                                                        ui::ControlEventTouchUpInside);
    filterViews->snatchGoodsFilterViewMiddle()->addActionForControlEvents(
        [this] { handleFilterViewMiddle(); }, ui::ControlEventTouchUpInside);
    filterViews->snatchGoodsFilterViewRight()->addActionForControlEvents([this] { handleFilterViewRight(); },
                                                                         ui::ControlEventTouchUpInside);
    // Its action does nothing: a listener hears the sort it shows, not a button.
    ui::setAccessibilityTraits(filterViews->snatchGoodsFilterViewRight(), ui::AccessibilityTraitStaticText);

    auto* table = new ui::TableView(ui::TableViewStyle::Plain);
    // One cell class per tab; tableViewCellForRowAtIndexPath picks the identifier from
    // _tableViewState and casts to the class registered here.
    table->registerClassForCellReuseIdentifier<SnatchGoodsTableViewCell>(
        QLatin1String(SnatchGoodsTableViewCell::kReuseIdentifier));
    table->registerClassForCellReuseIdentifier<SnatchGoodsRunningTableViewCell>(
        QLatin1String(SnatchGoodsRunningTableViewCell::kReuseIdentifier));
    table->setDataSource(this);
    table->setDelegate(this);
    table->setTag(kTableViewTag);
    table->setRowHeight(kRowHeight);
    table->setTableFooterView(new ui::View);
    table->setTranslatesAutoresizingMaskIntoConstraints(false);
    view()->addSubview(table);

    _refreshControl = new ui::RefreshControl;
    _refreshControl->setAttributedTitle(ui::AttributedString(QString::fromUtf8(kRefreshTitle)));
    _refreshControl->addActionForControlEvents([this] { handleRefreshControl(_refreshControl); },
                                               ui::ControlEventValueChanged);
    table->addSubview(_refreshControl);
    _loadMoreControl = ui::LoadMoreControl::addToScrollView(
        table, [weakSelf = std::weak_ptr<SnatchGoodsViewController>(self())] {
            if (const auto screen = weakSelf.lock()) {
                screen->insertRowAtBottom();
            }
        });
    // Installs the filter-bar and table constraints right after both views have been added.
    updateViewConstraints();
}

SnatchGoodsFilterViews* SnatchGoodsViewController::snatchGoodsFilterViews() {
    return static_cast<SnatchGoodsFilterViews*>(view()->viewWithTag(kFilterViewsTag));
}

ui::TableView* SnatchGoodsViewController::tableView() {
    return static_cast<ui::TableView*>(view()->viewWithTag(kTableViewTag));
}

void SnatchGoodsViewController::updateViewConstraints() {
    // Runs once: the filter bar sits 2 below the top with a height of 30, and the table fills the
    // width from 1 below the bar to the bottom.
    if (!_didSetupConstraints) {
        const QHash<QString, ui::View*> views{
            {QStringLiteral("snatchGoodsFilterViews"), snatchGoodsFilterViews()},
            {QStringLiteral("tableView"), tableView()}};
        for (const char* format : {"H:|[snatchGoodsFilterViews]|", "H:|[tableView]|",
                                   "V:|-(2)-[snatchGoodsFilterViews(==30)]-(1)-[tableView]|"}) {
            view()->addConstraints(ui::constraintsWithVisualFormat(QLatin1String(format), views));
        }
        _didSetupConstraints = true;
    }
    // The city menu's constraints are made in handleFilterViewMiddle but added here; only those
    // not yet active are added, so a repeat pass adds none twice.
    if (_cityMenuViewController && _cityMenuViewController->view()->superview() != nullptr) {
        for (const ui::ConstraintPtr& constraint : _constraintsOfCityMenuViewController) {
            if (!constraint->isActive()) {
                view()->addConstraint(constraint);
            }
        }
    }
    ui::ViewController::updateViewConstraints();
}

void SnatchGoodsViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (ui::NavigationController* navigation = navigationController()) {
        ui::NavigationBar* bar = navigation->navigationBar();
        bar->setBarTintColor(GoodsStyle::white());
        bar->setTintColor(GoodsStyle::orange());
        bar->setTitleTextAttributes({GoodsStyle::orange()});
    }
    // Must come before the fetch: it sets _defaultSubCityId synchronously, and productListFilter
    // falls back to that id when no city is selected.
    generateCityModel();
    // Each appearance asks for the first page again; if a request is still running, it is queued
    // through _firstPagePending.
    startFetchingProductListFromServer(0);
}

// MARK: - Products

void SnatchGoodsViewController::generateCityModel() {
    // A fresh model on each appearance; the default city is read from it before the sub-city list
    // arrives.
    _cityModel = std::make_unique<CityModel>();
    _defaultSubCityId = idOf(_cityModel->loadCurrentCityOrDefault());
    // _apiModel is set up in the order API, parameters, handler before each start; product and
    // follow requests reuse it in the same way.
    _apiModel.APIGetSubCityList();
    _apiModel.setParameters({{QStringLiteral("city_id"), _defaultSubCityId}});
    _apiModel.startFetchingFromServerWithHandler(ui::whileViewLoaded(
        this, ui::Hold::Strongly, [](SnatchGoodsViewController& screen, const QVariant& reply) {
            screen.handleSubCityListWithInfoDict(foundation::mapValue(reply));
        }));
}

void SnatchGoodsViewController::handleSubCityListWithInfoDict(const QVariantMap& reply) {
    // On failure the city model keeps what it loaded without the sub-city list, and the server's
    // message is shown.
    if (!ServiceReply::isSuccess(reply)) {
        showPromptAlert(ServiceReply::message(reply));
        return;
    }
    _cityModel->cityArrayWithSubCity(foundation::listValue(reply.value(QStringLiteral("all_city"))));
}

void SnatchGoodsViewController::startFetchingProductListFromServer(qint64 page) {
    if (_fetchingPageId) {
        // One page request at a time: a new first page follows the running request, a next page
        // waits for the user's next pull.
        _firstPagePending = _firstPagePending || page == 0;
        return;
    }
    // The filter is read once, so every field of the request comes from the same state.
    const ProductListFilter filter = productListFilter();
    QVariantMap fields{
        {QStringLiteral("page_id"), QString::number(page)},
        {QStringLiteral("cat"), QLatin1String(kNoCategory)},
        {QStringLiteral("sort_id"), QLatin1String(kNoCategory)},
        {QStringLiteral("city_id"), filter.cityId},
        {QStringLiteral("trigger_status"), QString::number(filter.state)},
    };
    // Category ids go out only when one is chosen: first "5" with no second sends bcat_id "5" and
    // scat_id "0", while both "0" sends neither.
    if (filter.firstCategoryId != QLatin1String(kNoCategory) ||
        filter.secondCategoryId != QLatin1String(kNoCategory)) {
        fields.insert(QStringLiteral("bcat_id"), filter.firstCategoryId);
        fields.insert(QStringLiteral("scat_id"), filter.secondCategoryId);
    }
    // Marks the request busy before it starts, so a call made from now until the reply is held
    // back by the check above.
    _fetchingPageId = page;
    _apiModel.APIGetProductList();
    _apiModel.setParameters(fields);
    // Hidden again in handleProductListWithInfoDict.
    ui::ProgressOverlay::showOnView(view(), true);
    _apiModel.startFetchingFromServerWithHandler(ui::whileViewLoaded(
        this, ui::Hold::Strongly, [](SnatchGoodsViewController& screen, const QVariant& reply) {
            screen.handleProductListWithInfoDict(foundation::mapValue(reply));
        }));
}

void SnatchGoodsViewController::handleProductListWithInfoDict(const QVariantMap& reply) {
    ui::ProgressOverlay::hideAllForView(view(), true);
    // The page the finished request asked for; the busy mark is cleared before any new request is
    // started below.
    const qint64 page = _fetchingPageId.value_or(0);
    _fetchingPageId.reset();
    if (_firstPagePending) {
        // The filters changed while this page was on its way: its rows are out of date.
        _firstPagePending = false;
        startFetchingProductListFromServer(0);
        return;
    }
    // The filters are those the page was asked with: a change meanwhile asked again above.
    const ProductListFilter filter = productListFilter();
    if (!ServiceReply::isSuccess(reply)) {
        // A failed first page under a new filter clears the list, so old rows are not shown under
        // new filter labels, and _hasMore false stops load-more until a success.
        if (filter != _productListArrayFilter) {
            // The list belongs to the new filter even though its first page failed.
            _productListArrayFilter = filter;
            _productListArray.clear();
            _currentPageId = 0;
            _hasMore = false;
            tableView()->reloadData();
        }
        // A failed later page under the same filter keeps the rows and the current page, so the
        // next pull asks for the same page again.
        showPromptAlert(ServiceReply::message(reply));
        return;
    }
    _productListArrayFilter = filter;
    // The page count advances only on success: after page 2 succeeds, the next pull asks for page
    // 3.
    _currentPageId = page;
    _hasMore = foundation::boolValue(reply.value(QStringLiteral("has_more")));
    // A first page replaces the list; a later page only adds products not yet shown.
    if (page == 0) {
        _productListArray.clear();
    }
    appendProducts(foundation::listValue(reply.value(QStringLiteral("product_list"))));
    tableView()->reloadData();
}

SnatchGoodsViewController::ProductListFilter SnatchGoodsViewController::productListFilter() const {
    // Example: running tab, no category, sub-city "12" selected gives {kRunning, "0", "0", "12"};
    // with no city selected the last field is _defaultSubCityId.
    return {_tableViewState,
            _selectedFirstCategoryInfo.isEmpty() ? QLatin1String(kNoCategory)
                                                 : idOf(_selectedFirstCategoryInfo),
            _selectedSecondCategoryInfo ? idOf(*_selectedSecondCategoryInfo) : QLatin1String(kNoCategory),
            _selectedCityInfo ? idOf(*_selectedCityInfo) : _defaultSubCityId};
}

void SnatchGoodsViewController::appendProducts(const QVariantList& products) {
    // Products are matched by their product_id text, so a row repeated by a shifted page is not
    // shown twice.
    QSet<QString> shown;
    for (const QVariant& product : _productListArray) {
        shown.insert(foundation::textOf(foundation::mapValue(product).value(QStringLiteral("product_id"))));
    }
    // Duplicates inside the new batch are dropped too and order is kept: shown ids 1,2 and reply
    // 2,3,3 append only the first 3.
    for (const QVariant& product : products) {
        const QString id =
            foundation::textOf(foundation::mapValue(product).value(QStringLiteral("product_id")));
        if (!shown.contains(id)) {
            shown.insert(id);
            _productListArray.append(product);
        }
    }
}

void SnatchGoodsViewController::handleSegmentedControl(ui::SegmentedControl* segmentedControl) {
    // Only the first segment means running; any other index means upcoming.
    _tableViewState = segmentedControl->selectedSegmentIndex() == 0 ? kRunning : kUpcoming;
    startFetchingProductListFromServer(0);
}

void SnatchGoodsViewController::handleRefreshControl(ui::RefreshControl* refreshControl) {
    // Starts page 0 (or queues it behind a running request); the pull spinner stops at once, and
    // the request's progress shows on the overlay instead.
    startFetchingProductListFromServer(0);
    refreshControl->endRefreshing();
}

void SnatchGoodsViewController::insertRowAtBottom() {
    // With no more pages nothing is asked; if a request is running, the next-page call is dropped
    // rather than queued.
    if (_hasMore) {
        startFetchingProductListFromServer(_currentPageId + 1);
    }
    // The spinner stops whether or not a page was asked for.
    _loadMoreControl->stopAnimating();
}

// MARK: - Filters

std::shared_ptr<CategoryMenuViewController>
SnatchGoodsViewController::wholeCategoryMenuViewController() const {
    // A closed menu may live on for a moment in a request that has still to let it go.
    std::shared_ptr<CategoryMenuViewController> menu = _wholeCategoryMenuViewController.lock();
    // A menu that has been removed is no longer a child of this screen, so it counts as closed
    // even while the weak pointer can still be locked.
    return menu && menu->parentViewController() == this ? menu : nullptr;
}

void SnatchGoodsViewController::handleFilterViewLeft() {
    // The left button toggles: a second tap closes the open category menu.
    if (wholeCategoryMenuViewController()) {
        removeFilterViewLeft();
        return;
    }
    // Only one filter menu is open at a time.
    if (_cityMenuViewController) {
        removeFilterViewMiddle();
    }
    auto menu = ui::ViewController::create<CategoryMenuViewController>();
    menu->setCategoryMenuDelegate(this);
    _wholeCategoryMenuViewController = menu;
    addChildViewController(menu);
    holdAsFilterMenu(menu->view(), snatchGoodsFilterViews()->snatchGoodsFilterViewLeft(),
                     [this] { removeFilterViewLeft(); });
    view()->addSubview(menu->view());
    // Follows the usual child order: add the child, add its view, then tell it that it moved to
    // this parent.
    menu->didMoveToParentViewController(this);
}

void SnatchGoodsViewController::removeFilterViewLeft() {
    const std::shared_ptr<CategoryMenuViewController> menu = wholeCategoryMenuViewController();
    if (!menu) {
        return;
    }
    // Reverse order of opening; after removeFromParentViewController,
    // wholeCategoryMenuViewController returns null for this menu.
    menu->willMoveToParentViewController(nullptr);
    menu->view()->removeFromSuperview();
    menu->removeFromParentViewController();
}

void SnatchGoodsViewController::handleFilterViewMiddle() {
    if (_cityMenuViewController) {
        removeFilterViewMiddle();
        return;
    }
    // The city menu is owned strongly here, and _cityMenuViewController being non-null is what
    // marks it as open.
    _cityMenuViewController = ui::ViewController::create<CityMenuViewController>();
    _cityMenuViewController->setCityMenuViewControllerDelegate(this);
    addChildViewController(_cityMenuViewController);
    ui::View* menuView = _cityMenuViewController->view();
    holdAsFilterMenu(menuView, snatchGoodsFilterViews()->snatchGoodsFilterViewMiddle(),
                     [this] { removeFilterViewMiddle(); });
    menuView->setTranslatesAutoresizingMaskIntoConstraints(false);
    view()->addSubview(menuView);
    _cityMenuViewController->didMoveToParentViewController(this);
    // The constraints are kept so removeFilterViewMiddle can take them off; updateViewConstraints
    // is what adds them.
    _constraintsOfCityMenuViewController =
        ui::prepareConstraints(menuView, [this](ui::ConstraintMaker& make) {
            make.top.equalTo(topLayoutGuide()->bottom()).offset(kCityMenuBelowGuide);
            make.leading.equalTo(view());
            make.trailing.equalTo(view());
            make.bottom.equalTo(view());
        });
    // Closes the category menu if it is open; it does nothing when it is closed.
    removeFilterViewLeft();
    // Forces the constraint pass now, so the new menu is placed before the next layout.
    view()->setNeedsUpdateConstraints();
    view()->updateConstraintsIfNeeded();
}

void SnatchGoodsViewController::removeFilterViewMiddle() {
    if (!_cityMenuViewController) {
        return;
    }
    // Constraints come off before the view leaves, and the reset then marks the menu as closed for
    // both the toggle and updateViewConstraints.
    view()->removeConstraints(_constraintsOfCityMenuViewController);
    _cityMenuViewController->willMoveToParentViewController(nullptr);
    _cityMenuViewController->view()->removeFromSuperview();
    _cityMenuViewController->removeFromParentViewController();
    _cityMenuViewController.reset();
}

void SnatchGoodsViewController::selectedFirstCategoryInfoSecondCategoryInfo(
    const QVariantMap& first, const std::optional<QVariantMap>& second) {
    removeFilterViewLeft();
    _selectedFirstCategoryInfo = first;
    _selectedSecondCategoryInfo = second;
    // An "id" of 0 means every category; the label then reads kAllCategories even if a second
    // category is given.
    const bool isAll = foundation::integerValue(first.value(QStringLiteral("id"))) == 0;
    snatchGoodsFilterViews()->snatchGoodsFilterViewLeft()->filterLabel()->setText(
        !isAll && second ? foundation::textOf(second->value(QStringLiteral("name")))
                         : QString::fromUtf8(kAllCategories));
    startFetchingProductListFromServer(0);
}

void SnatchGoodsViewController::selectedCityInfoSubCityInfo(const QVariantMap& city,
                                                            const std::optional<QVariantMap>& subCity) {
    // A choice that arrives after the city menu was closed is ignored, and neither the filter nor
    // the list changes.
    if (!_cityMenuViewController) {
        return;
    }
    // A sub-city, when given, wins over its city; the chosen entry's id becomes the city_id of the
    // next request.
    _selectedCityInfo = subCity.value_or(city);
    startFetchingProductListFromServer(0);
    snatchGoodsFilterViews()->snatchGoodsFilterViewMiddle()->filterLabel()->setText(
        subCity ? foundation::textOf(subCity->value(QStringLiteral("name")))
                : QString::fromUtf8(kWholeProvince));
    // The menu closes after the label is set, and its constraints go with it.
    removeFilterViewMiddle();
}

// MARK: - Following and opening a product

bool SnatchGoodsViewController::shouldGoToLoginViewController() {
    // Login is needed when no user info is stored or its accessToken text is empty.
    const QVariantMap info = _apiModel.loadUserInfo().value_or(QVariantMap{});
    return foundation::textOf(info.value(QStringLiteral("accessToken"))).isEmpty();
}

void SnatchGoodsViewController::didSelectAddToCalendarWithCell(SnatchGoodsTableViewCell* cell) {
    if (shouldGoToLoginViewController()) {
        NewLoginViewController::pushFromViewController(this);
        return;
    }
    const std::optional<ui::IndexPath> path = tableView()->indexPathForCell(cell);
    const std::optional<QVariantMap> userInfo = _apiModel.loadUserInfo();
    // No follow request is sent for a cell the table no longer places at a row, or when the user
    // info has vanished since the check above.
    if (!path || !userInfo) {
        return;
    }
    // QList::value gives an empty map rather than failing for a row beyond the list.
    const QVariantMap product = foundation::mapValue(_productListArray.value(path->row));
    _apiModel.APIFollowProduct();
    _apiModel.setParameters({
        {QStringLiteral("access_token"), foundation::textOf(userInfo->value(QStringLiteral("accessToken")))},
        {QStringLiteral("product_id"), foundation::textOf(product.value(QStringLiteral("product_id")))},
        {QStringLiteral("is_follow"), QStringLiteral("1")},
    });
    ui::ProgressOverlay::showOnView(view(), true);
    _apiModel.startFetchingFromServerWithHandler(ui::whileViewLoaded(
        this, ui::Hold::Strongly, [](SnatchGoodsViewController& screen, const QVariant& reply) {
            screen.handleFollowProductWithInfoDict(foundation::mapValue(reply));
        }));
}

void SnatchGoodsViewController::handleFollowProductWithInfoDict(const QVariantMap& reply) {
    ui::ProgressOverlay::hideAllForView(view(), true);
    // The overlay started in didSelectAddToCalendarWithCell is hidden, and a success shows
    // kFollowed while a failure shows the server's message.
    showPromptAlert(ServiceReply::isSuccess(reply) ? QString::fromUtf8(kFollowed)
                                                   : ServiceReply::message(reply));
}

void SnatchGoodsViewController::didSelectSnatchWithCell(SnatchGoodsRunningTableViewCell* cell) {
    // The running cell's "马上抢" button opens the same detail as a tap on the row.
    if (const std::optional<ui::IndexPath> path = tableView()->indexPathForCell(cell)) {
        openDetailForRow(path->row);
    }
}

void SnatchGoodsViewController::openDetailForRow(int row) {
    // An out-of-range row gives an empty map, so the detail receives empty fields.
    const QVariantMap product = foundation::mapValue(_productListArray.value(row));
    auto detail = ui::ViewController::create<SnatchGoodsDetailViewController>();
    detail->setHidesBottomBarWhenPushed(true);
    detail->setProductId(foundation::textOf(product.value(QStringLiteral("product_id"))));
    detail->setSnatchProductImageUrl(foundation::textOf(product.value(QStringLiteral("index_pic_url"))));
    // Without a navigation controller the detail is made but never shown; the row is deselected
    // either way.
    if (ui::NavigationController* navigation = navigationController()) {
        navigation->pushViewController(detail, true);
    }
    tableView()->deselectRowAtIndexPathAnimated({0, row}, true);
}

// MARK: - Table

int SnatchGoodsViewController::tableViewNumberOfRowsInSection(ui::TableView* /*tableView*/, int /*section*/) {
    // One section whose rows follow _productListArray, which a first-page reply replaces and a
    // later page extends.
    return int(_productListArray.size());
}

ui::TableViewCell* SnatchGoodsViewController::tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                                             const ui::IndexPath& indexPath) {
    SnatchGoodsProductTableViewCell* cell = nullptr;
    // The cell class follows the current tab, not the product entry, so a tab switch shows the new
    // class on the next reload.
    if (_tableViewState == kRunning) {
        auto* running =
            static_cast<SnatchGoodsRunningTableViewCell*>(tableView->dequeueReusableCellWithIdentifier(
                QLatin1String(SnatchGoodsRunningTableViewCell::kReuseIdentifier)));
        // Set on every dequeue because a reused cell may come from another row; the delegate is
        // held weakly by the cell.
        running->setSnatchGoodsRunningTableViewCellDelegate(this);
        cell = running;
    } else {
        auto* upcoming = static_cast<SnatchGoodsTableViewCell*>(tableView->dequeueReusableCellWithIdentifier(
            QLatin1String(SnatchGoodsTableViewCell::kReuseIdentifier)));
        upcoming->setSnatchGoodsTableViewCellDelegate(this);
        cell = upcoming;
    }
    // Every text of the cell is set anew from the product, so nothing of a reused cell's earlier
    // row remains.
    cell->fillWithProduct(foundation::mapValue(_productListArray.value(indexPath.row)));
    return cell;
}

void SnatchGoodsViewController::tableViewDidSelectRowAtIndexPath(ui::TableView* /*tableView*/,
                                                                 const ui::IndexPath& indexPath) {
    // Row taps and the running cell's button share openDetailForRow, so both push the same detail.
    openDetailForRow(indexPath.row);
}
