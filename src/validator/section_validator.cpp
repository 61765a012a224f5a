// Checks of a CRUD page's optional sections: fieldRows, details, workflowActions,
// fieldStates. A missing section is never reported.

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <set>
#include <string_view>
#include <unordered_set>

#include "validator/checks.h"
#include "validator/vocabulary.h"

namespace mivora {

namespace {

// Returns the array only when `v` exists, is an array and holds at least one element, so callers
// treat a missing, non-array or empty section alike as absent.
const JsonArray* non_empty_array(const JsonValue* v) {
  const JsonArray* a = v ? v->get_array() : nullptr;
  return a && !a->empty() ? a : nullptr;
}

// Views into the page: the names are only looked up, and copying them cost more than the
// lookups on a payload of many pages.
std::unordered_set<std::string_view> field_names(const JsonValue& page) {
  // The views point into the page's own strings, so the set must not outlive `page`; fields
  // without a string name are skipped, and repeated names collapse into one entry.
  std::unordered_set<std::string_view> names;
  const JsonValue* fields = member(page, "fields");
  if (const JsonArray* list = fields ? fields->get_array() : nullptr)
    for (const JsonValue& field : *list)
      if (const std::string* name = string_member(field, "name")) names.insert(*name);
  return names;
}

// Empty strings and non-strings add nothing, so a blank cell in fieldRows never counts as a
// reference.
void insert_if_non_empty_string(const JsonValue* v, std::set<std::string>& into) {
  if (is_non_empty_string(v)) into.insert(v->as_string());
}

// Gives the name used in detail message prefixes: "detail[2]" for the third detail when detailId
// is absent, "None" for null, the text for a string, and the compact JSON text of any other value.
std::string detail_name(const JsonValue& detail, std::size_t index) {
  const JsonValue* id = member(detail, "detailId");
  if (!id) return fmt::format("detail[{}]", index);
  if (id->is_null()) return "None";
  if (id->is_string()) return id->as_string();
  return compact_json(*id);
}

// A missing or empty field list is one error and ends the check; otherwise name, label and type
// are checked independently, so one field can give up to three errors.
void check_detail_fields(const JsonValue& detail, const std::string& prefix, std::vector<std::string>& errors) {
  const JsonArray* fields = non_empty_array(member(detail, "fields"));
  if (!fields) {
    errors.push_back(fmt::format("{} fields must be provided and cannot be empty", prefix));
    return;
  }
  for (const JsonValue& field : *fields) {
    const std::string n = name_text(field);
    if (!truthy_member(field, "name"))
      errors.push_back(fmt::format("{} field does not have a 'name' property", prefix));
    if (!truthy_member(field, "label"))
      errors.push_back(fmt::format("{} field '{}' does not have a 'label' property", prefix, n));
    const JsonValue* type = member(field, "type");
    // A falsy type is reported as missing; only a string type is compared with VALID_FIELD_TYPES.
    if (!truthy(type)) errors.push_back(fmt::format("{} field '{}' does not have a 'type' property", prefix, n));
    else if (type->is_string() && !list_contains(VALID_FIELD_TYPES, type->as_string()))
      errors.push_back(fmt::format("{} field '{}' has an invalid type: '{}'", prefix, n, type->as_string()));
  }
}

}  // namespace

// Warnings only: fields placed in no row are reported, except those with editorMode 'hidden', and
// so are row entries that name no defined field.
std::vector<std::string> validate_field_rows(const JsonValue& page) {
  std::vector<std::string> warnings;
  const JsonValue* rows = member(page, "fieldRows");
  // A falsy fieldRows means there is no row layout, so there is nothing to compare.
  if (!truthy(rows)) return warnings;

  const JsonValue* features = member(page, "features");
  const std::string* layout = features ? string_member(*features, "fieldLayout") : nullptr;
  // With a horizontal layout the rows are not used, so this single warning replaces both
  // cross-checks.
  if (layout && *layout == "horizontal") {
    warnings.emplace_back(
        "fieldRows is defined but will be ignored because features.fieldLayout is set to 'horizontal'");
    return warnings;
  }
  // A truthy fieldRows that is not an array gets no warning.
  if (!rows->is_array()) return warnings;

  // A std::set keeps the referenced names in byte order, so the message never depends on
  // the order in which rows were written.
  std::set<std::string> referenced;
  for (const JsonValue& row : rows->as_array()) {
    // Two row shapes are read: an object with a `fields` array of names, e.g. {"fields": ["a",
    // "b"]}, or a bare array whose cells are names or objects with a name, e.g. ["a", {"name":
    // "b"}]. A row of any other shape references nothing.
    if (const JsonValue* row_fields = member(row, "fields"); row_fields && row_fields->is_array()) {
      for (const JsonValue& name : row_fields->as_array()) insert_if_non_empty_string(&name, referenced);
    } else if (row.is_array()) {
      for (const JsonValue& cell : row.as_array()) {
        insert_if_non_empty_string(&cell, referenced);
        if (cell.is_object()) insert_if_non_empty_string(member(cell, "name"), referenced);
      }
    }
  }

  const std::unordered_set<std::string_view> defined = field_names(page);
  std::vector<std::string> unreferenced;
  const JsonValue* fields_value = member(page, "fields");
  if (const JsonArray* fields = fields_value ? fields_value->get_array() : nullptr) {
    for (const JsonValue& field : *fields) {
      const std::string* name = string_member(field, "name");
      const std::string* mode = string_member(field, "editorMode");
      // Unreferenced names are listed in the order of `fields`; a hidden field is not expected in
      // any row, so it is left out.
      if (name && !(mode && *mode == "hidden") && !referenced.contains(*name)) unreferenced.push_back(*name);
    }
  }
  if (!unreferenced.empty())
    warnings.push_back(
        fmt::format("The following fields are defined in 'fields' but are not referenced in 'fieldRows' and will "
                    "not be rendered in the form: {}. Add them to 'fieldRows' to make them visible, or set "
                    "editorMode:'hidden' if they are intentionally excluded from the form.",
                    fmt::join(unreferenced, ", ")));

  std::vector<std::string> undefined;
  // Walking the std::set gives the undefined names in byte order, e.g. rows naming "b" and then
  // "a" report "a, b".
  for (const auto& name : referenced)
    if (!defined.contains(name)) undefined.push_back(name);
  if (!undefined.empty())
    warnings.push_back(
        fmt::format("fieldRows references fields that are not defined in 'fields': {}", fmt::join(undefined, ", ")));
  return warnings;
}

// Every entry of a non-empty details array gets all three checks, so one detail can yield several
// errors.
std::vector<std::string> validate_details(const JsonValue& page, const std::string& label) {
  std::vector<std::string> errors;
  const JsonArray* details = non_empty_array(member(page, "details"));
  if (!details) return errors;
  for (std::size_t i = 0; i < details->size(); ++i) {
    const JsonValue& detail = (*details)[i];
    // Because the prefix uses detail_name, a detail without a detailId is still located by index,
    // e.g. "[Orders].details[detail[1]]".
    const std::string prefix = fmt::format("[{}].details[{}]", label, detail_name(detail, i));
    if (!truthy_member(detail, "detailId")) errors.push_back(fmt::format("{} detailId must be provided", prefix));
    if (!truthy_member(detail, "primaryKey")) errors.push_back(fmt::format("{} primaryKey must be provided", prefix));
    check_detail_fields(detail, prefix, errors);
  }
  return errors;
}

// A detail row's lookup takes its address from dataSource.url alone, while a page field
// names its lookup by `resource`. A detail field written like a page field therefore sends
// its lookup to API_BASE_URL + '/' and its select stays empty, with nothing said at
// generation: hence a warning (the payload still generates as written).
std::vector<std::string> validate_detail_lookups(const JsonValue& page, const std::string& label) {
  std::vector<std::string> warnings;
  const JsonArray* details = non_empty_array(member(page, "details"));
  if (!details) return warnings;
  for (std::size_t i = 0; i < details->size(); ++i) {
    const JsonValue& detail = (*details)[i];
    const JsonValue* fields = member(detail, "fields");
    const JsonArray* list = fields ? fields->get_array() : nullptr;
    // A detail whose fields is not an array is skipped; validate_details already reports it as
    // missing or empty.
    if (!list) continue;
    for (const JsonValue& field : *list) {
      // Only a select with an api data source makes a lookup request.
      const std::string* type = string_member(field, "type");
      const JsonValue* source = member(field, "dataSource");
      const std::string* source_type = source ? string_member(*source, "type") : nullptr;
      if (!type || *type != "select" || !source_type || *source_type != "api") continue;
      // A non-empty url is taken as the address as written; its content is not checked.
      if (is_non_empty_string(member(*source, "url"))) continue;

      std::string message = fmt::format(
          "[{}].details[{}] field '{}' has a dataSource of type 'api' without a 'url': a detail lookup "
          "takes its address only from dataSource.url, so this one would be sent to the bare API base "
          "(API_BASE_URL + '/')",
          label, detail_name(detail, i), name_text(field));
      const JsonValue* resource = member(*source, "resource");
      // When the source also names a resource, the message suggests a url, e.g. resource
      // "customers" gives "Set url to 'customers/lookup'".
      if (is_non_empty_string(resource)) message += fmt::format(". Set url to '{}/lookup'", resource->as_string());
      warnings.push_back(std::move(message));
    }
  }
  return warnings;
}

// Errors and warnings together; nothing is checked unless workflowActions is a non-empty array.
CheckMessages validate_workflow_actions(const JsonValue& page, const std::string& label) {
  CheckMessages out;
  const JsonArray* actions = non_empty_array(member(page, "workflowActions"));
  if (!actions) return out;

  const JsonValue* workflow = member(page, "workflow");
  // Reported once for the page, not once per action.
  if (!workflow || !truthy_member(*workflow, "statusField"))
    out.errors.push_back(
        fmt::format("[{}] workflow.statusField must be provided when workflowActions is defined", label));

  const std::unordered_set<std::string_view> fields = field_names(page);
  // insert returns false on a repeat, so every copy after the first gives one duplicate error,
  // e.g. ids a, a, a give two.
  std::set<std::string> action_ids;
  for (std::size_t k = 0; k < actions->size(); ++k) {
    const JsonValue& action = (*actions)[k];
    // Built only for a message: most actions have none.
    const auto prefix = [&] { return fmt::format("[{}].workflowActions[{}]", label, k); };

    const JsonValue* id = member(action, "actionId");
    if (is_non_empty_string(id)) {
      if (!action_ids.insert(id->as_string()).second)
        out.errors.push_back(fmt::format("{} actionId '{}' is duplicated", prefix(), id->as_string()));
    } else {
      out.errors.push_back(fmt::format("{} actionId must be provided", prefix()));
    }

    if (!truthy_member(action, "label")) out.errors.push_back(fmt::format("{} label must be provided", prefix()));

    const JsonValue* api = member(action, "api");
    // A truthy api that is not an object, or an object with neither a truthy endpoint nor a truthy
    // payload, gets the endpoint error; either member alone satisfies the check.
    if (!truthy(api)) out.errors.push_back(fmt::format("{} api must be provided", prefix()));
    else if (!api->is_object() || (!truthy_member(*api, "endpoint") && !truthy_member(*api, "payload")))
      out.errors.push_back(fmt::format("{} api.endpoint must be provided", prefix()));

    const JsonValue* confirm = member(action, "confirm");
    // An empty or non-object confirm is skipped; only summary entries whose field is a non-empty
    // string are compared with the page's fields, and a miss is a warning.
    if (confirm && confirm->is_object() && !confirm->as_object().empty()) {
      const JsonValue* summary = member(*confirm, "summary");
      if (summary && summary->is_array()) {
        for (const JsonValue& entry : summary->as_array()) {
          const JsonValue* field = member(entry, "field");
          if (is_non_empty_string(field) && !fields.contains(field->as_string()))
            out.warnings.push_back(
                fmt::format("{} confirm.summary references field '{}' which is not found in 'fields'", prefix(),
                            field->as_string()));
        }
      }
    }
  }
  return out;
}

// Each entry needs a truthy `when`; `state` is checked only when it is a non-empty string, so a
// missing or non-string state passes.
std::vector<std::string> validate_field_states(const JsonValue& page, const std::string& label) {
  std::vector<std::string> errors;
  const JsonArray* states = non_empty_array(member(page, "fieldStates"));
  if (!states) return errors;
  for (std::size_t s = 0; s < states->size(); ++s) {
    const JsonValue& entry = (*states)[s];
    const std::string prefix = fmt::format("[{}].fieldStates[{}]", label, s);
    if (!truthy_member(entry, "when")) errors.push_back(fmt::format("{} when must be provided", prefix));
    const JsonValue* state = member(entry, "state");
    // The comparison is exact and case-sensitive, so "Hidden" is reported as invalid.
    if (is_non_empty_string(state) && state->as_string() != "readonly" && state->as_string() != "hidden")
      errors.push_back(
          fmt::format("{} state is invalid: '{}'. Use 'readonly' or 'hidden'", prefix, state->as_string()));
  }
  return errors;
}

// An export filter's name becomes part of a JavaScript variable, an element id and a
// single-quoted literal in the page's export script, so only identifier characters may pass.
std::vector<std::string> validate_export_filters(const JsonValue& page, const std::string& label) {
  // A missing exportFeatures or a non-array filters gives no errors; filters without a string name
  // are skipped.
  std::vector<std::string> errors;
  const JsonValue* features = member(page, "exportFeatures");
  const JsonValue* filters = features ? member(*features, "filters") : nullptr;
  const JsonArray* list = filters ? filters->get_array() : nullptr;
  if (!list) return errors;
  for (std::size_t k = 0; k < list->size(); ++k) {
    const std::string* name = string_member((*list)[k], "name");
    // Filter names are held to PAGE_ID_PATTERN, the pattern used for page ids, and the message
    // quotes that pattern's text.
    if (name && !PAGE_ID_PATTERN.matches(*name))
      errors.push_back(
          fmt::format("[{}].exportFeatures.filters[{}] name '{}' is invalid. Must match pattern {} (letters, digits, "
                      "hyphen, underscore only)",
                      label, k, *name, PAGE_ID_PATTERN.text()));
  }
  return errors;
}

}  // namespace mivora
