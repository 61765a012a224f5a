/*
 * JsonObject keeps its members as a vector of key and value pairs searched from the front, so
 * lookups cost one pass and the first match wins. set and operator[] look a key up before
 * appending, append_unique appends without looking, and erase swap-removes. JsonValue is a variant
 * whose alternative index is read as its JsonKind, and its get goes through get_object and then
 * find. Integer equality spans the unsigned and signed kinds by value, and json_null hands out one
 * shared null.
 */
#include "json/json_value.h"

#include <cstring>
#include <limits>

namespace mivora {

JsonObject::JsonObject(std::initializer_list<Member> members) {
  // Going through set means a repeated key keeps its first position and takes its last value:
  // {{"a",1},{"a",2}} gives one member "a" holding 2.
  for (const auto& m : members) set(m.first, m.second);
}

namespace {

// Lookups are by short keys among a handful of members: the size and the first byte settle
// almost every mismatch before any call to compare the rest.
inline bool same_key(const std::string& member, std::string_view key) {
  // The empty test comes before the byte test so that an empty key is never indexed; sizes already
  // matched, so both are empty there.
  return member.size() == key.size() &&
         (key.empty() || (member[0] == key[0] && std::memcmp(member.data(), key.data(), key.size()) == 0));
}

}  // namespace

const JsonValue* JsonObject::find(std::string_view key) const {
  // Returns the first match, which is what makes a repeated key from append_unique hide the later
  // member.
  for (const auto& m : members_)
    if (same_key(m.first, key)) return &m.second;
  return nullptr;
}

JsonValue* JsonObject::find(std::string_view key) {
  for (auto& m : members_)
    if (same_key(m.first, key)) return &m.second;
  return nullptr;
}

JsonValue& JsonObject::set(std::string key, JsonValue value) {
  // An existing key keeps its place in the order; only its value changes.
  if (JsonValue* existing = find(key)) {
    *existing = std::move(value);
    return *existing;
  }
  members_.emplace_back(std::move(key), std::move(value));
  return members_.back().second;
}

JsonValue& JsonObject::append_unique(std::string key, JsonValue value) {
  members_.emplace_back(std::move(key), std::move(value));
  return members_.back().second;
}

void JsonObject::append_unique(std::move_iterator<std::vector<Member>::iterator> first,
                               std::move_iterator<std::vector<Member>::iterator> last) {
  // One insert at the end moves the whole run, without the per-key search that set would do.
  members_.insert(members_.end(), first, last);
}

JsonValue& JsonObject::value_at(std::size_t index) { return members_[index].second; }
const JsonValue& JsonObject::value_at(std::size_t index) const { return members_[index].second; }

JsonValue& JsonObject::operator[](std::string_view key) {
  if (JsonValue* existing = find(key)) return *existing;
  // A missing key is appended as null and a reference to it is returned, so a read through
  // operator[] grows the object.
  members_.emplace_back(std::string(key), JsonValue());
  return members_.back().second;
}

bool JsonObject::erase(std::string_view key) {
  for (std::size_t i = 0; i < members_.size(); ++i) {
    if (members_[i].first == key) {
      // Swap-remove: erasing "a" from a, b, c leaves c, b. The check skips moving the last member
      // onto itself when the last member is the one erased.
      if (i + 1 != members_.size()) members_[i] = std::move(members_.back());
      members_.pop_back();
      return true;
    }
  }
  return false;
}

// Compares members pair by pair in order, so the same members in another order are not equal.
bool JsonObject::operator==(const JsonObject& other) const { return members_ == other.members_; }

JsonValue JsonValue::make_signed(std::int64_t i) {
  JsonValue v;
  // Stores int64 directly, even for a value of 0 or more, bypassing the constructor's choice of
  // unsigned.
  v.v_ = i;
  return v;
}

const JsonValue* JsonValue::get(std::string_view key) const {
  const JsonObject* o = get_object();
  return o ? o->find(key) : nullptr;
}

JsonValue* JsonValue::get(std::string_view key) {
  JsonObject* o = get_object();
  return o ? o->find(key) : nullptr;
}

double JsonValue::number_as_double() const {
  switch (kind()) {
    case JsonKind::Unsigned: return static_cast<double>(as_unsigned());
    case JsonKind::Signed: return static_cast<double>(as_signed());
    case JsonKind::Float: return as_float();
    default: return 0.0;
  }
}

std::optional<std::int64_t> JsonValue::int64_value() const {
  if (is_signed()) return as_signed();
  // 2^63 as unsigned is above INT64_MAX and gives nullopt.
  if (is_unsigned() && as_unsigned() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
    return static_cast<std::int64_t>(as_unsigned());
  return std::nullopt;
}

bool JsonValue::operator==(const JsonValue& other) const {
  // For unsigned 5 against make_signed(5), both give 5 and compare equal. If either value is an
  // unsigned above INT64_MAX, one side is nullopt and the result is false. Same-kind pairs, and
  // pairs such as 1 against 1.0, fall through to the variant comparison, which checks the
  // alternative first.
  if (is_integer() && other.is_integer() && kind() != other.kind()) {
    // A signed value is always negative when it came from the reader, but make_signed may
    // hold a non-negative one.
    const auto a = int64_value();
    return a && a == other.int64_value();
  }
  return v_ == other.v_;
}

bool is_truthy(const JsonValue& v) {
  switch (v.kind()) {
    case JsonKind::Null: return false;
    case JsonKind::Bool: return v.as_bool();
    case JsonKind::Unsigned: return v.as_unsigned() != 0;
    case JsonKind::Signed: return v.as_signed() != 0;
    case JsonKind::Float: return v.as_float() != 0.0;
    case JsonKind::String: return !v.as_string().empty();
    case JsonKind::Array: return !v.as_array().empty();
    case JsonKind::Object: return !v.as_object().empty();
  }
  return false;
}

const JsonValue& json_null() {
  // A function-local static, built once on first use and shared by every caller.
  static const JsonValue null;
  return null;
}

}  // namespace mivora
