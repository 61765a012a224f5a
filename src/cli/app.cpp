#include "cli/app.h"

#include <cstdio>

namespace mivora {

int run_main(int, char**) {
  std::puts("mivora-dedadiza 1.4.5");
  return 0;
}

}  // namespace mivora
