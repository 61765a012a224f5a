#pragma once

// What a run does to the files it writes into one output folder on their way to the disk.
//
// A project with the login overlay must never have a page on disk without its guard tag, not
// even for a moment between two passes, and the overlay's own files must never be replaced
// by a plugin's. So the overlay sets a rule for the folder while a generation runs, and the
// writer asks it about every file before the file is written: a page gets its guard first,
// an overlay file is left as it is.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace mivora {

struct RuledWrite {
  bool keep_existing = false;              // leave what is at the name; the write counts as done
  std::optional<std::string> replacement;  // the bytes to write instead of the given ones
};

// Asked with the relative path as the writer was given it and the bytes to write.
using WriteRule = std::function<RuledWrite(std::string_view relative, std::string_view bytes)>;

// Applies `rule` to every write into `base` (compared as given, not resolved) while it lives.
// Writes may come from any thread. One rule per folder at a time.
class OutputWriteRule {
 public:
  OutputWriteRule(std::filesystem::path base, WriteRule rule);
  ~OutputWriteRule();
  OutputWriteRule(const OutputWriteRule&) = delete;
  OutputWriteRule& operator=(const OutputWriteRule&) = delete;

 private:
  std::filesystem::path base_;
  WriteRule rule_;
  friend RuledWrite rule_for_write(const std::filesystem::path& base, std::string_view relative,
                                   std::string_view bytes);
};

// For the writer: what the rule of `base`, if any, makes of this write.
RuledWrite rule_for_write(const std::filesystem::path& base, std::string_view relative, std::string_view bytes);

}  // namespace mivora
