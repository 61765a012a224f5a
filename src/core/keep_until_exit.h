#pragma once

// Hands a big value over to be dropped only with the process. A command that is about to end
// gives its memory back to the system at once; destroying a payload tree of many megabytes
// first would visit every node of it for nothing. What is kept stays reachable, so leak
// checkers do not report it.

#include <utility>
#include <vector>

namespace mivora {

template <typename T>
void keep_until_exit(T&& value) {
  static auto* kept = new std::vector<void*>;
  kept->push_back(new std::decay_t<T>(std::forward<T>(value)));
}

}  // namespace mivora
