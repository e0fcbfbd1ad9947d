/*
 * Drives the discovery tab: a table filling the root view lists activities that an APIModel
 * fetches page by page. A pull-down control asks for page 0, and a load-more control asks for the
 * page after the last one shown. The _loading flag lets only one request run at a time, and
 * _refreshPending keeps a pull-down that arrives meanwhile, which is replayed when the running
 * reply returns. Page 0 replaces the list and later pages are appended with repeated activity ids
 * skipped. Each row takes one of two cell classes from the activity's flag, and selecting a row
 * pushes a detail controller for that activity.
 */
#include "merchants/found_view_controller.h"

#include "merchants/found_detail_view_controller.h"
#include "merchants/found_views.h"
#include "merchants/merchants_style.h"
#include "platform/foundation/values.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/progress_overlay.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/core/screen.h"
#include "platform/ui/core/while_view_loaded.h"
#include "platform/ui/lists/load_more_control.h"
#include "platform/ui/lists/refresh_control.h"
#include "service/service_reply.h"
#include "widgets/prompt_alert.h"

#include <QSet>

namespace {

constexpr auto kTitle = "发现";
constexpr auto kTabImage = "FoundTabBar";
constexpr int kTabTag = 3;
constexpr auto kRefreshTitle = "下拉更新...";

// Any non-zero integer in the flag counts as recommended, and 0 does not.
bool isRecommended(const QVariantMap& activity) {
    return foundation::integerValue(activity.value(QStringLiteral("is_recomment"))) != 0;
}

// Takes the raw list element, so both the stored list and reply rows can be passed without
// converting them to a map first.
QString activityId(const QVariant& activity) {
    return foundation::textOf(foundation::mapValue(activity).value(QStringLiteral("activity_id")));
}

} // namespace

FoundViewController::FoundViewController() {
    ui::TabBarItem item(QString::fromUtf8(kTitle), ui::imageNamed(QLatin1String(kTabImage)), kTabTag);
    item.setTitleTextAttributesForState({MerchantsStyle::white()}, ui::TabBarItem::State::Normal);
    setTabBarItem(item);
}

void FoundViewController::loadView() {
    // The table is found later only through kTableViewTag; its size comes from the constraints in
    // updateViewConstraints, because automatic resizing masks are off.
    auto* root = new ui::View(ui::Screen::mainScreen().bounds());
    root->setBackgroundColor(MerchantsStyle::pageBackground());
    setView(root);
    auto* table = new ui::TableView(ui::TableViewStyle::Plain);
    table->setTag(kTableViewTag);
    table->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(table);
}

ui::TableView* FoundViewController::tableView() {
    // Returns null before loadView has added the table, so the callers depend on it having run.
    return qobject_cast<ui::TableView*>(view()->viewWithTag(kTableViewTag));
}

void FoundViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    navigationItem()->setTitle(QString::fromUtf8(kTitle));
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(QString()));

    ui::TableView* table = tableView();
    // Both identifiers must be registered before the first dequeue, because
    // tableViewCellForRowAtIndexPath casts the dequeued cell and uses it at once.
    table->registerClassForCellReuseIdentifier<FoundTableViewCell>(
        QLatin1String(FoundTableViewCell::kReuseIdentifier));
    table->registerClassForCellReuseIdentifier<FoundTableViewWithNoRecommendViewCell>(
        QLatin1String(FoundTableViewWithNoRecommendViewCell::kReuseIdentifier));
    table->setDataSource(this);
    table->setDelegate(this);
    table->setEstimatedRowHeight(ui::TableView::kAutomaticDimension);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setShowsHorizontalScrollIndicator(false);
    table->setShowsVerticalScrollIndicator(false);

    // The control sits inside the table; pulling it fires ValueChanged, which starts a page-0
    // request.
    _refreshControl = new ui::RefreshControl();
    _refreshControl->setAttributedTitle(ui::AttributedString(QString::fromUtf8(kRefreshTitle)));
    _refreshControl->addActionForControlEvents([this] { handleRefreshControl(); },
                                               ui::ControlEventValueChanged);
    table->addSubview(_refreshControl);

    _apiModel.APIGetActivityList();
    // The load-more callback holds only a weak reference, so the control does not keep this
    // controller alive, and a callback that comes after destruction does nothing.
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    _loadMoreControl = ui::LoadMoreControl::addToScrollView(table, [weak] {
        if (const auto screen = std::static_pointer_cast<FoundViewController>(weak.lock())) {
            screen->insertRowAtBottom();
        }
    });
    // Page 0 is requested here once; further pages come only through the load-more control.
    startFetchingActivityListFromServer(0);
    updateViewConstraints();
}

void FoundViewController::startFetchingActivityListFromServer(int pageId) {
    if (_loading) {
        // A pull-down follows the running load; a next page waits for the user's next pull.
        _refreshPending = _refreshPending || pageId == 0;
        return;
    }
    _loading = true;
    // The parameters carry the page number as text, e.g. pageId 2 sends page_id "2".
    _apiModel.setParameters({{QStringLiteral("page_id"), QString::number(pageId)}});
    ui::ProgressOverlay::showOnView(view(), true);
    // pageId travels in the capture, so the handler knows which page the reply answers even if
    // other state has changed since.
    _apiModel.startFetchingFromServerWithHandler(ui::whileViewLoaded(
        this, ui::Hold::Strongly, [pageId](FoundViewController& screen, const QVariant& reply) {
            screen.handleGetActivityListWithInfoDict(reply, pageId);
        }));
}

