/*
 * Parses a spinner line template into segments, renders one frame of it, and drives a terminal
 * line that is redrawn in place. SpinnerStyle::with_template turns the template into literal and
 * placeholder segments, and render fills them with the current frame and message and paints them.
 * Spinner guards its message, tick count and flags with one mutex. set_message and the ticker
 * thread both redraw under that lock. finish_and_clear sets stopping_, wakes and joins the ticker,
 * then erases the line.
 */
#include "console/spinner.h"

#include <unistd.h>

#include <new>
#include <system_error>

#include "console/style.h"

namespace mivora::console {
namespace {

// Braille dots walking round the cell, the frames most terminals show well.
const std::vector<std::string> DEFAULT_FRAMES = {"⠁", "⠂", "⠄", "⡀", "⢀", "⠠", "⠐", "⠈"};

// Maps a basic colour name to its SGR foreground code; the empty result tells the caller the word
// is not a colour.
std::string_view foreground_code(std::string_view name) {
  if (name == "black") return "30";
  if (name == "red") return "31";
  if (name == "green") return "32";
  if (name == "yellow") return "33";
  if (name == "blue") return "34";
  if (name == "magenta") return "35";
  if (name == "cyan") return "36";
  if (name == "white") return "37";
  return {};
}

}  // namespace

SpinnerStyle::SpinnerStyle() : frames_(DEFAULT_FRAMES) {
  // The default layout is the frame, one blank, then the message, all unstyled.
  segments_ = {Segment{"", "spinner"}, Segment{" ", ""}, Segment{"", "msg"}};
}

// Scans the template once, collecting literal characters until a placeholder closes them off. For
// example, "{spinner:.green.bold} {msg}" yields spinner with fg "32" and bold, then the literal "
// ", then msg. The frames are kept from this style and only the segments are replaced; any refusal
// leaves this style untouched.
Expected<SpinnerStyle, std::string> SpinnerStyle::with_template(std::string_view line_template) const {
  std::vector<Segment> segments;
  std::string literal;
  auto flush_literal = [&] {
    if (!literal.empty()) segments.push_back(Segment{std::move(literal), ""});
    literal.clear();
  };
  for (std::size_t i = 0; i < line_template.size(); ++i) {
    char c = line_template[i];
    // A lone '}' is refused; "}}" becomes one literal brace.
    if (c == '}') {
      if (i + 1 < line_template.size() && line_template[i + 1] == '}') {
        literal.push_back('}');
        ++i;
        continue;
      }
      return unexpected(std::string("unmatched '}' in spinner template"));
    }
    if (c != '{') {
      literal.push_back(c);
      continue;
    }
    if (i + 1 < line_template.size() && line_template[i + 1] == '{') {
      literal.push_back('{');
      ++i;
      continue;
    }
    // The placeholder ends at the first '}' after the '{', and its body is the text between them.
    std::size_t close = line_template.find('}', i);
    if (close == std::string_view::npos) {
      return unexpected(std::string("unclosed '{' in spinner template"));
    }
    std::string_view body = line_template.substr(i + 1, close - i - 1);
    i = close;
    Segment segment;
    std::size_t colon = body.find(':');
    // With no colon, substr(0, npos) takes the whole body as the key.
    segment.key = std::string(body.substr(0, colon));
    if (segment.key.empty()) return unexpected(std::string("empty placeholder in spinner template"));
    if (colon != std::string_view::npos) {
      std::string_view spec = body.substr(colon + 1);
      // Styles must start with a dot, so ":green" is refused; a bare ":" gives an empty spec and
      // no style.
      if (!spec.empty() && spec[0] != '.') {
        return unexpected("unsupported format '" + std::string(spec) + "' in spinner template");
      }
      // Each pass drops the leading dot and takes the word up to the next dot, keeping that dot
      // for the next pass: ".green.bold" gives "green", then "bold". A later colour replaces an
      // earlier one. An empty word, as in "..", fails as an unknown style.
      while (!spec.empty()) {
        spec.remove_prefix(1);  // the '.'
        std::size_t dot = spec.find('.');
        std::string_view word = spec.substr(0, dot);
        spec = dot == std::string_view::npos ? std::string_view() : spec.substr(dot);
        if (word == "bold") segment.bold = true;
        else if (word == "dim") segment.dim = true;
        else if (auto code = foreground_code(word); !code.empty()) segment.fg = code;
        else return unexpected("unknown style '" + std::string(word) + "' in spinner template");
      }
    }
    // The pending literal is emitted before the placeholder, so segments keep the template's
    // order.
    flush_literal();
    segments.push_back(std::move(segment));
  }
  flush_literal();
  SpinnerStyle style = *this;
  style.segments_ = std::move(segments);
  return style;
}

// Literals are appended as they are, and placeholders go through paint, which drops styles when
// colours is false. The frame is tick modulo the frame count, so tick 9 with the eight default
// frames shows the second frame. Keys other than spinner and msg render as empty text.
std::string SpinnerStyle::render(std::size_t tick, std::string_view message, bool colours) const {
  std::string line;
  for (const auto& segment : segments_) {
    if (segment.key.empty()) {
      line.append(segment.literal);
      continue;
    }
    std::string text;
    if (segment.key == "spinner") text = frames_[tick % frames_.size()];
    else if (segment.key == "msg") text = std::string(message);
    line.append(paint(text, TextStyle{segment.fg, segment.bold, segment.dim}, colours));
  }
  return line;
}

// The program's template is applied to base's frames; a refusal is passed back unchanged.
Expected<SpinnerStyle, std::string> spinner_style(const SpinnerStyle& base) {
  return base.with_template("{spinner:.green.bold} {msg}");
}

// drawable_ is decided once, from whether the stream's descriptor is a terminal. When it is false,
// no frame is written and drawn_ stays false, so nothing is cleared either.
Spinner::Spinner(SpinnerStyle style, std::FILE* stream)
    : style_(std::move(style)), stream_(stream), drawable_(::isatty(::fileno(stream)) != 0) {}

// The ticker is stopped and joined before the members it uses are destroyed.
Spinner::~Spinner() { finish_and_clear(); }

void Spinner::set_message(std::string message) {
  std::lock_guard lock(mutex_);
  message_ = std::move(message);
  // Drawing here, under the lock, shows a new message without waiting for the next tick.
  draw_locked();
}

void Spinner::enable_steady_tick(std::chrono::milliseconds interval) {
  std::lock_guard lock(mutex_);
  // A second call, or a call after finish_and_clear, starts no second thread.
  if (ticker_.joinable() || stopping_) return;
  // The ticker holds the mutex except while it waits, so set_message can only draw between ticks.
  // wait_for returns early once stopping_ is set and notified, and its predicate also guards
  // against spurious wakeups. The frame advances after each wait.
  auto tick = [this, interval] {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
      // A frame that cannot be drawn for want of memory is left out; the run it shows is
      // what reports that.
      try {
        draw_locked();
      } catch (const std::bad_alloc&) {}
      wake_.wait_for(lock, interval, [this] { return stopping_; });
      ++tick_;
    }
  };
  try {
    ticker_ = std::thread(tick);
  } catch (const std::system_error&) {
    // No thread to spare (a tight memory limit): the spinner stays still.
  }
}

// stopping_ is set under the lock so the wait predicate sees it, and the join happens without the
// lock because the ticker needs it to leave its loop. Later calls find no joinable thread and
// nothing drawn, so they do nothing more.
void Spinner::finish_and_clear() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (ticker_.joinable()) ticker_.join();
  std::lock_guard lock(mutex_);
  clear_locked();
}

void Spinner::draw_locked() {
  // Once stopping, no frame is drawn, so the line cleared by finish_and_clear stays clear.
  if (!drawable_ || stopping_) return;
  // "\r\x1b[2K" returns to column 0 and erases the whole line, so a shorter message leaves no tail
  // of the previous one.
  std::string line = "\r\x1b[2K" + style_.render(tick_, message_, colours_enabled());
  std::fwrite(line.data(), 1, line.size(), stream_);
  std::fflush(stream_);
  drawn_ = true;
}

void Spinner::clear_locked() {
  // Only a line this spinner drew is erased.
  if (!drawn_) return;
  std::fputs("\r\x1b[2K", stream_);
  std::fflush(stream_);
  drawn_ = false;
}

}  // namespace mivora::console
