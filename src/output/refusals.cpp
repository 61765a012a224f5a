/*
 * Gives OutputRefusal an error category of its own, so that refusals travel, compare and print as
 * std::error_code values beside the operating system's errors.
 */
#include "output/refusals.h"

#include <string>

namespace mivora {

namespace {

class RefusalCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "output refusal"; }
  std::string message(int code) const override {
    switch (static_cast<OutputRefusal>(code)) {
      case OutputRefusal::SymbolicLink: return "is a symbolic link; refusing to write through it";
      case OutputRefusal::NotRegularFile: return "is not a regular file; refusing to replace it";
      case OutputRefusal::FolderInUse:
        return "another run of mivora-dedadiza is using this folder; try again when it has finished";
    }
    // A code outside the enum falls through the switch and gets this generic text.
    return "refused";
  }
};

}  // namespace

const std::error_category& output_refusal_category() {
  // Built once on first use; every refusal code points at this one object, which is how codes of
  // the category compare equal.
  static const RefusalCategory category;
  return category;
}

std::error_code make_error_code(OutputRefusal refusal) {
  return {static_cast<int>(refusal), output_refusal_category()};
}

}  // namespace mivora
