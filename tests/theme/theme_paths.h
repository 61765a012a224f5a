#pragma once

// Where the theme tests find their inputs: the repository, this folder's fixtures and the
// theme tree that the build assembled (and embedded) from npm packages and our own files.

#include <filesystem>

namespace mivora::theme_test {

inline std::filesystem::path source_dir() { return MD_SOURCE_DIR; }
inline std::filesystem::path data_dir() { return MD_TEST_DATA_DIR; }
inline std::filesystem::path theme_tree() { return MD_THEME_TREE; }

}  // namespace mivora::theme_test
