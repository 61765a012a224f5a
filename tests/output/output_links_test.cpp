// Nothing is written, replaced or archived through a symbolic link under an output folder,
// and nothing but a regular file is ever replaced: each writer refuses with an I/O error
// naming the path (the link itself, or the folder on the way that is one), and neither the
// output folder nor the place the link points to changes.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../support/files.h"
#include "embedded/test_output_fixture.h"
#include "output/archive.h"
#include "output/change_faults.h"
#include "output/embedded_copy.h"
#include "output/folder_entries.h"
#include "output/folder_tree.h"
#include "output/output_writer.h"
#include "output/page_files.h"

namespace mivora {
namespace {

namespace fs = std::filesystem;
using test_support::entry_tree;
using test_support::read_file;
using test_support::TempDir;
using test_support::write_file;

const std::string LINK_REFUSAL = "is a symbolic link; refusing to write through it";
const std::string SPECIAL_REFUSAL = "is not a regular file; refusing to replace it";

// Each writer on one relative path; the error message, or nothing on success.
struct Writer {
  const char* name;
  std::function<std::optional<std::string>(const fs::path& base, const std::string& relative)> write;
};

template <class Result>
std::optional<std::string> message_of(const Result& r) {
  if (r) return std::nullopt;
  return r.error().message();
}

const Writer WRITERS[] = {
    {"write_output_bytes",
     [](const fs::path& b, const std::string& r) { return message_of(write_output_bytes(b, r, "new")); }},
    {"write_output_file",
     [](const fs::path& b, const std::string& r) { return message_of(write_output_file(b, r, "new")); }},
    {"replace_page_files",
     [](const fs::path& b, const std::string& r) -> std::optional<std::string> {
       const PageFile files[] = {{r, "new"}};
       auto replaced = replace_page_files(b, files);
       if (replaced) return std::nullopt;
       return replaced.error().error.message();
     }},
};

struct Planted {
  const char* title;
  std::string relative;  // what the writers are asked to write
  std::function<void(const fs::path& base, const fs::path& outside)> plant;
  std::string refused_at;  // relative to the output folder
  std::string reason;
};

std::vector<Planted> planted_cases() {
  return {
      {"dangling link at the name", "orders.html",
       [](const fs::path& b, const fs::path& o) { fs::create_symlink(o / "created.html", b / "orders.html"); },
       "orders.html", LINK_REFUSAL},
      {"link at the name to an outside file", "js/common.js",
       [](const fs::path& b, const fs::path& o) {
         write_file(o / "common.js", "outside");
         fs::create_directories(b / "js");
         fs::create_symlink(o / "common.js", b / "js/common.js");
       },
       "js/common.js", LINK_REFUSAL},
      {"folder on the way links outside", "js/orders.js",
       [](const fs::path& b, const fs::path& o) { fs::create_directory_symlink(o, b / "js"); }, "js", LINK_REFUSAL},
      {"deeper folder on the way links outside", "assets/css/site.css",
       [](const fs::path& b, const fs::path& o) {
         fs::create_directories(b / "assets");
         fs::create_directory_symlink(o, b / "assets/css");
       },
       "assets/css", LINK_REFUSAL},
      {"named pipe at the name", "orders.html",
       [](const fs::path& b, const fs::path&) { ASSERT_EQ(::mkfifo((b / "orders.html").c_str(), 0600), 0); },
       "orders.html", SPECIAL_REFUSAL},
  };
}

TEST(OutputLinks, EveryWriterRefusesAndChangesNothing) {
  for (const Writer& writer : WRITERS) {
    for (const Planted& c : planted_cases()) {
      SCOPED_TRACE(std::string(writer.name) + ": " + c.title);
      TempDir base;
      TempDir outside;
      write_file(base.path() / "index.html", "kept");
      c.plant(base.path(), outside.path());
      const auto before = entry_tree(base.path());
      const auto outside_before = entry_tree(outside.path());

      const auto started = std::chrono::steady_clock::now();
      auto error = writer.write(base.path(), c.relative);
      EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
      ASSERT_TRUE(error);
      EXPECT_EQ(*error, "I/O error at '" + (base.path() / c.refused_at).string() + "': " + c.reason);
      EXPECT_EQ(entry_tree(base.path()), before);
      EXPECT_EQ(entry_tree(outside.path()), outside_before);
    }
  }
}

// Archiving moves the project's own file; a link at the name, or on the way, is not one.
TEST(OutputLinks, ArchivingRefusesLinks) {
  for (const Planted& c : planted_cases()) {
    if (c.reason != LINK_REFUSAL) continue;
    SCOPED_TRACE(c.title);
    TempDir base;
    TempDir outside;
    c.plant(base.path(), outside.path());
    const auto before = entry_tree(base.path());
    auto archived = archive_existing_file(base.path(), c.relative);
    ASSERT_FALSE(archived);
    EXPECT_EQ(archived.error().message(),
              "I/O error at '" + (base.path() / c.refused_at).string() + "': " + LINK_REFUSAL);
    EXPECT_EQ(entry_tree(base.path()), before);
  }
  // A named pipe is no file to archive: nothing happens, as for a folder.
  TempDir base;
  ASSERT_EQ(::mkfifo((base.path() / "orders.html").c_str(), 0600), 0);
  auto archived = archive_existing_file(base.path(), "orders.html");
  ASSERT_TRUE(archived);
  EXPECT_FALSE(*archived);
}

TEST(OutputLinks, AssetCopiesRefuseALinkedFolder) {
  TempDir base;
  TempDir outside;
  fs::create_directories(base.path() / "assets");
  fs::create_directory_symlink(outside.path(), base.path() / "assets/css");
  auto copied = copy_embedded_dir(embedded::test_output_fixture(), base.path(), "assets");
  ASSERT_FALSE(copied);
  EXPECT_EQ(copied.error().message(), "I/O error at '" + (base.path() / "assets/css").string() + "': " + LINK_REFUSAL);
  EXPECT_TRUE(fs::is_empty(outside.path()));
}

// The folders are opened once and the file is made inside the open folder, so a link put in
// place of a checked folder, or at the name, while the write is under way, is not followed.
TEST(OutputLinks, ALinkPlantedDuringTheWriteIsNotFollowed) {
  struct Case {
    const char* title;
    FileChange when;
    std::function<void(const fs::path& base, const fs::path& outside)> plant;
    bool refused;
  };
  const Case cases[] = {
      {"the folder swapped for a link", FileChange::CreateFile,
       [](const fs::path& b, const fs::path& o) {
         fs::rename(b / "js", b / "js-moved");
         fs::create_directory_symlink(o, b / "js");
       },
       false},
      {"a link put at the name", FileChange::Rename,
       [](const fs::path& b, const fs::path& o) { fs::create_symlink(o / "orders.js", b / "js/orders.js"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TempDir base;
    TempDir outside;
    write_file(base.path() / "js/other.js", "other");
    bool planted = false;
    set_file_change_hook([&](FileChange change) {
      if (change == c.when && !planted) {
        planted = true;
        c.plant(base.path(), outside.path());
      }
      return std::error_code();
    });
    auto written = write_output_bytes(base.path(), "js/orders.js", "new");
    set_file_change_hook({});
    EXPECT_TRUE(planted);
    EXPECT_EQ(!written, c.refused);
    EXPECT_TRUE(fs::is_empty(outside.path()));
  }
}

// Archive names are claimed, never replaced: an archive that appears at the chosen name
// between the search and the move (another run's) is passed over, and the file goes to the
// next free name.
TEST(OutputLinks, AnArchiveNameTakenMeanwhileIsNeverReplaced) {
  struct Case {
    const char* title;
    FileChange claiming;  // the change that takes the archive name
    std::function<std::optional<std::string>(const fs::path& base)> archive;
  };
  const Case cases[] = {
      {"archive_existing_file", FileChange::Rename,
       [](const fs::path& base) {
         auto moved = archive_existing_file(base, "orders.html");
         return moved ? *moved : std::nullopt;
       }},
      {"replace_page_files", FileChange::Link,
       [](const fs::path& base) -> std::optional<std::string> {
         const PageFile files[] = {{"orders.html", "new"}};
         auto replaced = replace_page_files(base, files);
         if (!replaced || replaced->size() != 1) return std::nullopt;
         return replaced->front();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TempDir base;
    write_file(base.path() / "orders.html", "current");
    bool claimed = false;
    set_file_change_hook([&](FileChange change) {
      if (change == c.claiming && !claimed) {
        claimed = true;
        write_file(base.path() / "orders.html.archive.000", "another run's archive");
      }
      return std::error_code();
    });
    const std::optional<std::string> archived = c.archive(base.path());
    set_file_change_hook({});
    EXPECT_TRUE(claimed);
    EXPECT_EQ(archived, "orders.html.archive.001");
    EXPECT_EQ(read_file(base.path() / "orders.html.archive.000"), "another run's archive");
    EXPECT_EQ(read_file(base.path() / "orders.html.archive.001"), "current");
  }
}

}  // namespace
}  // namespace mivora
