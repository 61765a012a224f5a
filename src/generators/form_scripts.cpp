#include "generators/form_scripts.h"

#include <fmt/format.h>

#include "core/text_case.h"
#include "generators/date_expressions.h"
#include "generators/escaping.h"
#include "generators/field_reading.h"
#include "generators/line_list.h"

namespace mivora {

using namespace form_support;

namespace {

std::string quoted_text(std::string_view text) { return js_quote_escape(JsonValue(text)); }

// The record member shown for a back-end select: `tableField`, else the second column of
// the lookup's `select`, else the field's own name.
std::string load_display_key(const JsonValue& field) {
  if (auto table_field = non_empty_string_member(field, "tableField")) return *table_field;
  const JsonArray* select = member_of(member_of(field, "dataSource"), "select").get_array();
  if (select && select->size() >= 2) {
    const std::string* second = (*select)[1].get_string();
    return second ? *second : std::string();
  }
  return member_text(field, "name");
}

void add_date_block(LineList& lines, const std::string& id, const std::string& name) {
  lines.add(16, fmt::format("if (item['{}']) {{", name));
  lines.add(20, fmt::format("var fpEl = document.getElementById('{}');", id));
  lines.add(20, fmt::format("if (fpEl && fpEl._flatpickr) fpEl._flatpickr.setDate(item['{}']);", name));
  lines.add(20, fmt::format("else $('#{}').val(item['{}']);", id, name));
  lines.add(16, "}");
}

}  // namespace

std::string option_injection_js(std::string_view element_id, std::string_view name, std::string_view display_key) {
  // The caption's column may be any back-end column name (`tableField`, a lookup column).
  const std::string caption_key = js_string_escape(display_key);
  LineList lines;
  lines.add(16, fmt::format("if (item['{}']) {{", name));
  // Compared by a filter: a value holding ' or ] would break an option[value='...'] selector.
  lines.add(20, fmt::format("var opt = $('#{}').find('option').filter(function () {{ return this.value === "
                            "String(item['{}']); }});",
                            element_id, name));
  lines.add(20, "if (opt.length === 0) {");
  lines.add(24, fmt::format("var newOption = new Option(item['{}'] || '', item['{}'], true, true);", caption_key, name));
  lines.add(24, "newOption.setAttribute('data-injected', '1');");
  lines.add(24, fmt::format("$('#{}').append(newOption).trigger('change');", element_id));
  lines.add(20, "} else {");
  lines.add(24, fmt::format("$('#{}').val(item['{}']).trigger('change');", element_id, name));
  lines.add(20, "}");
  lines.add(16, "}");
  return lines.joined();
}

std::string generate_validation_js(std::span<const JsonValue> fields) {
  std::string out;
  for (const JsonValue& field : fields) {
    if (!is_truthy(member_of(field, "required")) || field_type(field) == "checkbox" ||
        has_editor_mode(field, "hidden") || has_editor_mode(field, "readonly"))
      continue;
    const std::string id = field_element_id(field);
    const std::string* label = member_of(field, "label").get_string();
    const std::string caption = quoted_text(label ? *label : member_text(field, "name"));
    LineList block;
    block.add(4, fmt::format("if (!$('#{0}').val() || $('#{0}').val().trim() === '') {{", id));
    block.add(8, fmt::format("showFieldError('{}', '{} is required');", id, caption));
    block.add(8, "isValid = false;");
    block.add(4, "}");
    if (!out.empty()) out += "\n\n";
    out += block.joined();
  }
  return out;
}

std::string generate_save_fields_js(std::span<const JsonValue> fields, std::string_view request_var) {
  LineList lines;
  for (const JsonValue& field : fields) {
    const std::string name = member_text(field, "name");
    const std::string id = field_element_id(field);
    const std::string type = field_type(field);
    const std::string target = fmt::format("{}['{}']", request_var, name);
    if (has_editor_mode(field, "hidden")) {
      const JsonValue& def = member_of(field, "defaultValue");
      const std::string* text = def.get_string();
      if (text && *text == "today") lines.add(4, fmt::format("{} = {};", target, TODAY_DATE_EXPR));
      else if (text && *text == "now") lines.add(4, fmt::format("{} = {};", target, NOW_DATETIME_EXPR));
      else lines.add(4, fmt::format("{} = '{}';", target, js_quote_escape(def)));
    } else if (type == "number" && is_truthy(member_of(field, "format"))) {
      lines.add(4, fmt::format("{} = parseNumber($('#{}').val());", target, id));
    } else if (type == "number") {
      lines.add(4, fmt::format("{} = parseFloat($('#{}').val()) || 0;", target, id));
    } else if (type == "checkbox") {
      lines.add(4, fmt::format("{} = $('#{}').is(':checked');", target, id));
    } else {
      lines.add(4, fmt::format("{} = $('#{}').val();", target, id));
    }
  }
  return lines.joined();
}

std::string generate_load_fields_js(std::span<const JsonValue> fields, std::string_view primary_key) {
  LineList lines;
  lines.add(16, fmt::format("$('#{}').val(item['{}']);", js_string_escape(snake_to_kebab(primary_key)),
                            js_string_escape(primary_key)));

  for (const JsonValue& field : fields) {
    if (has_editor_mode(field, "hidden")) continue;
    const std::string name = member_text(field, "name");
    const std::string id = field_element_id(field);
    const std::string type = field_type(field);
    const std::string* format = member_of(field, "format").get_string();
    if (type == "date" || type == "time" || type == "timestamp") {
      add_date_block(lines, id, name);
    } else if (type == "select" && has_data_source_type(field, "api")) {
      lines.add_raw(option_injection_js(id, name, load_display_key(field)));
    } else if (type == "select") {
      lines.add(16, fmt::format("$('#{}').val(item['{}'] || '').trigger('change');", id, name));
    } else if (type == "number" && format && (*format == "currency" || *format == "number")) {
      lines.add(16, fmt::format("$('#{}').val(item['{}'] ? {}(item['{}'], {}) : '');", id, name,
                                *format == "currency" ? "formatCurrency" : "formatNumber", name,
                                int64_member(field, "decimalPlaces").value_or(0)));
    } else if (type == "checkbox") {
      const CheckboxCaptions captions = checkbox_captions(field);
      lines.add(16, fmt::format("$('#{}').prop('checked', item['{}']);", id, name));
      lines.add(16, fmt::format("$('#{}-label').text(item['{}'] ? '{}' : '{}');", id, name,
                                quoted_text(captions.checked), quoted_text(captions.unchecked)));
    } else {
      lines.add(16, fmt::format("$('#{}').val(item['{}'] || '');", id, name));
    }
  }
  return lines.joined();
}

}  // namespace mivora
