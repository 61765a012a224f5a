/*
 * Turns each kind of PayloadError into its one-line message. message() visits the variant with a
 * local overload set, one operator per alternative. Every path and include text goes through
 * shown_path, so control characters are escaped. Byte bounds are worded by size_text.
 */
#include "payload/payload_error.h"

#include <fmt/format.h>

#include "payload/shown_path.h"

namespace mivora {

namespace {

// Filesystem paths are escaped through their native text, the same way as include strings written
// in the payload.
std::string shown(const std::filesystem::path& path) { return shown_path(path.native()); }

// "512 MB" for a bound of whole megabytes, else the bytes.
std::string size_text(std::uint64_t bytes) {
  constexpr std::uint64_t MB = 1024 * 1024;
  // Zero goes to the bytes branch, because 0 % MB is 0 and would print "0 MB". With this split,
  // 128 * 1024 * 1024 prints "128 MB" and 1000 prints "1000 bytes".
  if (bytes != 0 && bytes % MB == 0) return fmt::format("{} MB", bytes / MB);
  return fmt::format("{} bytes", bytes);
}

}  // namespace

std::string PayloadError::message() const {
  struct Message {
    std::string operator()(const NotFound& e) const {
      return fmt::format("Payload file is not found: {}", shown(e.path));
    }
    std::string operator()(const InvalidJson& e) const {
      return fmt::format("Invalid JSON format in '{}': {}", shown(e.path), e.error.to_string());
    }
    std::string operator()(const CircularInclude& e) const {
      return fmt::format("Circular include detected: '{}' is already in the include chain", shown_path(e.include));
    }
    std::string operator()(const InvalidInclude& e) const {
      return fmt::format("Included file '{}' does not contain a valid 'pages' array", shown_path(e.include));
    }
    std::string operator()(const Io& e) const {
      return fmt::format("I/O error reading payload '{}': {}", shown(e.path), e.source);
    }
    std::string operator()(const ExpansionLimit& e) const {
      return fmt::format("Include expansion limit exceeded ({} pages)", e.limit);
    }
    std::string operator()(const SizeLimit& e) const {
      return fmt::format(
          "Payload too large: '{}' takes the source text read for this payload past {} (every include counts each "
          "time it is included)",
          shown_path(e.file), size_text(e.limit));
    }
    std::string operator()(const IncludeDepthLimit& e) const {
      return fmt::format("Include chain too deep: '{}' in '{}' would nest more than {} included files",
                         shown_path(e.include), shown(e.in_file), e.limit);
    }
    std::string operator()(const NulInPath& e) const {
      return fmt::format("Invalid {} path '{}' in '{}': a file path cannot hold a NUL character", e.member,
                         shown_path(e.written), shown(e.in_file));
    }
    std::string operator()(const NothingToLoad&) const { return "either payload_path or payload must be provided"; }
  };
  // std::visit calls the operator that matches the held alternative, so an alternative added
  // without an operator fails to compile here.
  return std::visit(Message{}, v_);
}

}  // namespace mivora
