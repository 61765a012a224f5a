// The theme tree that the auth plugin carries: assembled from npm packages and our own files
// when the build is configured, embedded byte for byte, complete, and self-contained (every
// stylesheet reference resolves inside the tree).

#include <gtest/gtest.h>

#include <re2/re2.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "../support/files.h"
#include "embedded/vanilla_js_auth_assets.h"
#include "theme_paths.h"

namespace mivora {
namespace {

namespace fs = std::filesystem;

// Every test reads the embedded theme tree through this accessor, so paths below are relative to
// the tree root, without the leading assets/ that the example pages' stylesheet paths carry.
const EmbeddedFolder& tree() { return embedded::vanilla_js_auth_assets(); }

// Returns an empty view when file_bytes yields nothing, so a missing file fails the same non-empty
// checks as an empty one, and find() on it gives npos instead of dereferencing an absent result.
std::string_view bytes_of(std::string_view path) {
  const auto bytes = tree().file_bytes(path);
  return bytes ? *bytes : std::string_view();
}

// Presence check for the files the generated pages link and the files those files pull in (fonts,
// chart modules, notices).
TEST(ThemeTree, HoldsTheListedAssetsAndTheirCompanions) {
  const char* const paths[] = {
      // The eight paths every generation lists.
      "css/style.bundle.css", "plugins/global/plugins.bundle.css", "plugins/global/plugins.bundle.js",
      "plugins/custom/datatables/datatables.bundle.css", "plugins/custom/datatables/datatables.bundle.js",
      "js/scripts.bundle.js", "media/logos/favicon.ico", "media/logos/default-small.svg",
      // What they need or what the pages expect beside them.
      "plugins/global/fonts/bootstrap-icons/bootstrap-icons.woff2",
      "plugins/global/fonts/bootstrap-icons/bootstrap-icons.woff", "plugins/custom/amcharts/index.js",
      "plugins/custom/amcharts/xy.js", "plugins/custom/amcharts/percent.js",
      "plugins/custom/amcharts/themes/Animated.js", "plugins/custom/amcharts/VERSION.txt", "THIRD-PARTY-NOTICES.txt"};
  // EXPECT rather than ASSERT, so one run reports every missing path, not just the first.
  for (const char* path : paths) EXPECT_FALSE(bytes_of(path).empty()) << path;
}

// A two-way comparison: each embedded file must match, byte for byte, the file at the same
// relative path in the tree the build assembled on disk, and the two path sets must be equal.
TEST(ThemeTree, EmbeddedBytesAreTheAssembledFiles) {
  const fs::path assembled = theme_test::theme_tree();
  std::set<std::string> on_disk;
  // lexically_relative strips the tree root, and generic_string gives forward slashes, so names on
  // disk compare with the embedded paths on every platform.
  for (const auto& entry : fs::recursive_directory_iterator(assembled))
    if (entry.is_regular_file()) on_disk.insert(entry.path().lexically_relative(assembled).generic_string());
  std::set<std::string> embedded;
  for (std::string_view path : tree().file_paths()) {
    embedded.insert(std::string(path));
    EXPECT_EQ(bytes_of(path), test_support::read_file(assembled / path)) << path;
  }
  // Catches a file that exists on only one side, which the per-file loop above cannot see when the
  // file is missing from the embedded list.
  EXPECT_EQ(embedded, on_disk);
}

TEST(ThemeTree, GlobalBundleCarriesEachLibraryOnceInLoadOrderWithItsBanner) {
  const std::string_view js = bytes_of("plugins/global/plugins.bundle.js");
  EXPECT_NE(js.find("jQuery v3.7.1"), std::string_view::npos);
  // jQuery first (the others attach to it), ApexCharts last.
  const char* const banners[] = {"jquery 3.7.1",         "bootstrap 5.3.8", "select2 4.1.0-rc.0", "flatpickr 4.6.13",
                                 "sweetalert2 11.26.25", "toastr 2.1.4",    "apexcharts 4.7.0"};
  // Starts at 0 so the first banner may sit anywhere, and each later banner must start at or after
  // the one before. For example, positions 0, 5000 and 9000 pass, but bootstrap found before
  // jquery fails.
  std::size_t previous = 0;
  for (const char* banner : banners) {
    // The full banner text, with its opening and licence tail, keeps a bare mention of a library
    // name inside code from counting.
    const std::string mark = std::string("/*! ") + banner + " | MIT licence";
    const std::size_t at = js.find(mark);
    // ASSERT, because with npos the order and duplicate checks that follow would compare nonsense.
    ASSERT_NE(at, std::string_view::npos) << mark;
    EXPECT_GE(at, previous) << banner << " is out of order";
    // A search that starts one byte past the first match finds only a second copy.
    EXPECT_EQ(js.find(mark, at + 1), std::string_view::npos) << banner << " is bundled twice";
    previous = at;
  }
  EXPECT_NE(bytes_of("plugins/custom/datatables/datatables.bundle.js")
                .find("/*! datatables.net (as datatables.net-v2) 2.3.7"),
            std::string_view::npos);
}

TEST(ThemeTree, StylesheetReferencesResolveInsideTheTree) {
  // url()s other than data: URIs, and source-map comments, which would name files the tree
  // does not carry.
  const RE2 url(R"(url\(\s*['"]?([^'")]+))");
  int relative_urls = 0;
  for (std::string_view path : tree().file_paths()) {
    // Both CSS and JS are searched for source-map comments, but url() targets are resolved only in
    // CSS.
    if (!path.ends_with(".css") && !path.ends_with(".js")) continue;
    const std::string_view text = bytes_of(path);
    EXPECT_EQ(text.find("sourceMappingURL"), std::string_view::npos) << path;
    if (!path.ends_with(".css")) continue;
    re2::StringPiece input(text.data(), text.size());
    std::string target;
    while (RE2::FindAndConsume(&input, url, &target)) {
      // A data: URI carries its content inline and names no file.
      if (target.starts_with("data:")) continue;
      ++relative_urls;
      // Drops any query or fragment, so "fonts/x.woff2?v=1#a" becomes "fonts/x.woff2".
      const std::string file = target.substr(0, target.find_first_of("?#"));
      // Resolved against the stylesheet's own folder and normalised. For example,
      // "fonts/bootstrap-icons/bootstrap-icons.woff2" in plugins/global/plugins.bundle.css becomes
      // plugins/global/fonts/bootstrap-icons/bootstrap-icons.woff2, and any "../" steps collapse.
      const fs::path resolved = (fs::path(std::string(path)).parent_path() / file).lexically_normal();
      EXPECT_TRUE(tree().file_bytes(resolved.generic_string())) << path << " names " << target;
    }
  }
  // Without a minimum count, a regex that matched nothing would let this test pass with no checks
  // run.
  EXPECT_GE(relative_urls, 2);  // at least Bootstrap Icons' two font files
}

// Each heading only has to appear somewhere in the notices; their order is not checked.
TEST(ThemeTree, NoticesCarryEveryBundledLibrarysLicence) {
  const std::string_view notices = bytes_of("THIRD-PARTY-NOTICES.txt");
  for (const char* heading :
       {"bootstrap 5.3.8 - MIT", "@popperjs/core - MIT", "bootstrap-icons 1.13.1 - MIT", "jquery 3.7.1 - MIT",
        "select2 4.1.0-rc.0 - MIT", "flatpickr 4.6.13 - MIT", "sweetalert2 11.26.25 - MIT", "toastr 2.1.4 - MIT",
        "apexcharts 4.7.0 - MIT", "@svgdotjs/svg.js - MIT", "@yr/monotone-cubic-spline - MIT",
        "datatables.net (installed as datatables.net-v2) 2.3.7 - MIT",
        "datatables.net-bs5 (installed as datatables.net-bs5-v2) 2.3.7 - MIT"}) {
    EXPECT_NE(notices.find(heading), std::string_view::npos) << heading;
  }
  EXPECT_NE(notices.find("Permission is hereby granted, free of charge"), std::string_view::npos);
  // The amcharts folder's VERSION.txt must contain the word "stub".
  EXPECT_NE(bytes_of("plugins/custom/amcharts/VERSION.txt").find("stub"), std::string_view::npos);
}

TEST(ThemeTree, LogosHaveTheirSizes) {
  const std::string_view ico = bytes_of("media/logos/favicon.ico");
  // ASSERT, so the reads of ico[6] and ico[7] below stay inside the view, and a missing file,
  // which has size 0, stops here.
  ASSERT_GE(ico.size(), 22u);
  EXPECT_EQ(ico.substr(0, 6), std::string_view("\0\0\1\0\1\0", 6));  // an icon file with one image
  EXPECT_EQ(static_cast<unsigned char>(ico[6]), 16);                 // width
  EXPECT_EQ(static_cast<unsigned char>(ico[7]), 16);                 // height
  const std::string_view svg = bytes_of("media/logos/default-small.svg");
  // The attributes must appear in exactly this order and spacing to match.
  EXPECT_NE(svg.find(R"(width="56" height="56")"), std::string_view::npos);
}

}  // namespace
}  // namespace mivora
