// The built-in filters, tests and global functions of the template language.

#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "template/engine/environment.h"
#include "template/engine/escape.h"

namespace mivora::template_engine {

namespace {

Error invalid(std::string detail) { return make_error(ErrorKind::InvalidOperation, std::move(detail)); }

// Strings come back as their own text without going through append_value_text; every other kind is
// rendered with the given float format.
std::string text_of(const Value& v, FloatFormatter fmt) {
  if (v.is_string()) return std::string(v.str());
  std::string s;
  append_value_text(s, v, fmt);
  return s;
}

// The items a filter walks: a list's items, a map's keys, a string's characters; nothing
// for undefined. False for values that cannot be iterated.
bool items_of(const Value& v, std::vector<Value>& out) {
  switch (v.kind()) {
    // Undefined counts as an empty sequence rather than an error, so filters over a missing
    // variable yield empty results.
    case ValueKind::Undefined: return true;
    case ValueKind::List: out.assign(v.items().begin(), v.items().end()); return true;
    case ValueKind::Map:
      // Only the keys are collected; the values are dropped.
      for (const auto& [k, item] : v.map().entries) out.push_back(k);
      return true;
    case ValueKind::String: {
      std::string_view s = v.str();
      for (std::size_t i = 0; i < s.size();) {
        std::size_t n = 1;
        while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
        out.push_back(Value::from_string(std::string(s.substr(i, n))));
        i += n;
      }
      return true;
    }
    default: return false;
  }
}

Result<std::vector<Value>> iterable_arg(const Value& v, const char* filter) {
  std::vector<Value> items;
  // The error names the filter and the value's kind, e.g. "join filter cannot iterate over a
  // <kind>".
  if (!items_of(v, items)) return invalid(std::string(filter) + " filter cannot iterate over a " + v.kind_name());
  return items;
}

bool is_ascii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

std::string change_case(std::string_view s, bool upper) {
  // Pure ASCII text is mapped byte by byte without an ICU conversion; anything else uses ICU full
  // case mapping in the root locale, which can change the length (upper-casing "ß" gives "SS").
  if (is_ascii(s)) {
    std::string r(s);
    for (char& c : r) {
      if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
      if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return r;
  }
  auto u = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<std::int32_t>(s.size())));
  if (upper) u.toUpper(icu::Locale::getRoot());
  else u.toLower(icu::Locale::getRoot());
  std::string r;
  u.toUTF8String(r);
  return r;
}

// Follows a dotted attribute path ("address.city", "items.0") as a.b and a[0] would.
Value follow_path(const Value& v, std::string_view path) {
  Value cur = v;
  while (true) {
    // Each segment is used as an item index when the whole segment parses as an integer, otherwise
    // as an attribute name. For "items.0": "items" goes to attr, then "0" goes to item(0). For
    // "address.city", dot is 7, so "address" is used first and then the path becomes "city".
    std::size_t dot = path.find('.');
    std::string_view part = path.substr(0, dot);
    std::int64_t index = 0;
    auto r = std::from_chars(part.data(), part.data() + part.size(), index);
    if (!part.empty() && r.ec == std::errc() && r.ptr == part.data() + part.size())
      cur = cur.item(Value::from_int(index));
    else cur = cur.attr(part);
    if (dot == std::string_view::npos) return cur;
    // Moves past the dot so the next pass sees the following segment; the loop ends on the segment
    // with no dot.
    path.remove_prefix(dot + 1);
  }
}

Result<Value> filter_default(const FilterState&, const Value& v, const CallArgs& a) {
  if (auto e = a.check("default", 2, {"default_value", "boolean"})) return *e;
  const Value* def = a.get(0, "default_value");
  const Value* boolean = a.get(1, "boolean");
  // Undefined is always replaced; with a truthy second argument, falsy values are replaced too. ""
  // | default("x") stays "", but "" | default("x", true) gives "x".
  bool use = v.is_undefined() || (boolean && boolean->truthy() && !v.truthy());
  if (!use) return v;
  // With no default value given, the replacement is an empty string.
  return def ? *def : Value::from_string("");
}

Result<Value> filter_safe(const FilterState& st, const Value& v, const CallArgs& a) {
  if (auto e = a.check("safe", 0)) return *e;
  // Strings keep their text and are only flagged safe; other kinds are rendered to text first.
  if (v.is_string()) return v.as_safe();
  return Value::from_string(text_of(v, st.float_format), true);
}

Result<Value> filter_escape(const FilterState& st, const Value& v, const CallArgs& a) {
  if (auto e = a.check("escape", 0)) return *e;
  // Text already flagged safe is returned untouched so it is not escaped twice; the escaped result
  // is itself flagged safe.
  if (v.is_string() && v.is_safe()) return v;
  std::string out;
  append_html_escaped(out, text_of(v, st.float_format));
  return Value::from_string(std::move(out), true);
}

Result<Value> filter_length(const FilterState&, const Value& v, const CallArgs& a) {
  if (auto e = a.check("length", 0)) return *e;
  const std::optional<std::size_t> n = v.length();
  // Kinds for which Value::length gives no answer are an error here rather than zero.
  if (!n) return invalid(std::string("a ") + v.kind_name() + " has no length");
  return Value::from_int(static_cast<std::int64_t>(*n));
}

Result<Value> case_filter(const FilterState& st, const Value& v, const CallArgs& a, const char* name, bool upper) {
  if (auto e = a.check(name, 0)) return *e;
  // Shared by lower and upper; the result keeps the input's safe flag.
  return Value::from_string(change_case(text_of(v, st.float_format), upper), v.is_safe());
}

Result<Value> filter_capitalize(const FilterState& st, const Value& v, const CallArgs& a) {
  if (auto e = a.check("capitalize", 0)) return *e;
  std::string s = change_case(text_of(v, st.float_format), false);
  // Only an ASCII first byte is raised, so a non-ASCII first letter stays lower-cased after the
  // full lower-casing.
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 32);
  return Value::from_string(std::move(s), v.is_safe());
}

