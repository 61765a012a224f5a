/*
 * Reads the template corpus case files. corpus_files lists a folder's .cases files in sorted path
 * order, and read_corpus_file splits one file into CorpusCase records by scanning its lines for
 * "=== " headers. Text lines collect in a body, which flush stores into the latest case when the
 * next header or the end of the file is reached.
 */
#include "corpus_case.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "../support/files.h"

std::vector<std::string> corpus_files(const std::string& dir) {
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ".cases") files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<CorpusCase> read_corpus_file(const std::string& path) {
  if (!std::filesystem::is_regular_file(path)) throw std::runtime_error("cannot read " + path);
  const std::string text = mivora::test_support::read_file(path);

  std::vector<CorpusCase> cases;
  std::string section, arg, body;
  bool in_section = false;
  // A case header stores its title directly, so flush skips it; a section with an unknown name is
  // dropped. For example, "a\nb\n" followed by "=== output" is stored as "a\nb".
  auto flush = [&] {
    if (!in_section) return;
    if (!body.empty() && body.back() == '\n') body.pop_back();  // the line end before the header
    CorpusCase& c = cases.back();
    if (section == "template") c.templates.emplace_back(arg, body);
    else if (section == "context") c.context = body;
    else if (section == "output") c.expected = body;
    else if (section == "error") {
      c.expected = body;
      c.expects_error = true;
    }
    body.clear();
  };
  std::size_t pos = 0;
  // The <= bound lets an empty file run the loop once. A final line without a line end is read
  // with last set, is added without a '\n', and stops the loop.
  while (pos <= text.size()) {
    std::size_t eol = text.find('\n', pos);
    bool last = eol == std::string::npos;
    std::string line = text.substr(pos, last ? std::string::npos : eol - pos);
    if (line.rfind("=== ", 0) == 0) {
      flush();
      std::string header = line.substr(4);
      std::size_t sp = header.find(' ');
      section = header.substr(0, sp);
      arg = sp == std::string::npos ? "" : header.substr(sp + 1);
      in_section = section != "case";
      if (section == "case") {
        CorpusCase c;
        c.file = std::filesystem::path(path).filename().string();
        c.title = arg;
        cases.push_back(std::move(c));
      } else if (cases.empty()) {
        throw std::runtime_error(path + ": section before the first case");
      }
    } else if (in_section) {
      body += line;
      if (!last) body += '\n';
    }
    if (last) break;
    pos = eol + 1;
  }
  flush();
  return cases;
}
