/*
 * Checks the per-field JavaScript that the page generators emit: identifier defaults and their
 * reservation handling, checkbox label handlers, Select2 list setup, Flatpickr pickers, and
 * text-case and numeric input handlers. Each generator takes an array of field objects, skips
 * non-objects and fields it does not handle, and returns an empty string when no field applies.
 * Tests therefore compare whole texts or pick out pieces with small string helpers. Field names
 * become selectors with underscores turned into hyphens, and payload text goes inside
 * single-quoted strings with apostrophes and backslashes escaped.
 */
#include <gtest/gtest.h>

#include "generators/checkbox_scripts.h"
#include "generators/idgen_scripts.h"
#include "generators/select2_flatpickr.h"
#include "generators/text_case_numeric.h"

namespace mivora {
namespace {

using O = JsonObject;
using A = JsonArray;

// Builds a field whose defaultValue is the given spec marked with source idgen, the marker the
// identifier generators look for.
JsonValue idgen_field(const char* name, JsonObject spec) {
  spec.set("source", "idgen");
  return O{{"name", name}, {"defaultValue", spec}};
}

// The request body of the single identifier block in `js`.
std::string body_of(const std::string& js) {
  const std::string open = "data: JSON.stringify(";
  std::size_t start = js.find(open);
  // A missing block yields a marker text, so the comparison fails with a readable value.
  if (start == std::string::npos) return "<none>";
  start += open.size();
  // The end is searched from the start of the body, so the first "),\n" after the opening closes
  // it.
  return js.substr(start, js.find("),\n", start) - start);
}

std::string url_of(const std::string& js) {
  const std::string open = "url: API_BASE_URL + '";
  // Returns the path written after API_BASE_URL, up to the closing quote and comma.
  std::size_t start = js.find(open) + open.size();
  return js.substr(start, js.find("',", start) - start);
}

// A field without defaultValue adds nothing, and the two blocks are joined by one empty line.
// Reserving switches the URL to /idgen/reserve and stores the returned token in
// idgenReservationToken. It also puts reuseDelete and the ttl in the body, though this spec sets
// no reuseDelete. The pin block has no token step, and its missing digits become 6.
TEST(IdgenDefaultsJs, TwoBlocksOneEmptyLineApart) {
  const A fields{
      idgen_field("invoice_no", {{"resource", "invoice's"}, {"reserve", true}, {"ttl", 60}}),
      O{{"name", "plain"}},
      idgen_field("pin_code", {{"mode", "pin"}, {"ensureUnique", true}}),
  };
  EXPECT_EQ(generate_idgen_defaults_js(fields), R"(        // IdGen reservation for #invoice-no
        (function () {
            var $f = $('#invoice-no');
            var origPlaceholder = $f.attr('placeholder') || '';
            $f.prop('disabled', true).attr('placeholder', 'Reserving...');
            $.ajax({
                url: API_BASE_URL + '/idgen/reserve',
                type: 'POST',
                contentType: 'application/json',
                headers: (window.Auth && Auth.authHeaders) ? Auth.authHeaders() : {},
                data: JSON.stringify({ resource: 'invoice\'s', format: 'text', numDigits: 4, reuseDelete: true, ttl: 60 }),
                success: function (response) {
                    if (response && response.success && response.data) {
                        $f.val(response.data.value);
                        idgenReservationToken = response.data.token;
                    }
                },
                error: function (xhr) {
                    var msg = (xhr.responseJSON && xhr.responseJSON.message) || 'Failed to reserve default value from IdGen';
                    showNotification('error', 'ID Generator Error', msg);
                },
                complete: function () {
                    $f.prop('disabled', false).attr('placeholder', origPlaceholder);
                }
            });
        })();

        // IdGen default value for #pin-code
        (function () {
            var $f = $('#pin-code');
            var origPlaceholder = $f.attr('placeholder') || '';
            $f.prop('disabled', true).attr('placeholder', 'Generating...');
            $.ajax({
                url: API_BASE_URL + '/idgen/pin',
                type: 'POST',
                contentType: 'application/json',
                headers: (window.Auth && Auth.authHeaders) ? Auth.authHeaders() : {},
                data: JSON.stringify({ resource: '', digits: 6, ensureUnique: true }),
                success: function (response) {
                    if (response && response.success && response.data) {
                        $f.val(response.data.value);
                    }
                },
                error: function (xhr) {
                    var msg = (xhr.responseJSON && xhr.responseJSON.message) || 'Failed to generate default value from IdGen';
                    showNotification('error', 'ID Generator Error', msg);
                },
                complete: function () {
                    $f.prop('disabled', false).attr('placeholder', origPlaceholder);
                }
            });
        })();)");
}

TEST(IdgenDefaultsJs, BodyMembersByMode) {
  struct Case {
    JsonObject spec;
    std::string url, body;
  };
  // A null format is written as an empty string and a numeric prefix as text. An empty separator
  // is dropped, and a numDigits of 2.0 is not taken, which leaves 4. Without reserve the ttl is
  // left out in number mode but kept, even when negative, in code mode. Code drops ensureUnique,
  // serial keeps a boolean one, random drops the non-boolean 0, pin turns "yes" into true, and
  // uuid sends only the resource. A reserve of "yes" sends the code body to /idgen/reserve.
  const Case cases[] = {
      {{}, "/idgen/number", "{ resource: '', format: 'text', numDigits: 4 }"},
      {{{"mode", "number"},
        {"resource", "inv"},
        {"format", nullptr},
        {"prefix", 0},
        {"separator", ""},
        {"numDigits", 6},
        {"reuseDelete", true},
        {"ttl", 30}},
       "/idgen/number",
       "{ resource: 'inv', format: '', prefix: '0', numDigits: 6, reuseDelete: true }"},
      {{{"format", "yy\\mm"}, {"prefix", "INV-"}, {"separator", "/"}, {"numDigits", 2.0}},
       "/idgen/number",
       "{ resource: '', format: 'yy\\\\mm', prefix: 'INV-', separator: '/', numDigits: 4 }"},
      {{{"mode", "code"}, {"pattern", "A'B"}, {"ensureUnique", true}, {"ttl", -5}},
       "/idgen/code",
       "{ resource: '', pattern: 'A\\'B', ttl: -5 }"},
      {{{"mode", "serial"}, {"ensureUnique", false}},
       "/idgen/serial",
       "{ resource: '', pattern: '', ensureUnique: false }"},
      {{{"mode", "random"}, {"ensureUnique", 0}}, "/idgen/random", "{ resource: '', pattern: '' }"},
      {{{"mode", "pin"}, {"digits", 8}, {"ensureUnique", "yes"}, {"ttl", 15}},
       "/idgen/pin",
       "{ resource: '', digits: 8, ensureUnique: true, ttl: 15 }"},
      {{{"mode", "uuid"}, {"resource", "r"}, {"ttl", 15}}, "/idgen/uuid", "{ resource: 'r' }"},
      {{{"mode", "code"}, {"reserve", "yes"}}, "/idgen/reserve", "{ resource: '', pattern: '' }"},
  };
  // Each case is one field named f, and the whole script is printed on a mismatch.
  for (const auto& c : cases) {
    const A fields{idgen_field("f", c.spec)};
    const std::string js = generate_idgen_defaults_js(fields);
    EXPECT_EQ(url_of(js), c.url) << js;
    EXPECT_EQ(body_of(js), c.body) << js;
  }
}

// The reservation helpers need a boolean true reserve on an idgen default. A field with no
// default, a non-object, another source and the string "true" all give nothing.
TEST(IdgenReservation, OnlyForABooleanReserve) {
  const A none{O{{"name", "a"}}, "junk", O{{"name", "b"}, {"defaultValue", O{{"source", "other"}, {"reserve", true}}}}};
  const A truthy{idgen_field("a", {{"reserve", "true"}})};
  const A reserving{O{{"name", "x"}}, idgen_field("a", {{"reserve", true}})};
  for (const A* fields : {&none, &truthy}) {
    EXPECT_FALSE(has_idgen_reserve_field(*fields));
    EXPECT_EQ(generate_idgen_reserve_cancel_js(*fields), "");
    EXPECT_EQ(generate_idgen_reserve_confirm_js(*fields, 4, "isEdit"), "");
  }
  // A field whose default has another source gets no defaults block either.
  EXPECT_EQ(generate_idgen_defaults_js(none), "");
  EXPECT_TRUE(has_idgen_reserve_field(reserving));
  EXPECT_EQ(generate_idgen_reserve_cancel_js(reserving), R"(    // Release IdGen reservation if still active
    if (idgenReservationToken) {
        cancelIdgenReservation(idgenReservationToken);
        idgenReservationToken = null;
    })");
  // The level sets the indent at four spaces each, so 3 gives 12, and the name is the edit flag
  // being tested. The token is copied to a local and cleared before the confirm call.
  EXPECT_EQ(generate_idgen_reserve_confirm_js(reserving, 3, "isEditMode"),
            R"(            // Confirm IdGen reservation on Add success
            if (!isEditMode && idgenReservationToken) {
                var confirmToken = idgenReservationToken;
                idgenReservationToken = null;
                confirmIdgenReservation(confirmToken);
            })");
  // Level 4 gives sixteen spaces of indent.
  EXPECT_TRUE(generate_idgen_reserve_confirm_js(reserving, 4, "isEdit")
                  .starts_with("                // Confirm IdGen reservation on Add success\n"
                               "                if (!isEdit && idgenReservationToken) {"));
}

// Pins the fixed texts: the state line exactly, and the helpers by their length and two pieces, so
// any edit to the helper text must also change the length here.
TEST(IdgenReservation, FixedTexts) {
  EXPECT_EQ(IDGEN_RESERVE_STATE_JS,
            "// IdGen reservation state (null when no active reservation)\nlet idgenReservationToken = null;");
  EXPECT_EQ(IDGEN_RESERVE_HELPERS_JS.size(), 1030u);
  // cancelIdgenReservation follows another function after one empty line.
  EXPECT_NE(IDGEN_RESERVE_HELPERS_JS.find("}\n\nfunction cancelIdgenReservation(token) {\n"), std::string::npos);
  EXPECT_TRUE(IDGEN_RESERVE_HELPERS_JS.ends_with(
      "            console.error('IdGen cancel error:', msg);\n        }\n    });\n}"));
}

// Type matching is case-sensitive, so "Checkbox" gets no handler, while a checkbox without a name
// still gets onChange and #-label.
TEST(CheckboxScripts, HandlersAndBindings) {
  const A fields{
      O{{"name", "is_tax_free"},
        {"type", "checkbox"},
        {"checkboxText", O{{"checked", "Bebas pajak"}, {"unchecked", "Kena'"}}}},
      O{{"name", "flag"}, {"type", "Checkbox"}},
      O{{"type", "checkbox"}, {"checkboxText", O{{"checked", 1}}}},
      "junk",
  };
  // A handler is named "on", then the field name in PascalCase, then "Change". A non-string
  // checked text and a missing unchecked one fall back to Active and Inactive. The metronic style
  // writes a single ternary, and handlers are one empty line apart.
  EXPECT_EQ(generate_checkbox_handlers_js(fields, "metronic"),
            R"(function onIsTaxFreeChange() {
    $('#is-tax-free-label').text(this.checked ? 'Bebas pajak' : 'Kena\'');
}

function onChange() {
    $('#-label').text(this.checked ? 'Active' : 'Inactive');
})");
  // Any other style, here basic, goes through a label variable split over lines.
  EXPECT_EQ(generate_checkbox_handlers_js(fields, "basic"),
            R"(function onIsTaxFreeChange() {
    var label = this.checked
        ? 'Bebas pajak'
        : 'Kena\'';
    $('#is-tax-free-label').text(label);
}

function onChange() {
    var label = this.checked
        ? 'Active'
        : 'Inactive';
    $('#-label').text(label);
})");
  // Bindings are indented four spaces and joined with no empty line.
  EXPECT_EQ(generate_checkbox_bindings_js(fields),
            "    $('#is-tax-free').on('change', onIsTaxFreeChange);\n    $('#').on('change', onChange);");
  // Only checkbox fields count.
  const A none{O{{"name", "a"}, {"type", "text"}}};
  EXPECT_EQ(generate_checkbox_handlers_js(none, "metronic"), "");
  EXPECT_EQ(generate_checkbox_bindings_js(none), "");
}

