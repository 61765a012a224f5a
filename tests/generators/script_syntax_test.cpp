// Every script fragment of a page that uses every field type and option, with payload texts
// full of apostrophes and backslashes, must still be valid JavaScript.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../support/node_check.h"
#include "generators/checkbox_scripts.h"
#include "generators/default_values.h"
#include "generators/form_scripts.h"
#include "generators/idgen_scripts.h"
#include "generators/select2_flatpickr.h"
#include "generators/text_case_numeric.h"

namespace mivora {
namespace {

using O = JsonObject;
using A = JsonArray;

// Payload texts are full of apostrophes, backslashes, quotes and brackets. The fields carry the
// types, options and defaults each fragment needs to be non-empty, plus a non-object entry every
// generator must skip.
A rich_fields() {
  // One texts object is shared by both checkboxes.
  const JsonValue texts = O{{"checked", "Jum'at \\ on"}, {"unchecked", "Customer's \"off\""}};
  return A{
      O{{"name", "customer_name"},
        {"label", "Customer's name"},
        {"type", "text"},
        {"required", true},
        {"textCase", "initcap"},
        {"defaultValue", "O'Brien \\"},
        {"unique", true}},
      O{{"name", "code"}, {"label", "Code \\ ref'"}, {"type", "text"}, {"required", true}, {"textCase", "uppercase"}},
      O{{"name", "email"}, {"type", "text"}, {"textCase", "lowercase"}, {"required", "yes"}},
      O{{"name", "notes"}, {"label", "Notes"}, {"type", "textarea"}, {"required", true}, {"defaultValue", "it's"}},
      O{{"name", "total"},
        {"label", "Total"},
        {"type", "number"},
        {"format", "currency"},
        {"decimalPlaces", 2},
        {"required", true},
        {"defaultValue", 0}},
      O{{"name", "qty"}, {"type", "number"}, {"format", "number"}},
      O{{"name", "rate"}, {"type", "number"}},
      O{{"name", "order_date"},
        {"label", "Order's date"},
        {"type", "date"},
        {"defaultValue", "today"},
        {"dateFormat", "yyyy-mm-dd"},
        {"required", true}},
      O{{"name", "due_date"}, {"type", "date"}, {"defaultValue", "2024-01-0'1"}},
      O{{"name", "start_time"}, {"type", "time"}, {"defaultValue", "08:00"}},
      O{{"name", "stamp"}, {"type", "timestamp"}, {"defaultValue", "now"}},
      O{{"name", "status"},
        {"label", "Status'"},
        {"type", "select"},
        {"required", true},
        {"defaultValue", "A'1]"},
        {"dataSource", O{{"type", "static"}, {"options", A{O{{"value", "A'1]"}, {"text", "Active's"}}}}}}},
      O{{"name", "customer_id"},
        {"label", "Customer"},
        {"type", "select"},
        {"defaultValue", O{{"value", "C'7]\\"}, {"text", "Ann's shop"}}},
        {"tableField", "customer_name"},
        {"dataSource", O{{"type", "api"}, {"resource", "customer's"}, {"select", A{"id", "name"}}}}},
      O{{"name", "region_id"},
        {"type", "select"},
        {"required", true},
        {"editorMode", "readonly"},
        {"dataSource", O{{"type", "api"}, {"resource", "regions"}, {"select", A{"id", "region_name"}}}}},
      O{{"name", "is_active"}, {"label", "Active"}, {"type", "checkbox"}, {"checkboxText", texts}},
      O{{"name", "is_tax_free"}, {"type", "checkbox"}, {"defaultValue", false}, {"checkboxText", texts}},
      O{{"name", "created_by"}, {"editorMode", "hidden"}, {"defaultValue", "Jum'at \\"}},
      O{{"name", "created_on"}, {"editorMode", "hidden"}, {"type", "date"}, {"defaultValue", "today"}},
      O{{"name", "meta"}, {"editorMode", "hidden"}, {"defaultValue", O{{"k", "it's"}}}},
      O{{"name", "invoice_no"},
        {"type", "text"},
        {"defaultValue", O{{"source", "idgen"},
                           {"mode", "number"},
                           {"resource", "inv'oice"},
                           {"format", "y\\m"},
                           {"prefix", "INV'"},
                           {"separator", "\\"},
                           {"numDigits", 5},
                           {"reserve", true},
                           {"ttl", 60}}}},
      O{{"name", "ref_code"},
        {"type", "text"},
        {"defaultValue", O{{"source", "idgen"}, {"mode", "code"}, {"pattern", "R'{####}"}, {"ensureUnique", false}}}},
      O{{"name", "pin"},
        {"type", "text"},
        {"defaultValue", O{{"source", "idgen"}, {"mode", "pin"}, {"digits", 4}, {"ensureUnique", true}, {"ttl", 20}}}},
      "not a field",
  };
}

// The nineteen fragments, in a fixed order. Save fields and reservation confirm each appear twice,
// with the other target name, indent level and edit flag that each variant uses.
std::vector<std::string> script_fragments(const A& fields) {
  return {
      generate_validation_js(fields),
      generate_save_fields_js(fields, "payload"),
      generate_save_fields_js(fields, "requestData"),
      generate_load_fields_js(fields, "order_id"),
      generate_default_values_js(fields),
      generate_duplicate_fields_js(fields),
      generate_idgen_defaults_js(fields),
      std::string(IDGEN_RESERVE_STATE_JS),
      std::string(IDGEN_RESERVE_HELPERS_JS),
      generate_idgen_reserve_cancel_js(fields),
      generate_idgen_reserve_confirm_js(fields, 4, "isEdit"),
      generate_idgen_reserve_confirm_js(fields, 3, "isEditMode"),
      generate_checkbox_handlers_js(fields, "metronic"),
      generate_checkbox_handlers_js(fields, "basic"),
      generate_checkbox_bindings_js(fields),
      generate_select2_init_js(fields),
      generate_flatpickr_init_js(fields),
      generate_text_case_init_js(fields),
      generate_numeric_init_js(fields),
  };
}

TEST(ScriptSyntax, EveryFragmentOfARichPageIsValidJavaScript) {
  // Skipped where node is not available.
  SKIP_WITHOUT_NODE();

  const A fields = rich_fields();
  std::ostringstream script;
  int index = 0;
  for (const std::string& fragment : script_fragments(fields)) {
    // An empty fragment stops the test, since it would pass the syntax check without checking
    // anything.
    ASSERT_FALSE(fragment.empty()) << "fragment " << index << " is empty: the page should exercise it";
    // Each fragment becomes the body of its own function, whose parameters and locals declare the
    // names the fragments use, so bare statements parse. A fragment that leaves a block open makes
    // the whole check fail.
    script << "function fragment_" << index++ << "(item, isEdit, isEditMode) {\n"
           << "    var isValid = true, payload = {}, requestData = {};\n"
           << fragment << "\n}\n\n";
  }

  // node --check only parses the script, so page globals such as $ or API_BASE_URL need no stubs.
  const test_support::CommandRun check = test_support::run_node(script.str(), "--check");
  // On failure, the node output and the whole script are shown.
  EXPECT_EQ(check.exit_code, 0) << check.output << script.str();
}

}  // namespace
}  // namespace mivora
