#pragma once

// Finding a payload page by its id, shared by the built-in plugins' single-page runs.

#include <span>
#include <string_view>

#include "json/json_value.h"

namespace mivora {

// The first element of `pages` that is an object whose `pageId` is text equal to `page_id`
// (exact, case-sensitive); elements of another shape are passed over. nullptr when none.
const JsonValue* find_page_by_id(std::span<const JsonValue> pages, std::string_view page_id);

}  // namespace mivora
