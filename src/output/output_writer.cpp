/*
 * Writes one generated file under a base folder through a FolderTree. write_output_file and
 * write_output_bytes open a tree for a single write through write_under, while write_output_in
 * does the work in a tree the caller already holds: check the path, let the folder's rule see the
 * bytes, find the folder, put the file. output_entry_kind walks the same lookup without making
 * folders and reports what it finds.
 */
#include "output/output_writer.h"

#include "output/folder_tree.h"
#include "output/relative_path.h"
#include "output/write_rule.h"

namespace mivora {

namespace {

namespace fs = std::filesystem;

Expected<Unit, OutputError> write_under(const fs::path& base, std::string_view relative, std::string_view bytes) {
  // Each call opens its own tree; a caller with many files keeps one tree and calls
  // write_output_in on it.
  return with_folder_tree(base, [&](FolderTree& tree) { return write_output_in(tree, relative, bytes); });
}

}  // namespace

// Checks `relative`, lets the folder's rule see the file, and puts it in place.
Expected<Unit, OutputError> write_output_in(FolderTree& tree, std::string_view relative, std::string_view bytes) {
  // The path is checked before the rule or the tree sees it, so an absolute path or a ".." part
  // never reaches folder lookup.
  if (auto checked = check_relative_path(relative); !checked) return unexpected(checked.error());
  RuledWrite ruled = rule_for_write(tree.base(), relative, bytes);
  // The rule chose to keep the current file, which counts as success with nothing written.
  if (ruled.keep_existing) return Unit{};
  const std::string_view text = ruled.replacement ? std::string_view(*ruled.replacement) : bytes;

  auto place = tree.place_of(relative, MissingFolders::Make);
  if (!place) return unexpected(std::move(place).error());
  // An empty name means the lookup resolved `relative` to a folder, not to a file in it, so it is
  // refused as is_a_directory.
  if (place->name.empty()) {
    return unexpected(OutputError::io(tree.path_of(relative), std::make_error_code(std::errc::is_a_directory)));
  }
  auto placed = tree.put_file(*place, relative, text);
  if (!placed) return unexpected(OutputError::io(tree.path_of(relative), placed.error().error));
  return Unit{};
}

Expected<std::filesystem::path, OutputError> write_output_file(const std::filesystem::path& base,
                                                               std::string_view relative, std::string_view bytes) {
  if (auto written = write_under(base, relative, bytes); !written) return unexpected(std::move(written).error());
  const fs::path target = join_relative(base, relative);
  std::error_code ec;
  // canonical follows links and needs the file to exist; when it fails the write has still
  // succeeded, so the joined path is returned instead of an error.
  fs::path canonical = fs::canonical(target, ec);
  if (ec) return target;
  return canonical;
}

Expected<Unit, OutputError> write_output_bytes(const std::filesystem::path& base, std::string_view relative,
                                               std::string_view bytes) {
  return write_under(base, relative, bytes);
}

Expected<EntryKind, OutputError> output_entry_kind(const std::filesystem::path& base, std::string_view relative) {
  if (auto checked = check_relative_path(relative); !checked) return unexpected(checked.error());
  return with_folder_tree(base, [&](FolderTree& tree) -> Expected<EntryKind, OutputError> {
    auto place = tree.place_of(relative, MissingFolders::Fail);
    if (!place) {
      const OutputError::Io* io = place.error().as_io();
      // Only a missing entry on the way turns into Absent; any other failure, such as a refused
      // link, is passed on.
      if (io != nullptr && io->source == std::errc::no_such_file_or_directory) return EntryKind::Absent;
      return unexpected(std::move(place).error());
    }
    if (place->name.empty()) return EntryKind::Folder;
    auto entry = entry_at(place->folder, place->name);
    if (!entry) return unexpected(OutputError::io(tree.path_of(relative), entry.error()));
    return entry->kind;
  });
}

}  // namespace mivora
