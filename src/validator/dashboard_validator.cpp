// Checks of a dashboard page: page keys, named data sources and the row/column grid.
// Every widget goes to validate_widget with the page's data-source names and widgetIds.

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

#include "core/unicode_text.h"
#include "validator/checks.h"
#include "validator/vocabulary.h"

namespace mivora {

namespace {

// Lists page keys that are in neither DASHBOARD_ALLOWED_PAGE_FIELDS nor
// DASHBOARD_FORBIDDEN_FIELDS, because forbidden keys already get their own error. Sorting makes
// the warning text independent of member order, so keys zeta and alpha read "alpha, zeta". The
// page must be an object.
std::vector<std::string> unrecognized_dashboard_keys(const JsonValue& page) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : page.as_object())
    if (!list_contains(DASHBOARD_ALLOWED_PAGE_FIELDS, key) && !list_contains(DASHBOARD_FORBIDDEN_FIELDS, key))
      keys.push_back(key);
  std::sort(keys.begin(), keys.end());
  return keys;
}

// entry is the full label of one source, such as "[home].dataSources.sales". A non-object config
// gets one error and no further checks. A falsy url is reported as missing; a truthy url that is
// not text, or text that is_blank, is reported as not a non-empty string.
void check_data_source(const std::string& entry, const JsonValue& config, CheckMessages& out) {
  if (!config.is_object()) {
    out.errors.push_back(fmt::format("{} must be an object, got {}", entry, json_type_name(config)));
    return;
  }
  const JsonValue* url = member(config, "url");
  if (!truthy(url)) out.errors.push_back(fmt::format("{}.url must be provided", entry));
  else if (!url->is_string() || is_blank(url->as_string()))
    out.errors.push_back(fmt::format("{}.url must be a non-empty string", entry));

  // The method stays unknown after an error, and an unknown method says nothing about body.
  std::string_view method = "GET";
  // With no method member the method counts as GET, so a body without a method is warned about.
  bool method_known = true;
  if (const JsonValue* m = member(config, "method")) {
    if (!m->is_string()) {
      out.errors.push_back(fmt::format("{}.method must be a string, got {}", entry, json_type_name(*m)));
      method_known = false;
    } else if (!list_contains(DATA_SOURCE_METHODS, m->as_string())) {
      out.errors.push_back(fmt::format("{}.method '{}' is invalid. Valid methods: {}", entry, m->as_string(),
                                       join_words(DATA_SOURCE_METHODS)));
      method_known = false;
    } else {
      method = m->as_string();
    }
  }

  // A non-object body is an error whatever the method. An object body warns with an explicit or
  // default GET, and does not warn after a method error, so method 5 with body {} gives only the
  // method error.
  if (const JsonValue* body = member(config, "body")) {
    if (!body->is_object())
      out.errors.push_back(fmt::format("{}.body must be an object, got {}", entry, json_type_name(*body)));
    else if (method_known && method == "GET")
      out.warnings.push_back(
          fmt::format("{}.body is set but method is 'GET'; body will be ignored by the runtime fetch.", entry));
  }
}

// Fills `names` with every usable data-source name, also of entries whose config is bad.
void check_data_sources(const JsonValue& page, const std::string& label, CheckMessages& out,
                        std::set<std::string>& names) {
  const JsonValue* sources = member(page, "dataSources");
  const std::string sources_label = fmt::format("[{}].dataSources", label);
  // Each of the three early returns leaves names empty, so the rows are then checked against no
  // data-source names.
  if (absent_or_null(sources)) {
    out.errors.push_back(fmt::format("[{}] dataSources must be provided for pageType='dashboard'", label));
    return;
  }
  if (!sources->is_object()) {
    out.errors.push_back(
        fmt::format("{} must be an object (mapping name -> config), got {}", sources_label, json_type_name(*sources)));
    return;
  }
  if (sources->as_object().empty()) {
    out.errors.push_back(fmt::format("{} must contain at least 1 entry for pageType='dashboard'", sources_label));
    return;
  }
  // Blank keys, such as a key of spaces, get an error and are skipped: they join no names and
  // their config is not checked.
  for (const auto& [name, config] : sources->as_object()) {
    if (is_blank(name)) {
      out.errors.push_back(fmt::format("{} key must be a non-empty string, got '{}'", sources_label, name));
      continue;
    }
    names.insert(name);
    check_data_source(fmt::format("{}.{}", sources_label, name), config, out);
  }
}