Result<Value> filter_trim(const FilterState& st, const Value& v, const CallArgs& a) {
  if (auto e = a.check("trim", 0)) return *e;
  std::string s = text_of(v, st.float_format);
  // Only these ASCII whitespace bytes are stripped; the safe flag is carried over.
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  std::size_t b = 0, e = s.size();
  while (b < e && space(s[b])) ++b;
  while (e > b && space(s[e - 1])) --e;
  return Value::from_string(s.substr(b, e - b), v.is_safe());
}

Result<Value> filter_replace(const FilterState& st, const Value& v, const CallArgs& a) {
  if (auto e = a.check("replace", 3, {"old", "new", "count"})) return *e;
  const Value* old_v = a.get(0, "old");
  const Value* new_v = a.get(1, "new");
  const Value* count_v = a.get(2, "count");
  if (!old_v) return make_error(ErrorKind::MissingArgument, "replace filter expects 'old'");
  if (!new_v) return make_error(ErrorKind::MissingArgument, "replace filter expects 'new'");
  std::string s = text_of(v, st.float_format);
  std::string old_s = text_of(*old_v, st.float_format);
  std::string new_s = text_of(*new_v, st.float_format);
  // Replacing inside safe text keeps it safe, so what goes in is escaped first.
  bool markup = v.is_safe() && st.autoescape;
  if (markup) {
    if (!(old_v->is_string() && old_v->is_safe())) {
      std::string t;
      append_html_escaped(t, old_s);
      old_s = t;
    }
    if (!(new_v->is_string() && new_v->is_safe())) {
      std::string t;
      append_html_escaped(t, new_s);
      new_s = t;
    }
  }
  // -1 means no limit; any negative count given by the caller also means no limit, because of the
  // count < 0 test.
  std::int64_t count = -1;
  if (count_v && !count_v->is_none()) {
    if (count_v->kind() != ValueKind::Int) return invalid("replace filter expects an integer count");
    count = count_v->as_int();
  }
  std::string out;
  // Trace "ab" with new "-": "-" + "a" + "-" + "b" + "-" gives "-a-b-". With count 2 the last
  // insertion is skipped, giving "-a-b".
  if (old_s.empty()) {
    // As Python does: the new text goes before every character and at the end.
    std::size_t i = 0;
    std::int64_t done = 0;
    while (i <= s.size()) {
      if (count < 0 || done < count) {
        // The size limit is checked before each insertion, since an empty old value can multiply
        // the length.
        if (out.size() + new_s.size() > st.max_string) return make_error(ErrorKind::LimitExceeded, "text is too long");
        out += new_s;
        ++done;
      }
      if (i == s.size()) break;
      std::size_t n = 1;
      while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
      out.append(s, i, n);
      i += n;
    }
  } else {
    std::size_t pos = 0;
    std::int64_t done = 0;
    while (count < 0 || done < count) {
      std::size_t hit = s.find(old_s, pos);
      if (hit == std::string::npos) break;
      out.append(s, pos, hit - pos);
      out += new_s;
      if (out.size() > st.max_string) return make_error(ErrorKind::LimitExceeded, "text is too long");
      // Scanning resumes after the match, so replaced text is not scanned again: "aaa" with
      // "aa"→"b" gives "ba".
      pos = hit + old_s.size();
      ++done;
    }
    // The unmatched tail is appended after the last size check.
    out.append(s, pos, std::string::npos);
  }
  // Safe output comes either from escaped markup or from safe input in a template that does not
  // escape.
  return Value::from_string(std::move(out), markup || (v.is_safe() && !st.autoescape));
}