// Hidden selects are skipped, but read-only ones are still set up. Required lists get
// minimumResultsForSearch and no placeholder; the others get a placeholder with allowClear, and an
// api list of that kind also starts with an empty -- Select -- option.
TEST(Select2InitJs, StaticAndLookupBlocks) {
  const A fields{
      O{{"name", "status"}, {"type", "select"}, {"required", true}, {"editorMode", "readonly"}},
      O{{"name", "hidden_sel"}, {"type", "select"}, {"editorMode", "hidden"}},
      O{{"name", "customer_id"},
        {"type", "select"},
        {"required", ""},
        {"dataSource", O{{"type", "api"}, {"resource", "customers"}, {"select", A{"id", "name", 3}}}}},
      O{{"name", "kind"}, {"type", "select"}, {"dataSource", O{{"type", "API"}}}},
      O{{"name", "region"}, {"type", "select"}, {"required", 1}, {"dataSource", O{{"type", "api"}, {"select", A{7}}}}},
      "junk",
  };
  // A required value of "" counts as not set and 1 as set, and "API" is not the api type, so kind
  // gets a static list. An api list posts to its resource's lookup path, and an empty resource
  // gives "//lookup". It sends only the string select entries and drops the member when none are
  // left. Every block, the last one included, is followed by an empty line.
  EXPECT_EQ(generate_select2_init_js(fields), R"(function initFormSelect2() {
    $('#status').select2({
        tabindex: 0,
        width: '100%',
        minimumResultsForSearch: 0
    });

    // Load options dari API untuk #customer-id
    $.ajax({
        url: API_BASE_URL + '/customers/lookup',
        type: 'POST',
        contentType: 'application/json',
        headers: (window.Auth && Auth.authHeaders) ? Auth.authHeaders({ 'x-request-mode': 'static' }) : { 'x-request-mode': 'static' },
        data: JSON.stringify({ select: ["id", "name"] }),
        success: function(response) {
            var data = response.data || response;
            var options = '<option value="">-- Select --</option>';
            data.forEach(function(item) {
                options += '<option value="' + escapeHtml(item.id) + '">' + escapeHtml(item.text) + '</option>';
            });
            $('#customer-id').html(options).select2({
                tabindex: 0,
                width: '100%',
                placeholder: '-- Select --',
                allowClear: true
            });
        }
    });

    $('#kind').select2({
        tabindex: 0,
        width: '100%',
        placeholder: '-- Select --',
        allowClear: true
    });

    // Load options dari API untuk #region
    $.ajax({
        url: API_BASE_URL + '//lookup',
        type: 'POST',
        contentType: 'application/json',
        headers: (window.Auth && Auth.authHeaders) ? Auth.authHeaders({ 'x-request-mode': 'static' }) : { 'x-request-mode': 'static' },
        data: JSON.stringify({}),
        success: function(response) {
            var data = response.data || response;
            var options = '';
            data.forEach(function(item) {
                options += '<option value="' + escapeHtml(item.id) + '">' + escapeHtml(item.text) + '</option>';
            });
            $('#region').html(options).select2({
                tabindex: 0,
                width: '100%',
                minimumResultsForSearch: 0
            });
        }
    });

})");
  // A text field and a hidden select give an empty string, not an empty function.
  EXPECT_EQ(generate_select2_init_js(A{O{{"type", "text"}}, O{{"type", "select"}, {"editorMode", "hidden"}}}), "");
}

