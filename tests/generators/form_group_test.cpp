/*
 * Tests field-group markup for the Metronic and Basic styles through generate_field_html, along
 * with the single controls beneath it. Local wrappers turn the control generators, which append to
 * an out string and take a numeric indent, into functions that return text. Each ControlField gets
 * its read-only flag from the field's own "readonly" member. The cases pin hidden fields, labels,
 * help text, errors, horizontal layout, switches, dates, numbers and selects, including how
 * malformed or non-object fields fall back. Expected texts are exact, so attribute order and
 * indentation matter.
 */
#include "generators/form_group.h"

#include <gtest/gtest.h>

#include "generators/basic_controls.h"
#include "generators/metronic_controls.h"

namespace mivora {
namespace {

using O = JsonObject;
using A = JsonArray;

// Both markup styles, for tests where the output must not depend on the style.
const MarkupStyle kStyles[] = {MarkupStyle::Metronic, MarkupStyle::Basic};

// The controls as texts, indented by `indent`, read-only as the field itself says.
form_support::ControlField control(const JsonValue& field, std::string_view id) {
  // Read-only here comes from true_member on "readonly" only; editorMode is not consulted at this
  // level.
  return {field, id, true_member(field, "readonly")};
}
// Indent is given as a string of spaces and passed on as its length, so "  " gives 2.
std::string generate_number_input(const JsonValue& field, std::string_view id, std::string_view classes,
                                  std::string_view indent) {
  std::string out;
  mivora::generate_number_input(out, control(field, id), classes, indent.size());
  return out;
}
std::string generate_select_input(const JsonValue& field, std::string_view id, std::string_view indent) {
  std::string out;
  mivora::generate_select_input(out, control(field, id), indent.size());
  return out;
}
std::string generate_date_input(const JsonValue& field, std::string_view id, std::string_view kind,
                                std::string_view classes, std::string_view indent) {
  std::string out;
  mivora::generate_date_input(out, control(field, id), kind, classes, indent.size());
  return out;
}
// The Basic control takes the indent width directly.
std::string generate_basic_control(const JsonValue& field, std::string_view id, std::size_t indent) {
  std::string out;
  mivora::generate_basic_control(out, control(field, id), indent);
  return out;
}

TEST(HiddenField, OneLineInEveryStyleAndLayout) {
  struct Case {
    JsonValue field;
    std::string line;
  };
  // The id takes the name with underscores turned into hyphens. "now", "today" and an
  // idgen-sourced object leave the value empty. 42 writes 42, true writes True and null writes
  // nothing. A non-string name gives an empty id. Other objects are written as compact JSON and
  // then escaped.
  const Case cases[] = {
      {O{{"name", "created_by"}, {"editorMode", "hidden"}}, R"(<input type="hidden" id="created-by" value="" />)"},
      {O{{"name", "d"}, {"editorMode", "hidden"}, {"defaultValue", "now"}},
       R"(<input type="hidden" id="d" value="" />)"},
      {O{{"name", "d"}, {"editorMode", "hidden"}, {"defaultValue", "today"}},
       R"(<input type="hidden" id="d" value="" />)"},
      {O{{"name", "code"}, {"editorMode", "hidden"}, {"defaultValue", O{{"source", "idgen"}, {"mode", "code"}}}},
       R"(<input type="hidden" id="code" value="" />)"},
      {O{{"name", "n"}, {"editorMode", "hidden"}, {"defaultValue", 42}},
       R"(<input type="hidden" id="n" value="42" />)"},
      {O{{"name", "n"}, {"editorMode", "hidden"}, {"defaultValue", true}},
       R"(<input type="hidden" id="n" value="True" />)"},
      {O{{"name", "n"}, {"editorMode", "hidden"}, {"defaultValue", nullptr}},
       R"(<input type="hidden" id="n" value="" />)"},
      {O{{"editorMode", "hidden"}, {"name", 5}, {"defaultValue", "x"}}, R"(<input type="hidden" id="" value="x" />)"},
      // Defaults are escaped so they cannot end the attribute.
      {O{{"name", "n"}, {"editorMode", "hidden"}, {"defaultValue", "say \"hi\" & <go>"}},
       R"(<input type="hidden" id="n" value="say &quot;hi&quot; &amp; &lt;go&gt;" />)"},
      {O{{"name", "n"}, {"editorMode", "hidden"}, {"defaultValue", O{{"a", 1}}}},
       R"(<input type="hidden" id="n" value="{&quot;a&quot;:1}" />)"},
  };
  // Every case must give the same single line in both styles and both layouts.
  for (const auto& c : cases)
    for (MarkupStyle style : kStyles)
      for (bool horizontal : {false, true}) EXPECT_EQ(generate_field_html(style, c.field, horizontal), c.line);
}

TEST(MetronicGroup, CurrencyNumberInputWithDecimalPlaces) {
  // A number field is drawn as a text input with data-type, decimal inputmode and right alignment.
  // The label text is escaped, required puts a required class on the label, and the attributes
  // follow a fixed order ending in format and decimal places.
  JsonValue field =
      O{{"name", "total_amount"},        {"label", "Total <IDR>"}, {"type", "number"}, {"required", true},
        {"format", "currency"},          {"decimalPlaces", 2},     {"min", 0},         {"placeholder", "0.00"},
        {"helpText", "Incl. tax & fees"}};
  EXPECT_EQ(generate_field_html(MarkupStyle::Metronic, field, false),
            R"(<div class="fv-row mb-7" id="form-group-total-amount">
    <label for="total-amount" class="required form-label">Total &lt;IDR&gt;</label>
    <input type="text"
           id="total-amount"
           class="form-control form-control-solid text-end"
           data-type="number"
           inputmode="decimal"
           autocomplete="off"
           data-min="0"
           placeholder="0.00"
           required
           data-format="currency"
           data-decimal-places="2" />
    <div class="form-text text-muted">Incl. tax &amp; fees</div>
    <div class="invalid-feedback" id="total-amount-error"></div>
</div>)");
}

TEST(BasicGroup, ReadOnlyRequiredSelectWithStaticOptions) {
  // editorMode readonly on a select becomes disabled. A bare string option yields empty value and
  // text, and a numeric value is written as 1.
  JsonValue field =
      O{{"name", "status"},
        {"label", "Status"},
        {"type", "select"},
        {"required", true},
        {"editorMode", "readonly"},
        {"dataSource",
         O{{"type", "static"},
           {"options", A{O{{"value", "A"}, {"text", "Active & <on>"}}, "bare", O{{"value", 1}, {"text", "One"}}}}}}};
  EXPECT_EQ(generate_field_html(MarkupStyle::Basic, field, false),
            R"(<div class="form-group" id="form-group-status">
    <label class="form-label required" for="status">
        Status <span class="required-indicator">*</span>
    </label>
    <select id="status"
            class="form-select"
            required
            disabled>
        <option value="A">Active &amp; &lt;on&gt;</option>
        <option value=""></option>
        <option value="1">One</option>
    </select>
    <span class="form-error" id="status-error"></span>
</div>)");
}

TEST(FieldGroups, NonObjectFieldIsAnUnnamedTextField) {
  // A non-object field becomes a text field with no name. Its ids are empty, leaving form-group-
  // and -error, and the Basic label keeps its indented empty caption line.
  const JsonValue field = "oops";
  EXPECT_EQ(generate_field_html(MarkupStyle::Basic, field, false),
            "<div class=\"form-group\" id=\"form-group-\">\n"
            "    <label class=\"form-label\" for=\"\">\n"
            "        \n"
            "    </label>\n"
            "    <input type=\"text\"\n"
            "           id=\"\"\n"
            "           class=\"form-input\">\n"
            "    <span class=\"form-error\" id=\"-error\"></span>\n"
            "</div>");
  EXPECT_EQ(generate_field_html(MarkupStyle::Metronic, field, false),
            R"(<div class="fv-row mb-7" id="form-group-">
    <label for="" class="form-label"></label>
    <input type="text"
           id=""
           class="form-control form-control-solid" />
    <div class="invalid-feedback" id="-error"></div>
</div>)");
}

TEST(MetronicGroup, HorizontalReadOnlyRequiredText) {
  // Horizontal Metronic uses a row with a col-lg-3 label and a col-lg-8 wrapper, adds
  // form-control-lg, and writes maxlength, required, readonly and data-text-case on the input.
  JsonValue field = O{{"name", "full_name"},      {"label", "Name"}, {"required", true},
                      {"editorMode", "readonly"}, {"maxlength", 50}, {"textCase", "uppercase"}};
  EXPECT_EQ(generate_field_html(MarkupStyle::Metronic, field, true),
            R"(<div class="row mb-6" id="form-group-full-name">
    <label for="full-name" class="col-lg-3 col-form-label required fw-semibold fs-6">
        Name
    </label>
    <div class="col-lg-8 fv-row">
        <input type="text"
               id="full-name"
               class="form-control form-control-lg form-control-solid"
               maxlength="50"
               required
               readonly
               data-text-case="uppercase" />
        <div class="invalid-feedback" id="full-name-error"></div>
    </div>
</div>)");
}

TEST(MetronicGroup, CheckboxSwitchInBothLayouts) {
  // defaultValue true checks the switch, and the caption shows the checked text. In this
  // horizontal layout the label has no for attribute and no required class, even though the field
  // is required.
  JsonValue on =
      O{{"name", "is_active"}, {"label", "Active?"},   {"type", "checkbox"},
        {"required", true},    {"defaultValue", true}, {"checkboxText", O{{"checked", "Yes"}, {"unchecked", "No"}}}};
  EXPECT_EQ(generate_field_html(MarkupStyle::Metronic, on, true),
            R"(<div class="row mb-6" id="form-group-is-active">
    <label class="col-lg-3 col-form-label fw-semibold fs-6">Active?</label>
    <div class="col-lg-8 fv-row">
        <div class="d-flex align-items-center gap-3 mt-3">
            <label class="form-check form-switch form-check-custom form-check-solid">
                <input class="form-check-input" type="checkbox"
                       id="is-active"
                       checked />
            </label>
            <span class="fw-semibold text-gray-700" id="is-active-label">
                Yes
            </span>
        </div>
        <div class="invalid-feedback" id="is-active-error"></div>
    </div>
</div>)");

  // The string "true" does not check the switch. Without a checked text, the caption shows Active
  // rather than the unchecked text.
  JsonValue off = O{{"name", "is_active"},
                    {"label", "Active?"},
                    {"type", "checkbox"},
                    {"defaultValue", "true"},
                    {"checkboxText", O{{"unchecked", "No"}}}};
  const std::string vertical = R"(<div class="fv-row mb-7" id="form-group-is-active">
    <label class="form-label">Active?</label>
    <div class="d-flex align-items-center gap-3">
        <label class="form-check form-switch form-check-custom form-check-solid">
            <input class="form-check-input" type="checkbox"
                   id="is-active" />
        </label>
        <span class="fw-semibold text-gray-700" id="is-active-label">
            Active
        </span>
    </div>
    <div class="invalid-feedback" id="is-active-error"></div>
</div>)";
  EXPECT_EQ(generate_field_html(MarkupStyle::Metronic, off, false), vertical);
}

// A switch has no readonly state: a read-only one is drawn disabled, checked or not.
TEST(SwitchGroups, ReadOnlySwitchIsDisabled) {
  struct Case {
    MarkupStyle style;
    JsonValue default_value;
    std::string input;
  };
  // Both styles, checked and unchecked; disabled always comes last, after checked.
  const Case cases[] = {
      {MarkupStyle::Metronic, false, R"(<input class="form-check-input" type="checkbox"
                   id="is-active"
                   disabled />)"},
      {MarkupStyle::Metronic, true, R"(<input class="form-check-input" type="checkbox"
                   id="is-active"
                   checked
                   disabled />)"},
      {MarkupStyle::Basic, false, R"(<input type="checkbox"
                   id="is-active"
                   disabled>)"},
      {MarkupStyle::Basic, true, R"(<input type="checkbox"
                   id="is-active"
                   checked
                   disabled>)"},
  };
  for (const auto& c : cases) {
    // Both editorMode readonly and a readonly: true member must make the switch disabled.
    const JsonObject::Member read_only_members[] = {{"editorMode", "readonly"}, {"readonly", true}};
    for (const auto& [key, value] : read_only_members) {
      JsonValue field = O{{"name", "is_active"}, {"type", "checkbox"}, {"defaultValue", c.default_value}};
      field.as_object().set(key, value);
      const std::string html = generate_field_html(c.style, field, false);
      EXPECT_NE(html.find(c.input), std::string::npos) << html;
    }
  }
}

TEST(BasicGroup, HorizontalTimestampWithHelp) {
  // A Basic timestamp gets the flatpickr-datetime-local class and a placeholder of dateFormat plus
  // " hh:mm". The help text is escaped, and the horizontal layout wraps control, help and error in
  // form-input-wrapper.
  JsonValue field = O{{"name", "order_date"}, {"label", "Order date"},      {"type", "timestamp"},
                      {"required", true},     {"dateFormat", "yyyy-mm-dd"}, {"helpText", "When \"placed\""}};
  EXPECT_EQ(generate_field_html(MarkupStyle::Basic, field, true),
            R"(<div class="form-group form-group-horizontal" id="form-group-order-date">
    <label class="form-label form-label-horizontal required" for="order-date">
        Order date <span class="required-indicator">*</span>
    </label>
    <div class="form-input-wrapper">
        <input type="text"
               id="order-date"
               class="form-input flatpickr-datetime-local"
               placeholder="yyyy-mm-dd hh:mm"
               required>
        <p class="form-help">When &quot;placed&quot;</p>
        <span class="form-error" id="order-date-error"></span>
    </div>
</div>)");
}

TEST(BasicGroup, CheckboxKeepsCaptionAndStartsWithCheckedText) {
  // The Basic caption starts with the checked text even though defaultValue is false.
  JsonValue field = O{{"name", "is_active"},
                      {"label", "Active?"},
                      {"type", "checkbox"},
                      {"defaultValue", false},
                      {"checkboxText", O{{"checked", "Yes"}, {"unchecked", "No"}}}};
  EXPECT_EQ(generate_field_html(MarkupStyle::Basic, field, false),
            R"(<div class="form-group" id="form-group-is-active">
    <label class="form-label" for="is-active">
        Active?
    </label>
    <div class="toggle-wrapper">
        <label class="toggle">
            <input type="checkbox"
                   id="is-active">
            <span class="toggle-slider"></span>
        </label>
        <span class="toggle-label" id="is-active-label">
            Yes
        </span>
    </div>
    <span class="form-error" id="is-active-error"></span>
</div>)");
}

TEST(MetronicGroup, TypeChoosesTheControl) {
  struct Case {
    JsonValue type;
    std::string first_control_line;
  };
  // The type match is exact: "Number", "datetime" and a null type all fall to a plain text input.
  const Case cases[] = {
      {"datetime", R"(    <input type="text")"},  {"Number", R"(    <input type="text")"},
      {"select", R"(    <select id="x")"},        {"textarea", R"(    <textarea id="x")"},
      {json_null(), R"(    <input type="text")"},
  };
  for (const auto& c : cases) {
    JsonValue field = O{{"name", "x"}, {"type", c.type}};
    std::string html = generate_field_html(MarkupStyle::Metronic, field, false);
    EXPECT_NE(html.find("\n" + c.first_control_line + "\n"), std::string::npos) << html;
  }
  JsonValue text = O{{"name", "x"}, {"type", "datetime"}};
  // datetime gets no data-type, so it is not treated as a number.
  EXPECT_EQ(generate_field_html(MarkupStyle::Metronic, text, false).find("data-type"), std::string::npos);
}

TEST(MetronicGroup, TextareaRows) {
  struct Case {
    JsonValue rows;
    std::string line;
  };
  // Only an integer rows value is used: 5 and even -1 are written, while 2.5 and the string "7"
  // fall back to 3.
  const Case cases[] = {
      {json_null(), "rows=\"3\""}, {5, "rows=\"5\""}, {2.5, "rows=\"3\""}, {"7", "rows=\"3\""}, {-1, "rows=\"-1\""}};
  for (const auto& c : cases) {
    JsonValue field = O{{"name", "notes"}, {"type", "textarea"}, {"rows", c.rows}, {"maxlength", 200}};
    EXPECT_EQ(generate_field_html(MarkupStyle::Metronic, field, false),
              "<div class=\"fv-row mb-7\" id=\"form-group-notes\">\n"
              "    <label for=\"notes\" class=\"form-label\"></label>\n"
              "    <textarea id=\"notes\"\n"
              "              class=\"form-control form-control-solid\"\n"
              "              " +
                  c.line +
                  "\n"
                  "              maxlength=\"200\"></textarea>\n"
                  "    <div class=\"invalid-feedback\" id=\"notes-error\"></div>\n"
                  "</div>");
  }
}

TEST(FieldGroups, CaptionAndHelpEscapedIdNot) {
  // The caption is escaped, but the name is copied raw into for and id. An empty helpText adds no
  // help line.
  JsonValue field = O{{"name", "a<b"}, {"label", "x & y"}, {"helpText", ""}};
  std::string html = generate_field_html(MarkupStyle::Metronic, field, false);
  EXPECT_NE(html.find(R"(<label for="a<b" class="form-label">x &amp; y</label>)"), std::string::npos) << html;
  EXPECT_EQ(html.find("form-text"), std::string::npos);
  // An editorMode of "other" or true leaves the output identical to having none.
  for (const JsonValue& ignored : {JsonValue("other"), JsonValue(true)}) {
    JsonValue with_mode = field;
    with_mode.as_object().set("editorMode", ignored);
    EXPECT_EQ(generate_field_html(MarkupStyle::Metronic, with_mode, false), html);
  }
}

TEST(MetronicControls, NonObjectField) {
  const JsonValue field = 7;
  // With a non-object field each Metronic control keeps only its fixed attributes. The select gets
  // the -- Select -- option and the time input the hh:mm placeholder.
  EXPECT_EQ(generate_number_input(field, "n", "c", ""),
            "<input type=\"text\"\n       id=\"n\"\n       class=\"c text-end\"\n       data-type=\"number\"\n"
            "       inputmode=\"decimal\"\n       autocomplete=\"off\" />");
  EXPECT_EQ(generate_select_input(field, "s", ""),
            "<select id=\"s\"\n        class=\"form-select form-select-solid\"\n        data-control=\"select2\">\n"
            "    <option value=\"\">-- Select --</option>\n</select>");
  EXPECT_EQ(generate_date_input(field, "d", "time", "c", ""),
            "<input type=\"text\"\n       id=\"d\"\n       class=\"c\"\n       placeholder=\"hh:mm\" />");
}

TEST(MetronicControls, RequiredSelectClosesTagOnRequiredLine) {
  JsonValue field = O{{"required", true}, {"dataSource", O{{"type", "Static"}, {"options", A{O{{"value", 1}}}}}}};
  // required goes on the last attribute line and closes the tag, and with indent "  " the
  // continuation lines align under the tag name. For this dataSource the expected output has no
  // option elements at all.
  EXPECT_EQ(generate_select_input(field, "s", "  "),
            "  <select id=\"s\"\n          class=\"form-select form-select-solid\"\n"
            "          data-control=\"select2\"\n          required>\n  </select>");
}

TEST(MetronicControls, OptionalAttributes) {
  struct Case {
    JsonObject field;
    // Each case lists the extra attribute lines expected after autocomplete, separated by "|".
    std::string expected_attrs;  // attribute lines after class, joined by "|"
  };
  // decimalPlaces is written only for a positive integer, so 0, -2, 2.5 and "2" add nothing. A
  // null min still writes an empty data-min, an empty placeholder is dropped, and true becomes
  // True.
  const Case cases[] = {
      {{{"decimalPlaces", 0}}, ""},
      {{{"decimalPlaces", -2}}, ""},
      {{{"decimalPlaces", 2.5}}, ""},
      {{{"decimalPlaces", "2"}}, ""},
      {{{"decimalPlaces", 2}}, "data-decimal-places=\"2\""},
      {{{"min", nullptr}}, "data-min=\"\""},
      // Attribute values are escaped: a quote cannot end the attribute.
      {{{"max", "\"9\""}, {"format", "a\"b"}}, "data-max=\"&quot;9&quot;\"|data-format=\"a&quot;b\""},
      {{{"placeholder", ""}}, ""},
      {{{"placeholder", true}}, "placeholder=\"True\""},
      {{{"placeholder", "say \"x\""}}, "placeholder=\"say &quot;x&quot;\""},
  };
  for (const auto& c : cases) {
    std::string html = generate_number_input(c.field, "n", "c", "");
    const std::string fixed =
        "<input type=\"text\"\n       id=\"n\"\n       class=\"c text-end\"\n       data-type=\"number\"\n"
        "       inputmode=\"decimal\"\n       autocomplete=\"off\"";
    std::string expected = fixed;
    std::string attrs = c.expected_attrs;
    // Splits expected_attrs on '|' and puts each piece on its own line indented 7 spaces. An empty
    // string adds nothing, and the loop stops after the last piece.
    for (std::size_t start = 0; !attrs.empty() && start <= attrs.size();) {
      std::size_t bar = attrs.find('|', start);
      expected += "\n       " + attrs.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
    EXPECT_EQ(html, expected + " />") << c.expected_attrs;
  }
}

TEST(MetronicControls, DatePlaceholders) {
  struct Case {
    std::string kind;
    JsonValue date_format;
    std::string placeholder;
  };
  // Metronic date placeholders come from the kind and dateFormat, never from the field's
  // placeholder. An empty or non-string dateFormat gives dd/mm/yyyy, datetime-local appends "
  // hh:mm", and time always shows hh:mm. required is written before the placeholder.
  const Case cases[] = {{"date", "", "dd/mm/yyyy"},
                        {"date", "yyyy-mm-dd", "yyyy-mm-dd"},
                        {"time", "yyyy-mm-dd", "hh:mm"},
                        {"datetime-local", "mm/dd/yyyy", "mm/dd/yyyy hh:mm"},
                        {"datetime-local", 5, "dd/mm/yyyy hh:mm"}};
  for (const auto& c : cases) {
    JsonValue field = O{{"dateFormat", c.date_format}, {"placeholder", "ignored"}, {"required", true}};
    EXPECT_EQ(generate_date_input(field, "d", c.kind, "c", ""),
              "<input type=\"text\"\n       id=\"d\"\n       class=\"c\"\n       required\n       placeholder=\"" +
                  c.placeholder + "\" />");
  }
}

TEST(BasicControls, DispatchAndFallbacks) {
  // Basic falls back to a plain text input for non-object fields, for unrecognised types such as
  // "datetime" and "Select", and for required given as a string. Indent 8 puts continuation lines
  // at 15 spaces.
  const std::string plain_text =
      "        <input type=\"text\"\n               id=\"x\"\n               class=\"form-input\">";
  for (const JsonValue& field : {JsonValue("a string"), JsonValue(3), JsonValue(O{{"type", "datetime"}}),
                                 JsonValue(O{{"type", "Select"}}), JsonValue(O{{"required", "true"}})})
    EXPECT_EQ(generate_basic_control(field, "x", 8), plain_text);
}

TEST(BasicControls, TextareaAndNumber) {
  // In a Basic textarea, rows 2.5 falls back to 4, maxlength "abc" is copied as is, and the
  // placeholder is escaped before required and readonly.
  JsonValue textarea = O{{"type", "textarea"},   {"rows", 2.5},      {"maxlength", "abc"},
                         {"placeholder", "<p>"}, {"required", true}, {"readonly", true}};
  EXPECT_EQ(generate_basic_control(textarea, "t", 0),
            "<textarea id=\"t\"\n          class=\"form-textarea\"\n          rows=\"4\"\n          maxlength=\"abc\"\n"
            "          placeholder=\"&lt;p&gt;\"\n          required\n          readonly></textarea>");
  // In a Basic number input, min 0 is written but a null max is dropped, unlike Metronic's empty
  // data-min for a null min. decimalPlaces 1.5 adds nothing.
  JsonValue number = O{{"type", "number"}, {"min", 0}, {"max", nullptr}, {"decimalPlaces", 1.5}, {"readonly", true}};
  EXPECT_EQ(generate_basic_control(number, "n", 0),
            "<input type=\"text\"\n       id=\"n\"\n       class=\"form-input text-end\"\n       data-type=\"number\"\n"
            "       inputmode=\"decimal\"\n       autocomplete=\"off\"\n       data-min=\"0\"\n       readonly>");
}

TEST(BasicControls, DatePlaceholders) {
  struct Case {
    std::string type;
    JsonObject extra;
    std::string placeholder;
  };
  // Basic date types map to flatpickr classes, with timestamp mapping to datetime-local. An empty
  // placeholder falls back to the dateFormat one, a string placeholder wins and is escaped, a
  // numeric one is ignored, and time shows hh:mm.
  const Case cases[] = {
      {"timestamp", {{"dateFormat", "yyyy-mm-dd"}}, "yyyy-mm-dd hh:mm"},
      {"timestamp", {{"dateFormat", "yyyy-mm-dd"}, {"placeholder", ""}}, "yyyy-mm-dd hh:mm"},
      {"timestamp", {{"placeholder", "Pick \"one\""}}, "Pick &quot;one&quot;"},
      {"date", {{"placeholder", 12}}, "dd/mm/yyyy"},
      {"time", {{"dateFormat", "yyyy-mm-dd"}}, "hh:mm"},
  };
  // Expected class suffix for each case, read by the same index as cases.
  const std::string kind_class[] = {"datetime-local", "datetime-local", "datetime-local", "date", "time"};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    JsonObject field = cases[i].extra;
    field.set("type", cases[i].type);
    EXPECT_EQ(generate_basic_control(field, "d", 0),
              "<input type=\"text\"\n       id=\"d\"\n       class=\"form-input flatpickr-" + kind_class[i] +
                  "\"\n       placeholder=\"" + cases[i].placeholder + "\">");
  }
}

TEST(BasicControls, SelectRequiredAndReadOnly) {
  // A read-only Basic select is disabled, and an api dataSource leaves only the -- Select --
  // option.
  JsonValue field = O{{"type", "select"}, {"readonly", true}, {"dataSource", O{{"type", "api"}}}};
  EXPECT_EQ(generate_basic_control(field, "s", 0),
            "<select id=\"s\"\n        class=\"form-select\"\n        disabled>\n"
            "    <option value=\"\">-- Select --</option>\n</select>");
}

}  // namespace
}  // namespace mivora