Result<Value> filter_tojson(const FilterState& st, const Value& v, const CallArgs& a) {
  if (auto e = a.check("tojson", 0)) return *e;
  std::string out;
  auto r = append_html_safe_json(out, v, st.float_format);
  // Errors from the JSON writer are passed on unchanged; success is flagged safe.
  if (!r) return r.error();
  return Value::from_string(std::move(out), true);
}

Result<Value> filter_list(const FilterState&, const Value& v, const CallArgs& a) {
  if (auto e = a.check("list", 0)) return *e;
  // A string becomes its list of characters and a map the list of its keys.
  auto items = iterable_arg(v, "list");
  if (!items) return items.error();
  return Value::from_list(std::move(*items));
}

Result<Value> filter_join(const FilterState& st, const Value& v, const CallArgs& a) {
  if (auto e = a.check("join", 2, {"d", "attribute"})) return *e;
  const Value* sep_v = a.get(0, "d");
  const Value* attr_v = a.get(1, "attribute");
  auto items = iterable_arg(v, "join");
  if (!items) return items.error();
  if (attr_v && !attr_v->is_none()) {
    std::string path = text_of(*attr_v, st.float_format);
    // With attribute set, each item is replaced by the value at that dotted path before joining.
    for (auto& item : *items) item = follow_path(item, path);
  }
  // In an escaping template, joining anything safe escapes the rest and is safe itself.
  bool markup = false;
  if (st.autoescape) {
    if (sep_v && sep_v->is_safe()) markup = true;
    // E.g. with autoescape on and items [safe "<b>", "a&b"], markup is set, "<b>" is copied raw,
    // "a&b" becomes "a&amp;b", and the result is safe.
    for (const auto& item : *items) markup = markup || item.is_safe();
  }
  auto add = [&](std::string& out, const Value& x) {
    bool raw = !markup || (x.is_string() && x.is_safe());
    if (raw) {
      if (x.is_string()) out += x.str();
      else append_value_text(out, x, st.float_format);
    } else {
      append_html_escaped(out, text_of(x, st.float_format));
    }
  };
  std::string out;
  for (std::size_t i = 0; i < items->size(); ++i) {
    // The separator goes through add as well, so an unsafe separator is escaped when markup is
    // set; without d the items are simply run together.
    if (i && sep_v) add(out, *sep_v);
    add(out, (*items)[i]);
    // The limit is checked after each item, so output can pass max_string by at most one item and
    // separator before the error.
    if (out.size() > st.max_string) return make_error(ErrorKind::LimitExceeded, "text is too long");
  }
  return Value::from_string(std::move(out), markup);
}