// In a modal dialog every list opens inside the dialog, whose focus trap would take the focus
// from a list opened on the page body; the dialog's id is written for its script string.
TEST(Select2InitJs, ListsOpenInsideTheFormsDialog) {
  // One static select without required and one required api list cover both option shapes.
  const A fields{
      O{{"name", "segment"}, {"type", "select"}},
      O{{"name", "category_id"},
        {"type", "select"},
        {"required", true},
        {"dataSource", O{{"type", "api"}, {"resource", "categories"}}}},
  };
  const std::string text = generate_select2_init_js(fields, "kt_products_modal");
  // For the static list, dropdownParent follows allowClear at the outer indent.
  EXPECT_NE(text.find("        placeholder: '-- Select --',\n        allowClear: true,\n"
                      "        dropdownParent: $('#kt_products_modal')\n    });\n"),
            std::string::npos)
      << text;
  // For the api list, it follows minimumResultsForSearch inside the success callback, eight spaces
  // deeper.
  EXPECT_NE(text.find("                minimumResultsForSearch: 0,\n"
                      "                dropdownParent: $('#kt_products_modal')\n            });\n"),
            std::string::npos)
      << text;
  // An apostrophe in the dialog id is escaped.
  EXPECT_NE(generate_select2_init_js(fields, "kt_o'k_modal").find(R"(dropdownParent: $('#kt_o\'k_modal'))"),
            std::string::npos);
  // Without a dialog id, no dropdownParent is written.
  EXPECT_EQ(generate_select2_init_js(fields).find("dropdownParent"), std::string::npos);
}

