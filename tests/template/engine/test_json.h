#pragma once

// A small JSON reader for test contexts, so the engine's tests need nothing but the engine.
// Objects become maps (keys sorted, as the program's environment presents them).

#include <string_view>

#include "template/engine/value.h"

mivora::template_engine::Value parse_test_json(std::string_view text);
