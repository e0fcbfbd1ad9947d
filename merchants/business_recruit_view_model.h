#pragma once

#include "platform/foundation/date_format.h"
#include "service/api_model.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// One job offer as a list shows it; copied from one entry of a reply's "job_list".
struct BusinessRecruitModel {
    QString recruitId;
    QString buid;
    QString shopName;
    QString requirement;
    QString updateTime;
};

// The rows of a job-offer list: the home page's selection, one merchant's offers or the whole list.
// Rows are only appended, in the order of the replies. Create it with std::make_shared: a request
// keeps it alive until its reply has been handled.
class BusinessRecruitViewModel : public std::enable_shared_from_this<BusinessRecruitViewModel> {
public:
    BusinessRecruitViewModel();

    void setOnBusinessRecruitSuccess(std::function<void()> block) { _onSuccess = std::move(block); }
    // Gets the text to show: the reply's "msg", or the transport failure's text.
    void setOnBusinessRecruitFailure(std::function<void(const QString&)> block) {
        _onFailure = std::move(block);
    }

    void startFetchingFiveJobFromServer();
    void startFetchingJobListFromServer();
    void startFetchingJobListFromServerWithBuid(const QString& buid);
    void handleAPPIndexFiveJobWithInfoDict(const QVariant& reply);

    [[nodiscard]] int numberOfSections() const { return 1; }
    [[nodiscard]] int numberOfRowsInSection() const { return int(_infoArray.size()); }
    // The row at the index, or nothing outside the rows.
    [[nodiscard]] std::optional<BusinessRecruitModel> infoAtIndex(int index) const;

private:
    void send();
    [[nodiscard]] BusinessRecruitModel modelOfEntry(const QVariantMap& entry) const;

    std::function<void()> _onSuccess;
    std::function<void(const QString&)> _onFailure;
    APIModel _apiModel;
    std::vector<BusinessRecruitModel> _infoArray;
    foundation::DateFormatter _dateFormatter;
};
