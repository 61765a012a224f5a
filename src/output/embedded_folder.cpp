/*
 * Looks up entries in trees compiled into the program. find splits a relative path at "/" or "\"
 * and goes down one folder per component, using a binary search over each folder's sorted entries.
 * file_bytes, find_folder and load_embedded_text are built on find. file_paths lists a folder's
 * files before recursing into its sub-folders.
 */
#include "output/embedded_folder.h"

#include <algorithm>

namespace mivora {

namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }

// The entries are sorted by name, so a binary search finds a child.
const EmbeddedEntry* find_child(const EmbeddedFolder& folder, std::string_view name) {
  auto entries = folder.entries();
  // This is only correct while entries stay in ascending byte order of their names, since the
  // comparison is the same as string_view's.
  auto it = std::lower_bound(entries.begin(), entries.end(), name,
                             [](const EmbeddedEntry& e, std::string_view n) { return e.name() < n; });
  if (it == entries.end() || it->name() != name) return nullptr;
  return &*it;
}

void collect_file_paths(const EmbeddedFolder& folder, std::vector<std::string_view>& out) {
  for (const EmbeddedEntry& e : folder.entries()) {
    if (e.is_file()) out.push_back(e.path());
  }
  for (const EmbeddedEntry& e : folder.entries()) {
    if (e.is_folder()) collect_file_paths(*e.as_folder(), out);
  }
}

}  // namespace

std::string_view EmbeddedEntry::name() const {
  // Stored paths always use "/", so "css/style.css" gives "style.css", and a root-level
  // "index.html" is returned whole.
  std::size_t slash = path_.rfind('/');
  return slash == std::string_view::npos ? path_ : path_.substr(slash + 1);
}

const EmbeddedEntry* EmbeddedFolder::find(std::string_view relative) const {
  const EmbeddedFolder* current = this;
  const EmbeddedEntry* found = nullptr;
  std::size_t start = 0;
  bool any = false;
  // The loop runs up to i == size so that the last component is handled like one ended by a
  // separator.
  for (std::size_t i = 0; i <= relative.size(); ++i) {
    if (i < relative.size() && !is_separator(relative[i])) continue;
    std::string_view part = relative.substr(start, i - start);
    start = i + 1;
    // This is why "./css//style.css" finds the same entry as "css/style.css"; ".." is not treated
    // specially and is looked up like any other name.
    if (part.empty() || part == ".") continue;
    // current is nullptr only after a file matched an earlier component, so the remaining path
    // cannot go on below it.
    if (current == nullptr) return nullptr;  // a file in the middle of the path
    found = find_child(*current, part);
    if (found == nullptr) return nullptr;
    current = found->as_folder();
    any = true;
  }
  // A path made only of separators or "." finds nothing, rather than this folder itself.
  return any ? found : nullptr;
}

std::optional<std::string_view> EmbeddedFolder::file_bytes(std::string_view relative) const {
  const EmbeddedEntry* e = find(relative);
  if (e == nullptr || !e->is_file()) return std::nullopt;
  return e->bytes();
}

const EmbeddedFolder* EmbeddedFolder::find_folder(std::string_view relative) const {
  const EmbeddedEntry* e = find(relative);
  return e == nullptr ? nullptr : e->as_folder();
}

std::vector<std::string_view> EmbeddedFolder::file_paths() const {
  std::vector<std::string_view> out;
  collect_file_paths(*this, out);
  return out;
}

std::optional<std::string> load_embedded_text(const EmbeddedFolder& folder, std::string_view name) {
  auto bytes = folder.file_bytes(name);
  if (!bytes) return std::nullopt;
  // This is the only place here that copies embedded bytes into a string the caller owns.
  return std::string(*bytes);
}

}  // namespace mivora
