// Hostile payload texts through every generator, in both markups and both form layouts: each
// generated script still parses (a text that left its string or comment would put the marker
// into code, a syntax error), no script holds "</script", and no markup holds the text raw.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "../support/hostile_texts.h"
#include "../support/node_check.h"
#include "../support/text.h"
#include "generators/action_generator.h"
#include "generators/checkbox_scripts.h"
#include "generators/column_mapping.h"
#include "generators/default_values.h"
#include "generators/detail_lookup.h"
#include "generators/detail_script.h"
#include "generators/detail_section.h"
#include "generators/export_dialog.h"
#include "generators/export_scripts.h"
#include "generators/field_reading.h"
#include "generators/form_layout.h"
#include "generators/form_scripts.h"
#include "generators/idgen_scripts.h"
#include "generators/list_columns_metronic.h"
#include "generators/select2_flatpickr.h"
#include "generators/table_order.h"
#include "generators/text_case_numeric.h"

namespace mivora {
namespace {

using test_support::hostile_page;
using test_support::hostile_texts;

// One generated piece of output; the name labels failure messages and, for scripts, becomes the
// "// ----" marker line in the combined text that node parses.
struct Fragment {
  std::string name;
  std::string text;
};

// Markup fragments are only searched for the raw hostile text, while script fragments are also
// searched for "</script" and then parsed all together.
struct PageOutput {
  std::vector<Fragment> markup;
  std::vector<Fragment> scripts;  // each a complete script
};

// Statement fragments run inside a function, like the page script that embeds them, with
// the variables they rely on as its parameters.
std::string in_function(const std::string& body) {
  // The wrapper is a parenthesised function expression that is never called, so node only parses
  // the body. The closing semicolon ends it as an expression statement before the next block
  // begins.
  return "(function (item, isEdit, isEditMode, requestData) {\n" + body + "\n});";
}

// Calls every generator on one page built around a hostile text, so that each output context
// (markup, string literal, comment, id) receives that text once.
PageOutput generate_everything(const JsonValue& page) {
  PageOutput out;
  const std::span<const JsonValue> fields = array_member(page, "fields");
  const std::vector<JsonValue> table_fields = list_table_fields(fields);
  // Takes the first entry of "details" through an unchecked pointer, so the hostile page must
  // carry a details array with at least one object.
  const JsonValue& detail = page.get("details")->as_array()[0];
  // The display field value serves as both the status field name and the only readonly status, so
  // the workflow branch of the column generator sees the hostile text as a key and as a listed
  // value.
  const JsonValue readonly = JsonObject{{"status_field", *page.get("displayField")},
                                        {"readonly_statuses", JsonArray{*page.get("displayField")}}};
  const std::string display_field = page.get("displayField")->as_string();

  // Each style-aware generator runs once per markup style; the suffix keeps the fragment names of
  // the two passes apart in failure output.
  for (MarkupStyle style : {MarkupStyle::Basic, MarkupStyle::Metronic}) {
    const std::string s = style == MarkupStyle::Basic ? " (basic)" : " (metronic)";
    // The last argument selects the layout: false gives the plain form and true the horizontal
    // one, so both form layouts meet the text.
    out.markup.push_back({"form" + s, generate_form_fields_html(style, page, false)});
    out.markup.push_back({"horizontal form" + s, generate_form_fields_html(style, page, true)});
    out.markup.push_back({"detail section" + s, generate_detail_section_html(style, detail)});
    out.markup.push_back({"export dialog" + s, generate_export_modal_html(style, page)});
    out.markup.push_back({"workflow dialog" + s, generate_workflow_modal_html(style, page)});

    out.scripts.push_back({"detail script" + s, generate_detail_js(style, detail)});
    out.scripts.push_back({"export script" + s, generate_export_js(style, page)});
    // The export bindings come out as bare statements, unlike the complete export script above, so
    // they get the function wrapper.
    out.scripts.push_back({"export bindings" + s, in_function(generate_export_init_js(style, page))});
    out.scripts.push_back({"workflow script" + s, generate_workflow_actions_js(style, page)});
    out.scripts.push_back({"column mapping" + s, format_column_mapping(style, table_fields)});
    // The columns run twice per style, once without workflow settings and once with the readonly
    // object, so both shapes of the actions column are checked.
    for (const JsonValue* workflow : {static_cast<const JsonValue*>(nullptr), &readonly}) {
      // The column generator yields comma-separated object literals rather than a statement, so it
      // is wrapped in an array assignment to make a parsable script.
      out.scripts.push_back(
          {"columns" + s,
           "var columns = [\n" +
               generate_columns_js(style, table_fields, "record_id", display_field, nullptr, true, workflow) + "\n];"});
    }
  }
  // Generators that take no markup style run once, after the loop; those that emit statements are
  // wrapped like the export bindings.
  out.scripts.push_back({"detail lookup start-up", in_function(generate_detail_lookup_init_js(detail))});
  out.scripts.push_back({"validation", in_function(generate_validation_js(fields))});
  out.scripts.push_back({"save", in_function(generate_save_fields_js(fields, "requestData"))});
  out.scripts.push_back({"load", in_function(generate_load_fields_js(fields, "record_id"))});
  out.scripts.push_back({"defaults", in_function(generate_default_values_js(fields))});
  out.scripts.push_back({"duplicate", in_function(generate_duplicate_fields_js(fields))});
  out.scripts.push_back({"idgen defaults", in_function(generate_idgen_defaults_js(fields))});
  // The last argument names isEditMode, which is one of the wrapper function's parameters.
  out.scripts.push_back({"idgen confirm", in_function(generate_idgen_reserve_confirm_js(fields, 3, "isEditMode"))});
  // The checkbox handlers take the style as a string, so each style name is passed explicitly
  // instead of through the loop.
  out.scripts.push_back({"checkbox handlers (basic)", generate_checkbox_handlers_js(fields, "basic")});
  out.scripts.push_back({"checkbox handlers (metronic)", generate_checkbox_handlers_js(fields, "metronic")});
  out.scripts.push_back({"checkbox bindings", in_function(generate_checkbox_bindings_js(fields))});
  out.scripts.push_back({"select2", generate_select2_init_js(fields)});
  // A dialog id holding the text, as an id a page builder splices into the setup.
  const std::string dialog_id = std::string(text_member(page, "apiPath"));
  // A second select2 run with the dialog id checks that an id spliced into the setup code is
  // escaped too.
  out.scripts.push_back({"select2 in a dialog", generate_select2_init_js(fields, dialog_id)});
  out.scripts.push_back(
      {"export filters in a dialog",
       generate_init_export_filters_js(array_member(member_or_null(page, "exportFeatures"), "filters"), dialog_id)});
  out.scripts.push_back({"flatpickr", generate_flatpickr_init_js(fields)});
  out.scripts.push_back({"text case", generate_text_case_init_js(fields)});
  out.scripts.push_back({"numeric", generate_numeric_init_js(fields)});
  return out;
}

// Each hostile text gets its own page and output, and markup and script checks run for every
// fragment; the node parse is the only step that depends on an installed node.
TEST(HostileText, EveryGeneratorEscapesItForItsContext) {
  // Checked once before the loop. Without node, the emptiness and "</script" checks still run for
  // every text.
  const bool node = test_support::node_available();
  for (const auto& hostile : hostile_texts()) {
    // Every failure inside this iteration is reported with the hostile text's description.
    SCOPED_TRACE(hostile.what);
    const PageOutput out = generate_everything(hostile_page(hostile.text));

    for (const Fragment& f : out.markup) {
      // An empty fragment would pass the raw-text check vacuously, so each generator must produce
      // something from the page.
      EXPECT_FALSE(f.text.empty()) << f.name << ": the page should exercise it";
      EXPECT_FALSE(test_support::raw_in_markup(f.text, hostile.text)) << f.name << ":\n" << f.text;
    }

    // One node run per text: every script in its own block scope, so their names never clash.
    std::string all;
    for (const Fragment& f : out.scripts) {
      EXPECT_FALSE(f.text.empty()) << f.name << ": the page should exercise it";
      // A "</script" sequence inside an inline script would end the script element early in the
      // browser, whatever the JavaScript syntax says.
      EXPECT_FALSE(test_support::contains(f.text, "</script")) << f.name << ":\n" << f.text;
      all += "// ---- " + f.name + "\n{\n" + f.text + "\n}\n";
    }
    if (node) {
      // A single syntax error anywhere in the combined text fails this check; the marker lines
      // show which fragment it came from.
      EXPECT_TRUE(test_support::passes_node_check(all));
    }
  }
  // The skip is placed after the loop, so all other expectations have already run; the test is
  // then reported as skipped rather than passed.
  if (!node) GTEST_SKIP() << "node is not installed: the scripts were not parsed";
}

}  // namespace
}  // namespace mivora
