/*
 * A FilePlan records ordered steps: files produced on demand, and embedded-folder copies. It can
 * either list the paths those steps would produce or run them into an output directory, in the
 * order the steps were added. Listing never calls a producer.
 */
#include "plugins/file_plan.h"

#include <fmt/format.h>

#include "output/embedded_copy.h"
#include "output/output_writer.h"
#include "output/relative_path.h"

namespace mivora {

// Returns the plan itself so additions can be chained. `produce` runs only during run().
FilePlan& FilePlan::add_file(std::string relative, Producer produce) {
  steps_.emplace_back(File{std::move(relative), std::move(produce)});
  return *this;
}

FilePlan& FilePlan::add_embedded_dir(const EmbeddedFolder& folder, std::string prefix, std::string failure_format) {
  steps_.emplace_back(Copy{&folder, std::move(prefix), std::move(failure_format)});
  return *this;
}

// File paths are reported with forward slashes, and each copy contributes the paths
// embedded_copy_paths gives for its prefix, all in step order.
PathList FilePlan::paths() const {
  PathList out;
  for (const auto& step : steps_) {
    if (const File* f = std::get_if<File>(&step)) {
      out.push_back(to_forward_slashes(f->relative));
    } else {
      const Copy& c = std::get<Copy>(step);
      for (std::string& p : embedded_copy_paths(*c.folder, c.prefix)) out.push_back(std::move(p));
    }
  }
  return out;
}

// Stops at the first failing step, and files already written stay on disk. A copy failure formats
// `failure_format` at run time with the error message as its one argument, for example "copy icons
// failed: {}".
PluginResult<PathList> FilePlan::run(const std::filesystem::path& output_dir, const Plugin& plugin) const {
  const std::string& id = plugin.meta().id;
  PathList written;
  for (const auto& step : steps_) {
    if (const File* f = std::get_if<File>(&step)) {
      auto bytes = f->produce();
      if (!bytes) return unexpected(std::move(bytes).error());
      auto done = write_output_file(output_dir, f->relative, *bytes);
      if (!done) {
        return unexpected(
            load_failed(id, fmt::format("write '{}' failed: {}", f->relative, done.error().message())));
      }
      written.push_back(to_forward_slashes(f->relative));
    } else {
      const Copy& c = std::get<Copy>(step);
      auto copied = copy_embedded_dir(*c.folder, output_dir, c.prefix);
      if (!copied) {
        return unexpected(
            load_failed(id, fmt::format(fmt::runtime(c.failure_format), copied.error().message())));
      }
      for (std::string& p : *copied) written.push_back(std::move(p));
    }
  }
  return written;
}

}  // namespace mivora
