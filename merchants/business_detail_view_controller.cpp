/*
 * Shows one merchant's details in a scrolling column: picture, name and address with a phone
 * button, an introduction, the merchant's job offers and a table of gift products. viewDidLoad
 * asks the service for the merchant by id behind a progress overlay; the reply fills the labels,
 * reloads the gift table, lays out again and then lets the recruit view fetch its own offers. Each
 * block is built by its getter on first call, wired once, and stacked by updateViewConstraints,
 * which also resizes the table to all its rows on every pass. The QR bar item and the gift rows
 * push further screens.
 */
#include "merchants/business_detail_view_controller.h"

#include "goods/snatch_goods_detail_view_controller.h"
#include "merchants/business_card_view_controller.h"
#include "merchants/business_detail_views.h"
#include "merchants/business_recruit_detail_view_controller.h"
#include "merchants/business_recruit_view.h"
#include "merchants/merchant_views.h"
#include "merchants/merchants_style.h"
#include "platform/foundation/values.h"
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
#include "platform/ui/lists/scroll_view.h"
#include "service/service_reply.h"
#include "widgets/contact_link.h"
#include "widgets/delete_line_label.h"
#include "widgets/money_text.h"
#include "widgets/orange_button_view.h"
#include "widgets/prompt_alert.h"

namespace {

constexpr auto kTitle = "商家详情";
constexpr auto kQRCodeName = "商家二维码";
constexpr auto kNoMerchant = "未找到该商家";
constexpr auto kOnSale = "正在抢购";
constexpr auto kIdentification = "已认证商家";
// Shown as written for every merchant; the reply is not read for opening hours.
constexpr auto kOpeningHours = "营业时间：9:00-18:00";
constexpr double kPictureHeight = 185;
constexpr double kBlockGap = 10;
constexpr double kLineGap = 1;
constexpr double kBottomGap = 8;
// Only a starting value: updateViewConstraints replaces it with the computed height on the same
// first pass.
constexpr double kInitialTableHeight = 200;

using MerchantViews::forAutoLayout;
using MerchantViews::textOf;
using MerchantViews::trimmedTextOf;

} // namespace

// MARK: - Views

void BusinessDetailViewController::loadView() {
    // Same scrolling root as the business card screen, on the merchant background colour.
    ui::View* root =
        MerchantViews::makeScrollingRoot(MerchantsStyle::merchantBackground(), scrollView(), contentView());
    setView(root);
    // The order of this list only sets drawing order; the vertical order of the blocks comes from
    // the constraint stack in updateViewConstraints.
    for (ui::View* block :
         std::initializer_list<ui::View*>{businessImageView(), titleAddressView(), profileBarView(),
                                          profileView(), recruitView(), giftBarView(), tableView()}) {
        contentView()->addSubview(block);
    }
}

ui::ScrollView* BusinessDetailViewController::scrollView() {
    if (!_scrollView) {
        _scrollView = MerchantViews::makeScrollView();
        // The outer scroll view does all the scrolling; it stops hard at its edges instead of
        // overscrolling.
        _scrollView->setBounces(false);
    }
    return _scrollView;
}

ui::View* BusinessDetailViewController::contentView() {
    if (!_contentView) {
        _contentView = forAutoLayout(new ui::View());
    }
    return _contentView;
}

ui::ImageView* BusinessDetailViewController::businessImageView() {
    if (!_businessImageView) {
        _businessImageView = forAutoLayout(new ui::ImageView());
        _businessImageView->setContentMode(ui::ContentMode::ScaleAspectFill);
        // Aspect-fill overflows the 185-point frame for most picture shapes; clipping keeps the
        // overflow from drawing over the blocks below.
        _businessImageView->setClipsToBounds(true);
    }
    return _businessImageView;
}

BusinessDetailTitleAddressView* BusinessDetailViewController::titleAddressView() {
    if (!_titleAddressView) {
        _titleAddressView = forAutoLayout(new BusinessDetailTitleAddressView());
        _titleAddressView->phoneButton()->addActionForControlEvents([this] { handlePhoneButton(); },
                                                                    ui::ControlEventTouchUpInside);
    }
    return _titleAddressView;
}

