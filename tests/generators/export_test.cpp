/*
 * Tests the export feature generators: the modal markup in both markup styles, the JavaScript for
 * filter conditions, the request body and lookup loading, and the event bindings. Pages are parsed
 * from JSON text with the shared json and json_list helpers. ORDERS_PAGE supplies one date filter,
 * one static select and one API-backed select, so a single fixture reaches every filter branch.
 * Most tests find exact fragments in the generated text, so whitespace and blank lines are part of
 * each expectation. Tests marked SKIP_WITHOUT_NODE run the generated script in Node against small
 * harnesses that stub document, $ and escapeHtml.
 */
#include <gtest/gtest.h>

#include "generators/export_dialog.h"
#include "generators/export_scripts.h"
#include "list_test_support.h"

namespace mivora {
namespace {

using testing_support::json;
using testing_support::json_list;
using testing_support::passes_node_check;
using testing_support::run_node;

// True when text finishes with tail. The size check runs first, so text.size() - tail.size() never
// wraps around for a short text. An empty tail always matches.
bool ends_with(const std::string& text, std::string_view tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Shared page whose apiPath differs from its pageId, so URL tests can tell which one a path came
// from. Its filters are a date filter with a mixed-case operator, a static select with one option,
// and an API select whose "sensitive" is the string "false".
const char* const ORDERS_PAGE = R"({
  "pageId": "orders", "apiPath": "api/orders",
  "exportFeatures": {
    "filename": "Orders",
    "defaultSort": [{"column": "created_at"}, {"column": "id", "direction": "desc"}],
    "filters": [
      {"name": "created_at", "label": "Created", "type": "date", "operator": "Like"},
      {"name": "status", "label": "Status", "type": "select", "options": [{"value": "open", "text": "Open"}]},
      {"name": "cust", "label": "Customer", "type": "select", "sensitive": "false",
       "dataSource": {"type": "api", "resource": "customers", "select": ["id", "name"]}}
    ]
  }
})";

TEST(ExportDialog, NothingWithoutTruthyExportFeatures) {
  // Each falsy exportFeatures value must yield empty markup and an empty script in both styles,
  // including an empty array and an empty object.
  for (const char* features : {"null", "false", "0", "\"\"", "[]", "{}"}) {
    SCOPED_TRACE(features);
    const JsonValue page = json(std::string(R"({"pageId": "p", "exportFeatures": )") + features + "}");
    for (MarkupStyle style : {MarkupStyle::Metronic, MarkupStyle::Basic}) {
      EXPECT_EQ(generate_export_modal_html(style, page), "");
      EXPECT_EQ(generate_export_js(style, page), "");
    }
  }
  // A page without exportFeatures, and a top-level array instead of an object, also produce
  // nothing.
  EXPECT_EQ(generate_export_modal_html(MarkupStyle::Basic, json(R"({"pageId": "p"})")), "");
  EXPECT_EQ(generate_export_js(MarkupStyle::Basic, json("[1]")), "");
}

// Only underscores become hyphens: case, dots and existing hyphens pass through, and an empty name
// still yields the bare prefix.
TEST(ExportDialog, FilterIdsReplaceUnderscoresOnly) {
  EXPECT_EQ(export_filter_element_id("created_at"), "export-filter-created-at");
  EXPECT_EQ(export_filter_element_id("a-b"), "export-filter-a-b");
  EXPECT_EQ(export_filter_element_id("Order_Status.x"), "export-filter-Order-Status.x");
  EXPECT_EQ(export_filter_element_id(""), "export-filter-");
}

TEST(ExportDialog, MetronicFilterBlocks) {
  // In the Metronic body the filters appear in their listed order. A "date" filter is still drawn
  // as a text input. A static select gets an empty-valued "All" option and hides search. An API
  // select gets only an empty option plus placeholder and clear attributes; its options are filled
  // in later by script.
  const std::string html = generate_export_modal_html(MarkupStyle::Metronic, json(ORDERS_PAGE));
  EXPECT_NE(
      html.find("                <div class=\"modal-body\">\n"
                "                <!--begin::Filter: Created (text)-->\n"
                "                <div class=\"mb-5\">\n"
                "                    <label class=\"form-label fw-semibold\">Created</label>\n"
                "                    <input type=\"text\" id=\"export-filter-created-at\"\n"
                "                           class=\"form-control form-control-solid\"\n"
                "                           placeholder=\"Ketik untuk filter...\" />\n"
                "                </div>\n"
                "                <!--end::Filter: Created-->\n"
                "                <!--begin::Filter: Status (select)-->\n"
                "                <div class=\"mb-5\">\n"
                "                    <label class=\"form-label fw-semibold\">Status</label>\n"
                "                    <select id=\"export-filter-status\" class=\"form-select form-select-solid\"\n"
                "                            data-control=\"select2\" data-hide-search=\"true\">\n"
                "                        <option value=\"\">All</option>\n"
                "                        <option value=\"open\">Open</option>\n"
                "                    </select>\n"
                "                </div>\n"
                "                <!--end::Filter: Status-->\n"
                "                <!--begin::Filter: Customer (select api)-->\n"
                "                <div class=\"mb-5\">\n"
                "                    <label class=\"form-label fw-semibold\">Customer</label>\n"
                "                    <select id=\"export-filter-cust\" class=\"form-select form-select-solid\"\n"
                "                            data-control=\"select2\"\n"
                "                            data-placeholder=\"-- Select --\"\n"
                "                            data-allow-clear=\"true\">\n"
                "                        <option value=\"\"></option>\n"
                "                    </select>\n"
                "                </div>\n"
                "                <!--end::Filter: Customer-->\n"
                "                </div>\n"
                "                <div class=\"modal-footer\">\n"),
      std::string::npos)
      << html;
  // Exactly one blank line separates the export modal from the completion modal, and the Metronic
  // output ends with a newline after the completion modal.
  EXPECT_NE(html.find("    <!--end::Export Modal-->\n\n    <!--begin::Export Complete Modal-->\n"), std::string::npos);
  EXPECT_TRUE(ends_with(html, "    <!--end::Export Complete Modal-->\n")) << html;
}

TEST(ExportDialog, BasicBodyWithAndWithoutFilters) {
  const std::string with_filters = generate_export_modal_html(MarkupStyle::Basic, json(ORDERS_PAGE));
  // The Basic body wraps the filters in a titled section, and each label points at its input
  // through for=, using the same id scheme as export_filter_element_id.
  EXPECT_NE(with_filters.find("                <div class=\"export-modal-section\">\n"
                              "                    <div class=\"export-modal-section-title\">Filter</div>\n"
                              "                    <div style=\"margin-bottom:var(--spacing-4);\">\n"
                              "                        <label class=\"filter-label\" for=\"export-filter-created-at\" "
                              "style=\"display:block; margin-bottom:var(--spacing-2);\">Created</label>\n"
                              "                        <input type=\"text\" id=\"export-filter-created-at\" "
                              "class=\"filter-select\" placeholder=\"Ketik untuk filter...\" style=\"width:100%;\" />\n"
                              "                    </div>\n"),
            std::string::npos)
      << with_filters;
  // A static select starts at "All", which adds no condition.
  EXPECT_NE(with_filters.find("                        <select id=\"export-filter-status\" class=\"filter-select\" "
                              "style=\"width:100%;\">\n"
                              "                            <option value=\"\">All</option>\n"
                              "                            <option value=\"open\">Open</option>\n"
                              "                        </select>\n"),
            std::string::npos)
      << with_filters;
  // The API select carries only a data-placeholder and an empty option; Basic writes no select2
  // attributes into the markup.
  EXPECT_NE(with_filters.find("                        <select id=\"export-filter-cust\" class=\"filter-select\" "
                              "style=\"width:100%;\" data-placeholder=\"-- Select --\">\n"
                              "                            <option value=\"\"></option>\n"
                              "                        </select>\n"),
            std::string::npos);
  EXPECT_NE(with_filters.find("    <!-- End Export Data Modal -->\n\n    <!-- Export Complete Modal -->\n"),
            std::string::npos);
  // Unlike Metronic, the Basic markup ends right after the completion comment, with no trailing
  // newline.
  EXPECT_TRUE(ends_with(with_filters, "    <!-- End Export Complete Modal -->")) << with_filters;

  // With exportFeatures true and no pageId, the modal id keeps its leading hyphen. With no filters
  // the section shows a fixed notice paragraph in place of filter inputs.
  const std::string without = generate_export_modal_html(MarkupStyle::Basic, json(R"({"exportFeatures": true})"));
  EXPECT_NE(without.find("    <div id=\"-export-modal\" class=\"confirm-overlay\">\n"), std::string::npos);
  EXPECT_NE(without.find("                <div class=\"export-modal-section\">\n"
                         "                    <p style=\"color:var(--color-gray-600);\">Seluruh data akan di-export "
                         "tanpa filter tambahan.</p>\n"
                         "                </div>\n"),
            std::string::npos);
  // Any truthy non-object value, here the string "yes", enables the dialog. Metronic then leaves
  // modal-body empty, and its id shows the empty pageId between kt_ and _export_modal.
  const std::string metronic_without =
      generate_export_modal_html(MarkupStyle::Metronic, json(R"({"exportFeatures": "yes"})"));
  EXPECT_NE(metronic_without.find("                <div class=\"modal-body\">\n                </div>\n"),
            std::string::npos);
  EXPECT_NE(metronic_without.find("id=\"kt__export_modal\""), std::string::npos);
}

TEST(ExportConditions, BlocksByKindAndOperator) {
  struct Case {
    const char* filter;
    const char* block;
  };
  // Traced cases: no operator gives '='. An operator is uppercased in the comment line and
  // lowercased in the pushed operator, and only like wraps the value in '%'; ilike does not.
  // Hyphens in a name become underscores in the _ef_ variable but stay in the element id. A "date"
  // type, or "Select" with a capital, counts as text. Text values are trimmed and always sent with
  // sensitive false, even when "sensitive" says "true". A non-object filter becomes an empty-named
  // text block.
  const Case cases[] = {
      {R"({"name": "note"})",
       "    // Filter: note (text, =)\n"
       "    var _ef_note = document.getElementById('export-filter-note').value.trim();\n"
       "    if (_ef_note) {\n"
       "        _conditions.push({ key: 'note', operator: '=', value: _ef_note, sensitive: false });\n"
       "    }\n\n"},
      {R"({"name": "created-at", "operator": "LIKE", "type": "date"})",
       "    // Filter: created-at (text, LIKE)\n"
       "    var _ef_created_at = document.getElementById('export-filter-created-at').value.trim();\n"
       "    if (_ef_created_at) {\n"
       "        _conditions.push({ key: 'created-at', operator: 'like', value: '%' + _ef_created_at + '%', sensitive: "
       "false });\n"
       "    }\n\n"},
      {R"({"name": "qty", "operator": "EQ", "sensitive": "true"})",
       "    // Filter: qty (text, EQ)\n"
       "    var _ef_qty = document.getElementById('export-filter-qty').value.trim();\n"
       "    if (_ef_qty) {\n"
       "        _conditions.push({ key: 'qty', operator: 'eq', value: _ef_qty, sensitive: false });\n"
       "    }\n\n"},
      {R"({"name": "title", "operator": "ILIKE"})",
       "    // Filter: title (text, ILIKE)\n"
       "    var _ef_title = document.getElementById('export-filter-title').value.trim();\n"
       "    if (_ef_title) {\n"
       "        _conditions.push({ key: 'title', operator: 'ilike', value: _ef_title, sensitive: false });\n"
       "    }\n\n"},
      {R"({"name": "kind", "type": "Select", "operator": "Like"})",
       "    // Filter: kind (text, LIKE)\n"
       "    var _ef_kind = document.getElementById('export-filter-kind').value.trim();\n"
       "    if (_ef_kind) {\n"
       "        _conditions.push({ key: 'kind', operator: 'like', value: '%' + _ef_kind + '%', sensitive: false });\n"
       "    }\n\n"},
      {R"({"name": "status", "type": "select", "operator": "LIKE"})",
       "    // Filter: status (select)\n"
       "    var _ef_status = document.getElementById('export-filter-status').value;\n"
       "    if (_ef_status) {\n"
       "        _conditions.push({ key: 'status', operator: '=', value: _ef_status, sensitive: true });\n"
       "    }\n\n"},
      {R"({"name": "city", "operator": "ÄHNLICH"})",
       "    // Filter: city (text, \xC3\x84HNLICH)\n"
       "    var _ef_city = document.getElementById('export-filter-city').value.trim();\n"
       "    if (_ef_city) {\n"
       "        _conditions.push({ key: 'city', operator: '\xC3\xA4hnlich', value: _ef_city, sensitive: false });\n"
       "    }\n\n"},
      {R"({"name": "k", "operator": "LIKE"})",
       "    // Filter: k (text, LIKE)\n"
       "    var _ef_k = document.getElementById('export-filter-k').value.trim();\n"
       "    if (_ef_k) {\n"
       "        _conditions.push({ key: 'k', operator: 'like', value: '%' + _ef_k + '%', sensitive: false });\n"
       "    }\n\n"},
      {"7",
       "    // Filter:  (text, =)\n"
       "    var _ef_ = document.getElementById('export-filter-').value.trim();\n"
       "    if (_ef_) {\n"
       "        _conditions.push({ key: '', operator: '=', value: _ef_, sensitive: false });\n"
       "    }\n\n"},
  };
  // Each filter is wrapped in a one-element array, and every block ends with a blank line so
  // consecutive blocks stay separated.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    EXPECT_EQ(write_export_filter_conditions(json_list(std::string("[") + c.filter + "]")), c.block);
  }
  // An empty filter list yields no text at all.
  EXPECT_EQ(write_export_filter_conditions({}), "");
}

