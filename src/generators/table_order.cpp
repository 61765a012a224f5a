/*
 * Picks and orders the fields shown as list-page columns. marked_table_fields collects pointers to
 * fields whose `inTable` is true. list_table_field_refs sorts those pointers stably by
 * table_order_key, or falls back to all fields in payload order. The copying variants copy from
 * those pointers.
 */
#include "generators/table_order.h"

#include <algorithm>
#include <limits>

#include "json/json_members.h"

namespace mivora {

std::int64_t table_order_key(const JsonValue& field) {
  return integer_member(field, "tableOrder").value_or(DEFAULT_TABLE_ORDER);
}

void sort_by_table_order(std::vector<JsonValue>& fields) {
  if (fields.size() < 2) return;
  // The key is recomputed on each comparison; with `tableOrder` 5, absent and 1, the result is 1,
  // 5, then the absent one (99); equal keys keep payload order.
  std::stable_sort(fields.begin(), fields.end(),
                   [](const JsonValue& a, const JsonValue& b) { return table_order_key(a) < table_order_key(b); });
}

void sort_by_table_order(std::vector<const JsonValue*>& fields) {
  if (fields.size() < 2) return;
  std::stable_sort(fields.begin(), fields.end(),
                   [](const JsonValue* a, const JsonValue* b) { return table_order_key(*a) < table_order_key(*b); });
}

std::vector<const JsonValue*> marked_table_fields(std::span<const JsonValue> fields) {
  std::vector<const JsonValue*> marked;
  for (const JsonValue& field : fields)
    if (true_member(field, "inTable")) marked.push_back(&field);
  return marked;
}

std::vector<JsonValue> in_table_fields(std::span<const JsonValue> fields) {
  std::vector<JsonValue> copies;
  for (const JsonValue* field : marked_table_fields(fields)) copies.push_back(*field);
  return copies;
}

std::vector<const JsonValue*> list_table_field_refs(std::span<const JsonValue> fields) {
  std::vector<const JsonValue*> table_fields = marked_table_fields(fields);
  // With no field marked, `tableOrder` is ignored entirely and every field is returned unsorted.
  if (table_fields.empty()) {
    for (const JsonValue& field : fields) table_fields.push_back(&field);
    return table_fields;
  }
  sort_by_table_order(table_fields);
  return table_fields;
}

std::vector<JsonValue> list_table_fields(std::span<const JsonValue> fields) {
  std::vector<JsonValue> copies;
  for (const JsonValue* field : list_table_field_refs(fields)) copies.push_back(*field);
  return copies;
}

}  // namespace mivora
