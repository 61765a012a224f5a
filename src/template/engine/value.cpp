/*
 * Builds and reads template values: scalars live inside Value, while strings, lists and maps are
 * single allocations holding a header followed by their data, shared through a reference count
 * taken in from_object. Lists and maps record how deeply they nest as they are built, and from_map
 * sorts maps by key text and drops duplicate keys before storing them. Lookups use that order, and
 * equality compares map entries position by position. truthy, length, attr and item read values
 * and answer a default Value for a missing key or index, while values_equal and append_value_text
 * define equality and printed text.
 */
#include "template/engine/value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <new>

namespace mivora::template_engine {

namespace {

// Orders entries by key text alone, so entries with equal keys compare equal and keep their input
// order under a stable sort.
bool key_less(const std::pair<Value, Value>& a, const std::pair<Value, Value>& b) {
  return text_less(a.first.str(), b.first.str());
}

// Binary search by byte order of the key text, for map entries (Value keys) and namespace
// attributes (string keys); entries must already be ordered by key.
template <class Entries>
auto find_sorted(Entries& entries, std::string_view key) {
  auto it = std::lower_bound(entries.begin(), entries.end(), key, [](const auto& e, std::string_view k) {
    if constexpr (std::is_same_v<std::decay_t<decltype(e.first)>, Value>) return e.first.str() < k;
    else return std::string_view(e.first) < k;
  });
  return it;
}

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx): "é" is two bytes and length
// 1.
std::size_t utf8_length(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

Value Value::from_bool(bool b) {
  Value v(ValueKind::Bool);
  v.i_ = 0;
  v.b_ = b;
  return v;
}

Value Value::from_int(std::int64_t i) {
  Value v(ValueKind::Int);
  v.i_ = i;
  return v;
}

// Only values above INT64_MAX become BigInt, so a BigInt is always larger than any Int; truthy and
// values_equal rely on this. from_uint(5) gives Int 5.
Value Value::from_uint(std::uint64_t u) {
  if (u <= static_cast<std::uint64_t>(INT64_MAX)) return from_int(static_cast<std::int64_t>(u));
  Value v(ValueKind::BigInt);
  v.u_ = u;
  return v;
}

Value Value::from_float(double d) {
  Value v(ValueKind::Float);
  v.f_ = d;
  return v;
}

// Adds this Value to obj's reference count.
Value Value::from_object(ValueKind kind, Object* obj) {
  Value v(kind);
  v.obj_ = obj;
  ++obj->refs;
  return v;
}

// One allocation holds the object with its text bytes right after it; memcpy is skipped for empty
// text, whose data pointer may be null.
StringObject* StringObject::create(std::string_view text) {
  void* mem = ::operator new(sizeof(StringObject) + text.size());
  auto* o = new (mem) StringObject(text.size());
  if (!text.empty()) std::memcpy(o->data(), text.data(), text.size());
  return o;
}

Value Value::from_string_view(std::string_view s, bool safe) {
  Value v = from_object(ValueKind::String, StringObject::create(s));
  v.safe_ = safe;
  return v;
}

Value Value::from_string(std::string s, bool safe) { return from_string_view(s, safe); }

// Keeps only a pointer to s and copies nothing, so s must outlive this Value and every copy of it.
Value Value::borrowed_string(const std::string& s) {
  Value v(ValueKind::String);
  v.borrowed_ = true;
  v.text_ = &s;
  return v;
}

Value Value::from_list(std::vector<Value> items) { return from_list_moving(items); }

// Moves the items into a new ListObject, then sets depth to one more than the deepest item:
// scalars count 0, so [1, 2] has depth 1 and [[1], 2] depth 2.
Value Value::from_list_moving(std::span<Value> items) {
  auto* o = ListObject::create(items);
  for (const auto& item : o->items) o->depth = std::max(o->depth, item.nesting_depth() + 1);
  return from_object(ValueKind::List, o);
}

Value Value::from_map(std::vector<std::pair<Value, Value>> entries) {
  // Stable sort, then keep the last of each run of equal keys. Maps are mostly small
  // (payload objects): insertion sort needs no buffer and no calls.
  if (entries.size() <= 32) {
    // Moves an entry left only past strictly greater keys, so equal keys keep their input order.
    for (std::size_t i = 1; i < entries.size(); ++i) {
      if (!key_less(entries[i], entries[i - 1])) continue;
      auto moving = std::move(entries[i]);
      std::size_t j = i;
      while (j > 0 && key_less(moving, entries[j - 1])) {
        entries[j] = std::move(entries[j - 1]);
        --j;
      }
      entries[j] = std::move(moving);
    }
  } else {
    std::stable_sort(entries.begin(), entries.end(), key_less);
  }
  std::vector<std::pair<Value, Value>> unique;
  unique.reserve(entries.size());
  // Equal keys are adjacent after sorting and each overwrites the one before, so the last given
  // wins: b:1, a:2, b:3 becomes a:2, b:3.
  for (auto& e : entries) {
    if (!unique.empty() && unique.back().first.str() == e.first.str()) unique.back() = std::move(e);
    else unique.push_back(std::move(e));
  }
  return from_sorted_map(std::move(unique));
}

Value Value::from_sorted_map(std::vector<std::pair<Value, Value>> entries) { return from_sorted_map_moving(entries); }

// Expects entries already sorted by key text with no duplicates and checks neither; from_map
// arranges both before calling it.
Value Value::from_sorted_map_moving(std::span<std::pair<Value, Value>> entries) {
  auto* o = MapObject::create(entries);
  for (const auto& e : o->entries) o->depth = std::max(o->depth, e.second.nesting_depth() + 1);
  return from_object(ValueKind::Map, o);
}

// Stores the pointer without changing any count, unlike from_object.
Value Value::from_namespace(NamespaceObject* ns) {
  Value v(ValueKind::Namespace);
  v.ns_ = ns;
  return v;
}

// Non-numbers give 0.0; BigInt values above 2^53 round to the nearest double.
double Value::to_double() const {
  switch (kind_) {
    case ValueKind::Bool: return b_ ? 1.0 : 0.0;
    case ValueKind::Int: return static_cast<double>(i_);
    case ValueKind::BigInt: return static_cast<double>(u_);
    case ValueKind::Float: return f_;
    default: return 0.0;
  }
}

// Empty for anything but a list, so callers may iterate without checking the kind.
std::span<const Value> Value::items() const {
  if (kind_ != ValueKind::List) return {};
  return static_cast<const ListObject*>(obj_)->items;
}

// Items are move-constructed into raw storage right after the header, leaving the source elements
// moved-from.
ListObject* ListObject::create(std::span<Value> items) {
  void* mem = ::operator new(sizeof(ListObject) + sizeof(Value) * items.size());
  auto* o = new (mem) ListObject();
  auto* data = reinterpret_cast<Value*>(reinterpret_cast<char*>(mem) + sizeof(ListObject));
  std::uninitialized_move(items.begin(), items.end(), data);
  o->items = std::span<Value>(data, items.size());
  return o;
}

MapObject* MapObject::create(std::span<std::pair<Value, Value>> entries) {
  using Entry = std::pair<Value, Value>;
  void* mem = ::operator new(sizeof(MapObject) + sizeof(Entry) * entries.size());
  auto* o = new (mem) MapObject();
  auto* data = reinterpret_cast<Entry*>(reinterpret_cast<char*>(mem) + sizeof(MapObject));
  std::uninitialized_move(entries.begin(), entries.end(), data);
  o->entries = std::span<Entry>(data, entries.size());
  return o;
}

// Unchecked: valid only when the kind is Map.
const MapObject& Value::map() const { return *static_cast<const MapObject*>(obj_); }

// BigInt is always true because it is never zero; namespaces, macros, loops and functions are
// always true.
bool Value::truthy() const {
  switch (kind_) {
    case ValueKind::Undefined:
    case ValueKind::None: return false;
    case ValueKind::Bool: return b_;
    case ValueKind::Int: return i_ != 0;
    case ValueKind::BigInt: return true;
    case ValueKind::Float: return f_ != 0.0;
    case ValueKind::String: return !str().empty();
    case ValueKind::List: return !items().empty();
    case ValueKind::Map: return !map().entries.empty();
    default: return true;
  }
}

// Strings count characters, not bytes; undefined has length 0, while numbers, booleans and none
// have no length.
std::optional<std::size_t> Value::length() const {
  switch (kind_) {
    case ValueKind::Undefined: return 0;
    case ValueKind::String: return utf8_length(str());
    case ValueKind::List: return items().size();
    case ValueKind::Map: return map().entries.size();
    case ValueKind::Namespace: return ns_->attrs.size();
    default: return std::nullopt;
  }
}

Value Value::attr(std::string_view name) const {
  switch (kind_) {
    case ValueKind::Map:
      if (const Value* v = map().find(name)) return *v;
      return {};
    case ValueKind::Namespace:
      if (const Value* v = ns_->find(name)) return *v;
      return {};
    // Computed from index0 and length on each read: with index0 2 and length 5, index is 3,
    // revindex 3, revindex0 2 and last false.
    case ValueKind::Loop: {
      auto* l = static_cast<const LoopObject*>(obj_);
      auto n = static_cast<std::int64_t>(l->index0);
      auto len = static_cast<std::int64_t>(l->length);
      if (name == "index") return from_int(n + 1);
      if (name == "index0") return from_int(n);
      if (name == "first") return from_bool(n == 0);
      if (name == "last") return from_bool(n + 1 == len);
      if (name == "length") return from_int(len);
      if (name == "revindex") return from_int(len - n);
      if (name == "revindex0") return from_int(len - n - 1);
      return {};
    }
    default: return {};
  }
}

// A string key looks up like attr, so `m["k"]` and `m.k` agree; integer and boolean keys index
// lists and strings, counting negative indices from the end, and any other key or container gives
// a default Value.
Value Value::item(const Value& key) const {
  if (key.kind_ == ValueKind::String) return attr(key.str());
  if (key.kind_ == ValueKind::Int || key.kind_ == ValueKind::Bool) {
    std::int64_t i = key.kind_ == ValueKind::Bool ? key.b_ : key.i_;
    if (kind_ == ValueKind::List) {
      auto v = items();
      auto n = static_cast<std::int64_t>(v.size());
      if (i < 0) i += n;
      if (i < 0 || i >= n) return {};
      return v[static_cast<std::size_t>(i)];
    }
    if (kind_ == ValueKind::String) {
      // Index by character, not byte.
      std::string_view s = str();
      // Start offset of each character: for "aé" they are [0, 1], so index -1 becomes 1 and yields
      // bytes 1 to 3, which is "é".
      std::vector<std::size_t> starts;
      for (std::size_t p = 0; p < s.size(); ++p)
        if ((static_cast<unsigned char>(s[p]) & 0xC0) != 0x80) starts.push_back(p);
      auto n = static_cast<std::int64_t>(starts.size());
      if (i < 0) i += n;
      if (i < 0 || i >= n) return {};
      std::size_t b = starts[static_cast<std::size_t>(i)];
      std::size_t e =
          static_cast<std::size_t>(i) + 1 < starts.size() ? starts[static_cast<std::size_t>(i) + 1] : s.size();
      return from_string(std::string(s.substr(b, e - b)));
    }
  }
  return {};
}

std::uint32_t Value::nesting_depth() const {
  if (kind_ == ValueKind::List) return static_cast<const ListObject*>(obj_)->depth;
  if (kind_ == ValueKind::Map) return static_cast<const MapObject*>(obj_)->depth;
  return 0;
}

// Int and BigInt share the name "int"; the final return covers values outside the enumeration.
const char* Value::kind_name() const {
  switch (kind_) {
    case ValueKind::Undefined: return "undefined";
    case ValueKind::None: return "none";
    case ValueKind::Bool: return "bool";
    case ValueKind::Int:
    case ValueKind::BigInt: return "int";
    case ValueKind::Float: return "float";
    case ValueKind::String: return "string";
    case ValueKind::List: return "list";
    case ValueKind::Map: return "map";
    case ValueKind::Namespace: return "namespace";
    case ValueKind::Macro: return "macro";
    case ValueKind::Loop: return "loop";
    case ValueKind::Function: return "function";
  }
  return "value";
}

const Value* MapObject::find(std::string_view key) const {
  if (entries.size() <= 12) {
    // Small maps: a scan that mostly decides on length and first byte beats a binary
    // search of full comparisons.
    for (const auto& e : entries) {
      if (same_text(e.first.str(), key)) return &e.second;
    }
    return nullptr;
  }
  // Larger maps use binary search, which needs entries sorted by key text.
  auto it = find_sorted(entries, key);
  if (it != entries.end() && it->first.str() == key) return &it->second;
  return nullptr;
}

const Value* NamespaceObject::find(std::string_view key) const {
  auto it = find_sorted(attrs, key);
  if (it != attrs.end() && it->first == key) return &it->second;
  return nullptr;
}

// Inserts at the lower bound so attrs stays sorted, or replaces the value when the key is already
// there.
void NamespaceObject::set(std::string_view key, Value v) {
  auto it = find_sorted(attrs, key);
  if (it != attrs.end() && it->first == key) it->second = std::move(v);
  else attrs.insert(it, {std::string(key), std::move(v)});
}

// Numbers and booleans compare by value across kinds: 1 == 1.0 and true == 1 hold, and NaN equals
// nothing. A BigInt can equal only another BigInt, since it exceeds every Int. Other values must
// share a kind: lists compare item by item, maps entry by entry in stored order, and namespaces
// and other objects by identity.
bool values_equal(const Value& a, const Value& b) {
  bool an = a.is_number() || a.is_bool(), bn = b.is_number() || b.is_bool();
  if (an && bn) {
    if (a.kind() == ValueKind::Float || b.kind() == ValueKind::Float) return a.to_double() == b.to_double();
    if (a.kind() == ValueKind::BigInt || b.kind() == ValueKind::BigInt)
      return a.kind() == b.kind() && a.as_big() == b.as_big();
    std::int64_t x = a.is_bool() ? a.as_bool() : a.as_int();
    std::int64_t y = b.is_bool() ? b.as_bool() : b.as_int();
    return x == y;
  }
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case ValueKind::Undefined:
    case ValueKind::None: return true;
    case ValueKind::String: return a.str() == b.str();
    case ValueKind::List: {
      auto x = a.items();
      auto y = b.items();
      if (x.size() != y.size()) return false;
      for (std::size_t i = 0; i < x.size(); ++i)
        if (!values_equal(x[i], y[i])) return false;
      return true;
    }
    case ValueKind::Map: {
      auto x = a.map().entries;
      auto y = b.map().entries;
      if (x.size() != y.size()) return false;
      for (std::size_t i = 0; i < x.size(); ++i)
        if (x[i].first.str() != y[i].first.str() || !values_equal(x[i].second, y[i].second)) return false;
      return true;
    }
    case ValueKind::Namespace: return a.ns() == b.ns();
    default: return a.object() == b.object();
  }
}

void append_float_default(std::string& out, double d) {
  if (std::isnan(d)) {
    out += "NaN";
    return;
  }
  if (std::isinf(d)) {
    out += d < 0 ? "-Infinity" : "Infinity";
    return;
  }
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, d);
  std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
  out += s;
  if (s.find_first_of(".eE") == std::string_view::npos) out += ".0";
}

