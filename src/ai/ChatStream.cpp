// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/ChatStream.h"

#include <nlohmann/json.hpp>

namespace {
using json = nlohmann::json;

std::string StringAt(const json& object, const char* name) {
  if (!object.is_object()) return {};
  const auto it = object.find(name);
  // A missing field, a non-string field and an empty string all give the same empty result.
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The text of a JSON string literal whose opening quote is before `from`, as far as it has
// arrived: up to its closing quote or to the end (an escape cut short is left out).
QString PartialJsonString(const QString& text, qsizetype from) {
  QString out;
  for (qsizetype i = from; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == QLatin1Char('"')) break;
    if (c != QLatin1Char('\\')) {
      out += c;
      continue;
    }
    // A backslash at the very end stops the output, so a half-arrived escape never shows as a
    // stray backslash.
    if (i + 1 >= text.size()) break;
    const QChar e = text.at(++i);
    switch (e.unicode()) {
    case 'n': out += QLatin1Char('\n'); break;
    case 't': out += QLatin1Char('\t'); break;
    case 'r': out += QLatin1Char('\r'); break;
    case 'b': out += QChar(0x08); break;
    case 'f': out += QChar(0x0C); break;
    case 'u': {
      // Here i is at 'u' and the digits sit at i+1 through i+4; if any has not arrived, the text
      // so far is returned. Each half of a surrogate pair is appended as its own UTF-16 unit.
      if (i + 4 >= text.size()) return out;
      bool ok = false;
      const ushort code = text.mid(i + 1, 4).toUShort(&ok, 16);
      if (!ok) return out;
      out += QChar(code);
      i += 4;
      break;
    }
    default: out += e; break;  // \" \\ \/
    }
  }
  return out;
}
}  // namespace

bool TChatStream::Feed(const QByteArray& bytes) {
  // Bytes wait in pending_ until their LF arrives, so a "data: {…" line cut mid-way is parsed only
  // once it is whole.
  pending_ += bytes;
  bool grew = false;
  qsizetype end = 0;
  while ((end = pending_.indexOf('\n')) >= 0) {
    QByteArray line = pending_.left(end);
    pending_.remove(0, end + 1);
    if (line.endsWith('\r')) line.chop(1);
    // TakeLine is called before the OR, so every complete line is consumed even after the message
    // has already grown.
    grew = TakeLine(line) || grew;
  }
  return grew;
}

bool TChatStream::TakeLine(const QByteArray& line) {
  // The "data:" prefix is case-sensitive; because the payload is trimmed, "data: x" and "data:x"
  // read the same.
  if (!line.startsWith("data:")) return false;  // blank lines, comments, event names
  const QByteArray payload = line.mid(5).trimmed();
  // Counted before any parsing, so "[DONE]" and unparsable lines also make Streamed() true, even
  // when no content came.
  ++events_;
  if (payload == "[DONE]") {
    done_ = true;
    return false;
  }
  // Parsing with exceptions off: bad JSON gives a discarded value instead of throwing.
  const json event = json::parse(payload.toStdString(), nullptr, false);
  if (event.is_discarded() || !event.is_object()) return false;
  // Every event naming a model overwrites model_, so the last one wins.
  if (const std::string model = StringAt(event, "model"); !model.empty()) model_ = model;
  if (const auto error = event.find("error"); error != event.end()) {
    // The error may be a string or an object with "message"; failing both, its JSON text is kept,
    // e.g. {"code":429}. Later lines are still processed.
    error_ = error->is_string() ? error->get<std::string>() : StringAt(*error, "message");
    if (error_.empty()) error_ = error->dump();
    return false;
  }
  const auto choices = event.find("choices");
  if (choices == event.end() || !choices->is_array() || choices->empty()) return false;
  const json& choice = (*choices)[0];
  // delta.content is read first, then message.content; only the first choice counts, and a
  // non-object choice adds nothing.
  std::string piece = StringAt(choice.is_object() ? choice.value("delta", json::object()) : json::object(), "content");
  if (piece.empty()) piece = StringAt(choice.is_object() ? choice.value("message", json::object()) : json::object(), "content");
  if (piece.empty()) return false;
  content_ += piece;
  return true;
}

// Example: "```json\n{\"text_response\": \"Hi\\nthe" gives "Hi" LF "the"; "Hello" gives "Hello";
// "{\"x\":1}" gives an empty text. The key is found by a plain text search anywhere in the object.
QString StreamedAnswerText(const QString& content) {
  const QString text = content.trimmed();
  QString object = text;
  if (object.startsWith(QLatin1String("```"))) {
    const qsizetype lineEnd = object.indexOf(QLatin1Char('\n'));
    if (lineEnd < 0) return {};  // the fence's language has not arrived yet
    const QString rest = object.mid(lineEnd + 1).trimmed();
    if (rest.isEmpty()) return {};
    // When the fenced rest does not start with '{', object still begins with ```, so the whole
    // trimmed text is returned with its fence.
    if (rest.startsWith(QLatin1Char('{'))) object = rest;
  }
  if (!object.startsWith(QLatin1Char('{'))) return text;
  const QString key = QStringLiteral("\"text_response\"");
  qsizetype at = object.indexOf(key);
  if (at < 0) return {};
  at += key.size();
  while (at < object.size() && object.at(at).isSpace()) ++at;
  if (at >= object.size() || object.at(at) != QLatin1Char(':')) return {};
  ++at;
  while (at < object.size() && object.at(at).isSpace()) ++at;
  // Empty while the colon or opening quote has not arrived, and also when the value is not a
  // string.
  if (at >= object.size() || object.at(at) != QLatin1Char('"')) return {};
  return PartialJsonString(object, at + 1);
}
