/*
 * Exercises the service's signed-upload storage end to end. Each test signs a policy for a file
 * and path with signUpload and the configured form secret, then posts it as multipart through the
 * fixture's client or a raw connection. It then checks the HTTP status, the JSON reply and what
 * the storage URL serves afterwards. Some tests reach into the running service's state to fill its
 * UploadStore directly or to advance its clock, and two drive UploadStore alone with explicit
 * times and in-use sets. Together they pin down refusals, multipart parsing limits, and the
 * per-client and total quotas with the dropping of unreferenced uploads.
 */
#include "tests/demo-service/demo_service_test_fixture.h"

#include "platform/foundation/settings.h"
#include "tests/demo-service/raw_connection.h"
#include "tests/support/cpu_time.h"
#include "tests/support/demo/upload_signing.h"

#include <QDateTime>
#include <algorithm>

using demo::testing::SignedUpload;
using demo::testing::signUpload;

namespace {

QString secret() {
    // Read on each call, so uploads are signed with the same secret the service's settings hold.
    return foundation::Settings::shared().string("storage/form_api_secret");
}

qint64 inAMinute() {
    // One minute ahead of the wall clock: long enough to outlive the request, yet not so far that
    // the service refuses it the way the "expiring far ahead" case is refused.
    return QDateTime::currentSecsSinceEpoch() + 60;
}

// JPEG's opening bytes, then the given ones: a picture as far as its type goes.
QByteArray jpeg(const QByteArray& rest) {
    // The explicit length keeps exactly these four bytes as the prefix.
    return QByteArray("\xFF\xD8\xFF\xE0", 4) + rest;
}

} // namespace

// Adds to the demo-service fixture a helper that posts a signed upload the way the app's form
// does.
class StorageUpload : public DemoServiceTest {
protected:
    ServiceClient::Response upload(const SignedUpload& upload, const QByteArray& file,
                                   const QString& bucket = "quellary") {
        // Sends the policy, signature and file parts in that order to /storage/<bucket>. The file
        // part always carries the filename a1.png, so where a file is stored comes from the signed
        // path; for example, a2.png is stored under /uavatar/a2.png.
        return client.postMultipart(
            "/storage/" + bucket,
            {{"policy", upload.policy, {}}, {"signature", upload.signature, {}}, {"file", file, "a1.png"}});
    }
};

// About 150 KB, so the body is more than a trivial one. The reply must echo the signed path and a
// URL built from the origin, the bucket and the path. That URL must serve the same bytes, while an
// unstored neighbour answers 404.
TEST_F(StorageUpload, ASignedFileIsStoredAndServed) {
    const QByteArray photo = QByteArray("\xFF\xD8\xFF\xE0 photo bytes ") + QByteArray(150000, 'x');
    const auto reply = upload(signUpload(photo, "/uavatar/a1.png", inAMinute(), secret()), photo);
    ASSERT_EQ(reply.httpStatus, 200) << reply.body.toStdString();
    const QJsonObject json = reply.json();
    EXPECT_EQ(json.value("code").toInt(), 200);
    EXPECT_EQ(json.value("message").toString(), "ok");
    EXPECT_EQ(json.value("path").toString(), "/uavatar/a1.png");
    const QString url = json.value("url").toString();
    EXPECT_EQ(url, service.origin() + "/storage/quellary/uavatar/a1.png");

    const auto served = client.getUrl(url);
    EXPECT_EQ(served.httpStatus, 200);
    EXPECT_EQ(served.body, photo);
    EXPECT_EQ(client.get("/storage/quellary/uavatar/other.png").httpStatus, 404);
}

