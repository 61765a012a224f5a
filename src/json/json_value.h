#pragma once

// The JSON value tree that holds payloads, app-config.json, plugin.json and manifests.
//
// Objects keep their members in insertion order; looking a member up is by exact key;
// erasing a member moves the object's last member into its place (swap-remove), which is
// observable in the order of later output. Numbers keep the kind the reader gave them:
// unsigned (written without fraction or exponent, not negative), signed (negative integer)
// or float (anything with a fraction or an exponent, or too big for 64 bits): "8080.0" is a
// float and 8080 is not.

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace mivora {

class JsonValue;
using JsonArray = std::vector<JsonValue>;

enum class JsonKind { Null, Bool, Unsigned, Signed, Float, String, Array, Object };

class JsonObject {
 public:
  using Member = std::pair<std::string, JsonValue>;
  using iterator = std::vector<Member>::iterator;
  using const_iterator = std::vector<Member>::const_iterator;

  JsonObject() = default;
  JsonObject(std::initializer_list<Member> members);

  std::size_t size() const;
  bool empty() const;

  // nullptr when absent.
  const JsonValue* find(std::string_view key) const;
  JsonValue* find(std::string_view key);
  bool contains(std::string_view key) const { return find(key) != nullptr; }

  // Replaces the value in place when the key exists, else appends the member.
  JsonValue& set(std::string key, JsonValue value);
  // The member's value, appended as null when absent.
  JsonValue& operator[](std::string_view key);
  // Swap-remove: the last member takes the erased member's place. False when absent.
  bool erase(std::string_view key);

  // Appends without looking for the key first: for builders (the reader) that already know
  // the key is new. A repeated key here would make lookups see only the first member.
  JsonValue& append_unique(std::string key, JsonValue value);
  // The same for a whole run of members, moved in once: the reader's way to fill an object
  // whose keys it has already made distinct.
  void append_unique(std::move_iterator<std::vector<Member>::iterator> first,
                     std::move_iterator<std::vector<Member>::iterator> last);
  // The value of the member at `index` (insertion order); the index must be in range.
  JsonValue& value_at(std::size_t index);
  const JsonValue& value_at(std::size_t index) const;
  void reserve(std::size_t n);

  iterator begin();
  iterator end();
  const_iterator begin() const;
  const_iterator end() const;
  const std::vector<Member>& members() const { return members_; }

  bool operator==(const JsonObject& other) const;

 private:
  std::vector<Member> members_;
};

class JsonValue {
 public:
  JsonValue() = default;  // null
  JsonValue(std::nullptr_t) {}
  JsonValue(bool b) : v_(b) {}
  // Integers: non-negative values are held as unsigned, negative ones as signed, the
  // same choice the reader makes.
  template <class I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>, int> = 0>
  JsonValue(I i) {
    if constexpr (std::is_signed_v<I>) {
      if (i < 0) {
        v_ = static_cast<std::int64_t>(i);
        return;
      }
    }
    v_ = static_cast<std::uint64_t>(i);
  }
  JsonValue(double d) : v_(d) {}
  JsonValue(const char* s) : v_(std::string(s)) {}
  JsonValue(std::string s) : v_(std::move(s)) {}
  JsonValue(std::string_view s) : v_(std::string(s)) {}
  JsonValue(JsonArray a) : v_(std::move(a)) {}
  JsonValue(JsonObject o) : v_(std::move(o)) {}

  // Explicit kinds, for code that must build a signed number that is not negative.
  static JsonValue make_signed(std::int64_t i);

  JsonKind kind() const { return static_cast<JsonKind>(v_.index()); }
  bool is_null() const { return kind() == JsonKind::Null; }
  bool is_bool() const { return kind() == JsonKind::Bool; }
  bool is_unsigned() const { return kind() == JsonKind::Unsigned; }
  bool is_signed() const { return kind() == JsonKind::Signed; }
  bool is_float() const { return kind() == JsonKind::Float; }
  bool is_integer() const { return is_unsigned() || is_signed(); }
  bool is_number() const { return is_integer() || is_float(); }
  bool is_string() const { return kind() == JsonKind::String; }
  bool is_array() const { return kind() == JsonKind::Array; }
  bool is_object() const { return kind() == JsonKind::Object; }

  // Unchecked access: the kind must match.
  bool as_bool() const { return std::get<bool>(v_); }
  std::uint64_t as_unsigned() const { return std::get<std::uint64_t>(v_); }
  std::int64_t as_signed() const { return std::get<std::int64_t>(v_); }
  double as_float() const { return std::get<double>(v_); }
  const std::string& as_string() const { return std::get<std::string>(v_); }
  std::string& as_string() { return std::get<std::string>(v_); }
  const JsonArray& as_array() const { return std::get<JsonArray>(v_); }
  JsonArray& as_array() { return std::get<JsonArray>(v_); }
  const JsonObject& as_object() const { return std::get<JsonObject>(v_); }
  JsonObject& as_object() { return std::get<JsonObject>(v_); }

  // Checked access: nullptr when the kind differs.
  const std::string* get_string() const { return std::get_if<std::string>(&v_); }
  const JsonArray* get_array() const { return std::get_if<JsonArray>(&v_); }
  const JsonObject* get_object() const { return std::get_if<JsonObject>(&v_); }
  JsonArray* get_array() { return std::get_if<JsonArray>(&v_); }
  JsonObject* get_object() { return std::get_if<JsonObject>(&v_); }

  // A member of an object; nullptr when this is not an object or the key is absent.
  const JsonValue* get(std::string_view key) const;
  JsonValue* get(std::string_view key);

  // The number as a double (any number kind); 0 for non-numbers.
  double number_as_double() const;
  // The number when it is an integer that fits int64 (unsigned values above INT64_MAX do not).
  std::optional<std::int64_t> int64_value() const;

  // Deep equality; numbers of different kinds are never equal (1 != 1.0), except that an
  // unsigned and a signed integer compare by value.
  bool operator==(const JsonValue& other) const;

 private:
  std::variant<std::monostate, bool, std::uint64_t, std::int64_t, double, std::string, JsonArray, JsonObject> v_;
};

// JsonObject's inline members need JsonValue complete (clang instantiates them eagerly).
inline std::size_t JsonObject::size() const { return members_.size(); }
inline bool JsonObject::empty() const { return members_.empty(); }
inline void JsonObject::reserve(std::size_t n) { members_.reserve(n); }
inline JsonObject::iterator JsonObject::begin() { return members_.begin(); }
inline JsonObject::iterator JsonObject::end() { return members_.end(); }
inline JsonObject::const_iterator JsonObject::begin() const { return members_.begin(); }
inline JsonObject::const_iterator JsonObject::end() const { return members_.end(); }

// The truthiness rule for payload flags: null is false, a boolean is itself, a number is
// true when non-zero, a string, array or object when non-empty.
bool is_truthy(const JsonValue& v);

// A shared immutable null for lookups that want a reference.
const JsonValue& json_null();

}  // namespace mivora
