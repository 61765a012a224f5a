#pragma once

// The C library loads the unwinder (libgcc_s) only when the first exception passes through one
// of its own functions: one thrown inside pthread_once, which std::call_once runs its function
// through (the regular-expression library builds parts of a pattern that way on first use).
// Loading it needs memory; at a moment when a run has none left, the load fails and the
// program aborts where it would have ended with its ERROR line.

namespace mivora {

// Passes one exception through pthread_once, so that the unwinder is loaded from then on.
// Called as the program starts, while memory is there.
void load_unwinder();

}  // namespace mivora
