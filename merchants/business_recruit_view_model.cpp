/*
 * Fills the job-offer rows from the server. Each startFetching method picks an endpoint on the
 * single APIModel, adds the buid parameter where one is needed, and calls send(). The reply
 * handler appends one BusinessRecruitModel per "job_list" entry and then runs the success
 * callback. A failed reply goes to the failure callback through ServiceReply::reportFailure, and
 * no rows are added.
 */
#include "merchants/business_recruit_view_model.h"

#include "platform/foundation/values.h"
#include "service/service_reply.h"

namespace {
constexpr auto kDayPattern = "yyyy-MM-dd";
constexpr int kInitialCapacity = 10;

QString textOf(const QVariantMap& map, const char* key) {
    return foundation::textOf(map.value(QLatin1String(key)));
}
} // namespace

BusinessRecruitViewModel::BusinessRecruitViewModel()
    : _dateFormatter(QLatin1String(kDayPattern)) {
    // Reserving space avoids reallocation for the first ten rows only; later rows still grow the
    // vector.
    _infoArray.reserve(kInitialCapacity);
}

void BusinessRecruitViewModel::startFetchingFiveJobFromServer() {
    _apiModel.APIAppIndexFiveJob();
    send();
}

void BusinessRecruitViewModel::startFetchingJobListFromServer() {
    _apiModel.APIGetJobList();
    send();
}

void BusinessRecruitViewModel::startFetchingJobListFromServerWithBuid(const QString& buid) {
    _apiModel.APIGetJobListByBuid();
    _apiModel.setParameters({{QStringLiteral("buid"), buid}});
    send();
}

void BusinessRecruitViewModel::send() {
    // shared_from_this() throws std::bad_weak_ptr if no shared_ptr owns the model. The captured
    // copy keeps the model alive until the reply arrives.
    _apiModel.startFetchingFromServerWithHandler([model = shared_from_this()](const QVariant& reply) {
        model->handleAPPIndexFiveJobWithInfoDict(reply);
    });
}

void BusinessRecruitViewModel::handleAPPIndexFiveJobWithInfoDict(const QVariant& reply) {
    const QVariantMap info = foundation::mapValue(reply);
    if (ServiceReply::reportFailure(info, _onFailure)) {
        return;
    }
    // Rows are only appended, never replaced. Two fetches on one model list the offers of both
    // replies, in the order the replies arrive.
    for (const QVariant& entry : foundation::listValue(info.value(QStringLiteral("job_list")))) {
        _infoArray.push_back(modelOfEntry(foundation::mapValue(entry)));
    }
    if (_onSuccess) {
        _onSuccess();
    }
}

BusinessRecruitModel BusinessRecruitViewModel::modelOfEntry(const QVariantMap& entry) const {
    // "updated_at" is read as seconds since 1970 and turned into "yyyy-MM-dd" text by the
    // formatter built in the constructor.
    const double updatedAt = foundation::doubleValue(entry.value(QStringLiteral("updated_at")));
    return {
        textOf(entry, "id"), textOf(entry, "buid"), textOf(entry, "shop_name"), textOf(entry, "requirement"),
        _dateFormatter.stringFromDate(foundation::DateFormatter::dateWithTimeIntervalSince1970(updatedAt))};
}

std::optional<BusinessRecruitModel> BusinessRecruitViewModel::infoAtIndex(int index) const {
    // Example: with 3 rows, indexes 0 to 2 return a copy of the row, while -1 and 3 return
    // nullopt.
    if (index < 0 || index >= numberOfRowsInSection()) {
        return std::nullopt;
    }
    return _infoArray[size_t(index)];
}
