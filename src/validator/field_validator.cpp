// Field rules of a CRUD page. Messages carry no page label; validate_pages adds it.

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "validator/checks.h"
#include "validator/vocabulary.h"

namespace mivora {

namespace {

// An unsigned value with min at most 0 passes without converting min to unsigned, where a negative
// min such as -1 would wrap to a huge bound. Otherwise unsigned and signed values are compared
// directly, and any non-integer fails.
bool integer_at_least(const JsonValue& v, std::int64_t min) {
  if (v.is_unsigned()) return min <= 0 || v.as_unsigned() >= static_cast<std::uint64_t>(min);
  return v.is_signed() && v.as_signed() >= min;
}

// True only for an object whose source is the text "idgen"; a missing or non-text source, or a
// non-object value, gives false.
bool is_idgen_object(const JsonValue* default_value) {
  if (!default_value || !default_value->is_object()) return false;
  const std::string* source = string_member(*default_value, "source");
  return source && *source == "idgen";
}

// A hidden field shows nothing, so it must bring its own value; false, 0 and objects count.
bool lacks_default_value(const JsonValue* v) {
  // Absent, null, an empty string and an empty array count as missing; every other value, such as
  // "0" or [0], counts as a default.
  if (absent_or_null(v)) return true;
  if (v->is_string()) return v->as_string().empty();
  if (v->is_array()) return v->as_array().empty();
  return false;
}

// Missing name, label and type are reported first. n falls back to "?" so messages still name the
// field when name is absent or not text.
void check_field(const JsonValue& field, CheckMessages& out) {
  const std::string n = name_text(field);

  if (!truthy_member(field, "name")) out.errors.emplace_back("Field does not have a 'name' property");
  if (!truthy_member(field, "label"))
    out.errors.push_back(fmt::format("Field '{}' does not have a 'label' property", n));

  const JsonValue* type = member(field, "type");
  if (!truthy(type)) {
    out.errors.push_back(fmt::format("Field '{}' does not have a 'type' property", n));
  } else if (type->is_string() && !list_contains(VALID_FIELD_TYPES, type->as_string())) {
    out.errors.push_back(fmt::format("Field '{}' has an invalid type: '{}'. Valid types are: {}", n, type->as_string(),
                                     join_words(VALID_FIELD_TYPES)));
  }
  // The rules below read the field's members, so they run only for objects.
  if (!field.is_object()) return;

  const std::string* editor_mode = string_member(field, "editorMode");
  // An empty editorMode is let through here like an absent one.
  if (editor_mode && !editor_mode->empty() && !list_contains(VALID_EDITOR_MODES, *editor_mode))
    out.errors.push_back(fmt::format("Field '{}' has an invalid editorMode: '{}'. Valid modes are: {}", n, *editor_mode,
                                     join_words(VALID_EDITOR_MODES)));

  const JsonValue* default_value = member(field, "defaultValue");
  // The hidden-field warning needs editorMode to be exactly "hidden"; lacks_default_value decides
  // what counts as no default.
  if (editor_mode && *editor_mode == "hidden" && lacks_default_value(default_value))
    out.warnings.push_back(fmt::format("Field '{}' uses editorMode:'hidden' but has no defaultValue", n));

  // The type goes to validate_idgen_default only when it is text, and its errors are moved into
  // this field's errors.
  if (is_idgen_object(default_value))
    for (auto& e : validate_idgen_default(field, n, type ? type->get_string() : nullptr))
      out.errors.push_back(std::move(e));

  if (truthy_member(field, "inTable") && !truthy_member(field, "tableOrder"))
    out.warnings.push_back(fmt::format("Field '{}' has inTable:true but no tableOrder is defined", n));

  if (type && type->is_string() && type->as_string() == "select" && !truthy_member(field, "dataSource"))
    out.warnings.push_back(fmt::format("Field '{}' is of type 'select' but has no dataSource", n));
}

}  // namespace

// A missing or non-array fields member gives no messages. Fields are checked in order, so their
// messages keep array order, and the reservation rule runs last over the whole list.
CheckMessages validate_crud_fields(const JsonValue& page) {
  CheckMessages out;
  const JsonValue* fields = member(page, "fields");
  const JsonArray* list = fields ? fields->get_array() : nullptr;
  if (!list) return out;
  for (const JsonValue& field : *list) check_field(field, out);

  // The back end can hold one reservation per form, so only one field may ask for it.
  const std::vector<std::string> reserving = reserve_field_names(*list);
  // Two reserving fields give one error listing both, e.g. "Found: code, ?" when the second has no
  // name.
  if (reserving.size() >= 2)
    out.errors.push_back(fmt::format("Only one field per page may use defaultValue.reserve=true. Found: {}",
                                     fmt::join(reserving, ", ")));
  return out;
}

// Counts only idgen defaults whose reserve is the boolean true; "true" or 1 do not count here, and
// a non-bool reserve is left to validate_idgen_default.
std::vector<std::string> reserve_field_names(const JsonArray& fields) {
  std::vector<std::string> names;
  for (const JsonValue& field : fields) {
    const JsonValue* dv = member(field, "defaultValue");
    if (!is_idgen_object(dv)) continue;
    const JsonValue* reserve = member(*dv, "reserve");
    if (reserve && reserve->is_bool() && reserve->as_bool()) names.push_back(name_text(field));
  }
  return names;
}

// Requires field to hold a defaultValue, which is dereferenced without a check; check_field calls
// it only after is_idgen_object succeeds. After the mode, resource is checked, then the mode's own
// members, then reserve outside number mode.
std::vector<std::string> validate_idgen_default(const JsonValue& field, const std::string& n, const std::string* type) {
  std::vector<std::string> errors;
  const JsonValue& dv = *member(field, "defaultValue");

  // The first three rules end the check: without a usable type and mode the others mean nothing.
  if (type && !type->empty() && !list_contains(VALID_IDGEN_FIELD_TYPES, *type)) {
    errors.push_back(fmt::format("Field '{}' cannot use IdGen defaultValue with type '{}'. Supported types: {}", n,
                                 *type, join_words(VALID_IDGEN_FIELD_TYPES)));
    return errors;
  }
  const JsonValue* mode_value = member(dv, "mode");
  if (!is_non_empty_string(mode_value)) {
    errors.push_back(fmt::format("Field '{}' defaultValue.mode must be provided when source is 'idgen'", n));
    return errors;
  }
  const std::string& mode = mode_value->as_string();
  if (!list_contains(VALID_IDGEN_MODES, mode)) {
    errors.push_back(fmt::format("Field '{}' defaultValue.mode is invalid: '{}'. Valid modes: {}", n, mode,
                                 join_words(VALID_IDGEN_MODES)));
    return errors;
  }

  const JsonValue* resource = member(dv, "resource");
  if (!truthy(resource))
    errors.push_back(fmt::format("Field '{}' defaultValue.resource must be provided when source is 'idgen'", n));
  else if (!resource->is_string() || resource->as_string().find(':') != std::string::npos)
    errors.push_back(
        fmt::format("Field '{}' defaultValue.resource is invalid: must be a string and must not contain ':'", n));

  if (mode == "pin") {
    const JsonValue* digits = member(dv, "digits");
    if (digits && !integer_in_range(*digits, IDGEN_PIN_DIGITS_RANGE.min, IDGEN_PIN_DIGITS_RANGE.max))
      errors.push_back(fmt::format("Field '{}' defaultValue.digits must be an integer between {} and {}", n,
                                   IDGEN_PIN_DIGITS_RANGE.min, IDGEN_PIN_DIGITS_RANGE.max));
  } else if (mode == "code" || mode == "random" || mode == "serial") {
    // code, random and serial all need a non-empty pattern text.
    if (!is_non_empty_string(member(dv, "pattern")))
      errors.push_back(
          fmt::format("Field '{}' defaultValue.pattern must be a non-empty string when mode is '{}'", n, mode));
  } else if (mode == "number") {
    const JsonValue* format = member(dv, "format");
    if (!truthy(format)) {
      errors.push_back(fmt::format("Field '{}' defaultValue.format must be provided when mode is 'number'", n));
    } else {
      // A non-text format is compared as empty text and shown as '' in the message.
      const std::string text = format->is_string() ? format->as_string() : std::string();
      if (!list_contains(VALID_IDGEN_FORMATS, text))
        errors.push_back(fmt::format("Field '{}' defaultValue.format is invalid: '{}'. Valid formats: {}", n, text,
                                     join_words(VALID_IDGEN_FORMATS)));
    }

    const JsonValue* num_digits = member(dv, "numDigits");
    // numDigits is required in number mode; a present value fails unless int64_value yields an
    // integer inside IDGEN_NUM_DIGITS_RANGE.
    if (absent_or_null(num_digits))
      errors.push_back(fmt::format("Field '{}' defaultValue.numDigits must be provided when mode is 'number'", n));
    else if (!integer_in_range(*num_digits, IDGEN_NUM_DIGITS_RANGE.min, IDGEN_NUM_DIGITS_RANGE.max))
      errors.push_back(fmt::format("Field '{}' defaultValue.numDigits must be an integer between {} and {}", n,
                                   IDGEN_NUM_DIGITS_RANGE.min, IDGEN_NUM_DIGITS_RANGE.max));

    const JsonValue* separator = member(dv, "separator");
    if (!absent_or_null(separator)) {
      // A non-text separator is tested through its compact JSON, so {"a":1} is reported for its
      // ':' while 5 passes.
      const std::string text = separator->is_string() ? separator->as_string() : compact_json(*separator);
      if (text.find(':') != std::string::npos)
        errors.push_back(fmt::format("Field '{}' defaultValue.separator must not contain ':'", n));
    }

    // A non-bool reserve is an error; a reserve of true then requires any present, non-null ttl to
    // be an integer of at least IDGEN_MIN_TTL.
    if (const JsonValue* reserve = member(dv, "reserve")) {
      if (!reserve->is_bool()) {
        errors.push_back(fmt::format("Field '{}' defaultValue.reserve must be a boolean", n));
      } else if (reserve->as_bool()) {
        const JsonValue* ttl = member(dv, "ttl");
        if (!absent_or_null(ttl) && !integer_at_least(*ttl, IDGEN_MIN_TTL))
          errors.push_back(fmt::format("Field '{}' defaultValue.ttl must be an integer >= {} when reserve is true", n,
                                       IDGEN_MIN_TTL));
      }
    }
  }

  // Outside number mode a truthy reserve is an error, while a reserve of false passes.
  if (mode != "number" && truthy_member(dv, "reserve"))
    errors.push_back(fmt::format("Field '{}' defaultValue.reserve is only supported when mode is 'number'", n));
  return errors;
}

}  // namespace mivora
