#pragma once

// How many bytes the program reads at most from each kind of file it is given. Every file
// is read whole into memory, so a bound is what keeps a sparse file of gigabytes, or
// /dev/zero behind a link, from growing the run until it aborts; each is far above what the
// program itself writes or a user would hand-write for that kind of file.

#include <cstdint>

namespace mivora {

inline constexpr std::uint64_t kMebibyte = std::uint64_t{1024} * 1024;

// A JSON document of the project: the payload and each file it extends or includes (their
// sum is bounded by the loader too), app-config.json (often the payload itself) and the
// project manifest (which carries the payload's appConfig).
inline constexpr std::uint64_t kMaxJsonDocumentBytes = 128 * kMebibyte;

// A page or script of a generated project that is read back (to guard it, to tell the
// overlay's own files from the user's, to keep them across a generation). A page is built
// from the payload's texts, escaped, so it may be some times bigger than the payload.
inline constexpr std::uint64_t kMaxProjectPageBytes = 512 * kMebibyte;

// A small settings file: a plugin's plugin.json, config/db-connection.env.
inline constexpr std::uint64_t kMaxSettingsFileBytes = 1 * kMebibyte;

}  // namespace mivora
