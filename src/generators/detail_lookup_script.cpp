// Piece 1 of a section script: the selection lists fed by the back end. Static lookups
// fetch their whole list once (POST, x-request-mode static) and build <option> lists from
// it; dynamic lookups search as the user types, through Select2 AJAX (GET, query `search`).

#include <string_view>
#include <vector>

#include "generators/detail_script_parts.h"
#include "generators/escaping.h"
#include "generators/export_scripts.h"
#include "generators/list_gen_support.h"

namespace mivora::detail_section {

namespace {

using listgen::replace_all;

std::string auth_headers(std::string_view mode) {
  std::string extra = "{ 'x-request-mode': '" + std::string(mode) + "' }";
  return "(window.Auth && Auth.authHeaders) ? Auth.authHeaders(" + extra + ") : " + extra;
}

// The `select` body of a static lookup: the configured columns as compact JSON, or the
// conventional "<resource>_id" / "<resource>_name" pair derived from the url.
std::string select_text(const JsonValue& data_source, std::string_view url) {
  const JsonValue& select = member_of(data_source, "select");
  if (select.is_array() && !select.as_array().empty()) {
    std::string json = json_display_text(select);
    make_script_safe_json(json);
    return json;
  }
  std::string resource = replace_all(replace_all(std::string(url), "/lookup", ""), "-", "_");
  // The resource comes from the payload's url, so it is escaped for the double quotes.
  resource = js_string_escape(resource, '"');
  return "[\"" + resource + "_id\", \"" + resource + "_name\"]";
}

std::string static_block(const JsonValue& field) {
  const FieldNames f = field_names(field);
  const JsonValue& data_source = member_of(field, "dataSource");
  const std::string_view url = text_of(data_source, "url");
  std::string out;
  out += "// Lookup data for detail field: " + js_comment_escape(f.name) + "\n";
  out += "var " + f.camel + "LookupData = [];\n";
  out += "\n";
  out += "function load" + f.pascal + "Lookup(callback) {\n";
  out += "    $.ajax({\n";
  out += "        url: API_BASE_URL + '/" + js_string_escape(url) + "',\n";
  out += "        type: 'POST',\n";
  out += "        contentType: 'application/json',\n";
  out += "        headers: " + auth_headers("static") + ",\n";
  out += "        data: JSON.stringify({ select: " + select_text(data_source, url) + " }),\n";
  out += "        success: function(response) {\n";
  out += "            if (response.success && response.data) {\n";
  out += "                " + f.camel + "LookupData = response.data;\n";
  out += "            }\n";
  out += "            if (typeof callback === 'function') callback();\n";
  out += "        },\n";
  out += "        error: function() {\n";
  out += "            if (typeof callback === 'function') callback();\n";
  out += "        }\n";
  out += "    });\n";
  out += "}\n";
  out += "\n";
  out += "function build" + f.pascal + "Options(selectedId) {\n";
  out += "    var html = '<option value=\"\">-- Select --</option>';\n";
  out += "    " + f.camel + "LookupData.forEach(function(item) {\n";
  // Lookup ids come from the back end: escaped like the caption, so that a quote in an id
  // cannot end the value attribute.
  out += "        html += '<option value=\"' + escapeHtml(item.id) + '\"' +\n";
  out += "                (item.id === selectedId ? ' selected' : '') +\n";
  out += "                '>' + escapeHtml(item.text) + '</option>';\n";
  out += "    });\n";
  out += "    return html;\n";
  out += "}\n";
  return out;
}

std::string dynamic_block(const ScriptContext& ctx, const JsonValue& field) {
  const FieldNames f = field_names(field);
  const std::string_view url = text_of(member_of(field, "dataSource"), "url");
  std::string_view display = dynamic_display_key(field);
  if (display.empty()) display = "text";
  const std::string& P = ctx.names.pascal;
  const std::string& c = ctx.names.camel;
  std::string out;
  out += "        // Dynamic Select2 AJAX for: " + js_comment_escape(f.name) + "\n";
  out += "        $('.select-" + f.kebab + "').each(function() {\n";
  out += "            if ($(this).hasClass('select2-hidden-accessible')) return;\n";
  out += "            var $el = $(this);\n";
  out += "            var idx = parseInt($el.data('index'));\n";
  out += "            $el.select2({\n";
  out += "                ajax: {\n";
  out += "                    url: API_BASE_URL + '/" + js_string_escape(url) + "',\n";
  out += "                    type: 'GET',\n";
  out += "                    headers: " + auth_headers("dynamic") + ",\n";
  out += "                    delay: 300,\n";
  out += "                    data: function(params) {\n";
  out += "                        return { search: params.term || '' };\n";
  out += "                    },\n";
  out += "                    processResults: function(response) {\n";
  out += "                        return {\n";
  out += "                            results: (response.data || []).map(function(item) {\n";
  out += "                                return { id: item.id, text: item.text };\n";
  out += "                            })\n";
  out += "                        };\n";
  out += "                    },\n";
  out += "                    cache: true\n";
  out += "                },\n";
  out += "                placeholder: '-- Select --',\n";
  out += "                allowClear: true,\n";
  out += "                width: '100%',\n";
  out += "                minimumInputLength: 0,\n";
  out += "                dropdownParent: $('#kt_" + ctx.names.drawer + "_drawer')\n";
  out += "            }).on('change', function() {\n";
  out += "                update" + P + "Field(idx, '" + js_string_escape(f.name) + "', $(this).val());\n";
  out += "                var selectedText = $(this).find('option:selected').text();\n";
  out += "                " + c + "Items[idx]" + js_member_access(display) + " = selectedText;\n";
  out += "            });\n";
  out += "        });";
  return out;
}

}  // namespace

std::string lookup_section_js(const ScriptContext& ctx) {
  std::vector<std::string> parts;
  std::vector<std::string> dynamic_blocks;
  for (const JsonValue* field : api_select_fields(ctx.fields)) {
    if (is_dynamic_lookup(*field)) {
      dynamic_blocks.push_back(dynamic_block(ctx, *field));
    } else {
      parts.push_back(static_block(*field));
    }
  }
  if (!dynamic_blocks.empty()) {
    std::string body;
    for (const std::string& block : dynamic_blocks) {
      if (!body.empty()) body += '\n';
      body += block;
    }
    parts.push_back("function init" + ctx.names.pascal + "DynamicSelect2() {\n" + body + "\n}\n");
  }
  std::string out;
  for (const std::string& part : parts) {
    if (!out.empty()) out += '\n';
    out += part;
  }
  return out;
}

}  // namespace mivora::detail_section
