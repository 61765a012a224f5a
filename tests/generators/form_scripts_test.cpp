/*
 * Pins the JavaScript text the form script generators emit for a list of field definitions:
 * required-field validation, saving inputs into a request object, loading a stored item, add-mode
 * defaults and duplicating a record. Most tests compare the whole text, so ids (underscores turned
 * to hyphens), quote escaping and indents are fixed as well. One test runs the save, load,
 * duplicate and default output together in Node to check that numbers survive each locale.
 * Non-object entries are mixed into field lists to show how each generator treats them.
 */
#include "generators/form_scripts.h"

#include <gtest/gtest.h>

#include "../support/node_check.h"
#include "generators/date_expressions.h"
#include "generators/default_values.h"

namespace mivora {
namespace {

using O = JsonObject;
using A = JsonArray;

TEST(DateExpressions, FixedTexts) {
  // The lengths, with the start and end checks below, pin both date expressions; the save and
  // default tests embed them verbatim in their expected text.
  EXPECT_EQ(TODAY_DATE_EXPR.size(), 137u);
  EXPECT_EQ(NOW_DATETIME_EXPR.size(), 179u);
  EXPECT_TRUE(NOW_DATETIME_EXPR.starts_with("(function(){ var d=new Date(), p=function(n){return n<10?'0'+n:n;}; "));
  EXPECT_TRUE(NOW_DATETIME_EXPR.ends_with("+':'+p(d.getMinutes()); })()"));
}

TEST(ValidationJs, RequiredVisibleEditableFieldsOnly) {
  const A fields{
      O{{"name", "customer_name"}, {"required", true}},
      O{{"name", "email"}, {"label", "Customer's e-mail \\ alias"}, {"required", "false"}},
      O{{"name", "agree"}, {"type", "checkbox"}, {"required", true}},
      O{{"name", "h"}, {"required", true}, {"editorMode", "hidden"}},
      O{{"name", "r"}, {"required", true}, {"editorMode", "readonly"}},
      "junk",
      O{{"name", "x"}, {"required", false}},
      O{{"name", "y"}, {"label", 5}, {"required", 1}, {"editorMode", "other"}},
  };
  // Only required fields that are not checkbox, hidden or readonly get a check. A required of
  // true, of the string false or of 1 counts, false does not, and the unknown editorMode other
  // still counts. The message uses a string label, else the name (as for y, whose label is 5),
  // with quote and backslash escaped. Blocks are separated by a blank line with no trailing
  // newline, and an empty list gives nothing.
  EXPECT_EQ(generate_validation_js(fields),
            R"(    if (!$('#customer-name').val() || $('#customer-name').val().trim() === '') {
        showFieldError('customer-name', 'customer_name is required');
        isValid = false;
    }

    if (!$('#email').val() || $('#email').val().trim() === '') {
        showFieldError('email', 'Customer\'s e-mail \\ alias is required');
        isValid = false;
    }

    if (!$('#y').val() || $('#y').val().trim() === '') {
        showFieldError('y', 'y is required');
        isValid = false;
    })");
  EXPECT_EQ(generate_validation_js({}), "");
}

TEST(SaveFieldsJs, OneLinePerField) {
  const A fields{
      O{{"name", "d1"}, {"editorMode", "hidden"}, {"defaultValue", "today"}},
      O{{"name", "d2"}, {"editorMode", "hidden"}, {"defaultValue", "now"}},
      O{{"name", "flag"}, {"editorMode", "hidden"}, {"defaultValue", true}},
      O{{"name", "zero"}, {"editorMode", "hidden"}, {"defaultValue", 0}, {"type", "number"}},
      O{{"name", "none"}, {"editorMode", "hidden"}},
      O{{"name", "day"}, {"editorMode", "hidden"}, {"defaultValue", "Jum'at"}},
      O{{"name", "total"}, {"type", "number"}, {"format", "currency"}},
      O{{"name", "qty"}, {"type", "number"}, {"format", ""}},
      O{{"name", "qty2"}, {"type", "number"}, {"editorMode", "readonly"}},
      O{{"name", "is_active"}, {"type", "checkbox"}},
      O{{"name", "status_id"}, {"type", "select"}},
      O{{"name", "when"}, {"type", "timestamp"}},
      "junk",
  };
  // Hidden fields save a constant from defaultValue: today and now become the date expressions,
  // true becomes True, 0 becomes '0' and a missing one ''. A blank number input saves null.
  // Currency goes through parseNumber, while an empty format or a readonly number uses parseFloat
  // after swapping the decimal separator, falling back to 0. Every entry, the non-object one
  // included, gives exactly one line written into the variable named by the second argument.
  EXPECT_EQ(generate_save_fields_js(fields, "requestData"),
            "    requestData['d1'] = " + std::string(TODAY_DATE_EXPR) + ";\n" +
                "    requestData['d2'] = " + std::string(NOW_DATETIME_EXPR) + ";\n" +
                R"(    requestData['flag'] = 'True';
    requestData['zero'] = '0';
    requestData['none'] = '';
    requestData['day'] = 'Jum\'at';
    requestData['total'] = ($('#total').val() || '').trim() === '' ? null : parseNumber($('#total').val());
    requestData['qty'] = ($('#qty').val() || '').trim() === '' ? null : parseFloat($('#qty').val().replace(DECIMAL_SEP, '.')) || 0;
    requestData['qty2'] = ($('#qty2').val() || '').trim() === '' ? null : parseFloat($('#qty2').val().replace(DECIMAL_SEP, '.')) || 0;
    requestData['is_active'] = $('#is-active').is(':checked');
    requestData['status_id'] = $('#status-id').val();
    requestData['when'] = $('#when').val();
    requestData[''] = $('#').val();)");
  EXPECT_EQ(generate_save_fields_js({}, "payload"), "");
}

TEST(LoadFieldsJs, PrimaryKeyThenVisibleFields) {
  const A fields{
      O{{"name", "secret"}, {"editorMode", "hidden"}},
      O{{"name", "order_date"}, {"type", "date"}},
      O{{"name", "customer_id"},
        {"type", "select"},
        {"dataSource", O{{"type", "api"}, {"select", A{"id", "customer_name"}}}}},
      O{{"name", "status"}, {"type", "select"}, {"dataSource", O{{"type", "static"}}}},
      O{{"name", "total"}, {"type", "number"}, {"format", "currency"}, {"decimalPlaces", 2}},
      O{{"name", "qty"}, {"type", "number"}, {"format", "number"}, {"decimalPlaces", 1.5}},
      O{{"name", "rate"}, {"type", "number"}, {"format", "Currency"}},
      O{{"name", "label"}, {"type", "text"}},
      O{{"name", "is_active"}, {"type", "checkbox"}, {"checkboxText", O{{"checked", "Ya"}, {"unchecked", "Jum'at"}}}},
      O{{"name", "plain"}, {"type", "checkbox"}},
      "junk",
  };
  // The key line comes first and the hidden field is skipped. A date prefers its flatpickr
  // instance. An api select injects a missing option labelled by the second select column.
  // Currency uses decimalPlaces 2, while the non-integer 1.5 yields 0 for formatNumber. The
  // differently cased Currency falls to the plain String replace. Checkbox labels use
  // checkboxText, or Active and Inactive.
  EXPECT_EQ(generate_load_fields_js(fields, "order_id"),
            R"(                $('#order-id').val(item['order_id']);
                if (item['order_date']) {
                    var fpEl = document.getElementById('order-date');
                    if (fpEl && fpEl._flatpickr) fpEl._flatpickr.setDate(item['order_date']);
                    else $('#order-date').val(item['order_date']);
                }
                if (item['customer_id']) {
                    var opt = $('#customer-id').find('option').filter(function () { return this.value === String(item['customer_id']); });
                    if (opt.length === 0) {
                        var newOption = new Option(item['customer_name'] || '', item['customer_id'], true, true);
                        newOption.setAttribute('data-injected', '1');
                        $('#customer-id').append(newOption).trigger('change');
                    } else {
                        $('#customer-id').val(item['customer_id']).trigger('change');
                    }
                }
                $('#status').val(item['status'] || '').trigger('change');
                $('#total').val(item['total'] == null || item['total'] === '' ? '' : formatCurrency(item['total'], 2));
                $('#qty').val(item['qty'] == null || item['qty'] === '' ? '' : formatNumber(item['qty'], 0));
                $('#rate').val(item['rate'] == null ? '' : String(item['rate']).replace('.', DECIMAL_SEP));
                $('#label').val(item['label'] || '');
                $('#is-active').prop('checked', item['is_active']);
                $('#is-active-label').text(item['is_active'] ? 'Ya' : 'Jum\'at');
                $('#plain').prop('checked', item['plain']);
                $('#plain-label').text(item['plain'] ? 'Active' : 'Inactive');
                $('#').val(item[''] || '');)");
  // With no fields only the key line is left, and unlike a text field it has no || '' fallback.
  EXPECT_EQ(generate_load_fields_js({}, ""), "                $('#').val(item['']);");
}

// Runs the save, load, duplicate and default lines of number fields against stand-in inputs
// in a point-decimal and a comma-decimal locale: an input left empty is saved as null (not a 0
// nobody typed), a typed 0 as 0, a stored 0 loads as 0 while a missing number loads as an
// empty input, and a number keeps its value whichever way it came into the input.
TEST(NumberFieldsJs, ValuesSurviveTheInputInEveryLocale) {
  SKIP_WITHOUT_NODE();
  // plain has no format, so it loads through the String replace and saves through parseFloat.
  // amount, with format number and 2 places, loads through formatNumber, and its save turning
  // '1.234,50' into 1234.5 shows grouping is stripped.
  const A fields{
      O{{"name", "plain"}, {"type", "number"}, {"defaultValue", 2.5}},
      O{{"name", "amount"}, {"type", "number"}, {"format", "number"}, {"decimalPlaces", 2}, {"defaultValue", 1.25}},
  };
  // The number format part of the pages' common script, for one locale: parseNumber as the
  // pages define it, formatNumber through Intl.
  const std::string harness = R"JS(
var DECIMAL_SEP, THOUSAND_SEP, LOCALE;
function useLocale(locale, decimal, thousand) { LOCALE = locale; DECIMAL_SEP = decimal; THOUSAND_SEP = thousand; }
function parseNumber(s) {
    if (!s) return 0;
    var text = String(s).trim().split(THOUSAND_SEP).join('');
    if (DECIMAL_SEP !== '.') text = text.replace(DECIMAL_SEP, '.');
    var n = parseFloat(text);
    return isNaN(n) ? 0 : n;
}
function formatNumber(n, dp) {
    return new Intl.NumberFormat(LOCALE, { minimumFractionDigits: dp, maximumFractionDigits: dp }).format(n);
}
var inputs = {};
function $(selector) {
    var id = selector.slice(1);
    return { val: function (v) { if (arguments.length === 0) return inputs[id]; inputs[id] = String(v); } };
}
function save(plain, amount) {
    inputs = { plain: plain, amount: amount };
    var requestData = {};
)JS" + generate_save_fields_js(fields, "requestData") +
                              R"JS(
    return requestData;
}
function shown() { return { plain: inputs.plain, amount: inputs.amount }; }
function load(item) {
    inputs = {};
)JS" + generate_load_fields_js(fields, "id") +
                              R"JS(
    return shown();
}
function duplicate(item) {
    inputs = {};
)JS" + generate_duplicate_fields_js(fields) +
                              R"JS(
    return shown();
}
function defaults() {
    inputs = {};
)JS" + generate_default_values_js(fields) +
                              R"JS(
    return shown();
}
var stored = { plain: 12345.67, amount: 1234.5 };
var out = {};
[['en-US', '.', ','], ['id-ID', ',', '.']].forEach(function (l) {
    useLocale(l[0], l[1], l[2]);
    var typed = l[0] === 'id-ID' ? save('2500,75', '1.234,50') : save('2500.75', '1,234.50');
    var loaded = load(stored);
    out[l[0]] = {
        empty: save('', '  '), zero: save('0', '0'), typed: typed,
        zeroShown: load({ plain: 0, amount: 0 }), missingShown: load({ plain: null }),
        shown: loaded, resaved: save(loaded.plain, loaded.amount),
        duplicated: (function () { var d = duplicate(stored); return save(d.plain, d.amount); })(),
        defaulted: (function () { var d = defaults(); return save(d.plain, d.amount); })()
    };
});
console.log(JSON.stringify(out));
)JS";
  // The output holds what console.log printed, so the expected text ends with a newline.
  const auto run = test_support::run_node(harness);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  // In both locales an all-space input saves null like an empty one, a typed 0 saves 0, and each
  // locale's own spelling of the typed numbers parses to 2500.75 and 1234.5.
  const std::string same_everywhere =
      R"("empty":{"plain":null,"amount":null},"zero":{"plain":0,"amount":0},"typed":{"plain":2500.75,"amount":1234.5},)";
  // Whatever route a value took into the inputs, saving again gives the original numbers. In
  // id-ID, for example, the default 2.5 is shown as 2,5 by the separator swap and parsed back to
  // 2.5.
  const std::string kept =
      R"("resaved":{"plain":12345.67,"amount":1234.5},"duplicated":{"plain":12345.67,"amount":1234.5},)"
      R"("defaulted":{"plain":2.5,"amount":1.25})";
  // Only the shown texts differ by locale. A stored 0 shows as 0, or with two decimals for amount.
  // A missing number shows empty. 12345.67 and 1234.5 show with the locale's decimal sign and, for
  // amount, its grouping.
  EXPECT_EQ(run.output, R"({"en-US":{)" + same_everywhere +
                            R"("zeroShown":{"plain":"0","amount":"0.00"},"missingShown":{"plain":"","amount":""},)"
                            R"("shown":{"plain":"12345.67","amount":"1,234.50"},)" +
                            kept + R"(},"id-ID":{)" + same_everywhere +
                            R"("zeroShown":{"plain":"0","amount":"0,00"},"missingShown":{"plain":"","amount":""},)"
                            R"("shown":{"plain":"12345,67","amount":"1.234,50"},)" +
                            kept + "}}\n");
}