// Each case spoils one thing the service checks and expects its status: 401 for a signature that
// does not match, 400 for malformed or mismatched data, and 403 for an expiry outside the accepted
// window.
TEST_F(StorageUpload, RefusedUploads) {
    const QByteArray photo("small photo");
    const QByteArray other("other photo");
    SignedUpload tampered = signUpload(photo, "/uavatar/a1.png", inAMinute(), secret());
    // Keeps a1's signature but carries the policy signed for another path, so the signature no
    // longer matches its policy.
    tampered.policy = signUpload(photo, "/uavatar/elsewhere.png", inAMinute(), secret()).policy;
    const struct {
        const char* name;
        SignedUpload upload;
        QByteArray file;
        int httpStatus;
    } cases[] = {
        {"other secret", signUpload(photo, "/uavatar/a1.png", inAMinute(), "not-the-secret="), photo, 401},
        {"policy changed after signing", tampered, photo, 401},
        {"not base64",
         {"%%%", signUpload(photo, "/uavatar/a1.png", inAMinute(), secret()).signature},
         photo,
         400},
        {"expired", signUpload(photo, "/uavatar/a1.png", QDateTime::currentSecsSinceEpoch() - 1, secret()),
         photo, 403},
        {"expiring far ahead", signUpload(photo, "/uavatar/a1.png", qint64(1) << 62, secret()), photo, 403},
        {"hash mismatch", signUpload(other, "/uavatar/a1.png", inAMinute(), secret()), photo, 400},
        {"size mismatch", signUpload(photo + "!", "/uavatar/a1.png", inAMinute(), secret()), photo, 400},
    };
    for (const auto& c : cases) {
        const auto reply = upload(c.upload, c.file);
        // Every refusal must still answer JSON whose code equals the HTTP status, with a message
        // and no path.
        EXPECT_EQ(reply.httpStatus, c.httpStatus) << c.name;
        EXPECT_EQ(reply.json().value("code").toInt(), c.httpStatus) << c.name;
        EXPECT_FALSE(reply.json().value("message").toString().isEmpty()) << c.name;
        EXPECT_FALSE(reply.json().contains("path")) << c.name;
    }
    // No refused case may have stored anything at the path they all named.
    EXPECT_EQ(client.get("/storage/quellary/uavatar/a1.png").httpStatus, 404);
}

// An unknown bucket is 404 even with a good signature. A form without the file part, or a plain
// post carrying only the policy, is 400.
TEST_F(StorageUpload, MissingPartsAndUnknownBucket) {
    const QByteArray photo("photo");
    const SignedUpload good = signUpload(photo, "/uavatar/a1.png", inAMinute(), secret());
    EXPECT_EQ(upload(good, photo, "another").httpStatus, 404);
    const auto noFile = client.postMultipart(
        "/storage/quellary", {{"policy", good.policy, {}}, {"signature", good.signature, {}}});
    EXPECT_EQ(noFile.httpStatus, 400);
    EXPECT_EQ(client.post("/storage/quellary", {{"policy", good.policy}}).httpStatus, 400);
}

// A second upload to a stored path is 409, whether the path holds an earlier upload or the
// service's own default avatar. The stored bytes stay as they were.
TEST_F(StorageUpload, AStoredFileIsNeverReplaced) {
    const QByteArray first = jpeg("first photo");
    const QByteArray second = jpeg("second photo");
    ASSERT_EQ(upload(signUpload(first, "/uavatar/a1.png", inAMinute(), secret()), first).httpStatus, 200);
    for (const QString& path : {QString("/uavatar/a1.png"), QString("/uavatar/default.png")}) {
        const auto refused = upload(signUpload(second, path, inAMinute(), secret()), second);
        EXPECT_EQ(refused.httpStatus, 409) << path.toStdString();
        EXPECT_FALSE(refused.json().contains("path")) << path.toStdString();
    }
    EXPECT_EQ(client.get("/storage/quellary/uavatar/a1.png").body, first);
    EXPECT_NE(client.get("/storage/quellary/uavatar/default.png").body, second);
}

