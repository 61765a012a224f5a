#pragma once

// The error of every plugin operation and of the registry lookup.
//
// Its message is shown unchanged by the commands and in the registry's discovery warnings,
// so the wording is part of what users see.

#include <filesystem>
#include <string>
#include <variant>

namespace mivora {

class PluginError {
 public:
  struct NotFound {
    std::string plugin_id;
  };
  struct LoadFailed {
    std::string plugin_id;
    std::string message;
  };
  struct ManifestMismatch {
    std::string requested_id;
    std::string manifest_id;
  };
  struct Io {
    std::filesystem::path path;
    std::string source;  // the operating system's wording
  };
  using Variant = std::variant<NotFound, LoadFailed, ManifestMismatch, Io>;

  PluginError(Variant v) : v_(std::move(v)) {}

  const Variant& variant() const { return v_; }
  template <class T>
  const T* as() const {
    return std::get_if<T>(&v_);
  }

 private:
  Variant v_;
};

// "Plugin '{}' is not found in the registry", "Failed to load plugin '{}': {}",
// "Plugin ID '{}' does not match existing manifest '{}'",
// "I/O error accessing plugin directory '{}': {}".
std::string plugin_error_message(const PluginError& error);

}  // namespace mivora
