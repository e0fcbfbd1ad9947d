#pragma once

#include <QByteArray>
#include <QString>

namespace foundation {

// Whole-file writes that a reader sees either before or after, never halfway: the bytes go to an
// owner-only temporary file beside the target, which then replaces it. The written file is
// owner-only (0600) whatever the old one was.
class AtomicFile {
public:
    // Ends the name of a temporary file while it is written.
    static constexpr auto kTemporarySuffix = ".partial";

    // False, leaving any old file untouched, when the bytes cannot be written.
    [[nodiscard]] static bool write(const QString& path, const QByteArray& bytes);
    // Removes the temporary files that killed writes left in `folder`.
    static void removeLeftovers(const QString& folder);
};

} // namespace foundation
