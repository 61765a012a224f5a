#include "generators/list_columns_basic.h"

#include <vector>

#include "generators/escaping.h"
#include "generators/list_gen_support.h"
#include "generators/list_render_snippets.h"

namespace mivora {

namespace {

using listgen::handler_arg;
using listgen::text_or;
using Lines = std::vector<std::string>;

constexpr std::string_view COLUMN_INDENT = "            ";

std::string column_text(const Lines& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) out += '\n';
    out += COLUMN_INDENT;
    out += lines[i];
  }
  return out;
}

// `width` counts only as a non-empty text.
const std::string* width_of(const JsonValue& field) {
  const std::string* width = string_member(field, "width");
  return width && !width->empty() ? width : nullptr;
}

// The caption as badge markup inside a single-quoted script string.
std::string checkbox_label(const JsonValue& field, std::string_view key, std::string_view fallback) {
  const JsonValue* texts = field.get("checkboxText");
  return js_html_escape(texts ? text_or(*texts, key, fallback) : std::string(fallback));
}

std::string row_number_column() {
  return column_text({
      "{",
      "    data: null,",
      "    orderable: false,",
      "    className: 'dt-center',",
      "    width: '50px',",
      "    render: function (data, type, row, meta) {",
      "        return meta.row + meta.settings._iDisplayStart + 1;",
      "    }",
      "}",
  });
}

std::string link_column(const JsonValue& field, const std::string& primary_key) {
  Lines lines{"{", "    data: " + listgen::quoted(listgen::column_key(field)) + ","};
  if (const std::string* width = width_of(field)) lines.push_back("    width: " + listgen::quoted(*width) + ",");
  lines.push_back("    render: function (data, type, row) {");
  lines.push_back("        return '<a href=\"#\" class=\"row-link\" onclick=\"viewRecord(' + " +
                  handler_arg(listgen::record_member("row", primary_key)) +
                  " + '); return false;\">' + (escapeHtml(data) || '-') + '</a>';");
  lines.push_back("    }");
  lines.push_back("}");
  return column_text(lines);
}

// Shared opening of both actions forms: the handler arguments of the row.
void add_actions_head(Lines& lines, const std::string& primary_key, const std::string& display_field) {
  lines.insert(lines.end(), {
      "{",
      "    data: null,",
      "    orderable: false,",
      "    className: 'dt-right',",
      "    render: function (data) {",
      "        var idArg = " + handler_arg(listgen::record_member("data", primary_key)) + ";",
      "        var nameArg = " + handler_arg(listgen::record_member("data", display_field) + " || ''") + ";",
  });
}

void add_menu_opening(Lines& lines) {
  lines.insert(lines.end(), {
      "        return '<div class=\"actions-dropdown\">' +",
      "            '<button class=\"actions-toggle\" onclick=\"toggleDropdown(event, this)\">' +",
      "            'Actions <i class=\"icon icon-xs icon-chevron-down\"></i></button>' +",
      "            '<div class=\"actions-menu\">' +",
      "            '<button class=\"actions-menu-item\" onclick=\"viewRecord(' + idArg + ')\">' +",
      "            '<i class=\"icon icon-eye\"></i> View</button>' +",
  });
}

const std::string EDIT_BUTTON =
    "'<button class=\"actions-menu-item\" onclick=\"editRecord(' + idArg + ')\">' + "
    "'<i class=\"icon icon-pencil\"></i> Edit</button>'";
const std::string DELETE_BUTTON =
    "'<button class=\"actions-menu-item actions-menu-item--danger\" onclick=\"deleteRecord(' + "
    "idArg + ', ' + nameArg + ')\">' + '<i class=\"icon icon-trash\"></i> Delete</button>'";
const std::string DUPLICATE_BUTTON =
    "'<hr class=\"actions-menu-separator\" />' + '<button class=\"actions-menu-item\" "
    "onclick=\"duplicateRecord(' + idArg + ')\">' + '<i class=\"icon icon-copy\"></i> "
    "Duplicate</button>'";

std::string plain_actions_column(const std::string& primary_key, const std::string& display_field,
                                 bool duplicate_allowed) {
  Lines lines;
  add_actions_head(lines, primary_key, display_field);
  add_menu_opening(lines);
  lines.insert(lines.end(), {
      "            '<button class=\"actions-menu-item\" onclick=\"editRecord(' + idArg + ')\">' +",
      "            '<i class=\"icon icon-pencil\"></i> Edit</button>' +",
      "            '<button class=\"actions-menu-item actions-menu-item--danger\" "
      "onclick=\"deleteRecord(' + idArg + ', ' + nameArg + ')\">' +",
      "            '<i class=\"icon icon-trash\"></i> Delete</button>' +",
  });
  if (duplicate_allowed) {
    lines.insert(lines.end(), {
        "            '<hr class=\"actions-menu-separator\" />' +",
        "            '<button class=\"actions-menu-item\" onclick=\"duplicateRecord(' + idArg + ')\">' +",
        "            '<i class=\"icon icon-copy\"></i> Duplicate</button>' +",
    });
  }
  lines.insert(lines.end(), {"            '</div></div>';", "    }", "}"});
  return column_text(lines);
}

