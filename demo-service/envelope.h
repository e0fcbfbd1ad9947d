#pragma once

#include "demo-service/http.h"

namespace demo {

// The service's reply codes beside "msg". 10000 is the only success.
enum class Status {
    Success = 10000,
    MissingField = 10001,
    InvalidToken = 10002,
    ExpiredToken = 10003,
    UnknownId = 10004,
    WrongPassword = 10005,
    PhoneRegistered = 10006,
    WrongCode = 10007,
    InvalidProof = 10008,
    BadPhone = 10009,
    NotStarted = 10010,
    SoldOut = 10011,
    AlreadyWon = 10012,
    NicknameTooLong = 10013,
    // Orders and payment.
    OrderNotPayable = 10030,
    WrongPayPassword = 10031,
    InsufficientBalance = 10032,
    NotWon = 10033,
    TooManyWrongPayPasswords = 10034,
    // Delivery addresses.
    TooManyAddresses = 10035,
    AddressFieldTooLong = 10036,
    // Reviews.
    NotAwaitingReview = 10040,
    BadScore = 10041,
    BadReviewText = 10042,
    BadReviewPhoto = 10043,
    UnknownPath = 10404,
    WrongMethod = 10405,
    // The password checks waiting for a worker are as many as may wait.
    Busy = 10503,
    // Limits per phone number, and per client.
    CodeTooSoon = 10020,
    CodeHourlyLimit = 10021,
    TooManyWrongCodes = 10022,
    TooManyWrongPasswords = 10023,
    CodeClientLimit = 10024,
};

inline constexpr auto kSuccessMessage = "状态正常";

// One flat JSON object: "status", "msg" and the payload's keys beside them.
[[nodiscard]] Reply success(QJsonObject payload = {});
[[nodiscard]] Reply failure(Status status, const QString& message, int httpStatus = 200);
[[nodiscard]] Reply missingField(const QString& key);
[[nodiscard]] Reply busy();

} // namespace demo