namespace {

// Escapes only quotes and backslashes: ab"c becomes "ab\"c".
void append_quoted(std::string& out, std::string_view s) {
  out += '"';
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
}

// Inside containers strings are quoted and undefined is named, so a list of "a" and an undefined
// value prints ["a", undefined] rather than [a, ].
void append_repr(std::string& out, const Value& v, FloatFormatter fmt_float) {
  if (v.is_string()) append_quoted(out, v.str());
  else if (v.is_undefined()) out += "undefined";
  else append_value_text(out, v, fmt_float);
}

}  // namespace

// At top level a string prints bare and undefined prints nothing; map keys are always quoted.
void append_value_text(std::string& out, const Value& v, FloatFormatter fmt_float) {
  switch (v.kind()) {
    case ValueKind::Undefined: return;
    case ValueKind::None: out += "none"; return;
    case ValueKind::Bool: out += v.as_bool() ? "true" : "false"; return;
    case ValueKind::Int: {
      // 24 bytes cover the 20 characters of any 64-bit value, signed or not.
      char buf[24];
      auto r = std::to_chars(buf, buf + sizeof buf, v.as_int());
      out.append(buf, r.ptr);
      return;
    }
    case ValueKind::BigInt: {
      char buf[24];
      auto r = std::to_chars(buf, buf + sizeof buf, v.as_big());
      out.append(buf, r.ptr);
      return;
    }
    case ValueKind::Float: fmt_float(out, v.as_float()); return;
    case ValueKind::String: out += v.str(); return;
    case ValueKind::List: {
      out += '[';
      bool first = true;
      for (const auto& item : v.items()) {
        if (!first) out += ", ";
        first = false;
        append_repr(out, item, fmt_float);
      }
      out += ']';
      return;
    }
    case ValueKind::Map: {
      out += '{';
      bool first = true;
      for (const auto& [k, item] : v.map().entries) {
        if (!first) out += ", ";
        first = false;
        append_quoted(out, k.str());
        out += ": ";
        append_repr(out, item, fmt_float);
      }
      out += '}';
      return;
    }
    // A namespace can hold itself, so it never prints its contents.
    case ValueKind::Namespace: out += "<namespace>"; return;
    case ValueKind::Macro: out += "<macro>"; return;
    case ValueKind::Loop: out += "<loop>"; return;
    case ValueKind::Function: out += "<function>"; return;
  }
}

}  // namespace mivora::template_engine
