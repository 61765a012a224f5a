/*
 * Works only on names inside an already open folder through the *at calls, so no path is looked up
 * from outside it. place_file drives the rest: write_temp_file makes a random, exclusively created
 * temporary file; rename_if_free tries to claim a free name; otherwise entry_at checks what stands
 * there, link_to_free_name or move_to_free_name keeps the previous file when asked, and
 * rename_entry swaps the temporary file in. g_new_file_mode is shared by the whole process: learnt
 * from a temporary file and compared to decide whether permission bits must be copied. Each change
 * first asks injected_change_failure.
 */
#include "output/folder_entries.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <optional>
#include <random>
#include <thread>

#include "core/path_kind.h"
#include "output/change_faults.h"
#include "output/refusals.h"

namespace mivora {

namespace {

// Reads errno, so it must come straight after the failing call, before anything else can change
// errno.
std::error_code last_error() { return {errno, std::system_category()}; }

// The candidate loops stop at this number and return the error rather than wrap to 0 and try the
// same names again.
constexpr std::uint32_t LAST_NUMBER = UINT32_MAX;

// The permission bits a new file gets here (0666 less the umask), learnt from the first
// temporary file: replacing a file with other bits then costs one more call, and no other.
std::atomic<int> g_new_file_mode{-1};

// Once a mode is stored, later calls return at once; a failed status read leaves it at -1, so a
// later temporary file tries again.
void learn_new_file_mode(int fd) {
  if (g_new_file_mode.load(std::memory_order_relaxed) >= 0) return;
  if (auto status = open_file_status(fd))
    g_new_file_mode.store(static_cast<int>(status->permissions), std::memory_order_relaxed);
}

// A write may take fewer bytes than asked: for 10000 bytes of which 4096 are written, `data` moves
// on by 4096 and `left` becomes 5904. EINTR retries; the injected failure is asked before each
// chunk, so a test can fail a file halfway.
std::error_code write_all(int fd, std::string_view bytes) {
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    if (std::error_code injected = injected_change_failure(FileChange::WriteFile)) return injected;
    const ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return last_error();
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  return {};
}

}  // namespace

// Each PathKind maps to one EntryKind; the permission bits are copied whatever the kind.
Expected<FolderEntry, std::error_code> entry_at(int dir, const std::string& name) {
  auto status = entry_status(dir, name.c_str());
  if (!status) return unexpected(status.error());
  FolderEntry entry;
  entry.mode = status->permissions;
  switch (status->kind) {
    case PathKind::Absent: entry.kind = EntryKind::Absent; break;
    case PathKind::RegularFile: entry.kind = EntryKind::Regular; break;
    case PathKind::Folder: entry.kind = EntryKind::Folder; break;
    case PathKind::Link: entry.kind = EntryKind::Link; break;
    case PathKind::Other: entry.kind = EntryKind::Other; break;
  }
  return entry;
}

// An empty error_code means the name may take a file: nothing there, or a regular file to replace.
std::error_code refusal_for(EntryKind kind) {
  switch (kind) {
    case EntryKind::Link: return OutputRefusal::SymbolicLink;
    case EntryKind::Other: return OutputRefusal::NotRegularFile;
    case EntryKind::Folder: return std::make_error_code(std::errc::is_a_directory);
    case EntryKind::Absent:
    case EntryKind::Regular: break;
  }
  return {};
}

namespace {

constexpr std::string_view TEMPORARY_PREFIX = ".mivora-dedadiza-";
constexpr std::string_view TEMPORARY_SUFFIX = ".tmp";
// A temporary name is the prefix, 12 characters from ALPHABET and the suffix; is_temporary_name
// checks exactly this shape.
constexpr std::size_t TEMPORARY_RANDOM = 12;
constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

}  // namespace

bool is_temporary_name(std::string_view name) {
  // The length is checked first, so the substr below holds exactly the 12 random characters; one
  // character more or less, or any character outside ALPHABET, rejects the name.
  if (name.size() != TEMPORARY_PREFIX.size() + TEMPORARY_RANDOM + TEMPORARY_SUFFIX.size()) return false;
  if (!name.starts_with(TEMPORARY_PREFIX) || !name.ends_with(TEMPORARY_SUFFIX)) return false;
  for (char c : name.substr(TEMPORARY_PREFIX.size(), TEMPORARY_RANDOM)) {
    if (std::string_view(ALPHABET).find(c) == std::string_view::npos) return false;
  }
  return true;
}

std::string temporary_name() {
  // Seeded once per thread by mixing random_device output, the clock, the process id and the
  // thread id, so that separate processes and threads are unlikely to start from the same seed.
  thread_local std::mt19937_64 random([] {
    std::random_device device;
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return (static_cast<std::uint64_t>(device()) << 32) ^ device() ^ now ^
           (static_cast<std::uint64_t>(::getpid()) << 16) ^ std::hash<std::thread::id>{}(std::this_thread::get_id());
  }());
  std::string name(TEMPORARY_PREFIX);
  // `sizeof ALPHABET - 1` leaves out the terminating NUL: 62 characters, so indexes run from 0 to
  // 61.
  for (std::size_t i = 0; i < TEMPORARY_RANDOM; ++i) name += ALPHABET[random() % (sizeof ALPHABET - 1)];
  name += TEMPORARY_SUFFIX;
  return name;
}

Expected<std::string, std::error_code> write_temp_file(int dir, std::string_view bytes, bool durable) {
  for (int attempt = 0;; ++attempt) {
    std::string name = temporary_name();
    if (std::error_code injected = injected_change_failure(FileChange::CreateFile)) return unexpected(injected);
    // O_EXCL with O_NOFOLLOW never opens or follows anything already at the name; 0666 is then
    // narrowed by the umask.
    const int fd = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      // A name someone else holds (or planted) is never opened: another one is drawn.
      if (errno == EEXIST && attempt < 100) continue;
      return unexpected(last_error());
    }
    learn_new_file_mode(fd);
    std::error_code failed = write_all(fd, bytes);
    // Durable bytes are flushed only after a full write; close is still checked, as a write error
    // may first show there.
    if (!failed && durable && ::fsync(fd) != 0) failed = last_error();
    if (::close(fd) != 0 && !failed) failed = last_error();
    if (failed) {
      ::unlinkat(dir, name.c_str(), 0);
      return unexpected(failed);
    }
    return name;
  }
}