TEST(ExportConditions, SelectSensitiveKeepsItsMeaningAndStaysALiteral) {
  struct Case {
    const char* sensitive;
    const char* written;
  };
  // A select's flag becomes a JS boolean for true, false, "true" and "false". Any other string is
  // written as a double-quoted JSON string, so the value holding quotes and a call stays a string.
  // Null and 0 fall back to the default, true.
  const Case cases[] = {
      {"true", "true"},
      {"false", "false"},
      {R"("true")", "true"},
      {R"("false")", "false"},
      {R"("maybe")", R"("maybe")"},
      {R"("")", R"("")"},
      {R"("x'); alert(1); ('")", R"("x'); alert(1); ('")"},
      {"null", "true"},
      {"0", "true"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sensitive);
    // The case text is spliced in raw after "sensitive":, so each case is the member's JSON value
    // as written.
    const std::string block = write_export_filter_conditions(
        json_list(std::string(R"([{"name": "s", "type": "select", "sensitive": )") + c.sensitive + "}]"));
    EXPECT_NE(block.find(std::string("value: _ef_s, sensitive: ") + c.written + " });"), std::string::npos) << block;
  }
}

TEST(ExportScript, ExportFeaturesTrueUsesDefaults) {
  // With exportFeatures true every default applies: xlsx format, a filename of the pageId plus
  // -export, no conditions and no ordering.
  const std::string script =
      generate_export_js(MarkupStyle::Metronic, json(R"({"pageId": "orders", "exportFeatures": true})"));
  EXPECT_NE(
      script.find("/**\n * ========================================\n * EXPORT DATA\n"
                  " * ========================================\n */\n"
                  "var _exportModal = null;\nvar _exportCompleteModal = null;\nvar _exportPollInterval = null;\n\n"
                  "function exportData() {\n"),
      std::string::npos);
  // The triple newline before return is the empty slot where order_columns would go if there were
  // a defaultSort.
  EXPECT_NE(script.find("    var _body = { format: 'xlsx', filename: 'orders-export' };\n"
                        "    var _conditions = [];\n\n"
                        "    if (_conditions.length > 0) {\n"
                        "        _body.where = { logic: 'AND', conditions: _conditions };\n"
                        "    }\n\n\n"
                        "    return _body;\n"),
            std::string::npos)
      << script;
  // This page has no apiPath, and the export URL uses the pageId, orders, as its path.
  EXPECT_NE(script.find("url: API_BASE_URL + '/orders/export',"), std::string::npos);
  // With no filters there is no loader function. Metronic writes no closeExportModal, and the
  // script ends by showing the completion modal.
  EXPECT_EQ(script.find("_initExportFilters"), std::string::npos);
  EXPECT_EQ(script.find("closeExportModal"), std::string::npos);
  EXPECT_TRUE(ends_with(script, "    _exportCompleteModal.show();\n}\n")) << script;
}

