/*
 * Prints the reports of the payload commands: the not-found report on standard error and the
 * validation verdict on standard output. Each report flushes its stream at the end, so the lines
 * come out in order when both streams go to one terminal.
 */
#include "cli/payload_report.h"

#include <cstdio>
#include <string>

#include "console/box.h"
#include "console/style.h"

namespace mivora::cli {

namespace {

// Writes exactly text.size() bytes with no newline added, and treats no character, '%' included,
// as formatting.
void write(std::FILE* stream, const std::string& text) { std::fwrite(text.data(), 1, text.size(), stream); }

}  // namespace

void print_payload_not_found(std::string_view payload_as_typed, const PayloadSearch& search) {
  const PayloadNotFoundReport report = payload_not_found_report(payload_as_typed, search);
  std::fflush(stdout);  // keep the two streams in order when they share a terminal
  write(stderr, console::style_error(report.error_line) + "\n");
  write(stderr, console::style_error(report.heading) + "\n");
  // The location lines stay unstyled, unlike the two lines above.
  for (const std::string& line : report.location_lines) write(stderr, line + "\n");
  std::fflush(stderr);
}

void print_validation_report(const ValidationResult& result) {
  if (result.is_valid) {
    console::print_box(console::style_success("Payload is valid"), "Mivora Dedadiza Validate", "green");
  } else {
    console::print_box(console::style_error("Payload is invalid"), "Mivora Dedadiza Validate", "red");
    // Error lines appear only under the red verdict.
    for (const std::string& error : result.errors) write(stdout, "  " + console::style_error("ERROR: " + error) + "\n");
  }
  // Warnings are printed after either verdict, so a valid payload can still list them.
  if (!result.warnings.empty()) {
    write(stdout, "\n" + console::style_warning("Warnings:") + "\n");
    for (const std::string& warning : result.warnings)
      write(stdout, "  " + console::style_warning("WARN: " + warning) + "\n");
  }
  std::fflush(stdout);
}

}  // namespace mivora::cli
