/*
 * Writes the DataTables `columns` array body of a list page in the metronic markup;
 * generate_columns_js hands the basic style to the basic writer unchanged. The column order
 * matches the basic form: a row-number column, the first table field as a view link, one typed
 * column per further field, and the actions column last. Each branch of add_renderer opens its own
 * render function, because some types put column options before it, and add_column_def closes it.
 * The actions column combines choices made here from the page permissions and readonly config with
 * script-side checks against CAN_UPDATE, CAN_DELETE and CAN_CREATE. The page script must define
 * those names.
 */
#include "generators/list_columns_metronic.h"

#include "generators/list_columns_basic.h"
#include "generators/field_reading.h"
#include "generators/list_gen_support.h"
#include "generators/list_render_snippets.h"

namespace mivora {

namespace {

using listgen::HandlerArg;
using listgen::RecordMember;

// Every line of a column starts twelve blanks in.
constexpr std::size_t kColumnIndent = 12;

void add_row_number_column(TextBuilder& b) {
  b.line(0, "{");
  b.line(4, "data: null,");
  b.line(4, "orderable: false,");
  b.line(4, "className: 'text-gray-500 fw-semibold',");
  b.line(4, "render: function (data, type, row, meta) {");
  b.line(8, "return meta.row + meta.settings._iDisplayStart + 1;");
  b.line(4, "}");
  b.line(0, "}");
}

void add_link_column(TextBuilder& b, const JsonValue& field, std::string_view primary_key) {
  b.line(0, "{");
  b.line(4, "data: ", js_quoted(listgen::column_key(field)), ',');
  b.line(4, "render: function (data, type, row) {");
  // The id is read from `row` because `data` is the link field's value. Null or undefined data
  // gives an empty link text rather than '-'. This column writes no width, even when the field has
  // one.
  b.line(8, "return '<a href=\"#\" class=\"text-primary fw-semibold text-hover-primary\" onclick=\"viewRecord(' + ",
         HandlerArg{{"row", primary_key}, {}},
         " + '); return false;\">' + escapeHtml(data != null ? String(data) : '') + '</a>';");
  b.line(4, "}");
  b.line(0, "}");
}

void add_date_head(TextBuilder& b) {
  // Unlike the basic form, this head also opens the render function, so the date and timestamp
  // branches do not write it. Empty and unparseable values are wrapped in the same grey span as
  // formatted ones.
  b.line(4, "render: function (data) {");
  b.line(8, "if (!data) return '<span class=\"text-gray-600\">-</span>';");
  b.line(8, listgen::PARSE_CELL_DATE);
  b.line(8, "if (isNaN(d.getTime())) return '<span class=\"text-gray-600\">' + escapeHtml(String(data)) + '</span>';");
  b.line(8, "var day = String(d.getDate()).padStart(2, '0');");
  b.line(8, "var month = String(d.getMonth() + 1).padStart(2, '0');");
  b.line(8, "var year = d.getFullYear();");
}

void add_renderer(TextBuilder& b, const JsonValue& field) {
  const std::string_view type = text_member(field, "type", "text");
  if (type == "date") {
    add_date_head(b);
    b.line(8, "return '<span class=\"text-gray-600\">' + day + '/' + month + '/' + year + '</span>';");
  } else if (type == "timestamp") {
    add_date_head(b);
    b.line(8, "var hours = String(d.getHours()).padStart(2, '0');");
    b.line(8, "var minutes = String(d.getMinutes()).padStart(2, '0');");
    b.line(8,
           "return '<span class=\"text-gray-600\">' + day + '/' + month + '/' + year + ' ' + hours + ':' + minutes + "
           "'</span>';");
  } else if (type == "time") {
    // Keeps only hours and minutes, so "08:15:00" shows as 08:15.
    b.line(4, "render: function (data) {");
    b.line(8, "if (!data) return '<span class=\"text-gray-600\">-</span>';");
    b.line(8, "var parts = String(data).split(':');");
    b.line(8, "if (parts.length < 2) return '<span class=\"text-gray-600\">' + escapeHtml(String(data)) + '</span>';");
    b.line(8, "return '<span class=\"text-gray-600\">' + parts[0] + ':' + parts[1] + '</span>';");
  } else if (type == "number") {
    // This column option must come before the render line, which is why every branch writes its
    // own render header. The strict null and undefined checks let 0 through to formatNumber
    // instead of showing '-'.
    b.line(4, "className: 'text-end',");
    b.line(4, "render: function (data) {");
    b.line(8, "if (data === null || data === undefined) return '<span class=\"text-gray-600\">-</span>';");
    b.line(8, "return '<span class=\"text-gray-600\">' + formatNumber(data) + '</span>';");
  } else if (type == "checkbox") {
    // The captions as badge markup inside single-quoted script strings.
    const auto captions = form_support::checkbox_captions(field);
    b.line(4, "render: function (data) {");
    // Any truthy cell value shows the checked caption.
    b.line(8, "if (data) {");
    b.line(12, "return '<span class=\"badge badge-light-primary\">", js_html(captions.checked), "</span>';");
    b.line(8, "}");
    b.line(8, "return '<span class=\"badge badge-light-danger\">", js_html(captions.unchecked), "</span>';");
  } else if (type == "select" && has_badge_options(field)) {
    b.line(4, "render: function (data) {");
    b.line(8, "var badgeMap = { ");
    // Options without a text badge use the grey span, matching the fallback for values that are
    // not in the map.
    listgen::add_badge_entries(b, field, "<span class=\"text-gray-600\">");
    b.add(" };");
    b.line(8,
           "return badgeMap[data] || '<span class=\"text-gray-600\">' + escapeHtml(data != null ? String(data) : '') + "
           "'</span>';");
  } else {
    b.line(4, "render: function (data) {");
    b.line(8, "return '<span class=\"text-gray-600\">' + escapeHtml(data != null ? String(data) : '') + '</span>';");
  }
}

void add_column_def(TextBuilder& b, const JsonValue& field) {
  b.line(0, "{");
  b.line(4, "data: ", js_quoted(listgen::column_key(field)), ',');
  // An empty or missing `width` writes no width option.
  const std::string_view width = text_member(field, "width");
  if (!width.empty()) b.line(4, "width: ", js_quoted(width), ',');
  add_renderer(b, field);
  b.line(4, "}");
  b.line(0, "}");
}

// A permission counts when it is true or a non-empty text.
bool permission_set(const JsonValue* permissions, std::string_view key) {
  // A null `permissions` leaves every permission unset. Apart from booleans and non-empty texts,
  // any other kind, such as a number, counts as unset.
  const JsonValue* value = permissions ? permissions->get(key) : nullptr;
  if (!value) return false;
  if (value->is_bool()) return value->as_bool();
  const std::string* text = value->get_string();
  return text && !text->empty();
}

// Gated: update or delete is set, so the script checks Edit and Delete against CAN_UPDATE and
// CAN_DELETE. Readonly: neither is set but readonly statuses exist, so only the status test hides
// them. Plain: Edit and Delete are written unconditionally.
enum class ActionsVariant { Gated, Readonly, Plain };

// These are written inside a script template literal, so ${idArg} and ${nameArg} are filled in for
// each row.
constexpr std::string_view EDIT_ITEM =
    "<div class=\"menu-item px-3\"><a href=\"#\" class=\"menu-link px-3\" onclick=\"editRecord(${idArg}); return "
    "false;\">Edit</a></div>";
constexpr std::string_view DELETE_ITEM =
    "<div class=\"menu-item px-3\"><a href=\"#\" class=\"menu-link px-3\" onclick=\"deleteRecord(${idArg}, "
    "${nameArg}); return false;\">Delete</a></div>";

void add_actions_column(TextBuilder& b, std::string_view primary_key, std::string_view display_field,
                        const JsonValue* page_permissions, bool duplicate_allowed, const JsonValue* readonly_config) {
  const bool may_create = permission_set(page_permissions, "create");
  // Duplicate is checked against CAN_CREATE only when the page allows it and the create permission
  // is also set. When it is allowed without that permission, it is written as a fixed item further
  // down.
  const bool gated_duplicate = duplicate_allowed && may_create;
  // A null config is read as JSON null, which yields the default status field and no statuses.
  const listgen::ReadonlyView readonly =
      listgen::read_readonly_config(readonly_config ? *readonly_config : json_null());
  const RecordMember status{"data", readonly.status_field};
  // Statuses count only when a config is given. Since Plain is chosen only without them,
  // _isReadonly below is emitted exactly when has_readonly_line holds.
  const bool has_readonly_line = readonly_config && !readonly.statuses.empty();
  const ActionsVariant variant =
      (permission_set(page_permissions, "update") || permission_set(page_permissions, "delete")) ? ActionsVariant::Gated
      : has_readonly_line ? ActionsVariant::Readonly
                          : ActionsVariant::Plain;

  b.line(0, "{");
  b.line(4, "data: null,");
  b.line(4, "orderable: false,");
  b.line(4, variant == ActionsVariant::Gated ? "className: 'text-end actions-cell'," : "className: 'text-end',");
  b.line(4, "render: function (data) {");
  b.line(8, "var idArg = ", HandlerArg{{"data", primary_key}, {}}, ';');
  b.line(8, "var nameArg = ", HandlerArg{{"data", display_field}, " || ''"}, ';');
  // statusArg is declared whenever a config is given, even one without statuses, because the
  // Change Status item below uses it.
  if (readonly_config) b.line(8, "var statusArg = ", HandlerArg{status, " || ''"}, ';');
  if (has_readonly_line && variant != ActionsVariant::Plain)
    b.line(8, "var _isReadonly = [", listgen::QuotedList{readonly.statuses}, "].indexOf(", status, ") !== -1;");
  if (variant == ActionsVariant::Gated) {
    // For example, permissions {update: true} with readonly statuses give Gated, and editBtn tests
    // (!_isReadonly && CAN_UPDATE).
    b.line(8, "var editBtn = ", has_readonly_line ? "(!_isReadonly && CAN_UPDATE)" : "CAN_UPDATE", " ? `", EDIT_ITEM,
           "` : '';");
    b.line(8, "var deleteBtn = ", has_readonly_line ? "(!_isReadonly && CAN_DELETE)" : "CAN_DELETE", " ? `",
           DELETE_ITEM, "` : '';");
  } else if (variant == ActionsVariant::Readonly) {
    b.line(8, "var editBtn = !_isReadonly ? `", EDIT_ITEM, "` : '';");
    b.line(8, "var deleteBtn = !_isReadonly ? `", DELETE_ITEM, "` : '';");
  }
  if (gated_duplicate)
    b.line(8,
           "var duplicateBtn = CAN_CREATE ? `<div class=\"separator my-2\"></div><div class=\"menu-item px-3\"><a "
           "href=\"#\" class=\"menu-link px-3\" onclick=\"duplicateRecord(${idArg}); return "
           "false;\">Duplicate</a></div>` : '';");
  // The menu is one template literal spanning several lines, so the item variables are
  // interpolated with ${...}. An empty variable leaves a blank line in the markup.
  b.line(8, "return `");
  b.line(12,
         "<a href=\"#\" class=\"btn btn-sm btn-light btn-flex btn-center btn-active-light-primary\" "
         "data-kt-menu-trigger=\"click\" data-kt-menu-placement=\"bottom-end\">Actions");
  b.line(16, "<i class=\"ki-outline ki-down fs-5 ms-1\"></i>");
  b.line(12, "</a>");
  b.line(12,
         "<div class=\"menu menu-sub menu-sub-dropdown menu-column menu-rounded menu-gray-600 "
         "menu-state-bg-light-primary fw-semibold fs-7 w-175px py-4\" data-kt-menu=\"true\">");
  b.line(16, "<div class=\"menu-item px-3\">");
  b.line(20, "<a href=\"#\" class=\"menu-link px-3\" onclick=\"viewRecord(${idArg}); return false;\">View</a>");
  b.line(16, "</div>");
  if (variant == ActionsVariant::Plain) {
    b.line(16, "<div class=\"menu-item px-3\">");
    b.line(20, "<a href=\"#\" class=\"menu-link px-3\" onclick=\"editRecord(${idArg}); return false;\">Edit</a>");
    b.line(16, "</div>");
    b.line(16, "<div class=\"menu-item px-3\">");
    b.line(20,
           "<a href=\"#\" class=\"menu-link px-3\" onclick=\"deleteRecord(${idArg}, ${nameArg}); return "
           "false;\">Delete</a>");
    b.line(16, "</div>");
  } else {
    b.line(16, "${editBtn}");
    b.line(16, "${deleteBtn}");
  }
  // Duplicate appears in one of three ways: through duplicateBtn when gated, as a fixed item when
  // allowed without the create permission, and not at all otherwise.
  if (gated_duplicate) {
    b.line(16, "${duplicateBtn}");
  } else if (duplicate_allowed) {
    b.line(16, "<div class=\"separator my-2\"></div>");
    b.line(16, "<div class=\"menu-item px-3\">");
    b.line(20,
           "<a href=\"#\" class=\"menu-link px-3\" onclick=\"duplicateRecord(${idArg}); return false;\">Duplicate</a>");
    b.line(16, "</div>");
  }
  // Change Status follows whenever a readonly config is given, whatever the variant or the status
  // list.
  if (readonly_config) {
    b.line(16, "<div class=\"separator my-2\"></div>");
    b.line(16, "<div class=\"menu-item px-3\">");
    b.line(20,
           "<a href=\"#\" class=\"menu-link px-3\" onclick=\"openWorkflowModal(${idArg}, ${statusArg}, ${nameArg}); "
           "return false;\">Change Status</a>");
    b.line(16, "</div>");
  }
  b.line(12, "</div>");
  b.line(8, "`;");
  b.line(4, "}");
  b.line(0, "}");
}

}  // namespace

std::string generate_column_def_metronic(const JsonValue& field) {
  std::string out;
  TextBuilder b(out, kColumnIndent);
  add_column_def(b, field);
  return out;
}

std::string generate_actions_column_metronic(std::string_view primary_key, std::string_view display_field,
                                             const JsonValue* page_permissions, bool duplicate_allowed,
                                             const JsonValue* readonly_config) {
  std::string out;
  TextBuilder b(out, kColumnIndent);
  add_actions_column(b, primary_key, display_field, page_permissions, duplicate_allowed, readonly_config);
  return out;
}

void generate_columns_js(std::string& out, MarkupStyle style, std::span<const JsonValue* const> table_fields,
                         std::string_view primary_key, std::string_view display_field,
                         const JsonValue* page_permissions, bool duplicate_allowed, const JsonValue* readonly_config) {
  if (style == MarkupStyle::Basic)
    return generate_columns_js_basic(out, table_fields, primary_key, display_field, duplicate_allowed, readonly_config);
  TextBuilder b(out, kColumnIndent);
  add_row_number_column(b);
  // Same separators and order as the basic writer: the comma ends the previous column, and with no
  // fields only the row-number and actions columns remain.
  for (std::size_t i = 0; i < table_fields.size(); ++i) {
    b.add(',');
    if (i == 0) add_link_column(b, *table_fields[0], primary_key);
    else add_column_def(b, *table_fields[i]);
  }
  b.add(',');
  add_actions_column(b, primary_key, display_field, page_permissions, duplicate_allowed, readonly_config);
}

std::string generate_columns_js(MarkupStyle style, std::span<const JsonValue> table_fields,
                                std::string_view primary_key, std::string_view display_field,
                                const JsonValue* page_permissions, bool duplicate_allowed,
                                const JsonValue* readonly_config) {
  std::string out;
  generate_columns_js(out, style, pointers_to(table_fields), primary_key, display_field, page_permissions,
                      duplicate_allowed, readonly_config);
  return out;
}

}  // namespace mivora