Result<Value> filter_first(const FilterState&, const Value& v, const CallArgs& a) {
  if (auto e = a.check("first", 0)) return *e;
  // Lists are read in place to skip the copy; empty input yields a default-constructed Value.
  if (v.is_list()) return v.items().empty() ? Value() : v.items().front();
  auto items = iterable_arg(v, "first");
  if (!items) return items.error();
  return items->empty() ? Value() : items->front();
}

Result<Value> filter_last(const FilterState&, const Value& v, const CallArgs& a) {
  if (auto e = a.check("last", 0)) return *e;
  if (v.is_list()) return v.items().empty() ? Value() : v.items().back();
  auto items = iterable_arg(v, "last");
  if (!items) return items.error();
  return items->empty() ? Value() : items->back();
}

Result<Value> filter_reverse(const FilterState&, const Value& v, const CallArgs& a) {
  if (auto e = a.check("reverse", 0)) return *e;
  auto items = iterable_arg(v, "reverse");
  if (!items) return items.error();
  std::reverse(items->begin(), items->end());
  // Strings are reversed by code point and joined back, keeping the safe flag; every other
  // iterable gives a list, so a map gives its keys reversed.
  if (v.is_string()) {
    std::string s;
    for (const auto& c : *items) s += c.str();
    return Value::from_string(std::move(s), v.is_safe());
  }
  return Value::from_list(std::move(*items));
}

Result<Value> filter_items(const FilterState&, const Value& v, const CallArgs& a) {
  if (auto e = a.check("items", 0)) return *e;
  std::vector<Value> pairs;
  // Each map entry becomes a two-item [key, value] list in the map's entry order; undefined gives
  // an empty list.
  if (v.is_map())
    for (const auto& [k, item] : v.map().entries) pairs.push_back(Value::from_list({k, item}));
  else if (!v.is_undefined()) return invalid(std::string("items filter expects a map, not a ") + v.kind_name());
  return Value::from_list(std::move(pairs));
}

Result<Value> filter_string(const FilterState& st, const Value& v, const CallArgs& a) {
  if (auto e = a.check("string", 0)) return *e;
  // Strings, safe or not, pass through unchanged; others become plain, unsafe text.
  if (v.is_string()) return v;
  return Value::from_string(text_of(v, st.float_format));
}

Result<Value> filter_int(const FilterState&, const Value& v, const CallArgs& a) {
  if (auto e = a.check("int", 1, {"default"})) return *e;
  const Value* def = a.get(0, "default");
  Value fallback = def ? *def : Value::from_int(0);
  switch (v.kind()) {
    case ValueKind::Int:
    case ValueKind::BigInt: return v;
    // true becomes 1 and false 0.
    case ValueKind::Bool: return Value::from_int(v.as_bool());
    case ValueKind::Float: {
      double d = std::trunc(v.as_float());
      // The bounds keep the cast within int64 range; NaN fails both comparisons and falls to the
      // fallback.
      if (!(d >= -9.2e18 && d <= 9.2e18)) return fallback;
      return Value::from_int(static_cast<std::int64_t>(d));
    }
    case ValueKind::String: {
      std::string_view s = v.str();
      while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
      while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
      std::int64_t i;
      auto r = std::from_chars(s.data(), s.data() + s.size(), i);
      if (r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty()) return Value::from_int(i);
      return fallback;
    }
    default: return fallback;
  }
}

