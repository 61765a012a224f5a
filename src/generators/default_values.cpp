#include "generators/default_values.h"

#include <fmt/format.h>

#include "generators/date_expressions.h"
#include "generators/escaping.h"
#include "generators/field_reading.h"
#include "generators/form_scripts.h"
#include "generators/line_list.h"

namespace mivora {

using namespace form_support;

namespace {

bool is_date_like(const std::string& type) { return type == "date" || type == "time" || type == "timestamp"; }

void add_date_default(LineList& lines, const std::string& id, const JsonValue& def) {
  const std::string* text = def.get_string();
  std::string value_expr;
  if (text && *text == "today") value_expr = TODAY_DATE_EXPR;
  else if (text && *text == "now") value_expr = NOW_DATETIME_EXPR;
  else value_expr = "'" + js_quote_escape(def) + "'";
  lines.add(4, "(function () {");
  lines.add(8, fmt::format("var fpEl = document.getElementById('{}');", id));
  lines.add(8, fmt::format("var defVal = {};", value_expr));
  lines.add(8, "if (fpEl && fpEl._flatpickr) fpEl._flatpickr.setDate(defVal);");
  lines.add(8, fmt::format("else $('#{}').val(defVal);", id));
  lines.add(4, "})();");
}

// The lookup may not list the default yet; it is then added as an injected option.
void add_default_option(LineList& lines, const std::string& id, const JsonValue& def) {
  const std::string value = js_quote_escape(member_of(def, "value"));
  const std::string label = js_quote_escape(member_of(def, "text"));
  // Compared by a filter: a value holding ' or ] would break an option[value='...'] selector.
  lines.add(4, fmt::format("if ($('#{}').find('option').filter(function () {{ return this.value === '{}'; }}).length > 0) {{",
                           id, value));
  lines.add(8, fmt::format("$('#{}').val('{}').trigger('change');", id, value));
  lines.add(4, "} else {");
  lines.add(8, fmt::format("var defOpt = new Option('{}', '{}', true, true);", label, value));
  lines.add(8, "defOpt.setAttribute('data-injected', '1');");
  lines.add(8, fmt::format("$('#{}').append(defOpt).trigger('change');", id));
  lines.add(4, "}");
}

}  // namespace

std::string generate_default_values_js(std::span<const JsonValue> fields) {
  LineList lines;
  for (const JsonValue& field : fields) {
    if (!field.is_object() || has_editor_mode(field, "hidden") || has_idgen_default(field)) continue;
    const std::string id = field_element_id(field);
    const std::string type = field_type(field);
    const JsonValue& def = member_of(field, "defaultValue");
    const bool has_default = !def.is_null();
    if (is_date_like(type) && has_default) {
      add_date_default(lines, id, def);
    } else if (type == "select" && has_default && has_data_source_type(field, "api") && def.is_object()) {
      add_default_option(lines, id, def);
    } else if (type == "select" && has_default) {
      lines.add(4, fmt::format("$('#{}').val('{}').trigger('change');", id, js_quote_escape(def)));
    } else if (type == "checkbox") {
      // A new record starts active unless the payload says otherwise.
      const bool checked = has_default ? is_truthy(def) : true;
      const CheckboxCaptions captions = checkbox_captions(field);
      lines.add(4, fmt::format("$('#{}').prop('checked', {});", id, checked ? "true" : "false"));
      lines.add(4, fmt::format("$('#{}-label').text('{}');", id,
                               js_quote_escape(JsonValue(checked ? captions.checked : captions.unchecked))));
    } else if (has_default) {
      lines.add(4, fmt::format("$('#{}').val('{}');", id, js_quote_escape(def)));
    }
  }
  return lines.joined();
}

std::string generate_duplicate_fields_js(std::span<const JsonValue> fields) {
  LineList lines;
  for (const JsonValue& field : fields) {
    if (has_editor_mode(field, "hidden")) continue;
    const std::string name = member_text(field, "name");
    const std::string id = field_element_id(field);
    const std::string type = field_type(field);
    if (type == "select" && has_data_source_type(field, "api")) {
      lines.add_raw(option_injection_js(id, name, non_empty_string_member(field, "tableField").value_or(name)));
    } else if (type == "select") {
      lines.add(16, fmt::format("$('#{}').val(item['{}'] || '').trigger('change');", id, name));
    } else if (type == "checkbox") {
      const CheckboxCaptions captions = checkbox_captions(field);
      lines.add(16, fmt::format("$('#{}').prop('checked', item['{}']);", id, name));
      lines.add(16, fmt::format("$('#{}-label').text(item['{}'] ? '{}' : '{}');", id, name,
                                js_quote_escape(JsonValue(captions.checked)),
                                js_quote_escape(JsonValue(captions.unchecked))));
    } else if (member_is_true(field, "unique")) {
      // Unique values would clash with the original record.
      lines.add(16, fmt::format("$('#{}').val((item['{}'] || '') + '-COPY');", id, name));
    } else {
      lines.add(16, fmt::format("$('#{}').val(item['{}'] || '');", id, name));
    }
  }
  return lines.joined();
}

}  // namespace mivora
