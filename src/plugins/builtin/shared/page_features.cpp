#include "plugins/builtin/shared/page_features.h"

namespace mivora {

const JsonValue* find_page_by_id(std::span<const JsonValue> pages, std::string_view page_id) {
  for (const JsonValue& page : pages) {
    const JsonValue* id = page.get("pageId");
    if (id && id->is_string() && id->as_string() == page_id) return &page;
  }
  return nullptr;
}

}  // namespace mivora
