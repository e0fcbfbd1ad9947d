#pragma once

#include "merchants/interim_detail_screen.h"

#include <memory>

// What the job-offer detail shows, by job id.
class BusinessRecruitDetailViewModel {
public:
    [[nodiscard]] const QString& jobId() const { return _jobId; }
    // Must be set before the screen is pushed.
    void setJobId(const QString& jobId) { _jobId = jobId; }

private:
    QString _jobId;
};

// The job-offer detail ("商家招聘详情"); for now it names the job it was opened for.
class BusinessRecruitDetailViewController : public InterimDetailScreen {
    Q_OBJECT

public:
    BusinessRecruitDetailViewController();

    [[nodiscard]] BusinessRecruitDetailViewModel* viewModel();

protected:
    [[nodiscard]] QStringList lines() const override;

private:
    std::unique_ptr<BusinessRecruitDetailViewModel> _viewModel;
};
