/*
 * Writes the add-mode scripts that ask the back end's identifier service for a field's default
 * value. generate_idgen_defaults_js emits one self-invoking AJAX block per field whose
 * `defaultValue` has_idgen_default accepts, with a request body shaped by the spec's mode. A
 * reserving block stores the returned token in idgenReservationToken. The cancel and confirm
 * generators release or commit that token, and they write nothing unless some field is reserving.
 * The page must also carry the token variable and the helper functions from the header's
 * constants.
 */
#include "generators/idgen_scripts.h"

#include "generators/field_reading.h"
#include "generators/text_builder.h"

namespace mivora {

using namespace form_support;

namespace {

// The request body's members for the identifier's mode, "{ a: 1, b: 'x' }"; defaults match
// the service's own.
void add_body(TextBuilder& b, const JsonValue& spec, std::string_view mode) {
  // `ttl` is read once. It is sent in the code, serial, random and pin modes, but in number mode
  // only when reserving.
  const auto ttl = integer_member(spec, "ttl");
  b.add("{ resource: '", js_display(member_or_null(spec, "resource")), '\'');
  // These modes always send `pattern`. ensureUnique is sent only when it is the boolean false, so
  // a missing member leaves the service's default. Example: resource "orders", pattern "A",
  // ensureUnique false, ttl 60 gives "{ resource: 'orders', pattern: 'A', ensureUnique: false,
  // ttl: 60 }".
  if (mode == "code" || mode == "serial" || mode == "random") {
    b.add(", pattern: '", js_display(member_or_null(spec, "pattern")), '\'');
    const JsonValue& unique = member_or_null(spec, "ensureUnique");
    if (unique.is_bool() && !unique.as_bool()) b.add(", ensureUnique: false");
    if (ttl) b.add(", ttl: ", *ttl);
  } else if (mode == "pin") {
    // A pin has 6 digits unless `digits` says otherwise. Unlike the code modes, ensureUnique is
    // sent only when truthy.
    b.add(", digits: ", integer_member(spec, "digits").value_or(6));
    if (truthy_member(spec, "ensureUnique")) b.add(", ensureUnique: true");
    if (ttl) b.add(", ttl: ", *ttl);
  } else if (mode == "number") {
    // A missing `format` still sends 'text'.
    if (const JsonValue* format = member(spec, "format")) b.add(", format: '", js_display(*format), '\'');
    else b.add(", format: 'text'");
    for (const char* key : {"prefix", "separator"}) {
      const JsonValue& v = member_or_null(spec, key);
      // A prefix or separator that is null or displays as empty text is left out.
      if (!v.is_null() && !json_display_text(v).empty()) b.add(", ", key, ": '", js_display(v), '\'');
    }
    b.add(", numDigits: ", integer_member(spec, "numDigits").value_or(4));
    const bool reserve = truthy_member(spec, "reserve");
    // Reserving always sends reuseDelete: true.
    if (reserve || truthy_member(spec, "reuseDelete")) b.add(", reuseDelete: true");
    if (reserve && ttl) b.add(", ttl: ", *ttl);
  }
  // Any other mode sends only `resource`.
  b.add(" }");
}

void add_request_block(TextBuilder& b, const FieldView& f) {
  const JsonValue& spec = member_or_null(f.json, "defaultValue");
  const std::string& id = f.id;
  // A spec without `mode` is treated as "number", so its URL is '/idgen/number'.
  const std::string_view mode = text_member(spec, "mode", "number");
  const bool reserve = truthy_member(spec, "reserve");

  b.line(8, reserve ? "// IdGen reservation for #" : "// IdGen default value for #", id);
  b.line(8, "(function () {");
  b.line(12, "var $f = $('#", id, "');");
  // The placeholder is saved first so that the complete handler can restore it.
  b.line(12, "var origPlaceholder = $f.attr('placeholder') || '';");
  b.line(12, "$f.prop('disabled', true).attr('placeholder', '", reserve ? "Reserving..." : "Generating...", "');");
  b.line(12, "$.ajax({");
  if (reserve) b.line(16, "url: API_BASE_URL + '/idgen/reserve',");
  else b.line(16, "url: API_BASE_URL + '/idgen/", js_text(mode), "',");
  b.line(16, "type: 'POST',");
  b.line(16, "contentType: 'application/json',");
  b.line(16, "headers: (window.Auth && Auth.authHeaders) ? Auth.authHeaders() : {},");
  // add_body continues this same line, and "),"" closes it, so the whole body sits on one line.
  b.line(16, "data: JSON.stringify(");
  add_body(b, spec, mode);
  b.add("),");
  b.line(16, "success: function (response) {");
  // The value is set only on a success envelope that carries data. Any other reply leaves the
  // control as it was, with no notice.
  b.line(20, "if (response && response.success && response.data) {");
  b.line(24, "$f.val(response.data.value);");
  if (reserve) b.line(24, "idgenReservationToken = response.data.token;");
  b.line(20, "}");
  b.line(16, "},");
  b.line(16, "error: function (xhr) {");
  b.line(20, "var msg = (xhr.responseJSON && xhr.responseJSON.message) || '",
         reserve ? "Failed to reserve default value from IdGen" : "Failed to generate default value from IdGen", "';");
  b.line(20, "showNotification('error', 'ID Generator Error', msg);");
  b.line(16, "},");
  // jQuery runs complete after both success and error, so the control is always re-enabled.
  b.line(16, "complete: function () {");
  b.line(20, "$f.prop('disabled', false).attr('placeholder', origPlaceholder);");
  b.line(16, "}");
  b.line(12, "});");
  b.line(8, "})();");
}

}  // namespace

void generate_idgen_defaults_js(std::string& out, std::span<const FieldView> fields) {
  TextBuilder b(out);
  for (const FieldView& f : fields) {
    if (!has_idgen_default(f.json)) continue;
    if (!b.empty()) b.blank();
    add_request_block(b, f);
  }
}

namespace {

// Only a `reserve` that true_member accepts counts here, the test behind both the cancel and the
// confirm blocks.
bool is_reserving(const JsonValue& field) {
  return has_idgen_default(field) && true_member(member_or_null(field, "defaultValue"), "reserve");
}

}  // namespace

bool has_idgen_reserve_field(std::span<const JsonValue> fields) {
  for (const JsonValue& field : fields)
    if (is_reserving(field)) return true;
  return false;
}

bool has_idgen_reserve_field(std::span<const FieldView> fields) {
  for (const FieldView& f : fields)
    if (is_reserving(f.json)) return true;
  return false;
}

void generate_idgen_reserve_cancel_js(std::string& out, std::span<const FieldView> fields) {
  if (!has_idgen_reserve_field(fields)) return;
  // The block is fixed at four spaces of indent. It clears the token after cancelling, so a second
  // close sends no second cancel.
  TextBuilder(out).block(R"JS(    // Release IdGen reservation if still active
    if (idgenReservationToken) {
        cancelIdgenReservation(idgenReservationToken);
        idgenReservationToken = null;
    })JS");
}

void generate_idgen_reserve_confirm_js(std::string& out, std::span<const FieldView> fields, std::size_t level,
                                       std::string_view edit_flag) {
  if (!has_idgen_reserve_field(fields)) return;
  // The base indent is four spaces per level: level 3 gives 12 spaces before every line.
  TextBuilder b(out, level * 4);
  b.line(0, "// Confirm IdGen reservation on Add success");
  b.line(0, "if (!", edit_flag, " && idgenReservationToken) {");
  // The token is copied and cleared before confirming, so the cancel block run when the panel
  // closes finds null and leaves the confirmed reservation alone.
  b.line(4, "var confirmToken = idgenReservationToken;");
  b.line(4, "idgenReservationToken = null;");
  b.line(4, "confirmIdgenReservation(confirmToken);");
  b.line(0, "}");
}

std::string generate_idgen_defaults_js(std::span<const JsonValue> fields) {
  std::string out;
  generate_idgen_defaults_js(out, field_views(fields));
  return out;
}

std::string generate_idgen_reserve_cancel_js(std::span<const JsonValue> fields) {
  std::string out;
  generate_idgen_reserve_cancel_js(out, field_views(fields));
  return out;
}

std::string generate_idgen_reserve_confirm_js(std::span<const JsonValue> fields, std::size_t level,
                                              std::string_view edit_flag) {
  std::string out;
  generate_idgen_reserve_confirm_js(out, field_views(fields), level, edit_flag);
  return out;
}

}  // namespace mivora
