#pragma once

#include <QMutex>
#include <QString>
#include <QVariantList>
#include <vector>

namespace kits {

// One call made on a kit: which kit, which call, with which arguments.
struct KitCall {
    QString kit;
    QString name;
    QVariantList arguments;
};

// Every call made on any kit, in the order made, so a test can read back what the app asked.
// Kept in memory only: arguments may hold kit keys, which never go to the log.
class CallRecorder {
public:
    static CallRecorder& shared();

    void record(const QString& kit, const QString& name, const QVariantList& arguments = {});
    [[nodiscard]] std::vector<KitCall> calls() const;
    [[nodiscard]] std::vector<KitCall> callsOf(const QString& kit) const;
    void clear();

private:
    CallRecorder() = default;

    mutable QMutex _mutex;
    std::vector<KitCall> _calls;
};

} // namespace kits