namespace {

QByteArray formPart(const QByteArray& disposition, const QByteArray& data) {
    // One part with the fixed boundary B: the delimiter line, a single Content-Disposition header,
    // a blank line, the data and a closing CRLF.
    return "--B\r\nContent-Disposition: form-data; " + disposition + "\r\n\r\n" + data + "\r\n";
}

// A signed upload of the file to the path as the app sends it, whole, for a client of its own.
QByteArray signedUploadRequest(const QByteArray& file, const QString& path) {
    const SignedUpload upload = signUpload(file, path, inAMinute(), secret());
    // The same three parts in the same order as the fixture's upload helper, closed by the final
    // delimiter.
    const QByteArray body = formPart(R"(name="policy")", upload.policy) +
                            formPart(R"(name="signature")", upload.signature) +
                            formPart(R"(name="file"; filename="a1.png")", file) + "--B--\r\n";
    // Content-Length is the body's byte count, so the request can be written whole to a raw socket
    // and its reply read back.
    return "POST /storage/quellary HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; "
           "boundary=B\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

} // namespace

// Each part is only a delimiter and a blank line, 8 bytes. The loop stops at exactly 1048576
// bytes, which is 131072 headerless parts. The service must refuse with 400 within the timer's
// limit and go on answering requests.
TEST_F(StorageUpload, AFormOfEmptyHeadedPartsIsRefusedQuickly) {
    QByteArray body;
    while (body.size() < 1024 * 1024) {
        body += "--B\r\n\r\n";
    }
    body += "--B--\r\n";
    // The service's threads and the client's.
    const cpu_time::Timer timer(cpu_time::Scope::WholeProcess);
    const auto refused = client.postRaw("/storage/quellary", "multipart/form-data; boundary=B", body);
    EXPECT_LT(timer.elapsed(), 2000);
    EXPECT_EQ(refused.httpStatus, 400);
    EXPECT_FALSE(refused.json().value("message").toString().isEmpty());
    // The health endpoint answering 10000 shows the service still serves after the flood.
    EXPECT_EQ(client.get("/health").status(), 10000);
}

// A headerless part after the file, whose data reads like a signature part, must not stand in for
// the real signature. The upload succeeds with the first signature and stores the file's own
// bytes.
TEST_F(StorageUpload, FileDataNeverBecomesAField) {
    const QByteArray photo = jpeg("photo");
    const SignedUpload signedUpload = signUpload(photo, "/uavatar/a1.png", inAMinute(), secret());
    // The last part has no headers; its data reads like the headers of a signature part.
    const QByteArray body =
        formPart(R"(name="policy")", signedUpload.policy) +
        formPart(R"(name="signature")", signedUpload.signature) +
        formPart(R"(name="file"; filename="a1.png")", photo) +
        "--B\r\n\r\nContent-Disposition: form-data; name=\"signature\"\r\n\r\nforged\r\n" + "--B--\r\n";
    const auto stored = client.postRaw("/storage/quellary", "multipart/form-data; boundary=B", body);
    EXPECT_EQ(stored.httpStatus, 200) << stored.body.toStdString();
    EXPECT_EQ(client.get("/storage/quellary/uavatar/a1.png").body, photo);
}

// After a1.png is stored, each spelling that could name the same key must be refused as malformed
// (400) or as taken (409), never stored. The spellings are doubled slashes, a dot segment, a
// trailing slash, other letter case and a parent step. Fetching with other letter case still
// serves the original bytes.
TEST_F(StorageUpload, PathsThatOnlyLookDifferentAreOneKeyOrRefused) {
    const QByteArray first = jpeg("first");
    ASSERT_EQ(upload(signUpload(first, "/uavatar/a1.png", inAMinute(), secret()), first).httpStatus, 200);
    const QByteArray second = jpeg("second");
    for (const char* path : {"/uavatar//a1.png", "//uavatar/a1.png", "/uavatar/./a1.png", "/uavatar/a1.png/",
                             "/UAVATAR/A1.PNG", "/uavatar/x/../a1.png"}) {
        const auto reply = upload(signUpload(second, path, inAMinute(), secret()), second);
        EXPECT_TRUE(reply.httpStatus == 400 || reply.httpStatus == 409) << path << ": " << reply.httpStatus;
    }
    EXPECT_EQ(client.get("/storage/quellary/uavatar/a1.png").body, first);
    EXPECT_EQ(client.get("/storage/quellary/UAVATAR/A1.png").body, first);
}

TEST_F(StorageUpload, OnlyPicturesAreStoredAndTheyAreServedAsWhatTheyAre) {
    // The eight-byte PNG signature, then some data.
    const QByteArray png = QByteArray("\x89PNG\r\n\x1A\n", 8) + "png bytes";
    const QByteArray photo = jpeg("jpeg bytes");
    // The type follows the content's opening bytes, not the extension. JPEG data named .png is
    // served as image/jpeg, and a PNG as image/png. HTML, an empty file, or a .html name are 415.
    const struct {
        const char* path;
        QByteArray file;
        int httpStatus;
        QByteArray contentType;
    } cases[] = {
        {"/uavatar/a1.png", photo, 200, "image/jpeg"}, // the app's JPEG data under a ".png" name
        {"/uavatar/a2.png", png, 200, "image/png"},
        {"/uavatar/a3.png", "<html><script>alert(1)</script></html>", 415, {}},
        {"/uavatar/a4.png", "", 415, {}},
        {"/uavatar/a5.html", photo, 415, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(upload(signUpload(c.file, c.path, inAMinute(), secret()), c.file).httpStatus, c.httpStatus)
            << c.path;
        const auto served = client.get(QStringLiteral("/storage/quellary") + c.path);
        // A refused upload must leave nothing behind, hence 404.
        EXPECT_EQ(served.httpStatus, c.httpStatus == 200 ? 200 : 404) << c.path;
        if (c.httpStatus == 200) {
            EXPECT_EQ(served.contentType, c.contentType) << c.path;
            // Served pictures carry nosniff, so a browser keeps to the declared type.
            EXPECT_EQ(served.header("X-Content-Type-Options"), "nosniff") << c.path;
        }
    }
}

// Client 0 is filled to its share by storing directly in the running service's store. Its next
// HTTP upload must then be 507, with a reply that mentions the share. Clients 1 and 2, each from
// its own loopback address, are still accepted.
TEST_F(StorageUpload, AClientsUnusedUploadsHoldAtMostItsShareOfTheStorage) {
    // A body near 8 MiB may take a while over a raw connection; the long wait keeps a slow run
    // from reading as a refusal.
    constexpr int kUploadWaitMs = 20000;
    // Nearly the largest upload: two of them fill a client's share of uploads nothing uses yet,
    // eight the storage.
    const QByteArray filler(static_cast<qsizetype>(7.9 * 1024 * 1024), 'x');
    // The index leads the bytes, so every picture differs.
    const auto picture = [&filler](int index) { return jpeg(QByteArray::number(index) + filler); };
    const auto path = [](int index) { return QStringLiteral("/comments/big%1.png").arg(index); };
    // Client n connects from 127.0.0.(10+n); client 2, for example, comes from 127.0.0.12. The
    // service therefore sees separate addresses.
    const auto address = [](int client) { return QStringLiteral("127.0.0.%1").arg(10 + client); };
    const auto uploadFrom = [&](int client, int index) {
        // Binds to the client's own address, so the upload counts against that client.
        RawConnection connection(service.service().port(), QHostAddress(address(client)));
        connection.send(signedUploadRequest(picture(index), path(index)));
        return connection.waitForReply(kUploadWaitMs);
    };
    auto& state = service.service().state();
    const auto storeFor = [&](int client, int index) {
        // Stores straight into the service's UploadStore at the service clock's time, under the
        // client's address. The in-use set is empty, so nothing counts as referenced.
        return state.storedFiles.store(path(index), picture(index), state.clock.now(), address(client), {});
    };
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(storeFor(0, i), demo::UploadStore::Outcome::Stored) << i;
    }
    const QByteArray overShare = uploadFrom(0, 4);
    EXPECT_TRUE(overShare.startsWith("HTTP/1.1 507 ")) << overShare.toStdString();
    EXPECT_TRUE(overShare.contains("share")) << overShare.toStdString();

    // Another client's upload is stored, and a third's once two clients have filled their shares.
    EXPECT_TRUE(uploadFrom(1, 10).startsWith("HTTP/1.1 200 "));
    // Brings client 1 to two stored pictures, as client 0 has, before the third client tries.
    for (int i = 11; i < 12; ++i) {
        ASSERT_EQ(storeFor(1, i), demo::UploadStore::Outcome::Stored) << i;
    }
    const QByteArray newcomer = uploadFrom(2, 20);
    EXPECT_TRUE(newcomer.startsWith("HTTP/1.1 200 ")) << newcomer.toStdString();
}

// Uploads of eight clients fill the storage, some of them in use: the next upload is refused, and
// what it would need is taken from nobody, until what nothing uses has waited long enough.
TEST(UploadStore, AFullStoreRefusesTheNextUploadAndKeepsEveryOneOnItsWayToTheRequestThatUsesIt) {
    using Outcome = demo::UploadStore::Outcome;
    // Drives UploadStore with no service. Times are plain counters, and the in-use set is passed
    // in each call.
    demo::UploadStore store;
    const QByteArray filler(static_cast<qsizetype>(7.9 * 1024 * 1024), 'x');
    const auto picture = [&filler](const QString& name) { return jpeg(name.toLatin1() + filler); };
    const auto path = [](const QString& name) { return QStringLiteral("/comments/%1.png").arg(name); };
    // a and b count as referenced in every call below.
    const QSet<QString> inUse{path("a"), path("b")};
    qint64 now = 0;
    const QStringList clients{"a", "b", "c", "d", "e", "f", "g", "h"};
    // Eight clients store one near-8 MiB picture each, at times 1 to 8, which fills the store.
    for (const QString& client : clients) {
        ASSERT_EQ(store.store(path(client), picture(client), ++now, client, inUse), Outcome::Stored)
            << client.toStdString();
    }
    // The ninth picture, at time 9, finds the store full. The checks that follow show nothing
    // stored was given up for it, whether in use or not.
    EXPECT_EQ(store.store(path("newcomer"), picture("newcomer"), ++now, "newcomer", inUse), Outcome::Full);
    EXPECT_TRUE(std::all_of(clients.cbegin(), clients.cend(),
                            [&](const QString& client) { return store.contains(path(client)); }));

    // After kUnreferencedSeconds, dropUnreferenced frees c's upload, which nothing uses, while a
    // and b, being in use, stay. The newcomer then fits.
    now += demo::UploadStore::kUnreferencedSeconds;
    store.dropUnreferenced(now, inUse);
    EXPECT_EQ(store.store(path("newcomer"), picture("newcomer"), now, "newcomer", inUse), Outcome::Stored);
    EXPECT_TRUE(store.contains(path("a")));
    EXPECT_TRUE(store.contains(path("b")));
    EXPECT_FALSE(store.contains(path("c")));
}

// What avatars and reviews show counts in the share of the client that uploaded it, so that one
// client cannot fill the storage with pictures in use either.
TEST(UploadStore, AClientsPicturesInUseCountInItsShare) {
    using Outcome = demo::UploadStore::Outcome;
    // One address stores one in-use avatar after another, at times 0, 1, 2 and so on. The fifth (i
    // == 4) must be refused as ClientShareTaken, so four in-use pictures fill one client's share.
    demo::UploadStore store;
    const QByteArray filler(static_cast<qsizetype>(7.9 * 1024 * 1024), 'x');
    QSet<QString> inUse;
    for (int i = 0;; ++i) {
        const QString path = QStringLiteral("/uavatar/account%1.png").arg(i);
        const Outcome outcome =
            store.store(path, jpeg(QByteArray::number(i) + filler), i, "one address", inUse);
        if (outcome != Outcome::Stored) {
            EXPECT_EQ(outcome, Outcome::ClientShareTaken);
            EXPECT_EQ(i, 4) << "pictures in use stored";
            break;
        }
        // The whole store holds eight such pictures, so reaching i == 8 would mean no share was
        // applied.
        ASSERT_LT(i, 8);
        inUse.insert(path);
    }
    // Another address can still store, so the refusal came from the share, not from a full store.
    EXPECT_EQ(store.store("/comments/other.png", jpeg(filler), 9, "another address", inUse), Outcome::Stored);
}

// An avatar replaced by another is used no more: it counts against its client's share at once.
TEST_F(StorageUpload, AFormerAvatarIsUnusedAtOnce) {
    // Stores three pictures for the fixture's loopback address and makes each the avatar in turn.
    // mine0 and mine1 end up referenced by nothing. The fourth store is then refused as
    // UnusedShareTaken, and the current avatar mine2 is kept.
    const QString token = demoToken();
    auto& state = service.service().state();
    const QByteArray filler(static_cast<qsizetype>(7.9 * 1024 * 1024), 'x');
    const auto path = [](int index) { return QStringLiteral("/uavatar/mine%1.png").arg(index); };
    const auto storeMine = [&](int index) {
        return state.storedFiles.store(path(index), jpeg(QByteArray::number(index) + filler),
                                       state.clock.now(), QStringLiteral("127.0.0.1"),
                                       state.referencedUploads());
    };
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(storeMine(i), demo::UploadStore::Outcome::Stored) << i;
        ASSERT_EQ(
            api(client, "/user/modifyUserAvatar", {{"access_token", token}, {"avatar", path(i)}}).status(),
            10000)
            << i;
    }
    EXPECT_EQ(storeMine(3), demo::UploadStore::Outcome::UnusedShareTaken)
        << "two former avatars fill the share of uploads nothing uses";
    EXPECT_TRUE(state.storedFiles.contains(path(2)));
}

