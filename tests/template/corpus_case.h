#pragma once

// Case files of the template corpus (tests/template/corpus/*.cases). A file holds many
// cases; each line starting with "=== " opens a section:
//
//   === case <title>
//   === template <name>      (one or more; the first one is rendered)
//   === context              (a JSON object; absent means {})
//   === output               (the exact expected text)
//   === error                (or: the exact expected error text)
//
// A section's text runs up to the line end before the next "=== " line, so a template
// that should end with a line end has an empty line before the next header.

#include <string>
#include <utility>
#include <vector>

struct CorpusCase {
  std::string file;
  std::string title;
  std::vector<std::pair<std::string, std::string>> templates;  // name, source
  std::string context = "{}";
  bool expects_error = false;
  std::string expected;
};

std::vector<CorpusCase> read_corpus_file(const std::string& path);
std::vector<std::string> corpus_files(const std::string& dir);
