// Reading the Google sign-in client id from the project's env file.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "../support/files.h"
#include "overlay/google_client_id.h"

namespace mivora::overlay {
namespace {

namespace fs = std::filesystem;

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

// A missing or unreadable file means no client id; a device, a FIFO or a file far too big
// for settings is refused by name rather than read (a FIFO would never be written, a device
// would never end).
TEST(GoogleClientId, UnreadableFileMeansNoneAndSpecialFilesFail) {
  test_support::TempDir dir;
  const fs::path fifo = dir.path() / "pipe.env";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path big = dir.write("big.env", "");
  fs::resize_file(big, std::uintmax_t{1} << 30);  // sparse: nothing of it is on disk
  struct Case {
    fs::path path;
    std::string id;     // the client id read
    std::string error;  // or the failure
  };
  const Case cases[] = {
      {dir.path() / "missing.env", "", ""},
      {dir.path() / "missing" / "db.env", "", ""},
      {dir.path(), "", ""},
      {dir.write("bad.env", "GOOGLE_CLIENT_ID=\xff"), "", ""},
      {dir.write("ok.env", "GOOGLE_CLIENT_ID=x"), "x", ""},
      {fifo, "", "failed to read '" + fifo.string() + "': not a regular file"},
      {"/dev/zero", "", "failed to read '/dev/zero': not a regular file"},
      {big, "", "failed to read '" + big.string() + "': larger than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    auto id = read_google_client_id(c.path);
    if (c.error.empty()) {
      ASSERT_TRUE(id) << id.error();
      EXPECT_EQ(*id, c.id);
    } else {
      ASSERT_FALSE(id);
      EXPECT_EQ(id.error(), c.error);
    }
  }
}

}  // namespace
}  // namespace mivora::overlay
