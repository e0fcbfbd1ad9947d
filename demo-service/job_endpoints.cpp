/*
 * Answers the three job-list requests from the fixture's jobs. jobList filters by merchant when a
 * buid is given, orders the jobs newest first by updated_at and keeps five fields per row. The
 * home list trims that list to kHomeJobs rows and the full list returns it whole. The merchant
 * list first checks that the merchant exists.
 */
#include "demo-service/endpoints.h"
#include "demo-service/envelope.h"
#include "demo-service/service_state.h"

#include <QJsonArray>
#include <algorithm>

namespace demo {

namespace {

constexpr qsizetype kHomeJobs = 5;

// The job offers as the lists show them, newest first, those of one merchant when `buid` is given.
QJsonArray jobList(const ServiceState& state, const QString& buid = {}) {
    QList<QJsonObject> jobs;
    for (const QJsonValue& value : state.fixtures.list(QStringLiteral("jobs"), QStringLiteral("jobs"))) {
        const QJsonObject job = value.toObject();
        if (buid.isEmpty() || idText(job.value(QStringLiteral("buid"))) == buid) {
            jobs.append(job);
        }
    }
    // stable_sort keeps the fixture order among jobs with equal updated_at; a missing or
    // non-numeric time reads as 0, so such jobs sort after every job with a positive time.
    std::stable_sort(jobs.begin(), jobs.end(), [](const QJsonObject& left, const QJsonObject& right) {
        return left.value(QStringLiteral("updated_at")).toDouble() >
               right.value(QStringLiteral("updated_at")).toDouble();
    });
    QJsonArray rows;
    for (const QJsonObject& job : jobs) {
        QJsonObject row;
        // Only these five keys reach a row, and a key the job lacks is inserted as an undefined
        // value, which leaves it out of the row.
        for (const char* key : {"id", "buid", "shop_name", "requirement", "updated_at"}) {
            row.insert(QLatin1String(key), job.value(QLatin1String(key)));
        }
        rows.append(row);
    }
    return rows;
}

Reply homeJobs(ServiceState& state, const Request& /*request*/) {
    QJsonArray rows = jobList(state);
    // Dropping from the end keeps the newest kHomeJobs (5) rows; a list of five or fewer is
    // returned as it is.
    while (rows.size() > kHomeJobs) {
        rows.removeLast();
    }
    return success({{QStringLiteral("job_list"), rows}});
}

Reply allJobs(ServiceState& state, const Request& /*request*/) {
    return success({{QStringLiteral("job_list"), jobList(state)}});
}

Reply merchantJobs(ServiceState& state, const Request& request) {
    const QString buid = request.fields.value(QStringLiteral("buid"));
    if (buid.isEmpty()) {
        return missingField(QStringLiteral("buid"));
    }
    // An unknown merchant is refused, while a known merchant without jobs gets an empty job_list.
    if (state.fixtures
            .findById(QStringLiteral("merchants"), QStringLiteral("merchants"), QStringLiteral("buid"), buid)
            .isEmpty()) {
        return failure(Status::UnknownId, QStringLiteral("商家不存在"));
    }
    return success({{QStringLiteral("job_list"), jobList(state, buid)}});
}

} // namespace

void addJobEndpoints(Router& router, ServiceState& state) {
    router.post(api(QStringLiteral("/common/appIndexFiveJob")), withState(state, homeJobs));
    router.post(api(QStringLiteral("/job/getJobList")), withState(state, allJobs));
    router.post(api(QStringLiteral("/job/getJobListByBuid")), withState(state, merchantJobs));
}

} // namespace demo
