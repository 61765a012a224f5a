#include "generators/list_columns_metronic.h"

#include <vector>

#include "generators/escaping.h"
#include "generators/list_columns_basic.h"
#include "generators/list_gen_support.h"
#include "generators/list_render_snippets.h"

namespace mivora {

namespace {

using listgen::handler_arg;
using listgen::text_or;

// Lines of one column object; `add(n, text)` indents by twelve blanks plus n.
struct ColumnLines {
  std::vector<std::string> lines;
  void add(int extra, std::string_view text) {
    lines.push_back(std::string(12 + extra, ' ') + std::string(text));
  }
  std::string text() const { return listgen::join(lines, "\n"); }
};

// A line break plus the indent, for the pieces that continue the menu's last line.
std::string piece_line(int extra, std::string_view text) {
  return "\n" + std::string(12 + extra, ' ') + std::string(text);
}

constexpr std::string_view GRAY_SPAN = "<span class=\"text-gray-600\">";

std::string row_number_column() {
  ColumnLines c;
  c.add(0, "{");
  c.add(4, "data: null,");
  c.add(4, "orderable: false,");
  c.add(4, "className: 'text-gray-500 fw-semibold',");
  c.add(4, "render: function (data, type, row, meta) {");
  c.add(8, "return meta.row + meta.settings._iDisplayStart + 1;");
  c.add(4, "}");
  c.add(0, "}");
  return c.text();
}

std::string link_column(const JsonValue& field, const std::string& primary_key) {
  ColumnLines c;
  c.add(0, "{");
  c.add(4, "data: " + listgen::quoted(listgen::column_key(field)) + ",");
  c.add(4, "render: function (data, type, row) {");
  c.add(8, "return '<a href=\"#\" class=\"text-primary fw-semibold text-hover-primary\" "
           "onclick=\"viewRecord(' + " + handler_arg(listgen::record_member("row", primary_key)) +
           " + '); return false;\">' + escapeHtml(data != null ? String(data) : '') + '</a>';");
  c.add(4, "}");
  c.add(0, "}");
  return c.text();
}

void add_date_head(ColumnLines& c) {
  c.add(4, "render: function (data) {");
  c.add(8, "if (!data) return '<span class=\"text-gray-600\">-</span>';");
  c.add(8, listgen::PARSE_CELL_DATE);
  c.add(8, "if (isNaN(d.getTime())) return '<span class=\"text-gray-600\">' + escapeHtml(String(data)) + '</span>';");
  c.add(8, "var day = String(d.getDate()).padStart(2, '0');");
  c.add(8, "var month = String(d.getMonth() + 1).padStart(2, '0');");
  c.add(8, "var year = d.getFullYear();");
}

void add_renderer(ColumnLines& c, const JsonValue& field) {
  const std::string type = text_or(field, "type", "text");
  if (type == "date") {
    add_date_head(c);
    c.add(8, "return '<span class=\"text-gray-600\">' + day + '/' + month + '/' + year + '</span>';");
  } else if (type == "timestamp") {
    add_date_head(c);
    c.add(8, "var hours = String(d.getHours()).padStart(2, '0');");
    c.add(8, "var minutes = String(d.getMinutes()).padStart(2, '0');");
    c.add(8, "return '<span class=\"text-gray-600\">' + day + '/' + month + '/' + year + ' ' + hours + ':' + minutes + '</span>';");
  } else if (type == "time") {
    c.add(4, "render: function (data) {");
    c.add(8, "if (!data) return '<span class=\"text-gray-600\">-</span>';");
    c.add(8, "var parts = String(data).split(':');");
    c.add(8, "if (parts.length < 2) return '<span class=\"text-gray-600\">' + escapeHtml(String(data)) + '</span>';");
    c.add(8, "return '<span class=\"text-gray-600\">' + parts[0] + ':' + parts[1] + '</span>';");
  } else if (type == "number") {
    c.add(4, "className: 'text-end',");
    c.add(4, "render: function (data) {");
    c.add(8, "if (data === null || data === undefined) return '<span class=\"text-gray-600\">-</span>';");
    c.add(8, "return '<span class=\"text-gray-600\">' + formatNumber(data) + '</span>';");
  } else if (type == "checkbox") {
    const JsonValue* texts = field.get("checkboxText");
    // Badge markup inside a single-quoted script string.
    const std::string checked = js_html_escape(texts ? text_or(*texts, "checked", "Active") : "Active");
    const std::string unchecked = js_html_escape(texts ? text_or(*texts, "unchecked", "Inactive") : "Inactive");
    c.add(4, "render: function (data) {");
    c.add(8, "if (data) {");
    c.add(12, "return '<span class=\"badge badge-light-primary\">" + checked + "</span>';");
    c.add(8, "}");
    c.add(8, "return '<span class=\"badge badge-light-danger\">" + unchecked + "</span>';");
  } else if (type == "select" && has_badge_options(field)) {
    c.add(4, "render: function (data) {");
    c.add(8, "var badgeMap = { " + listgen::badge_entries(field, GRAY_SPAN) + " };");
    c.add(8, "return badgeMap[data] || '<span class=\"text-gray-600\">' + escapeHtml(data != null ? String(data) : '') + '</span>';");
  } else {
    c.add(4, "render: function (data) {");
    c.add(8, "return '<span class=\"text-gray-600\">' + escapeHtml(data != null ? String(data) : '') + '</span>';");
  }
}

// A permission counts when it is true or a non-empty text.
bool permission_set(const JsonValue* permissions, std::string_view key) {
  const JsonValue* value = permissions ? permissions->get(key) : nullptr;
  if (!value) return false;
  if (value->is_bool()) return value->as_bool();
  const std::string* text = value->get_string();
  return text && !text->empty();
}

enum class ActionsVariant { Gated, Readonly, Plain };

}  // namespace

std::string generate_column_def_metronic(const JsonValue& field) {
  ColumnLines c;
  c.add(0, "{");
  c.add(4, "data: " + listgen::quoted(listgen::column_key(field)) + ",");
  const std::string* width = string_member(field, "width");
  if (width && !width->empty()) c.add(4, "width: " + listgen::quoted(*width) + ",");
  add_renderer(c, field);
  c.add(4, "}");
  c.add(0, "}");
  return c.text();
}

std::string generate_actions_column_metronic(std::string_view primary_key,
                                             std::string_view display_field,
                                             const JsonValue* page_permissions,
                                             bool duplicate_allowed,
                                             const JsonValue* readonly_config) {
  const std::string pk(primary_key);
  const bool may_create = permission_set(page_permissions, "create");
  const bool gated_duplicate = duplicate_allowed && may_create;
  const listgen::ReadonlyView readonly =
      listgen::read_readonly_config(readonly_config ? *readonly_config : json_null());
  const std::string status = listgen::record_member("data", readonly.status_field);
  const bool has_readonly_line = readonly_config && !readonly.statuses.empty();

  std::string duplicate_piece;
  if (gated_duplicate) {
    duplicate_piece = piece_line(16, "${duplicateBtn}");
  } else if (duplicate_allowed) {
    duplicate_piece = piece_line(16, "<div class=\"separator my-2\"></div>") +
                      piece_line(16, "<div class=\"menu-item px-3\">") +
                      piece_line(20, "<a href=\"#\" class=\"menu-link px-3\" onclick=\"duplicateRecord(${idArg}); return false;\">Duplicate</a>") +
                      piece_line(16, "</div>");
  }
  std::string workflow_piece;
  if (readonly_config) {
    workflow_piece = piece_line(16, "<div class=\"separator my-2\"></div>") +
                     piece_line(16, "<div class=\"menu-item px-3\">") +
                     piece_line(20, "<a href=\"#\" class=\"menu-link px-3\" onclick=\"openWorkflowModal(${idArg}, ${statusArg}, ${nameArg}); return false;\">Change Status</a>") +
                     piece_line(16, "</div>");
  }

  const ActionsVariant variant =
      (permission_set(page_permissions, "update") || permission_set(page_permissions, "delete"))
          ? ActionsVariant::Gated
      : has_readonly_line ? ActionsVariant::Readonly
                          : ActionsVariant::Plain;

  const std::string edit_item =
      "<div class=\"menu-item px-3\"><a href=\"#\" class=\"menu-link px-3\" onclick=\"editRecord(${idArg}); return false;\">Edit</a></div>";
  const std::string delete_item =
      "<div class=\"menu-item px-3\"><a href=\"#\" class=\"menu-link px-3\" onclick=\"deleteRecord(${idArg}, ${nameArg}); return false;\">Delete</a></div>";

  ColumnLines c;
  c.add(0, "{");
  c.add(4, "data: null,");
  c.add(4, "orderable: false,");
  c.add(4, variant == ActionsVariant::Gated ? "className: 'text-end actions-cell',"
                                            : "className: 'text-end',");
  c.add(4, "render: function (data) {");
  c.add(8, "var idArg = " + handler_arg(listgen::record_member("data", pk)) + ";");
  c.add(8, "var nameArg = " + handler_arg(listgen::record_member("data", display_field) + " || ''") + ";");
  if (readonly_config) c.add(8, "var statusArg = " + handler_arg(status + " || ''") + ";");
  if (has_readonly_line && variant != ActionsVariant::Plain)
    c.add(8, "var _isReadonly = [" + listgen::quoted_list(readonly.statuses) + "].indexOf(" + status +
                 ") !== -1;");
  if (variant == ActionsVariant::Gated) {
    const std::string edit_test = has_readonly_line ? "(!_isReadonly && CAN_UPDATE)" : "CAN_UPDATE";
    const std::string delete_test = has_readonly_line ? "(!_isReadonly && CAN_DELETE)" : "CAN_DELETE";
    c.add(8, "var editBtn = " + edit_test + " ? `" + edit_item + "` : '';");
    c.add(8, "var deleteBtn = " + delete_test + " ? `" + delete_item + "` : '';");
  } else if (variant == ActionsVariant::Readonly) {
    c.add(8, "var editBtn = !_isReadonly ? `" + edit_item + "` : '';");
    c.add(8, "var deleteBtn = !_isReadonly ? `" + delete_item + "` : '';");
  }
  if (gated_duplicate)
    c.add(8, "var duplicateBtn = CAN_CREATE ? `<div class=\"separator my-2\"></div><div class=\"menu-item px-3\"><a href=\"#\" class=\"menu-link px-3\" onclick=\"duplicateRecord(${idArg}); return false;\">Duplicate</a></div>` : '';");
  c.add(8, "return `");
  c.add(12, "<a href=\"#\" class=\"btn btn-sm btn-light btn-flex btn-center btn-active-light-primary\" data-kt-menu-trigger=\"click\" data-kt-menu-placement=\"bottom-end\">Actions");
  c.add(16, "<i class=\"ki-outline ki-down fs-5 ms-1\"></i>");
  c.add(12, "</a>");
  c.add(12, "<div class=\"menu menu-sub menu-sub-dropdown menu-column menu-rounded menu-gray-600 menu-state-bg-light-primary fw-semibold fs-7 w-175px py-4\" data-kt-menu=\"true\">");
  c.add(16, "<div class=\"menu-item px-3\">");
  c.add(20, "<a href=\"#\" class=\"menu-link px-3\" onclick=\"viewRecord(${idArg}); return false;\">View</a>");
  c.add(16, "</div>");
  const std::string tail = duplicate_piece + workflow_piece;
  if (variant == ActionsVariant::Plain) {
    c.add(16, "<div class=\"menu-item px-3\">");
    c.add(20, "<a href=\"#\" class=\"menu-link px-3\" onclick=\"editRecord(${idArg}); return false;\">Edit</a>");
    c.add(16, "</div>");
    c.add(16, "<div class=\"menu-item px-3\">");
    c.add(20, "<a href=\"#\" class=\"menu-link px-3\" onclick=\"deleteRecord(${idArg}, ${nameArg}); return false;\">Delete</a>");
    c.add(16, "</div>" + tail);
  } else {
    c.add(16, "${editBtn}");
    c.add(16, "${deleteBtn}" + tail);
  }
  c.add(12, "</div>");
  c.add(8, "`;");
  c.add(4, "}");
  c.add(0, "}");
  return c.text();
}

std::string generate_columns_js(MarkupStyle style, std::span<const JsonValue> table_fields,
                                std::string_view primary_key, std::string_view display_field,
                                const JsonValue* page_permissions, bool duplicate_allowed,
                                const JsonValue* readonly_config) {
  if (style == MarkupStyle::Basic)
    return generate_columns_js_basic(table_fields, primary_key, display_field, duplicate_allowed,
                                     readonly_config);
  std::vector<std::string> columns{row_number_column()};
  if (!table_fields.empty()) columns.push_back(link_column(table_fields.front(), std::string(primary_key)));
  for (std::size_t i = 1; i < table_fields.size(); ++i)
    columns.push_back(generate_column_def_metronic(table_fields[i]));
  columns.push_back(generate_actions_column_metronic(primary_key, display_field, page_permissions,
                                                     duplicate_allowed, readonly_config));
  return listgen::join(columns, ",\n");
}

}  // namespace mivora
