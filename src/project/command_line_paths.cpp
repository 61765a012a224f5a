#include "project/command_line_paths.h"

#include <fmt/format.h>

#include <system_error>

#include "core/path_kind.h"
#include "output/output_error.h"

namespace mivora::project {

namespace fs = std::filesystem;

namespace {

// The escape of the line break starting at `text[i]` and its length in bytes, or nothing.
struct LineBreak {
  std::string_view escape;
  std::size_t length;
};
std::optional<LineBreak> line_break_at(std::string_view text, std::size_t i) {
  switch (text[i]) {
    case '\n': return LineBreak{"\\n", 1};
    case '\r': return LineBreak{"\\r", 1};
    case '\v': return LineBreak{"\\v", 1};
    case '\f': return LineBreak{"\\f", 1};
    default: break;
  }
  const std::string_view rest = text.substr(i);
  if (rest.starts_with("\xC2\x85")) return LineBreak{"\\u0085", 2};
  if (rest.starts_with("\xE2\x80\xA8")) return LineBreak{"\\u2028", 3};
  if (rest.starts_with("\xE2\x80\xA9")) return LineBreak{"\\u2029", 3};
  return std::nullopt;
}

}  // namespace

bool has_line_break(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (line_break_at(text, i)) return true;
  return false;
}

std::string shown_on_one_line(std::string_view text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size();) {
    if (auto line_break = line_break_at(text, i)) {
      shown += line_break->escape;
      i += line_break->length;
    } else {
      shown.push_back(text[i++]);
    }
  }
  return shown;
}

std::optional<std::string> check_no_line_break(std::string_view option, std::string_view text) {
  if (!has_line_break(text)) return std::nullopt;
  return fmt::format("{} '{}' must not contain a line break.", option, shown_on_one_line(text));
}

std::optional<std::string> check_output_path(std::string_view option, const fs::path& path) {
  if (path.empty()) return fmt::format("{} must not be empty.", option);
  return check_no_line_break(option, path.native());
}

Expected<fs::path, std::string> without_detours(const fs::path& path) {
  fs::path kept;
  bool kept_exists = true;  // the folder `kept` names is there already ("" is the current one)
  bool shortened = false;
  std::optional<OutputError> unreadable;
  auto exists = [&](const fs::path& p) {
    if (p.empty()) return true;
    auto kind = path_kind(p, Links::NotFollowed);
    if (!kind && !unreadable) unreadable = OutputError::io(p, kind.error());
    return !kind || *kind != PathKind::Absent;
  };
  for (const fs::path& component : path) {
    if (component == "." && !kept.empty()) continue;  // no step at all
    const fs::path last = kept.filename();
    if (component == ".." && !kept_exists && !last.empty() && last != "." && last != "..") {
      kept = kept.parent_path();
      kept_exists = exists(kept);
      shortened = true;
      continue;
    }
    kept /= component;
    // Below a folder that is not there, nothing is.
    if (kept_exists) kept_exists = exists(kept);
  }
  if (unreadable) return unexpected(unreadable->message());
  // A path without a detour stays exactly as typed; the messages show it so.
  if (!shortened) return path;
  return kept.empty() ? fs::path(".") : kept;
}

}  // namespace mivora::project
