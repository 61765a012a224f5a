#include "output/folder_entries.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <new>
#include <string>

#include "../support/files.h"

namespace mivora {
namespace {

using test_support::entry_tree;
using test_support::TempDir;

// A run that runs out of memory while it names the file a write replaces (its archive name,
// or the temporary name it is kept under for the way back) ends with std::bad_alloc: the new
// bytes, already in a temporary file beside it, go again, and the folder is as it was.
TEST(PlaceFile, NoMemoryToKeepThePreviousFileChangesNothing) {
  TempDir dir;
  dir.write("orders.html", "the user's page\n");
  const auto before = entry_tree(dir.path());
  const int folder = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);

  PlaceOptions options;
  options.keep_previous_as = [](std::uint32_t) -> std::string { throw std::bad_alloc(); };
  EXPECT_THROW(place_file(folder, "orders.html", "the new page\n", options), std::bad_alloc);
  ::close(folder);
  EXPECT_EQ(entry_tree(dir.path()), before);
}

}  // namespace
}  // namespace mivora
