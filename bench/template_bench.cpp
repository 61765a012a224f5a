// Renders one template folder with one JSON context many times and reports the output
// rate. Used by run_template_bench.sh, which also times Python's Jinja2 on the same input.
//
//   bench_template <template-folder> <page-template> <context.json> [renders] [--write out]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "json/json_reader.h"
#include "template/template_env.h"

namespace fs = std::filesystem;
using namespace mivora;

namespace {

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s <template-folder> <page-template> <context.json> [renders] [--write out]\n",
                 argv[0]);
    return 2;
  }
  fs::path folder = argv[1];
  std::string page = argv[2];
  int renders = argc > 4 ? std::atoi(argv[4]) : 2000;
  std::string write_to = argc > 6 && std::string(argv[5]) == "--write" ? argv[6] : "";

  std::map<std::string, std::string, std::less<>> files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) files[fs::relative(e.path(), folder).generic_string()] = read_file(e.path());
  auto source = [&files](std::string_view name) -> std::optional<std::string> {
    auto it = files.find(name);
    if (it == files.end()) return std::nullopt;
    return it->second;
  };
  auto context = parse_json(read_file(argv[3]));
  if (!context) {
    std::fprintf(stderr, "bad context: %s\n", context.error().to_string().c_str());
    return 1;
  }

  using clock = std::chrono::steady_clock;
  // One environment for all renders: templates compiled once, as within one plugin run.
  TemplateEnv env = create_template_env(source);
  auto first = render_template(env, page, *context);
  if (!first) {
    std::fprintf(stderr, "%s\n", first.error().to_string().c_str());
    return 1;
  }
  if (!write_to.empty()) std::ofstream(write_to, std::ios::binary) << *first;
  // The best of several batches: the machine may be shared, and the fastest batch is the
  // one least disturbed.
  auto best_of = [&](int batches, int per_batch, auto&& body) {
    double best = 1e100;
    for (int b = 0; b < batches; ++b) {
      auto t = clock::now();
      for (int i = 0; i < per_batch; ++i) body();
      best = std::min(best, std::chrono::duration<double>(clock::now() - t).count() / per_batch);
    }
    return best;
  };
  const int batches = 5;
  const int per_batch = renders / batches + 1;
  double cached = best_of(batches, per_batch, [&] { (void)render_template(env, page, *context); });
  // A fresh environment per render: loading and compiling included, as each plugin
  // operation does.
  double fresh = best_of(batches, per_batch / 4 + 1, [&] {
    TemplateEnv e = create_template_env(source);
    (void)render_template(e, page, *context);
  });

  // The share of the JSON context's conversion into template values, paid by every render.
  double convert = best_of(batches, per_batch, [&] { (void)json_to_template_value(*context); });

  // The engine alone, given the converted context.
  template_engine::Value root = json_to_template_value(*context);
  auto tmpl = env.engine().get_template(page);
  double engine_only = best_of(batches, per_batch, [&] {
    std::string out;
    (void)env.engine().render_to(**tmpl, root, out);
  });

  std::printf("output bytes per render: %zu\n", first->size());
  double size = static_cast<double>(first->size());
  std::printf("render_template: %.1f us/render, %.1f MB/s\n", cached * 1e6, size / cached / 1e6);
  std::printf("  of which converting the JSON context: %.1f us\n", convert * 1e6);
  std::printf("engine alone (context converted once): %.1f us/render, %.1f MB/s\n", engine_only * 1e6,
              size / engine_only / 1e6);
  std::printf("fresh environment per render (load and compile included): %.1f us/render, %.1f MB/s\n", fresh * 1e6,
              size / fresh / 1e6);
  std::printf("us_per_render=%.3f\n", cached * 1e6);
  return 0;
}