BusinessDetailBarView* BusinessDetailViewController::profileBarView() {
    if (!_profileBarView) {
        _profileBarView = forAutoLayout(new BusinessDetailBarView());
        // The content text here is a placeholder until fillWithInfo puts the opening-hours text in
        // its place.
        _profileBarView->titleLabel()->setText(QStringLiteral("商家介绍"));
        _profileBarView->contentLabel()->setText(QStringLiteral("营业时间"));
    }
    return _profileBarView;
}

BusinessDetailProfileView* BusinessDetailViewController::profileView() {
    if (!_profileView) {
        _profileView = forAutoLayout(new BusinessDetailProfileView());
    }
    return _profileView;
}

BusinessRecruitView* BusinessDetailViewController::recruitView() {
    if (!_recruitView) {
        _recruitView = forAutoLayout(new BusinessRecruitView());
        _recruitView->hideDetailLabelAndArrow();
        _recruitView->setMenuBarTitleColor(MerchantsStyle::gray());
        // A tapped offer pushes its detail screen only while this screen is alive and inside a
        // navigation stack; otherwise the tap does nothing.
        const std::weak_ptr<ui::ViewController> weak = weak_from_this();
        _recruitView->setDidSelectJobId([weak](const QString& jobId) {
            const auto screen = weak.lock();
            if (!screen || !screen->navigationController()) {
                return;
            }
            auto job = ui::ViewController::create<BusinessRecruitDetailViewController>();
            job->viewModel()->setJobId(jobId);
            screen->navigationController()->pushViewController(job, true);
        });
    }
    return _recruitView;
}

BusinessDetailBarView* BusinessDetailViewController::giftBarView() {
    if (!_giftBarView) {
        _giftBarView = forAutoLayout(new BusinessDetailBarView());
        _giftBarView->titleLabel()->setText(QStringLiteral("商家赠品"));
    }
    return _giftBarView;
}

ui::TableView* BusinessDetailViewController::tableView() {
    if (!_tableView) {
        _tableView = forAutoLayout(new ui::TableView(ui::TableViewStyle::Plain));
        _tableView->registerClassForCellReuseIdentifier<BusinessDetailGiftTableViewCell>(
            QLatin1String(BusinessDetailGiftTableViewCell::kReuseIdentifier));
        // An empty footer view takes the place of any footer the table might otherwise show after
        // the last row.
        _tableView->setTableFooterView(new ui::View());
        _tableView->setShowsHorizontalScrollIndicator(false);
        _tableView->setShowsVerticalScrollIndicator(false);
        // The table is sized to all its rows, so it never scrolls by itself; bounce and indicators
        // are off and the outer scroll view moves it.
        _tableView->setBounces(false);
        _tableView->setDataSource(this);
        _tableView->setDelegate(this);
    }
    return _tableView;
}

// MARK: - Loading

void BusinessDetailViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle(QString::fromUtf8(kTitle));
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(QString()));
    // The bar item holds the screen weakly, so a tap after the screen is gone does nothing.
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    const ui::BarButtonItemPtr code =
        ui::BarButtonItem::withImage(ui::imageNamed(QStringLiteral("QRCodeImg")), [weak] {
            if (const auto screen = std::static_pointer_cast<BusinessDetailViewController>(weak.lock())) {
                screen->handleBusinessQRCode();
            }
        });
    code->setAccessibilityLabel(QString::fromUtf8(kQRCodeName));
    navigationItem()->setRightBarButtonItem(code);
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    // Taken once: every gift row compares its rush time with this moment, so a row whose time
    // passes while the screen stays open keeps showing its date.
    _currentDate = QDateTime::currentDateTime();
    const QString buid = merchantId();
    // Without any id no request is made; the screen stays empty apart from the prompt.
    if (buid.isEmpty()) {
        showPromptAlert(QString::fromUtf8(kNoMerchant));
        return;
    }
    _apiModel.APIGetBusinessDetail();
    _apiModel.setParameters({{QStringLiteral("buid"), buid}});
    // The overlay is hidden first thing in the reply handler, whether the reply succeeds or fails.
    ui::ProgressOverlay::showOnView(view(), true);
    _apiModel.startFetchingFromServerWithHandler(ui::whileViewLoaded(
        this, ui::Hold::Weakly, &BusinessDetailViewController::handleGetBusinessDetailWithInfoDict));
}

QString BusinessDetailViewController::merchantId() const {
    // Example: a dictionary holding buid "7" gives "7"; a dictionary without it falls back to the
    // id the opener set in _buidString.
    const QString fromDict = textOf(_businessInfoDict, "buid");
    return fromDict.isEmpty() ? _buidString : fromDict;
}