// The first positional argument is the attribute path, the optional second a test name, and any
// further ones are handed to that test. Items whose result equals keep are kept, so selectattr
// keeps passing items and rejectattr keeps failing ones.
Result<Value> select_by_attr(const Environment& env, const Value& v, const CallArgs& a, const char* name, bool keep) {
  if (a.positional.empty())
    return make_error(ErrorKind::MissingArgument, std::string(name) + " filter expects an attribute name");
  if (!a.keyword.empty())
    return make_error(ErrorKind::TooManyArguments, std::string(name) + " filter takes no keyword arguments");
  if (!a.positional[0].is_string())
    return invalid(std::string(name) + " filter expects the attribute name as a string");
  std::string_view path = a.positional[0].str();
  const TestEntry* test = nullptr;
  if (a.positional.size() > 1) {
    if (!a.positional[1].is_string()) return invalid(std::string(name) + " filter expects a test name");
    test = env.find_test(a.positional[1].str());
    if (!test) return make_error(ErrorKind::UnknownTest, "no test named '" + std::string(a.positional[1].str()) + "'");
  }
  CallArgs test_args;
  // Arguments after the test name, e.g. 3 in selectattr("n", "divisibleby", 3), become the test's
  // own positional arguments.
  for (std::size_t i = 2; i < a.positional.size(); ++i) test_args.positional.push_back(a.positional[i]);
  auto items = iterable_arg(v, name);
  if (!items) return items.error();
  std::vector<Value> out;
  for (const auto& item : *items) {
    Value attr = follow_path(item, path);
    bool pass;
    if (test) {
      auto r = test->fn(attr, test_args);
      if (!r) return r.error();
      pass = *r;
    } else {
      // Without a test, the attribute's truthiness decides.
      pass = attr.truthy();
    }
    if (pass == keep) out.push_back(item);
  }
  return Value::from_list(std::move(out));
}

Result<Value> filter_map(const Environment& env, const FilterState& st, const Value& v, const CallArgs& a) {
  auto items = iterable_arg(v, "map");
  if (!items) return items.error();
  std::vector<Value> out;
  out.reserve(items->size());
  // Index 99 lets a.get look past the usual positional arguments to the attribute keyword; its
  // presence selects attribute mode.
  if (const Value* attr = a.get(99, "attribute")) {
    // map(attribute='a.b', default=x)
    if (auto e = a.check("map", 0, {"attribute", "default"})) return *e;
    if (!attr->is_string()) return invalid("map filter expects the attribute name as a string");
    const Value* def = a.get(99, "default");
    for (const auto& item : *items) {
      Value x = follow_path(item, attr->str());
      // The default replaces only undefined results, not none or other falsy values.
      out.push_back(x.is_undefined() && def ? *def : x);
    }
    return Value::from_list(std::move(out));
  }
  // map('filter', args...)
  if (a.positional.empty() || !a.positional[0].is_string())
    return make_error(ErrorKind::MissingArgument, "map filter expects a filter name or attribute=");
  const FilterEntry* f = env.find_filter(a.positional[0].str());
  if (!f) return make_error(ErrorKind::UnknownFilter, "no filter named '" + std::string(a.positional[0].str()) + "'");
  CallArgs rest;
  rest.positional.assign(a.positional.begin() + 1, a.positional.end());
  // Every call of the named filter gets one item as input, the remaining positional arguments and
  // all keyword arguments.
  rest.keyword = a.keyword;
  for (const auto& item : *items) {
    auto r = f->fn(st, item, rest);
    if (!r) return r.error();
    out.push_back(std::move(*r));
  }
  return Value::from_list(std::move(out));
}

