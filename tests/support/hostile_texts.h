/*
 * Builds hostile inputs for generator tests. hostile_texts() is a fixed table of texts, each aimed
 * at one context, and hostile_page(t) puts one such text into nearly every string member of a CRUD
 * page. hostile_payload(t) wraps that page in a full payload, and raw_in_markup inspects generated
 * HTML for the text left unescaped.
 */
#pragma once

// Payload texts that try to break out of every context a generated page puts text in, and a
// page that carries one of them in every free-text member the generators and the
// vanilla-js-basic templates read. Each text holds HOSTILE_MARKER, which is a syntax error
// wherever it lands as script code: a text that leaves its string or comment makes the
// script fail `node --check` instead of quietly running. Names stay identifier names, which
// `validate` requires (their refusal is tested on its own).

#include <string>
#include <string_view>
#include <vector>

#include "json/json_value.h"

namespace mivora::test_support {

// Every entry of hostile_texts() contains this marker; the two line-break entries contain it
// twice.
inline constexpr std::string_view HOSTILE_MARKER = "@pwned@";

// `what` is a short label for the context the text targets; `text` is the payload string itself.
struct HostileText {
  const char* what;
  std::string text;
};

// The vector is a function-local static, built once on first call and returned by reference for
// the life of the program.
inline const std::vector<HostileText>& hostile_texts() {
  static const std::vector<HostileText> texts = {
      {"markup", "\"'><img src=x onerror=@pwned@>"},
      {"single quotes", "'-@pwned@-'"},
      {"double quotes", "\"-@pwned@-\""},
      {"comment end", "*/@pwned@/*"},
      {"line breaks", "a\n@pwned@\r@pwned@"},
      {"unicode line breaks", "a\u2028@pwned@\u2029@pwned@"},
      {"trailing backslash", "@pwned@ \\"},
      {"script end", "</script><script>@pwned@</script>"},
  };
  return texts;
}

// True when the hostile text stands in HTML as it is although it holds a character that
// markup must escape: it could then end an attribute or start an element.
inline bool raw_in_markup(std::string_view html, std::string_view text) {
  // Texts without any of these five characters always give false. That holds for "comment end",
  // both line-break entries and "trailing backslash", none of which contain them.
  if (text.find_first_of("<>\"'&") == std::string_view::npos) return false;
  // The last two searches look at the whole page whatever t is, so any "<img" or a bare "<script>"
  // counts. A tag with attributes, such as <script src=...>, does not match "<script>".
  return html.find(text) != std::string_view::npos || html.find("<img") != std::string_view::npos ||
         html.find("<script>") != std::string_view::npos;
}

// A CRUD page with `t` in every free text: titles, labels, placeholders, help texts,
// defaults, widths, attribute values, option values and captions, lookup resources and
// columns, check box captions, lock, export and workflow settings.
inline JsonValue hostile_page(const std::string& t) {
  using O = JsonObject;
  using A = JsonArray;
  // Two static options: the first carries t in value, text and badge; the second keeps the plain
  // value "plain" and carries t only in its text.
  const JsonValue options = A{O{{"value", t}, {"text", t}, {"badge", t}}, O{{"value", "plain"}, {"text", t}}};
  // One API lookup, shared by the owner and region fields, the owner data filter and the owner
  // export filter, with t as resource and as both selected columns.
  const JsonValue lookup = O{{"type", "api"}, {"resource", t}, {"select", A{t, t}}};
  // Field names stay fixed identifiers. t goes into labels, placeholders and help texts, and also
  // into members that normally hold numbers or keywords, such as maxlength, min, max, width,
  // textCase, format and dateFormat. The defaults cover a plain t, a value/text object, idgen
  // objects in code and number mode, and false.
  A fields{
      O{{"name", "title"},
        {"label", t},
        {"type", "text"},
        {"required", true},
        {"placeholder", t},
        {"helpText", t},
        {"maxlength", t},
        {"textCase", t},
        {"defaultValue", t},
        {"inTable", true},
        {"tableOrder", 1},
        {"width", t},
        {"unique", true}},
      O{{"name", "code"}, {"label", t}, {"type", "text"}, {"textCase", "initcap"}},
      O{{"name", "notes"},
        {"label", t},
        {"type", "textarea"},
        {"maxlength", t},
        {"placeholder", t},
        {"defaultValue", t},
        {"required", true}},
      O{{"name", "amount"},
        {"label", t},
        {"type", "number"},
        {"min", t},
        {"max", t},
        {"format", t},
        {"placeholder", t},
        {"defaultValue", t},
        {"inTable", true},
        {"tableOrder", 2},
        {"width", t}},
      O{{"name", "price"}, {"label", t}, {"type", "number"}, {"format", "currency"}, {"decimalPlaces", 2}},
      O{{"name", "due_on"},
        {"label", t},
        {"type", "date"},
        {"dateFormat", t},
        {"placeholder", t},
        {"defaultValue", t},
        {"inTable", true},
        {"tableOrder", 3}},
      O{{"name", "starts_at"}, {"label", t}, {"type", "time"}, {"defaultValue", t}},
      O{{"name", "stamped"}, {"label", t}, {"type", "timestamp"}, {"dateFormat", t}},
      O{{"name", "kind"},
        {"label", t},
        {"type", "select"},
        {"defaultValue", t},
        {"inTable", true},
        {"tableOrder", 4},
        {"dataSource", O{{"type", "static"}, {"options", options}}}},
      O{{"name", "owner"},
        {"label", t},
        {"type", "select"},
        {"required", true},
        {"defaultValue", O{{"value", t}, {"text", t}}},
        {"dataSource", lookup}},
      O{{"name", "region"}, {"label", t}, {"type", "select"}, {"dataSource", lookup}},
      O{{"name", "is_open"},
        {"label", t},
        {"type", "checkbox"},
        {"inTable", true},
        {"tableOrder", 5},
        {"width", t},
        {"checkboxText", O{{"checked", t}, {"unchecked", t}}}},
      O{{"name", "is_closed"},
        {"label", t},
        {"type", "checkbox"},
        {"defaultValue", false},
        {"checkboxText", O{{"checked", t}, {"unchecked", t}}}},
      O{{"name", "tenant"}, {"label", t}, {"type", "text"}, {"editorMode", "hidden"}, {"defaultValue", t}},
      O{{"name", "ref_code"},
        {"label", t},
        {"type", "text"},
        {"defaultValue", O{{"source", "idgen"}, {"mode", "code"}, {"resource", t}, {"pattern", t}}}},
      O{{"name", "doc_no"},
        {"label", t},
        {"type", "text"},
        {"defaultValue", O{{"source", "idgen"},
                           {"mode", "number"},
                           {"resource", t},
                           {"format", "text"},
                           {"prefix", t},
                           {"separator", t},
                           {"numDigits", 4},
                           {"reserve", true}}}},
  };
  // A single detail table. "total" keeps a formula of plain field names, while "odd_total" builds
  // its formula as t + " * " + t, so the formula text itself is hostile. The supplier lookup uses
  // dynamic mode.
  const JsonValue detail = O{
      {"detailId", "lines"},
      {"detailTitle", t},
      {"detailIcon", t},
      {"primaryKey", t},
      {"fields", A{O{{"name", "product"},
                     {"label", t},
                     {"type", "select"},
                     {"dataSource", O{{"type", "api"}, {"url", t}, {"select", A{t, t}}}}},
                   O{{"name", "supplier"},
                     {"label", t},
                     {"type", "select"},
                     {"dataSource", O{{"type", "api"}, {"url", t}, {"lookupMode", "dynamic"}, {"select", A{t, t}}}}},
                   O{{"name", "grade"},
                     {"label", t},
                     {"type", "select"},
                     {"dataSource", O{{"type", "static"}, {"options", options}}}},
                   O{{"name", "qty"}, {"label", t}, {"type", "number"}, {"required", true}, {"width", t}},
                   O{{"name", "price"}, {"label", t}, {"type", "number"}, {"decimalPlaces", 2}, {"format", "currency"}},
                   O{{"name", "total"},
                     {"label", t},
                     {"type", "number"},
                     {"readonly", true},
                     {"calculated", true},
                     {"formula", "qty * price"}},
                   O{{"name", "odd_total"},
                     {"label", t},
                     {"type", "number"},
                     {"readonly", true},
                     {"calculated", true},
                     {"formula", t + " * " + t}},
                   O{{"name", "remark"},
                     {"label", t},
                     {"type", "text"},
                     {"required", true},
                     {"placeholder", t},
                     {"maxlength", t},
                     {"textCase", "uppercase"}}}},
      {"summary", O{{"totalItems", true}, {"totalQtyField", t}, {"grandTotalField", t}}},
  };
  // Search, status filter, data filters and the distributed lock are all switched on, each with t
  // in its settings; only ttl stays the number 60.
  const JsonValue features = O{
      {"enableSearch", true},
      {"duplicateAllowed", true},
      {"enableStatusFilter", true},
      {"statusFilter", O{{"field", t}, {"label", t}, {"width", t}, {"options", A{O{{"value", t}, {"text", t}}}}}},
      {"enableDataFilter", true},
      {"dataFilters",
       A{O{{"name", "kind"}, {"label", t}, {"width", t}, {"dataSource", O{{"type", "static"}, {"options", options}}}},
         O{{"name", "owner"}, {"label", t}, {"display", "dropdown"}, {"dataSource", lookup}}}},
      {"enableDistributedLock", true},
      {"distributedLock", O{{"resource", t},
                            {"keyField", t},
                            {"ttl", 60},
                            {"ownerPrefix", t},
                            {"infoMessage", t},
                            {"detailLock", O{{"resource", t}, {"keyField", t}}}}},
  };
  // One export filter per filter type. The "notes" filter takes t as its operator, while "title"
  // keeps "like"; the sort column and direction are t too.
  const JsonValue export_features = O{
      {"filename", t},
      {"filters", A{O{{"name", "kind"}, {"label", t}, {"type", "select"}, {"sensitive", t}, {"options", options}},
                    O{{"name", "owner"}, {"label", t}, {"type", "select"}, {"dataSource", lookup}},
                    O{{"name", "notes"}, {"label", t}, {"type", "text"}, {"operator", t}},
                    O{{"name", "title"}, {"label", t}, {"type", "text"}, {"operator", "like"}}}},
      {"defaultSort", A{O{{"column", t}, {"direction", t}}}},
  };
  // One workflow action with t in every text. The payload's id stays the literal "$primaryKey",
  // next to a hostile note.
  const JsonValue action = O{
      {"actionId", t},
      {"label", t},
      {"icon", t},
      {"style", t},
      {"confirm", O{{"title", t}, {"message", t}, {"confirmButton", t}, {"cancelButton", t}}},
      {"api", O{{"endpoint", t}, {"payload", O{{"id", "$primaryKey"}, {"note", t}}}}},
      {"onSuccess", O{{"notification", O{{"type", t}, {"message", t}}}}},
  };
  // pageId and primaryKey stay plain. The workflow transitions use t both as the key and as the
  // single target.
  return O{
      {"pageId", "hostile"},
      {"pageTitle", t},
      {"pageSubtitle", t},
      {"pageIcon", t},
      {"apiPath", t},
      {"primaryKey", "record_id"},
      {"displayField", t},
      {"features", features},
      {"fields", fields},
      {"details", A{detail}},
      {"exportFeatures", export_features},
      {"workflow", O{{"statusField", t}, {"transitions", O{{t, A{t}}}}}},
      {"workflowActions", A{action}},
  };
}

// A whole payload for vanilla-js-basic around hostile_page(t), with `t` in appConfig too.
inline JsonValue hostile_payload(const std::string& t) {
  using O = JsonObject;
  // appCode and plugin stay fixed, so the payload still selects vanilla-js-basic, while appName,
  // apiBaseUrl and the number format carry t.
  return O{
      {"appConfig", O{{"appName", t},
                      {"appCode", "hostile"},
                      {"plugin", "vanilla-js-basic"},
                      {"apiBaseUrl", t},
                      {"numberFormat", O{{"locale", t}, {"currencyPrefix", t}}}}},
      {"pages", JsonArray{hostile_page(t)}},
  };
}

}  // namespace mivora::test_support
