/*
 * Builds the reports that end a `generate` run. The success report is returned as one string: a
 * green box with the plugin, output folder, file count and duration, then a numbered table of
 * written files, then the archived files and warnings when there are any. The failure report is
 * written straight to standard output as a red box with one "ERROR:" line per error. Both boxes
 * share one title, and numbered_rows feeds every file table.
 */
#include "cli/generate_summary.h"

#include <fmt/format.h>

#include <cstdio>

#include "console/box.h"
#include "console/style.h"
#include "console/table.h"

namespace mivora::cli {
namespace {

constexpr const char* TITLE = "Mivora Dedadiza Generate";

// Writes exactly `text.size()` bytes, so the length never depends on a terminating zero.
void write_out(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

}  // namespace

std::vector<std::vector<std::string>> numbered_rows(const std::vector<std::string>& texts) {
  std::vector<std::vector<std::string>> rows;
  rows.reserve(texts.size());
  // Numbering starts at 1: {"a.js", "b.js"} becomes {{"1", "a.js"}, {"2", "b.js"}}, and an empty
  // list gives no rows.
  for (std::size_t i = 0; i < texts.size(); ++i) rows.push_back({std::to_string(i + 1), texts[i]});
  return rows;
}

std::string generate_success_text(const GenerateSummary& s) {
  std::string body = fmt::format("{}\nPlugin   : {}\nOutput   : {}\nFiles    : {} file(s)\nDuration : {}ms",
                                 console::style_success("Generate successful"), console::style_cyan(s.plugin_id),
                                 console::style_cyan(s.output), s.written.size(), s.duration_ms);
  std::string text = console::render_box(body, TITLE, "green");
  // The written-files table is always appended, even when no file was written.
  text += console::program_table(std::nullopt, {"#", "File"}, numbered_rows(s.written));
  if (!s.archived.empty()) {
    text += "\n" + console::style_warning(fmt::format("Archived {} file(s):", s.archived.size())) + "\n";
    text += console::program_table(std::nullopt, {"#", "Archived File"}, numbered_rows(s.archived));
  }
  if (!s.warnings.empty()) {
    text += "\n" + console::style_warning("Warnings:") + "\n";
    for (const auto& warning : s.warnings) text += "  " + console::style_warning("WARN: " + warning) + "\n";
  }
  return text;
}

void print_generate_failure(const std::vector<std::string>& errors) {
  console::print_box(console::style_error("Generate failed"), TITLE, "red");
  for (const auto& error : errors) write_out("  " + console::style_error("ERROR: " + error) + "\n");
  std::fflush(stdout);
}

}  // namespace mivora::cli
