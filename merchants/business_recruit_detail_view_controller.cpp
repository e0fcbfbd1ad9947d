/*
 * Runs the job-offer detail screen. loadView wraps a scroll view and content column in the root
 * and adds the head and eight fact rows; updateViewConstraints then stacks them once, in the order
 * rows() gives. viewDidLoad starts the view model's fetch unless the job id is empty. The model,
 * made on first access, answers through updateRecruitDetailInfo, or with a prompt showing the
 * failure text. Tapping the phone or mail row asks for confirmation, and its confirm button opens
 * a tel or mailto link; the company row's handler pushes the merchant page for the job's merchant.
 */
#include "merchants/business_recruit_detail_view_controller.h"

#include "merchants/business_detail_view_controller.h"
#include "merchants/business_recruit_detail_views.h"
#include "merchants/merchant_views.h"
#include "merchants/merchants_style.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/core/screen.h"
#include "platform/ui/core/while_view_loaded.h"
#include "platform/ui/lists/scroll_view.h"
#include "widgets/contact_link.h"
#include "widgets/prompt_alert.h"

namespace {

constexpr auto kTitle = "商家招聘详情";
constexpr auto kNoJob = "未找到该职位";
// %1 receives the phone number or mail address shown in the confirmation text.
constexpr auto kCallFormat = "您确定要拔打%1吗？";
constexpr auto kMailFormat = "您确定要发邮件给%1吗？";
constexpr auto kConfirm = "确定";
constexpr auto kCancel = "取消";
// Gap above the head and between the head and the first row; each later row sits only kRowGap
// below the one before it.
constexpr double kHeadGap = 4;
constexpr double kRowGap = 1;

using MerchantViews::forAutoLayout;

} // namespace

void BusinessRecruitDetailViewController::loadView() {
    // The root is built around the scroll view and the content view, and every visible part goes
    // into the content view.
    ui::View* root =
        MerchantViews::makeScrollingRoot(MerchantsStyle::detailBackground(), scrollView(), contentView());
    setView(root);
    contentView()->addSubview(headView());
    // rows() creates each row on this first call, so every row has a parent before
    // updateViewConstraints relates them.
    for (BusinessRecruitDetailContentView* row : rows()) {
        contentView()->addSubview(row);
    }
}

void BusinessRecruitDetailViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle(QString::fromUtf8(kTitle));
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(QString()));
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    // An empty job id shows a prompt and skips the fetch, which leaves the rows showing only their
    // titles.
    if (viewModel()->jobId().isEmpty()) {
        showPromptAlert(QString::fromUtf8(kNoJob));
        return;
    }
    viewModel()->startFetchingFromServer();
}

BusinessRecruitDetailViewModel* BusinessRecruitDetailViewController::viewModel() {
    if (!_viewModel) {
        _viewModel = std::make_shared<BusinessRecruitDetailViewModel>();
        // Both callbacks are wrapped by whileViewLoaded and hold the screen weakly, so the model
        // does not keep the screen alive.
        _viewModel->setOnSuccess(ui::whileViewLoaded(
            this, ui::Hold::Weakly, &BusinessRecruitDetailViewController::updateRecruitDetailInfo));
        _viewModel->setOnFailure(ui::whileViewLoaded(this, ui::Hold::Weakly,
                                                     [](BusinessRecruitDetailViewController& /*screen*/,
                                                        const QString& info) { showPromptAlert(info); }));
    }
    return _viewModel.get();
}

void BusinessRecruitDetailViewController::updateRecruitDetailInfo() {
    const auto& job = viewModel()->recruitDetailModel();
    // Without a job in the model nothing is written, and the rows keep whatever they showed
    // before.
    if (!job) {
        return;
    }
    headView()->headLabel()->setText(job->title);
    // The release time and salary come from the model's own formatting, not straight from the
    // job's fields.
    headView()->releaseTimeLabel()->setText(viewModel()->releaseTime());
    companyView()->contentLabel()->setText(job->shopName);
    positionView()->contentLabel()->setText(job->position);
    positionDescView()->contentLabel()->setText(job->requirement);
    salaryView()->contentLabel()->setText(viewModel()->salary());
    workplaceView()->contentLabel()->setText(job->address);
    phoneView()->contentLabel()->setText(job->phone);
    emailView()->contentLabel()->setText(job->email);
    remarkView()->contentLabel()->setText(job->remark);
}

