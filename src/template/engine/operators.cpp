/*
 * Implements the template language's unary, binary and comparison operators on Value. apply_binary
 * sends Concat to text joining, any pair of numbers or booleans to arithmetic, and other pairs to
 * list or text concatenation and repetition, rejecting remaining mixes with a type error. Integer
 * math runs in __int128, and int_result narrows each result to a signed 64-bit value, an unsigned
 * value or an overflow error. Text results follow the escaping setting and size limit of the
 * FilterState passed in.
 */
#include "template/engine/operators.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "template/engine/escape.h"

namespace mivora::template_engine {

namespace {

Error invalid(std::string detail) { return make_error(ErrorKind::InvalidOperation, std::move(detail)); }

// Booleans take part in arithmetic as 0 and 1, so true + 1 is 2.
bool is_numeric(const Value& v) { return v.is_number() || v.is_bool(); }

// Other kinds map to 0; in this file it is reached only with integers or booleans.
__int128 as_i128(const Value& v) {
  switch (v.kind()) {
    case ValueKind::Bool: return v.as_bool();
    case ValueKind::Int: return v.as_int();
    case ValueKind::BigInt: return v.as_big();
    default: return 0;
  }
}

// Results between INT64_MAX and UINT64_MAX survive as unsigned, e.g. INT64_MAX + 1; anything below
// INT64_MIN or above UINT64_MAX is an overflow error.
Result<Value> int_result(__int128 r) {
  if (r >= INT64_MIN && r <= INT64_MAX) return Value::from_int(static_cast<std::int64_t>(r));
  if (r > 0 && r <= static_cast<__int128>(UINT64_MAX)) return Value::from_uint(static_cast<std::uint64_t>(r));
  return invalid("integer overflow");
}

Error bad_operands(const char* op, const Value& a, const Value& b) {
  return invalid(std::string("unsupported operand types for ") + op + ": " + a.kind_name() + " and " + b.kind_name());
}

// Joins two texts. In an escaping template a text that is not safe is escaped first and
// the result is safe, so it is printed as it is; elsewhere texts join as they are.
Result<Value> join_texts(const Value& a, const Value& b, bool force_escape_mode, const FilterState& where) {
  // Escaping happens only when the caller asks for it and the template autoescapes; the result is
  // then marked safe so output does not escape it again.
  bool escaping = where.autoescape && force_escape_mode;
  std::string s;
  auto add = [&](const Value& v) {
    if (v.is_string()) {
      if (escaping && !v.is_safe()) append_html_escaped(s, v.str());
      else s += v.str();
    } else {
      // Non-text operands are first rendered as text using the template's float format.
      std::string t;
      append_value_text(t, v, where.float_format);
      if (escaping) append_html_escaped(s, t);
      else s += t;
    }
  };
  add(a);
  add(b);
  // The limit is checked on the joined length.
  if (s.size() > where.max_string) return make_error(ErrorKind::LimitExceeded, "text is too long");
  return Value::from_string(std::move(s), escaping);
}

// `seq * count` for a text or list and an integer (or boolean) count; a negative count
// repeats nothing.
Result<Value> repeat(const Value& seq, const Value& count, const FilterState& where) {
  // Negative counts clamp to 0, and a true count acts as 1.
  std::int64_t n = std::max<std::int64_t>(0, count.is_bool() ? count.as_bool() : count.as_int());
  if (seq.is_string()) {
    std::size_t size = seq.str().size();
    if (size == 0) return seq;  // nothing to repeat, however often
    // Compared by division so size * n cannot overflow; e.g. a 10-byte text with a limit of 100
    // allows at most 10 repeats.
    if (static_cast<std::uint64_t>(n) > where.max_string / size)
      return make_error(ErrorKind::LimitExceeded, "text is too long");
    std::string s;
    s.reserve(size * static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) s += seq.str();
    // The repeated text keeps the safe mark of its source.
    return Value::from_string(std::move(s), seq.is_safe());
  }
  std::size_t size = seq.items().size();
  if (size == 0) return seq;
  // Lists are capped at kMaxRange elements in the same way.
  if (static_cast<std::uint64_t>(n) > kMaxRange / size) return make_error(ErrorKind::LimitExceeded, "list is too long");
  std::vector<Value> items;
  for (std::int64_t i = 0; i < n; ++i) items.insert(items.end(), seq.items().begin(), seq.items().end());
  return Value::from_list(std::move(items));
}

Result<Value> arithmetic(BinaryOp op, const Value& a, const Value& b) {
  // Any float operand makes the whole operation floating point.
  bool floats = a.kind() == ValueKind::Float || b.kind() == ValueKind::Float;
  // True division always yields a float, even for integers: 7 / 2 is 3.5, and a zero divisor is an
  // error, not infinity.
  if (op == BinaryOp::Div) {
    double y = b.to_double();
    if (y == 0) return invalid("division by zero");
    return Value::from_float(a.to_double() / y);
  }
  if (floats) {
    double x = a.to_double(), y = b.to_double();
    switch (op) {
      case BinaryOp::Add: return Value::from_float(x + y);
      case BinaryOp::Sub: return Value::from_float(x - y);
      case BinaryOp::Mul: return Value::from_float(x * y);
      case BinaryOp::FloorDiv:
        if (y == 0) return invalid("division by zero");
        return Value::from_float(std::floor(x / y));
      case BinaryOp::Mod: {
        if (y == 0) return invalid("division by zero");
        double r = std::fmod(x, y);
        // Gives the remainder the sign of the divisor: fmod(-7, 2) is -1, which is adjusted to 1.
        if (r != 0 && ((r < 0) != (y < 0))) r += y;
        return Value::from_float(r);
      }
      case BinaryOp::Pow: return Value::from_float(std::pow(x, y));
      default: break;
    }
    return Value();
  }
  __int128 x = as_i128(a), y = as_i128(b);
  switch (op) {
    case BinaryOp::Add: return int_result(x + y);
    case BinaryOp::Sub: return int_result(x - y);
    case BinaryOp::Mul: {
      // Both fit in 65 bits, so the product fits in 130: check before multiplying.
      __int128 limit = static_cast<__int128>(UINT64_MAX);
      // Example: x = y = 2^33 fails, because y exceeds UINT64_MAX / 2^33, which is just under
      // 2^31.
      if (x != 0 && (y > limit / (x < 0 ? -x : x) || y < -limit / (x < 0 ? -x : x))) return invalid("integer overflow");
      return int_result(x * y);
    }
    case BinaryOp::FloorDiv:
    case BinaryOp::Mod: {
      if (y == 0) return invalid("division by zero");
      __int128 q = x / y, r = x % y;
      // Turns C++ truncation into floor division: -7 // 2 gives q = -3 and r = -1, which are
      // adjusted to q = -4 and r = 1.
      if (r != 0 && ((r < 0) != (y < 0))) {
        q -= 1;
        r += y;
      }
      return int_result(op == BinaryOp::FloorDiv ? q : r);
    }
    case BinaryOp::Pow: {
      // A negative exponent falls back to floating point, so 2 ** -1 is 0.5.
      if (y < 0) return Value::from_float(std::pow(static_cast<double>(x), static_cast<double>(y)));
      // Bases 0, 1 and -1 are answered directly because their powers never grow; 0 ** 0 is 1.
      if (x == 0) return Value::from_int(y == 0 ? 1 : 0);
      if (x == 1) return Value::from_int(1);
      if (x == -1) return Value::from_int(y % 2 ? -1 : 1);
      // |x| >= 2: the result passes 64 bits within 64 steps.
      const __int128 limit = static_cast<__int128>(UINT64_MAX);
      __int128 result = 1;
      for (__int128 e = 0; e < y; ++e) {
        // Stops at the first partial result outside the 64-bit range: 2 ** 64 fails on its last
        // step, while 2 ** 63 is returned as an unsigned value.
        result *= x;
        if (result > limit || result < -limit) return invalid("integer overflow");
      }
      return int_result(result);
    }
    default: break;
  }
  return Value();
}

// Whether `item` is in `container`: a part of a text, an element of a list, a key of a map
// or namespace. Undefined holds nothing.
Result<bool> value_contains(const Value& container, const Value& item) {
  switch (container.kind()) {
    // Undefined contains nothing, so testing membership in it is false rather than an error.
    case ValueKind::Undefined: return false;
    case ValueKind::String:
      if (!item.is_string())
        return invalid(std::string("'in <string>' needs a string on the left, not a ") + item.kind_name());
      return container.str().find(item.str()) != std::string_view::npos;
    case ValueKind::List:
      // List membership compares each element in turn with values_equal.
      for (const auto& v : container.items())
        if (values_equal(v, item)) return true;
      return false;
    // Maps and namespaces match only string keys; any other item is simply not found.
    case ValueKind::Map: return item.is_string() && container.map().find(item.str()) != nullptr;
    case ValueKind::Namespace: return item.is_string() && container.ns()->find(item.str()) != nullptr;
    default: return invalid(std::string("cannot look for a value in a ") + container.kind_name());
  }
}

}  // namespace

// Booleans and integers negate through __int128, so negating INT64_MIN gives an unsigned value
// instead of wrapping, and -true is -1.
Result<Value> apply_unary(bool negate, const Value& v) {
  switch (v.kind()) {
    case ValueKind::Float: return Value::from_float(negate ? -v.as_float() : v.as_float());
    case ValueKind::Int:
    case ValueKind::BigInt:
    case ValueKind::Bool: {
      __int128 i = as_i128(v);
      return int_result(negate ? -i : i);
    }
    default: return invalid(std::string("cannot apply unary ") + (negate ? "-" : "+") + " to a " + v.kind_name());
  }
}

Result<Value> apply_binary(BinaryOp op, const Value& a, const Value& b, const FilterState& where) {
  if (op == BinaryOp::Concat) return join_texts(a, b, true, where);
  if (is_numeric(a) && is_numeric(b)) return arithmetic(op, a, b);
  switch (op) {
    case BinaryOp::Add:
      if (a.is_string() && b.is_string()) {
        // Like Jinja's markup: adding to a safe text escapes the other operand.
        bool markup = a.is_safe() || b.is_safe();
        // With autoescape on, the unsafe side is escaped and the sum is safe.
        if (markup && where.autoescape) return join_texts(a, b, true, where);
        Result<Value> r = join_texts(a, b, false, where);
        // Without autoescape, the sum stays safe only when both sides were safe.
        if (r && markup && a.is_safe() && b.is_safe()) return r->as_safe();
        return r;
      }
      if (a.is_list() && b.is_list()) {
        std::vector<Value> items(a.items().begin(), a.items().end());
        items.insert(items.end(), b.items().begin(), b.items().end());
        return Value::from_list(std::move(items));
      }
      return bad_operands("+", a, b);
    case BinaryOp::Mul: {
      // The text or list may be on either side, so 3 * "ab" repeats like "ab" * 3; only Int or
      // Bool counts qualify, not floats or big integers.
      const Value* seq = a.is_string() || a.is_list() ? &a : &b;
      const Value* count = seq == &a ? &b : &a;
      if ((seq->is_string() || seq->is_list()) && (count->kind() == ValueKind::Int || count->is_bool()))
        return repeat(*seq, *count, where);
      return bad_operands("*", a, b);
    }
    default: {
      static const char* names[] = {"+", "-", "*", "/", "//", "%", "**", "~"};
      return bad_operands(names[static_cast<int>(op)], a, b);
    }
  }
}

Result<bool> compare_values(CompareOp op, const Value& a, const Value& b) {
  switch (op) {
    // Equality goes straight to values_equal, and membership to value_contains with the container
    // on the right; only the ordering operators need the three-way comparison below.
    case CompareOp::Eq: return values_equal(a, b);
    case CompareOp::Ne: return !values_equal(a, b);
    case CompareOp::In: return value_contains(b, a);
    case CompareOp::NotIn: {
      Result<bool> found = value_contains(b, a);
      if (!found) return found;
      return !*found;
    }
    default: break;
  }
  int c;
  if (is_numeric(a) && is_numeric(b)) {
    if (a.kind() == ValueKind::Float || b.kind() == ValueKind::Float) {
      double x = a.to_double(), y = b.to_double();
      // Any NaN makes every ordering comparison false.
      if (std::isnan(x) || std::isnan(y)) return false;
      c = x < y ? -1 : x > y ? 1 : 0;
    } else {
      // Comparing in __int128 orders large unsigned values correctly against negative ones.
      __int128 x = as_i128(a), y = as_i128(b);
      c = x < y ? -1 : x > y ? 1 : 0;
    }
  } else if (a.is_string() && b.is_string()) {
    // Texts are ordered lexicographically by compare.
    int r = a.str().compare(b.str());
    c = r < 0 ? -1 : r > 0 ? 1 : 0;
  } else {
    // Mixed kinds, such as a number and a text, cannot be ordered.
    return invalid(std::string("cannot compare ") + a.kind_name() + " with " + b.kind_name());
  }
  switch (op) {
    case CompareOp::Lt: return c < 0;
    case CompareOp::Le: return c <= 0;
    case CompareOp::Gt: return c > 0;
    case CompareOp::Ge: return c >= 0;
    default: return false;
  }
}

}  // namespace mivora::template_engine
