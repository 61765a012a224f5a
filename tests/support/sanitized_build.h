#pragma once

// What a test must know of a build made with the sanitizers (scripts/sanitize.sh).

namespace mivora::test_support {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool ADDRESS_SANITIZER_BUILD = true;
#else
inline constexpr bool ADDRESS_SANITIZER_BUILD = false;
#endif

// AddressSanitizer reserves terabytes of address space as a program starts: a program run
// with its address space capped (ulimit -v) cannot even start in such a build.
inline constexpr bool ADDRESS_SPACE_CAP_WORKS = !ADDRESS_SANITIZER_BUILD;

inline constexpr const char* NO_ADDRESS_SPACE_CAP =
    "AddressSanitizer's build cannot start under a capped address space (ulimit -v)";

// AddressSanitizer's runtime owns malloc and must come first among a program's libraries: an
// allocator preloaded before it (LD_PRELOAD) cannot stand in for it.
inline constexpr bool PRELOADED_ALLOCATOR_WORKS = !ADDRESS_SANITIZER_BUILD;

inline constexpr const char* NO_PRELOADED_ALLOCATOR =
    "AddressSanitizer's build cannot run under a preloaded allocator (LD_PRELOAD)";

}  // namespace mivora::test_support