// colSpan must be a non-empty object. Each entry then gets at most one error, tried in order: an
// unknown breakpoint, a value that is not an integer (the message names its kind), or an integer
// outside COLSPAN_RANGE (the message prints the number). Every entry is checked, so several bad
// breakpoints give several errors.
void check_col_span(const JsonValue& column, const std::string& column_label, CheckMessages& out) {
  const JsonValue* span = member(column, "colSpan");
  if (absent_or_null(span)) {
    out.errors.push_back(fmt::format("{}.colSpan must be provided", column_label));
    return;
  }
  if (!span->is_object()) {
    out.errors.push_back(
        fmt::format("{}.colSpan must be an object (breakpoint -> int), got {}", column_label, json_type_name(*span)));
    return;
  }
  if (span->as_object().empty()) {
    out.errors.push_back(fmt::format("{}.colSpan must contain at least 1 breakpoint entry", column_label));
    return;
  }
  for (const auto& [breakpoint, value] : span->as_object()) {
    if (!list_contains(COLSPAN_BREAKPOINTS, breakpoint)) {
      out.errors.push_back(fmt::format("{}.colSpan.{} is not a valid breakpoint. Valid breakpoints: {}", column_label,
                                       breakpoint, join_words(COLSPAN_BREAKPOINTS)));
    } else if (!value.is_integer()) {
      out.errors.push_back(fmt::format("{}.colSpan.{} must be an integer between {} and {}, got {}", column_label,
                                       breakpoint, COLSPAN_RANGE.min, COLSPAN_RANGE.max, json_type_name(value)));
    } else if (!integer_in_range(value, COLSPAN_RANGE.min, COLSPAN_RANGE.max)) {
      out.errors.push_back(fmt::format("{}.colSpan.{} must be between {} and {}, got {}", column_label, breakpoint,
                                       COLSPAN_RANGE.min, COLSPAN_RANGE.max, integer_text(value)));
    }
  }
}

// A non-object column yields one error, and its widgets are never checked or registered. colSpan
// errors come before widget errors, and widgets are still checked when colSpan fails.
void check_column(const JsonValue& column, const std::string& column_label, const std::set<std::string>& source_names,
                  WidgetIdRegister& widget_ids, CheckMessages& out) {
  if (!column.is_object()) {
    out.errors.push_back(fmt::format("{} must be an object, got {}", column_label, json_type_name(column)));
    return;
  }
  check_col_span(column, column_label, out);

  const JsonValue* widgets = member(column, "widgets");
  if (absent_or_null(widgets)) {
    out.errors.push_back(fmt::format("{}.widgets must be provided", column_label));
  } else if (!widgets->is_array()) {
    out.errors.push_back(fmt::format("{}.widgets must be an array, got {}", column_label, json_type_name(*widgets)));
  } else if (widgets->as_array().empty()) {
    out.errors.push_back(fmt::format("{}.widgets must contain at least 1 widget", column_label));
  } else {
    const JsonArray& list = widgets->as_array();
    // Widget labels continue the column's path, e.g. "[home].rows[0].columns[1].widgets[2]".
    for (std::size_t w = 0; w < list.size(); ++w)
      out.append(validate_widget(list[w], fmt::format("{}.widgets[{}]", column_label, w), source_names, widget_ids));
  }
}

