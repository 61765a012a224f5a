#include "project/output_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "../support/files.h"
#include "output/folder_lock.h"

namespace mivora::project {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::TempDir;

// Whether another run could lock `folder` at once.
bool free_to_lock(const fs::path& folder) {
  auto lock = OutputFolderLock::acquire(folder, 0ms);
  return bool(lock);
}

// A run on the project fe/shop holds the folder of the app-config.json `auth` marks for it,
// wherever that lies, from its start until it has read the marker; then only its own folder.
// Where no marker folder is there, nothing is made for it.
TEST(OutputRun, HoldsTheMarkersFolderUntilTheMarkerIsRead) {
  struct Case {
    const char* name;
    const char* app_config;     // relative to the temporary folder; "" for none
    const char* marker_folder;  // the folder held with the project's
  };
  const Case cases[] = {
      {"above the front end", "payload/app-config.json", "payload"},
      {"in the front end", "fe/payload/app-config.json", "fe/payload"},
      {"in the project folder", "fe/shop/payload/app-config.json", "fe/shop/payload"},
      {"none", "", nullptr},
  };
  for (const Case& c : cases) {
    for (const FolderMode mode : {FolderMode::MayExist, FolderMode::MustBeNew}) {
      const bool fresh = mode == FolderMode::MustBeNew;
      SCOPED_TRACE(std::string(c.name) + (fresh ? ", new project" : ""));
      // A new project's folder cannot hold its marker yet.
      if (fresh && std::string(c.app_config).starts_with("fe/shop/")) continue;
      TempDir dir;
      if (*c.app_config) dir.write(c.app_config, "{}");
      const fs::path shop = dir.path() / "fe/shop";
      if (!fresh) fs::create_directories(shop);

      auto run = OutputRun::open(shop, mode);
      ASSERT_TRUE(run);
      EXPECT_FALSE(free_to_lock(shop));
      if (c.marker_folder) EXPECT_FALSE(free_to_lock(dir.path() / c.marker_folder));
      (*run)->done_reading_marker();
      EXPECT_FALSE(free_to_lock(shop));
      if (c.marker_folder) {
        EXPECT_TRUE(free_to_lock(dir.path() / c.marker_folder));
        EXPECT_FALSE(fs::exists(dir.path() / c.marker_folder / OUTPUT_LOCK_FILE_NAME));
      } else {
        for (const char* folder : {"payload", "fe/payload", "fe/shop/payload"})
          EXPECT_FALSE(fs::exists(dir.path() / folder)) << folder;
      }
      (*run)->keep();
      EXPECT_TRUE(free_to_lock(shop));
    }
  }
}

}  // namespace
}  // namespace mivora::project
