// Field rules of CRUD pages and the IdGen default-value rules, through the page checks
// (so every message carries the page label as it finally reads).

#include "validator_test_support.h"

namespace mivora::testing {
namespace {

// Runs the fields of one page labelled p.
ValidationResult fields(const std::string& fields_json) {
  // Wraps the raw fields value into one page whose pageId is "p", so every expected message starts
  // with "[p]". The text is pasted in unchanged, so a case can pass a non-array such as an object
  // to reach the array-kind check.
  return validate_pages_json(R"([{"pageId":"p","fields":)" + fields_json + "}]");
}

// A field a of the given type with an IdGen default value made of `members`.
std::string idgen_field(const std::string& members, const std::string& type = "\"text\"") {
  // Returns one field object, not an array, so callers put it in brackets. The type argument is
  // JSON text, which is why the default carries its own quotes. For example,
  // idgen_field(R"("mode":"pin")") yields a defaultValue of {"source":"idgen","mode":"pin"}. With
  // no members, the defaultValue holds only the source.
  return R"({"name":"a","label":"A","type":)" + type + R"(,"defaultValue":{"source":"idgen")" +
         (members.empty() ? "" : "," + members) + "}}";
}

// Each case gives a label, the fields input and two message lists. The hidden-field and inTable
// messages go in the second list, not the first.
TEST(FieldChecks, MessageTable) {
  // The expected invalid-type message ends with this list, sorted alphabetically, so adding a
  // field type changes every case that uses it.
  const std::string types = "checkbox, date, number, select, text, textarea, time, timestamp";
  // The "[5]" case shows that a non-object field gets all three missing-member messages, with its
  // name shown as '?'. For a hidden field, a null, "" or [] default counts as no default, while
  // false, 0 and {} count as given. For inTable, the text "yes" counts as true, and tableOrder 0
  // counts as absent while 2 passes. A select whose dataSource has a type passes, but an empty
  // dataSource object does not.
  const std::vector<MessageCase> cases = {
      {"non-object field",
       "[5]",
       {"[p] Field does not have a 'name' property", "[p] Field '?' does not have a 'label' property",
        "[p] Field '?' does not have a 'type' property"},
       {}},
      {"numeric name is truthy: not missing, but not a text",
       R"([{"name":5,"label":"L","type":"text"}])",
       {"[p] fields[0].name must be a string, got int"},
       {}},
      {"empty name", R"([{"name":"","label":"L","type":"text"}])", {"[p] Field does not have a 'name' property"}, {}},
      {"type Text",
       R"([{"name":"a","label":"A","type":"Text"}])",
       {"[p] Field 'a' has an invalid type: 'Text'. Valid types are: " + types},
       {}},
      {"numeric type: no type message, no select rule", R"([{"name":"a","label":"A","type":7}])", {}, {}},
      {"empty type", R"([{"name":"a","label":"A","type":""}])", {"[p] Field 'a' does not have a 'type' property"}, {}},
      {"editorMode Hidden",
       R"([{"name":"a","label":"A","type":"text","editorMode":"Hidden"}])",
       {"[p] Field 'a' has an invalid editorMode: 'Hidden'. Valid modes are: hidden, readonly"},
       {}},
      {"empty and numeric editorMode",
       R"([{"name":"a","label":"A","type":"text","editorMode":""},
                                           {"name":"b","label":"B","type":"text","editorMode":3}])",
       {},
       {}},
      {"hidden without a default value",
       R"([{"name":"a","label":"A","type":"text","editorMode":"hidden"},
           {"name":"b","label":"B","type":"text","editorMode":"hidden","defaultValue":null},
           {"name":"c","label":"C","type":"text","editorMode":"hidden","defaultValue":""},
           {"name":"d","label":"D","type":"text","editorMode":"hidden","defaultValue":[]},
           {"name":"e","label":"E","type":"text","editorMode":"hidden","defaultValue":false},
           {"name":"f","label":"F","type":"text","editorMode":"hidden","defaultValue":0},
           {"name":"g","label":"G","type":"text","editorMode":"hidden","defaultValue":{}}])",
       {},
       {"[p] Field 'a' uses editorMode:'hidden' but has no defaultValue",
        "[p] Field 'b' uses editorMode:'hidden' but has no defaultValue",
        "[p] Field 'c' uses editorMode:'hidden' but has no defaultValue",
        "[p] Field 'd' uses editorMode:'hidden' but has no defaultValue"}},
      {"inTable without tableOrder",
       R"([{"name":"a","label":"A","type":"text","inTable":true,"tableOrder":0},
           {"name":"b","label":"B","type":"text","inTable":"yes"},
           {"name":"c","label":"C","type":"text","inTable":true,"tableOrder":2}])",
       {},
       {"[p] Field 'a' has inTable:true but no tableOrder is defined",
        "[p] Field 'b' has inTable:true but no tableOrder is defined"}},
      {"select without a data source",
       R"([{"name":"a","label":"A","type":"select","dataSource":{}},{"name":"b","label":"B","type":"select","dataSource":{"type":"api"}}])",
       {},
       {"[p] Field 'a' is of type 'select' but has no dataSource"}},
      {"fields as an object", R"({"a":{"name":1}})", {"[p] fields must be an array, got dict"}, {}},
      {"errors keep field order, IdGen errors included",
       "[" + idgen_field("", "\"date\"") + R"(,{"name":"b","type":"bad"}])",
       {"[p] Field 'a' cannot use IdGen defaultValue with type 'date'. Supported types: number, text, textarea",
        "[p] Field 'b' does not have a 'label' property",
        "[p] Field 'b' has an invalid type: 'bad'. Valid types are: " + types},
       {}},
  };
  // Each input is the fields value of page p, so it can be any JSON value and not only an array.
  for (const auto& c : cases) expect_messages(fields(c.input), c);
  // Left out, the fields are asked for by the plugins when generating.
  EXPECT_TRUE(validate_pages_json(R"([{"pageId":"p"}])").is_valid);
}