// Orders like the comparison operators; texts ignore ASCII case unless asked not to.
Result<Value> filter_sort(const FilterState&, const Value& v, const CallArgs& a) {
  if (auto e = a.check("sort", 2, {"reverse", "case_sensitive", "attribute"})) return *e;
  const Value* rev = a.get(0, "reverse");
  const Value* cs = a.get(1, "case_sensitive");
  const Value* attr = a.get(99, "attribute");
  bool reverse = rev && rev->truthy();
  bool case_sensitive = cs && cs->truthy();
  auto items = iterable_arg(v, "sort");
  if (!items) return items.error();
  // The key is stored next to each item so that lower-casing or path lookup changes only what is
  // compared, never what is returned.
  std::vector<std::pair<Value, Value>> keyed;  // sort key, item
  for (const auto& item : *items) {
    Value key = attr && attr->is_string() ? follow_path(item, attr->str()) : item;
    if (key.is_string() && !case_sensitive) key = Value::from_string(change_case(key.str(), false));
    keyed.emplace_back(std::move(key), item);
  }
  std::optional<Error> failure;
  auto less = [&](const std::pair<Value, Value>& x, const std::pair<Value, Value>& y) {
    const Value& p = x.first;
    const Value& q = y.first;
    // Bools and numbers compare as doubles, so true sorts like 1.
    bool pn = p.is_number() || p.is_bool(), qn = q.is_number() || q.is_bool();
    if (pn && qn) return p.to_double() < q.to_double();
    // Strings compare byte by byte.
    if (p.is_string() && q.is_string()) return p.str() < q.str();
    // The comparator cannot return an error, so the first mismatched pair is recorded, the sort
    // finishes, and the error is returned afterwards.
    if (!failure)
      failure = invalid(std::string("sort filter cannot compare ") + p.kind_name() + " with " + q.kind_name());
    return false;
  };
  // stable_sort keeps items with equal keys in input order, e.g. "B" before "b" when the input has
  // them that way and case is ignored.
  std::stable_sort(keyed.begin(), keyed.end(), less);
  if (failure) return *failure;
  std::vector<Value> out;
  for (auto& [k, item] : keyed) out.push_back(std::move(item));
  // Reversing after the stable sort also flips the order of items with equal keys.
  if (reverse) std::reverse(out.begin(), out.end());
  return Value::from_list(std::move(out));
}

Result<Value> filter_unique(const FilterState&, const Value& v, const CallArgs& a) {
  if (auto e = a.check("unique", 0)) return *e;
  auto items = iterable_arg(v, "unique");
  if (!items) return items.error();
  std::vector<Value> out;
  for (const auto& item : *items) {
    bool seen = false;
    // Each item is compared with every kept one by values_equal, so the first occurrence wins and
    // order is kept; the cost grows with the square of the length.
    for (const auto& o : out) seen = seen || values_equal(o, item);
    if (!seen) out.push_back(item);
  }
  return Value::from_list(std::move(out));
}

Result<Value> filter_abs(const FilterState&, const Value& v, const CallArgs& a) {
  if (auto e = a.check("abs", 0)) return *e;
  if (v.kind() == ValueKind::Float) return Value::from_float(std::fabs(v.as_float()));
  if (v.kind() == ValueKind::Int) {
    // Negating INT64_MIN would overflow, so it is returned as the unsigned 9223372036854775808
    // instead.
    if (v.as_int() == INT64_MIN) return Value::from_uint(static_cast<std::uint64_t>(INT64_MAX) + 1);
    return Value::from_int(v.as_int() < 0 ? -v.as_int() : v.as_int());
  }
  // BigInt values are returned as they are.
  if (v.kind() == ValueKind::BigInt) return v;
  return invalid(std::string("abs filter expects a number, not a ") + v.kind_name());
}

