#pragma once

// The error of the project manifest operations (load, save, plugin check).
//
// The commands carry it in their own error and show its message unchanged, so the wording
// is part of what users see.

#include <filesystem>
#include <string>
#include <variant>

#include "json/json_reader.h"

namespace mivora {

class ManifestError {
 public:
  struct Io {
    std::filesystem::path path;  // the folder or file concerned
    std::string source;          // the operating system's wording
  };
  struct InvalidJson {
    std::filesystem::path path;  // the manifest file
    JsonError error;
  };
  struct PluginMismatch {
    std::string requested_id;
    std::string manifest_id;
  };
  using Variant = std::variant<Io, InvalidJson, PluginMismatch>;

  ManifestError(Variant v) : v_(std::move(v)) {}

  const Variant& variant() const { return v_; }
  template <class T>
  const T* as() const {
    return std::get_if<T>(&v_);
  }

 private:
  Variant v_;
};

// "I/O error at '{}': {}", "Invalid JSON in manifest at '{}': {}", or the plugin mismatch
// sentence with the requested id first.
std::string manifest_error_message(const ManifestError& error);

}  // namespace mivora
