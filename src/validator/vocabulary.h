#pragma once

// The fixed vocabulary of the payload validator: accepted values, identifier patterns and
// numeric limits. These are the only copies: the checks read them, and the `catalog`
// command publishes them, so the two can never disagree. Entries and order are part of
// the external interface (messages and the catalog show them in exactly this order).

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace re2 {
class RE2;
}

namespace mivora {

class JsonValue;

using WordList = std::span<const std::string_view>;

// ---- Value lists ---------------------------------------------------------------------

inline constexpr std::array<std::string_view, 8> VALID_FIELD_TYPES = {"checkbox", "date",     "number", "select",
                                                                      "text",     "textarea", "time",   "timestamp"};
inline constexpr std::array<std::string_view, 2> VALID_EDITOR_MODES = {"hidden", "readonly"};
// The words the pages' text-case scripts act on (exact letter case); any other value is ignored.
inline constexpr std::array<std::string_view, 3> VALID_TEXT_CASES = {"uppercase", "lowercase", "initcap"};
inline constexpr std::array<std::string_view, 3> VALID_IDGEN_FIELD_TYPES = {"number", "text", "textarea"};
inline constexpr std::array<std::string_view, 5> VALID_IDGEN_MODES = {"code", "number", "pin", "random", "serial"};
inline constexpr std::array<std::string_view, 4> VALID_IDGEN_FORMATS = {"text", "yyyy", "yyyymm", "yyyymmdd"};
inline constexpr std::array<std::string_view, 5> VALID_BADGE_COLORS = {"danger", "info", "primary", "success",
                                                                       "warning"};
inline constexpr std::array<std::string_view, 3> VALID_NAV_ITEM_TYPES = {"group", "page", "separator"};
inline constexpr std::array<std::string_view, 4> REQUIRED_APP_CONFIG_FIELDS = {"appName", "appCode", "plugin",
                                                                               "apiBaseUrl"};
inline constexpr std::array<std::string_view, 2> VALID_PAGE_TYPES = {"crud", "dashboard"};
inline constexpr std::array<std::string_view, 7> VALID_WIDGET_TYPES = {"column",   "bar",      "pie", "area",
                                                                       "mini-bar", "progress", "list"};
inline constexpr std::array<std::string_view, 2> VALID_CHART_ENGINES = {"amcharts", "apexcharts"};
inline constexpr std::array<std::string_view, 4> VALID_PIE_SHAPES = {"donut", "pie", "semi-donut", "semi-pie"};
inline constexpr std::array<std::string_view, 4> WIDGETS_REQUIRING_FIELDS = {"column", "bar", "pie", "area"};
inline constexpr std::array<std::string_view, 2> WIDGETS_WITHOUT_CHART = {"progress", "list"};
inline constexpr std::array<std::string_view, 2> DATA_SOURCE_METHODS = {"GET", "POST"};
inline constexpr std::array<std::string_view, 6> COLSPAN_BREAKPOINTS = {"base", "sm", "md", "lg", "xl", "xxl"};
inline constexpr std::array<std::string_view, 9> DASHBOARD_ALLOWED_PAGE_FIELDS = {
    "dataSources", "pageGroup", "pageIcon", "pageId", "pageSubject", "pageSubtitle", "pageTitle", "pageType", "rows"};
inline constexpr std::array<std::string_view, 10> DASHBOARD_FORBIDDEN_FIELDS = {
    "apiPath", "primaryKey",      "displayField", "fields",      "fieldRows",
    "details", "workflowActions", "workflow",     "fieldStates", "features"};
inline constexpr std::array<std::string_view, 2> DEPRECATED_WIDGET_FIELDS = {"chart.library", "chart.orientation"};
// Used by the widget checks only; the catalog does not publish these two.
inline constexpr std::array<std::string_view, 3> CHART_FORMAT_KEYS = {"decimalPlaces", "prefix", "suffix"};
inline constexpr std::array<std::string_view, 4> CHART_FORMAT_LOCATIONS = {"dataLabel", "tooltip", "xAxis", "yAxis"};

// A `chart` key that was removed, with the `chart.format` location and key replacing it.
struct RemovedChartField {
  std::string_view key;
  std::string_view location;
  std::string_view replacement;
};
inline constexpr std::array<RemovedChartField, 5> REMOVED_CHART_FIELDS = {{
    {"tooltipPrefix", "tooltip", "prefix"},
    {"tooltipSuffix", "tooltip", "suffix"},
    {"xAxisSuffix", "xAxis", "suffix"},
    {"yAxisPrefix", "yAxis", "prefix"},
    {"yAxisSuffix", "yAxis", "suffix"},
}};

// ---- Numeric limits (all inclusive) -----------------------------------------------------

struct IntRange {
  std::int64_t min;
  std::int64_t max;
  bool contains(std::int64_t v) const { return v >= min && v <= max; }
};

inline constexpr IntRange PORT_RANGE = {1, 65535};
inline constexpr IntRange DECIMAL_PLACES_RANGE = {0, 20};
inline constexpr IntRange COLSPAN_RANGE = {1, 12};
inline constexpr IntRange IDGEN_NUM_DIGITS_RANGE = {1, 12};
inline constexpr IntRange IDGEN_PIN_DIGITS_RANGE = {4, 12};
inline constexpr std::int64_t IDGEN_MIN_TTL = 10;
inline constexpr int NAV_MAX_DEPTH = 3;
inline constexpr int PAGE_GROUP_MAX_LEVELS = 2;

// ---- Identifier patterns ----------------------------------------------------------------

inline constexpr std::string_view PAGE_ID_PATTERN_TEXT = "^[a-zA-Z0-9_-]+$";
inline constexpr std::string_view DASHBOARD_PAGE_ID_PATTERN_TEXT = "^[a-z][a-z0-9-]*$";
inline constexpr std::string_view WIDGET_ID_PATTERN_TEXT = "^[a-z][a-z0-9_-]*$";

// A pattern compiled as the program starts, before any run has used memory, and shared, read
// only, from then on. Compiled later, in the middle of a run that has no memory left, the
// regular-expression library would leave a broken line of its own on standard error.
class IdentifierPattern {
 public:
  IdentifierPattern(std::string_view name, std::string_view text);
  ~IdentifierPattern();
  IdentifierPattern(const IdentifierPattern&) = delete;
  IdentifierPattern& operator=(const IdentifierPattern&) = delete;
  std::string_view text() const { return text_; }
  // Whole-text match; a trailing line break, a blank or a non-ASCII letter fails.
  bool matches(std::string_view s) const;

 private:
  std::string_view text_;
  struct RegexDeleter {
    void operator()(const re2::RE2* re) const;
  };
  std::unique_ptr<const re2::RE2, RegexDeleter> regex_;
};

extern const IdentifierPattern PAGE_ID_PATTERN;
extern const IdentifierPattern DASHBOARD_PAGE_ID_PATTERN;
extern const IdentifierPattern WIDGET_ID_PATTERN;

// ---- Words used in messages ----------------------------------------------------------------

bool list_contains(WordList list, std::string_view word);
// Entries separated by ", ", unquoted: "crud, dashboard".
std::string join_words(WordList list);
// "['donut', 'pie']"; "[]" for no entries. Quotes inside entries are not escaped.
std::string format_quoted_list(WordList list);

// The kind name of a value in messages: NoneType, bool, int, float, str, list, dict.
std::string_view json_type_name(const JsonValue& v);

}  // namespace mivora
