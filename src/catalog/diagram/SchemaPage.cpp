// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/diagram/SchemaPage.h"

#include <QLocale>
#include <QStringList>

namespace {
// The line end used between array entries and page lines.
const QString kCrLf = QStringLiteral("\r\n");

// Double quotes become "´" (U+00B4) before escaping. For example, say "hi" becomes say ´hi´, so
// descriptions never carry escaped quotes.
QString Description(const QString& text) { return ScriptStringContent(QString(text).replace(QLatin1Char('"'), QChar(0x00B4))); }

// One key as the body of a script object literal, without braces, the keys unquoted. Records adds
// the braces and the separators.
QString Record(const TSchemaPageRef& r) {
  return QStringLiteral("id: \"") + ScriptStringContent(r.id) + QStringLiteral("\"") + QStringLiteral(", desc: \"") +
         Description(r.desc) + QStringLiteral("\"") + QStringLiteral(", fk: \"") + ScriptStringContent(r.fk) +
         QStringLiteral("\"") + QStringLiteral(", cols: \"") + ScriptStringContent(r.cols) + QStringLiteral("\"") +
         QStringLiteral(", colsr: \"") + ScriptStringContent(r.colsr) + QStringLiteral("\"") +
         QStringLiteral(", cols_desc: \"") + Description(r.colsDesc) + QStringLiteral("\"") +
         QStringLiteral(", colsr_desc: \"") + Description(r.colsrDesc) + QStringLiteral("\"");
}

// An empty list adds nothing, so the field is absent from the entry rather than an empty array.
// Otherwise it yields , "refs": [{...}, {...}].
QString Records(const QString& field, const std::vector<TSchemaPageRef>& refs) {
  if (refs.empty()) return {};
  QStringList records;
  for (const TSchemaPageRef& r : refs) records << Record(r);
  return QStringLiteral(", \"") + field + QStringLiteral("\": [{") + records.join(QStringLiteral("}, {")) +
         QStringLiteral("}]");
}

// Both groups are concatenated without separators into one line of the style element, with a
// single space between the groups; each piece carries its own leading spaces.
QString StyleLine() {
  static const char* const rules[] = {
      "* {box-sizing: border-box; font-family: Arial, Helvetica, sans-serif}",
      (".m_tables, .m_diagram, .m_referenc {display: inline-block; vertical-align: top; height: calc(100%); overflow: "
       "scroll;}"),
      ".m_tables {width: calc(20%);}",
      ".m_diagram {width: calc(60%); position: relative;}",
      ".m_referenc {width: calc(20%);}",
      ".objT {text-decoration: underline; font-weight: normal !important; pointer: fingerpoint; cursor: pointer;}",
      ".m_diagram table {width: calc(80%); margin-left: calc(10%); border-collapse: collapse;}",
      ".m_diagram .ts {width: calc(10%);}",
      ".t_desc {font-size: 0.75em; text-align: center; color: gray !important;}",
      ".m_diagram .tl {background-color: rgb(235,235,235); padding-top: 3px; margin-top: 3px;}",
      ".t1 {margin-left: calc(10%);}",
      ".m_diagram .t1, .m_diagram .t2, .m_diagram .ts {display: none;}",
      (".m_diagram th.t1, .m_diagram th.t2 {background-color: rgb(40,85,133); color: white; padding: 8px; font-weight: "
       "normal;}"),
      (".m_diagram td.t1, .m_diagram td.t2 {background-color: rgb(244,244,244); color: rgb(68,68,68); padding: 8px; "
       "font-weight: normal;}"),
      ".m_tables ul, .m_referenc ul {list-style-type: none; padding: 0; margin: 0;}",
      ".m_tables ul li, .m_referenc ul li {color: rgb(13, 13, 13); padding: 1px 6px; position: relative;}",
      ".m_tables ul li span, .m_referenc ul li span {position: absolute; right: 1em; font-size: 0.8em;}",
      (".m_tables ul li.focused, .m_tables ul li:hover, .m_referenc ul li:hover, .m_referenc ul li.focused "
       "{background-color: rgb(40,85,133); color: white; cursor: pointer;}"),
  };
  static const char* const pieces[] = {
      " div.code {", "     margin-left: calc(10%);", "     margin-top: calc(10%);", "     color: rgb(23, 43, 77);",
      "     white-space: pre;",
      ("     font-family: SFMono-Medium, SF Mono, Segoe UI Mono, Roboto Mono, Ubuntu Mono, Menlo, Consolas, Courier, "
       "monospace;"),
      ("     linear-gradient(to right, rgba(9, 30, 66, 0.06), rgba(9, 30, 66, 0.06) 32px, rgba(0, 0, 0, 0) 32px, rgba(0, "
       "0, 0, 0));"),
      " }", " div.code span {", "     font-weight: bold;", " }", " div.hline {", "     position: relative;",
      "     font-size: 1px;", "     z-index: 1;", "     overflow: hidden;", "     text-align: right;", " }",
      " div.hline:before {", "     position: absolute;", "     top: 51%;", "     overflow: hidden;",
      "     width: 100%;", "     margin-left: -100%;", "     text-align: right;", "     height: 1px;",
      "     content: '\\a0';", "     background-color: rgb(235,235,235);", " }",
  };
  QString line;
  for (const char* rule : rules) line += QLatin1String(rule);
  line += QLatin1Char(' ');
  for (const char* piece : pieces) line += QLatin1String(piece);
  return line;
}

// The SVG is embedded as a data URL inside a double-quoted attribute, so its inner quotes are
// written as &quot; and cannot end the attribute.
QString IconLine() {
  const QString svg = QStringLiteral(
      "<svg xmlns=&quot;http://www.w3.org/2000/svg&quot; id=&quot;diagram&quot; viewBox=&quot;0 0 32 32&quot;>"
      "<g id=&quot;Layer_2&quot; data-name=&quot;Layer 2&quot;>"
      "<rect x=&quot;12.02&quot; y=&quot;2.54&quot; width=&quot;7.96&quot; height=&quot;7.52&quot;/>"
      "<rect x=&quot;1&quot; y=&quot;21.94&quot; width=&quot;7.96&quot; height=&quot;7.52&quot;/>"
      "<rect x=&quot;12.02&quot; y=&quot;21.94&quot; width=&quot;7.96&quot; height=&quot;7.52&quot;/>"
      "<rect x=&quot;23.04&quot; y=&quot;21.94&quot; width=&quot;7.96&quot; height=&quot;7.52&quot;/>"
      "<polygon points=&quot;5.98 20.94 5.98 17 15 17 15 20.94 17 20.94 17 17 26.02 17 26.02 20.94 28.02 20.94 "
      "28.02 15 17 15 17 11.06 15 11.06 15 15 3.98 15 3.98 20.94 5.98 20.94&quot;/></g></svg>");
  return QStringLiteral("<link rel=\"icon\" type=\"image/svg+xml\" href=\"data:image/svg+xml;utf8,") + svg +
         QStringLiteral("\">");
}
}  // namespace