Result<Value> filter_title(const FilterState& st, const Value& v, const CallArgs& a) {
  if (auto e = a.check("title", 0)) return *e;
  std::string s = text_of(v, st.float_format);
  bool start = true;
  for (char& c : s) {
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (letter) {
      if (start && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
      if (!start && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    // A word starts after any byte that is not an ASCII letter, a digit, a non-ASCII byte or an
    // apostrophe: "they're bill's" gives "They're Bill's" and "hello-world" gives "Hello-World".
    // Non-ASCII bytes are never case-mapped.
    start = !(letter || (c >= '0' && c <= '9') || static_cast<unsigned char>(c) >= 0x80 || c == '\'');
  }
  return Value::from_string(std::move(s), v.is_safe());
}

// ---------------------------------------------------------------- tests

Result<bool> one_arg(const CallArgs& a, const char* name, const Value** out) {
  // Exactly one argument is accepted, positional or keyword under any name.
  if (a.positional.empty() && a.keyword.empty())
    return make_error(ErrorKind::MissingArgument, std::string(name) + " test expects an argument");
  if (a.positional.size() + a.keyword.size() > 1)
    return make_error(ErrorKind::TooManyArguments, std::string(name) + " test takes 1 argument");
  *out = a.positional.empty() ? &a.keyword[0].second : &a.positional[0];
  return true;
}

using Pred = bool (*)(const Value&);

// Wraps a predicate as a test that rejects any argument; name is kept as a pointer, so it must
// outlive the test.
TestFn simple_test(const char* name, Pred pred) {
  return [name, pred](const Value& v, const CallArgs& a) -> Result<bool> {
    if (auto e = a.check(std::string(name) + " test", 0)) return *e;
    return pred(v);
  };
}

// Bools count as numbers here.
bool numeric_value(const Value& v) { return v.is_number() || v.is_bool(); }

}  // namespace

void register_builtins(Environment& env, std::map<std::string, Value, std::less<>>& globals) {
  env.add_filter("default", filter_default);
  // Aliases register the same function under a second name.
  env.add_filter("d", filter_default);
  env.add_filter("safe", filter_safe);
  env.add_filter("escape", filter_escape);
  env.add_filter("e", filter_escape);
  env.add_filter("length", filter_length);
  env.add_filter("count", filter_length);
  env.add_filter("lower", [](const FilterState& st, const Value& v, const CallArgs& a) {
    return case_filter(st, v, a, "lower", false);
  });
  env.add_filter("upper", [](const FilterState& st, const Value& v, const CallArgs& a) {
    return case_filter(st, v, a, "upper", true);
  });
  env.add_filter("capitalize", filter_capitalize);
  env.add_filter("trim", filter_trim);
  env.add_filter("replace", filter_replace);
  env.add_filter("tojson", filter_tojson);
  env.add_filter("list", filter_list);
  env.add_filter("join", filter_join);
  env.add_filter("first", filter_first);
  env.add_filter("last", filter_last);
  env.add_filter("reverse", filter_reverse);
  env.add_filter("items", filter_items);
  env.add_filter("dictsort", filter_items);  // map keys are already sorted
  env.add_filter("string", filter_string);
  env.add_filter("int", filter_int);
  env.add_filter(
      "map", [&env](const FilterState& st, const Value& v, const CallArgs& a) { return filter_map(env, st, v, a); });
  env.add_filter("sort", filter_sort);
  env.add_filter("unique", filter_unique);
  env.add_filter("abs", filter_abs);
  env.add_filter("title", filter_title);
  // These wrappers also capture env, to look up the named test at call time.
  env.add_filter("selectattr", [&env](const FilterState&, const Value& v, const CallArgs& a) {
    return select_by_attr(env, v, a, "selectattr", true);
  });
  env.add_filter("rejectattr", [&env](const FilterState&, const Value& v, const CallArgs& a) {
    return select_by_attr(env, v, a, "rejectattr", false);
  });

  env.add_test("defined", simple_test("defined", [](const Value& v) { return !v.is_undefined(); }));
  env.add_test("undefined", simple_test("undefined", [](const Value& v) { return v.is_undefined(); }));
  env.add_test("none", simple_test("none", [](const Value& v) { return v.is_none(); }));
  env.add_test("string", simple_test("string", [](const Value& v) { return v.is_string(); }));
  env.add_test("number", simple_test("number", numeric_value));
  env.add_test("integer", simple_test("integer", [](const Value& v) { return v.is_integer(); }));
  env.add_test("float", simple_test("float", [](const Value& v) { return v.kind() == ValueKind::Float; }));
  env.add_test("boolean", simple_test("boolean", [](const Value& v) { return v.is_bool(); }));
  env.add_test("true", simple_test("true", [](const Value& v) { return v.is_bool() && v.as_bool(); }));
  env.add_test("false", simple_test("false", [](const Value& v) { return v.is_bool() && !v.as_bool(); }));
  env.add_test("mapping", simple_test("mapping", [](const Value& v) { return v.is_map(); }));
  // sequence and iterable use the same predicate; maps pass, while undefined does not, even though
  // filters accept undefined as empty.
  env.add_test("sequence",
               simple_test("sequence", [](const Value& v) { return v.is_list() || v.is_string() || v.is_map(); }));
  env.add_test("iterable",
               simple_test("iterable", [](const Value& v) { return v.is_list() || v.is_string() || v.is_map(); }));
  // Only the Int kind is tested; BigInt and float values are neither odd nor even.
  env.add_test("odd",
               simple_test("odd", [](const Value& v) { return v.kind() == ValueKind::Int && v.as_int() % 2 != 0; }));
  env.add_test("even",
               simple_test("even", [](const Value& v) { return v.kind() == ValueKind::Int && v.as_int() % 2 == 0; }));
  // One function is registered under three names, so its error messages always say "equalto".
  TestFn eq = [](const Value& v, const CallArgs& a) -> Result<bool> {
    const Value* other;
    auto r = one_arg(a, "equalto", &other);
    if (!r) return r;
    return values_equal(v, *other);
  };
  env.add_test("equalto", eq);
  env.add_test("eq", eq);
  env.add_test("==", eq);
  TestFn ne = [](const Value& v, const CallArgs& a) -> Result<bool> {
    const Value* other;
    auto r = one_arg(a, "ne", &other);
    if (!r) return r;
    return !values_equal(v, *other);
  };
  env.add_test("ne", ne);
  env.add_test("!=", ne);
  env.add_test("in", [](const Value& v, const CallArgs& a) -> Result<bool> {
    const Value* seq;
    auto r = one_arg(a, "in", &seq);
    if (!r) return r;
    // Lists are searched with values_equal, maps only by string key, strings by substring;
    // undefined holds nothing.
    if (seq->is_list()) {
      for (const auto& x : seq->items())
        if (values_equal(x, v)) return true;
      return false;
    }
    if (seq->is_map()) return v.is_string() && seq->map().find(v.str()) != nullptr;
    if (seq->is_string() && v.is_string()) return seq->str().find(v.str()) != std::string_view::npos;
    if (seq->is_undefined()) return false;
    return invalid(std::string("cannot look for a value in a ") + seq->kind_name());
  });
  env.add_test("divisibleby", [](const Value& v, const CallArgs& a) -> Result<bool> {
    const Value* n;
    auto r = one_arg(a, "divisibleby", &n);
    if (!r) return r;
    if (v.kind() != ValueKind::Int || n->kind() != ValueKind::Int) return invalid("divisibleby test expects integers");
    if (n->as_int() == 0) return invalid("division by zero");
    // Every integer is divisible by -1; answering early also keeps INT64_MIN % -1, which overflows
    // in C++, from being evaluated.
    if (n->as_int() == -1) return true;
    return v.as_int() % n->as_int() == 0;
  });

  // emplace leaves an existing entry of the same name in place.
  globals.emplace("range", Value::from_object(ValueKind::Function, new FunctionObject(BuiltinFunction::Range)));
  globals.emplace("namespace", Value::from_object(ValueKind::Function, new FunctionObject(BuiltinFunction::Namespace)));
}

}  // namespace mivora::template_engine
