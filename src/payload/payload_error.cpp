#include "payload/payload_error.h"

#include <fmt/format.h>

namespace mivora {

std::string PayloadError::message() const {
  struct Message {
    std::string operator()(const NotFound& e) const {
      return fmt::format("Payload file is not found: {}", e.path.string());
    }
    std::string operator()(const InvalidJson& e) const {
      return fmt::format("Invalid JSON format in '{}': {}", e.path.string(), e.error.to_string());
    }
    std::string operator()(const CircularInclude& e) const {
      return fmt::format("Circular include detected: '{}' is already in the include chain", e.include);
    }
    std::string operator()(const InvalidInclude& e) const {
      return fmt::format("Included file '{}' does not contain a valid 'pages' array", e.include);
    }
    std::string operator()(const Io& e) const {
      return fmt::format("I/O error reading payload '{}': {}", e.path.string(), e.source);
    }
    std::string operator()(const ExpansionLimit& e) const {
      return fmt::format("Include expansion limit exceeded ({} pages)", e.limit);
    }
    std::string operator()(const NothingToLoad&) const { return "either payload_path or payload must be provided"; }
  };
  return std::visit(Message{}, v_);
}

}  // namespace mivora
