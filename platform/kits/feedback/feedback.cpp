/*
 * Records feedback calls on the CallRecorder and keeps the application key in a function-local
 * string that appkey reads back; posting feedback only records its content and contact.
 */
#include "platform/kits/feedback/feedback.h"

#include "platform/kits/core/call_recorder.h"

namespace kits {

namespace {

QString& storedAppkey() {
    static QString key;
    return key;
}

} // namespace

void Feedback::setAppkey(const QString& appKey) {
    CallRecorder::shared().record("feedback", "setAppkey", {appKey});
    storedAppkey() = appKey;
}

QString Feedback::appkey() {
    return storedAppkey();
}

void Feedback::postFeedbackContact(const QString& content, const QString& contact) {
    CallRecorder::shared().record("feedback", "postFeedbackContact", {content, contact});
}

} // namespace kits
