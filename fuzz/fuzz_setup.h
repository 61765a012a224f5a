#pragma once

// The fixed environment and context the fuzz target (and its regression test) render with.

#include <string>

#include "template/engine/environment.h"

// Renders `source` under `name` with a fixed context and a small template library, with
// limits on steps, output and text size so that every input ends quickly.
mivora::template_engine::Result<std::string> render_fuzz_input(const std::string& name, const std::string& source);
