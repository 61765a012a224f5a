#pragma once

// Builds the syntax tree of a template from its tokens. Filters and tests are resolved
// against the environment here, so an unknown name is a compile error. Nesting of blocks
// and expressions is bounded by the environment's limit, so no input exhausts the stack.

#include <string_view>
#include <vector>

#include "template/engine/ast.h"
#include "template/engine/lexer.h"
#include "template/engine/result.h"

namespace mivora::template_engine {

class Environment;

Result<Body> parse_template(const std::vector<Token>& tokens, std::string_view template_name, const Environment& env);

}  // namespace mivora::template_engine
