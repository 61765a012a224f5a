// Loads payloads built from arbitrary bytes: the input is cut at 0xFF bytes into up to four
// files (a.json, b.json, sub/c.json, d.json) in a private folder, and a.json is loaded.
// Payload texts are free to name each other through `extends` and `include`, so the
// fuzzer can reach cycles, fan-out and bad files. Any result is fine; crashes, hangs and
// sanitizer reports are not.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "payload/payload_loader.h"

namespace {

namespace fs = std::filesystem;

const fs::path& work_folder() {
  static const fs::path folder = [] {
    fs::path p = fs::temp_directory_path() / ("md_payload_fuzz_" + std::to_string(::getpid()));
    fs::create_directories(p / "sub");
    return p;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const char* const kNames[] = {"a.json", "b.json", "sub/c.json", "d.json"};
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const fs::path& folder = work_folder();
  for (const char* name : kNames) {
    const std::size_t cut = rest.find('\xFF');
    const std::string_view part = rest.substr(0, cut);
    std::ofstream(folder / name, std::ios::binary | std::ios::trunc)
        .write(part.data(), static_cast<std::streamsize>(part.size()));
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  }
  auto loaded = mivora::load_payload(folder / "a.json");
  (void)loaded;
  return 0;
}
