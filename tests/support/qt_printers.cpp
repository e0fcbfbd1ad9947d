/*
 * Turns each Qt text (as UTF-8) or byte array into a std::string and lets gtest's own std::string
 * printer quote and escape it.
 */
#include "tests/support/qt_printers.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE

void PrintTo(const QString& text, std::ostream* out) {
    *out << ::testing::PrintToString(text.toStdString());
}

void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << ::testing::PrintToString(bytes.toStdString());
}

QT_END_NAMESPACE