TEST(IdGenChecks, MessageTable) {
  // Prefix of every defaultValue message, so f + "mode must be..." reads "[p] Field 'a'
  // defaultValue.mode must be...".
  const std::string f = "[p] Field 'a' defaultValue.";
  // A complete number-mode member set that passes on its own. Cases append more members after it,
  // each starting with a comma.
  const std::string number_ok = R"("mode":"number","resource":"orders","format":"yyyy","numDigits":4)";
  // An unsupported type or a missing or unknown mode stops the check, so "uuid" with reserve true
  // yields only the mode message. For resource, "" and 0 count as missing, while 5 or a colon are
  // invalid. A numeric format is shown as ''. A numeric separator passes, but an object separator
  // fails. Reserve null is not a boolean. ttl is checked only when reserve is true: 5 and 10.5
  // fail. Pin digits may be absent but not null, and must lie in 4 to 12. A source spelled "IdGen"
  // is not treated as IdGen, so its date type passes.
  const std::vector<MessageCase> cases = {
      {"unsupported field type ends the check",
       idgen_field("", "\"date\""),
       {"[p] Field 'a' cannot use IdGen defaultValue with type 'date'. Supported types: number, text, textarea"},
       {}},
      {"no type passes the type step",
       R"({"name":"a","label":"A","defaultValue":{"source":"idgen","mode":"pin","resource":"r"}})",
       {"[p] Field 'a' does not have a 'type' property"},
       {}},
      {"no mode ends the check", idgen_field(""), {f + "mode must be provided when source is 'idgen'"}, {}},
      {"empty mode", idgen_field(R"("mode":"")"), {f + "mode must be provided when source is 'idgen'"}, {}},
      {"numeric mode", idgen_field(R"("mode":3)"), {f + "mode must be provided when source is 'idgen'"}, {}},
      {"unknown mode ends the check",
       idgen_field(R"("mode":"uuid","reserve":true)"),
       {f + "mode is invalid: 'uuid'. Valid modes: code, number, pin, random, serial"},
       {}},
      {"number with only a resource",
       idgen_field(R"("mode":"number","resource":"r")"),
       {f + "format must be provided when mode is 'number'", f + "numDigits must be provided when mode is 'number'"},
       {}},
      {"resource with a colon",
       idgen_field(R"("mode":"pin","resource":"a:b")"),
       {f + "resource is invalid: must be a string and must not contain ':'"},
       {}},
      {"numeric resource",
       idgen_field(R"("mode":"pin","resource":5)"),
       {f + "resource is invalid: must be a string and must not contain ':'"},
       {}},
      {"empty resource",
       idgen_field(R"("mode":"pin","resource":"")"),
       {f + "resource must be provided when source is 'idgen'"},
       {}},
      {"zero resource",
       idgen_field(R"("mode":"pin","resource":0)"),
       {f + "resource must be provided when source is 'idgen'"},
       {}},
      {"unknown format",
       idgen_field(R"("mode":"number","resource":"r","format":"yyyy-mm","numDigits":4)"),
       {f + "format is invalid: 'yyyy-mm'. Valid formats: text, yyyy, yyyymm, yyyymmdd"},
       {}},
      {"numeric format",
       idgen_field(R"("mode":"number","resource":"r","format":2024,"numDigits":4)"),
       {f + "format is invalid: ''. Valid formats: text, yyyy, yyyymm, yyyymmdd"},
       {}},
      {"numDigits null",
       idgen_field(R"("mode":"number","resource":"r","format":"text","numDigits":null)"),
       {f + "numDigits must be provided when mode is 'number'"},
       {}},
      {"valid number", idgen_field(number_ok + R"(,"separator":"-","reserve":true,"ttl":10)"), {}, {}},
      {"numeric separator passes", idgen_field(number_ok + R"(,"separator":1)"), {}, {}},
      {"separator with a colon",
       idgen_field(number_ok + R"(,"separator":"a:b")"),
       {f + "separator must not contain ':'"},
       {}},
      {"object separator: its JSON text holds a colon",
       idgen_field(number_ok + R"(,"separator":{"k":1})"),
       {f + "separator must not contain ':'"},
       {}},
      {"reserve not a boolean", idgen_field(number_ok + R"(,"reserve":"yes")"), {f + "reserve must be a boolean"}, {}},
      {"reserve null", idgen_field(number_ok + R"(,"reserve":null)"), {f + "reserve must be a boolean"}, {}},
      {"ttl too small",
       idgen_field(number_ok + R"(,"reserve":true,"ttl":5)"),
       {f + "ttl must be an integer >= 10 when reserve is true"},
       {}},
      {"ttl float",
       idgen_field(number_ok + R"(,"reserve":true,"ttl":10.5)"),
       {f + "ttl must be an integer >= 10 when reserve is true"},
       {}},
      {"ttl ignored without reserve", idgen_field(number_ok + R"(,"reserve":false,"ttl":"x")"), {}, {}},
      {"pin without digits", idgen_field(R"("mode":"pin","resource":"r")"), {}, {}},
      {"pin digits null",
       idgen_field(R"("mode":"pin","resource":"r","digits":null)"),
       {f + "digits must be an integer between 4 and 12"},
       {}},
      {"pin digits 3",
       idgen_field(R"("mode":"pin","resource":"r","digits":3)"),
       {f + "digits must be an integer between 4 and 12"},
       {}},
      {"pin digits 12", idgen_field(R"("mode":"pin","resource":"r","digits":12)"), {}, {}},
      {"pin reserve true",
       idgen_field(R"("mode":"pin","resource":"r","reserve":true)"),
       {f + "reserve is only supported when mode is 'number'"},
       {}},
      {"pin reserve false", idgen_field(R"("mode":"pin","resource":"r","reserve":false)"), {}, {}},
      {"serial without pattern",
       idgen_field(R"("mode":"serial","resource":"r")"),
       {f + "pattern must be a non-empty string when mode is 'serial'"},
       {}},
      {"code with numeric pattern",
       idgen_field(R"("mode":"code","resource":"r","pattern":5)"),
       {f + "pattern must be a non-empty string when mode is 'code'"},
       {}},
      {"random with blank pattern passes", idgen_field(R"("mode":"random","resource":"r","pattern":" ")"), {}, {}},
      {"source in other case is no IdGen object",
       R"({"name":"a","label":"A","type":"date","defaultValue":{"source":"IdGen"}})",
       {},
       {}},
  };
  // Cases hold a single field object, so each is wrapped into a one-element array here.
  for (const auto& c : cases) expect_messages(fields("[" + c.input + "]"), c);
}

