/*
 * Fetches one job offer by its id, keeps it as a BusinessRecruitDetailModel and words its release
 * time and salary for the detail screen. The opener sets the job id and then calls
 * startFetchingFromServer. The reply comes back to handleJobWithInfoDict, which either fills the
 * model and runs the success block, or runs the failure block and leaves the stored model as it
 * was. releaseTime and salary read the stored model and use zero values while there is none.
 */
#include "merchants/business_recruit_detail_view_model.h"

#include "merchants/merchant_views.h"
#include "platform/foundation/values.h"
#include "service/service_reply.h"

namespace {

constexpr auto kTimePattern = "yyyy-MM-dd HH:mm";
constexpr auto kReleaseFormat = "发布时间：%1";
constexpr auto kNegotiable = "工资面议";
constexpr auto kFromFormat = "%1起";

using MerchantViews::textOf;

} // namespace

BusinessRecruitDetailViewModel::BusinessRecruitDetailViewModel()
    : _dateFormatter(QLatin1String(kTimePattern)) {}

void BusinessRecruitDetailViewModel::startFetchingFromServer() {
    _apiModel.APIGetJobById();
    _apiModel.setParameters({{QStringLiteral("jid"), _jobId}});
    // The handler holds a shared_ptr to this object, so it must already be owned by one for
    // shared_from_this to work, and it stays alive until the reply is handled.
    _apiModel.startFetchingFromServerWithHandler(
        [model = shared_from_this()](const QVariant& reply) { model->handleJobWithInfoDict(reply); });
}

void BusinessRecruitDetailViewModel::handleJobWithInfoDict(const QVariant& reply) {
    const QVariantMap info = foundation::mapValue(reply);
    if (!ServiceReply::isSuccess(info)) {
        if (_onFailure) {
            // A refusal shows the reply's own "info" text, and any other failure shows
            // ServiceReply::message.
            _onFailure(ServiceReply::isRefusal(info) ? textOf(info, "info") : ServiceReply::message(info));
        }
        return;
    }
    const QVariantMap job = foundation::mapValue(info.value(QStringLiteral("job_info")));
    _recruitDetailModel = BusinessRecruitDetailModel{
        textOf(job, "id"),
        textOf(job, "buid"),
        textOf(job, "title"),
        textOf(job, "shop_name"),
        textOf(job, "b_introduce"),
        textOf(job, "position"),
        textOf(job, "requirement"),
        job.value(QStringLiteral("min_salary")),
        job.value(QStringLiteral("max_salary")),
        textOf(job, "address"),
        textOf(job, "phone"),
        textOf(job, "email"),
        textOf(job, "remark"),
        foundation::doubleValue(job.value(QStringLiteral("updated_at"))),
    };
    if (_onSuccess) {
        _onSuccess();
    }
}

QString BusinessRecruitDetailViewModel::releaseTime() const {
    // Before a successful load this formats time 0, the start of the Unix epoch.
    const double updateTime = _recruitDetailModel ? _recruitDetailModel->updateTime : 0;
    return QString::fromUtf8(kReleaseFormat)
        .arg(_dateFormatter.stringFromDate(
            foundation::DateFormatter::dateWithTimeIntervalSince1970(updateTime)));
}

QString BusinessRecruitDetailViewModel::salary() const {
    const qlonglong minimum =
        _recruitDetailModel ? foundation::integerValue(_recruitDetailModel->minSalary) : 0;
    const qlonglong maximum =
        _recruitDetailModel ? foundation::integerValue(_recruitDetailModel->maxSalary) : 0;
    // Example: 3000 and 5000 give "3000-5000", a maximum of 5000 alone gives "5000", and a minimum
    // of 3000 alone gives "3000起". Both zero, or no model yet, gives kNegotiable.
    if (minimum != 0 && maximum != 0) {
        return QStringLiteral("%1-%2").arg(minimum).arg(maximum);
    }
    if (maximum != 0) {
        return QString::number(maximum);
    }
    if (minimum != 0) {
        // Only a lower bound: "from" the minimum.
        return QString::fromUtf8(kFromFormat).arg(minimum);
    }
    return QString::fromUtf8(kNegotiable);
}
