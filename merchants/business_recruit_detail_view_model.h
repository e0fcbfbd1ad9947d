#pragma once

#include "platform/foundation/date_format.h"
#include "service/api_model.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

// One job offer, copied from a reply's "job_info".
struct BusinessRecruitDetailModel {
    QString jobId;
    QString buid;
    QString title;
    QString shopName;
    QString bIntroduce;
    QString position;
    QString requirement;
    QVariant minSalary;
    QVariant maxSalary;
    QString address;
    QString phone;
    QString email;
    QString remark;
    double updateTime = 0;
};

// Loads one job offer by id and words its release time and salary. Create it with std::make_shared:
// a request keeps it alive until its reply has been handled.
class BusinessRecruitDetailViewModel : public std::enable_shared_from_this<BusinessRecruitDetailViewModel> {
public:
    BusinessRecruitDetailViewModel();

    [[nodiscard]] const QString& jobId() const { return _jobId; }
    // Set by the opener before the screen loads.
    void setJobId(const QString& jobId) { _jobId = jobId; }

    void setOnSuccess(std::function<void()> block) { _onSuccess = std::move(block); }
    // Gets the text to show: the refusal's "info", or the transport failure's text.
    void setOnFailure(std::function<void(const QString&)> block) { _onFailure = std::move(block); }

    void startFetchingFromServer();
    void handleJobWithInfoDict(const QVariant& reply);

    [[nodiscard]] const std::optional<BusinessRecruitDetailModel>& recruitDetailModel() const {
        return _recruitDetailModel;
    }
    // "发布时间：" and the day and 24-hour time of the last update.
    [[nodiscard]] QString releaseTime() const;
    [[nodiscard]] QString salary() const;

private:
    QString _jobId;
    std::optional<BusinessRecruitDetailModel> _recruitDetailModel;
    std::function<void()> _onSuccess;
    std::function<void(const QString&)> _onFailure;
    APIModel _apiModel;
    foundation::DateFormatter _dateFormatter;
};
