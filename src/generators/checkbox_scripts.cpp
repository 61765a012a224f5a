/*
 * Writes a caption-updating change handler for each checkbox field and the statements that attach
 * them. Both walk the fields in the same order and name the handler on plus pascal(f.name) plus
 * Change, so a binding matches a handler when both get the same fields. The JsonValue overloads
 * convert through field_views.
 */
#include "generators/checkbox_scripts.h"

#include "generators/field_reading.h"
#include "generators/text_builder.h"

namespace mivora {

using namespace form_support;

// The handler is named on{Pascal name}Change: what the templates' snake_to_pascal filter
// gives, as the bindings call it.

void generate_checkbox_handlers_js(std::string& out, std::span<const FieldView> fields, std::string_view style) {
  TextBuilder b(out);
  for (const FieldView& f : fields) {
    if (!f.type_is("checkbox")) continue;
    const CheckboxCaptions captions = checkbox_captions(f.json);
    // Handlers are separated by a blank line, but none goes before the first while the builder is
    // still empty.
    if (!b.empty()) b.blank();
    b.line(0, "function on", pascal(f.name), "Change() {");
    if (style == "metronic") {
      // Captions pass through js_text because they sit inside single-quoted JavaScript literals.
      b.line(4, "$('#", f.id, "-label').text(this.checked ? '", js_text(captions.checked), "' : '",
             js_text(captions.unchecked), "');");
    } else {
      b.line(4, "var label = this.checked");
      b.line(8, "? '", js_text(captions.checked), '\'');
      b.line(8, ": '", js_text(captions.unchecked), "';");
      b.line(4, "$('#", f.id, "-label').text(label);");
    }
    b.line(0, "}");
  }
}

void generate_checkbox_bindings_js(std::string& out, std::span<const FieldView> fields) {
  TextBuilder b(out);
  for (const FieldView& f : fields)
    if (f.type_is("checkbox")) b.line(4, "$('#", f.id, "').on('change', on", pascal(f.name), "Change);");
}

std::string generate_checkbox_handlers_js(std::span<const JsonValue> fields, std::string_view style) {
  std::string out;
  generate_checkbox_handlers_js(out, field_views(fields), style);
  return out;
}

std::string generate_checkbox_bindings_js(std::span<const JsonValue> fields) {
  std::string out;
  generate_checkbox_bindings_js(out, field_views(fields));
  return out;
}

}  // namespace mivora
