// Feeds arbitrary bytes to the JSON reader and the record reader.
//
// Besides crashes and sanitizer reports it checks the properties the rest of the program
// relies on: whatever the reader accepts, the writer prints in a form the reader takes back
// to an equal value (compact and pretty), and a failure always carries a position.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "json/json_reader.h"
#include "json/json_record.h"
#include "json/json_writer.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

void read_as_record(std::string_view text) {
  std::string name;
  std::optional<std::string> note;
  mivora::JsonValue data;
  std::vector<std::string> files;
  mivora::JsonObject extra;
  auto r = mivora::read_json_record(text, [&](mivora::RecordReader& in) {
    return in.read_record(
        "struct Fuzz",
        {
            {"name", mivora::RecordField::kRequired, [&](mivora::RecordReader& v) { return v.read_string(name); }},
            {"note", mivora::RecordField::kOptional,
             [&](mivora::RecordReader& v) { return v.read_optional_string(note); }},
            {"data", mivora::RecordField::kOptional, [&](mivora::RecordReader& v) { return v.read_value(data); }},
            {"files", mivora::RecordField::kOptional,
             [&](mivora::RecordReader& v) { return v.read_string_list(files); }},
        },
        [&](std::string key, mivora::RecordReader& v) {
          mivora::JsonValue value;
          if (!v.read_value(value)) return false;
          extra.set(std::move(key), std::move(value));
          return true;
        });
  });
  if (!r) check(!r.error().message.empty() && r.error().line >= 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto parsed = mivora::parse_json(text);
  if (!parsed) {
    check(!parsed.error().message.empty() && parsed.error().line >= 1);
  } else {
    const std::string compact = mivora::to_json(*parsed);
    auto again = mivora::parse_json(compact);
    check(again.has_value() && *again == *parsed);
    check(mivora::to_json(*again) == compact);
    auto pretty = mivora::parse_json(mivora::to_json_pretty(*parsed, 2));
    check(pretty.has_value() && *pretty == *parsed);
  }
  read_as_record(text);
  return 0;
}
