/*
 * Checks the follow-list and notice endpoints of the demo service against its seeded demo account.
 * The follow list must come ordered by start time and span both past and future sales. Follow
 * changes made directly on the service state must show at the next request. Notices are checked
 * per account and per device, and bad tokens or an empty device id must be refused.
 * FollowsAndNotices gives tests the in-process service state, a way to make an account with no
 * follows or notices, and a helper that fetches a follow list and asserts it succeeded.
 */
#include "tests/demo-service/demo_service_test_fixture.h"

#include <QJsonArray>

namespace {

constexpr int kSuccess = 10000;
constexpr int kMissingField = 10001;
constexpr int kInvalidToken = 10002;
constexpr qint64 kDemoUserId = 10086;
constexpr auto kDeviceId = "0F0E0D0C-0000-4000-8000-000000000001";

class FollowsAndNotices : public DemoServiceTest {
protected:
    // Reaches the running service's in-memory state, so tests can read its clock and change
    // follows without going through HTTP.
    demo::ServiceState& state() { return service.service().state(); }

    // A token of an account made now, which follows nothing and has no notices.
    QString freshAccountToken() {
        // The account gets a new id from the state, so the token maps to a user with no seeded
        // follows or notices; both empty-list checks depend on that.
        const demo::Account& account =
            state().accounts.create("13912345678", "新用户", demo::PasswordHash::make("secret-1"));
        return state().tokens.issue(account.id);
    }

    QJsonArray followList(const QString& token) {
        const auto response = api(client, "/relate/getFollowedProductList", {{"access_token", token}});
        // A non-success status fails the test here but still returns whatever list the reply
        // holds, usually empty.
        EXPECT_EQ(response.status(), kSuccess) << response.msg().toStdString();
        return response.json().value("follow_list").toArray();
    }
};

TEST_F(FollowsAndNotices, FollowedProductsComeEarliestFirstWithNameAndStartTime) {
    const QString token = demoToken();
    const QJsonArray list = followList(token);
    ASSERT_EQ(list.size(), 6);
    // Uses the service's clock rather than the wall clock, since ended and coming are judged
    // against the time the service believes it is.
    const qint64 now = state().clock.now();
    double previous = 0;
    QSet<qint64> days;
    bool ended = false;
    bool coming = false;
    for (const QJsonValue& value : list) {
        const QJsonObject item = value.toObject();
        EXPECT_FALSE(item.value("pname").toString().isEmpty());
        ASSERT_TRUE(item.value("rush_time").isDouble());
        const double rushTime = item.value("rush_time").toDouble();
        EXPECT_GE(rushTime, previous);
        previous = rushTime;
        // Integer division by 86400 buckets each start time into a whole UTC day, e.g. 172800 and
        // 200000 both fall on day 2. The next line sets ended or coming depending on which side of
        // now the start falls.
        days.insert(qint64(rushTime) / 86400);
        (rushTime < now ? ended : coming) = true;
    }
    EXPECT_GE(days.size(), 3);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(coming);

    // The follow endpoint writes this state; a change shows at the next request.
    state().follows.unfollow(kDemoUserId, "1009");
    // Dropping 1009 and adding 1001 keeps the list at six. The repeated follow of 1001 checks that
    // a duplicate follow does not add a second entry.
    state().follows.follow(kDemoUserId, "1001");
    state().follows.follow(kDemoUserId, "1001");
    QStringList ids;
    for (const QJsonValue& value : followList(token)) {
        ids.append(demo::idText(value.toObject().value("product_id")));
    }
    EXPECT_EQ(ids.size(), 6);
    EXPECT_FALSE(ids.contains("1009"));
    EXPECT_EQ(ids.count("1001"), 1);

    EXPECT_TRUE(followList(freshAccountToken()).isEmpty());
}

TEST_F(FollowsAndNotices, UserNoticesAreTheAccountsOwnAndDeviceNoticesNeedTheDeviceId) {
    const auto user = api(client, "/user/getUserNoticeList", {{"access_token", demoToken()}});
    ASSERT_EQ(user.status(), kSuccess);
    const QJsonArray notices = user.json().value("notice_list").toArray();
    ASSERT_EQ(notices.size(), 3);
    for (const QJsonValue& notice : notices) {
        EXPECT_FALSE(notice.toObject().value("content").toString().isEmpty());
        EXPECT_LT(notice.toObject().value("created_at").toDouble(), double(state().clock.now()));
    }
    const auto fresh = api(client, "/user/getUserNoticeList", {{"access_token", freshAccountToken()}});
    EXPECT_EQ(fresh.status(), kSuccess);
    EXPECT_TRUE(fresh.json().value("notice_list").toArray().isEmpty());

    // Device notices are looked up by device id alone, without any access token.
    const auto device = api(client, "/common/getDeviceNoticeList", {{"device_id", kDeviceId}});
    EXPECT_EQ(device.status(), kSuccess);
    EXPECT_EQ(device.json().value("notice_list").toArray().size(), 2);
}

// An empty or absent token is refused the same way as a malformed one, while an empty device id
// counts as a missing field instead.
TEST_F(FollowsAndNotices, Refusals) {
    const struct {
        const char* path;
        QMap<QString, QString> fields;
        int status;
    } cases[] = {
        {"/relate/getFollowedProductList", {{"access_token", ""}}, kInvalidToken},
        {"/relate/getFollowedProductList", {{"access_token", "not-a-token"}}, kInvalidToken},
        {"/user/getUserNoticeList", {{"access_token", ""}}, kInvalidToken},
        {"/user/getUserNoticeList", {}, kInvalidToken},
        {"/common/getDeviceNoticeList", {{"device_id", ""}}, kMissingField},
    };
    for (const auto& c : cases) {
        const auto response = api(client, c.path, c.fields);
        EXPECT_EQ(response.status(), c.status) << c.path;
        EXPECT_FALSE(response.msg().isEmpty()) << c.path;
        // A refused call must not carry a list field alongside its error.
        EXPECT_FALSE(response.json().contains("follow_list") || response.json().contains("notice_list"));
    }
}

} // namespace
