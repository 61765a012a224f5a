#include "generators/form_group.h"

#include <fmt/format.h>

#include "generators/basic_controls.h"
#include "generators/escaping.h"
#include "generators/field_reading.h"
#include "generators/line_list.h"
#include "generators/metronic_controls.h"

namespace mivora {

using namespace form_support;

namespace {

// "now", "today" and identifier-service defaults are filled in by the page scripts, so the
// markup starts them empty.
bool default_filled_by_script(const JsonValue& field) {
  const JsonValue& def = member_of(field, "defaultValue");
  if (const std::string* s = def.get_string()) return *s == "now" || *s == "today";
  return has_idgen_default(field);
}

std::string hidden_input(const JsonValue& field) {
  const std::string id = field_element_id(field);
  if (!has_member(field, "defaultValue") || default_filled_by_script(field))
    return fmt::format(R"(<input type="hidden" id="{}" value="" />)", id);
  // Escaped: a default holding a quote, "<", "&" or a JSON object must not end the attribute.
  return fmt::format(R"(<input type="hidden" id="{}" value="{}" />)", id,
                     attribute_of(field, "defaultValue"));
}

struct FieldParts {
  std::string id;
  std::string caption;  // escaped
  bool required = false;
  std::string type;
  std::string help;  // escaped
};

FieldParts parts_of(const JsonValue& field) {
  return {field_element_id(field), html_escape(member_text(field, "label")), member_is_true(field, "required"),
          field_type(field), html_escape(member_text(field, "helpText"))};
}

std::string basic_group(const JsonValue& field, const FieldParts& p, bool horizontal) {
  LineList lines;
  const std::string caption =
      p.required ? fmt::format(R"({} <span class="required-indicator">*</span>)", p.caption) : p.caption;
  if (!horizontal) {
    lines.add(0, fmt::format(R"(<div class="form-group" id="form-group-{}">)", p.id));
    lines.add(4, fmt::format(R"(<label class="form-label{}" for="{}">)", p.required ? " required" : "", p.id));
    lines.add(8, caption);
    lines.add(4, "</label>");
    lines.add_raw(generate_basic_control(field, p.id, 4));
    if (!p.help.empty()) lines.add(4, fmt::format(R"(<p class="form-help">{}</p>)", p.help));
    lines.add(4, fmt::format(R"(<span class="form-error" id="{}-error"></span>)", p.id));
    lines.add(0, "</div>");
    return lines.joined();
  }
  lines.add(0, fmt::format(R"(<div class="form-group form-group-horizontal" id="form-group-{}">)", p.id));
  lines.add(4, fmt::format(R"(<label class="form-label form-label-horizontal{}" for="{}">)",
                           p.required ? " required" : "", p.id));
  lines.add(8, caption);
  lines.add(4, "</label>");
  lines.add(4, R"(<div class="form-input-wrapper">)");
  lines.add_raw(generate_basic_control(field, p.id, 8));
  if (!p.help.empty()) lines.add(8, fmt::format(R"(<p class="form-help">{}</p>)", p.help));
  lines.add(8, fmt::format(R"(<span class="form-error" id="{}-error"></span>)", p.id));
  lines.add(4, "</div>");
  lines.add(0, "</div>");
  return lines.joined();
}

std::string metronic_textarea(const JsonValue& field, std::string_view id, std::string_view class_list,
                              std::string_view indent) {
  constexpr std::size_t kAttr = 10;  // under the first attribute of "<textarea "
  LineList lines{std::string(indent)};
  lines.add(0, fmt::format(R"(<textarea id="{}")", id));
  lines.add(kAttr, fmt::format(R"(class="{}")", class_list));
  lines.add(kAttr, fmt::format(R"(rows="{}")", int64_member(field, "rows").value_or(3)));
  if (!member_of(field, "maxlength").is_null())
    lines.add(kAttr, fmt::format(R"(maxlength="{}")", attribute_of(field, "maxlength")));
  if (auto placeholder = placeholder_attr(field)) lines.add(kAttr, fmt::format(R"(placeholder="{}")", *placeholder));
  // Marked like the basic textarea, so both styles enforce the same field settings.
  if (member_is_true(field, "required")) lines.add(kAttr, "required");
  if (member_is_true(field, "readonly")) lines.add(kAttr, "readonly");
  lines.append_to_last("></textarea>");
  return lines.joined();
}

std::string metronic_control(const JsonValue& field, const FieldParts& p, bool horizontal) {
  const std::string_view class_list =
      horizontal ? "form-control form-control-lg form-control-solid" : "form-control form-control-solid";
  const std::string_view indent = horizontal ? "        " : "    ";
  const std::string& type = p.type;
  if (type == "number") return generate_number_input(field, p.id, class_list, indent);
  if (type == "select") return generate_select_input(field, p.id, indent);
  if (type == "date") return generate_date_input(field, p.id, "date", class_list, indent);
  if (type == "time") return generate_date_input(field, p.id, "time", class_list, indent);
  if (type == "timestamp") return generate_date_input(field, p.id, "datetime-local", class_list, indent);
  if (type == "textarea") return metronic_textarea(field, p.id, class_list, indent);
  if (type == "checkbox")
    return horizontal ? generate_checkbox_switch_horizontal(field, p.id) : generate_checkbox_switch(field, p.id);
  return generate_text_input(field, p.id, class_list, indent);
}

std::string metronic_group(const JsonValue& field, const FieldParts& p, bool horizontal) {
  const bool checkbox = p.type == "checkbox";
  LineList lines;
  if (!horizontal) {
    lines.add(0, fmt::format(R"(<div class="fv-row mb-7" id="form-group-{}">)", p.id));
    // The switch draws its own caption.
    if (!checkbox)
      lines.add(4, fmt::format(R"(<label for="{}" class="{}">{}</label>)", p.id,
                               p.required ? "required form-label" : "form-label", p.caption));
    lines.add_raw(metronic_control(field, p, false));
    if (!p.help.empty()) lines.add(4, fmt::format(R"(<div class="form-text text-muted">{}</div>)", p.help));
    lines.add(4, fmt::format(R"(<div class="invalid-feedback" id="{}-error"></div>)", p.id));
    lines.add(0, "</div>");
    return lines.joined();
  }
  lines.add(0, fmt::format(R"(<div class="row mb-6" id="form-group-{}">)", p.id));
  if (checkbox) {
    lines.add(4, fmt::format(R"(<label class="col-lg-3 col-form-label fw-semibold fs-6">{}</label>)", p.caption));
  } else {
    lines.add(4, fmt::format(R"(<label for="{}" class="col-lg-3 col-form-label {}fw-semibold fs-6">)", p.id,
                             p.required ? "required " : ""));
    lines.add(8, p.caption);
    lines.add(4, "</label>");
  }
  lines.add(4, R"(<div class="col-lg-8 fv-row">)");
  lines.add_raw(metronic_control(field, p, true));
  if (!p.help.empty()) lines.add(8, fmt::format(R"(<div class="form-text text-muted">{}</div>)", p.help));
  lines.add(8, fmt::format(R"(<div class="invalid-feedback" id="{}-error"></div>)", p.id));
  lines.add(4, "</div>");
  lines.add(0, "</div>");
  return lines.joined();
}

}  // namespace

std::string generate_field_html(MarkupStyle style, const JsonValue& field, bool horizontal) {
  if (has_editor_mode(field, "hidden")) return hidden_input(field);

  // A read-only editor mode reaches the controls as the field's own readonly flag; the
  // payload itself stays untouched.
  JsonValue readonly_copy;
  const JsonValue* drawn = &field;
  if (has_editor_mode(field, "readonly")) {
    readonly_copy = field;
    readonly_copy.as_object().set("readonly", true);
    drawn = &readonly_copy;
  }

  const FieldParts parts = parts_of(*drawn);
  return style == MarkupStyle::Basic ? basic_group(*drawn, parts, horizontal)
                                     : metronic_group(*drawn, parts, horizontal);
}

}  // namespace mivora
