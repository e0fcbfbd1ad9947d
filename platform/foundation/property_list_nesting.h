#pragma once

#include <QByteArray>

namespace foundation {

// Measures how deeply arrays and dictionaries nest in property-list bytes without building them
// and without recursion, so that a hostile file cannot exhaust the stack of whoever parses it.
class PropertyListNesting {
public:
    // True when the bytes (XML, or binary starting "bplist00") are a well-formed container tree
    // nesting at most `limit` arrays and dictionaries; false for deeper nesting, a cycle of
    // references or bytes that cannot be walked.
    [[nodiscard]] static bool isWithin(const QByteArray& data, int limit);
    [[nodiscard]] static bool isBinary(const QByteArray& data);
};

} // namespace foundation
