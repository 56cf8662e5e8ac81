// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>

namespace {
QString& Context() {
  static QString context;
  return context;
}
} // namespace

// The text set here is kept until it is replaced, and FuzzFail prints it after the details.
void FuzzContext(const QString& context) { Context() = context; }

QByteArray FuzzBytes(const uint8_t* data, size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

std::optional<QString> FuzzUtf8(const QByteArray& bytes) {
  QString text = QString::fromUtf8(bytes);
  // fromUtf8 replaces invalid sequences, so a byte such as 0xFF comes back as three bytes and the
  // comparison rejects input that is not valid UTF-8.
  if (text.toUtf8() != bytes) return std::nullopt;
  return text;
}

QString FuzzShow(const QString& text, qsizetype limit) {
  QString shown;
  for (qsizetype i = 0; i < text.size() && i < limit; ++i) {
    const char16_t c = text.at(i).unicode();
    if (c == u'\\') {
      shown += QStringLiteral("\\\\");
    } else if (c >= 0x20 && c < 0x7F) {
      shown += text.at(i);
    } else if (c == u'\r') {
      shown += QStringLiteral("\\r");
    } else if (c == u'\n') {
      shown += QStringLiteral("\\n");
    } else {
      shown += QStringLiteral("\\u%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0'));
    }
  }
  if (text.size() > limit) shown += QStringLiteral("...");
  return QLatin1Char('"') + shown + QLatin1Char('"');
}

void FuzzFail(const QString& what, const QString& details) {
  std::fprintf(stderr, "\nORACLE BROKEN: %s\n", what.toUtf8().constData());
  if (!details.isEmpty()) std::fprintf(stderr, "%s\n", details.toUtf8().constData());
  if (!Context().isEmpty()) std::fprintf(stderr, "%s\n", Context().toUtf8().constData());
  std::fflush(stderr);
  // abort makes the fuzzer record the input as a crash.
  std::abort();
}
