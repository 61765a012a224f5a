// Piece 1 of a section script: the selection lists fed by the back end. Static lookups
// fetch their whole list once (POST, x-request-mode static) and build <option> lists from
// it; dynamic lookups search as the user types, through Select2 AJAX (GET, query `search`).

#include <string_view>

#include "generators/detail_script_parts.h"
#include "generators/export_scripts.h"

namespace mivora::detail_section {

namespace {

// The `select` body of a static lookup: the configured columns as compact JSON, or the
// conventional "<resource>_id" / "<resource>_name" pair derived from the url.
void add_select_columns(std::string& out, const JsonValue& data_source, std::string_view url) {
  const JsonValue& select = member_or_null(data_source, "select");
  if (select.is_array() && !select.as_array().empty()) {
    const std::size_t start = out.size();
    append_json_display_text(out, select);
    make_script_safe_json(out, start);
    return;
  }
  // The url without "/lookup", with "-" made "_"; it comes from the payload, so it is
  // escaped for the double quotes.
  std::string resource;
  for (std::size_t i = 0; i < url.size(); ++i) {
    if (url.compare(i, 7, "/lookup") == 0) {
      i += 6;
      continue;
    }
    resource += url[i] == '-' ? '_' : url[i];
  }
  TextBuilder(out).add("[\"", js_text(resource, '"'), "_id\", \"", js_text(resource, '"'), "_name\"]");
}

void add_static_block(std::string& out, const JsonValue& field) {
  const std::string_view name = text_member(field, "name");
  const JsonValue& data_source = member_or_null(field, "dataSource");
  const std::string_view url = text_member(data_source, "url");
  const std::string pascal_name = snake_to_pascal(name);
  const std::string camel_name = snake_to_camel(name);
  TextBuilder(out).add("// Lookup data for detail field: ", js_comment(name), '\n');
  const Slot slots[] = {{"Pn", pascal_name}, {"cn", camel_name}};
  append_filled(out, R"JS(var @cn@LookupData = [];

function load@Pn@Lookup(callback) {
    $.ajax({
        url: API_BASE_URL + '/)JS",
                slots);
  append_js_string_escaped(out, url, '\'');
  out += R"JS(',
        type: 'POST',
        contentType: 'application/json',
        headers: (window.Auth && Auth.authHeaders) ? Auth.authHeaders({ 'x-request-mode': 'static' }) : { 'x-request-mode': 'static' },
        data: JSON.stringify({ select: )JS";
  add_select_columns(out, data_source, url);
  // Lookup ids come from the back end: escaped like the caption, so that a quote in an id
  // cannot end the value attribute.
  append_filled(out, R"JS( }),
        success: function(response) {
            if (response.success && response.data) {
                @cn@LookupData = response.data;
            }
            if (typeof callback === 'function') callback();
        },
        error: function() {
            if (typeof callback === 'function') callback();
        }
    });
}

function build@Pn@Options(selectedId) {
    var html = '<option value="">-- Select --</option>';
    @cn@LookupData.forEach(function(item) {
        html += '<option value="' + escapeHtml(item.id) + '"' +
                (item.id === selectedId ? ' selected' : '') +
                '>' + escapeHtml(item.text) + '</option>';
    });
    return html;
}
)JS",
                slots);
}

void add_dynamic_block(std::string& out, const ScriptContext& ctx, const JsonValue& field) {
  const std::string_view name = text_member(field, "name");
  const std::string_view url = text_member(member_or_null(field, "dataSource"), "url");
  std::string_view display = dynamic_display_key(field);
  if (display.empty()) display = "text";
  TextBuilder b(out);
  b.add("        // Dynamic Select2 AJAX for: ", js_comment(name), '\n');
  b.add("        $('.select-", kebab(name), "').each(function() {\n");
  out += R"JS(            if ($(this).hasClass('select2-hidden-accessible')) return;
            var $el = $(this);
            var idx = parseInt($el.data('index'));
            $el.select2({
                ajax: {
                    url: API_BASE_URL + '/)JS";
  append_js_string_escaped(out, url, '\'');
  out += R"JS(',
                    type: 'GET',
                    headers: (window.Auth && Auth.authHeaders) ? Auth.authHeaders({ 'x-request-mode': 'dynamic' }) : { 'x-request-mode': 'dynamic' },
                    delay: 300,
                    data: function(params) {
                        return { search: params.term || '' };
                    },
                    processResults: function(response) {
                        return {
                            results: (response.data || []).map(function(item) {
                                return { id: item.id, text: item.text };
                            })
                        };
                    },
                    cache: true
                },
                placeholder: '-- Select --',
                allowClear: true,
                width: '100%',
                minimumInputLength: 0,
                dropdownParent: $('#kt_)JS";
  b.add(ctx.names.drawer, "_drawer')\n");
  b.add("            }).on('change', function() {\n");
  b.add("                update", ctx.names.pascal, "Field(idx, '", js_text(name), "', $(this).val());\n");
  b.add("                var selectedText = $(this).find('option:selected').text();\n");
  b.add("                ", ctx.names.camel, "Items[idx]", member_access(display), " = selectedText;\n");
  b.add("            });\n");
  b.add("        });");
}

}  // namespace

void add_lookup_section(std::string& out, const ScriptContext& ctx) {
  // The static lookups in field order, then one function that starts every dynamic one;
  // parts apart by a line feed.
  bool first = true;
  bool has_dynamic = false;
  for (const JsonValue* field : api_select_fields(ctx.fields)) {
    if (is_dynamic_lookup(*field)) {
      has_dynamic = true;
      continue;
    }
    if (!first) out += '\n';
    first = false;
    add_static_block(out, *field);
  }
  if (!has_dynamic) return;
  if (!first) out += '\n';
  append_filled(out, "function init@P@DynamicSelect2() {\n", ctx.slots);
  bool first_dynamic = true;
  for (const JsonValue* field : api_select_fields(ctx.fields)) {
    if (!is_dynamic_lookup(*field)) continue;
    if (!first_dynamic) out += '\n';
    first_dynamic = false;
    add_dynamic_block(out, ctx, *field);
  }
  out += "\n}\n";
}

}  // namespace mivora::detail_section
