/*
 * Tests the payload loader against JSON files written into a temporary folder that is also the
 * current folder. Each test loads one file and compares either the compact JSON text or the error
 * text as the commands print it. The tests cover cleaning of the given path, `extends` merging,
 * in-place expansion of `include` entries in `pages`, the include chain, and the bounds on
 * expansion and on source bytes read. Path normalization, `same_path` and the shallow merge are
 * also checked directly.
 */
#include "payload/payload_loader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "json/json_writer.h"
#include "payload/payload_file.h"
#include "payload_fixture.h"

namespace mivora {
namespace {

namespace fs = std::filesystem;
using PayloadLoader = testing_support::TempFolderTest;

// The compact text of the loaded payload, or "ERR " and the failure as the commands show it.
std::string load(const fs::path& path) {
  // Only a path is given, with no ready value. On failure the message gets the prefix the commands
  // print, so every error expectation below starts with "ERR Failed to load payload: ".
  auto r = load_payload(path);
  if (!r) return "ERR Failed to load payload: " + r.error().message();
  return to_json(*r);
}

TEST_F(PayloadLoader, PlainFileAndPathCleaning) {
  write("app.json", "{\"appConfig\":{\"plugin\":\"x\"},\"pages\":[]}");
  write(" in side .json", "[1]");
  EXPECT_EQ(load("app.json"), "{\"appConfig\":{\"plugin\":\"x\"},\"pages\":[]}");
  // Surrounding blanks and quotes are stripped before the path is used, in any mix of single and
  // double quotes, as the next line shows. Blanks inside the name survive once the outer quotes
  // are gone.
  EXPECT_EQ(load("  'app.json'  "), load("app.json"));
  EXPECT_EQ(load("\t\"'app.json\"'\n"), load("app.json"));
  EXPECT_EQ(load("' in side .json'"), "[1]");
  EXPECT_EQ(load((root_ / "app.json").string()), load("app.json"));
}

// A root that is not an object is returned as read. The `include` inside the array is not
// followed, and the string "extends" is not a directive. Only the blanks around the value vanish
// in the compact output.
TEST_F(PayloadLoader, NonObjectRootIsReturnedUnchanged) {
  write("array.json", "[{\"include\":\"missing.json\"}]");
  write("text.json", " \"extends\" ");
  EXPECT_EQ(load("array.json"), "[{\"include\":\"missing.json\"}]");
  EXPECT_EQ(load("text.json"), "\"extends\"");
}

// A ready value is returned as it is. The missing path is never opened, and its `extends` and
// `include` are not acted on.
TEST_F(PayloadLoader, ReadyValueWinsAndNothingGivenIsAMissingArgument) {
  const JsonValue ready(JsonObject{{"extends", "nothing.json"}, {"pages", JsonArray{JsonObject{{"include", "x"}}}}});
  auto r = load_payload(fs::path("does-not-exist.json"), &ready);
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, ready);

  // With neither a path nor a ready value, the failure is the NothingToLoad alternative rather
  // than a file error.
  auto none = load_payload(std::nullopt);
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error().message(), "either payload_path or payload must be provided");
  EXPECT_TRUE(none.error().as<PayloadError::NothingToLoad>());
}

