/*
 * Writes the DataTables `columns` array body of a list page in the basic markup as script text,
 * through a TextBuilder indented twelve blanks. generate_columns_js_basic emits the columns in
 * order: a row-number column, the first table field as a view link, one column per further field
 * from add_column_def_basic, and finally one actions column. The renderer of each further column
 * is chosen by the field's `type`. Each column helper starts with "{" on a fresh line and ends
 * with "}", and the caller appends the separating comma to the previous line. The actions column
 * takes the workflow form when a readonly config is passed, and the plain form otherwise.
 */
#include "generators/list_columns_basic.h"

#include "generators/field_reading.h"
#include "generators/list_gen_support.h"
#include "generators/list_render_snippets.h"

namespace mivora {

namespace {

using listgen::HandlerArg;
using listgen::RecordMember;

// `width` counts only as a non-empty text.
void add_width(TextBuilder& b, const JsonValue& field) {
  const std::string_view width = text_member(field, "width");
  if (!width.empty()) b.line(4, "width: ", js_quoted(width), ',');
}

// The number adds the page's display start to the row index, so numbering runs on across pages:
// meta.row 0 on a page starting at 10 shows 11.
void add_row_number_column(TextBuilder& b) {
  b.line(0, "{");
  b.line(4, "data: null,");
  b.line(4, "orderable: false,");
  b.line(4, "className: 'dt-center',");
  b.line(4, "width: '50px',");
  b.line(4, "render: function (data, type, row, meta) {");
  b.line(8, "return meta.row + meta.settings._iDisplayStart + 1;");
  b.line(4, "}");
  b.line(0, "}");
}

// Shared opening of both actions forms: the handler arguments of the row.
void add_actions_head(TextBuilder& b, std::string_view primary_key, std::string_view display_field) {
  // Leaves the render function open after declaring idArg and nameArg. Every caller must then emit
  // the return expression and close with "}" at indent 4 and "}" at indent 0. The name argument
  // gets the " || ''" tail, so a missing display value is passed as an empty text.
  b.line(0, "{");
  b.line(4, "data: null,");
  b.line(4, "orderable: false,");
  b.line(4, "className: 'dt-right',");
  b.line(4, "render: function (data) {");
  b.line(8, "var idArg = ", HandlerArg{{"data", primary_key}, {}}, ';');
  b.line(8, "var nameArg = ", HandlerArg{{"data", display_field}, " || ''"}, ';');
}

void add_menu_opening(TextBuilder& b) {
  // Starts the return statement and ends on a trailing '+'. Whatever follows must continue the
  // concatenation and finally close both divs with "'</div></div>';". View is always the first
  // menu item.
  b.line(8, "return '<div class=\"actions-dropdown\">' +");
  b.line(12, "'<button class=\"actions-toggle\" onclick=\"toggleDropdown(event, this)\">' +");
  b.line(12, "'Actions <i class=\"icon icon-xs icon-chevron-down\"></i></button>' +");
  b.line(12, "'<div class=\"actions-menu\">' +");
  b.line(12, "'<button class=\"actions-menu-item\" onclick=\"viewRecord(' + idArg + ')\">' +");
  b.line(12, "'<i class=\"icon icon-eye\"></i> View</button>' +");
}

// The same Edit, Delete and Duplicate markup as the plain column writes line by line, here as
// single expressions so the workflow column can hold them in variables and blank them.
constexpr std::string_view EDIT_BUTTON =
    "'<button class=\"actions-menu-item\" onclick=\"editRecord(' + idArg + ')\">' + "
    "'<i class=\"icon icon-pencil\"></i> Edit</button>'";
constexpr std::string_view DELETE_BUTTON =
    "'<button class=\"actions-menu-item actions-menu-item--danger\" onclick=\"deleteRecord(' + "
    "idArg + ', ' + nameArg + ')\">' + '<i class=\"icon icon-trash\"></i> Delete</button>'";
constexpr std::string_view DUPLICATE_BUTTON =
    "'<hr class=\"actions-menu-separator\" />' + '<button class=\"actions-menu-item\" "
    "onclick=\"duplicateRecord(' + idArg + ')\">' + '<i class=\"icon icon-copy\"></i> "
    "Duplicate</button>'";

void add_plain_actions_column(TextBuilder& b, std::string_view primary_key, std::string_view display_field,
                              bool duplicate_allowed) {
  add_actions_head(b, primary_key, display_field);
  add_menu_opening(b);
  // Edit and Delete are always offered in this form; only Duplicate depends on
  // `duplicate_allowed`. Its lines keep the trailing '+' so the closing divs still attach.
  b.line(12, "'<button class=\"actions-menu-item\" onclick=\"editRecord(' + idArg + ')\">' +");
  b.line(12, "'<i class=\"icon icon-pencil\"></i> Edit</button>' +");
  b.line(12,
         "'<button class=\"actions-menu-item actions-menu-item--danger\" "
         "onclick=\"deleteRecord(' + idArg + ', ' + nameArg + ')\">' +");
  b.line(12, "'<i class=\"icon icon-trash\"></i> Delete</button>' +");
  if (duplicate_allowed) {
    b.line(12, "'<hr class=\"actions-menu-separator\" />' +");
    b.line(12, "'<button class=\"actions-menu-item\" onclick=\"duplicateRecord(' + idArg + ')\">' +");
    b.line(12, "'<i class=\"icon icon-copy\"></i> Duplicate</button>' +");
  }
  b.line(12, "'</div></div>';");
  b.line(4, "}");
  b.line(0, "}");
}

void add_workflow_actions_column(TextBuilder& b, std::string_view primary_key, std::string_view display_field,
                                 bool duplicate_allowed, const JsonValue& readonly_config) {
  // Without a `status_field` in the config, the status is read from data['status'].
  const listgen::ReadonlyView readonly = listgen::read_readonly_config(readonly_config);
  const RecordMember status{"data", readonly.status_field};
  add_actions_head(b, primary_key, display_field);
  // The readonly test is emitted only when the config lists at least one text status; otherwise
  // Edit and Delete are shown on every row. A row whose status is in the list gets empty editBtn
  // and deleteBtn.
  if (!readonly.statuses.empty()) {
    b.line(8, "var _isReadonly = [", listgen::QuotedList{readonly.statuses}, "].indexOf(", status, ") !== -1;");
    b.line(8, "var editBtn = _isReadonly ? '' : (", EDIT_BUTTON, ");");
    b.line(8, "var deleteBtn = _isReadonly ? '' : (", DELETE_BUTTON, ");");
  } else {
    b.line(8, "var editBtn = ", EDIT_BUTTON, ';');
    b.line(8, "var deleteBtn = ", DELETE_BUTTON, ';');
  }
  // The empty fallback keeps duplicateBtn defined, since the return expression below always
  // concatenates it.
  if (duplicate_allowed) b.line(8, "var duplicateBtn = ", DUPLICATE_BUTTON, ';');
  else b.line(8, "var duplicateBtn = '';");
  // Change Status is always present in this form. The status is passed with " || ''", so a missing
  // status reaches openWorkflowModal as an empty text.
  b.line(8,
         "var workflowBtn = '<hr class=\"actions-menu-separator\" />' + '<button "
         "class=\"actions-menu-item\" onclick=\"openWorkflowModal(' + idArg + ', ' + ",
         HandlerArg{status, " || ''"},
         " + ', ' + nameArg + ')\">' + '<i class=\"icon icon-refresh\"></i> Change Status</button>';");
  // The menu opening must come after every variable declaration, because it starts the return
  // statement.
  add_menu_opening(b);
  b.line(12, "editBtn + deleteBtn + duplicateBtn + workflowBtn +");
  b.line(12, "'</div></div>';");
  b.line(4, "}");
  b.line(0, "}");
}

void add_link_column(TextBuilder& b, const JsonValue& field, std::string_view primary_key) {
  b.line(0, "{");
  b.line(4, "data: ", js_quoted(listgen::column_key(field)), ',');
  add_width(b, field);
  b.line(4, "render: function (data, type, row) {");
  // The record id is read from `row`, the render function's third parameter, because `data` is the
  // link field's own value. A cell that escapes to an empty text shows '-'.
  b.line(8, "return '<a href=\"#\" class=\"row-link\" onclick=\"viewRecord(' + ", HandlerArg{{"row", primary_key}, {}},
         " + '); return false;\">' + (escapeHtml(data) || '-') + '</a>';");
  b.line(4, "}");
  b.line(0, "}");
}

void add_date_head(TextBuilder& b) {
  // A missing or falsy value shows '-', and a value that does not parse as a date is shown as its
  // escaped text. Otherwise the function leaves day and month as two-digit texts and year for the
  // caller's return line; getMonth is zero-based, hence the + 1.
  b.line(8, "if (!data) return '-';");
  b.line(8, listgen::PARSE_CELL_DATE);
  b.line(8, "if (isNaN(d.getTime())) return escapeHtml(String(data));");
  b.line(8, "var day = String(d.getDate()).padStart(2, '0');");
  b.line(8, "var month = String(d.getMonth() + 1).padStart(2, '0');");
  b.line(8, "var year = d.getFullYear();");
}

void add_body_for_type(TextBuilder& b, const JsonValue& field) {
  // A field without a text `type` falls through to the plain-text branch at the end.
  const std::string_view type = text_member(field, "type", "text");
  if (type == "date") {
    add_date_head(b);
    b.line(8, "return day + '/' + month + '/' + year;");
  } else if (type == "timestamp") {
    add_date_head(b);
    b.line(8, "var hours = String(d.getHours()).padStart(2, '0');");
    b.line(8, "var minutes = String(d.getMinutes()).padStart(2, '0');");
    b.line(8, "return day + '/' + month + '/' + year + ' ' + hours + ':' + minutes;");
  } else if (type == "time") {
    // Only hours and minutes are kept: "14:30:00" becomes "14:30". A value without a colon is
    // shown escaped, as it is.
    b.line(8, "if (!data) return '-';");
    b.line(8, "var parts = String(data).split(':');");
    b.line(8, "if (parts.length < 2) return escapeHtml(String(data));");
    b.line(8, "return parts[0] + ':' + parts[1];");
  } else if (type == "checkbox") {
    // The captions as badge markup inside single-quoted script strings.
    const auto captions = form_support::checkbox_captions(field);
    b.line(8, "if (data) {");
    b.line(12, "return '<span class=\"badge badge-success\"><span class=\"status-dot active\"></span> ",
           js_html(captions.checked), "</span>';");
    b.line(8, "}");
    b.line(8, "return '<span class=\"badge badge-gray\"><span class=\"status-dot inactive\"></span> ",
           js_html(captions.unchecked), "</span>';");
  } else if (type == "select" && has_badge_options(field)) {
    // The entries go on the same line as the opening brace. A value missing from the map falls
    // back to the plain span with the escaped value, or '-' when that is empty.
    b.line(8, "var badgeMap = { ");
    listgen::add_badge_entries(b, field, "<span>");
    b.add(" };");
    b.line(8, "return badgeMap[data] || '<span>' + (escapeHtml(data) || '-') + '</span>';");
  } else {
    b.line(8, "return '<span>' + (escapeHtml(data) || '-') + '</span>';");
  }
}

}  // namespace

// The pointers refer into `values`, so the result is valid only while the caller's values live and
// stay in place.
std::vector<const JsonValue*> pointers_to(std::span<const JsonValue> values) {
  std::vector<const JsonValue*> pointers;
  pointers.reserve(values.size());
  for (const JsonValue& value : values) pointers.push_back(&value);
  return pointers;
}

bool page_allows_duplicate(const JsonValue& page) {
  return true_member(member_or_null(page, "features"), "duplicateAllowed");
}

bool has_badge_options(const JsonValue& field) {
  const JsonValue& source = member_or_null(field, "dataSource");
  // Only a static data source counts. A single option with a truthy badge is enough to switch the
  // whole field to the badge map.
  if (!text_member_is(source, "type", "static")) return false;
  for (const JsonValue& option : array_member(source, "options"))
    if (truthy_member(option, "badge")) return true;
  return false;
}

void add_column_def_basic(TextBuilder& b, const JsonValue& field) {
  b.line(0, "{");
  b.line(4, "data: ", js_quoted(listgen::column_key(field)), ',');
  add_width(b, field);
  b.line(4, "render: function (data) {");
  add_body_for_type(b, field);
  b.line(4, "}");
  b.line(0, "}");
}

std::string generate_column_def_basic(const JsonValue& field) {
  std::string out;
  TextBuilder b(out, 12);
  add_column_def_basic(b, field);
  return out;
}

void generate_columns_js_basic(std::string& out, std::span<const JsonValue* const> table_fields,
                               std::string_view primary_key, std::string_view display_field, bool duplicate_allowed,
                               const JsonValue* readonly_config) {
  TextBuilder b(out, 12);
  add_row_number_column(b);
  // The comma after each column ends the previous closing brace. An empty field list yields only
  // the row-number and actions columns. The first field always becomes the link column, whatever
  // its type.
  for (std::size_t i = 0; i < table_fields.size(); ++i) {
    b.add(',');
    if (i == 0) add_link_column(b, *table_fields[0], primary_key);
    else add_column_def_basic(b, *table_fields[i]);
  }
  b.add(',');
  // Any non-null readonly config selects the workflow form, even one that lists no statuses.
  if (readonly_config) add_workflow_actions_column(b, primary_key, display_field, duplicate_allowed, *readonly_config);
  else add_plain_actions_column(b, primary_key, display_field, duplicate_allowed);
}

std::string generate_columns_js_basic(std::span<const JsonValue> table_fields, std::string_view primary_key,
                                      std::string_view display_field, bool duplicate_allowed,
                                      const JsonValue* readonly_config) {
  std::string out;
  generate_columns_js_basic(out, pointers_to(table_fields), primary_key, display_field, duplicate_allowed,
                            readonly_config);
  return out;
}

}  // namespace mivora
