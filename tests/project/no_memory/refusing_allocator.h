#pragma once

// An allocator that refuses on demand, for the whole test program: while a RefusedMemory
// object lives, every operator new throws std::bad_alloc and (outside AddressSanitizer, whose
// runtime owns malloc) every malloc, calloc and realloc returns nothing, as when a run has
// used up all the memory it may have. Each refused request is counted.

namespace mivora::test_support {

class RefusedMemory {
 public:
  RefusedMemory();
  ~RefusedMemory();
  RefusedMemory(const RefusedMemory&) = delete;
  RefusedMemory& operator=(const RefusedMemory&) = delete;

  // The requests refused so far.
  int refused() const;
};

}  // namespace mivora::test_support
