#pragma once

// Folder trees compiled into the executable: the built-in plugins' templates and assets and
// the login overlay's templates.
//
// A tree is generated at build time by md_embed_folder() (cmake/embed.cmake), which also
// gives it an accessor such as `embedded::vanilla_js_basic_templates()`. Everything here is
// constant data that lives for the whole run; the file bytes are never copied.
//
// Every entry knows its path relative to the tree's root with "/" between components
// ("css/style.css" inside the folder "css"); the entries of a folder are in ascending byte
// order of their names, folders and files mixed.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mivora {

class EmbeddedFolder;

class EmbeddedEntry {
 public:
  static constexpr EmbeddedEntry file(std::string_view path, const char* begin, const char* end) {
    return EmbeddedEntry(path, begin, end, nullptr);
  }
  static constexpr EmbeddedEntry folder(std::string_view path, const EmbeddedFolder* f) {
    return EmbeddedEntry(path, nullptr, nullptr, f);
  }

  bool is_file() const { return folder_ == nullptr; }
  bool is_folder() const { return folder_ != nullptr; }

  // Relative to the tree's root, "/" between components.
  std::string_view path() const { return path_; }
  // The last component of the path.
  std::string_view name() const;
  // A file's bytes; empty for a folder.
  std::string_view bytes() const {
    return is_file() ? std::string_view(begin_, static_cast<std::size_t>(end_ - begin_)) : std::string_view();
  }
  // A folder's tree; nullptr for a file.
  const EmbeddedFolder* as_folder() const { return folder_; }

 private:
  constexpr EmbeddedEntry(std::string_view path, const char* begin, const char* end, const EmbeddedFolder* f)
      : path_(path), begin_(begin), end_(end), folder_(f) {}

  std::string_view path_;
  // The bytes are delimited by two symbols of the generated assembly, so the table can be
  // constant-initialised without knowing the sizes at compile time.
  const char* begin_;
  const char* end_;
  const EmbeddedFolder* folder_;
};

class EmbeddedFolder {
 public:
  constexpr EmbeddedFolder(std::string_view path, const EmbeddedEntry* entries, std::size_t count)
      : path_(path), entries_(entries), count_(count) {}

  // Relative to the tree's root; empty for the root itself.
  std::string_view path() const { return path_; }
  std::span<const EmbeddedEntry> entries() const { return {entries_, count_}; }

  // The entry at `relative` below this folder ("/" or "\" separated; ".", empty components
  // ignored); nullptr when there is none.
  const EmbeddedEntry* find(std::string_view relative) const;
  // The file's bytes, or nothing when `relative` names no file.
  std::optional<std::string_view> file_bytes(std::string_view relative) const;
  // The folder at `relative`, or nullptr.
  const EmbeddedFolder* find_folder(std::string_view relative) const;

  // The paths (relative to the root) of every file below this folder: this folder's files
  // first, then each sub-folder's, the same order copy_embedded_dir writes them in.
  std::vector<std::string_view> file_paths() const;

 private:
  std::string_view path_;
  const EmbeddedEntry* entries_;
  std::size_t count_;
};

// The template environment's loader: the text of the template `name` in `folder`, or
// nothing when the folder holds no such file.
std::optional<std::string> load_embedded_text(const EmbeddedFolder& folder, std::string_view name);

}  // namespace mivora
