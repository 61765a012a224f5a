/*
 * Works out, without writing anything, which application pages of a target folder get the guard
 * tag. list_app_pages filters the folder's entries and sorts them. plan_page_guards then reads
 * each page and uses inject_auth_guard to sort it into present or injected. Any status error, read
 * error or linked page fails the whole plan, so no partial plan is ever returned.
 */
#include "overlay/page_guarding.h"

#include <fmt/format.h>

#include <algorithm>
#include <system_error>

#include "core/path_kind.h"
#include "core/read_bounds.h"
#include "core/text_file.h"
#include "output/output_error.h"
#include "output/refusals.h"
#include "overlay/embedded_auth.h"
#include "overlay/embedded_auth_guard.h"

namespace mivora::overlay {

namespace fs = std::filesystem;

namespace {

// is_link records the entry's own kind, which is looked up separately from the followed kind that
// decides whether it is a page at all.
struct PageFile {
  fs::path path;
  bool is_link = false;
};

// The pages to examine, in byte order of their names.
Expected<std::vector<PageFile>, std::string> list_app_pages(const fs::path& target) {
  std::vector<PageFile> pages;
  std::error_code ec;
  for (fs::directory_iterator it(target, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Names that are not UTF-8 are passed over before any status is read.
    if (!is_valid_utf8(name) || !has_html_extension(name) || is_overlay_page_name(name)) continue;
    // With links followed, as a reader of the folder sees it; a named pipe or a dangling link
    // is passed over. A page whose status cannot be read is not: it might need the guard.
    auto kind = path_kind(it->path());
    if (!kind) return unexpected(fmt::format("failed to read '{}': {}", name, kind.error().message()));
    if (*kind != PathKind::RegularFile) continue;
    // A second status, taken without following links, tells a link to a file apart from the file
    // itself.
    auto named = path_kind(it->path(), Links::NotFollowed);
    if (!named) return unexpected(fmt::format("failed to read '{}': {}", name, named.error().message()));
    // A link is only noted here; refusing it waits for plan_page_guards, so a status error on any
    // page is reported first.
    pages.push_back({it->path(), *named == PathKind::Link});
  }
  // An error from opening the folder or from advancing lands here, including a missing folder,
  // which plan_page_guards rules out beforehand.
  if (ec) return unexpected(fmt::format("failed to read directory '{}': {}", target.string(), ec.message()));
  // All paths share one parent, so this orders them by file name.
  std::sort(pages.begin(), pages.end(), [](const PageFile& a, const PageFile& b) { return a.path < b.path; });
  return pages;
}

}  // namespace

Expected<std::optional<GuardPlan>, std::string> plan_page_guards(const fs::path& target) {
  auto listed = folder_exists(target);
  if (!listed) return unexpected(std::move(listed).error());
  // No folder gives nothing rather than an empty plan, so the summary shows "(skipped)".
  if (!*listed) return std::optional<GuardPlan>();
  auto pages = list_app_pages(target);
  if (!pages) return unexpected(std::move(pages.error()));
  if (pages->empty()) return std::optional<GuardPlan>();

  GuardPlan plan;
  for (const PageFile& page : *pages) {
    // The refusal comes in sorted order, after earlier pages were read but before anything is
    // written.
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
    // Pushed in the same step as the name in report.injected, so indexes match: with a.html
    // guarded and b.html not, present is [a.html], injected is [b.html], and guarded_texts holds
    // b.html's new text.
    plan.guarded_texts.push_back(std::move(*guarded));
  }
  return std::optional<GuardPlan>(std::move(plan));
}

}  // namespace mivora::overlay
