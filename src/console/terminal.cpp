/*
 * Switches standard input to non-canonical, no-echo mode for the prompts and decodes the bytes
 * read into keys. RawTerminal::open saves the current mode, installs the signal handlers and then
 * changes the mode; the destructor restores both. The saved mode, the raw mode and an active flag
 * live in globals so the handlers can put the terminal back on termination signals and on Ctrl+Z.
 * read_key buffers bytes in pending_ and feeds them to decode_key until a whole key is present.
 */
#include "console/terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "console/style.h"

namespace mivora::console {
namespace {

// The mode to put back, kept where a signal handler can reach it. Only one raw terminal
// exists at a time (prompts run one after another on the main thread).
struct termios g_saved_mode;
// The raw mode to reapply when a stopped program is continued.
struct termios g_raw_mode;
// volatile sig_atomic_t, so the handlers read a flag the main thread sets.
volatile std::sig_atomic_t g_raw_active = 0;

constexpr int RESTORING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::size_t SIGNAL_COUNT = sizeof(RESTORING_SIGNALS) / sizeof(RESTORING_SIGNALS[0]);
// One saved action per entry of RESTORING_SIGNALS, at the same index.
struct sigaction g_previous_actions[SIGNAL_COUNT];

constexpr char SHOW_CURSOR[] = "\x1b[?25h";

// Only async-signal-safe calls: put the terminal back, then let the signal do what it would
// have done without us.
void restore_and_reraise(int signal_number) {
  // The previous action for this signal is reinstalled before raising. sa_flags is zero, so the
  // signal stays blocked inside the handler, and the raised signal is delivered with that previous
  // action once the handler returns.
  if (g_raw_active != 0) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_mode);
    ssize_t ignored = ::write(STDERR_FILENO, SHOW_CURSOR, sizeof SHOW_CURSOR - 1);
    (void)ignored;
    g_raw_active = 0;
  }
  for (std::size_t i = 0; i < SIGNAL_COUNT; ++i) {
    if (RESTORING_SIGNALS[i] == signal_number) ::sigaction(signal_number, &g_previous_actions[i], nullptr);
  }
  ::raise(signal_number);
}

struct sigaction g_previous_suspend_action;

// Ctrl+Z: the shell gets its terminal back as it was; when the program is continued, the
// prompt gets its raw mode back. Async-signal-safe calls only.
void suspend_and_resume(int signal_number) {
  // errno is kept because tcsetattr, sigaction and sigprocmask may change it under the interrupted
  // code.
  int saved_errno = errno;
  const bool was_raw = g_raw_active != 0;
  if (was_raw) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_mode);
    ssize_t ignored = ::write(STDERR_FILENO, SHOW_CURSOR, sizeof SHOW_CURSOR - 1);
    (void)ignored;
  }
  // The default action stops the process, but the signal is blocked inside its own handler, so it
  // is unblocked for the raise to take effect at once. On continuing, this handler is reinstalled,
  // and raw mode is reapplied only if it is still active.
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours;
  ::sigaction(signal_number, &stop, &ours);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signal_number);
  ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  ::raise(signal_number);  // stops here until continued
  ::sigaction(signal_number, &ours, nullptr);
  if (was_raw && g_raw_active != 0) ::tcsetattr(STDIN_FILENO, TCSANOW, &g_raw_mode);
  errno = saved_errno;
}

void install_signal_handlers() {
  // sa_flags stays zero, so there is no SA_RESTART. A read interrupted by one of these handlers
  // fails with EINTR, and read_byte retries it. The previous actions are stored for
  // remove_signal_handlers.
  struct sigaction action {};
  action.sa_handler = restore_and_reraise;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < SIGNAL_COUNT; ++i) {
    ::sigaction(RESTORING_SIGNALS[i], &action, &g_previous_actions[i]);
  }
  struct sigaction suspend {};
  suspend.sa_handler = suspend_and_resume;
  sigemptyset(&suspend.sa_mask);
  ::sigaction(SIGTSTP, &suspend, &g_previous_suspend_action);
}