TEST(ExportScript, ObjectFeaturesGiveConditionsOrderingAndInit) {
  const std::string script = generate_export_js(MarkupStyle::Basic, json(ORDERS_PAGE));
  // Basic output with ORDERS_PAGE places the loader right after the three state variables and
  // before exportData. exportData here only adds the visible class to the page's modal, and
  // closeExportModal follows it.
  EXPECT_NE(script.find("var _exportPollInterval = null;\n\nfunction _initExportFilters() {\n"), std::string::npos);
  EXPECT_NE(
      script.find("    });\n\n}\n\nfunction exportData() {\n    $('#orders-export-modal').addClass('visible');\n}\n\n"
                  "function closeExportModal() {\n"),
      std::string::npos)
      << script;
  // exportFeatures.filename replaces the default filename.
  EXPECT_NE(script.find("filename: 'Orders' };"), std::string::npos);
  // A defaultSort entry without a direction gets asc, and entries keep their listed order.
  EXPECT_NE(script.find("    _body.order_columns = [{ order_column: 'created_at', order_direction: 'asc' }, "
                        "{ order_column: 'id', order_direction: 'desc' }];\n\n    return _body;\n"),
            std::string::npos);
  EXPECT_NE(script.find("operator: 'like', value: '%' + _ef_created_at + '%'"), std::string::npos);
  EXPECT_NE(script.find("key: 'cust', operator: '=', value: _ef_cust, sensitive: false });"), std::string::npos);
  // The status poll builds its URL from apiPath (api/orders), not from the pageId.
  EXPECT_NE(script.find("API_BASE_URL + '/api/orders/export-status?job_id=' + jobId"), std::string::npos);
  EXPECT_TRUE(ends_with(script, "    $('#orders-export-complete').addClass('visible');\n}\n")) << script;

  // An empty filename is kept as '' rather than replaced by the default. An empty defaultSort adds
  // no order_columns, and a missing pageId leaves the selector as #-export-modal.
  const std::string empty_name =
      generate_export_js(MarkupStyle::Basic, json(R"({"exportFeatures": {"filename": "", "defaultSort": []}})"));
  EXPECT_NE(empty_name.find("filename: '' };"), std::string::npos);
  EXPECT_EQ(empty_name.find("order_columns"), std::string::npos);
  EXPECT_NE(empty_name.find("$('#-export-modal')"), std::string::npos);
}

