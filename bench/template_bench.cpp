// Renders one template folder with one JSON context many times and reports the output
// rate. Used by run_template_bench.sh, which also times Python's Jinja2 on the same input.
//
//   bench_template <template-folder> <page-template> <context.json> [renders] [--write out]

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
    std::fprintf(stderr, "usage: %s <template-folder> <page-template> <context.json> [renders] [--write out]\n", argv[0]);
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
  std::size_t bytes = 0;
  auto t0 = clock::now();
  for (int i = 0; i < renders; ++i) bytes += render_template(env, page, *context)->size();
  double cached = std::chrono::duration<double>(clock::now() - t0).count();

  // A fresh environment per render: loading and compiling included, as each plugin
  // operation does.
  int fresh_renders = renders / 4 + 1;
  auto t1 = clock::now();
  for (int i = 0; i < fresh_renders; ++i) {
    TemplateEnv e = create_template_env(source);
    (void)render_template(e, page, *context);
  }
  double fresh = std::chrono::duration<double>(clock::now() - t1).count();

  // The share of the JSON context's conversion into template values, paid by every render.
  auto t2 = clock::now();
  for (int i = 0; i < renders; ++i) (void)json_to_template_value(*context);
  double convert = std::chrono::duration<double>(clock::now() - t2).count();

  std::printf("output bytes per render: %zu\n", first->size());
  std::printf("of which converting the JSON context: %.1f us/render\n", convert / renders * 1e6);
  std::printf("ours cached: %d renders in %.3f s = %.1f us/render, %.1f MB/s\n", renders, cached,
              cached / renders * 1e6, bytes / cached / 1e6);
  std::printf("ours fresh env: %.1f us/render, %.1f MB/s\n", fresh / fresh_renders * 1e6,
              first->size() * fresh_renders / fresh / 1e6);
  std::printf("us_per_render=%.3f\n", cached / renders * 1e6);
  return 0;
}
