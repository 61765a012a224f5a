/*
 * Writes the field-by-field JavaScript statements of a CRUD page's form script, each appended
 * through a TextBuilder into the caller's string. Every generator walks the FieldView list in
 * payload order and branches on field type and editor mode. Validation emits one required check
 * per eligible field, save copies each control into the request object, and load fills each
 * visible control from `item`. Back-end selects go through generate_option_injection, which shows
 * the record member that load_display_key picks. The string-returning overloads build their
 * FieldView list with field_views and start from an empty string.
 */
#include "generators/form_scripts.h"

#include "generators/date_expressions.h"
#include "generators/field_reading.h"
#include "generators/text_builder.h"

namespace mivora {

using namespace form_support;

namespace {

// The record member shown for a back-end select: `tableField`, else the second column of
// the lookup's `select`, else the field's own name.
std::string_view load_display_key(const JsonValue& field) {
  // An empty `tableField` text falls through to the lookup's columns.
  const std::string_view table_field = text_member(field, "tableField");
  if (!table_field.empty()) return table_field;
  const JsonValue* select = member(member_or_null(field, "dataSource"), "select");
  // Only a `select` array of at least two entries is used: ["id", "label"] gives "label". A
  // non-string second column yields the empty key instead of falling back to the field's name.
  if (const JsonArray* columns = select ? select->get_array() : nullptr; columns && columns->size() >= 2) {
    const std::string* second = (*columns)[1].get_string();
    return second ? std::string_view(*second) : std::string_view();
  }
  return text_member(field, "name");
}

// When a flatpickr instance is attached to the control, the date is set through it so the picker's
// display follows. Otherwise the raw value goes into the input. A falsy record value skips the
// whole block.
void add_date_block(TextBuilder& b, std::string_view id, std::string_view name) {
  b.line(16, "if (item['", name, "']) {");
  b.line(20, "var fpEl = document.getElementById('", id, "');");
  b.line(20, "if (fpEl && fpEl._flatpickr) fpEl._flatpickr.setDate(item['", name, "']);");
  b.line(20, "else $('#", id, "').val(item['", name, "']);");
  b.line(16, "}");
}

}  // namespace

// A falsy record value (null, '', 0) leaves the select untouched, because the whole block sits
// inside the `if`.
void generate_option_injection(std::string& out, std::string_view element_id, std::string_view name,
                               std::string_view display_key) {
  TextBuilder b(out);
  b.line(16, "if (item['", name, "']) {");
  // Compared by a filter: a value holding ' or ] would break an option[value='...'] selector.
  b.line(20, "var opt = $('#", element_id, "').find('option').filter(function () { return this.value === String(item['",
         name, "']); });");
  // The new option is built with defaultSelected and selected both true. The change trigger lets
  // widgets bound to the select pick up the value.
  b.line(20, "if (opt.length === 0) {");
  // The caption's column may be any back-end column name (`tableField`, a lookup column).
  b.line(24, "var newOption = new Option(item['", js_text(display_key), "'] || '', item['", name, "'], true, true);");
  b.line(24, "newOption.setAttribute('data-injected', '1');");
  b.line(24, "$('#", element_id, "').append(newOption).trigger('change');");
  b.line(20, "} else {");
  b.line(24, "$('#", element_id, "').val(item['", name, "']).trigger('change');");
  b.line(20, "}");
  b.line(16, "}");
}

// Fields are skipped unless `required` is truthy; checkboxes, hidden fields and readonly fields
// are skipped as well. `isValid` and showFieldError() belong to the enclosing validateForm().
void generate_validation_js(std::string& out, std::span<const FieldView> fields) {
  TextBuilder b(out);
  for (const FieldView& f : fields) {
    if (!truthy_member(f.json, "required") || f.field_type() == "checkbox" || f.has_editor_mode("hidden") ||
        f.has_editor_mode("readonly"))
      continue;
    const std::string& id = f.id;
    const std::string* label = string_member(f.json, "label");
    // An empty line goes before a check only when the builder already holds text.
    if (!b.empty()) b.blank();
    // The value is trimmed before the test, so a whitespace-only entry counts as missing.
    b.line(4, "if (!$('#", id, "').val() || $('#", id, "').val().trim() === '') {");
    // With label "Email" the message is 'Email is required'. Without a label, the field's name is
    // used.
    b.line(8, "showFieldError('", id, "', '", js_text(label ? std::string_view(*label) : f.name), " is required');");
    b.line(8, "isValid = false;");
    b.line(4, "}");
  }
}

// Every field gets exactly one assignment, hidden fields included. b.line starts "request['name']
// = " and b.add completes the same line.
void generate_save_fields_js(std::string& out, std::span<const FieldView> fields, std::string_view request_var) {
  TextBuilder b(out);
  for (const FieldView& f : fields) {
    const std::string_view type = f.field_type();
    b.line(4, request_var, "['", f.name, "'] = ");
    if (f.has_editor_mode("hidden")) {
      const JsonValue& def = member_or_null(f.json, "defaultValue");
      const std::string* text = def.get_string();
      // "today" and "now" become expressions evaluated when the page saves. Any other default is
      // sent as its display text between quotes, so always as a string.
      if (text && *text == "today") b.add(TODAY_DATE_EXPR, ';');
      else if (text && *text == "now") b.add(NOW_DATETIME_EXPR, ';');
      else b.add('\'', js_display(def), "';");
    } else if (type == "number" && truthy_member(f.json, "format")) {
      // A number the user left empty is no number: null, never a 0 nobody entered.
      b.add("($('#", f.id, "').val() || '').trim() === '' ? null : parseNumber($('#", f.id, "').val());");
    } else if (type == "number") {
      // Typed with the locale's decimal separator (a decimal comma in id-ID); read as a point,
      // which leaves a point-decimal text as it is.
      b.add("($('#", f.id, "').val() || '').trim() === '' ? null : parseFloat($('#", f.id,
            "').val().replace(DECIMAL_SEP, '.')) || 0;");
    } else if (type == "checkbox") {
      // A checkbox is sent as the boolean true or false.
      b.add("$('#", f.id, "').is(':checked');");
    } else {
      // Any other type is sent as the control's text, untrimmed.
      b.add("$('#", f.id, "').val();");
    }
  }
}

// The primary key's control id is the key in kebab case: "user_id" fills "#user-id" from
// item['user_id'].
void generate_load_fields_js(std::string& out, std::span<const FieldView> fields, std::string_view primary_key) {
  TextBuilder b(out);
  b.line(16, "$('#", js_text(snake_to_kebab(primary_key)), "').val(item['", js_text(primary_key), "']);");

  for (const FieldView& f : fields) {
    // Hidden fields are not filled, since saving sends their configured default instead.
    if (f.has_editor_mode("hidden")) continue;
    const JsonValue& field = f.json;
    const std::string_view name = f.name;
    const std::string& id = f.id;
    const std::string_view type = f.field_type();
    if (type == "date" || type == "time" || type == "timestamp") {
      add_date_block(b, id, name);
    } else if (type == "select" && has_data_source_type(field, "api")) {
      generate_option_injection(b.next_line(), id, name, load_display_key(field));
    } else if (type == "select") {
      // A missing value becomes '' and the change trigger refreshes any widget on the select.
      b.line(16, "$('#", id, "').val(item['", name, "'] || '').trigger('change');");
    } else if (type == "number") {
      add_number_fill(b, f);
    } else if (type == "checkbox") {
      add_checkbox_fill(b, f);
    } else {
      // Here any falsy value, 0 included, leaves the control empty.
      b.line(16, "$('#", id, "').val(item['", name, "'] || '');");
    }
  }
}

// With format "currency" and decimalPlaces 2, the line calls formatCurrency(item['x'], 2). A
// missing decimalPlaces passes 0.
void add_number_fill(TextBuilder& b, const FieldView& f) {
  const std::string_view format = text_member(f.json, "format");
  if (format == "currency" || format == "number") {
    // A stored 0 is shown; only a missing number leaves the field empty.
    b.line(16, "$('#", f.id, "').val(item['", f.name, "'] == null || item['", f.name,
           "'] === '' ? '' : ", format == "currency" ? "formatCurrency" : "formatNumber", "(item['", f.name, "'], ",
           integer_member(f.json, "decimalPlaces").value_or(0), "));");
    return;
  }
  // Written as the user would type it: the field's input filter keeps only digits and the
  // locale's decimal separator, so a stored point would be lost at the first keystroke.
  b.line(16, "$('#", f.id, "').val(item['", f.name, "'] == null ? '' : String(item['", f.name,
         "']).replace('.', DECIMAL_SEP));");
}

// The caption element is the control's id plus "-label". It shows the checked or the unchecked
// caption, following the record value's truthiness.
void add_checkbox_fill(TextBuilder& b, const FieldView& f) {
  const CheckboxCaptions captions = checkbox_captions(f.json);
  b.line(16, "$('#", f.id, "').prop('checked', item['", f.name, "']);");
  b.line(16, "$('#", f.id, "-label').text(item['", f.name, "'] ? '", js_text(captions.checked), "' : '",
         js_text(captions.unchecked), "');");
}

std::string option_injection_js(std::string_view element_id, std::string_view name, std::string_view display_key) {
  std::string out;
  generate_option_injection(out, element_id, name, display_key);
  return out;
}

std::string generate_validation_js(std::span<const JsonValue> fields) {
  std::string out;
  generate_validation_js(out, field_views(fields));
  return out;
}

std::string generate_save_fields_js(std::span<const JsonValue> fields, std::string_view request_var) {
  std::string out;
  generate_save_fields_js(out, field_views(fields), request_var);
  return out;
}

std::string generate_load_fields_js(std::span<const JsonValue> fields, std::string_view primary_key) {
  std::string out;
  generate_load_fields_js(out, field_views(fields), primary_key);
  return out;
}

}  // namespace mivora