// Absent, null, non-array or empty rows each give one error and stop the grid check. A bad row or
// a bad set of columns gives errors and moves on to the next row.
void check_rows(const JsonValue& page, const std::string& label, const std::set<std::string>& source_names,
                CheckMessages& out) {
  const JsonValue* rows = member(page, "rows");
  const std::string rows_label = fmt::format("[{}].rows", label);
  if (absent_or_null(rows)) {
    out.errors.push_back(fmt::format("[{}] rows must be provided for pageType='dashboard'", label));
    return;
  }
  if (!rows->is_array()) {
    out.errors.push_back(fmt::format("{} must be an array, got {}", rows_label, json_type_name(*rows)));
    return;
  }
  if (rows->as_array().empty()) {
    out.errors.push_back(fmt::format("{} must contain at least 1 row for pageType='dashboard'", rows_label));
    return;
  }

  // One register serves the whole page and is shared by every column of every row, so
  // validate_widget sees widgetIds from earlier rows as well.
  WidgetIdRegister widget_ids;
  const JsonArray& list = rows->as_array();
  for (std::size_t r = 0; r < list.size(); ++r) {
    const JsonValue& row = list[r];
    const std::string row_label = fmt::format("{}[{}]", rows_label, r);
    if (!row.is_object()) {
      out.errors.push_back(fmt::format("{} must be an object, got {}", row_label, json_type_name(row)));
      continue;
    }
    const JsonValue* gap = member(row, "gap");
    // gap is optional: absent or null passes, text passes, and any other kind is an error that
    // still lets the columns be checked.
    if (gap && !gap->is_string() && !gap->is_null())
      out.errors.push_back(fmt::format("{}.gap must be a string when provided", row_label));

    const JsonValue* columns = member(row, "columns");
    if (absent_or_null(columns)) {
      out.errors.push_back(fmt::format("{}.columns must be provided", row_label));
      continue;
    }
    if (!columns->is_array()) {
      out.errors.push_back(fmt::format("{}.columns must be an array, got {}", row_label, json_type_name(*columns)));
      continue;
    }
    if (columns->as_array().empty()) {
      out.errors.push_back(fmt::format("{}.columns must contain at least 1 column", row_label));
      continue;
    }
    const JsonArray& column_list = columns->as_array();
    for (std::size_t c = 0; c < column_list.size(); ++c)
      check_column(column_list[c], fmt::format("{}.columns[{}]", row_label, c), source_names, widget_ids, out);
  }
}

}  // namespace

// Messages follow a fixed order: pageId, pageTitle, forbidden fields, the unknown-keys warning,
// data sources, then the rows grid with its widgets.
CheckMessages validate_dashboard_page(const JsonValue& page, const std::string& label) {
  CheckMessages out;

  // A falsy pageId is reported as missing, a truthy non-text by its kind, and text that does not
  // match DASHBOARD_PAGE_ID_PATTERN by its value and the pattern's text.
  const JsonValue* page_id = member(page, "pageId");
  if (!truthy(page_id)) out.errors.push_back(fmt::format("[{}] pageId must be provided", label));
  else if (!page_id->is_string())
    out.errors.push_back(fmt::format("[{}] pageId must be a string, got {}", label, json_type_name(*page_id)));
  else if (!DASHBOARD_PAGE_ID_PATTERN.matches(page_id->as_string()))
    out.errors.push_back(
        fmt::format("[{}] pageId '{}' is invalid for pageType='dashboard'. Must match pattern {} (lowercase letters, "
                    "digits, hyphen; underscore not allowed because pageId becomes the output HTML filename).",
                    label, page_id->as_string(), DASHBOARD_PAGE_ID_PATTERN.text()));

  // Absent, non-text and blank titles all give the same message.
  const JsonValue* title = member(page, "pageTitle");
  if (!title || !title->is_string() || is_blank(title->as_string()))
    out.errors.push_back(fmt::format("[{}] pageTitle must be a non-empty string", label));

  // One error per forbidden key present, in DASHBOARD_FORBIDDEN_FIELDS order rather than page
  // order.
  for (std::string_view key : DASHBOARD_FORBIDDEN_FIELDS)
    if (member(page, key))
      out.errors.push_back(
          fmt::format("[{}] field '{}' is not valid for pageType='dashboard' (CRUD-only field).", label, key));

  // Only an object page is scanned for unrecognized keys, since unrecognized_dashboard_keys reads
  // it with as_object.
  if (page.is_object()) {
    const std::vector<std::string> unknown = unrecognized_dashboard_keys(page);
    if (!unknown.empty())
      out.warnings.push_back(fmt::format(
          "[{}] contains fields not recognized for pageType='dashboard': {}. These will be ignored by the generator.",
          label, fmt::join(unknown, ", ")));
  }

  std::set<std::string> source_names;
  // Data sources must run before the rows, because check_rows hands the names gathered here to
  // every widget.
  check_data_sources(page, label, out, source_names);
  check_rows(page, label, source_names, out);
  return out;
}

}  // namespace mivora
