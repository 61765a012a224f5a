#pragma once

// Which fields a list page shows as columns, and in what order. The order comes from each
// field's `tableOrder` alone; it decides the link column (the first), the header cells, the
// column definitions and COLUMN_MAPPING, so every one of them must be built from the same
// ordered list.

#include <cstdint>
#include <span>
#include <vector>

#include "json/json_value.h"

namespace mivora {

// The key of a field without a usable `tableOrder`. An explicit 99 is not told apart.
inline constexpr std::int64_t DEFAULT_TABLE_ORDER = 99;

// `tableOrder` when it is a JSON integer within the signed 64-bit range (a number written
// with a fraction or exponent, such as 2.0, does not count); DEFAULT_TABLE_ORDER otherwise.
std::int64_t table_order_key(const JsonValue& field);

// Stable ascending sort by table_order_key: equal keys keep their order.
void sort_by_table_order(std::vector<JsonValue>& fields);

void sort_by_table_order(std::vector<const JsonValue*>& fields);

// The fields whose `inTable` is exactly the JSON boolean true, in payload order: as copies,
// or pointing into `fields`.
std::vector<JsonValue> in_table_fields(std::span<const JsonValue> fields);
std::vector<const JsonValue*> marked_table_fields(std::span<const JsonValue> fields);

// The table fields of the basic and custom list pages: in_table_fields sorted by
// `tableOrder`; when no field is marked, every field in payload order, unsorted.
std::vector<JsonValue> list_table_fields(std::span<const JsonValue> fields);
std::vector<const JsonValue*> list_table_field_refs(std::span<const JsonValue> fields);

}  // namespace mivora
