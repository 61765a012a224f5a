#pragma once

// The parse result of one command level: the typed value of every option given (or filled
// from its default or environment fallback) and the chosen subcommand with its own level.
// Values are taken out by argument id; asking for an id under a type other than the one the
// definition gives is a defect of the program and is reported as a mismatch.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>

#include "core/expected.h"

namespace mivora::cli {

using ArgValue = std::variant<bool, std::string, std::filesystem::path, std::uint16_t, std::uint32_t>;

// Why a value could not be taken out: the id or type disagrees with the definition.
struct ArgMismatch {
  std::string id;
  std::string description;
};

class ArgMatches {
 public:
  struct Subcommand;

  void define(const std::string& id) { defined_.insert(id); }
  bool is_defined(const std::string& id) const { return defined_.count(id) > 0; }
  void set(const std::string& id, ArgValue value) { values_[id] = std::move(value); }
  bool contains(const std::string& id) const { return values_.count(id) > 0; }

  // The value as T, nothing when the id holds no value, or a mismatch.
  template <class T>
  Expected<std::optional<T>, ArgMismatch> remove_one(const std::string& id);

  void set_subcommand(std::string name, ArgMatches matches);
  // The chosen subcommand's name and level, taken out; nothing when none was chosen.
  std::optional<std::pair<std::string, ArgMatches>> remove_subcommand();

 private:
  std::set<std::string> defined_;
  std::map<std::string, ArgValue> values_;
  std::shared_ptr<std::pair<std::string, ArgMatches>> subcommand_;
};

template <class T>
constexpr const char* arg_type_name_of() {
  if constexpr (std::is_same_v<T, bool>) return "flag";
  else if constexpr (std::is_same_v<T, std::string>) return "text";
  else if constexpr (std::is_same_v<T, std::filesystem::path>) return "path";
  else if constexpr (std::is_same_v<T, std::uint16_t>) return "u16";
  else if constexpr (std::is_same_v<T, std::uint32_t>) return "u32";
  else return "unknown";
}

const char* arg_type_name(const ArgValue& value);

template <class T>
Expected<std::optional<T>, ArgMismatch> ArgMatches::remove_one(const std::string& id) {
  if (!is_defined(id)) {
    return unexpected(ArgMismatch{id,
                                  "Unknown argument or group id.  Make sure you are using the argument id and not "
                                  "the short or long flags"});
  }
  auto it = values_.find(id);
  if (it == values_.end()) return std::optional<T>();
  if (!std::holds_alternative<T>(it->second)) {
    return unexpected(ArgMismatch{id, std::string("Could not downcast to ") + arg_type_name_of<T>() +
                                          ", need to downcast to " + arg_type_name(it->second)});
  }
  std::optional<T> out(std::move(std::get<T>(it->second)));
  values_.erase(it);
  return out;
}

}  // namespace mivora::cli
