#pragma once

// The files one generation step writes, described once and used twice: `preview` lists the
// plan's paths and `generate` runs it. Building both from the same plan is what keeps a
// preview from ever drifting away from what a generation really writes.
//
//   FilePlan plan;
//   plan.add_file("index.html", [&] { return render("index.html.j2", ctx); });
//   plan.add_embedded_dir(embedded::vanilla_js_basic_assets(), "assets", "copy embedded assets failed: {}");
//   preview:  plan.paths()
//   generate: plan.run(output_dir, *this)  ->  the written paths, in plan order
//
// A file's content is produced only when the plan runs, so listing costs no rendering.

#include <filesystem>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "output/embedded_folder.h"
#include "plugins/plugin.h"

namespace mivora {

class FilePlan {
 public:
  // Produces a file's bytes; a failure is the plugin's own error (for example
  // LoadFailed(id, "render '{}' failed: {}")).
  using Producer = std::function<PluginResult<std::string>()>;

  // One file at `relative` (checked by the output writer when the plan runs).
  FilePlan& add_file(std::string relative, Producer produce);
  // Every file of `folder` below `prefix`, as copy_embedded_dir writes them. A failed copy is
  // reported as LoadFailed(id, failure_format with the system's error text in its "{}").
  FilePlan& add_embedded_dir(const EmbeddedFolder& folder, std::string prefix, std::string failure_format);

  // The relative paths the plan writes, in order, without touching the disk.
  PathList paths() const;

  // Writes every step in order below `output_dir` and returns the written paths. A write
  // that fails ends the run with LoadFailed(plugin id, "write '{path}' failed: {error}").
  PluginResult<PathList> run(const std::filesystem::path& output_dir, const Plugin& plugin) const;

  bool empty() const { return steps_.empty(); }

 private:
  struct File {
    std::string relative;
    Producer produce;
  };
  struct Copy {
    const EmbeddedFolder* folder;
    std::string prefix;
    std::string failure_format;
  };
  std::vector<std::variant<File, Copy>> steps_;
};

}  // namespace mivora
