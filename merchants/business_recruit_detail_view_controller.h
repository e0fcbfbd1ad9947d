#pragma once

#include "merchants/business_recruit_detail_view_model.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/core/view_controller.h"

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
    ui::ScrollView* _scrollView = nullptr;
    ui::View* _contentView = nullptr;
    BusinessRecruitDetailHeadView* _headView = nullptr;
    BusinessRecruitDetailContentView* _companyView = nullptr;
    BusinessRecruitDetailContentView* _positionView = nullptr;
    BusinessRecruitDetailContentView* _positionDescView = nullptr;
    BusinessRecruitDetailContentView* _salaryView = nullptr;
    BusinessRecruitDetailContentView* _workplaceView = nullptr;
    BusinessRecruitDetailContentView* _phoneView = nullptr;
    BusinessRecruitDetailContentView* _emailView = nullptr;
    BusinessRecruitDetailContentView* _remarkView = nullptr;
    bool _didSetupConstraints = false;
};
