#include "overlay/page_guarding.h"

#include <fmt/format.h>

#include <algorithm>
#include <system_error>

#include "core/text_file.h"
#include "output/output_writer.h"
#include "overlay/embedded_auth.h"
#include "overlay/embedded_auth_guard.h"

namespace mivora::overlay {

namespace fs = std::filesystem;

namespace {

// The names of the pages to examine, in byte order.
Expected<std::vector<std::string>, std::string> list_app_pages(const fs::path& target) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::directory_iterator it(target, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code status_ec;
    if (it->is_regular_file(status_ec)) files.push_back(it->path());
  }
  if (ec) return unexpected(fmt::format("failed to read directory '{}': {}", target.string(), ec.message()));
  std::sort(files.begin(), files.end());

  std::vector<std::string> pages;
  for (const fs::path& file : files) {
    std::string name = file.filename().string();
    if (!is_valid_utf8(name) || !has_html_extension(name) || is_overlay_page_name(name)) continue;
    pages.push_back(std::move(name));
  }
  return pages;
}

}  // namespace

Expected<std::optional<GuardReport>, std::string> guard_target_pages(const fs::path& target) {
  if (!folder_exists(target)) return std::optional<GuardReport>();
  auto pages = list_app_pages(target);
  if (!pages) return unexpected(std::move(pages.error()));
  if (pages->empty()) return std::optional<GuardReport>();

  GuardReport report;
  for (const std::string& name : *pages) {
    auto text = read_utf8_file(target / name);
    if (!text) return unexpected(fmt::format("failed to read '{}': {}", name, text.error().message));
    auto guarded = inject_auth_guard(*text);
    if (!guarded) {
      report.present.push_back(name);
      continue;
    }
    auto written = write_output_file(target, name, *guarded);
    if (!written) return unexpected(written.error().message());
    report.injected.push_back(name);
  }
  return std::optional<GuardReport>(std::move(report));
}

}  // namespace mivora::overlay