std::string workflow_actions_column(const std::string& primary_key, const std::string& display_field,
                                    bool duplicate_allowed, const JsonValue& readonly_config) {
  const listgen::ReadonlyView readonly = listgen::read_readonly_config(readonly_config);
  const std::string status = listgen::record_member("data", readonly.status_field);
  Lines lines;
  add_actions_head(lines, primary_key, display_field);
  if (!readonly.statuses.empty()) {
    lines.push_back("        var _isReadonly = [" + listgen::quoted_list(readonly.statuses) +
                    "].indexOf(" + status + ") !== -1;");
    lines.push_back("        var editBtn = _isReadonly ? '' : (" + EDIT_BUTTON + ");");
    lines.push_back("        var deleteBtn = _isReadonly ? '' : (" + DELETE_BUTTON + ");");
  } else {
    lines.push_back("        var editBtn = " + EDIT_BUTTON + ";");
    lines.push_back("        var deleteBtn = " + DELETE_BUTTON + ";");
  }
  lines.push_back(duplicate_allowed ? "        var duplicateBtn = " + DUPLICATE_BUTTON + ";"
                                    : "        var duplicateBtn = '';");
  lines.push_back(
      "        var workflowBtn = '<hr class=\"actions-menu-separator\" />' + '<button "
      "class=\"actions-menu-item\" onclick=\"openWorkflowModal(' + idArg + ', ' + " +
      handler_arg(status + " || ''") +
      " + ', ' + nameArg + ')\">' + '<i class=\"icon icon-refresh\"></i> Change Status</button>';");
  add_menu_opening(lines);
  lines.insert(lines.end(), {
      "            editBtn + deleteBtn + duplicateBtn + workflowBtn +",
      "            '</div></div>';",
      "    }",
      "}",
  });
  return column_text(lines);
}

Lines body_for_type(const JsonValue& field) {
  const std::string type = text_or(field, "type", "text");
  const Lines date_head{
      "        if (!data) return '-';",
      "        " + std::string(listgen::PARSE_CELL_DATE),
      "        if (isNaN(d.getTime())) return escapeHtml(String(data));",
      "        var day = String(d.getDate()).padStart(2, '0');",
      "        var month = String(d.getMonth() + 1).padStart(2, '0');",
      "        var year = d.getFullYear();",
  };
  if (type == "date") {
    Lines body = date_head;
    body.push_back("        return day + '/' + month + '/' + year;");
    return body;
  }
  if (type == "timestamp") {
    Lines body = date_head;
    body.push_back("        var hours = String(d.getHours()).padStart(2, '0');");
    body.push_back("        var minutes = String(d.getMinutes()).padStart(2, '0');");
    body.push_back("        return day + '/' + month + '/' + year + ' ' + hours + ':' + minutes;");
    return body;
  }
  if (type == "time") {
    return {
        "        if (!data) return '-';",
        "        var parts = String(data).split(':');",
        "        if (parts.length < 2) return escapeHtml(String(data));",
        "        return parts[0] + ':' + parts[1];",
    };
  }
  if (type == "checkbox") {
    return {
        "        if (data) {",
        "            return '<span class=\"badge badge-success\"><span class=\"status-dot active\"></span> " +
            checkbox_label(field, "checked", "Active") + "</span>';",
        "        }",
        "        return '<span class=\"badge badge-gray\"><span class=\"status-dot inactive\"></span> " +
            checkbox_label(field, "unchecked", "Inactive") + "</span>';",
    };
  }
  if (type == "select" && has_badge_options(field)) {
    return {
        "        var badgeMap = { " + listgen::badge_entries(field, "<span>") + " };",
        "        return badgeMap[data] || '<span>' + (escapeHtml(data) || '-') + '</span>';",
    };
  }
  return {"        return '<span>' + (escapeHtml(data) || '-') + '</span>';"};
}

}  // namespace

bool page_allows_duplicate(const JsonValue& page) {
  const JsonValue* features = page.get("features");
  const JsonValue* allowed = features ? features->get("duplicateAllowed") : nullptr;
  return allowed && allowed->is_bool() && allowed->as_bool();
}

bool has_badge_options(const JsonValue& field) {
  const JsonValue* source = field.get("dataSource");
  if (!source || !source->is_object()) return false;
  const std::string* source_type = string_member(*source, "type");
  if (!source_type || *source_type != "static") return false;
  const JsonValue* options = source->get("options");
  if (!options || !options->is_array()) return false;
  for (const JsonValue& option : options->as_array()) {
    const JsonValue* badge = option.get("badge");
    if (badge && is_truthy(*badge)) return true;
  }
  return false;
}

std::string generate_column_def_basic(const JsonValue& field) {
  Lines lines{"{", "    data: " + listgen::quoted(listgen::column_key(field)) + ","};
  if (const std::string* width = width_of(field)) lines.push_back("    width: " + listgen::quoted(*width) + ",");
  lines.push_back("    render: function (data) {");
  for (std::string& line : body_for_type(field)) lines.push_back(std::move(line));
  lines.push_back("    }");
  lines.push_back("}");
  return column_text(lines);
}

std::string generate_columns_js_basic(std::span<const JsonValue> table_fields,
                                      std::string_view primary_key,
                                      std::string_view display_field, bool duplicate_allowed,
                                      const JsonValue* readonly_config) {
  const std::string pk(primary_key);
  const std::string shown(display_field);
  std::vector<std::string> columns{row_number_column()};
  if (!table_fields.empty()) columns.push_back(link_column(table_fields.front(), pk));
  for (std::size_t i = 1; i < table_fields.size(); ++i)
    columns.push_back(generate_column_def_basic(table_fields[i]));
  columns.push_back(readonly_config
                        ? workflow_actions_column(pk, shown, duplicate_allowed, *readonly_config)
                        : plain_actions_column(pk, shown, duplicate_allowed));
  return listgen::join(columns, ",\n");
}

}  // namespace mivora