void BusinessRecruitDetailViewController::showAlertViewWithInfoWithType(const QString& info, int type) {
    // Phone picks the call question; any other type gets the mail question.
    const char* format = type == BusinessRecruitDetailAlertView::Phone ? kCallFormat : kMailFormat;
    auto* alert =
        new BusinessRecruitDetailAlertView(QStringLiteral("提示"), QString::fromUtf8(format).arg(info), this,
                                           QString::fromUtf8(kCancel), {QString::fromUtf8(kConfirm)});
    // The value and type travel on the alert itself, so the click handler can rebuild the link
    // without keeping state on the controller.
    alert->setInfoString(info);
    alert->setType(type);
    alert->show();
}

void BusinessRecruitDetailViewController::alertViewClickedButtonAtIndex(ui::AlertView* alertView,
                                                                        int buttonIndex) {
    auto* confirmation = qobject_cast<BusinessRecruitDetailAlertView*>(alertView);
    // Only the confirm button of this alert type goes on. Matching by title rather than by index
    // keeps out the cancel button and any other kind of alert.
    if (!confirmation || alertView->buttonTitleAtIndex(buttonIndex) != QString::fromUtf8(kConfirm)) {
        return;
    }
    // The number or address comes from the service: the opener keeps only its safe form.
    const char* format =
        confirmation->type() == BusinessRecruitDetailAlertView::Phone ? "tel://%1" : "mailto://%1";
    openContactLink(QString::fromUtf8(format).arg(confirmation->infoString()));
}

void BusinessRecruitDetailViewController::openBusiness() {
    const auto& job = viewModel()->recruitDetailModel();
    // An empty buid is refused as well, since the merchant page would then have no id.
    if (!job || job->buid.isEmpty()) {
        // Nothing to open before the job (and with it its merchant) has arrived.
        return;
    }
    auto business = ui::ViewController::create<BusinessDetailViewController>();
    // Only the id is handed over; with no dictionary set, the merchant page falls back to this id.
    business->setBuidString(job->buid);
    // Outside a navigation stack, the new page is created but never shown.
    if (ui::NavigationController* navigation = navigationController()) {
        navigation->pushViewController(business, true);
    }
}

ui::ScrollView* BusinessRecruitDetailViewController::scrollView() {
    if (!_scrollView) {
        _scrollView = MerchantViews::makeScrollView();
    }
    return _scrollView;
}

ui::View* BusinessRecruitDetailViewController::contentView() {
    if (!_contentView) {
        _contentView = forAutoLayout(new ui::View());
    }
    return _contentView;
}

BusinessRecruitDetailHeadView* BusinessRecruitDetailViewController::headView() {
    if (!_headView) {
        _headView = forAutoLayout(new BusinessRecruitDetailHeadView());
    }
    return _headView;
}

BusinessRecruitDetailContentView* BusinessRecruitDetailViewController::makeRow(const char* title,
                                                                               bool orangeContent) {
    // Each row is built for auto layout and gets its title text. orangeContent only changes the
    // content colour; otherwise the row keeps its own colour.
    auto* row = forAutoLayout(new BusinessRecruitDetailContentView());
    row->titleLabel()->setText(QString::fromUtf8(title));
    if (orangeContent) {
        row->setContentLabelColor(MerchantsStyle::orange());
    }
    return row;
}

