#pragma once

// How far down the calling thread's stack a render may go.

#include <cstdint>

namespace mivora::template_engine {

// The lowest stack address that code on the calling thread should reach, keeping a reserve
// above the end of the thread's stack for the work below the last check (filters, printing
// nested values, unwinding a failure). 0 when the stack's extent cannot be had. Worked out
// once per thread.
std::uintptr_t thread_stack_floor();

}  // namespace mivora::template_engine
