/*
 * Writes the markup of one form field: either a bare hidden input or a full group with its label,
 * control, help text and error holder. The group is laid out in the basic or the metronic markup
 * style, stacked or horizontal. generate_field_html reads the id, the read-only state, the
 * caption, the required flag and the help text once, then passes them as a ControlField and a
 * FieldParts. The control itself comes from generate_basic_control or generate_metronic_control.
 */
#include "generators/form_group.h"

#include "generators/basic_controls.h"
#include "generators/field_reading.h"
#include "generators/metronic_controls.h"
#include "generators/text_builder.h"

namespace mivora {

using form_support::ControlField;

namespace {

// "now", "today" and identifier-service defaults are filled in by the page scripts, so the
// markup starts them empty.
bool default_filled_by_script(const JsonValue& field) {
  // A string default is checked only against the two keywords. Any other string, and every
  // non-object value, goes on to has_idgen_default, which is false for them.
  const JsonValue& def = member_or_null(field, "defaultValue");
  // For example, a default of "today" leaves the value empty, while "draft" is written out.
  if (const std::string* s = def.get_string()) return *s == "now" || *s == "today";
  return form_support::has_idgen_default(field);
}

// A hidden field gets only this input: no label, help, required marker or error holder.
void hidden_input(TextBuilder& b, const JsonValue& field, std::string_view id) {
  const JsonValue* def = member(field, "defaultValue");
  b.line(0, R"(<input type="hidden" id=")", id, R"(" value=")");
  // Escaped: a default holding a quote, "<", "&" or a JSON object must not end the attribute.
  if (def && !default_filled_by_script(field)) b.add(attribute(*def));
  b.add(R"(" />)");
}

// This holds the parts drawn around the control, read once in generate_field_html.
struct FieldParts {
  std::string_view caption;  // raw: escaped where it is written
  bool required;
  std::string_view help;  // raw
};

// The required marker is appended to the end of the caption's own line, not on a new line.
void add_caption(TextBuilder& b, std::size_t indent, const FieldParts& p) {
  b.line(indent, html(p.caption));
  if (p.required) b.add(R"( <span class="required-indicator">*</span>)");
}

void basic_group(TextBuilder& b, const ControlField& c, const FieldParts& p, bool horizontal) {
  // In the horizontal layout the control, help and error holder sit inside the wrapper div, so
  // they move four more blanks in.
  const std::size_t inner = horizontal ? 8 : 4;
  if (!horizontal) {
    b.line(0, R"(<div class="form-group" id="form-group-)", c.id, R"(">)");
    b.line(4, R"(<label class="form-label)", p.required ? " required" : "", R"(" for=")", c.id, R"(">)");
  } else {
    b.line(0, R"(<div class="form-group form-group-horizontal" id="form-group-)", c.id, R"(">)");
    b.line(4, R"(<label class="form-label form-label-horizontal)", p.required ? " required" : "", R"(" for=")", c.id,
           R"(">)");
  }
  add_caption(b, 8, p);
  b.line(4, "</label>");
  if (horizontal) b.line(4, R"(<div class="form-input-wrapper">)");
  generate_basic_control(b.next_line(), c, inner);
  if (!p.help.empty()) b.line(inner, R"(<p class="form-help">)", html(p.help), "</p>");
  // Every basic group ends with an error holder whose id is the field id plus "-error", even when
  // the field has no help text.
  b.line(inner, R"(<span class="form-error" id=")", c.id, R"(-error"></span>)");
  if (horizontal) b.line(4, "</div>");
  b.line(0, "</div>");
}

// The control class list is chosen by layout. The final argument to generate_metronic_control is
// true only for the horizontal layout.
void metronic_group(TextBuilder& b, const ControlField& c, const FieldParts& p, bool horizontal) {
  const bool checkbox = form_support::field_type(c.field) == "checkbox";
  const std::string_view class_list =
      horizontal ? "form-control form-control-lg form-control-solid" : "form-control form-control-solid";
  if (!horizontal) {
    b.line(0, R"(<div class="fv-row mb-7" id="form-group-)", c.id, R"(">)");
    // The switch draws its own caption.
    if (!checkbox)
      b.line(4, R"(<label for=")", c.id, R"(" class=")", p.required ? "required form-label" : "form-label", R"(">)",
             html(p.caption), "</label>");
    generate_metronic_control(b.next_line(), c, class_list, 4, false);
    if (!p.help.empty()) b.line(4, R"(<div class="form-text text-muted">)", html(p.help), "</div>");
    b.line(4, R"(<div class="invalid-feedback" id=")", c.id, R"(-error"></div>)");
    b.line(0, "</div>");
    return;
  }
  b.line(0, R"(<div class="row mb-6" id="form-group-)", c.id, R"(">)");
  // A horizontal checkbox still gets its label column, but without `for` and without the required
  // class. The vertical layout has no label at all for it.
  if (checkbox) {
    b.line(4, R"(<label class="col-lg-3 col-form-label fw-semibold fs-6">)", html(p.caption), "</label>");
  } else {
    b.line(4, R"(<label for=")", c.id, R"(" class="col-lg-3 col-form-label )", p.required ? "required " : "",
           R"(fw-semibold fs-6">)");
    b.line(8, html(p.caption));
    b.line(4, "</label>");
  }
  b.line(4, R"(<div class="col-lg-8 fv-row">)");
  generate_metronic_control(b.next_line(), c, class_list, 8, true);
  if (!p.help.empty()) b.line(8, R"(<div class="form-text text-muted">)", html(p.help), "</div>");
  b.line(8, R"(<div class="invalid-feedback" id=")", c.id, R"(-error"></div>)");
  b.line(4, "</div>");
  b.line(0, "</div>");
}

}  // namespace

void generate_field_html(std::string& out, MarkupStyle style, const JsonValue& field, bool horizontal) {
  const std::string id = field_element_id(field);
  TextBuilder b(out);
  // This returns before the caption, required flag and help text are read, so a hidden field
  // ignores them.
  if (form_support::has_editor_mode(field, "hidden")) return hidden_input(b, field, id);

  // A read-only editor mode draws the control read-only; the payload itself stays untouched.
  const ControlField control{field, id, form_support::draws_readonly(field)};
  const FieldParts parts{text_member(field, "label"), true_member(field, "required"), text_member(field, "helpText")};
  if (style == MarkupStyle::Basic) basic_group(b, control, parts, horizontal);
  else metronic_group(b, control, parts, horizontal);
}

std::string generate_field_html(MarkupStyle style, const JsonValue& field, bool horizontal) {
  std::string out;
  generate_field_html(out, style, field, horizontal);
  return out;
}

}  // namespace mivora
