// Checks of one dashboard widget: identity, type, texts, data-source reference, chart
// engine and chart options, including the chart keys that were deprecated or removed.

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "core/unicode_text.h"
#include "validator/checks.h"
#include "validator/vocabulary.h"

namespace mivora {

namespace {

// True only when the pointer is set and names a listed widget type that is not in
// WIDGETS_WITHOUT_CHART. With the lists as they stand, that means column, bar, pie, area and
// mini-bar. A null pointer makes this and is_chartless_type both false, so a widget with no usable
// widgetType gets neither branch of the engine check.
bool is_chart_type(const std::string* wt) {
  return wt && list_contains(VALID_WIDGET_TYPES, *wt) && !list_contains(WIDGETS_WITHOUT_CHART, *wt);
}
// True for progress and list. It does not look at VALID_WIDGET_TYPES; it does not need to, because
// both words are also in that list.
bool is_chartless_type(const std::string* wt) { return wt && list_contains(WIDGETS_WITHOUT_CHART, *wt); }

// A shape that is not a string, as the message shows it.
std::string shape_text(const JsonValue& shape) {
  // Booleans are printed in the message's own spelling, True or False, so a shape of true reads
  // "invalid chart.shape 'True'". Every other non-string value is printed as compact JSON.
  if (shape.is_bool()) return shape.as_bool() ? "True" : "False";
  return compact_json(shape);
}

// Callers pass only semi-pie or semi-donut. semi-pie falls back to pie, and every other input,
// semi-donut included, falls back to donut.
std::string_view semi_circle_fallback(std::string_view shape) {
  return shape == "semi-pie" ? std::string_view("pie") : std::string_view("donut");
}

// The branches stop at the first failure, so an id reaches widget_ids only after it has passed the
// pattern. Missing, non-string or malformed ids are never registered and cannot set off duplicate
// messages later. try_emplace keeps the label of the first holder, so a third copy of an id still
// names where it was first defined.
void check_widget_id(const JsonValue& widget, const std::string& label, WidgetIdRegister& widget_ids,
                     CheckMessages& out) {
  const JsonValue* id = member(widget, "widgetId");
  if (!truthy(id)) {
    out.errors.push_back(fmt::format("{}.widgetId must be provided", label));
  } else if (!id->is_string()) {
    out.errors.push_back(fmt::format("{}.widgetId must be a string, got {}", label, json_type_name(*id)));
  } else if (!WIDGET_ID_PATTERN.matches(id->as_string())) {
    out.errors.push_back(fmt::format(
        "{}.widgetId '{}' is invalid. Must match pattern {} (lowercase letters, digits, hyphen, underscore; "
        "must start with a letter).",
        label, id->as_string(), WIDGET_ID_PATTERN.text()));
  } else if (auto [it, inserted] = widget_ids.try_emplace(id->as_string(), label); !inserted) {
    out.errors.push_back(fmt::format(
        "{}.widgetId '{}' is duplicated; first defined at {}. widgetId must be unique within a single dashboard page.",
        label, id->as_string(), it->second));
  }
}

// The donut branch must come before the list check. "donut" is not in VALID_WIDGET_TYPES, so
// without it the removed type would only get the generic invalid message. The message names the
// widget by its resolved id, or "?" when there is none, not by label. A non-string type is shown
// as compact JSON, so 5 prints as "widgetType '5' is invalid".
void check_widget_type(const JsonValue& widget, const std::string& label, const std::string& id, CheckMessages& out) {
  const JsonValue* type = member(widget, "widgetType");
  if (!truthy(type)) {
    out.errors.push_back(fmt::format("{}.widgetType must be provided", label));
  } else if (type->is_string() && type->as_string() == "donut") {
    out.errors.push_back(fmt::format(
        "Widget '{}' uses removed widgetType 'donut'. Use widgetType 'pie' with chart.shape='donut' instead. "
        "For inner-radius control, set chart.innerRadius (e.g., '50%').",
        id));
  } else if (!type->is_string() || !list_contains(VALID_WIDGET_TYPES, type->as_string())) {
    out.errors.push_back(fmt::format("{}.widgetType '{}' is invalid. Valid types: {}", label,
                                     type->is_string() ? type->as_string() : compact_json(*type),
                                     join_words(VALID_WIDGET_TYPES)));
  }
}

void check_texts_and_source(const JsonValue& widget, const std::string& label,
                            const std::set<std::string>& source_names, CheckMessages& out) {
  const JsonValue* title = member(widget, "title");
  // A missing or null title and a blank string both get the non-empty message. Any other
  // non-string value, such as a number, gets the type message instead.
  if (absent_or_null(title) || (title->is_string() && is_blank(title->as_string())))
    out.errors.push_back(fmt::format("{}.title must be a non-empty string", label));
  else if (!title->is_string())
    out.errors.push_back(fmt::format("{}.title must be a string, got {}", label, json_type_name(*title)));

  const JsonValue* subtitle = member(widget, "subtitle");
  // A null subtitle is accepted like an absent one; only other non-string kinds are errors.
  if (subtitle && !subtitle->is_string() && !subtitle->is_null())
    out.errors.push_back(
        fmt::format("{}.subtitle must be a string when provided, got {}", label, json_type_name(*subtitle)));

  const JsonValue* source = member(widget, "dataSource");
  if (!truthy(source)) {
    out.errors.push_back(fmt::format("{}.dataSource must be provided", label));
  } else if (!source->is_string()) {
    // The page's names are checked only when the page declared some. With an empty set, any string
    // dataSource passes.
    out.errors.push_back(fmt::format("{}.dataSource must be a string, got {}", label, json_type_name(*source)));
  } else if (!source_names.empty() && !source_names.contains(source->as_string())) {
    // std::set iterates in byte order, which is the order the list is printed in.
    out.errors.push_back(fmt::format("{}.dataSource '{}' is not found in page.dataSources. Available: {}", label,
                                     source->as_string(), fmt::join(source_names, ", ")));
  }
}

// For chart types the checks run in order: missing or blank engine, then a non-string engine, then
// a string not in VALID_CHART_ENGINES. The allowed values in the messages are written out in
// apexcharts-then-amcharts order, not read from the list. For progress or list, any engine that is
// not null is an error, even a valid name. Types that are unknown or absent get no engine check.
void check_chart_engine(const JsonValue& widget, const std::string& id, const std::string* wt, CheckMessages& out) {
  const JsonValue* engine = member(widget, "chartEngine");
  if (is_chart_type(wt)) {
    if (absent_or_null(engine) || (engine->is_string() && is_blank(engine->as_string())))
      out.errors.push_back(fmt::format(
          "Widget '{}' (widgetType: {}) requires field 'chartEngine'. Allowed values: 'apexcharts', 'amcharts'.", id,
          *wt));
    else if (!engine->is_string())
      out.errors.push_back(
          fmt::format("Widget '{}' has invalid chartEngine value of type {}. Allowed values: 'apexcharts', 'amcharts'.",
                      id, json_type_name(*engine)));
    else if (!list_contains(VALID_CHART_ENGINES, engine->as_string()))
      out.errors.push_back(
          fmt::format("Widget '{}' has invalid chartEngine '{}'. Allowed values: 'apexcharts', 'amcharts'.", id,
                      engine->as_string()));
  } else if (is_chartless_type(wt) && !absent_or_null(engine)) {
    // This branch is reached only when is_chartless_type is true, which means wt is set, so
    // dereferencing it here is guarded.
    out.errors.push_back(fmt::format(
        "Widget '{}' (widgetType: {}) does not support 'chartEngine'. Remove the field for non-chart widget types.", id,
        *wt));
  }
}

// These checks look only at whether each key exists, whatever its value. They run for every object
// chart before validate_widget looks at widgetType, so they fire even when the type is missing.
void check_old_chart_keys(const JsonValue& chart, const std::string& id, CheckMessages& out) {
  if (member(chart, "library"))
    out.errors.push_back(fmt::format(
        "Widget '{}' uses deprecated field 'chart.library'. Move the value to top-level 'chartEngine' field. "
        "Example: change 'chart.library: amcharts' to 'chartEngine: amcharts' (sibling of widgetType).",
        id));
  if (member(chart, "orientation"))
    out.errors.push_back(fmt::format(
        "Widget '{}' uses deprecated field 'chart.orientation'. Use widgetType 'column' for vertical bars or "
        "'bar' for horizontal bars instead.",
        id));
  // Each removed key that is present gives one error. For example, tooltipPrefix produces "Use
  // 'chart.format.tooltip.prefix' instead". The positional arguments {0} to {3} let the key,
  // location and replacement appear twice, in both the advice and the example.
  for (const RemovedChartField& removed : REMOVED_CHART_FIELDS)
    if (member(chart, removed.key))
      out.errors.push_back(fmt::format(
          "Widget '{0}' uses removed chart field 'chart.{1}'. Use 'chart.format.{2}.{3}' instead. Example: change "
          "'chart.{1}: \"Rp \"' to 'chart.format.{2}.{3}: \"Rp \"'.",
          id, removed.key, removed.location, removed.replacement));
}

void check_shape(const JsonValue& widget, const JsonValue& chart, const std::string& id, const std::string& wt,
                 CheckMessages& out) {
  const JsonValue* shape = member(chart, "shape");
  // For any type but pie, having a shape key is itself the error, even if its value is null.
  if (wt != "pie") {
    if (shape)
      out.errors.push_back(fmt::format(
          "Widget '{}' (widgetType: {}) does not support 'chart.shape'. Field is only valid for widgetType 'pie'.", id,
          wt));
    return;
  }
  // Built once and shared by both messages: "['donut', 'pie', 'semi-donut', 'semi-pie']".
  const std::string allowed = format_quoted_list(VALID_PIE_SHAPES);
  if (absent_or_null(shape) || (shape->is_string() && is_blank(shape->as_string()))) {
    out.errors.push_back(
        fmt::format("Widget '{}' (widgetType: pie) requires chart.shape. Allowed values: {}.", id, allowed));
    return;
  }
  if (!shape->is_string() || !list_contains(VALID_PIE_SHAPES, shape->as_string())) {
    out.errors.push_back(fmt::format("Widget '{}' has invalid chart.shape '{}'. Allowed values: {}.", id,
                                     shape->is_string() ? shape->as_string() : shape_text(*shape), allowed));
    return;
  }
  const std::string& s = shape->as_string();
  const std::string* engine = string_member(widget, "chartEngine");
  // This is only a warning, because the shape is valid. A missing or non-string chartEngine skips
  // it; check_chart_engine has already reported those cases.
  if ((s == "semi-pie" || s == "semi-donut") && engine && *engine == "apexcharts")
    out.warnings.push_back(fmt::format(
        "Widget '{}' uses chart.shape='{}' with chartEngine='apexcharts'. ApexCharts does not natively support "
        "semi-circle pie; runtime will fallback to '{}'. Use chartEngine='amcharts' for native semi-circle support.",
        id, s, semi_circle_fallback(s)));
}

// Each key is judged on its own. Unknown keys are warnings and are ignored. decimalPlaces must be
// an integer from 0 to 20. Out of range, it reports the number: 25 gives "got 25". Not an integer,
// it reports the kind: "2" gives "got str" and 2.5 gives "got float". prefix and suffix must be
// strings.
void check_format_location(const std::string& label, const std::string& location, const JsonValue& settings,
                           CheckMessages& out) {
  if (!settings.is_object()) {
    out.errors.push_back(fmt::format("{}.chart.format.{} must be an object when provided, got {}", label, location,
                                     json_type_name(settings)));
    return;
  }
  for (const auto& [key, value] : settings.as_object()) {
    if (!list_contains(CHART_FORMAT_KEYS, key)) {
      out.warnings.push_back(
          fmt::format("{}.chart.format.{} has unknown key '{}' and will be ignored. Allowed keys: {}.", label, location,
                      key, format_quoted_list(CHART_FORMAT_KEYS)));
    } else if (key == "decimalPlaces") {
      if (!integer_in_range(value, DECIMAL_PLACES_RANGE.min, DECIMAL_PLACES_RANGE.max))
        out.errors.push_back(
            fmt::format("{}.chart.format.{}.decimalPlaces must be an integer between {} and {}, got {}", label,
                        location, DECIMAL_PLACES_RANGE.min, DECIMAL_PLACES_RANGE.max,
                        value.is_integer() ? integer_text(value) : std::string(json_type_name(value))));
    } else if (!value.is_string()) {
      out.errors.push_back(fmt::format("{}.chart.format.{}.{} must be a string when provided, got {}", label, location,
                                       key, json_type_name(value)));
    }
  }
}

void check_format(const JsonValue& chart, const std::string& label, const std::string& id, const std::string& wt,
                  CheckMessages& out) {
  // A format object is optional; when it is absent there is nothing to check.
  const JsonValue* format = member(chart, "format");
  if (!format) return;
  // Chartless types are rejected before the object check. So a progress widget with format "x"
  // gets only the "does not support" error, not a second type error.
  if (is_chartless_type(&wt)) {
    out.errors.push_back(fmt::format(
        "Widget '{}' (widgetType: {}) does not support 'chart.format'. Remove the field for non-chart widget types.",
        id, wt));
    return;
  }
  if (!format->is_object()) {
    out.errors.push_back(
        fmt::format("{}.chart.format must be an object when provided, got {}", label, json_type_name(*format)));
    return;
  }
  for (const auto& [location, settings] : format->as_object()) {
    // Unknown locations are listed unquoted through join_words, while unknown keys list the
    // allowed keys quoted through format_quoted_list.
    if (!list_contains(CHART_FORMAT_LOCATIONS, location))
      out.warnings.push_back(
          fmt::format("{}.chart.format.{} is an unknown format location and will be ignored. Allowed locations: {}",
                      label, location, join_words(CHART_FORMAT_LOCATIONS)));
    else check_format_location(label, location, settings, out);
  }
}

}  // namespace

// Every message for one widget is collected and returned; the checks do not stop at the first one.
// widget_ids is shared across the calls for one page, so duplicate detection spans widgets, and
// the order of the calls decides which label counts as "first defined". A non-object widget yields
// a single error and nothing else is checked.
CheckMessages validate_widget(const JsonValue& widget, const std::string& label,
                              const std::set<std::string>& data_source_names, WidgetIdRegister& widget_ids) {
  CheckMessages out;
  if (!widget.is_object()) {
    out.errors.push_back(fmt::format("{} must be an object, got {}", label, json_type_name(widget)));
    return out;
  }

  const JsonValue* id_value = member(widget, "widgetId");
  // Messages that name a widget by id use "?" when widgetId is not a non-empty string. An id that
  // fails the pattern is still used here as it stands.
  const std::string id = is_non_empty_string(id_value) ? id_value->as_string() : std::string("?");
  // This may be null. Every check further down that needs the type tests the pointer first.
  const std::string* wt = string_member(widget, "widgetType");

  check_widget_id(widget, label, widget_ids, out);
  check_widget_type(widget, label, id, out);
  check_texts_and_source(widget, label, data_source_names, out);

  const JsonValue* chart_value = member(widget, "chart");
  // A chart is required only for chart types. A chart that is present but not an object is an
  // error for every type.
  if (is_chart_type(wt) && absent_or_null(chart_value))
    out.errors.push_back(fmt::format("{}.chart must be provided for widgetType='{}'", label, *wt));
  else if (!absent_or_null(chart_value) && !chart_value->is_object())
    out.errors.push_back(fmt::format("{}.chart must be an object, got {}", label, json_type_name(*chart_value)));
  // chart is null for an absent, null or non-object value, so the chart checks below only ever see
  // an object.
  const JsonValue* chart = chart_value && chart_value->is_object() ? chart_value : nullptr;

  const JsonValue* display = member(widget, "display");
  if (display && !display->is_object() && !display->is_null())
    out.errors.push_back(
        fmt::format("{}.display must be an object when provided, got {}", label, json_type_name(*display)));

  check_chart_engine(widget, id, wt, out);

  // Without an object chart there is nothing more to check. The engine check above has already run
  // either way.
  if (!chart) return out;
  check_old_chart_keys(*chart, id, out);
  // The deprecated-key errors are reported even when widgetType is missing. The checks that depend
  // on the type need a string type and stop here.
  if (!wt) return out;

  // xField and yField are required for column, bar, pie and area. mini-bar is a chart type but is
  // not in this list, so it needs neither.
  if (list_contains(WIDGETS_REQUIRING_FIELDS, *wt)) {
    if (!truthy_member(*chart, "xField"))
      out.errors.push_back(fmt::format("{}.chart.xField must be provided for widgetType='{}'", label, *wt));
    if (!truthy_member(*chart, "yField"))
      out.errors.push_back(fmt::format("{}.chart.yField must be provided for widgetType='{}'", label, *wt));
  }
  check_shape(widget, *chart, id, *wt, out);
  check_format(*chart, label, id, *wt, out);
  return out;
}

}  // namespace mivora
