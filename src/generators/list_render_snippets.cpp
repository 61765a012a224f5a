/*
 * Appends the shared script pieces as text: bracketed member reads, escaped handler arguments and
 * quoted lists.
 */
#include "generators/list_render_snippets.h"

namespace mivora::listgen {

void append_piece(std::string& out, RecordMember member) {
  out += member.object;
  out += "['";
  // The key is escaped for a single-quoted literal, so a key containing a quote stays inside the
  // brackets.
  append_js_string_escaped(out, member.key, '\'');
  out += "']";
}

void append_piece(std::string& out, HandlerArg arg) {
  out += "escapeHtml(JSON.stringify(String(";
  append_piece(out, arg.member);
  out += arg.tail;
  out += ")))";
}

void append_piece(std::string& out, QuotedList list) {
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    if (i) out += ", ";
    // The call is qualified because the listgen overloads hide mivora::append_piece from
    // unqualified lookup here.
    mivora::append_piece(out, js_quoted(list.items[i]));
  }
}

void add_badge_entries(TextBuilder& b, const JsonValue& field, std::string_view plain_span_open) {
  bool first = true;
  for (const JsonValue& option : array_member(member_or_null(field, "dataSource"), "options")) {
    const std::string_view value = text_member(option, "value");
    const std::string_view badge = text_member(option, "badge");
    // The separator goes before every entry except the first. An option without `text` shows its
    // value as the label.
    b.add(first ? "" : ", ", js_quoted(value), ": '");
    first = false;
    if (!badge.empty()) b.add("<span class=\"badge ", js_html(badge), "\">");
    else b.add(plain_span_open);
    b.add(js_html(text_member(option, "text", value)), "</span>'");
  }
}

}  // namespace mivora::listgen
