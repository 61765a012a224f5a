/*
 * Makes the spinner from the default style run through console::spinner_style, keeping the plain
 * default when styling gives none, then sets the message and an 80 ms tick.
 */
#include "cli/progress.h"

#include <chrono>

namespace mivora::cli {

std::unique_ptr<console::Spinner> start_spinner(std::string message) {
  console::SpinnerStyle base;
  auto styled = console::spinner_style(base);
  auto spinner = std::make_unique<console::Spinner>(styled ? *styled : base);
  spinner->set_message(std::move(message));
  spinner->enable_steady_tick(std::chrono::milliseconds(80));
  return spinner;
}

}  // namespace mivora::cli
