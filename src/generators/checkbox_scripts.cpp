#include "generators/checkbox_scripts.h"

#include <fmt/format.h>

#include "core/text_case.h"
#include "generators/escaping.h"
#include "generators/field_reading.h"
#include "generators/line_list.h"

namespace mivora {

using namespace form_support;

namespace {

// Must match what the templates' snake_to_pascal filter gives, as the bindings call it.
std::string handler_name(const JsonValue& field) {
  return fmt::format("on{}Change", snake_to_pascal(member_text(field, "name")));
}

}  // namespace

std::string generate_checkbox_handlers_js(std::span<const JsonValue> fields, std::string_view style) {
  std::string out;
  for (const JsonValue& field : fields) {
    if (!type_is(field, "checkbox")) continue;
    const CheckboxCaptions captions = checkbox_captions(field);
    const std::string checked = js_quote_escape(JsonValue(captions.checked));
    const std::string unchecked = js_quote_escape(JsonValue(captions.unchecked));
    const std::string id = field_element_id(field);
    LineList fn;
    fn.add(0, fmt::format("function {}() {{", handler_name(field)));
    if (style == "metronic") {
      fn.add(4, fmt::format("$('#{}-label').text(this.checked ? '{}' : '{}');", id, checked, unchecked));
    } else {
      fn.add(4, "var label = this.checked");
      fn.add(8, fmt::format("? '{}'", checked));
      fn.add(8, fmt::format(": '{}';", unchecked));
      fn.add(4, fmt::format("$('#{}-label').text(label);", id));
    }
    fn.add(0, "}");
    if (!out.empty()) out += "\n\n";
    out += fn.joined();
  }
  return out;
}

std::string generate_checkbox_bindings_js(std::span<const JsonValue> fields) {
  LineList lines;
  for (const JsonValue& field : fields)
    if (type_is(field, "checkbox"))
      lines.add(4, fmt::format("$('#{}').on('change', {});", field_element_id(field), handler_name(field)));
  return lines.joined();
}

}  // namespace mivora
