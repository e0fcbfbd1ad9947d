#pragma once

#include "platform/foundation/values.h"
#include "service/api_model.h"

#include <QTest>
#include <gtest/gtest.h>
#include <optional>

// Sends the model's selected endpoint with the fields and waits for the decoded reply.
inline QVariantMap sendAndWait(APIModel& model, const QVariantMap& fields) {
    model.setParameters(fields);
    std::optional<QVariantMap> reply;
    model.startFetchingFromServerWithHandler(
        [&reply](const QVariant& value) { reply = foundation::mapValue(value); });
    EXPECT_TRUE(QTest::qWaitFor([&reply] { return reply.has_value(); }, 10000));
    return reply.value_or(QVariantMap{});
}

[[nodiscard]] inline qlonglong statusOf(const QVariantMap& reply) {
    return foundation::integerValue(reply.value(QStringLiteral("status")));
}