void remove_signal_handlers() {
  for (std::size_t i = 0; i < SIGNAL_COUNT; ++i) {
    ::sigaction(RESTORING_SIGNALS[i], &g_previous_actions[i], nullptr);
  }
  ::sigaction(SIGTSTP, &g_previous_suspend_action, nullptr);
}

// The byte count of a UTF-8 character from its lead byte's high bits: 0xxxxxxx gives 1, 110xxxxx
// gives 2, 1110xxxx gives 3 and 11110xxx gives 4.
std::size_t utf8_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;  // a continuation byte or an invalid lead
}

// Parameters matter only for '~' sequences, so a modified arrow such as "1;5A" still reads as Up.
Key::Kind csi_key(std::string_view params, char final_byte) {
  switch (final_byte) {
    case 'A': return Key::Kind::Up;
    case 'B': return Key::Kind::Down;
    case 'C': return Key::Kind::Right;
    case 'D': return Key::Kind::Left;
    case 'H': return Key::Kind::Home;
    case 'F': return Key::Kind::End;
    case '~':
      if (params == "1" || params == "7") return Key::Kind::Home;
      if (params == "4" || params == "8") return Key::Kind::End;
      if (params == "3") return Key::Kind::Delete;
      return Key::Kind::Other;
    default: return Key::Kind::Other;
  }
}

}  // namespace

// Returns 0 both for empty input and for an incomplete sequence, and the caller then reads more.
// For example, "\x1b[3~" gives Delete and uses 4 bytes.
std::size_t decode_key(std::string_view bytes, Key& key) {
  if (bytes.empty()) return 0;
  auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead == '\r' || lead == '\n') {
    key = Key::of(Key::Kind::Enter);
    return 1;
  }
  if (lead == 0x7f || lead == 0x08) {
    key = Key::of(Key::Kind::Backspace);
    return 1;
  }
  if (lead == '\t') {
    key = Key::character("\t");
    return 1;
  }
  if (lead == 0x1b) {
    // A lone ESC may be the start of a sequence; read_key settles it with a timed read.
    if (bytes.size() < 2) return 0;
    if (bytes[1] == 'O') {  // SS3: ESC O <letter>, sent by some terminals for arrows
      if (bytes.size() < 3) return 0;
      // The third byte is mapped like a CSI final byte, so "\x1bOA" is Up.
      key = Key::of(csi_key({}, bytes[2]));
      return 3;
    }
    // ESC followed by anything else is Escape; only the ESC is used, and the next byte is decoded
    // as a key of its own.
    if (bytes[1] != '[') {
      key = Key::of(Key::Kind::Escape);
      return 1;
    }
    // CSI: parameter and intermediate bytes, then one final byte in 0x40..0x7e.
    for (std::size_t i = 2; i < bytes.size(); ++i) {
      auto c = static_cast<unsigned char>(bytes[i]);
      if (c >= 0x40 && c <= 0x7e) {
        key = Key::of(csi_key(bytes.substr(2, i - 2), static_cast<char>(c)));
        return i + 1;
      }
      // A byte outside the parameter and intermediate range 0x20..0x3f ends the attempt as a bare
      // Escape.
      if (c < 0x20 || c > 0x3f) {  // not a CSI after all
        key = Key::of(Key::Kind::Escape);
        return 1;
      }
    }
    return 0;
  }
  // Other control bytes, such as Ctrl+A, become Other; tab, CR, LF and backspace were handled
  // above.
  if (lead < 0x20) {
    key = Key::of(Key::Kind::Other);
    return 1;
  }
  std::size_t length = utf8_length(lead);
  // An invalid lead or a stray continuation byte is used alone as Other. The continuation bytes
  // after a valid lead are not checked.
  if (length == 0) {
    key = Key::of(Key::Kind::Other);
    return 1;
  }
  // A character split across reads waits for its remaining bytes.
  if (bytes.size() < length) return 0;
  key = Key::character(std::string(bytes.substr(0, length)));
  return length;
}