// Uploads near-8 MiB pictures from the fixture client until one is refused, with at most twelve
// tries. Only two fit before 507, which shows the client's unused share, not the whole store, is
// the limit here.
TEST_F(StorageUpload, StorageIsBoundedAndDropsWhatNothingRefersTo) {
    const QString token = demoToken();
    // Nearly the largest upload, as many times as fill the storage and then once more.
    const QByteArray filler(static_cast<qsizetype>(7.9 * 1024 * 1024), 'x');
    int stored = 0;
    ServiceClient::Response refused;
    // The loop runs until a refusal has been copied into refused, so it expects a default Response
    // to carry status 0.
    for (int i = 0; i < 12 && refused.httpStatus == 0; ++i) {
        const QByteArray photo = jpeg(QByteArray::number(i) + filler);
        const QString path = QStringLiteral("/comments/big%1.png").arg(i);
        const auto reply = upload(signUpload(photo, path, inAMinute(), secret()), photo);
        if (reply.httpStatus == 200) {
            ++stored;
        } else {
            refused = reply;
        }
    }
    EXPECT_EQ(refused.httpStatus, 507) << "after " << stored << " uploads";
    EXPECT_FALSE(refused.json().value("message").toString().isEmpty());
    EXPECT_FALSE(refused.json().contains("path"));
    EXPECT_EQ(stored, 2);

    // The avatar one of them became is kept; the others go once they have waited long enough.
    ASSERT_EQ(
        api(client, "/user/modifyUserAvatar", {{"access_token", token}, {"avatar", "/comments/big0.png"}})
            .status(),
        10000);
    // Fifteen minutes and a second pass on the service clock, longer than an unused upload may
    // wait. The signed expiry below is set that much further past the wall clock, so the service
    // still sees it about a minute ahead.
    service.advanceClock(15 * 60 + 1);
    const QByteArray small = jpeg("small");
    EXPECT_EQ(upload(signUpload(small, "/comments/small.png",
                                QDateTime::currentSecsSinceEpoch() + 15 * 60 + 60, secret()),
                     small)
                  .httpStatus,
              200);
    // big0, now an avatar, survives. big1, unreferenced, is gone. The built-in default avatar is
    // still served.
    EXPECT_EQ(client.get("/storage/quellary/comments/big0.png").httpStatus, 200);
    EXPECT_EQ(client.get("/storage/quellary/comments/big1.png").httpStatus, 404);
    EXPECT_EQ(client.get("/storage/quellary/uavatar/default.png").httpStatus, 200);
}