TEST(ExportFilterOptions, OneBlockPerApiSelect) {
  // Only a filter with type exactly "select" and dataSource type exactly "api" gets a loader. The
  // text filter and the "API" one are skipped, so two blocks result.
  const std::vector<JsonValue> filters = json_list(R"([
    {"name": "order_status", "label": "Status", "type": "select", "dataSource": {"type": "api", "resource": "statuses", "select": [1, "title", "extra"]}},
    {"name": "note", "type": "text", "dataSource": {"type": "api"}},
    {"name": "loud", "type": "select", "dataSource": {"type": "API"}},
    {"name": "kind", "type": "select", "dataSource": {"type": "api"}}
  ])");
  const std::string text = generate_init_export_filters_js(filters);
  // The first block takes its comment from the label, its URL /statuses/lookup from the resource,
  // and writes the select list as a JSON literal with its number kept. Its value is item.id, and
  // its text falls back to the second select column, title. The second filter has no label,
  // resource or select, so it gets an empty comment name, a //lookup URL, select [] and a text
  // fallback to item.id.
  EXPECT_EQ(text,
            "function _initExportFilters() {\n"
            "    // Load options for Status from API\n"
            "    $.ajax({\n"
            "        url: API_BASE_URL + '/statuses/lookup',\n"
            "        type: 'POST',\n"
            "        contentType: 'application/json',\n"
            "        headers: (window.Auth && Auth.authHeaders) ? Auth.authHeaders({ 'x-request-mode': 'static' }) : { "
            "'x-request-mode': 'static' },\n"
            "        data: JSON.stringify({ select: [1, \"title\", \"extra\"] }),\n"
            "        success: function(response) {\n"
            "            var data = response.data || response;\n"
            "            var options = '<option value=\"\"></option>';\n"
            "            data.forEach(function(item) {\n"
            "                var _value = item.id;\n"
            "                var _text = item.text != null ? item.text : item.title;\n"
            "                options += '<option value=\"' + escapeHtml(_value) + '\">' + escapeHtml(_text) + "
            "'</option>';\n"
            "            });\n"
            "            $('#export-filter-order-status').html(options).select2({\n"
            "                width: '100%',\n"
            "                placeholder: '-- Select --',\n"
            "                allowClear: true\n"
            "            });\n"
            "        }\n"
            "    });\n"
            "\n"
            "    // Load options for  from API\n"
            "    $.ajax({\n"
            "        url: API_BASE_URL + '//lookup',\n"
            "        type: 'POST',\n"
            "        contentType: 'application/json',\n"
            "        headers: (window.Auth && Auth.authHeaders) ? Auth.authHeaders({ 'x-request-mode': 'static' }) : { "
            "'x-request-mode': 'static' },\n"
            "        data: JSON.stringify({ select: [] }),\n"
            "        success: function(response) {\n"
            "            var data = response.data || response;\n"
            "            var options = '<option value=\"\"></option>';\n"
            "            data.forEach(function(item) {\n"
            "                var _value = item.id;\n"
            "                var _text = item.text != null ? item.text : item.id;\n"
            "                options += '<option value=\"' + escapeHtml(_value) + '\">' + escapeHtml(_text) + "
            "'</option>';\n"
            "            });\n"
            "            $('#export-filter-kind').html(options).select2({\n"
            "                width: '100%',\n"
            "                placeholder: '-- Select --',\n"
            "                allowClear: true\n"
            "            });\n"
            "        }\n"
            "    });\n"
            "\n"
            "}\n");
  // A dataSource given as a plain string and a non-object filter both qualify for nothing. With no
  // qualifying filter, the whole function is omitted.
  EXPECT_EQ(generate_init_export_filters_js(json_list(R"([{"type": "select", "dataSource": "api"}, 3])")), "");
}