Expected<Unit, std::string> check_interactive_terminal() {
  if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDERR_FILENO) == 0) {
    return unexpected(std::string("not a terminal"));
  }
  return Unit{};
}

// Clears ICANON and ECHO but keeps ISIG, so Ctrl+C still signals. VMIN 1 with VTIME 0 makes a read
// block until at least one byte arrives. The globals and handlers are set up before the mode
// change so that a signal during the switch finds the saved mode, and a failed switch undoes both.
Expected<std::unique_ptr<RawTerminal>, std::string> RawTerminal::open() {
  if (auto ok = check_interactive_terminal(); !ok) return unexpected(ok.error());
  struct termios saved;
  if (::tcgetattr(STDIN_FILENO, &saved) != 0) return unexpected(std::string(std::strerror(errno)));
  struct termios raw = saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL);  // Enter arrives as '\r' either way
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;

  g_saved_mode = saved;
  g_raw_mode = raw;
  install_signal_handlers();
  g_raw_active = 1;
  if (::tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) {
    int error = errno;
    g_raw_active = 0;
    remove_signal_handlers();
    return unexpected(std::string(std::strerror(error)));
  }
  return std::unique_ptr<RawTerminal>(new RawTerminal());
}

// Restores the saved mode unless a signal handler already did, then reinstates the previous signal
// actions.
RawTerminal::~RawTerminal() {
  if (g_raw_active != 0) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_mode);
    g_raw_active = 0;
  }
  remove_signal_handlers();
}

// Retries a read interrupted by a signal; end of input is reported as a failure.
Expected<char, std::string> RawTerminal::read_byte() {
  for (;;) {
    char byte;
    ssize_t n = ::read(STDIN_FILENO, &byte, 1);
    if (n == 1) return byte;
    if (n == 0) return unexpected(std::string("unexpected end of input"));
    if (errno != EINTR) return unexpected(std::string(std::strerror(errno)));
  }
}

bool RawTerminal::read_byte_soon(char& byte) {
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  // Waits up to 50 ms; a timeout and a poll error both give no byte.
  if (::poll(&fd, 1, 50) <= 0) return false;
  return ::read(STDIN_FILENO, &byte, 1) == 1;
}

Expected<Key, std::string> RawTerminal::read_key() {
  for (;;) {
    Key key;
    // The decoded key is removed from the front, and any later bytes stay pending for the next
    // call.
    if (std::size_t used = decode_key(pending_, key); used > 0) {
      pending_.erase(0, used);
      return key;
    }
    // Reached when pending_ holds a lone ESC or an incomplete sequence. If nothing arrives within
    // the wait, only the ESC is dropped and returned as Escape, and any bytes after it stay
    // pending.
    if (!pending_.empty() && pending_[0] == '\x1b') {
      // A lone Escape and the start of a sequence look alike; wait briefly for the rest.
      char byte;
      if (!read_byte_soon(byte)) {
        pending_.erase(0, 1);
        return Key::of(Key::Kind::Escape);
      }
      pending_.push_back(byte);
      continue;
    }
    auto byte = read_byte();
    if (!byte) return unexpected(byte.error());
    pending_.push_back(*byte);
  }
}

// Loops over partial writes and retries EINTR; any other error drops the rest of the text.
void RawTerminal::write(std::string_view text) {
  while (!text.empty()) {
    ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // nothing sensible to do when the screen cannot be drawn on
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

std::size_t RawTerminal::columns() const {
  winsize size{};
  // Uses the window size of standard error, or 80 when the ioctl fails or reports zero columns.
  if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

// For the terminal part of the rule this uses TERM alone. It does not check whether standard
// output is a terminal, and it is computed anew on every call, unlike colours_enabled.
bool RawTerminal::colours() const {
  const char* term = std::getenv("TERM");
  bool accepts = term == nullptr || std::strcmp(term, "dumb") != 0;
  return decide_colours({accepts, std::getenv("CLICOLOR"), std::getenv("CLICOLOR_FORCE")});
}

}  // namespace mivora::console
