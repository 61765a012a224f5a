#pragma once

// Reading JSON text straight into records, by exact key names, without building a JsonValue
// tree for the parts a record declares.
//
// A record declares its fields (key, required or not, and how to read the value). Reading
// fails, with the reader's usual " at line {L} column {C}" position, on:
//   - a missing required key: "missing field `key`", at the object's closing brace;
//   - a declared key given twice: "duplicate field `key`", at the repeated key;
//   - a value of the wrong kind: "invalid type: string \"abc\", expected a string", just
//     after a wrong scalar or just before a wrong array or object.
// Keys the record does not declare go to an `on_unknown` callback (to collect them in file
// order) or are read and dropped. The syntax rules and the depth limit are those of
// parse_json.
//
//   ProjectFile f;
//   auto r = read_json_record(text, [&](RecordReader& in) {
//     return in.read_record("struct ProjectFile", {
//         {"name", RecordField::kRequired, [&](RecordReader& v) { return v.read_string(f.name); }},
//         {"tags", RecordField::kOptional, [&](RecordReader& v) { return v.read_string_list(f.tags); }},
//     });
//   });

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "json/json_parser.h"
#include "json/json_reader.h"
#include "json/json_value.h"

namespace mivora {

class RecordReader;

// Reads one value at the reader's position into the caller's storage; false after a failure
// (the reader holds the error).
using ValueReader = std::function<bool(RecordReader&)>;
// Reads the value of an undeclared key; it must consume the value (read_value does).
using UnknownKeyReader = std::function<bool(std::string key, RecordReader&)>;

struct RecordField {
  enum Presence { kRequired, kOptional };
  std::string_view key;
  Presence presence;
  ValueReader read;
};

class RecordReader {
 public:
  explicit RecordReader(std::string_view text) : parser_(text) {}

  // A JSON object read member by member against `fields`. `type_name` is what a value of the
  // wrong kind is said to have been expected instead, e.g. "struct ProjectManifest".
  bool read_record(std::string_view type_name, std::initializer_list<RecordField> fields,
                   const UnknownKeyReader& on_unknown = nullptr);
  bool read_record(std::string_view type_name, const std::vector<RecordField>& fields,
                   const UnknownKeyReader& on_unknown = nullptr);

  // A JSON array; `element` is called once per element and must read it.
  bool read_list(const ValueReader& element);

  bool read_string(std::string& out);
  // A string, or null for "absent".
  bool read_optional_string(std::optional<std::string>& out);
  bool read_string_list(std::vector<std::string>& out);
  bool read_bool(bool& out);
  bool read_unsigned(std::uint64_t& out);
  // Any JSON value, as a tree.
  bool read_value(JsonValue& out);

  // After the root value: only white space may follow.
  bool finish() { return parser_.finish(); }

  const JsonError& error() const { return parser_.error(); }
  JsonError take_error() { return parser_.take_error(); }

 private:
  bool read_record_members(std::string_view type_name, const RecordField* fields, std::size_t count,
                           const UnknownKeyReader& on_unknown);
  // Fails with "invalid type: {what is here}, expected {expected}", consuming a scalar first.
  bool fail_invalid_type(std::string_view expected);

  json_detail::JsonParser parser_;
  int depth_ = 0;
};

// Reads a whole text with `read_root` and checks that nothing but white space follows.
Expected<Unit, JsonError> read_json_record(std::string_view text, const ValueReader& read_root);

}  // namespace mivora
