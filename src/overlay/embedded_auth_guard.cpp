#include "overlay/embedded_auth_guard.h"

#include <fmt/format.h>

#include <algorithm>
#include <system_error>

#include "core/path_kind.h"
#include "core/read_bounds.h"
#include "core/text_case.h"
#include "core/text_file.h"
#include "core/text_replace.h"

namespace mivora::overlay {

namespace fs = std::filesystem;

bool is_guarded(std::string_view page) { return page.find(AUTH_GUARD_SCRIPT) != std::string_view::npos; }

std::optional<std::string> inject_auth_guard(std::string_view page) {
  if (is_guarded(page)) return std::nullopt;
  std::string out;
  out.reserve(page.size() + AUTH_GUARD_LINE.size() + 1);
  if (std::size_t close = page.find("</head>"); close != std::string_view::npos) {
    out.append(page.substr(0, close)).append(AUTH_GUARD_LINE).append(page.substr(close));
  } else if (std::size_t open = page.find("<head>"); open != std::string_view::npos) {
    const std::size_t after = open + std::string_view("<head>").size();
    out.append(page.substr(0, after)).append("\n").append(AUTH_GUARD_LINE).append(page.substr(after));
  } else {
    out.append(AUTH_GUARD_LINE).append(page);
  }
  return out;
}

namespace {

// The bare tag at `at` goes with the spaces and tabs before it when nothing else stands
// between it and the start of its line, and with the line feed right after it.
void remove_bare_tag(std::string& text, std::size_t at) {
  std::size_t begin = at;
  while (begin > 0 && (text[begin - 1] == ' ' || text[begin - 1] == '\t')) --begin;
  if (begin > 0 && text[begin - 1] != '\n') begin = at;
  std::size_t end = at + AUTH_GUARD_TAG.size();
  if (end < text.size() && text[end] == '\n') ++end;
  text.erase(begin, end - begin);
}

}  // namespace

std::string strip_auth_guard(std::string_view page) {
  if (page.find(AUTH_GUARD_LINE) != std::string_view::npos) return replace_all(page, AUTH_GUARD_LINE, "");
  std::string text(page);
  for (std::size_t at = text.find(AUTH_GUARD_TAG); at != std::string::npos; at = text.find(AUTH_GUARD_TAG)) {
    remove_bare_tag(text, at);
  }
  return text;
}

bool has_html_extension(std::string_view file_name) {
  const std::size_t dot = file_name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  return equals_ignoring_ascii_case(file_name.substr(dot + 1), "html");
}

Expected<std::vector<std::string>, std::string> list_guarded_pages(const fs::path& target) {
  std::vector<std::string> pages;
  std::error_code ec;
  fs::directory_iterator it(target, ec);
  if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory) return pages;
  for (fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    const std::string name = entry.path().filename().string();
    if (!is_valid_utf8(name) || !has_html_extension(name)) continue;
    // A page whose status or text cannot be read may be guarded: a removal that passed it
    // over would leave it loading a guard script that is gone.
    auto kind = path_kind(entry.path());
    if (!kind) return unexpected(fmt::format("failed to read '{}': {}", name, kind.error().message()));
    if (*kind != PathKind::RegularFile) continue;
    auto text = read_regular_utf8_file(entry.path(), kMaxProjectPageBytes);
    if (!text) return unexpected(fmt::format("failed to read '{}': {}", name, text.error().message));
    if (is_guarded(*text)) pages.push_back(name);
  }
  if (ec) return unexpected(fmt::format("failed to read directory '{}': {}", target.string(), ec.message()));
  std::sort(pages.begin(), pages.end());
  return pages;
}

}  // namespace mivora::overlay
