#include "generators/table_order.h"

#include <algorithm>
#include <limits>

namespace mivora {

std::int64_t table_order_key(const JsonValue& field) {
  const JsonValue* order = field.get("tableOrder");
  if (!order) return DEFAULT_TABLE_ORDER;
  if (order->is_signed()) return order->as_signed();
  if (order->is_unsigned() &&
      order->as_unsigned() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
    return static_cast<std::int64_t>(order->as_unsigned());
  return DEFAULT_TABLE_ORDER;
}

void sort_by_table_order(std::vector<JsonValue>& fields) {
  if (fields.size() < 2) return;
  std::stable_sort(fields.begin(), fields.end(), [](const JsonValue& a, const JsonValue& b) {
    return table_order_key(a) < table_order_key(b);
  });
}

std::vector<JsonValue> in_table_fields(std::span<const JsonValue> fields) {
  std::vector<JsonValue> marked;
  for (const JsonValue& field : fields) {
    const JsonValue* in_table = field.get("inTable");
    if (in_table && in_table->is_bool() && in_table->as_bool()) marked.push_back(field);
  }
  return marked;
}

std::vector<JsonValue> list_table_fields(std::span<const JsonValue> fields) {
  std::vector<JsonValue> table_fields = in_table_fields(fields);
  if (table_fields.empty()) return std::vector<JsonValue>(fields.begin(), fields.end());
  sort_by_table_order(table_fields);
  return table_fields;
}

}  // namespace mivora