TEST(ExportBindings, BothMarkups) {
  const JsonValue with_api = json(ORDERS_PAGE);
  // without_api's only filter spells its type "Select", so it does not count as an API select.
  const JsonValue without_api =
      json(R"({"pageId": "p", "exportFeatures": {"filters": [{"type": "Select", "dataSource": {"type": "api"}}]}})");
  // The toolbar's Export button opens the dialog in both markups.
  EXPECT_EQ(generate_export_init_js(MarkupStyle::Metronic, without_api),
            "    // Export button event\n    $('#btn-export').on('click', exportData);\n"
            "    $('#btn-export-submit').on('click', _submitExport);\n");
  // Metronic adds the _initExportFilters call only when some filter qualifies.
  EXPECT_EQ(generate_export_init_js(MarkupStyle::Metronic, with_api),
            "    // Export button event\n    $('#btn-export').on('click', exportData);\n"
            "    $('#btn-export-submit').on('click', _submitExport);\n    _initExportFilters();\n");
  // Basic also binds the close and cancel buttons, the completion close button, and clicks on
  // either overlay. The e.target check lets clicks inside a dialog through without closing it.
  // Selectors are built from the pageId, p.
  EXPECT_EQ(generate_export_init_js(MarkupStyle::Basic, without_api),
            "    // Export modal event bindings (basic style)\n"
            "    $('#btn-export').on('click', exportData);\n"
            "    $('#btn-export-submit').on('click', _submitExport);\n"
            "    $('#btn-export-close, #btn-export-cancel').on('click', closeExportModal);\n"
            "    $('#btn-export-complete-close').on('click', function() {\n"
            "        $('#p-export-complete').removeClass('visible');\n"
            "    });\n"
            "    $('#p-export-modal').on('click', function(e) {\n"
            "        if (e.target === this) closeExportModal();\n"
            "    });\n"
            "    $('#p-export-complete').on('click', function(e) {\n"
            "        if (e.target === this) $(this).removeClass('visible');\n"
            "    });\n");
  // Basic likewise ends with the loader call once an API select exists.
  const std::string basic_with_api = generate_export_init_js(MarkupStyle::Basic, with_api);
  EXPECT_TRUE(ends_with(basic_with_api, "    _initExportFilters();\n")) << basic_with_api;
}

