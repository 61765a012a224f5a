#include "output/archive.h"

#include <fmt/format.h>

#include "output/folder_entries.h"
#include "output/folder_tree.h"
#include "output/relative_path.h"

namespace mivora {

namespace fs = std::filesystem;

std::string archive_name(std::string_view relative, std::uint32_t n) {
  return fmt::format("{}.archive.{:03}", relative, n);
}

Expected<std::optional<std::string>, OutputError> archive_existing_file(const fs::path& base,
                                                                        std::string_view relative) {
  if (auto checked = check_relative_path(relative); !checked) return unexpected(checked.error());

  return with_folder_tree(base, [&](FolderTree& tree) -> Expected<std::optional<std::string>, OutputError> {
    // A path the file system cannot report on holds nothing to archive; a link on the way is
    // refused, since the file behind it is not this folder's to move.
    auto place = tree.place_of(relative, MissingFolders::Fail);
    if (!place) {
      const OutputError::Io* io = place.error().as_io();
      if (io != nullptr && io->source.category() != std::system_category()) return unexpected(std::move(place).error());
      return std::optional<std::string>{};
    }
    if (place->name.empty()) return std::optional<std::string>{};
    auto entry = entry_at(place->folder, place->name);
    if (!entry) return std::optional<std::string>{};
    if (entry->kind == EntryKind::Link) {
      return unexpected(OutputError::io(tree.path_of(relative), refusal_for(EntryKind::Link)));
    }
    if (entry->kind != EntryKind::Regular) return std::optional<std::string>{};

    // The name is claimed, never replaced: another archive made meanwhile keeps its number.
    auto moved =
        move_to_free_name(place->folder, place->name, [&](std::uint32_t n) { return archive_name(place->name, n); });
    if (!moved) return unexpected(OutputError::io(tree.path_of(relative), moved.error()));
    std::string reported = to_forward_slashes(relative);
    reported += std::string_view(*moved).substr(place->name.size());
    return std::optional<std::string>(std::move(reported));
  });
}

}  // namespace mivora
