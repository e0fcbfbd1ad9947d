/*
 * Appends each kit call to one vector under a mutex, so calls from any thread land whole and in
 * the order they took the lock; readers get copies, and callsOf filters those copies by kit name.
 */
#include "platform/kits/core/call_recorder.h"

#include <QMutexLocker>

namespace kits {

CallRecorder& CallRecorder::shared() {
    static CallRecorder recorder;
    return recorder;
}

void CallRecorder::record(const QString& kit, const QString& name, const QVariantList& arguments) {
    const QMutexLocker lock(&_mutex);
    _calls.push_back({kit, name, arguments});
}

std::vector<KitCall> CallRecorder::calls() const {
    const QMutexLocker lock(&_mutex);
    return _calls;
}

std::vector<KitCall> CallRecorder::callsOf(const QString& kit) const {
    const QMutexLocker lock(&_mutex);
    std::vector<KitCall> result;
    for (const auto& call : _calls) {
        if (call.kit == kit) {
            result.push_back(call);
        }
    }
    return result;
}

void CallRecorder::clear() {
    const QMutexLocker lock(&_mutex);
    _calls.clear();
}

} // namespace kits
