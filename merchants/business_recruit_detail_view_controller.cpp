#include "merchants/business_recruit_detail_view_controller.h"

BusinessRecruitDetailViewController::BusinessRecruitDetailViewController()
    : InterimDetailScreen(QStringLiteral("商家招聘详情")) {}

BusinessRecruitDetailViewModel* BusinessRecruitDetailViewController::viewModel() {
    if (!_viewModel) {
        _viewModel = std::make_unique<BusinessRecruitDetailViewModel>();
    }
    return _viewModel.get();
}

QStringList BusinessRecruitDetailViewController::lines() const {
    if (!_viewModel || _viewModel->jobId().isEmpty()) {
        return {};
    }
    return {QStringLiteral("职位编号：%1").arg(_viewModel->jobId())};
}
