#include "output/page_files.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "../support/files.h"

namespace mivora {

using test_support::file_tree;
using test_support::TempDir;
using test_support::write_file;
namespace fs = std::filesystem;

TEST(ReplacePageFiles, ArchivesThePreviousFilesAndWritesTheNewOnes) {
  TempDir tmp;
  write_file(tmp.path() / "orders.html", "old page");
  write_file(tmp.path() / "js" / "orders.js", "old script");
  const PageFile files[] = {{"orders.html", "new page"}, {"js/orders.js", "new script"}};

  auto archived = replace_page_files(tmp.path(), files);

  ASSERT_TRUE(archived) << archived.error().error.message();
  EXPECT_EQ(*archived, (std::vector<std::string>{"orders.html.archive.000", "js/orders.js.archive.000"}));
  EXPECT_EQ(file_tree(tmp.path()), (std::map<std::string, std::string>{
                                       {"orders.html", "new page"},
                                       {"orders.html.archive.000", "old page"},
                                       {"js/orders.js", "new script"},
                                       {"js/orders.js.archive.000", "old script"},
                                   }));
}

TEST(ReplacePageFiles, ANewPageHasNothingToArchive) {
  TempDir tmp;
  const PageFile files[] = {{"orders.html", "page"}, {"js/orders.js", "script"}};
  auto archived = replace_page_files(tmp.path(), files);
  ASSERT_TRUE(archived) << archived.error().error.message();
  EXPECT_TRUE(archived->empty());
  EXPECT_EQ(file_tree(tmp.path()).size(), 2u);
}

// Each failure leaves the folder exactly as it was before the call. As root, permissions do
// not stop writes: a regular file where a folder should be, or a name too long for the file
// system, makes the step fail.
TEST(ReplacePageFiles, AFailedStepLeavesThePageAsItWas) {
  // Its archive name is longer than a file name may be.
  const std::string long_name = std::string(246, 'x') + ".js";
  const std::string long_path = "js/" + long_name;
  struct Case {
    std::string title;
    std::function<void(const fs::path&)> setup;
    std::vector<PageFile> files;
    PageFilesError::Step step;
    std::string failed_file;
    std::string error_start;  // of the writer's error
  } cases[] = {
      {"script folder is a regular file, page existed",
       [](const fs::path& b) {
         write_file(b / "orders.html", "old page");
         write_file(b / "js", "not a folder");
       },
       {{"orders.html", "new page"}, {"js/orders.js", "new script"}},
       PageFilesError::Step::Write,
       "js/orders.js",
       "I/O error at '"},
      {"script folder is a regular file, new page",
       [](const fs::path& b) { write_file(b / "js", "not a folder"); },
       {{"orders.html", "new page"}, {"js/orders.js", "new script"}},
       PageFilesError::Step::Write,
       "js/orders.js",
       "I/O error at '"},
      {"page name taken by a folder",
       [](const fs::path& b) {
         write_file(b / "orders.html" / "keep.txt", "inside");
         write_file(b / "js" / "orders.js", "old script");
       },
       {{"js/orders.js", "new script"}, {"orders.html", "new page"}},
       PageFilesError::Step::Write,
       "orders.html",
       "I/O error at '"},
      {"second file cannot be moved aside",
       [&](const fs::path& b) {
         write_file(b / "orders.html", "old page");
         write_file(b / "js" / long_name, "old script");
       },
       {{"orders.html", "new page"}, {long_path, "new script"}},
       PageFilesError::Step::Archive,
       long_path,
       "I/O error at '"},
      {"refused path",
       [](const fs::path& b) { write_file(b / "orders.html", "old page"); },
       {{"orders.html", "new page"}, {"../orders.js", "new script"}},
       PageFilesError::Step::Archive,
       "../orders.js",
       "invalid filename '../orders.js': must not contain '..'"},
  };
  for (const auto& c : cases) {
    TempDir tmp;
    c.setup(tmp.path());
    const auto before = file_tree(tmp.path());

    auto replaced = replace_page_files(tmp.path(), c.files);

    ASSERT_FALSE(replaced) << c.title;
    const PageFilesError& error = replaced.error();
    EXPECT_EQ(error.step, c.step) << c.title;
    EXPECT_EQ(error.relative, c.failed_file) << c.title;
    EXPECT_EQ(error.restore_note(), "") << c.title;
    EXPECT_EQ(error.error.message().rfind(c.error_start, 0), 0u) << c.title << ": " << error.error.message();
    EXPECT_EQ(file_tree(tmp.path()), before) << c.title;
  }
}

TEST(ReplacePageFiles, AnArchiveThatCouldNotBeMovedBackIsNamed) {
  PageFilesError error{PageFilesError::Step::Write,
                       "js/a.js",
                       OutputError::io("/out/js/a.js", std::make_error_code(std::errc::no_space_on_device)),
                       {"a.html.archive.000", "b.html.archive.003"}};
  EXPECT_EQ(error.restore_note(),
            "; previous file left at 'a.html.archive.000'; previous file left at 'b.html.archive.003'");
}

}  // namespace mivora
