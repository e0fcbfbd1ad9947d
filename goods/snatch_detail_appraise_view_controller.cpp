/*
 * Screen for one product's full review list. On load it creates the review view, gives it the
 * product id and asks for the first page at once. On the first constraints pass it pins the view
 * below the top layout guide.
 */
#include "goods/snatch_detail_appraise_view_controller.h"

#include "goods/goods_style.h"
#include "platform/ui/core/constraint_maker.h"

namespace {
constexpr auto kTitle = "全部评价";
} // namespace

SnatchDetailAppraiseView* SnatchDetailAppraiseViewController::appraiseView() {
    if (!_appraiseView) {
        _appraiseView = new SnatchDetailAppraiseView();
        _appraiseView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _appraiseView;
}

void SnatchDetailAppraiseViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle(QString::fromUtf8(kTitle));
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(QString()));
    setAutomaticallyAdjustsScrollViewInsets(false);
    view()->setBackgroundColor(GoodsStyle::reviewListBackground());
    view()->addSubview(appraiseView());
    appraiseView()->setProductId(_productId);
    // Full mode: the see-more row is never shown here, so dragging past the end fetches further
    // pages.
    appraiseView()->startFetchingCommentFromServer();
    view()->setNeedsUpdateConstraints();
}

void SnatchDetailAppraiseViewController::updateViewConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(appraiseView(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(topLayoutGuide()->bottom());
            make.leading.equalTo(view());
            make.trailing.equalTo(view());
            make.bottom.equalTo(view());
        });
        _didSetupConstraints = true;
    }
    ui::ViewController::updateViewConstraints();
}
