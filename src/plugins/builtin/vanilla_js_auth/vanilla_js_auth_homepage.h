#pragma once

// The homepage of a vanilla-js-auth front end. The page named by the payload's `homepage` is
// also written as index.html, with a marker comment after its first line; the default landing
// page is written only where index.html is absent or carries that marker, so an index.html
// the user wrote is never replaced unless a page is made the homepage.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "core/text_file.h"
#include "json/json_value.h"

namespace mivora {

// How much of index.html is searched for the marker.
inline constexpr std::size_t HOMEPAGE_MARKER_SCAN_BYTES = 4096;

// The marker comment naming the page (one line, no line end).
std::string homepage_marker(std::string_view page_id);

// The index.html of a page that is the payload's homepage: its HTML with the marker after the
// first line when the HTML begins "<!DOCTYPE" and holds a line feed, else before the whole
// HTML; the marker line always ends with a bare line feed. Nothing when `homepage` is not
// text, the page's `pageId` is not text, or the two differ.
std::optional<std::string> homepage_html(const JsonValue& payload, const JsonValue& page, std::string_view page_html);

// Whether output_dir/index.html is a regular file whose first HOMEPAGE_MARKER_SCAN_BYTES bytes
// hold a comment "<!--", optional white space, "Mivora-Dedadiza:HomepageGenerated", no ">"
// and "-->". A character split by that limit is left out; a missing file, a folder, or a file
// whose examined bytes are not UTF-8 counts as unmarked. A file that cannot be read fails with
// the reader's error: taken for unmarked, a generated landing page would stay as it was, and
// taken for marked, the user's own would be replaced.
Expected<bool, ReadError> has_homepage_marker(const std::filesystem::path& output_dir);

}  // namespace mivora
