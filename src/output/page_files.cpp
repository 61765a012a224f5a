#include "output/page_files.h"

#include <fmt/format.h>

#include "output/archive.h"
#include "output/output_writer.h"
#include "output/relative_path.h"

namespace mivora {

namespace fs = std::filesystem;

namespace {

struct MovedAside {
  std::string_view relative;
  std::string archive;
};

// Puts the previous files back, last moved first. A rename replaces whatever was written at
// the name meanwhile in one step, so a page is never without a file between the two.
std::vector<std::string> move_back(const fs::path& base, const std::vector<MovedAside>& moved) {
  std::vector<std::string> not_restored;
  for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
    std::error_code ec;
    fs::rename(join_relative(base, it->archive), join_relative(base, it->relative), ec);
    if (ec) not_restored.push_back(it->archive);
  }
  return not_restored;
}

// Removes the new files of `written` (and of the file whose write failed) that had no
// previous file: those the archiving step left nothing behind for. Only regular files are
// removed, never a folder or a link that happened to sit at the name.
void remove_new_files(const fs::path& base, std::span<const PageFile> written, const std::vector<MovedAside>& moved) {
  for (const PageFile& file : written) {
    bool had_previous = false;
    for (const MovedAside& m : moved) had_previous = had_previous || m.relative == file.relative;
    if (had_previous) continue;
    const fs::path target = join_relative(base, file.relative);
    std::error_code ec;
    if (fs::symlink_status(target, ec).type() == fs::file_type::regular) fs::remove(target, ec);
  }
}

}  // namespace

std::string PageFilesError::restore_note() const {
  std::string note;
  for (const std::string& archive : not_restored) note += fmt::format("; previous file left at '{}'", archive);
  return note;
}

Expected<std::vector<std::string>, PageFilesError> replace_page_files(const fs::path& base,
                                                                      std::span<const PageFile> files) {
  // A file with no previous one is created outright, in the one system call that finds out;
  // only a name that is taken goes through archiving (moved aside) and writing. Whatever
  // fails, the files written so far are taken back as if all were archived first.
  std::vector<MovedAside> moved;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const PageFile& file = files[i];
    auto fail = [&](PageFilesError::Step step, OutputError error) {
      remove_new_files(base, files.first(step == PageFilesError::Step::Write ? i + 1 : i), moved);
      return unexpected(PageFilesError{step, std::string(file.relative), std::move(error), move_back(base, moved)});
    };
    if (auto checked = check_relative_path(file.relative); !checked)
      return fail(PageFilesError::Step::Archive, std::move(checked).error());
    auto fresh = write_new_output_bytes(base, file.relative, file.bytes);
    if (!fresh) return fail(PageFilesError::Step::Write, std::move(fresh).error());
    if (*fresh) continue;

    auto archived = archive_existing_file(base, file.relative);
    if (!archived) return fail(PageFilesError::Step::Archive, std::move(archived).error());
    if (*archived) moved.push_back({file.relative, std::move(**archived)});
    auto written = write_output_bytes(base, file.relative, file.bytes);
    if (!written) return fail(PageFilesError::Step::Write, std::move(written).error());
  }

  std::vector<std::string> archives;
  archives.reserve(moved.size());
  for (MovedAside& m : moved) archives.push_back(std::move(m.archive));
  return archives;
}

}  // namespace mivora
