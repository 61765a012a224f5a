#pragma once

// What the operators of expressions do to values: the unary signs, the binary operators
// (integer and float arithmetic, joining and repeating texts and lists), comparisons and
// `in`. They depend only on their operands and on the settings of the template they run in;
// a failure is an Error without a place, which the evaluator completes with the template's
// name and line.
//
// Integers are exact: a result outside the 64-bit range (unsigned included) fails with
// "integer overflow" instead of wrapping. Booleans count as the integers 0 and 1.

#include <cstdint>

#include "template/engine/ast.h"
#include "template/engine/environment.h"
#include "template/engine/result.h"
#include "template/engine/value.h"

namespace mivora::template_engine {

// The longest list that range() or a repeated list may build.
inline constexpr std::int64_t kMaxRange = 1000000;

// -v (when `negate`) or +v of a number or boolean.
Result<Value> apply_unary(bool negate, const Value& v);

// a op b. `~` joins the texts of both operands; in an escaping template it escapes what is
// not safe first, and so does `+` of two texts when either is safe.
Result<Value> apply_binary(BinaryOp op, const Value& a, const Value& b, const FilterState& where);

// a op b for every comparison; `in` and `not in` look for `a` in `b`.
Result<bool> compare_values(CompareOp op, const Value& a, const Value& b);

}  // namespace mivora::template_engine
