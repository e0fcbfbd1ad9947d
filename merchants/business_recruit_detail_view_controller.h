#pragma once

#include "merchants/business_recruit_detail_view_model.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/core/view_controller.h"

#include <QPointer>
#include <memory>

namespace ui {
class ScrollView;
} // namespace ui

class BusinessRecruitDetailContentView;
class BusinessRecruitDetailHeadView;

// The job-offer detail ("商家招聘详情"): title, release time and one row per fact of the job. The
// phone and mail rows call or write after a confirmation; the merchant row opens the merchant page.
// Openers give the job's id to viewModel() before the push; the job is loaded once, when the view
// loads.
class BusinessRecruitDetailViewController : public ui::ViewController, public ui::AlertViewDelegate {
    Q_OBJECT

public:
    void loadView() override;
    void viewDidLoad() override;
    void updateViewConstraints() override;

    [[nodiscard]] BusinessRecruitDetailViewModel* viewModel();
    void updateRecruitDetailInfo();
    void showAlertViewWithInfoWithType(const QString& info, int type);
    void alertViewClickedButtonAtIndex(ui::AlertView* alertView, int buttonIndex) override;

    [[nodiscard]] ui::ScrollView* scrollView();
    [[nodiscard]] ui::View* contentView();
    [[nodiscard]] BusinessRecruitDetailHeadView* headView();
    [[nodiscard]] BusinessRecruitDetailContentView* companyView();
    [[nodiscard]] BusinessRecruitDetailContentView* positionView();
    [[nodiscard]] BusinessRecruitDetailContentView* positionDescView();
    [[nodiscard]] BusinessRecruitDetailContentView* salaryView();
    [[nodiscard]] BusinessRecruitDetailContentView* workplaceView();
    [[nodiscard]] BusinessRecruitDetailContentView* phoneView();
    [[nodiscard]] BusinessRecruitDetailContentView* emailView();
    [[nodiscard]] BusinessRecruitDetailContentView* remarkView();

private:
    [[nodiscard]] BusinessRecruitDetailContentView* makeRow(const char* title, bool orangeContent);
    [[nodiscard]] std::vector<BusinessRecruitDetailContentView*> rows();
    void openBusiness();

    std::shared_ptr<BusinessRecruitDetailViewModel> _viewModel;
    QPointer<ui::ScrollView> _scrollView;
    QPointer<ui::View> _contentView;
    QPointer<BusinessRecruitDetailHeadView> _headView;
    QPointer<BusinessRecruitDetailContentView> _companyView;
    QPointer<BusinessRecruitDetailContentView> _positionView;
    QPointer<BusinessRecruitDetailContentView> _positionDescView;
    QPointer<BusinessRecruitDetailContentView> _salaryView;
    QPointer<BusinessRecruitDetailContentView> _workplaceView;
    QPointer<BusinessRecruitDetailContentView> _phoneView;
    QPointer<BusinessRecruitDetailContentView> _emailView;
    QPointer<BusinessRecruitDetailContentView> _remarkView;
    bool _didSetupConstraints = false;
};
