/*
 * Shows one activity as a table. viewDidLoad adds a share button and, when an activity id is set,
 * requests the activity behind a progress overlay. The reply handler stores the activity map and
 * its item list, then reloads the table. Row 0 is the head, filled from the activity map, and each
 * later row n shows item n−1. Row heights are measured on template cells filled with the same text
 * as the real cells. Only goods items (itype 1) highlight, and tapping one pushes a goods detail
 * screen for its product id.
 */
#include "merchants/found_detail_view_controller.h"

#include "goods/snatch_goods_detail_view_controller.h"
#include "merchants/found_detail_views.h"
#include "merchants/merchant_views.h"
#include "merchants/merchants_style.h"
#include "platform/foundation/values.h"
#include "platform/kits/sharing/share_kit.h"
#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/progress_overlay.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/core/screen.h"
#include "platform/ui/core/while_view_loaded.h"
#include "platform/ui/lists/image_loading.h"
#include "service/service_reply.h"
#include "widgets/prompt_alert.h"
#include "widgets/share_result_log.h"

#include <QUrl>

namespace {

constexpr auto kTitle = "详情";
constexpr auto kShareName = "分享";
constexpr auto kNoActivity = "未找到该活动";
constexpr auto kShareFormat = "%1-Quellary";
constexpr auto kAuthorFormat = "by %1";
constexpr QRectF kShareFrame{0, 0, 18, 18};

using MerchantViews::countOf;
using MerchantViews::textOf;

// This test decides both highlighting and selection; fillWithItem in the views file uses the same
// itype check to show the goods bar.
bool isGoods(const QVariantMap& item) {
    return foundation::integerValue(item.value(QStringLiteral("itype"))) == 1;
}

} // namespace

void FoundDetailViewController::loadView() {
    auto* root = new ui::View(ui::Screen::mainScreen().bounds());
    root->setBackgroundColor(MerchantsStyle::white());
    setView(root);
    root->addSubview(tableView());
    // Constraints are not made here; this schedules the pass that runs updateViewConstraints,
    // which pins the table to the root view.
    root->setNeedsUpdateConstraints();
}

ui::TableView* FoundDetailViewController::tableView() {
    // The table is built on the first call and the same one is returned after that. Because a
    // QPointer empties when the table is destroyed, a later call builds a new table.
    if (!_tableView) {
        _tableView = MerchantViews::forAutoLayout(new ui::TableView(ui::TableViewStyle::Plain));
        // Both identifiers must be registered here, because the cell method dequeues by them and
        // the height method takes template cells by them.
        _tableView->registerClassForCellReuseIdentifier<FoundDetailHeadTableViewCell>(
            QLatin1String(FoundDetailHeadTableViewCell::kReuseIdentifier));
        _tableView->registerClassForCellReuseIdentifier<FoundImageDetailContentTableViewCell>(
            QLatin1String(FoundImageDetailContentTableViewCell::kReuseIdentifier));
        _tableView->setTableFooterView(new ui::View());
        _tableView->setDataSource(this);
        _tableView->setDelegate(this);
        _tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        _tableView->setShowsHorizontalScrollIndicator(false);
        _tableView->setShowsVerticalScrollIndicator(false);
        // Real heights come from tableViewHeightForRowAtIndexPath; the automatic estimate only
        // stands in until a row is measured.
        _tableView->setEstimatedRowHeight(ui::TableView::kAutomaticDimension);
    }
    return _tableView;
}

void FoundDetailViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    navigationItem()->setTitle(QString::fromUtf8(kTitle));
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(QString()));
    setEdgesForExtendedLayout(ui::RectEdgeNone);

    _shareButton = new ui::Button(ui::ButtonType::Custom);
    _shareButton->setImageForState(ui::imageNamed(QStringLiteral("share")), ui::ControlStateNormal);
    ui::setAccessibilityLabel(_shareButton, QString::fromUtf8(kShareName));
    _shareButton->setFrame(kShareFrame);
    // The share action reads _activityDict when it is tapped. Before a successful reply, that map
    // is still empty.
    _shareButton->addActionForControlEvents([this] { handleShareBarButton(); },
                                            ui::ControlEventTouchUpInside);
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(_shareButton));

    // With no id, no request is sent: an alert is shown, and the table keeps only its head row,
    // which has an empty activity map.
    if (_currentActivityId.isEmpty()) {
        showPromptAlert(QString::fromUtf8(kNoActivity));
        updateViewConstraints();
        return;
    }
    _apiModel.APIGetActivityInfo();
    _apiModel.setParameters({{QStringLiteral("id"), _currentActivityId}});
    // The overlay stays up until the reply handler hides it, whether the reply succeeds or fails.
    ui::ProgressOverlay::showOnView(view(), true);
    _apiModel.startFetchingFromServerWithHandler(ui::whileViewLoaded(
        this, ui::Hold::Strongly, &FoundDetailViewController::handleGetActivityInfoWithInfoDict));
    // This runs on both paths, so the table gets its constraints whether or not a request went
    // out.
    updateViewConstraints();
}

