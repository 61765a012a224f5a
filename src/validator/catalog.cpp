/*
 * Assembles the validator's vocabulary lists and numeric limits into one JSON object. Each section
 * helper builds a JsonObject from the constants of vocabulary.h, word_array copies a word list in
 * its own order, and number and range_object turn limits into unsigned JSON numbers.
 * build_udf_catalog stamps the version first and then adds the four sections. Nothing is read from
 * input, so every call yields the same document.
 */
#include "validator/catalog.h"

#include "validator/vocabulary.h"

namespace mivora {

namespace {

constexpr unsigned UDF_CATALOG_VERSION = 1;

// Reserves exactly one slot per word, then appends each word as a JSON string.
JsonValue word_array(WordList list) {
  JsonArray out;
  out.reserve(list.size());
  for (std::string_view word : list) out.emplace_back(word);
  return out;
}

// Limits are published as JSON unsigned numbers; every published bound is non-negative.
JsonValue number(std::int64_t v) { return JsonValue(static_cast<std::uint64_t>(v)); }

// A range with min 1 and max 12 is written as {"min":1,"max":12}.
JsonValue range_object(const IntRange& range) {
  JsonObject o;
  o.set("min", number(range.min));
  o.set("max", number(range.max));
  return o;
}

JsonValue fields_section() {
  JsonObject o;
  o.set("validFieldTypes", word_array(VALID_FIELD_TYPES));
  o.set("validEditorModes", word_array(VALID_EDITOR_MODES));
  o.set("validIdgenFieldTypes", word_array(VALID_IDGEN_FIELD_TYPES));
  o.set("validIdgenModes", word_array(VALID_IDGEN_MODES));
  o.set("validIdgenFormats", word_array(VALID_IDGEN_FORMATS));
  o.set("validBadgeColors", word_array(VALID_BADGE_COLORS));
  return o;
}

JsonValue navigation_section() {
  JsonObject o;
  o.set("validNavItemTypes", word_array(VALID_NAV_ITEM_TYPES));
  o.set("navMaxDepth", number(NAV_MAX_DEPTH));
  o.set("pageGroupMaxLevels", number(PAGE_GROUP_MAX_LEVELS));
  // The pattern is published as its text, not in a compiled form.
  o.set("pageIdPattern", JsonValue(PAGE_ID_PATTERN.text()));
  return o;
}

JsonValue app_config_section() {
  JsonObject number_format;
  number_format.set("decimalPlaces", range_object(DECIMAL_PLACES_RANGE));

  JsonObject o;
  o.set("requiredFields", word_array(REQUIRED_APP_CONFIG_FIELDS));
  o.set("port", range_object(PORT_RANGE));
  o.set("numberFormat", std::move(number_format));
  return o;
}

JsonValue dashboard_section() {
  JsonObject colspan;
  // COLSPAN_RANGE is spread into min and max beside breakpoints instead of being nested through
  // range_object, so colspan has three members.
  colspan.set("breakpoints", word_array(COLSPAN_BREAKPOINTS));
  colspan.set("min", number(COLSPAN_RANGE.min));
  colspan.set("max", number(COLSPAN_RANGE.max));

  JsonObject o;
  o.set("pageTypes", word_array(VALID_PAGE_TYPES));
  o.set("widgetTypes", word_array(VALID_WIDGET_TYPES));
  o.set("chartEngines", word_array(VALID_CHART_ENGINES));
  o.set("pieShapes", word_array(VALID_PIE_SHAPES));
  o.set("widgetsRequiringFields", word_array(WIDGETS_REQUIRING_FIELDS));
  o.set("widgetsWithoutChart", word_array(WIDGETS_WITHOUT_CHART));
  o.set("dataSourceMethods", word_array(DATA_SOURCE_METHODS));
  o.set("colspan", std::move(colspan));
  o.set("allowedPageFields", word_array(DASHBOARD_ALLOWED_PAGE_FIELDS));
  o.set("forbiddenFields", word_array(DASHBOARD_FORBIDDEN_FIELDS));
  o.set("deprecatedFields", word_array(DEPRECATED_WIDGET_FIELDS));
  return o;
}

}  // namespace

JsonValue build_udf_catalog() {
  JsonObject doc;
  doc.set("udfCatalogVersion", JsonValue(UDF_CATALOG_VERSION));
  doc.set("fields", fields_section());
  doc.set("navigation", navigation_section());
  doc.set("appConfig", app_config_section());
  doc.set("dashboard", dashboard_section());
  return doc;
}

}  // namespace mivora