void BusinessDetailViewController::handleGetBusinessDetailWithInfoDict(const QVariant& reply) {
    ui::ProgressOverlay::hideAllForView(view(), true);
    const QVariantMap info = foundation::mapValue(reply);
    // On failure the service's message is shown and the earlier list, dictionary and labels stay
    // as they were.
    if (!ServiceReply::isSuccess(info)) {
        showPromptAlert(ServiceReply::message(info));
        return;
    }
    // From here _productList is set, so the row count and table height follow the size of this
    // list.
    _productList = foundation::listValue(info.value(QStringLiteral("product_list")));
    _businessInfoDict = foundation::mapValue(info.value(QStringLiteral("business")));
    fillWithInfo();
    tableView()->reloadData();
    // Forcing a constraint pass now lets updateViewConstraints resize the table to the rows just
    // loaded, instead of waiting for the next layout.
    view()->setNeedsUpdateConstraints();
    view()->updateConstraintsIfNeeded();
    const QString buid = textOf(_businessInfoDict, "buid");
    if (!buid.isEmpty()) {
        // A merchant without an id has no offers to ask for; its block stays empty.
        recruitView()->startFetchingFromServerWithBuid(buid);
    }
}

void BusinessDetailViewController::fillWithInfo() {
    // The picture is loaded from the reply's URL with no placeholder, so the block shows nothing
    // until it arrives.
    ui::setImageWithURL(businessImageView(), QUrl(textOf(_businessInfoDict, "index_pic_url")));
    titleAddressView()->titleLabel()->setText(trimmedTextOf(_businessInfoDict, "shop_name"));
    titleAddressView()->identificationLabel()->setText(QString::fromUtf8(kIdentification));
    titleAddressView()->addressLabel()->setText(trimmedTextOf(_businessInfoDict, "address"));
    profileBarView()->contentLabel()->setText(QString::fromUtf8(kOpeningHours));
    profileView()->contentLabel()->setText(trimmedTextOf(_businessInfoDict, "full_desc"));
}

// MARK: - Actions

void BusinessDetailViewController::handleBusinessQRCode() {
    // The card reads its three texts only when its view loads, so they are set here before the
    // push.
    auto card = ui::ViewController::create<BusinessCardViewController>();
    card->setPhotoImageUrlString(textOf(_businessInfoDict, "avatar"));
    card->setTitleString(trimmedTextOf(_businessInfoDict, "shop_name"));
    // Before the reply an id-only opening has no dictionary yet; the card still leads to the merchant.
    card->setBuidString(merchantId());
    // Outside a navigation stack the new card is not shown and is released.
    if (ui::NavigationController* navigation = navigationController()) {
        navigation->pushViewController(card, true);
    }
}

void BusinessDetailViewController::handlePhoneButton() {
    // The number comes from the service: the opener keeps only digits, "+" and "-".
    openContactLink(QStringLiteral("tel://%1").arg(textOf(_businessInfoDict, "tel")));
}

// MARK: - Gifts

double BusinessDetailViewController::calculateTableViewHeight() const {
    // Before the reply the table keeps room for one row; after it the height is rows times
    // kGiftRowHeight, so three gifts give three rows' height and no gifts give zero.
    return _productList ? double(_productList->size()) * kGiftRowHeight : kGiftRowHeight;
}

int BusinessDetailViewController::tableViewNumberOfRowsInSection(ui::TableView* /*tableView*/,
                                                                 int /*section*/) {
    // No rows before the reply, since _productList is not set until then.
    return _productList ? int(_productList->size()) : 0;
}

