/*
 * Checks read_json_record and RecordReader by reading a Sheet from JSON text. read_record takes a
 * type name for its errors, a list of fields each marked required or optional with a lambda that
 * reads into its target, and an optional UnknownKeyReader for any other key. Nested records and
 * lists are read by calling the same reader methods inside those lambdas. Errors name the field or
 * the expected type and carry a line and column as parse_json's errors do.
 */
#include "json/json_record.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "json/json_writer.h"

namespace mivora {
namespace {

// Nested record with two required fields, filled by read_entry.
struct Entry {
  std::string id;
  std::vector<std::string> files;
};

// Target of read_sheet: a field missing from the input keeps its default, and extra collects the
// unknown keys.
struct Sheet {
  std::string name;
  std::optional<std::string> note;
  JsonValue data;
  std::vector<Entry> entries;
  std::uint64_t count = 0;
  bool flag = false;
  JsonObject extra;
};

bool read_entry(RecordReader& in, Entry& e) {
  // "struct Entry" is the name shown in type errors, as in "expected struct Entry".
  return in.read_record(
      "struct Entry",
      {
          {"id", RecordField::kRequired, [&](RecordReader& v) { return v.read_string(e.id); }},
          {"files", RecordField::kRequired, [&](RecordReader& v) { return v.read_string_list(e.files); }},
      });
}

// Reads a Sheet; extras are collected when `collect_extra`, else ignored.
Expected<Sheet, JsonError> read_sheet(std::string_view text, bool collect_extra = true) {
  Sheet s;
  // Reads the whole value of an unknown key into s.extra; returning false stops the read when that
  // value cannot be read. A repeated key keeps its first place with its last value, which is why
  // "z" comes first holding 3.
  UnknownKeyReader extra = [&s](std::string key, RecordReader& v) {
    JsonValue value;
    if (!v.read_value(value)) return false;
    s.extra.set(std::move(key), std::move(value));
    return true;
  };
  auto r = read_json_record(text, [&](RecordReader& in) {
    return in.read_record(
        "struct Sheet",
        {
            {"name", RecordField::kRequired, [&](RecordReader& v) { return v.read_string(s.name); }},
            {"note", RecordField::kOptional, [&](RecordReader& v) { return v.read_optional_string(s.note); }},
            {"data", RecordField::kRequired, [&](RecordReader& v) { return v.read_value(s.data); }},
            {"entries", RecordField::kOptional,
             [&](RecordReader& v) {
               // Each list element first appends an Entry and then fills it. On failure a partly
               // filled entry is left at the back, but read_sheet then returns only the error.
               return v.read_list([&](RecordReader& e) {
                 s.entries.emplace_back();
                 return read_entry(e, s.entries.back());
               });
             }},
            {"count", RecordField::kOptional, [&](RecordReader& v) { return v.read_unsigned(s.count); }},
            {"flag", RecordField::kOptional, [&](RecordReader& v) { return v.read_bool(s.flag); }},
        },
        collect_extra ? extra : nullptr);
  });
  if (!r) return unexpected(std::move(r).error());
  return s;
}

TEST(JsonRecord, ReadsDeclaredFieldsAndCollectsExtrasInFileOrder) {
  auto s = read_sheet(
      "{\"z\":1,\"name\":\"n\",\"data\":{\"b\":[1,2],\"a\":null},\"y\":2,\"z\":3,"
      "\"entries\":[{\"files\":[\"a.html\"],\"id\":\"p\",\"other\":{}}],\"note\":null,\"count\":7,\"flag\":true}");
  ASSERT_TRUE(s) << s.error().to_string();
  EXPECT_EQ(s->name, "n");
  EXPECT_FALSE(s->note);
  EXPECT_EQ(to_json(s->data), "{\"b\":[1,2],\"a\":null}");
  ASSERT_EQ(s->entries.size(), 1u);
  EXPECT_EQ(s->entries[0].id, "p");
  EXPECT_EQ(s->entries[0].files, std::vector<std::string>{"a.html"});
  EXPECT_EQ(s->count, 7u);
  EXPECT_TRUE(s->flag);
  EXPECT_EQ(to_json(JsonValue(s->extra)), "{\"z\":3,\"y\":2}");

  // Unknown keys are skipped here, even when their values nest.
  auto ignored = read_sheet("{\"name\":\"n\",\"data\":1,\"x\":[1,{\"q\":2}]}", false);
  ASSERT_TRUE(ignored);
  EXPECT_TRUE(ignored->extra.empty());
}

TEST(JsonRecord, Failures) {
  struct Case {
    std::string_view in;
    std::string_view error;
  };
  // A missing field is reported at the closing brace of the record that lacks it, and a duplicate
  // at the end of the repeated key. A wrong scalar is reported at its last byte and shown with its
  // text, such as integer `5` or boolean `true`. A wrong container is reported just before its
  // opening bracket: for a root "[]" that is column 0. A negative count is an invalid value for
  // u64, not an invalid type. Syntax errors give the same messages as parse_json.
  const Case cases[] = {
      {"{\"data\":1}", "missing field `name` at line 1 column 10"},
      {"{\"name\":\"a\",\n\"data\":1,\"entries\":[{\"id\":\"p\"}]\n}", "missing field `files` at line 2 column 30"},
      {"{\"name\":\"a\",\"name\":\"b\",\"data\":1}", "duplicate field `name` at line 1 column 18"},
      {"{\"name\":\"a\",\"data\":1,\"data\":2}", "duplicate field `data` at line 1 column 27"},
      {"{\"name\":5,\"data\":1}", "invalid type: integer `5`, expected a string at line 1 column 9"},
      {"{\"name\":-5,\"data\":1}", "invalid type: integer `-5`, expected a string at line 1 column 10"},
      {"{\"name\":2.5,\"data\":1}", "invalid type: floating point `2.5`, expected a string at line 1 column 11"},
      {"{\"name\":null,\"data\":1}", "invalid type: null, expected a string at line 1 column 12"},
      {"{\"name\":true,\"data\":1}", "invalid type: boolean `true`, expected a string at line 1 column 12"},
      {"{\"name\": [1],\"data\":1}", "invalid type: sequence, expected a string at line 1 column 9"},
      {"{\"name\":{},\"data\":1}", "invalid type: map, expected a string at line 1 column 8"},
      {"{\"name\":\"a\",\"data\":1,\"note\":3}", "invalid type: integer `3`, expected a string at line 1 column 29"},
      {"{\"name\":\"a\",\"data\":1,\"entries\":{}}", "invalid type: map, expected a sequence at line 1 column 31"},
      {"{\"name\":\"a\",\"data\":1,\"entries\":[\"x\\n\"]}",
       "invalid type: string \"x\\n\", expected struct Entry at line 1 column 37"},
      {"{\"name\":\"a\",\"data\":1,\"entries\":[{\"id\":\"p\",\"files\":[1]}]}",
       "invalid type: integer `1`, expected a string at line 1 column 52"},
      {"{\"name\":\"a\",\"data\":1,\"count\":-1}", "invalid value: integer `-1`, expected u64 at line 1 column 31"},
      {"{\"name\":\"a\",\"data\":1,\"flag\":\"yes\"}",
       "invalid type: string \"yes\", expected a boolean at line 1 column 33"},
      {"[]", "invalid type: sequence, expected struct Sheet at line 1 column 0"},
      {"\"abc\"", "invalid type: string \"abc\", expected struct Sheet at line 1 column 5"},
      {"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
      {"", "EOF while parsing a value at line 1 column 0"},
      {"{\"name\":\"a\",\"data\":1} x", "trailing characters at line 1 column 23"},
      {"{\"name\":\"a\",\"data\":1,}", "trailing comma at line 1 column 22"},
      {"{\"name\" \"a\",\"data\":1}", "expected `:` at line 1 column 9"},
      {"{\"name\":\"a\",\"data\":[1,}", "expected value at line 1 column 23"},
      {"{\"name\":\"a\",\"data\":1", "EOF while parsing an object at line 1 column 20"},
      {"{\"name\":\"a\",\"dup\":1,\"data\":{\"k\":[}", "expected value at line 1 column 34"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.in));
    auto r = read_sheet(c.in);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().to_string(), c.error);
  }
}

TEST(JsonRecord, DepthLimitCountsRecordLevels) {
  // The record is level 1, so its member may nest 127 more levels.
  auto nested = [](int depth) {
    return "{\"name\":\"a\",\"data\":" + std::string(depth, '[') + std::string(depth, ']') + "}";
  };
  // The record itself is level 1, so 127 nested arrays inside it reach 128 levels, the same limit
  // parse_json allows. 128 arrays go one level past it.
  EXPECT_TRUE(read_sheet(nested(127)));
  auto refused = read_sheet(nested(128));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, "recursion limit exceeded");
}

}  // namespace
}  // namespace mivora
