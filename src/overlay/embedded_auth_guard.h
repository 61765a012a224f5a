#pragma once

// The guard tag: one script line in the head of every protected page that loads the
// overlay's guard script, which sends a visitor without a session to the login page.
//
// Everything here is exact, case-sensitive text work; a page counts as guarded as soon as it
// mentions the guard script's path anywhere (a tag of another form, a comment), so a page the
// user guarded by hand is never given a second tag.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"

namespace mivora::overlay {

// The page-relative path of the guard script, and the mark of a guarded page.
inline constexpr std::string_view AUTH_GUARD_SCRIPT = "js/kvq_auth.js";
// The line inserted into a page: four spaces, the tag, one line feed.
inline constexpr std::string_view AUTH_GUARD_LINE = "    <script src=\"js/kvq_auth.js\"></script>\n";
// The same tag without indentation and line end.
inline constexpr std::string_view AUTH_GUARD_TAG = "<script src=\"js/kvq_auth.js\"></script>";

bool is_guarded(std::string_view page);

// Nothing when the page is guarded already; otherwise the page with the guard line before the
// first "</head>", else after the first bare "<head>" (on a new line), else at the very start.
std::optional<std::string> inject_auth_guard(std::string_view page);

// The page with every guard line removed; when it holds none, every bare tag is removed
// together with the blanks before it on its line (when only blanks precede it there) and the
// line feed right after it. A page holding neither comes back unchanged.
std::string strip_auth_guard(std::string_view page);

// Whether a file name ends in ".html" in any letter case. A name whose only dot is its first
// character (".html") has no extension.
bool has_html_extension(std::string_view file_name);

// The names of the regular files directly in `target` with an html extension whose text
// mentions the guard script, sorted by byte order; none when there is no such folder. Fails
// with "failed to read '{}': {}" (the file name) for a page that is not readable UTF-8 text
// (a FIFO, a device or a page past the page bound included) or whose status cannot be read,
// and "failed to read directory '{}': {}" when the folder cannot be listed: a page that
// cannot be told guarded or not stops the removal before it changes anything.
Expected<std::vector<std::string>, std::string> list_guarded_pages(const std::filesystem::path& target);

}  // namespace mivora::overlay
