#include "output/relative_path.h"

#include <gtest/gtest.h>

namespace mivora {

TEST(CheckRelativePath, AcceptsAndRefuses) {
  enum Verdict { Ok, Absolute, Traversal };
  struct Case {
    const char* path;
    Verdict verdict;
  };
  const Case cases[] = {
      {"index.html", Ok},
      {"js/common.js", Ok},
      {"assets\\css\\site.css", Ok},
      {"./a//b/./c", Ok},
      {"a..b/c..", Ok},  // two dots inside a longer name are just a name
      {"...", Ok},
      {"x/C:y", Ok},  // a drive prefix only counts at the start
      {"", Ok},
      {"/abs", Absolute},
      {"\\abs", Absolute},
      {"\\\\server\\share\\x", Absolute},
      {"C:x", Absolute},
      {"c:\\x", Absolute},
      {"Z:", Absolute},
      {"/../x", Absolute},  // the root comes before the ".." and decides
      {"a/../b", Traversal},
      {"..\\x", Traversal},
      {"..", Traversal},
      {"a/b/..", Traversal},
      {"1:x/../y", Traversal},  // not a drive letter
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto r = check_relative_path(c.path);
    if (c.verdict == Ok) {
      EXPECT_TRUE(r.has_value());
      continue;
    }
    ASSERT_FALSE(r.has_value());
    const auto* invalid = r.error().as_invalid_filename();
    ASSERT_NE(invalid, nullptr);
    EXPECT_EQ(invalid->filename, c.path);
    EXPECT_EQ(invalid->reason, c.verdict == Absolute ? ABSOLUTE_PATH_REASON : TRAVERSAL_REASON);
    EXPECT_EQ(r.error().cause(), nullptr);
  }
}

TEST(CheckRelativePath, MessagesNameThePathAsGiven) {
  EXPECT_EQ(check_relative_path("/etc/passwd").error().message(),
            "invalid filename '/etc/passwd': must be relative (absolute path blocked)");
  EXPECT_EQ(check_relative_path("a/../b").error().message(),
            "invalid filename 'a/../b': must not contain '..' (path traversal blocked)");
  EXPECT_EQ(check_relative_path("a/../b").error().debug_string(),
            "InvalidFilename { filename: \"a/../b\", reason: \"must not contain '..' (path traversal blocked)\" }");
}

TEST(JoinRelative, BackslashSeparatesEverywhere) {
  EXPECT_EQ(join_relative("out", "assets\\css/./site.css"), std::filesystem::path("out/assets/css/site.css"));
  EXPECT_EQ(to_forward_slashes("js\\a.js"), "js/a.js");
}

}  // namespace mivora