std::error_code rename_entry(int dir, const std::string& from, const std::string& to) {
  if (std::error_code injected = injected_change_failure(FileChange::Rename)) return injected;
  if (::renameat(dir, from.c_str(), dir, to.c_str()) != 0) return last_error();
  return {};
}

bool links_unsupported(std::error_code error) {
  return error == std::errc::operation_not_permitted || error == std::errc::not_supported ||
         error == std::errc::operation_not_supported || error == std::errc::too_many_links;
}

std::error_code rename_if_free(int dir, const std::string& from, const std::string& to) {
  if (std::error_code injected = injected_change_failure(FileChange::Rename)) return injected;
  // RENAME_NOREPLACE claims `to` in one step; EINVAL or ENOSYS means the kernel or file system
  // lacks the flag.
  if (::renameat2(dir, from.c_str(), dir, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  if (errno != EINVAL && errno != ENOSYS) return last_error();
  // A file system without the atomic form: a second name is claimed just as safely.
  if (::linkat(dir, from.c_str(), dir, to.c_str(), 0) == 0) {
    ::unlinkat(dir, from.c_str(), 0);
    return {};
  }
  const std::error_code linked = last_error();
  // Any link error other than "no hard links here" is a real failure and is returned as it is.
  if (!links_unsupported(linked)) return linked;
  // Neither: look, then rename. Only a run racing this one could slip in between, and the
  // output folder's lock keeps those out.
  auto there = entry_at(dir, to);
  if (!there) return there.error();
  if (there->kind != EntryKind::Absent) return std::make_error_code(std::errc::file_exists);
  if (::renameat(dir, from.c_str(), dir, to.c_str()) != 0) return last_error();
  return {};
}

std::error_code link_entry(int dir, const std::string& from, const std::string& to) {
  if (std::error_code injected = injected_change_failure(FileChange::Link)) return injected;
  if (::linkat(dir, from.c_str(), dir, to.c_str(), 0) != 0) return last_error();
  return {};
}

std::error_code remove_entry(int dir, const std::string& name) {
  if (std::error_code injected = injected_change_failure(FileChange::Remove)) return injected;
  if (::unlinkat(dir, name.c_str(), 0) != 0) return last_error();
  return {};
}

std::error_code remove_folder_entry(int dir, const std::string& name) {
  if (std::error_code injected = injected_change_failure(FileChange::Remove)) return injected;
  if (::unlinkat(dir, name.c_str(), AT_REMOVEDIR) != 0) return last_error();
  return {};
}

std::error_code make_folder_entry(int dir, const std::string& name) {
  if (std::error_code injected = injected_change_failure(FileChange::MakeFolder)) return injected;
  if (::mkdirat(dir, name.c_str(), 0777) != 0) return last_error();
  return {};
}

Expected<std::string, std::error_code> move_to_free_name(int dir, const std::string& name,
                                                         const std::function<std::string(std::uint32_t)>& candidate) {
  // Only file_exists moves on to the next number: candidate(0) taken and candidate(1) free returns
  // candidate(1); any other error stops the search.
  for (std::uint32_t n = 0;; ++n) {
    std::string to = candidate(n);
    std::error_code moved = rename_if_free(dir, name, to);
    if (!moved) return to;
    if (moved != std::errc::file_exists || n == LAST_NUMBER) return unexpected(moved);
  }
}

namespace {

// Links the file `name` under the first free candidate. Nothing (and no error) when the file
// system has no hard links: the caller moves the file instead.
Expected<std::optional<std::string>, std::error_code> link_to_free_name(
    int dir, const std::string& name, const std::function<std::string(std::uint32_t)>& candidate) {
  for (std::uint32_t n = 0;; ++n) {
    std::string to = candidate(n);
    std::error_code linked = link_entry(dir, name, to);
    if (!linked) return std::optional<std::string>(std::move(to));
    // An empty optional, not an error, tells place_file to move the previous file aside instead.
    if (links_unsupported(linked)) return std::optional<std::string>();
    if (linked != std::errc::file_exists || n == LAST_NUMBER) return unexpected(linked);
  }
}

}  // namespace

// A free name is taken in one rename. Otherwise the entry there is checked, a regular file may be
// kept under a free name, and then the temporary file replaces the name; every failure path
// removes the temporary file.
Expected<Placed, PlaceFailure> place_file(int dir, const std::string& name, std::string_view bytes,
                                          const PlaceOptions& options) {
  auto temp = write_temp_file(dir, bytes, options.durable);
  if (!temp) return unexpected(PlaceFailure{temp.error()});
  auto fail = [&](std::error_code error, bool keeping_previous = false) {
    ::unlinkat(dir, temp->c_str(), 0);
    return unexpected(PlaceFailure{error, keeping_previous});
  };

  // A free name takes the file in one step; that is the common case of a new page.
  std::error_code claimed = rename_if_free(dir, *temp, name);
  // Nothing stood at the name: replaced stays false and previous_as empty.
  if (!claimed) return Placed{};
  if (claimed != std::errc::file_exists) return fail(claimed);

  auto there = entry_at(dir, name);
  if (!there) return fail(there.error());
  // An entry that went away after the failed claim reads as Absent: no refusal, replaced false,
  // and rename_entry below places the file.
  if (std::error_code refused = refusal_for(there->kind)) return fail(refused);
  Placed placed;
  placed.replaced = there->kind == EntryKind::Regular;
  // Bits are copied only when they differ from what a new file gets; while the mode is unlearnt
  // (-1) they are always copied.
  if (placed.replaced && static_cast<int>(there->mode) != g_new_file_mode.load(std::memory_order_relaxed)) {
    ::fchmodat(dir, temp->c_str(), there->mode, 0);
  }

  bool moved_aside = false;
  if (placed.replaced && options.keep_previous_as) {
    // The names tried for the previous file are made as they are tried: should memory run
    // out for one, the temporary file goes, and nothing else has changed yet.
    try {
      // Linking leaves the old file at its name, so the name never stands empty until the rename
      // below replaces it.
      auto linked = link_to_free_name(dir, name, options.keep_previous_as);
      if (!linked) return fail(linked.error(), true);
      if (*linked) {
        placed.previous_as = std::move(**linked);
      } else {
        // No hard links here: the previous file moves aside and the name stands empty for a
        // moment; it is still kept.
        auto moved = move_to_free_name(dir, name, options.keep_previous_as);
        if (!moved) return fail(moved.error(), true);
        placed.previous_as = std::move(*moved);
        moved_aside = true;
      }
    } catch (...) {
      ::unlinkat(dir, temp->c_str(), 0);
      throw;
    }
  }

  if (std::error_code renamed = rename_entry(dir, *temp, name)) {
    // The keeping is taken back so the folder is as before: a moved-aside file returns to its
    // name, an extra link is removed.
    if (moved_aside) {
      ::renameat(dir, placed.previous_as.c_str(), dir, name.c_str());
    } else if (!placed.previous_as.empty()) {
      ::unlinkat(dir, placed.previous_as.c_str(), 0);
    }
    return fail(renamed);
  }
  return placed;
}

}  // namespace mivora