// numDigits for number mode accepts integers from 1 to 12, unlike pin digits, which start at 4.
TEST(IdGenChecks, NumDigitsRange) {
  // "6.0" shows that a float is refused even when its value is whole, and "\"6\"" is a JSON string
  // rather than a number.
  for (const char* bad : {"0", "13", "6.0", "-1", "\"6\"", "false"}) {
    // Tags any failure with the value being tried, since the loop shares one assertion.
    SCOPED_TRACE(bad);
    // Format "text" is valid here, so numDigits is the only member that can fail.
    ValidationResult r = fields(
        "[" + idgen_field(std::string(R"("mode":"number","resource":"r","format":"text","numDigits":)") + bad) + "]");
    EXPECT_EQ(r.errors, Messages{"[p] Field 'a' defaultValue.numDigits must be an integer between 1 and 12"});
  }
  // Both ends of the range, 1 and 12, must pass.
  for (const char* good : {"1", "12"})
    EXPECT_TRUE(
        fields("[" + idgen_field(std::string(R"("mode":"number","resource":"r","format":"text","numDigits":)") + good) +
               "]")
            .is_valid);
}

TEST(IdGenChecks, OneReservingFieldPerPage) {
  // Field b is fully valid and reserves, so it is counted.
  const std::string reserving_b =
      R"({"name":"b","label":"B","type":"number","defaultValue":{"source":"idgen","mode":"number","resource":"r","format":"text","numDigits":3,"reserve":true}})";
  // Field c's check stops at its bad mode, yet it still counts toward the reserve=true total,
  // since the summary names b and c.
  const std::string reserving_c_bad_mode =
      R"({"name":"c","label":"C","type":"number","defaultValue":{"source":"idgen","mode":"nope","reserve":true}})";
  // Field d's reserve is the string "true": it gets the boolean message and is not counted as
  // reserving.
  const std::string string_reserve =
      R"({"name":"d","label":"D","type":"number","defaultValue":{"source":"idgen","mode":"number","resource":"r","format":"text","numDigits":3,"reserve":"true"}})";
  // Field e has no label, which shows that the page-level summary comes after every per-field
  // message.
  ValidationResult r =
      fields("[" + reserving_b + "," + reserving_c_bad_mode + "," + string_reserve + R"(,{"name":"e","type":"text"}])");
  // Per-field messages follow field order, and the page summary comes last, listing the reserving
  // names in field order separated by ", ".
  EXPECT_EQ(r.errors,
            (Messages{
                "[p] Field 'c' defaultValue.mode is invalid: 'nope'. Valid modes: code, number, pin, random, serial",
                "[p] Field 'd' defaultValue.reserve must be a boolean",
                "[p] Field 'e' does not have a 'label' property",
                "[p] Only one field per page may use defaultValue.reserve=true. Found: b, c",
            }));
  // With only b reserving, the single error is d's boolean message and no summary appears.
  EXPECT_TRUE(fields("[" + reserving_b + "," + string_reserve + "]").errors.size() == 1);
}

}  // namespace
}  // namespace mivora::testing