BusinessRecruitDetailContentView* BusinessRecruitDetailViewController::companyView() {
    if (!_companyView) {
        _companyView = makeRow("招聘单位：", true);
        _companyView->showBusinessLicense();
        _companyView->showArrow();
        // The tap handler keeps only a weak reference, so tapping a row that outlives the screen
        // does nothing.
        const std::weak_ptr<ui::ViewController> weak = weak_from_this();
        _companyView->setHandleBusiness([weak] {
            if (const auto screen =
                    std::static_pointer_cast<BusinessRecruitDetailViewController>(weak.lock())) {
                screen->openBusiness();
            }
        });
    }
    return _companyView;
}

BusinessRecruitDetailContentView* BusinessRecruitDetailViewController::positionView() {
    if (!_positionView) {
        _positionView = makeRow("招聘职位：", true);
    }
    return _positionView;
}

BusinessRecruitDetailContentView* BusinessRecruitDetailViewController::positionDescView() {
    if (!_positionDescView) {
        _positionDescView = makeRow("职位描述：", false);
    }
    return _positionDescView;
}

BusinessRecruitDetailContentView* BusinessRecruitDetailViewController::salaryView() {
    if (!_salaryView) {
        _salaryView = makeRow("薪资待遇：", false);
    }
    return _salaryView;
}

BusinessRecruitDetailContentView* BusinessRecruitDetailViewController::workplaceView() {
    if (!_workplaceView) {
        _workplaceView = makeRow("工作地点：", true);
    }
    return _workplaceView;
}

BusinessRecruitDetailContentView* BusinessRecruitDetailViewController::phoneView() {
    if (!_phoneView) {
        _phoneView = makeRow("联系电话：", true);
        // The row hands over the phone text, which the confirmation then shows and stores.
        _phoneView->setHandleContentTapGesture([this](const QString& phone) {
            showAlertViewWithInfoWithType(phone, BusinessRecruitDetailAlertView::Phone);
        });
    }
    return _phoneView;
}

BusinessRecruitDetailContentView* BusinessRecruitDetailViewController::emailView() {
    if (!_emailView) {
        _emailView = makeRow("邮       箱：", true);
        _emailView->setHandleContentTapGesture([this](const QString& email) {
            showAlertViewWithInfoWithType(email, BusinessRecruitDetailAlertView::Mail);
        });
    }
    return _emailView;
}

BusinessRecruitDetailContentView* BusinessRecruitDetailViewController::remarkView() {
    if (!_remarkView) {
        _remarkView = makeRow("备       注：", false);
    }
    return _remarkView;
}

// The order here is the vertical order. loadView and updateViewConstraints both use it, so adding
// and stacking stay in step.
std::vector<BusinessRecruitDetailContentView*> BusinessRecruitDetailViewController::rows() {
    return {companyView(),   positionView(), positionDescView(), salaryView(),
            workplaceView(), phoneView(),    emailView(),        remarkView()};
}

void BusinessRecruitDetailViewController::updateViewConstraints() {
    if (!_didSetupConstraints) {
        // Ties the content view to the scroll view before the rows are stacked in it.
        MerchantViews::pinScrollingContent(this, scrollView(), contentView());
        ui::View* content = contentView();
        ui::makeConstraints(headView(), [content](ui::ConstraintMaker& make) {
            make.top.equalTo(content).offset(kHeadGap);
            make.left.equalTo(content);
            make.right.equalTo(content);
        });
        ui::View* above = headView();
        double gap = kHeadGap;
        for (BusinessRecruitDetailContentView* row : rows()) {
            // Each row hangs from the bottom of the one above: the company row 4 below the head,
            // then the position row 1 below the company row, and so on down to the remarks.
            ui::makeConstraints(row, [above, gap, content](ui::ConstraintMaker& make) {
                make.top.equalTo(above->bottom()).offset(gap);
                make.left.equalTo(content);
                make.right.equalTo(content);
            });
            above = row;
            gap = kRowGap;
        }
        // Pinning the last row to the content's bottom closes the chain, so the content view's
        // height follows from the head and the rows.
        ui::makeConstraints(remarkView(),
                            [content](ui::ConstraintMaker& make) { make.bottom.equalTo(content); });
        _didSetupConstraints = true;
    }
    ui::ViewController::updateViewConstraints();
}