// Unlike selects, a hidden date field still gets a picker. The dateFormat yyyy-mm-dd makes the
// display format Y-m-d, while YYYY-MM-DD in capitals does not match and keeps d/m/Y. A time field
// ignores dateFormat, and datetime is not a handled type.
TEST(FlatpickrInitJs, BlocksByType) {
  const A fields{
      O{{"name", "order_date"}, {"type", "date"}, {"dateFormat", "yyyy-mm-dd"}, {"editorMode", "hidden"}},
      O{{"name", "start"}, {"type", "time"}, {"dateFormat", "yyyy-mm-dd"}},
      O{{"name", "stamp"}, {"type", "timestamp"}},
      O{{"name", "other"}, {"type", "datetime"}},
      O{{"name", "d2"}, {"type", "date"}, {"dateFormat", "YYYY-MM-DD"}},
  };
  EXPECT_EQ(generate_flatpickr_init_js(fields), R"(function initFormFlatpickr() {
    flatpickr('#order-date', {
        dateFormat: 'Y-m-d',
        altInput: true,
        altFormat: 'Y-m-d',
        allowInput: true
    });

    flatpickr('#start', {
        enableTime: true,
        noCalendar: true,
        dateFormat: 'H:i',
        time_24hr: true,
        allowInput: true
    });

    flatpickr('#stamp', {
        dateFormat: 'Y-m-d H:i',
        altInput: true,
        altFormat: 'd/m/Y H:i',
        enableTime: true,
        time_24hr: true,
        allowInput: true
    });

    flatpickr('#d2', {
        dateFormat: 'Y-m-d',
        altInput: true,
        altFormat: 'd/m/Y',
        allowInput: true
    });

})");
  // A lone datetime field gives an empty string.
  EXPECT_EQ(generate_flatpickr_init_js(A{O{{"type", "datetime"}}}), "");
}

