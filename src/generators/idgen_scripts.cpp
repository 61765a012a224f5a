#include "generators/idgen_scripts.h"

#include <vector>

#include <fmt/format.h>

#include "generators/escaping.h"
#include "generators/field_reading.h"
#include "generators/line_list.h"

namespace mivora {

using namespace form_support;

namespace {

std::string quoted(const JsonValue& value) { return "'" + js_quote_escape(value) + "'"; }

// The request body's members for the identifier's mode; defaults match the service's own.
std::vector<std::string> body_members(const JsonValue& spec, const std::string& mode) {
  std::vector<std::string> members{"resource: " + quoted(member_of(spec, "resource"))};
  const auto ttl = int64_member(spec, "ttl");
  if (mode == "code" || mode == "serial" || mode == "random") {
    members.push_back("pattern: " + quoted(member_of(spec, "pattern")));
    const JsonValue& unique = member_of(spec, "ensureUnique");
    if (unique.is_bool() && !unique.as_bool()) members.push_back("ensureUnique: false");
    if (ttl) members.push_back(fmt::format("ttl: {}", *ttl));
  } else if (mode == "pin") {
    members.push_back(fmt::format("digits: {}", int64_member(spec, "digits").value_or(6)));
    if (is_truthy(member_of(spec, "ensureUnique"))) members.push_back("ensureUnique: true");
    if (ttl) members.push_back(fmt::format("ttl: {}", *ttl));
  } else if (mode == "number") {
    members.push_back("format: " + (has_member(spec, "format") ? quoted(member_of(spec, "format")) : "'text'"));
    for (const char* key : {"prefix", "separator"}) {
      const JsonValue& v = member_of(spec, key);
      if (!v.is_null() && !json_display_text(v).empty()) members.push_back(fmt::format("{}: {}", key, quoted(v)));
    }
    members.push_back(fmt::format("numDigits: {}", int64_member(spec, "numDigits").value_or(4)));
    const bool reserve = is_truthy(member_of(spec, "reserve"));
    if (reserve || is_truthy(member_of(spec, "reuseDelete"))) members.push_back("reuseDelete: true");
    if (reserve && ttl) members.push_back(fmt::format("ttl: {}", *ttl));
  }
  return members;
}

void add_request_block(LineList& lines, const JsonValue& field) {
  const JsonValue& spec = member_of(field, "defaultValue");
  const std::string id = field_element_id(field);
  const std::string mode = member_of(spec, "mode").is_string() ? member_of(spec, "mode").as_string() : "number";
  const bool reserve = is_truthy(member_of(spec, "reserve"));
  const std::string body = fmt::format("{{ {} }}", fmt::join(body_members(spec, mode), ", "));

  lines.add(8, reserve ? fmt::format("// IdGen reservation for #{}", id) : fmt::format("// IdGen default value for #{}", id));
  lines.add(8, "(function () {");
  lines.add(12, fmt::format("var $f = $('#{}');", id));
  lines.add(12, "var origPlaceholder = $f.attr('placeholder') || '';");
  lines.add(12, fmt::format("$f.prop('disabled', true).attr('placeholder', '{}');", reserve ? "Reserving..." : "Generating..."));
  lines.add(12, "$.ajax({");
  lines.add(16, fmt::format("url: API_BASE_URL + '{}',", reserve ? std::string("/idgen/reserve") : "/idgen/" + js_string_escape(mode)));
  lines.add(16, "type: 'POST',");
  lines.add(16, "contentType: 'application/json',");
  lines.add(16, "headers: (window.Auth && Auth.authHeaders) ? Auth.authHeaders() : {},");
  lines.add(16, fmt::format("data: JSON.stringify({}),", body));
  lines.add(16, "success: function (response) {");
  lines.add(20, "if (response && response.success && response.data) {");
  lines.add(24, "$f.val(response.data.value);");
  if (reserve) lines.add(24, "idgenReservationToken = response.data.token;");
  lines.add(20, "}");
  lines.add(16, "},");
  lines.add(16, "error: function (xhr) {");
  lines.add(20, fmt::format("var msg = (xhr.responseJSON && xhr.responseJSON.message) || '{}';",
                            reserve ? "Failed to reserve default value from IdGen"
                                    : "Failed to generate default value from IdGen"));
  lines.add(20, "showNotification('error', 'ID Generator Error', msg);");
  lines.add(16, "},");
  lines.add(16, "complete: function () {");
  lines.add(20, "$f.prop('disabled', false).attr('placeholder', origPlaceholder);");
  lines.add(16, "}");
  lines.add(12, "});");
  lines.add(8, "})();");
}

}  // namespace

std::string generate_idgen_defaults_js(std::span<const JsonValue> fields) {
  LineList lines;
  for (const JsonValue& field : fields) {
    if (!has_idgen_default(field)) continue;
    if (!lines.empty()) lines.add_empty();
    add_request_block(lines, field);
  }
  return lines.joined();
}

bool has_idgen_reserve_field(std::span<const JsonValue> fields) {
  for (const JsonValue& field : fields)
    if (has_idgen_default(field) && member_is_true(member_of(field, "defaultValue"), "reserve")) return true;
  return false;
}

std::string generate_idgen_reserve_cancel_js(std::span<const JsonValue> fields) {
  if (!has_idgen_reserve_field(fields)) return {};
  LineList lines;
  lines.add(4, "// Release IdGen reservation if still active");
  lines.add(4, "if (idgenReservationToken) {");
  lines.add(8, "cancelIdgenReservation(idgenReservationToken);");
  lines.add(8, "idgenReservationToken = null;");
  lines.add(4, "}");
  return lines.joined();
}

std::string generate_idgen_reserve_confirm_js(std::span<const JsonValue> fields, std::size_t level,
                                              std::string_view edit_flag) {
  if (!has_idgen_reserve_field(fields)) return {};
  const std::size_t base = level * 4;
  LineList lines;
  lines.add(base, "// Confirm IdGen reservation on Add success");
  lines.add(base, fmt::format("if (!{} && idgenReservationToken) {{", edit_flag));
  lines.add(base + 4, "var confirmToken = idgenReservationToken;");
  lines.add(base + 4, "idgenReservationToken = null;");
  lines.add(base + 4, "confirmIdgenReservation(confirmToken);");
  lines.add(base, "}");
  return lines.joined();
}

}  // namespace mivora