void FoundDetailViewController::handleGetActivityInfoWithInfoDict(const QVariant& reply) {
    // The overlay is hidden before the success check, so a failed reply does not leave it on
    // screen.
    ui::ProgressOverlay::hideAllForView(view(), true);
    const QVariantMap info = foundation::mapValue(reply);
    // On failure, the earlier activity data and the table stay as they were.
    if (!ServiceReply::isSuccess(info)) {
        showPromptAlert(ServiceReply::message(info));
        return;
    }
    _activityDict = foundation::mapValue(info.value(QStringLiteral("activity")));
    _activityItemArray = foundation::listValue(info.value(QStringLiteral("activity_item")));
    // The table is reloaded only after both fields are set, because the row count and every cell
    // read them.
    tableView()->reloadData();
}

void FoundDetailViewController::handleShareBarButton() {
    // The activity name is placed into kShareFormat, and the result is used as both the share
    // title and the share text.
    const QString text = QString::fromUtf8(kShareFormat).arg(textOf(_activityDict, "name"));
    kits::ShareContent content;
    content.content = text;
    content.image = kits::ShareKit::imageWithUrl(textOf(_activityDict, "index_pic_url"));
    content.title = text;
    content.url = APIModel::APIShareActivityURLWithId(_currentActivityId);
    content.mediaType = kits::kShareMediaTypeNews;
    kits::ShareContainer container = kits::ShareKit::container();
    // On iPad, the share sheet is anchored to the share button with its arrow pointing up.
    container.setIPadContainerWithViewArrowDirect(_shareButton, kits::kShareArrowDirectionUp);
    kits::ShareKit::showShareActionSheet(container, {}, content, true, {}, {}, logShareResult);
}

QVariantMap FoundDetailViewController::itemAtRow(int row) const {
    // Row 1 maps to item 0. QVariantList::value returns a default QVariant for an index out of
    // range, so row 0 gives an empty map instead of reading outside the list.
    return foundation::mapValue(_activityItemArray.value(row - 1));
}

int FoundDetailViewController::tableViewNumberOfRowsInSection(ui::TableView* /*tableView*/, int /*section*/) {
    // This is one head row plus one row per item, so the head row is present even with no items.
    // Example: 3 items give 4 rows.
    return int(_activityItemArray.size()) + 1;
}

ui::TableViewCell* FoundDetailViewController::tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                                             const ui::IndexPath& indexPath) {
    if (indexPath.row == 0) {
        auto* cell = qobject_cast<FoundDetailHeadTableViewCell*>(tableView->dequeueReusableCellWithIdentifier(
            QLatin1String(FoundDetailHeadTableViewCell::kReuseIdentifier)));
        FoundImageDetailHeadView* head = cell->foundImageDetailHeadView();
        const QVariantMap user = foundation::mapValue(_activityDict.value(QStringLiteral("user")));
        ui::setImageWithURL(head->foundHeadImageView(), QUrl(textOf(_activityDict, "index_pic_url")));
        ui::setImageWithURLPlaceholderImage(head->authorImageView(), QUrl(textOf(user, "avatar")),
                                            ui::imageNamed(QStringLiteral("PhotoMask")));
        head->nameLabel()->setText(textOf(_activityDict, "name"));
        head->authorNameLabel()->setText(QString::fromUtf8(kAuthorFormat).arg(textOf(user, "name")));
        head->viewCountLabel()->setText(countOf(_activityDict, "view_count"));
        head->favCountLabel()->setText(countOf(_activityDict, "fav_count"));
        head->publishLabel()->setText(textOf(_activityDict, "publish_at"));
        cell->detailLabel()->setText(textOf(_activityDict, "short_title"));
        // Forcing the constraint pass now means the cell is laid out for the new short_title
        // before it is displayed.
        cell->setNeedsUpdateConstraints();
        cell->updateConstraintsIfNeeded();
        return cell;
    }
    auto* cell =
        qobject_cast<FoundImageDetailContentTableViewCell*>(tableView->dequeueReusableCellWithIdentifier(
            QLatin1String(FoundImageDetailContentTableViewCell::kReuseIdentifier)));
    const QVariantMap item = itemAtRow(indexPath.row);
    ui::setImageWithURL(cell->foundImageDetailContentView()->mainImageView(),
                        QUrl(textOf(item, "index_pic_url")));
    // The picture is set above because fillWithItem does not load images. This lets the height
    // method call fillWithItem without starting any downloads.
    cell->fillWithItem(item);
    return cell;
}

