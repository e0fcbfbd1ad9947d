#pragma once

#include <QtGlobal>
#include <iosfwd>

QT_BEGIN_NAMESPACE
class QByteArray;
class QString;

// How a failed assertion shows texts and bytes: quoted and escaped as gtest shows a std::string
// (a text as UTF-8, also shown as it reads), not one element at a time as it shows a container.
// Every test sees these (the test main's compile options include this header); they sit in Qt's
// namespace, where gtest's lookup finds them.
void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QByteArray& bytes, std::ostream* out);
QT_END_NAMESPACE
