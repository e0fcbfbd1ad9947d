/*
 * Tests parseMultipart, which takes a Content-Type value and a body and returns a MultipartForm
 * with named parts or a non-empty error. The part and parts helpers build bodies on boundary B to
 * match kType; parts(count) adds the closing delimiter. One test reads a body with a preamble, a
 * lowercase header name, a look-alike delimiter and a part whose name appears only after its blank
 * line. The other runs a table of bodies that must be read or refused.
 */
#include "demo-service/multipart.h"

#include <gtest/gtest.h>

using demo::MultipartForm;
using demo::parseMultipart;

namespace {

constexpr auto kType = "multipart/form-data; boundary=B";

QByteArray part(const QByteArray& name, const QByteArray& data) {
    return "--B\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + data + "\r\n";
}

QByteArray parts(int count) {
    QByteArray body;
    for (int i = 0; i < count; ++i) {
        // Names run f0, f1, and so on, so no two parts clash and only the count can reach the
        // limit.
        body += part("f" + QByteArray::number(i), "v");
    }
    return body + "--B--\r\n";
}

} // namespace

TEST(Multipart, ReadsEachPartFromItsOwnHeaders) {
    // The last part has no headers at all, so the name after its blank line is data; this is why
    // only two keys are expected.
    const QByteArray body = "preamble\r\n" + part("policy", "abc") +
                            "--B\r\ncontent-disposition: form-data; name=\"file\"; filename=\"a1.png\"\r\n"
                            "Content-Type: image/jpeg\r\n\r\nline one\r\n--A\r\n" +
                            "--B\r\n\r\nname=\"signature\"\r\n" + "--B--\r\n";
    const MultipartForm form = parseMultipart(kType, body);
    ASSERT_TRUE(form.error.isEmpty()) << form.error.toStdString();
    EXPECT_EQ(form.parts.keys().size(), 2);
    EXPECT_EQ(form.parts.value("policy").data, "abc");
    const demo::FormPart file = form.parts.value("file");
    EXPECT_EQ(file.fileName, "a1.png");
    EXPECT_EQ(file.contentType, "image/jpeg");
    // The data runs up to the CRLF before the next --B, so the --A line stays inside it.
    EXPECT_EQ(file.data, "line one\r\n--A");
    // Where it lies in the body: an upload's file is not copied until it is kept.
    EXPECT_GE(file.data.data(), body.constData());
    EXPECT_LT(file.data.data(), body.constData() + body.size());
}

TEST(Multipart, RefusesWhatNoFormOfTheServiceSends) {
    // The first two cases sit on either side of kMaxParts. The filler case goes past
    // kMaxHeaderBytes, because the header name and CRLF are added to a filler that length.
    const struct {
        const char* what;
        QByteArray contentType;
        QByteArray body;
        bool read;
    } cases[] = {
        {"as many parts as allowed", kType, parts(MultipartForm::kMaxParts), true},
        {"one part too many", kType, parts(MultipartForm::kMaxParts + 1), false},
        {"a field twice", kType, part("signature", "a") + part("signature", "b") + "--B--\r\n", false},
        {"no closing delimiter", kType, part("policy", "abc"), false},
        {"headers without their end", kType, "--B\r\nContent-Disposition: form-data; name=\"a\"\r\n", false},
        {"headers too long", kType,
         "--B\r\nX-Filler: " + QByteArray(MultipartForm::kMaxHeaderBytes, 'a') + "\r\n\r\nv\r\n--B--\r\n",
         false},
        {"no boundary", "multipart/form-data", parts(1), false},
        {"a plain form", "application/x-www-form-urlencoded", "policy=abc", false},
    };
    for (const auto& c : cases) {
        const MultipartForm form = parseMultipart(c.contentType, c.body);
        // Success is judged only by an empty error. A refusal must also leave parts empty, so no
        // partial form is returned.
        EXPECT_EQ(form.error.isEmpty(), c.read) << c.what << ": " << form.error.toStdString();
        if (!c.read) {
            EXPECT_TRUE(form.parts.isEmpty()) << c.what;
        }
    }
}