TEST(ExportScripts, ValidJavaScript) {
  SKIP_WITHOUT_NODE();
  for (const char* page : {ORDERS_PAGE, R"({"exportFeatures": true})"}) {
    for (MarkupStyle style : {MarkupStyle::Metronic, MarkupStyle::Basic}) {
      const JsonValue p = json(page);
      // Node checks only that the text parses. The init output is a list of statements, so it is
      // first wrapped in an initEventListeners function.
      EXPECT_TRUE(passes_node_check(generate_export_js(style, p) + "\nfunction initEventListeners() {\n" +
                                    generate_export_init_js(style, p) + "}\n"));
    }
  }
}

// Runs _buildExportBody against stand-in inputs: conditions and flags reach the body as values.
TEST(ExportScripts, BodyCarriesConditionsAsValues) {
  // Traced: ' ab ' is trimmed and wrapped to %ab%, and the all-space input trims to empty and adds
  // no condition. Select values are read untrimmed. A boolean false flag stays false, and "alert"
  // arrives as a string; alert throws if a flag is ever run. Conditions keep the filter order, and
  // the id sort gets asc.
  SKIP_WITHOUT_NODE();
  const JsonValue page = json(R"({"pageId": "p", "exportFeatures": {"filename": "f", "filters": [
      {"name": "title", "operator": "like"},
      {"name": "state", "type": "select", "sensitive": false},
      {"name": "owner", "type": "select", "sensitive": "alert"},
      {"name": "empty", "operator": ">="}
    ], "defaultSort": [{"column": "id"}]}})");
  const std::string harness = R"JS(