// The injected option's text comes from a non-empty tableField, else the select list's second
// entry. An empty tableField falls through, a select of id alone uses the field's own name, and a
// non-string second entry gives an empty key.
TEST(LoadFieldsJs, DisplayKeyOfInjectedOption) {
  struct Case {
    JsonObject data_source;
    JsonValue table_field;
    std::string key;
  };
  const Case cases[] = {
      {{{"type", "api"}, {"select", A{"id", "label"}}}, json_null(), "label"},
      {{{"type", "api"}, {"select", A{"id", "label"}}}, "shown", "shown"},
      {{{"type", "api"}, {"select", A{"id", "label"}}}, "", "label"},
      {{{"type", "api"}, {"select", A{"id"}}}, json_null(), "cust_id"},
      {{{"type", "api"}, {"select", A{"id", 2}}}, json_null(), ""},
  };
  for (const auto& c : cases) {
    const A fields{
        O{{"name", "cust_id"}, {"type", "select"}, {"dataSource", c.data_source}, {"tableField", c.table_field}}};
    const std::string js = generate_load_fields_js(fields, "id");
    EXPECT_NE(js.find("new Option(item['" + c.key + "'] || '', item['cust_id'], true, true);"), std::string::npos)
        << js;
  }
}

TEST(DefaultValuesJs, AddModeStatements) {
  const A fields{
      O{{"name", "note"}, {"defaultValue", "Jum'at"}},
      O{{"name", "empty"}, {"defaultValue", nullptr}},
      O{{"name", "qty"}, {"type", "number"}, {"defaultValue", 5}},
      O{{"name", "on_date"}, {"type", "date"}, {"defaultValue", "today"}},
      O{{"name", "fixed"}, {"type", "date"}, {"defaultValue", "2024-01-01"}},
      O{{"name", "no_date"}, {"type", "date"}},
      O{{"name", "cust"},
        {"type", "select"},
        {"dataSource", O{{"type", "api"}}},
        {"defaultValue", O{{"value", "C'1]"}, {"text", "Cust"}}}},
      O{{"name", "cust2"}, {"type", "select"}, {"dataSource", O{{"type", "api"}}}, {"defaultValue", O{{"value", 7}}}},
      O{{"name", "cust3"}, {"type", "select"}, {"dataSource", O{{"type", "api"}}}, {"defaultValue", "x"}},
      O{{"name", "is_active"}, {"type", "checkbox"}},
      O{{"name", "is_tax"}, {"type", "checkbox"}, {"defaultValue", 0}, {"checkboxText", O{{"unchecked", "No'pe"}}}},
      O{{"name", "code"}, {"type", "checkbox"}, {"defaultValue", O{{"source", "idgen"}}}},
      O{{"name", "hid"}, {"type", "checkbox"}, {"editorMode", "hidden"}},
      "junk",
  };
  // A null default, a date without one, the hidden field, the non-object entry and a checkbox
  // whose default is an idgen object write nothing. Numbers are written as strings through the
  // separator swap, and dates, today included, go through flatpickr when present. An api select
  // with a value object selects an existing option or injects one, quoting 7 as '7' with empty
  // text when none is given. A plain string default just sets the value. A checkbox without a
  // default is checked with the label Active, and 0 unchecks it with its unchecked text.
  EXPECT_EQ(generate_default_values_js(fields),
            R"(    $('#note').val('Jum\'at');
    $('#qty').val('5'.replace('.', DECIMAL_SEP));
    (function () {
        var fpEl = document.getElementById('on-date');
        var defVal = )" +
                std::string(TODAY_DATE_EXPR) +
                R"(;
        if (fpEl && fpEl._flatpickr) fpEl._flatpickr.setDate(defVal);
        else $('#on-date').val(defVal);
    })();
    (function () {
        var fpEl = document.getElementById('fixed');
        var defVal = '2024-01-01';
        if (fpEl && fpEl._flatpickr) fpEl._flatpickr.setDate(defVal);
        else $('#fixed').val(defVal);
    })();
    if ($('#cust').find('option').filter(function () { return this.value === 'C\'1]'; }).length > 0) {
        $('#cust').val('C\'1]').trigger('change');
    } else {
        var defOpt = new Option('Cust', 'C\'1]', true, true);
        defOpt.setAttribute('data-injected', '1');
        $('#cust').append(defOpt).trigger('change');
    }
    if ($('#cust2').find('option').filter(function () { return this.value === '7'; }).length > 0) {
        $('#cust2').val('7').trigger('change');
    } else {
        var defOpt = new Option('', '7', true, true);
        defOpt.setAttribute('data-injected', '1');
        $('#cust2').append(defOpt).trigger('change');
    }
    $('#cust3').val('x').trigger('change');
    $('#is-active').prop('checked', true);
    $('#is-active-label').text('Active');
    $('#is-tax').prop('checked', false);
    $('#is-tax-label').text('No\'pe');)");
  EXPECT_EQ(generate_default_values_js({}), "");
}

