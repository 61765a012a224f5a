// Reading the Google sign-in client id from the project's env file.

#include <gtest/gtest.h>

#include <string>

#include "../support/files.h"
#include "overlay/google_client_id.h"

namespace mivora::overlay {
namespace {

TEST(GoogleClientId, FirstKeyLineDecides) {
  struct Case {
    const char* name;
    std::string text;
    std::string id;
  };
  const Case cases[] = {
      {"quoted with blanks around =", "GOOGLE_CLIENT_ID = \"123.apps.googleusercontent.com\"\n",
       "123.apps.googleusercontent.com"},
      {"single quotes, CR LF, no final line end", "DB_HOST=x\r\nGOOGLE_CLIENT_ID='abc'", "abc"},
      {"blanks inside the quotes go too", "GOOGLE_CLIENT_ID=\" abc \"", "abc"},
      {"double quotes before single quotes", "GOOGLE_CLIENT_ID=\"'abc'\"", "abc"},
      {"the first line wins", "GOOGLE_CLIENT_ID=first\nGOOGLE_CLIENT_ID=second\n", "first"},
      {"an empty first value disables despite a later one", "GOOGLE_CLIENT_ID=\nGOOGLE_CLIENT_ID=later\n", ""},
      {"a line without = is passed over", "GOOGLE_CLIENT_ID\nGOOGLE_CLIENT_ID=after\n", "after"},
      {"comments and other keys are passed over", "# GOOGLE_CLIENT_ID=no\ngoogle_client_id=no\nX=1\n", ""},
      {"the value keeps later = signs", "GOOGLE_CLIENT_ID=a=b\n", "a=b"},
      {"Unicode blanks around the line", "\u3000GOOGLE_CLIENT_ID=id\u00a0\n", "id"},
      {"empty text", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(google_client_id_from_env(c.text), c.id) << c.name;
}

TEST(GoogleClientId, UnreadableFileMeansNone) {
  test_support::TempDir dir;
  EXPECT_EQ(read_google_client_id(dir.path() / "missing.env"), "");
  EXPECT_EQ(read_google_client_id(dir.write("bad.env", "GOOGLE_CLIENT_ID=\xff")), "");
  EXPECT_EQ(read_google_client_id(dir.write("ok.env", "GOOGLE_CLIENT_ID=x")), "x");
}

}  // namespace
}  // namespace mivora::overlay