var inputs = { 'export-filter-title': ' ab ', 'export-filter-state': 'open', 'export-filter-owner': 'me', 'export-filter-empty': '  ' };
var document = { getElementById: function (id) { return { value: inputs[id] }; } };
var alert = function () { throw new Error('a filter flag ran as code'); };
)JS";
  const auto run = run_node(harness + generate_export_js(MarkupStyle::Basic, page) +
                            "\nconsole.log(JSON.stringify(_buildExportBody()));\n");
  // Node must exit cleanly before its printed body is compared; the body is printed as one JSON
  // line.
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(run.output, R"({"format":"xlsx","filename":"f","where":{"logic":"AND","conditions":[)"
                        R"({"key":"title","operator":"like","value":"%ab%","sensitive":false},)"
                        R"({"key":"state","operator":"=","value":"open","sensitive":false},)"
                        R"({"key":"owner","operator":"=","value":"me","sensitive":"alert"}]},)"
                        R"("order_columns":[{"order_column":"id","order_direction":"asc"}]})"
                        "\n");
}

// The metronic export dialog is a Bootstrap modal, whose focus trap takes the focus from a
// Select2 list opened on the page body: its API filters' lists open inside the dialog. The
// basic dialog traps nothing.
TEST(ExportScript, ApiFilterListsOpenInsideAModalDialog) {
  // Metronic API selects pass the modal, kt_<pageId>_export_modal, to select2 as dropdownParent.
  // Basic output never mentions dropdownParent.
  const std::string in_dialog =
      "                allowClear: true,\n"
      "                dropdownParent: $('#kt_orders_export_modal')\n"
      "            });\n";
  EXPECT_NE(generate_export_js(MarkupStyle::Metronic, json(ORDERS_PAGE)).find(in_dialog), std::string::npos);
  EXPECT_EQ(generate_export_js(MarkupStyle::Basic, json(ORDERS_PAGE)).find("dropdownParent"), std::string::npos);
  const std::vector<JsonValue> filters =
      json_list(R"([{"name": "c", "type": "select", "dataSource": {"type": "api"}}])");
  // The second argument names the modal id. A single quote is backslash-escaped and </ becomes
  // <\/, so the id stays inside the JS string and cannot end a script element.
  const std::string hostile_id = generate_init_export_filters_js(filters, "kt_a'b</script>_modal");
  EXPECT_NE(hostile_id.find(R"(dropdownParent: $('#kt_a\'b<\/script>_modal'))"), std::string::npos) << hostile_id;
}

