/*
 * Emits jQuery statements that prefill a CRUD form. One pass writes a field's Add-mode default,
 * and the other copies the matching member of a loaded record, held in the script variable item,
 * into a new one. Both passes walk the fields in order, skip hidden fields and identifier-service
 * defaults, and choose exactly one branch per field by its type. The FieldView overloads append to
 * out; the JsonValue overloads build the views and return a fresh string.
 */
#include "generators/default_values.h"

#include "generators/date_expressions.h"
#include "generators/field_reading.h"
#include "generators/form_scripts.h"
#include "generators/text_builder.h"

namespace mivora {

using namespace form_support;

namespace {

// Only these three types go through add_date_default; every other type is set by the branches of
// generate_default_values_js.
bool is_date_like(std::string_view type) { return type == "date" || type == "time" || type == "timestamp"; }

void add_date_default(TextBuilder& b, std::string_view id, const JsonValue& def) {
  const std::string* text = def.get_string();
  // An immediately invoked function keeps fpEl and defVal local, so several date fields in one Add
  // branch do not clash.
  b.line(4, "(function () {");
  b.line(8, "var fpEl = document.getElementById('", id, "');");
  b.line(8, "var defVal = ");
  // "today" and "now" become expressions evaluated when the panel opens; any other default is
  // written as a quoted literal.
  if (text && *text == "today") b.add(TODAY_DATE_EXPR);
  else if (text && *text == "now") b.add(NOW_DATETIME_EXPR);
  else b.add('\'', js_display(def), '\'');
  b.add(';');
  // A flatpickr instance keeps its own selected date, so it is set through setDate; a plain input
  // falls back to val().
  b.line(8, "if (fpEl && fpEl._flatpickr) fpEl._flatpickr.setDate(defVal);");
  b.line(8, "else $('#", id, "').val(defVal);");
  b.line(4, "})();");
}

// The lookup may not list the default yet; it is then added as an injected option.
void add_default_option(TextBuilder& b, std::string_view id, const JsonValue& def) {
  const ScriptDisplay value = js_display(member_or_null(def, "value"));
  // Compared by a filter: a value holding ' or ] would break an option[value='...'] selector.
  b.line(4, "if ($('#", id, "').find('option').filter(function () { return this.value === '", value,
         "'; }).length > 0) {");
  b.line(8, "$('#", id, "').val('", value, "').trigger('change');");
  b.line(4, "} else {");
  // The two true arguments make the new option both default-selected and selected; data-injected
  // marks it as not coming from the lookup.
  b.line(8, "var defOpt = new Option('", js_display(member_or_null(def, "text")), "', '", value, "', true, true);");
  b.line(8, "defOpt.setAttribute('data-injected', '1');");
  b.line(8, "$('#", id, "').append(defOpt).trigger('change');");
  b.line(4, "}");
}

}  // namespace

void generate_default_values_js(std::string& out, std::span<const FieldView> fields) {
  TextBuilder b(out);
  for (const FieldView& f : fields) {
    const JsonValue& field = f.json;
    // Entries that are not JSON objects are skipped before any member is read.
    if (!field.is_object() || f.has_editor_mode("hidden") || has_idgen_default(field)) continue;
    const std::string& id = f.id;
    const std::string_view type = f.field_type();
    const JsonValue& def = member_or_null(field, "defaultValue");
    const bool has_default = !def.is_null();
    if (is_date_like(type) && has_default) {
      add_date_default(b, id, def);
    } else if (type == "select" && has_default && has_data_source_type(field, "api") && def.is_object()) {
      add_default_option(b, id, def);
    } else if (type == "select" && has_default) {
      b.line(4, "$('#", id, "').val('", js_display(def), "').trigger('change');");
    } else if (type == "checkbox") {
      // A new record starts active unless the payload says otherwise.
      const bool checked = has_default ? is_truthy(def) : true;
      const CheckboxCaptions captions = checkbox_captions(field);
      b.line(4, "$('#", id, "').prop('checked', ", checked ? "true" : "false", ");");
      b.line(4, "$('#", id, "-label').text('", js_text(checked ? captions.checked : captions.unchecked), "');");
    } else if (type == "number" && has_default) {
      // The payload writes a decimal point; the field is typed and read back with the
      // locale's decimal separator.
      b.line(4, "$('#", id, "').val('", js_display(def), "'.replace('.', DECIMAL_SEP));");
    } else if (has_default) {
      b.line(4, "$('#", id, "').val('", js_display(def), "');");
    }
  }
}

void generate_duplicate_fields_js(std::string& out, std::span<const FieldView> fields) {
  TextBuilder b(out);
  for (const FieldView& f : fields) {
    // A generated number belongs to one record: the duplicate gets its own from the service,
    // as a new record does.
    if (f.has_editor_mode("hidden") || has_idgen_default(f.json)) continue;
    const JsonValue& field = f.json;
    const std::string_view name = f.name;
    const std::string& id = f.id;
    const std::string_view type = f.field_type();
    if (type == "select" && has_data_source_type(field, "api")) {
      const std::string_view table_field = text_member(field, "tableField");
      // With no tableField the field's own name is the record key, e.g. name "customer_id" reads
      // item['customer_id'].
      generate_option_injection(b.next_line(), id, name, table_field.empty() ? name : table_field);
    } else if (type == "select") {
      // The fallback to '' shows a null or missing record value as an empty selection.
      b.line(16, "$('#", id, "').val(item['", name, "'] || '').trigger('change');");
    } else if (type == "checkbox") {
      add_checkbox_fill(b, f);
    } else if (true_member(field, "unique")) {
      // Unique values would clash with the original record.
      b.line(16, "$('#", id, "').val((item['", name, "'] || '') + '-COPY');");
    } else if (type == "number") {
      add_number_fill(b, f);
    } else {
      b.line(16, "$('#", id, "').val(item['", name, "'] || '');");
    }
  }
}

std::string generate_default_values_js(std::span<const JsonValue> fields) {
  std::string out;
  generate_default_values_js(out, field_views(fields));
  return out;
}

std::string generate_duplicate_fields_js(std::span<const JsonValue> fields) {
  std::string out;
  generate_duplicate_fields_js(out, field_views(fields));
  return out;
}

}  // namespace mivora
