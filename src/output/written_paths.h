#pragma once

// Which files a run has written so far, also when it fails before it can say so.
//
// A plugin reports its written paths only in the result of a run that succeeds; a run that
// stops half way returns an error and its list is lost. Callers that must look after every
// file a run wrote (the login overlay guards each page) install a recorder for the run's
// length: every successful write_output_file and write_output_bytes into its base folder is
// noted. The embedded asset copies do not pass through the writer and are not noted.
//
// One recorder is active at a time; a second one stands in for the first until it goes.
// Pages are written on a thread of their own while the next one is generated, so a note may
// come from either thread: notes are taken under a lock, and paths() is read once the run
// is over.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace mivora {

class WrittenPathRecorder {
 public:
  // Records the writes whose base folder is `base` (compared as given, not resolved).
  explicit WrittenPathRecorder(std::filesystem::path base);
  ~WrittenPathRecorder();
  WrittenPathRecorder(const WrittenPathRecorder&) = delete;
  WrittenPathRecorder& operator=(const WrittenPathRecorder&) = delete;

  // The relative paths as the writers were given them, in the order written; a file written
  // twice is listed twice.
  const std::vector<std::string>& paths() const { return paths_; }

 private:
  friend void note_written_path(const std::filesystem::path& base, std::string_view relative);

  std::filesystem::path base_;
  std::vector<std::string> paths_;
  WrittenPathRecorder* outer_ = nullptr;
};

// For the output writer: tells the active recorder, if any, that `relative` under `base`
// was written.
void note_written_path(const std::filesystem::path& base, std::string_view relative);

}  // namespace mivora