// Lookup rows come from the back end: they must become option text, never markup.
TEST(ExportScripts, LookupItemsAreEscapedInOptions) {
  SKIP_WITHOUT_NODE();
  const std::vector<JsonValue> filters = json_list(R"([{"name": "cust", "label": "C", "type": "select",
      "dataSource": {"type": "api", "resource": "customers", "select": ["id", "name"]}}])");
  // The harness stubs $ so that html() records its argument, and $.ajax calls success at once. So
  // when _initExportFilters returns, written already holds the options.
  const std::string harness = R"JS(
var API_BASE_URL = '';
var window = {};
function escapeHtml(s) {
    return String(s).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')
        .replace(/"/g, '&quot;').replace(/'/g, '&#x27;');
}
var written = null;
function $(selector) {
    return { html: function (h) { written = h; return { select2: function () {} }; } };
}
$.ajax = function (options) {
    options.success({ data: [{ id: '1" onmouseover="x', name: '<img src=x onerror=alert(1)>' }, { id: 0, name: 'A & B' }] });
};
)JS";
  const auto run =
      run_node(harness + generate_init_export_filters_js(filters) + "_initExportFilters();\nconsole.log(written);\n");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  // Both value and text pass through escapeHtml: quotes in the id, and angle brackets and
  // ampersands in the name, become entities. The id 0 still gives value "0", and with select
  // ["id","name"] the text comes from name.
  EXPECT_EQ(run.output,
            "<option value=\"\"></option>"
            "<option value=\"1&quot; onmouseover=&quot;x\">&lt;img src=x onerror=alert(1)&gt;</option>"
            "<option value=\"0\">A &amp; B</option>\n");
}

// The lookup answers rows of id and text, like every lookup of the page; rows keyed by the
// filter's `select` columns are read through those. Either way the options show names.
TEST(ExportScripts, LookupRowsGiveNamedOptions) {
  SKIP_WITHOUT_NODE();
  // The select columns customer_id and customer_name serve as the value and text fallbacks when a
  // row lacks id or text.
  const std::vector<JsonValue> filters = json_list(R"([{"name": "cust", "label": "C", "type": "select",
      "dataSource": {"type": "api", "resource": "customers", "select": ["customer_id", "customer_name"]}}])");
  struct Case {
    const char* rows;
    const char* options;
  };
  // An id/text row is read directly, with 0 kept. A row keyed by the select columns is read
  // through them. A row with neither yields an option with empty value and text, because this
  // escapeHtml turns undefined into ''.
  const Case cases[] = {
      {R"([{"id": "C1", "text": "Acme Ltd"}, {"id": 0, "text": "Zero"}])",
       R"(<option value="C1">Acme Ltd</option><option value="0">Zero</option>)"},
      {R"([{"customer_id": "C2", "customer_name": "Globex"}])", R"(<option value="C2">Globex</option>)"},
      {R"([{"other": 1}])", R"(<option value=""></option>)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    // The response also carries success: true; the loader reads its rows from the data member.
    const std::string harness = std::string(R"JS(
var API_BASE_URL = '';
var window = {};
function escapeHtml(s) {
    if (s === null || s === undefined || s === '') return '';
    return String(s).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/"/g, '&quot;');
}
var written = null;
function $(selector) {
    return { html: function (h) { written = h; return { select2: function () {} }; } };
}
$.ajax = function (options) { options.success({ success: true, data: )JS") +
                                c.rows + " }); };\n";
    const auto run =
        run_node(harness + generate_init_export_filters_js(filters) + "_initExportFilters();\nconsole.log(written);\n");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(run.output, std::string("<option value=\"\"></option>") + c.options + "\n");
  }
}

}  // namespace
}  // namespace mivora
