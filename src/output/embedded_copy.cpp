/*
 * Lists and writes the files of an embedded folder tree below an output folder. Both entry points
 * share one recursive walk that visits a folder's files before its sub-folders and builds each
 * path as the prefix plus the entry's name relative to its parent. copy_embedded_dir runs that
 * walk inside with_folder_tree and writes each file through write_output_in; the first failure is
 * kept aside, and a non-empty error code stops the walk.
 */
#include "output/embedded_copy.h"

#include <optional>

#include "output/folder_tree.h"
#include "output/output_writer.h"
#include "output/relative_path.h"

namespace mivora {

namespace fs = std::filesystem;

namespace {

// A child's name relative to its parent folder, "\" read as "/".
std::string relative_name(const EmbeddedFolder& parent, const EmbeddedEntry& entry) {
  std::string_view path = entry.path();
  std::string_view own = parent.path();
  // With parent "css" and entry "css/style.css", the path becomes "style.css"; the root's empty
  // path leaves the whole path as it is. The size check keeps the separator index in range.
  if (!own.empty() && path.size() > own.size() && path.substr(0, own.size()) == own &&
      (path[own.size()] == '/' || path[own.size()] == '\\')) {
    path.remove_prefix(own.size() + 1);
  }
  return to_forward_slashes(path);
}

std::string under_prefix(std::string_view prefix, const std::string& name) {
  // With prefix "assets" and name "style.css" the result is "assets/style.css"; an empty prefix
  // adds no leading slash.
  if (prefix.empty()) return name;
  std::string out(prefix);
  out += '/';
  out += name;
  return out;
}

// The single walk behind both the listing and the copy, so the two can never disagree.
template <class OnFile>
std::error_code walk(const EmbeddedFolder& folder, std::string_view prefix, OnFile&& on_file) {
  for (const EmbeddedEntry& e : folder.entries()) {
    if (!e.is_file()) continue;
    // A non-empty error code from on_file returns through every level of the recursion at once.
    if (std::error_code ec = on_file(under_prefix(prefix, relative_name(folder, e)), e)) return ec;
  }
  for (const EmbeddedEntry& e : folder.entries()) {
    if (!e.is_folder()) continue;
    // The sub-folder's own path becomes the prefix of its children, so paths build up level by
    // level: "css", then "css/style.css".
    if (std::error_code ec = walk(*e.as_folder(), under_prefix(prefix, relative_name(folder, e)), on_file)) {
      return ec;
    }
  }
  return {};
}

}  // namespace

std::vector<std::string> embedded_copy_paths(const EmbeddedFolder& folder, std::string_view prefix) {
  std::vector<std::string> paths;
  walk(folder, prefix, [&](std::string relative, const EmbeddedEntry&) {
    paths.push_back(std::move(relative));
    return std::error_code();
  });
  return paths;
}

Expected<std::vector<std::string>, OutputError> copy_embedded_dir(const EmbeddedFolder& folder, const fs::path& base,
                                                                  std::string_view prefix) {
  return with_folder_tree(base, [&](FolderTree& tree) -> Expected<std::vector<std::string>, OutputError> {
    std::vector<std::string> written;
    std::optional<OutputError> failure;
    walk(folder, prefix, [&](std::string relative, const EmbeddedEntry& e) {
      auto copied = write_output_in(tree, relative, e.bytes());
      if (!copied) {
        failure = std::move(copied).error();
        return std::make_error_code(std::errc::io_error);  // ends the walk
      }
      written.push_back(std::move(relative));
      return std::error_code();
    });
    // The io_error code only ended the walk; the stored OutputError is what the caller sees. Files
    // already written stay on disk.
    if (failure) return unexpected(std::move(*failure));
    return written;
  });
}

}  // namespace mivora