ui::TableViewCell*
BusinessDetailViewController::tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                             const ui::IndexPath& indexPath) {
    auto* cell = qobject_cast<BusinessDetailGiftTableViewCell*>(tableView->dequeueReusableCellWithIdentifier(
        QLatin1String(BusinessDetailGiftTableViewCell::kReuseIdentifier)));
    // A fresh cell is made when no reusable cell is returned or the returned one is not a gift
    // cell.
    if (!cell) {
        cell = new BusinessDetailGiftTableViewCell();
    }
    // Only reached while the row count is above zero, which needs _productList to be set; a row
    // outside the list gives an empty map.
    const QVariantMap gift = foundation::mapValue(_productList->value(indexPath.row));
    ui::setImageWithURLPlaceholderImage(cell->giftImageView(), QUrl(textOf(gift, "index_pic_url")),
                                        ui::imageNamed(QStringLiteral("GiftImage")));
    cell->titleLabel()->setText(textOf(gift, "name"));
    cell->moneyLabel()->setText(MoneyText::yuanWithUnit(gift.value(QStringLiteral("price"))));
    cell->oldMoneyLabel()->setText(MoneyText::yuanWithUnit(gift.value(QStringLiteral("old_price"))));
    // rush_time counts seconds since 1970; a start later than the load moment shows its formatted
    // time, an earlier one shows the on-sale text.
    const QDateTime rushTime = foundation::DateFormatter::dateWithTimeIntervalSince1970(
        foundation::doubleValue(gift.value("rush_time")));
    cell->timeOrangeView()->orangeButton()->setTitleForState(
        rushTime > _currentDate ? _dateFormatter.stringFromDate(rushTime) : QString::fromUtf8(kOnSale),
        ui::ControlStateNormal);
    // The texts just changed, so the cell's constraints are brought up to date before it is
    // returned and laid out.
    cell->setNeedsUpdateConstraints();
    cell->updateConstraintsIfNeeded();
    return cell;
}

double BusinessDetailViewController::tableViewHeightForRowAtIndexPath(ui::TableView* /*tableView*/,
                                                                      const ui::IndexPath& /*indexPath*/) {
    // Must stay equal to the per-row height in calculateTableViewHeight, or rows are cut off or
    // blank space is left under the last row.
    return kGiftRowHeight;
}

void BusinessDetailViewController::tableViewDidSelectRowAtIndexPath(ui::TableView* tableView,
                                                                    const ui::IndexPath& indexPath) {
    // Unlike the cell code, this checks _productList and falls back to an empty map when it is not
    // set.
    const QVariantMap gift =
        foundation::mapValue(_productList ? _productList->value(indexPath.row) : QVariant());
    auto goods = ui::ViewController::create<SnatchGoodsDetailViewController>();
    goods->setProductId(textOf(gift, "product_id"));
    if (ui::NavigationController* navigation = navigationController()) {
        navigation->pushViewController(goods, true);
    }
    // The row is deselected after the push so its highlight is cleared when the user comes back.
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
}

// MARK: - Layout

void BusinessDetailViewController::updateViewConstraints() {
    if (!_didSetupConstraints) {
        MerchantViews::pinScrollingContent(this, scrollView(), contentView());
        ui::View* content = contentView();
        ui::makeConstraints(businessImageView(), [content](ui::ConstraintMaker& make) {
            make.top.equalTo(content);
            make.left.equalTo(content);
            make.right.equalTo(content);
            make.height.equalTo(kPictureHeight);
        });
        // Each block's top hangs from the bottom of the one above plus its gap, full width: the
        // profile bar sits 10 points below the title block, the profile text 1 point below the
        // bar.
        const std::pair<ui::View*, double> stack[] = {
            {titleAddressView(), 0},    {profileBarView(), kBlockGap}, {profileView(), kLineGap},
            {recruitView(), kBlockGap}, {giftBarView(), kBlockGap},    {tableView(), kLineGap}};
        ui::View* above = businessImageView();
        for (const auto& [block, gap] : stack) {
            ui::makeConstraints(block, [above, gap = gap, content](ui::ConstraintMaker& make) {
                make.top.equalTo(above->bottom()).offset(gap);
                make.left.equalTo(content);
                make.right.equalTo(content);
            });
            above = block;
        }
        // The table's bottom sits 8 points above the content bottom, which ends the scrollable
        // content; the height constraint is made last, so back() returns it for later passes.
        _tableViewHeightConstraint = ui::makeConstraints(tableView(), [content](ui::ConstraintMaker& make) {
                                         make.bottom.equalTo(content).offset(-kBottomGap);
                                         make.height.equalTo(kInitialTableHeight);
                                     }).back();
        _didSetupConstraints = true;
    }
    // Runs on every pass, so the reply's forced update gives the table its full height, for
    // example three gifts give three times kGiftRowHeight.
    _tableViewHeightConstraint->setConstant(calculateTableViewHeight());
    ui::ViewController::updateViewConstraints();
}
