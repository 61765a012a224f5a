#include "overlay/page_guarding.h"

#include <fmt/format.h>

#include <algorithm>
#include <system_error>

#include "core/read_bounds.h"
#include "core/text_file.h"
#include "output/output_error.h"
#include "output/refusals.h"
#include "overlay/embedded_auth.h"
#include "overlay/embedded_auth_guard.h"

namespace mivora::overlay {

namespace fs = std::filesystem;

namespace {

struct PageFile {
  fs::path path;
  bool is_link = false;
};

// The pages to examine, in byte order of their names.
Expected<std::vector<PageFile>, std::string> list_app_pages(const fs::path& target) {
  std::vector<PageFile> files;
  std::error_code ec;
  for (fs::directory_iterator it(target, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code status_ec;
    // With links followed, as a reader of the folder sees it; a named pipe or a dangling link
    // is passed over.
    if (!it->is_regular_file(status_ec)) continue;
    files.push_back({it->path(), it->is_symlink(status_ec)});
  }
  if (ec) return unexpected(fmt::format("failed to read directory '{}': {}", target.string(), ec.message()));
  std::sort(files.begin(), files.end(), [](const PageFile& a, const PageFile& b) { return a.path < b.path; });

  std::vector<PageFile> pages;
  for (PageFile& file : files) {
    const std::string name = file.path.filename().string();
    if (!is_valid_utf8(name) || !has_html_extension(name) || is_overlay_page_name(name)) continue;
    pages.push_back(std::move(file));
  }
  return pages;
}

}  // namespace

Expected<std::optional<GuardPlan>, std::string> plan_page_guards(const fs::path& target) {
  if (!folder_exists(target)) return std::optional<GuardPlan>();
  auto pages = list_app_pages(target);
  if (!pages) return unexpected(std::move(pages.error()));
  if (pages->empty()) return std::optional<GuardPlan>();

  GuardPlan plan;
  for (const PageFile& page : *pages) {
    if (page.is_link) return unexpected(OutputError::io(page.path, OutputRefusal::SymbolicLink).message());
    const std::string name = page.path.filename().string();
    auto text = read_regular_utf8_file(page.path, kMaxProjectPageBytes);
    if (!text) return unexpected(fmt::format("failed to read '{}': {}", name, text.error().message));
    auto guarded = inject_auth_guard(*text);
    if (!guarded) {
      plan.report.present.push_back(name);
      continue;
    }
    plan.report.injected.push_back(name);
    plan.guarded_texts.push_back(std::move(*guarded));
  }
  return std::optional<GuardPlan>(std::move(plan));
}

}  // namespace mivora::overlay
