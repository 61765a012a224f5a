#pragma once

// A temporary folder that is also the current folder for the length of one test.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../support/current_folder.h"
#include "../support/files.h"

namespace mivora::testing_support {

class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::canonical(folder_.path());
    in_folder_ = std::make_unique<test_support::CurrentFolder>(root_);
  }
  void TearDown() override { in_folder_.reset(); }

  // Writes `bytes` to `relative` under the folder, creating folders on the way.
  std::filesystem::path write(const std::string& relative, const std::string& bytes) {
    std::filesystem::path p = root_ / relative;
    test_support::write_file(p, bytes);
    return p;
  }

  test_support::TempDir folder_{"md-payload"};
  std::filesystem::path root_;
  std::unique_ptr<test_support::CurrentFolder> in_folder_;
};

}  // namespace mivora::testing_support