// The reserved size is only a lower bound, since each escape grows the text.
QString ScriptStringContent(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar ch : text) {
    const char16_t u = ch.unicode();
    switch (u) {
      case u'\\': out += QLatin1String("\\\\"); break;
      case u'"': out += QLatin1String("\\\""); break;
      case u'\r': out += QLatin1String("\\r"); break;
      case u'\n': out += QLatin1String("\\n"); break;
      case u'\t': out += QLatin1String("\\t"); break;
      default:
        // "<" cannot start "</script>"; line and paragraph separators end a line in older scripts.
        if (u < 0x20 || u == u'<' || u == u'>' || u == u'&' || u == 0x2028 || u == 0x2029)
          out += QStringLiteral("\\u%1").arg(static_cast<uint>(u), 4, 16, QLatin1Char('0'));
        else
          out += ch;
    }
  }
  return out;
}

QString SchemaPageArray(const std::vector<TSchemaPageTable>& tables) {
  QString text = QStringLiteral("var arr_tables = [");
  for (const TSchemaPageTable& t : tables) {
    // Table entries quote their keys ("id", "desc", "refs"), unlike the unquoted keys inside each
    // record.
    text += QStringLiteral("{\"id\":\"") + ScriptStringContent(t.id) + QStringLiteral("\" ");
    text += QStringLiteral(", \"desc\":\"") + Description(t.desc) + QStringLiteral("\" ");
    text += Records(QStringLiteral("refs"), t.refs);
    text += Records(QStringLiteral("refsr"), t.refsr);
    // Every entry, the last included, ends with a comma, leaving a trailing comma before the
    // closing bracket.
    text += QStringLiteral("}, ") + kCrLf;
  }
  return text + QStringLiteral("];");
}

QString SchemaPageText(const QString& connectionName, const QDateTime& at, const QString& scriptSrc,
                       const std::vector<TSchemaPageTable>& tables) {
  // Only the date follows the locale; the time is always 24-hour.
  const QString when = QLocale().toString(at.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                       at.time().toString(QStringLiteral("HH:mm:ss"));
  // The connection name and the script address are HTML-escaped because they land in the title and
  // in an attribute. The empty entry near the end yields a blank line before the data script.
  const QStringList lines = {
      QStringLiteral("<html><head><title>generated from the ") + connectionName.toHtmlEscaped() +
          QStringLiteral(" database on ") + when +
          QStringLiteral("</title><meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\" />") +
          QStringLiteral("   <script src=\"") + scriptSrc.toHtmlEscaped() +
          QStringLiteral("\"></script></head><body><style>"),
      StyleLine(),
      QStringLiteral("</style>"),
      IconLine(),
      QStringLiteral("<div class=\"m_tables\">"),
      QStringLiteral("<ul>"),
      QStringLiteral("</ul>"),
      QStringLiteral("</div><div class=\"m_diagram\">"),
      QStringLiteral("<table>"),
      QStringLiteral("<tr><th class=\"t t1\"></th><th class=\"ts\"></th><th class=\"t t2\"></th></tr>"),
      QStringLiteral("</table>"),
      QStringLiteral("<div class=\"code\"></div>"),
      QStringLiteral("</div><div class=\"m_referenc\">"),
      QStringLiteral("<ul></ul>"),
      QStringLiteral("</div>"),
      QString(),
      QStringLiteral("<script>") + SchemaPageArray(tables) + QStringLiteral("</script>"),
      QStringLiteral("</body>"),
      QStringLiteral("</html>"),
  };
  // The extra CR LF after the join gives the last line its own line end.
  return lines.join(kCrLf) + kCrLf;
}

QString SchemaScriptSrc(const QString& site) {
  const QString js = QStringLiteral("js/database_schema.js");
  if (site.isEmpty()) return js;
  // Trailing slashes are stripped so exactly one joins the site and the path. For example,
  // "docs//" gives "docs/js/database_schema.js".
  QString base = site;
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  return base + QLatin1Char('/') + js;
}