// A duplicate copies neither the key nor a generated number (the service gives the copy its
// own), keeps a stored 0, and suffixes unique values.
TEST(DuplicateFieldsJs, CopiesWithoutKeyAndSuffixesUniqueValues) {
  // The hidden field and the idgen order_no are left out, and no key line is written. Only a
  // unique of boolean true adds -COPY, here to code and to on_date, the date set directly rather
  // than through flatpickr. The string true, the unique select and the unique checkbox are copied
  // as loaded. Currency without decimalPlaces formats with 0.
  const A fields{
      O{{"name", "secret"}, {"editorMode", "hidden"}, {"unique", true}},
      O{{"name", "code"}, {"unique", true}},
      O{{"name", "ref"}, {"unique", "true"}},
      O{{"name", "on_date"}, {"type", "date"}, {"unique", true}},
      O{{"name", "total"}, {"type", "number"}, {"format", "currency"}},
      O{{"name", "order_no"}, {"unique", true}, {"defaultValue", O{{"source", "idgen"}, {"reserve", true}}}},
      O{{"name", "status"}, {"type", "select"}, {"unique", true}},
      O{{"name", "flag"}, {"type", "checkbox"}, {"unique", true}, {"checkboxText", O{{"checked", "It's on"}}}},
      O{{"name", "cust"}, {"type", "select"}, {"dataSource", O{{"type", "api"}, {"select", A{"id", "ignored"}}}}},
      "junk",
  };
  // The api select's injection text is built with cust for all three arguments, so the select
  // list's second entry plays no part. That text has no trailing newline, hence the one added
  // after it.
  EXPECT_EQ(generate_duplicate_fields_js(fields),
            R"(                $('#code').val((item['code'] || '') + '-COPY');
                $('#ref').val(item['ref'] || '');
                $('#on-date').val((item['on_date'] || '') + '-COPY');
                $('#total').val(item['total'] == null || item['total'] === '' ? '' : formatCurrency(item['total'], 0));
                $('#status').val(item['status'] || '').trigger('change');
                $('#flag').prop('checked', item['flag']);
                $('#flag-label').text(item['flag'] ? 'It\'s on' : 'Inactive');
)" + option_injection_js("cust", "cust", "cust") +
                R"(
                $('#').val(item[''] || '');)");
  EXPECT_EQ(generate_duplicate_fields_js({}), "");
}

}  // namespace
}  // namespace mivora
