// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every fuzz target shares: turning the input into text, and ending the run with a
// clear report when an oracle does not hold (the fuzzer then keeps the input as a crash).
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>

// The input as bytes (a deep copy: the fuzzer's buffer is only borrowed).
QByteArray FuzzBytes(const uint8_t* data, size_t size);
// The input as text when it is valid UTF-8 (every byte sequence decodes and encodes back
// to the same bytes); nothing otherwise.
std::optional<QString> FuzzUtf8(const QByteArray& bytes);
// A short printable form of a text for reports: control characters and non-ASCII
// characters escaped, cut after `limit` characters.
QString FuzzShow(const QString& text, qsizetype limit = 400);

// What the report of a broken oracle shows besides its own details (the input as the
// target read it); set anew for every input.
void FuzzContext(const QString& context);

// Prints "ORACLE BROKEN: what", the details and the context, then aborts so the fuzzer
// records the input.
[[noreturn]] void FuzzFail(const QString& what, const QString& details = QString());
// FuzzFail unless `holds`.
inline void FuzzCheck(bool holds, const QString& what, const QString& details = QString()) {
  if (!holds) FuzzFail(what, details);
}