// A read-only field's picker shows its value and takes no change: no typing into its visible
// input, no calendar on a click, on focus, on Enter or as a phone's own picker. Read-only is
// what draws the control read-only: `readonly` true or `editorMode` "readonly".
TEST(FlatpickrInitJs, ReadOnlyPickersTakeNoInput) {
  // The string "true" and a capitalised "Readonly" do not count, so loose keeps allowInput true.
  const A fields{
      O{{"name", "updated_at"}, {"type", "timestamp"}, {"editorMode", "readonly"}},
      O{{"name", "opened_on"}, {"type", "date"}, {"readonly", true}},
      O{{"name", "starts"}, {"type", "time"}, {"editorMode", "readonly"}},
      O{{"name", "loose"}, {"type", "date"}, {"readonly", "true"}, {"editorMode", "Readonly"}},
  };
  // The shared tail that replaces allowInput true in each read-only block, ending with the empty
  // line that follows every block.
  const std::string read_only =
      R"(        // Read-only: its visible input takes no typing and opens no calendar (nor a phone's
        // own date picker in its place); what Enter in the input still opens closes at once.
        allowInput: false,
        clickOpens: false,
        disableMobile: true,
        onOpen: function (selectedDates, dateStr, picker) {
            picker.close();
        }
    });
)";
  // Each read-only block keeps its type's usual options ahead of that tail.
  EXPECT_EQ(generate_flatpickr_init_js(fields), R"(function initFormFlatpickr() {
    flatpickr('#updated-at', {
        dateFormat: 'Y-m-d H:i',
        altInput: true,
        altFormat: 'd/m/Y H:i',
        enableTime: true,
        time_24hr: true,
)" + read_only + R"(
    flatpickr('#opened-on', {
        dateFormat: 'Y-m-d',
        altInput: true,
        altFormat: 'd/m/Y',
)" + read_only + R"(
    flatpickr('#starts', {
        enableTime: true,
        noCalendar: true,
        dateFormat: 'H:i',
        time_24hr: true,
)" + read_only + R"(
    flatpickr('#loose', {
        dateFormat: 'Y-m-d',
        altInput: true,
        altFormat: 'd/m/Y',
        allowInput: true
    });

})");
}

// Only lowercase and initcap produce handlers; uppercase on a textarea, "UPPERCASE" and a boolean
// textCase produce none. Each handler restores the caret range after changing the value.
TEST(TextCaseInitJs, ChosenExpressions) {
  const A fields{
      O{{"name", "code"}, {"type", "text"}, {"textCase", "lowercase"}},
      O{{"name", "memo"}, {"type", "textarea"}, {"textCase", "uppercase"}},
      O{{"name", "skip"}, {"type", "text"}, {"textCase", true}},
      O{{"name", "full_name"}, {"type", "text"}, {"textCase", "initcap"}},
      O{{"name", "up"}, {"type", "text"}, {"textCase", "UPPERCASE"}},
  };
  EXPECT_EQ(generate_text_case_init_js(fields), R"(function initTextCase() {
    $('#code').on('input', function() {
        var start = this.selectionStart;
        var end = this.selectionEnd;
        this.value = this.value.toLowerCase();
        this.setSelectionRange(start, end);
    });

    $('#full-name').on('input', function() {
        var start = this.selectionStart;
        var end = this.selectionEnd;
        this.value = this.value.replace(/\b\w/g, function(c) { return c.toUpperCase(); });
        this.setSelectionRange(start, end);
    });

})");
  int count = 0;
  // text_case_fields yields four objects here: the text fields with a textCase of any value, and
  // not the textarea.
  for (const JsonValue& field : text_case_fields(fields)) count += field.is_object();
  EXPECT_EQ(count, 4);
  // A textarea alone is not picked, so the result is empty.
  EXPECT_EQ(generate_text_case_init_js(A{O{{"type", "textarea"}, {"textCase", "uppercase"}}}), "");
  // A picked field whose case is not handled still yields the function, with an empty body.
  EXPECT_EQ(generate_text_case_init_js(A{O{{"type", "text"}, {"textCase", true}}}), "function initTextCase() {\n}");
}

// Hidden number fields are still handled. Currency with 2 places caps the decimals, formats on
// blur and unformats on focus. A fractional place count on the number format gives the integer
// block with grouping and caret keeping. "Currency" in capitals gets only the decimal filter, with
// no cap.
TEST(NumericInitJs, PlainDecimalAndIntegerBlocks) {
  const A fields{
      O{{"name", "total"}, {"type", "number"}, {"format", "currency"}, {"decimalPlaces", 2}, {"editorMode", "hidden"}},
      O{{"name", "qty"}, {"type", "number"}, {"format", "number"}, {"decimalPlaces", 1.5}},
      O{{"name", "raw_value"}, {"type", "number"}, {"format", "Currency"}, {"decimalPlaces", 3}},
  };
  EXPECT_EQ(generate_numeric_init_js(fields), R"(function initNumericInput() {
    $('#total').on('input', function() {
        this.value = this.value.replace(new RegExp('[^\\d\\' + DECIMAL_SEP + ']', 'g'), '');
        var parts = this.value.split(DECIMAL_SEP);
        if (parts.length > 2) this.value = parts[0] + DECIMAL_SEP + parts.slice(1).join('');
        if (parts.length === 2 && parts[1].length > 2) this.value = parts[0] + DECIMAL_SEP + parts[1].substring(0, 2);
    });
    $('#total').on('blur', function() {
        var num = parseNumber(this.value);
        this.value = this.value.trim() === '' ? '' : formatCurrency(num, 2);
    });
    $('#total').on('focus', function() {
        var num = parseNumber(this.value);
        if (this.value.trim() !== '') this.value = num.toString().replace('.', DECIMAL_SEP);
    });

    $('#qty').on('input', function() {
        var pos = this.selectionStart;
        var oldLen = this.value.length;
        var raw = this.value.replace(/[^\d]/g, '');
        var num = parseInt(raw) || 0;
        this.value = raw === '' ? '' : formatNumber(num);
        var diff = this.value.length - oldLen;
        this.setSelectionRange(pos + diff, pos + diff);
    });

    $('#raw-value').on('input', function() {
        this.value = this.value.replace(new RegExp('[^\\d\\' + DECIMAL_SEP + ']', 'g'), '');
        var parts = this.value.split(DECIMAL_SEP);
        if (parts.length > 2) this.value = parts[0] + DECIMAL_SEP + parts.slice(1).join('');
    });

})");
  // Non-number fields and non-objects give an empty string.
  EXPECT_EQ(generate_numeric_init_js(A{O{{"type", "text"}}, "junk"}), "");
}

// Only a positive integer decimalPlaces gives a number-format field the blur formatting block.
// Zero, negatives, fractions, strings and the largest unsigned 64-bit value do not.
TEST(NumericInitJs, DecimalPlacesRead) {
  struct Case {
    JsonValue places;
    bool decimal_block;
  };
  const Case cases[] = {{2, true},    {0, false},   {-1, false},
                        {1.5, false}, {"2", false}, {JsonValue(18446744073709551615ull), false}};
  for (const auto& c : cases) {
    const A fields{O{{"name", "n"}, {"type", "number"}, {"format", "number"}, {"decimalPlaces", c.places}}};
    const std::string js = generate_numeric_init_js(fields);
    // The blur handler marks the decimal block.
    EXPECT_EQ(js.find("on('blur'") != std::string::npos, c.decimal_block) << js;
  }
}

}  // namespace
}  // namespace mivora
