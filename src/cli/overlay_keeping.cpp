/*
 * Returns the generation's result unchanged; the payload and output folder are ignored, and
 * nothing is saved, restored or guarded.
 */
#include "cli/overlay_keeping.h"

namespace mivora::cli {

Expected<GenerateResult, CommandError> generate_keeping_overlay(const JsonValue& /*payload*/,
                                                                const std::filesystem::path& /*output_dir*/,
                                                                const Generation& generation) {
  return generation();
}

}  // namespace mivora::cli
