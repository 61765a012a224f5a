#pragma once

// The progress spinner shown while `generate` and `init` work: one line redrawn by a
// background thread on a steady tick, cleared before the summary is printed. It only draws
// when its stream is a terminal, so redirected output never holds spinner frames.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/expected.h"

namespace mivora::console {

// A spinner line template: literal text with the placeholders {spinner} (the current frame)
// and {msg} (the current message). A placeholder may carry styles after a colon, e.g.
// {spinner:.green.bold}; "{{" and "}}" stand for literal braces.
class SpinnerStyle {
 public:
  // Template "{spinner} {msg}" and the default frames.
  SpinnerStyle();

  // This style with another template, or why the template is refused.
  Expected<SpinnerStyle, std::string> with_template(std::string_view line_template) const;

  const std::vector<std::string>& frames() const { return frames_; }

  // The line for one frame and message; styles apply only when `colours` is true.
  std::string render(std::size_t tick, std::string_view message, bool colours) const;

 private:
  struct Segment {
    std::string literal = {};  // used when key is empty
    std::string key = {};      // "spinner", "msg" or another name (rendered empty)
    std::string fg = {};       // SGR foreground code, empty for none
    bool bold = false;
    bool dim = false;
  };
  std::vector<Segment> segments_;
  std::vector<std::string> frames_;
};

// The program's spinner look: the frame in bold green, one blank, the message; or the
// template facility's refusal (callers then keep the style they passed in).
Expected<SpinnerStyle, std::string> spinner_style(const SpinnerStyle& base);

class Spinner {
 public:
  explicit Spinner(SpinnerStyle style, std::FILE* stream = stderr);
  ~Spinner();
  Spinner(const Spinner&) = delete;
  Spinner& operator=(const Spinner&) = delete;

  void set_message(std::string message);
  // Starts the ticker thread that redraws the line every `interval`.
  void enable_steady_tick(std::chrono::milliseconds interval);
  // Stops the ticker and removes the line. Safe to call more than once.
  void finish_and_clear();

 private:
  void draw_locked();
  void clear_locked();

  SpinnerStyle style_;
  std::FILE* stream_;
  bool drawable_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::string message_;
  std::size_t tick_ = 0;
  bool stopping_ = false;
  bool drawn_ = false;
  std::thread ticker_;
};

}  // namespace mivora::console
