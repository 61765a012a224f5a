#pragma once

// The values templates compute with. A Value is small (16 bytes) and cheap to copy: numbers
// and booleans are held inline, texts, sequences, maps, macros and loop states are shared
// objects with a (single-threaded) reference count, so passing a value around never copies
// its contents. Values are immutable once built, except namespaces, which exist to be
// assigned to; a namespace lives as long as the render that made it (see Namespace below).
//
// Kinds and how they print (the plain text form):
//   undefined  ""            a missing variable, attribute or item; chainable
//   none       "none"
//   bool       "true" / "false"
//   int        decimal      signed 64-bit, or unsigned 64-bit above the signed range
//   float      the environment's float format (shortest round-trip by default)
//   string     itself       may carry the "safe" mark: it is never HTML-escaped again; held
//                           in a shared object, or borrowed from a std::string that outlives
//                           the value (see borrowed_string)
//   list       ["a", 1]
//   map        {"a": 1}     keys are texts held in ascending byte order
//   namespace, macro, loop, function: descriptive placeholders

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mivora::template_engine {

enum class ValueKind : std::uint8_t {
  Undefined,
  None,
  Bool,
  Int,     // fits int64
  BigInt,  // unsigned, above INT64_MAX
  Float,
  String,
  List,
  Map,
  Namespace,
  Macro,
  Loop,
  Function,
};

// Base of the shared objects behind a Value.
struct Object {
  std::uint32_t refs = 0;
  virtual ~Object() = default;
};

struct StringObject;
struct ListObject;
struct MapObject;
struct NamespaceObject;
struct MacroObject;
struct LoopObject;
struct FunctionObject;

class Value {
 public:
  Value() noexcept : kind_(ValueKind::Undefined), safe_(false), borrowed_(false), i_(0) {}
  Value(const Value& o) noexcept : kind_(o.kind_), safe_(o.safe_), borrowed_(o.borrowed_), i_(o.i_) { retain(); }
  Value(Value&& o) noexcept : kind_(o.kind_), safe_(o.safe_), borrowed_(o.borrowed_), i_(o.i_) {
    o.kind_ = ValueKind::Undefined;
  }
  Value& operator=(const Value& o) noexcept {
    Value tmp(o);
    swap(tmp);
    return *this;
  }
  Value& operator=(Value&& o) noexcept {
    Value tmp(std::move(o));
    swap(tmp);
    return *this;
  }
  ~Value() { release(); }
  void swap(Value& o) noexcept {
    std::swap(kind_, o.kind_);
    std::swap(safe_, o.safe_);
    std::swap(borrowed_, o.borrowed_);
    std::swap(i_, o.i_);
  }

  // --- making values
  static Value undefined() { return Value(); }
  static Value none() { return Value(ValueKind::None); }
  static Value from_bool(bool b);
  static Value from_int(std::int64_t i);
  static Value from_uint(std::uint64_t u);
  static Value from_float(double d);
  static Value from_string(std::string s, bool safe = false);
  static Value from_string_view(std::string_view s, bool safe = false);
  // A string value that refers to `s` instead of copying it: no allocation, no copy. `s` must
  // outlive the value and every copy of it, and must not change meanwhile. For the values a
  // caller converts from data it keeps unchanged for as long as it renders with them.
  static Value borrowed_string(const std::string& s);
  static Value from_list(std::vector<Value> items);
  // Keys must be string values; sorts them and keeps the last value of a repeated key.
  static Value from_map(std::vector<std::pair<Value, Value>> entries);
  // For callers that already hold the entries sorted by key without repeats.
  static Value from_sorted_map(std::vector<std::pair<Value, Value>> entries);
  // The same, moving the elements out of a range the caller keeps (no vector needed).
  static Value from_list_moving(std::span<Value> items);
  static Value from_sorted_map_moving(std::span<std::pair<Value, Value>> entries);
  static Value from_namespace(NamespaceObject* ns);
  static Value from_object(ValueKind kind, Object* obj);

  // --- inspecting
  ValueKind kind() const { return kind_; }
  bool is_undefined() const { return kind_ == ValueKind::Undefined; }
  bool is_none() const { return kind_ == ValueKind::None; }
  bool is_bool() const { return kind_ == ValueKind::Bool; }
  bool is_integer() const { return kind_ == ValueKind::Int || kind_ == ValueKind::BigInt; }
  bool is_number() const { return is_integer() || kind_ == ValueKind::Float; }
  bool is_string() const { return kind_ == ValueKind::String; }
  bool is_list() const { return kind_ == ValueKind::List; }
  bool is_map() const { return kind_ == ValueKind::Map; }
  bool is_safe() const { return safe_; }

  bool as_bool() const { return b_; }
  std::int64_t as_int() const { return i_; }   // kind Int
  std::uint64_t as_big() const { return u_; }  // kind BigInt
  double as_float() const { return f_; }
  // Any number (bool counts as 0/1) as a double.
  double to_double() const;
  std::string_view str() const;                // kind String
  std::span<const Value> items() const;        // kind List; empty for other kinds
  const MapObject& map() const;                // kind Map
  NamespaceObject* ns() const { return ns_; }  // kind Namespace
  Object* object() const { return obj_; }      // kinds held as shared objects

  // The same string marked safe (no copy of the text).
  Value as_safe() const {
    Value v(*this);
    if (v.kind_ == ValueKind::String) v.safe_ = true;
    return v;
  }

  // Truthiness: undefined, none, false, 0, 0.0, "" and empty lists and maps are false.
  bool truthy() const;
  // Number of characters (code points) of a string, items of a list, entries of a map;
  // 0 for undefined. Nothing for kinds without a length.
  std::optional<std::size_t> length() const;

  // a.b: map key, namespace attribute, loop attribute; undefined otherwise (never a method).
  Value attr(std::string_view name) const;
  // a[b]: map key, list or string index (negative counts from the end), else attr().
  Value item(const Value& key) const;

  // 0 for scalars, 1 for a flat list or map, and so on.
  std::uint32_t nesting_depth() const;

  // "none", "int", "string", ... for error messages.
  const char* kind_name() const;

 private:
  explicit Value(ValueKind k) : kind_(k), safe_(false), borrowed_(false), i_(0) {}
  bool counted() const { return kind_ >= ValueKind::String && kind_ != ValueKind::Namespace && !borrowed_; }
  void retain() noexcept {
    if (counted()) ++obj_->refs;
  }
  void release() noexcept {
    if (counted() && --obj_->refs == 0) delete obj_;
  }

  ValueKind kind_;
  bool safe_;
  bool borrowed_;  // a string held by `text_`, not counted
  union {
    bool b_;
    std::int64_t i_;
    std::uint64_t u_;
    double f_;
    Object* obj_;
    NamespaceObject* ns_;
    const std::string* text_;
  };
};

// The text lives in the same allocation as the object (one malloc per string value).
struct StringObject final : Object {
  std::size_t size;
  char* data() { return reinterpret_cast<char*>(this + 1); }
  const char* data() const { return reinterpret_cast<const char*>(this + 1); }
  static StringObject* create(std::string_view text);
  static void operator delete(void* p) { ::operator delete(p); }

 private:
  explicit StringObject(std::size_t n) : size(n) {}
};

// Lists and maps know how deeply they nest, so the evaluator can refuse to build values
// deeper than its printing and comparing code can walk without exhausting the stack.
// Both keep their elements in the same allocation as the object.
struct ListObject final : Object {
  std::span<Value> items;
  std::uint32_t depth = 1;
  static ListObject* create(std::span<Value> items_to_move);
  ~ListObject() override { std::destroy(items.begin(), items.end()); }
  static void operator delete(void* p) { ::operator delete(p); }
};

struct MapObject final : Object {
  std::uint32_t depth = 1;
  // Sorted by key text (byte order), no repeats; keys are string values.
  std::span<std::pair<Value, Value>> entries;
  const Value* find(std::string_view key) const;
  static MapObject* create(std::span<std::pair<Value, Value>> entries_to_move);
  ~MapObject() override { std::destroy(entries.begin(), entries.end()); }
  static void operator delete(void* p) { ::operator delete(p); }
};

// Assignable attributes ({% set ns.x = 1 %}). Owned by the render that created it and freed
// when that render ends, so a namespace that ends up holding itself leaks nothing.
struct NamespaceObject {
  std::vector<std::pair<std::string, Value>> attrs;  // sorted by name
  const Value* find(std::string_view key) const;
  void set(std::string_view key, Value v);
};

// The state of one for loop, seen through `loop`.
struct LoopObject final : Object {
  std::size_t index0 = 0;
  std::size_t length = 0;
};

// A callable global. The evaluator runs them itself: namespace() needs the render's
// ownership of namespaces.
enum class BuiltinFunction : std::uint8_t { Range, Namespace };
struct FunctionObject final : Object {
  BuiltinFunction which;
  explicit FunctionObject(BuiltinFunction w) : which(w) {}
};

// Whether two texts are equal: the size and the first byte settle most mismatches of the short
// names that templates look up, and the rest is compared a word at a time, in line.
inline bool same_text(std::string_view a, std::string_view b) {
  const std::size_t n = a.size();
  if (b.size() != n) return false;
  if (n == 0) return true;
  if (a[0] != b[0]) return false;
  if (n < 8) {
    for (std::size_t i = 1; i < n; ++i)
      if (a[i] != b[i]) return false;
    return true;
  }
  std::uint64_t x, y;
  for (std::size_t i = 0; i + 8 <= n; i += 8) {
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    if (x != y) return false;
  }
  std::memcpy(&x, a.data() + n - 8, 8);
  std::memcpy(&y, b.data() + n - 8, 8);
  return x == y;
}

// Byte order of two texts, deciding on the first byte in line when it differs.
inline bool text_less(std::string_view a, std::string_view b) {
  if (!a.empty() && !b.empty() && a[0] != b[0])
    return static_cast<unsigned char>(a[0]) < static_cast<unsigned char>(b[0]);
  return a < b;
}

// Deep equality with the template language's rules: numbers compare by value across kinds
// (1 == 1.0, true == 1), texts by bytes, lists and maps element by element.
bool values_equal(const Value& a, const Value& b);

inline std::string_view Value::str() const {
  if (borrowed_) return *text_;
  const auto* o = static_cast<const StringObject*>(obj_);
  return {o->data(), o->size};
}

// Writes the plain text form of a value (see the table at the top). Floats use `fmt_float`.
using FloatFormatter = void (*)(std::string& out, double d);
void append_value_text(std::string& out, const Value& v, FloatFormatter fmt_float);

// The default float format: shortest text that reads back, ".0" on whole numbers.
void append_float_default(std::string& out, double d);

}  // namespace mivora::template_engine