double FoundDetailViewController::tableViewHeightForRowAtIndexPath(ui::TableView* tableView,
                                                                   const ui::IndexPath& indexPath) {
    ui::TableViewCell* measured = nullptr;
    if (indexPath.row == 0) {
        auto* cell = qobject_cast<FoundDetailHeadTableViewCell*>(tableView->templateCellForReuseIdentifier(
            QLatin1String(FoundDetailHeadTableViewCell::kReuseIdentifier)));
        // Only short_title is set on the head template, because the head view's 185-point height
        // is fixed by constraints. The detail text is the only thing that changes the height.
        cell->detailLabel()->setText(textOf(_activityDict, "short_title"));
        cell->setNeedsUpdateConstraints();
        cell->updateConstraintsIfNeeded();
        measured = cell;
    } else {
        auto* cell =
            qobject_cast<FoundImageDetailContentTableViewCell*>(tableView->templateCellForReuseIdentifier(
                QLatin1String(FoundImageDetailContentTableViewCell::kReuseIdentifier)));
        // The same fill as the real cell, so the goods bar, short title and pack description
        // affect the measured height exactly as they appear on screen.
        cell->fillWithItem(itemAtRow(indexPath.row));
        measured = cell;
    }
    // The height is the template's compressed height at the table's width, plus one point.
    // Example: a cell that lays out to 300 at width 320 is given 301.
    return measured->compressedHeightForWidth(tableView->bounds().width()) + 1;
}

// Only a goods item opens something: the head and the pictures alone only show, so a tap selects
// nothing there and a listener is offered nothing to press.
bool FoundDetailViewController::tableViewShouldHighlightRowAtIndexPath(ui::TableView* /*tableView*/,
                                                                       const ui::IndexPath& indexPath) {
    // Row 0 is rejected before itemAtRow is read, so the head never highlights.
    return indexPath.row > 0 && isGoods(itemAtRow(indexPath.row));
}

void FoundDetailViewController::tableViewDidSelectRowAtIndexPath(ui::TableView* tableView,
                                                                 const ui::IndexPath& indexPath) {
    // The row is deselected at once, because selecting it either opens another screen or does
    // nothing.
    tableView->deselectRowAtIndexPathAnimated(indexPath, false);
    const QVariantMap item = itemAtRow(indexPath.row);
    if (!isGoods(item)) {
        return;
    }
    auto goods = ui::ViewController::create<SnatchGoodsDetailViewController>();
    goods->setProductId(textOf(item, "product_id"));
    // Without a navigation controller, the goods screen is created but never shown.
    if (ui::NavigationController* navigation = navigationController()) {
        navigation->pushViewController(goods, true);
    }
}

void FoundDetailViewController::updateViewConstraints() {
    // The constraints are made once; later passes only run the base class update.
    if (!_didSetupConstraints) {
        ui::makeConstraints(tableView(), [this](ui::ConstraintMaker& make) {
            // Pinning the top to the layout guide's bottom keeps the first row below the top bar.
            make.top.equalTo(topLayoutGuide()->bottom());
            make.left.equalTo(view());
            make.right.equalTo(view());
            make.bottom.equalTo(view());
        });
        _didSetupConstraints = true;
    }
    ui::ViewController::updateViewConstraints();
}
