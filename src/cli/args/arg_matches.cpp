/*
 * The chosen subcommand's level is held behind a shared pointer, which lets ArgMatches contain an
 * ArgMatches.
 */
#include "cli/args/arg_matches.h"

namespace mivora::cli {

void ArgMatches::set_subcommand(std::string name, ArgMatches matches) {
  subcommand_ = std::make_shared<std::pair<std::string, ArgMatches>>(std::move(name), std::move(matches));
}

// Moves the level out and clears the pointer, so a second call returns nothing.
std::optional<std::pair<std::string, ArgMatches>> ArgMatches::remove_subcommand() {
  if (!subcommand_) return std::nullopt;
  auto taken = std::move(*subcommand_);
  subcommand_.reset();
  return taken;
}

const char* arg_type_name(const ArgValue& value) {
  return std::visit([](const auto& v) { return arg_type_name_of<std::decay_t<decltype(v)>>(); }, value);
}

}  // namespace mivora::cli
