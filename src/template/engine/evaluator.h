#pragma once

// Runs a compiled template: executes its statements, evaluates expressions, calls macros
// and imports other templates through the environment.

#include <string>

#include "template/engine/environment.h"

namespace mivora::template_engine {

Result<Done> run_template(Environment& env, const Template& tmpl, const Value& context, std::string& out);

}  // namespace mivora::template_engine