TEST_F(PayloadLoader, FileFailures) {
  write("bad.json", "{\n  \"a\": 1,\n  \"b\" 2\n}");
  write("bom.json", "\xEF\xBB\xBF{}");
  write("utf16.json", std::string("\xFF\xFE{\0}\0", 6));
  write("trailing.json", "{} {}");
  fs::create_directories(root_ / "folder.json");

  struct Case {
    const char* file;
    std::string error;
  };
  // Failures name the file by its absolute path under the root, not as it was given.
  const std::string dir = root_.string();
  const Case cases[] = {
      {"missing.json", "Failed to load payload: Payload file is not found: " + dir + "/missing.json"},
      {"bad.json",
       "Failed to load payload: Invalid JSON format in '" + dir + "/bad.json': expected `:` at line 3 column 7"},
      {"bom.json",
       "Failed to load payload: Invalid JSON format in '" + dir + "/bom.json': expected value at line 1 column 1"},
      {"trailing.json", "Failed to load payload: Invalid JSON format in '" + dir +
                            "/trailing.json': trailing characters at line 1 column 4"},
      {"utf16.json", "Failed to load payload: I/O error reading payload '" + dir +
                         "/utf16.json': stream did not contain valid UTF-8"},
      {"folder.json", "Failed to load payload: I/O error reading payload '" + dir + "/folder.json': Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(load(c.file), "ERR " + c.error);
  }
}

// Base members come first in base order. Payload members then replace by key; `b` is replaced
// whole, not merged deeply. New keys are appended. The base's own `extends` is kept as a plain
// member and is not followed.
TEST_F(PayloadLoader, ExtendsMergesShallowlyUnderThePayload) {
  write("payload/base.json", "{\"a\":1,\"b\":{\"x\":1},\"c\":3,\"extends\":\"ignored.json\"}");
  write("payload/app.json", "{\"extends\":\"base.json\",\"b\":{\"y\":2},\"d\":4}");
  EXPECT_EQ(load("payload/app.json"), "{\"a\":1,\"b\":{\"y\":2},\"c\":3,\"extends\":\"ignored.json\",\"d\":4}");

  // Removing `extends` moves the payload's last member into its place before the merge.
  write("payload/swap.json", "{\"z\":0,\"extends\":\"base.json\",\"p\":1,\"q\":2}");
  // Trace: removing `extends` from {z, extends, p, q} moves q into its slot, giving {z, q, p}.
  // These are laid after the base's a, b, c, extends, which yields the order shown.
  EXPECT_EQ(load("payload/swap.json"),
            "{\"a\":1,\"b\":{\"x\":1},\"c\":3,\"extends\":\"ignored.json\",\"z\":0,\"q\":2,\"p\":1}");

  write("shared/base.json", "{\"from\":\"shared\"}");
  // The `extends` path is resolved against the extending file's own folder, payload/, so the step
  // up reaches shared/.
  write("payload/up.json", "{\"extends\":\"../shared/base.json\"}");
  EXPECT_EQ(load("payload/up.json"), "{\"from\":\"shared\"}");

  write("payload/arraybase.json", "[]");
  write("payload/tonull.json", "{\"extends\":\"arraybase.json\",\"pages\":[{\"include\":\"nowhere.json\"}]}");
  // An array base makes the merge null. The null result is not expanded, so the include of
  // nowhere.json is never read and raises no not-found error.
  EXPECT_EQ(load("payload/tonull.json"), "null");
}

TEST_F(PayloadLoader, ExtendsFailures) {
  write("null.json", "{\"extends\":null}");
  write("number.json", "{\"extends\":3}");
  write("missing.json", "{\"extends\":\"sub/../nope.json\"}");
  // A non-string `extends`, null or a number alike, reports the pages-array message under the name
  // 'extends (non-string)'.
  const std::string non_string =
      "ERR Failed to load payload: Included file 'extends (non-string)' does not contain a valid 'pages' array";
  EXPECT_EQ(load("null.json"), non_string);
  EXPECT_EQ(load("number.json"), non_string);
  // The written path sub/../nope.json is normalized before lookup, so the error names
  // root/nope.json.
  EXPECT_EQ(load("missing.json"),
            "ERR Failed to load payload: Payload file is not found: " + root_.string() + "/nope.json");
}

// Each object carrying `include` is replaced by the included file's pages in order. Its other
// keys, such as pageId "gone", are dropped. Non-object entries such as 7 stay. An empty pages
// array adds nothing. A file included twice is expanded twice. The included file's appConfig and
// extends are ignored, and members after pages stay.
TEST_F(PayloadLoader, IncludesExpandInPlace) {
  write("app.json",
        "{\"pages\":[{\"pageId\":\"first\"},{\"include\":\"more.json\",\"pageId\":\"gone\"},7,"
        "{\"include\":\"empty.json\"},{\"include\":\"more.json\"}],\"after\":true}");
  write("more.json", "{\"appConfig\":{},\"extends\":\"x.json\",\"pages\":[{\"pageId\":\"m1\"},{\"pageId\":\"m2\"}]}");
  write("empty.json", "{\"pages\":[]}");
  EXPECT_EQ(load("app.json"),
            "{\"pages\":[{\"pageId\":\"first\"},{\"pageId\":\"m1\"},{\"pageId\":\"m2\"},7,"
            "{\"pageId\":\"m1\"},{\"pageId\":\"m2\"}],\"after\":true}");
}

// The include inside sub/a.json is resolved against sub/, so sub/b.json is read and the root's
// b.json is not.
TEST_F(PayloadLoader, NestedIncludesResolveAgainstTheirOwnFolder) {
  write("app.json", "{\"pages\":[{\"include\":\"sub/a.json\"}]}");
  write("sub/a.json", "{\"pages\":[{\"include\":\"b.json\"},{\"pageId\":\"a\"}]}");
  write("sub/b.json", "{\"pages\":[{\"pageId\":\"b\"}]}");
  write("b.json", "{\"pages\":[{\"pageId\":\"wrong\"}]}");
  EXPECT_EQ(load("app.json"), "{\"pages\":[{\"pageId\":\"b\"},{\"pageId\":\"a\"}]}");
}

// Pages that come from a base through `extends` resolve their includes against the loaded
// payload's folder, payload/, not the base's lib/.
TEST_F(PayloadLoader, BasePagesResolveAgainstTheRootFolder) {
  write("payload/app.json", "{\"extends\":\"../lib/base.json\"}");
  write("lib/base.json", "{\"pages\":[{\"include\":\"part.json\"}]}");
  write("payload/part.json", "{\"pages\":[{\"pageId\":\"root-folder\"}]}");
  EXPECT_EQ(load("payload/app.json"), "{\"pages\":[{\"pageId\":\"root-folder\"}]}");
}

// broken.json fails at column 11: `{"pages":[` fills columns 1 to 10, and `}` stands where a value
// is expected. An include's own failure comes out unwrapped, with the absolute path.
TEST_F(PayloadLoader, IncludeFailures) {
  write("a.json", "{\"pages\":[{\"include\":\"b.json\"}]}");
  write("b.json", "{\"pages\":[{\"include\":\"./a.json\"}]}");
  write("self.json", "{\"pages\":[{\"include\":\"sub/../self.json\"}]}");
  write("nonstring.json", "{\"pages\":[{\"include\":null}]}");
  write("nopages.json", "{\"pages\":[{\"include\":\"plain.json\"}]}");
  write("plain.json", "{\"title\":1}");
  write("objpages.json", "{\"pages\":[{\"include\":\"obj.json\"}]}");
  write("obj.json", "{\"pages\":{}}");
  write("arrayfile.json", "{\"pages\":[{\"include\":\"arr.json\"}]}");
  write("arr.json", "[]");
  write("missing.json", "{\"pages\":[{\"include\":\"x/../gone.json\"}]}");
  write("badinc.json", "{\"pages\":[{\"include\":\"broken.json\"}]}");
  write("broken.json", "{\"pages\":[}");

  const std::string prefix = "ERR Failed to load payload: ";
  struct Case {
    const char* file;
    std::string error;
  };
  // Circular checks compare normalized paths. The message quotes the include as written
  // ('./a.json', 'sub/../self.json').
  const Case cases[] = {
      {"a.json", "Circular include detected: './a.json' is already in the include chain"},
      {"self.json", "Circular include detected: 'sub/../self.json' is already in the include chain"},
      {"nonstring.json", "Included file 'include (non-string)' does not contain a valid 'pages' array"},
      {"nopages.json", "Included file 'plain.json' does not contain a valid 'pages' array"},
      {"objpages.json", "Included file 'obj.json' does not contain a valid 'pages' array"},
      {"arrayfile.json", "Included file 'arr.json' does not contain a valid 'pages' array"},
      {"missing.json", "Payload file is not found: " + root_.string() + "/gone.json"},
      {"badinc.json",
       "Invalid JSON format in '" + root_.string() + "/broken.json': expected value at line 1 column 11"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(load(c.file), prefix + c.error);
  }
}

// The chain holds only the current line of ancestors. c.json reached through both a and b is
// therefore not circular and is expanded once under each.
TEST_F(PayloadLoader, SiblingIncludesOfOneFileAreNotCircular) {
  write("app.json", "{\"pages\":[{\"include\":\"a.json\"},{\"include\":\"b.json\"}]}");
  write("a.json", "{\"pages\":[{\"include\":\"c.json\"}]}");
  write("b.json", "{\"pages\":[{\"include\":\"c.json\"}]}");
  write("c.json", "{\"pages\":[\"c\"]}");
  EXPECT_EQ(load("app.json"), "{\"pages\":[\"c\",\"c\"]}");
}

// One include of 50001 pages fits. Two make 100002, which passes the 100000 cap.
TEST_F(PayloadLoader, ExpansionIsCapped) {
  std::string many = "{\"pages\":[";
  for (int i = 0; i < 50001; ++i) many += i == 0 ? "0" : ",0";
  many += "]}";
  write("many.json", many);
  write("once.json", "{\"pages\":[{\"include\":\"many.json\"}]}");
  write("twice.json", "{\"pages\":[{\"include\":\"many.json\"},{\"include\":\"many.json\"}]}");
  auto once = load_payload(fs::path("once.json"));
  ASSERT_TRUE(once);
  EXPECT_EQ(once->get("pages")->as_array().size(), 50001u);
  EXPECT_EQ(load("twice.json"), "ERR Failed to load payload: Include expansion limit exceeded (100000 pages)");

  // Fan-out: every level doubles; the cap stops it long before 2^30 file reads.
  for (int level = 0; level < 30; ++level) {
    const std::string next = "f" + std::to_string(level + 1) + ".json";
    write("f" + std::to_string(level) + ".json",
          "{\"pages\":[{\"include\":\"" + next + "\"},{\"include\":\"" + next + "\"}]}");
  }
  write("f30.json", "{\"pages\":[]}");
  // f30 yields no pages at all, yet the load still fails. The cap must therefore count include
  // expansions themselves, not only the pages they produce.
  EXPECT_EQ(load("f0.json"), "ERR Failed to load payload: Include expansion limit exceeded (100000 pages)");
}

// Devices and FIFOs never end or never start: the loader refuses them by name, as the root,
// the base or an include, without reading a byte.
TEST_F(PayloadLoader, OnlyRegularFilesAreRead) {
  // Absolute includes like /dev/zero are used as written. The pipe reached through sub/../ is
  // named by its normalized absolute path. The `extends` target is checked the same way.
  ASSERT_EQ(::mkfifo((root_ / "pipe.json").c_str(), 0600), 0);
  write("zero.json", "{\"pages\":[{\"include\":\"/dev/zero\"}]}");
  write("null.json", "{\"pages\":[{\"pageId\":\"a\"},{\"include\":\"/dev/null\"}]}");
  write("piped.json", "{\"pages\":[{\"include\":\"sub/../pipe.json\"}]}");
  write("based.json", "{\"extends\":\"pipe.json\",\"pages\":[]}");
  const std::string pipe = root_.string() + "/pipe.json";
  struct Case {
    const char* file;
    std::string error;
  };
  const Case cases[] = {
      {"pipe.json", "I/O error reading payload '" + pipe + "': not a regular file"},
      {"zero.json", "I/O error reading payload '/dev/zero': not a regular file"},
      {"null.json", "I/O error reading payload '/dev/null': not a regular file"},
      {"piped.json", "I/O error reading payload '" + pipe + "': not a regular file"},
      {"based.json", "I/O error reading payload '" + pipe + "': not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(load(c.file), "ERR Failed to load payload: " + c.error);
  }
}

// Every file read counts against one bound on the source text of the whole load, an include
// each time it is expanded; the file that would pass it is named (an include as written) and
// not read.
TEST_F(PayloadLoader, SourceTextReadInAllIsBounded) {
  // part.json is exactly 100 bytes, which keeps the sums below exact.
  const std::string part = "{\"pages\":[" + std::string(88, ' ') + "]}";  // 100 bytes
  ASSERT_EQ(part.size(), 100u);
  write("part.json", part);
  auto includes = [](int n) {
    std::string text = "{\"pages\":[";
    for (int i = 0; i < n; ++i) text += std::string(i ? "," : "") + "{\"include\":\"./part.json\"}";
    return text + "]}";
  };
  write("three.json", includes(3));
  write("four.json", includes(4));
  write("based.json", "{\"extends\":\"part.json\"}");
  const std::uint64_t three = includes(3).size();
  const std::uint64_t four = includes(4).size();

  struct Case {
    const char* file;
    std::uint64_t max_bytes;
    std::string error;  // empty: loads
  };
  const std::string tail = " (every include counts each time it is included)";
  // three + 300 exactly meets the bound and loads, so only passing it fails. For four + 399: the
  // root plus three parts is four + 300, and the fourth part would reach four + 400, so
  // './part.json' is named as written. At four - 1 the root itself is too big. based.json is 23
  // bytes, and adding the 100-byte base gives 123, which passes 120.
  const Case cases[] = {
      {"three.json", three + 300, ""},
      {"four.json", four + 400, ""},
      {"four.json", four + 399,
       "'./part.json' takes the source text read for this payload past " + std::to_string(four + 399) + " bytes" +
           tail},
      {"four.json", four - 1,
       "'" + root_.string() + "/four.json' takes the source text read for this payload past " +
           std::to_string(four - 1) + " bytes" + tail},
      {"based.json", 120,
       "'" + root_.string() + "/part.json' takes the source text read for this payload past 120 bytes" + tail},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " within " + std::to_string(c.max_bytes));
    auto r = load_payload(fs::path(c.file), nullptr, LoadLimits{.max_source_bytes = c.max_bytes});
    if (c.error.empty()) {
      EXPECT_TRUE(r) << r.error().message();
      continue;
    }
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message(), "Payload too large: " + c.error);
  }
  // The real bound reads as megabytes.
  EXPECT_EQ(PayloadError(PayloadError::SizeLimit{"big.json", kMaxPayloadSourceBytes}).message(),
            "Payload too large: 'big.json' takes the source text read for this payload past 128 MB" + tail);
}

// Normalization is lexical. `.`, doubled and trailing separators vanish, `..` cancels a named
// step, at the root it stays at the root, and in a relative path it is kept.
TEST(PayloadPaths, Normalize) {
  struct Case {
    const char* in;
    const char* out;
  };
  // ".." means what it means to the system: the root's parent is the root, and a relative
  // path that climbs above its start keeps the steps up.
  const Case cases[] = {
      {"a/../../b", "../b"},
      {"/a/./b/../c", "/a/c"},
      {"./x.json", "x.json"},
      {"a//b/", "a/b"},
      {"/..", "/"},
      {"/a/../..", "/"},
      {"/r/../../../../x.json", "/x.json"},
      {"../../x", "../../x"},
      {"../a/../x", "../x"},
      {"dir/./sub/../f", "dir/f"},
  };
  for (const auto& c : cases) EXPECT_EQ(normalize_path(c.in).string(), c.out) << c.in;

  // `same_path` treats `.` steps and doubled or trailing separators as equal. It does not cancel a
  // `..` step, and letter case counts.
  EXPECT_TRUE(same_path("/r/./app.json", "/r/app.json"));
  EXPECT_TRUE(same_path("a//b/", "a/b"));
  EXPECT_FALSE(same_path("a/b", "A/b"));
  EXPECT_FALSE(same_path("a/../b", "b"));
}

// Either side not being an object gives null. Otherwise base order is kept, a replaced key stays
// in its base slot (a:4 first), and new keys follow.
TEST(PayloadMerge, NonObjectsGiveNull) {
  EXPECT_TRUE(merge_extends(JsonValue(JsonArray{}), JsonValue(JsonObject{})).is_null());
  EXPECT_TRUE(merge_extends(JsonValue(JsonObject{}), JsonValue(1)).is_null());
  EXPECT_EQ(
      to_json(merge_extends(JsonValue(JsonObject{{"a", 1}, {"b", 2}}), JsonValue(JsonObject{{"c", 3}, {"a", 4}}))),
      "{\"a\":4,\"b\":2,\"c\":3}");
}

}  // namespace
}  // namespace mivora