void FoundViewController::handleGetActivityListWithInfoDict(const QVariant& reply, int pageId) {
    // The guard is cleared first so that the replayed request below can start.
    _loading = false;
    ui::ProgressOverlay::hideAllForView(view(), true);
    if (_refreshPending) {
        // The user asked for the first page while this one was on its way: its rows go anyway.
        _refreshPending = false;
        startFetchingActivityListFromServer(0);
        return;
    }
    const QVariantMap info = foundation::mapValue(reply);
    if (!ServiceReply::isSuccess(info)) {
        // The list, its page and whether more follow stay as they were: the same page is asked again.
        showPromptAlert(ServiceReply::message(info));
        return;
    }
    const QVariantList activities = foundation::listValue(info.value(QStringLiteral("activity_list")));
    // A page-0 reply replaces the list, so after a pull-down the earlier pages are gone, e.g. with
    // pages 0 and 1 shown, only the new page 0 rows remain.
    if (pageId == 0) {
        _activityListArray = QVariantList();
    }
    appendActivities(activities);
    // The page number moves only after a successful reply, so a failed page n+1 leaves
    // _currentPageId at n and the next pull asks for n+1 again.
    _currentPageId = pageId;
    // This reply's has_more alone decides whether a later pull at the bottom fetches anything.
    _hasMore = foundation::boolValue(info.value(QStringLiteral("has_more")));
    tableView()->reloadData();
}

void FoundViewController::appendActivities(const QVariantList& activities) {
    // The optional stays empty until the first successful page; it is set to an empty list here so
    // rows can be appended.
    if (!_activityListArray) {
        _activityListArray = QVariantList();
    }
    // Ids already shown are collected first, e.g. shown ids {a, b} and a reply {b, c} append only
    // c.
    QSet<QString> shown;
    for (const QVariant& activity : *_activityListArray) {
        shown.insert(activityId(activity));
    }
    for (const QVariant& activity : activities) {
        // An activity that moved to a later page while paging is shown once.
        const QString id = activityId(activity);
        // Activities with an empty id are always appended and never treated as repeats; ids are
        // added as they go, so a repeat inside one reply is skipped too.
        if (id.isEmpty() || !shown.contains(id)) {
            shown.insert(id);
            _activityListArray->append(activity);
        }
    }
}

void FoundViewController::handleRefreshControl() {
    startFetchingActivityListFromServer(0);
    // The pull spinner ends at once, and the progress overlay shows the load from then on.
    _refreshControl->endRefreshing();
}

void FoundViewController::insertRowAtBottom() {
    // Before any successful reply _hasMore is false, so a pull at the bottom only stops its
    // spinner.
    if (_hasMore) {
        startFetchingActivityListFromServer(_currentPageId + 1);
    }
    _loadMoreControl->stopAnimating();
}

int FoundViewController::tableViewNumberOfRowsInSection(ui::TableView* /*tableView*/, int /*section*/) {
    // Zero rows until the first page has arrived.
    return _activityListArray ? int(_activityListArray->size()) : 0;
}

ui::TableViewCell* FoundViewController::tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                                       const ui::IndexPath& indexPath) {
    // QList::value returns a default QVariant for a row outside the list instead of failing.
    const QVariantMap activity = foundation::mapValue(_activityListArray->value(indexPath.row));
    const bool recommended = isRecommended(activity);
    auto* cell = qobject_cast<FoundActivityCell*>(tableView->dequeueReusableCellWithIdentifier(
        QLatin1String(recommended ? FoundTableViewCell::kReuseIdentifier
                                  : FoundTableViewWithNoRecommendViewCell::kReuseIdentifier)));
    // The recommendation flag also decides whether the favourite count gets the unit format.
    cell->fillWithActivity(activity, recommended);
    return cell;
}

double FoundViewController::tableViewHeightForRowAtIndexPath(ui::TableView* tableView,
                                                             const ui::IndexPath& indexPath) {
    const QVariantMap activity = foundation::mapValue(_activityListArray->value(indexPath.row));
    // The template cell is picked by the same flag as the drawn cell, so the measured row has the
    // same parts as the one shown.
    auto* cell = qobject_cast<FoundActivityCell*>(tableView->templateCellForReuseIdentifier(
        QLatin1String(isRecommended(activity) ? FoundTableViewCell::kReuseIdentifier
                                              : FoundTableViewWithNoRecommendViewCell::kReuseIdentifier)));
    // The unit flag is passed as false here; only the favourite count's text depends on it.
    cell->fillWithActivity(activity, false);
    // One point is added to the measured height, e.g. a row that measures 270 is given 271.
    return cell->compressedHeightForWidth(tableView->bounds().width()) + 1;
}

void FoundViewController::tableViewDidSelectRowAtIndexPath(ui::TableView* tableView,
                                                           const ui::IndexPath& indexPath) {
    // The row is deselected at once; the cells show no selection style anyway.
    tableView->deselectRowAtIndexPathAnimated(indexPath, false);
    auto detail = ui::ViewController::create<FoundDetailViewController>();
    // The pushed detail screen hides the bottom tab bar.
    detail->setHidesBottomBarWhenPushed(true);
    detail->setCurrentActivityId(activityId(_activityListArray->value(indexPath.row)));
    if (ui::NavigationController* navigation = navigationController()) {
        navigation->pushViewController(detail, true);
    }
}

void FoundViewController::updateViewConstraints() {
    if (!_didSetupConstraints) {
        // The table's edges are pinned to the root view once, on the first pass.
        ui::makeConstraints(tableView(), [this](ui::ConstraintMaker& make) { make.edges.equalTo(view()); });
        _didSetupConstraints = true;
    }
    ui::ViewController::updateViewConstraints();
}
