#include "generators/list_render_snippets.h"

#include <vector>

#include "generators/escaping.h"
#include "generators/list_gen_support.h"

namespace mivora::listgen {

std::string handler_arg(std::string_view expr) {
  return "escapeHtml(JSON.stringify(String(" + std::string(expr) + ")))";
}

std::string badge_entries(const JsonValue& field, std::string_view plain_span_open) {
  const JsonValue* source = field.get("dataSource");
  const JsonValue* options = source ? source->get("options") : nullptr;
  const JsonArray* elements = options ? options->get_array() : nullptr;
  if (!elements) return "";

  std::vector<std::string> entries;
  for (const JsonValue& option : *elements) {
    const std::string value = text_or(option, "value", "");
    const std::string text = text_or(option, "text", value);
    const std::string badge = text_or(option, "badge", "");
    const std::string label = js_quote_escape(JsonValue(html_escape(text)));
    std::string entry = "'" + js_quote_escape(JsonValue(value)) + "': '";
    if (!badge.empty())
      entry += "<span class=\"badge " + js_quote_escape(JsonValue(html_escape(badge))) + "\">";
    else
      entry += plain_span_open;
    entry += label + "</span>'";
    entries.push_back(std::move(entry));
  }
  return join(entries, ", ");
}

}  // namespace mivora::listgen
