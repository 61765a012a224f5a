#include "output/page_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include "output/archive.h"
#include "output/folder_entries.h"
#include "output/folder_tree.h"
#include "output/relative_path.h"
#include "output/write_rule.h"

namespace mivora {

namespace fs = std::filesystem;

namespace {

// A file of the page that is in place: where, and where its previous file is kept.
struct PutInPlace {
  int folder;
  std::string name;
  std::string previous_as;  // empty when there was no previous file
  std::string archive;      // previous_as relative to the output folder
};

// Takes the page's new files back, last first: a previous file takes its name again in one
// step (so the name is never empty), a file that had none is removed. Returns the archives
// that could not take their names back.
std::vector<std::string> take_back(const std::vector<PutInPlace>& done) {
  std::vector<std::string> not_restored;
  for (auto it = done.rbegin(); it != done.rend(); ++it) {
    if (it->previous_as.empty()) {
      ::unlinkat(it->folder, it->name.c_str(), 0);
    } else if (::renameat(it->folder, it->previous_as.c_str(), it->folder, it->name.c_str()) != 0) {
      not_restored.push_back(it->archive);
    }
  }
  return not_restored;
}

}  // namespace

std::string PageFilesError::restore_note() const {
  std::string note;
  for (const std::string& archive : not_restored) note += fmt::format("; previous file left at '{}'", archive);
  return note;
}

Expected<std::vector<std::string>, PageFilesError> replace_page_files(const fs::path& base,
                                                                      std::span<const PageFile> files) {
  return with_folder_tree(base, [&](FolderTree& tree) -> Expected<std::vector<std::string>, PageFilesError> {
    // Each file goes to a temporary name first; a previous file of its name is linked to its
    // archive name before the new one takes the name, so the page has a whole file at every
    // moment. Whatever fails, what was done is taken back.
    std::vector<PutInPlace> done;
    for (const PageFile& file : files) {
      auto fail = [&](PageFilesError::Step step, OutputError error) {
        // A tree that records its changes leaves them to the run, which takes back all of
        // them together.
        std::vector<std::string> not_restored;
        if (!tree.records_changes()) not_restored = take_back(done);
        return unexpected(PageFilesError{step, std::string(file.relative), std::move(error), std::move(not_restored)});
      };
      if (auto checked = check_relative_path(file.relative); !checked)
        return fail(PageFilesError::Step::Archive, std::move(checked).error());
      RuledWrite ruled = rule_for_write(base, file.relative, file.bytes);
      if (ruled.keep_existing) continue;
      const std::string_view text = ruled.replacement ? std::string_view(*ruled.replacement) : file.bytes;

      auto place = tree.place_of(file.relative, MissingFolders::Make);
      if (!place) return fail(PageFilesError::Step::Write, std::move(place).error());
      if (place->name.empty()) {
        return fail(PageFilesError::Step::Write,
                    OutputError::io(tree.path_of(file.relative), std::make_error_code(std::errc::is_a_directory)));
      }
      const std::string& name = place->name;
      PlaceOptions options;
      options.keep_previous_as = [&name](std::uint32_t n) { return archive_name(name, n); };
      auto placed = tree.put_file(*place, file.relative, text, options);
      if (!placed) {
        const PlaceFailure& failure = placed.error();
        return fail(failure.keeping_previous ? PageFilesError::Step::Archive : PageFilesError::Step::Write,
                    OutputError::io(tree.path_of(file.relative), failure.error));
      }
      std::string archive;
      if (!placed->previous_as.empty()) {
        archive = to_forward_slashes(file.relative);
        archive += std::string_view(placed->previous_as).substr(name.size());
      }
      done.push_back({place->folder, name, std::move(placed->previous_as), std::move(archive)});
    }

    std::vector<std::string> archives;
    for (PutInPlace& d : done) {
      if (!d.archive.empty()) archives.push_back(std::move(d.archive));
    }
    return archives;
  });
}

}  // namespace mivora
