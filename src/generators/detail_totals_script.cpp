// Pieces 7 to 13 of a section script: summary totals, and the functions through which the
// page moves a record's rows in and out (collect for saving, load, validate, clear, view
// mode) plus the Add Item binding.

#include <string_view>

#include "core/unicode_text.h"
#include "generators/detail_script_parts.h"

namespace mivora::detail_section {

namespace {

// Whether a field's `type` is "number". This decides both how its value is sent and how it is
// validated.
bool is_number_field(const JsonValue& field) { return text_member_is(field, "type", "number"); }

// The member a row sends for a field: numbers parsed (0 when unreadable), other values with
// the empty text for falsy ones.
void add_sent_value(TextBuilder& b, const JsonValue& field) {
  // The field name goes into the script as it is, as the member after "item.".
  const std::string_view name = text_member(field, "name");
  // For example, a number field "qty" gives "qty: parseFloat(item.qty) || 0", and a text field
  // "note" gives "note: item.note || ''".
  if (is_number_field(field)) b.add(name, ": parseFloat(item.", name, ") || 0");
  else b.add(name, ": item.", name, " || ''");
}

// The members of one collected row, one per line at twelve blanks, joined by ",\n".
void add_collected_members(std::string& out, const ScriptContext& ctx) {
  // Every field ends with ",\n", and line_number comes last with no comma, so the object literal
  // never has a trailing comma.
  TextBuilder b(out);
  for (const JsonValue& field : ctx.fields) {
    b.add("            ");
    add_sent_value(b, field);
    b.add(",\n");
  }
  b.add("            line_number: item.line_number\n");
}

}  // namespace

// totalItems is always computed. The quantity and grand-total sums are written only when their
// summary members name a non-empty text. Each sum's decimal places come from field_decimal_places
// for the named field.
void add_recalculate_totals(std::string& out, const ScriptContext& ctx) {
  const std::string_view c = ctx.names.camel;
  const std::string_view k = ctx.names.kebab;
  const JsonValue& summary = member_or_null(ctx.detail, "summary");
  append_filled(out, "function recalculate@P@Totals() {\n    var totalItems = @c@Items.length;\n", ctx.slots);
  TextBuilder b(out);
  const std::string_view qty = text_member(summary, "totalQtyField");
  if (!qty.empty()) {
    const std::int64_t dp = field_decimal_places(ctx.fields, qty);
    b.add("    var totalQty = 0;\n");
    // An unreadable or missing value adds 0 to the sum instead of turning totalQty into NaN.
    b.add("    ", c, "Items.forEach(function(item) { totalQty += parseFloat(item", member_access(qty), ") || 0; });\n");
    b.add("    $('#", k, "-summary-total-qty').text(formatNumber(totalQty, ", dp, "));\n");
  }
  const std::string_view grand = text_member(summary, "grandTotalField");
  if (!grand.empty()) {
    const std::int64_t dp = field_decimal_places(ctx.fields, grand);
    b.add("    var grandTotal = 0;\n");
    b.add("    ", c, "Items.forEach(function(item) { grandTotal += parseFloat(item", member_access(grand),
          ") || 0; });\n");
    // The grand total is always formatted with formatCurrency, whatever the field's own `format`
    // is.
    b.add("    $('#", k, "-summary-grand-total').text(formatCurrency(grandTotal, ", dp, "));\n");
    // The page's own record total; with several sections the last recalculation shows.
    b.add("    $('#footer-grand-total').text(formatCurrency(grandTotal, ", dp, "));\n");
  }
  // The count is written only when `totalItems` is truthy. The variable is declared in either
  // case.
  if (truthy_member(summary, "totalItems")) b.add("    $('#", k, "-summary-total-items').text(totalItems);\n");
  out += "}\n";
}

// Without isEdit, the function returns a plain array of rows. With isEdit, it returns {update,
// insert, delete}. Both modes build each row with the same members.
void add_collect_items(std::string& out, const ScriptContext& ctx) {
  // The rows' key is a back-end column, read and named the way any payload key is.
  const std::string pk = js_member_access(ctx.names.primary_key);
  // Keeps the P and c slots and adds pk, which is the accessor text for the section's primary key.
  const Slot pk_slots[] = {ctx.slots[0], ctx.slots[1], {"pk", pk}};
  append_filled(out, R"JS(function collect@P@Items(isEdit) {
    if (!isEdit) {
        // CREATE mode — flat array
        return @c@Items.map(function(item) {
            return {
)JS",
                pk_slots);
  add_collected_members(out, ctx);
  append_filled(out, R"JS(            };
        });
    }

    // UPDATE mode — split into update/insert/delete
    var updateItems = [];
    var insertItems = [];
    var currentIds = [];

    @c@Items.forEach(function(item) {
        var itemData = {
)JS",
                pk_slots);
  add_collected_members(out, ctx);
  // A row with a truthy key goes to update and keeps that key. A keyless row goes to insert.
  // Delete gets every original id that is no longer present. For example, with originals [1,2,3]
  // and rows keyed 1 and 3 plus one new row, the result is update 1 and 3, insert the new row, and
  // delete [{key: 2}].
  append_filled(out, R"JS(        };
        if (item@pk@) {
            itemData@pk@ = item@pk@;
            updateItems.push(itemData);
            currentIds.push(item@pk@);
        } else {
            insertItems.push(itemData);
        }
    });

    var deleteItems = @c@OriginalIds
        .filter(function(id) { return currentIds.indexOf(id) === -1; })
        .map(function(id) { return { )JS",
                pk_slots);
  // Delete entries use the same property name that was used to read the key, so the payload keys
  // stay consistent.
  append_js_property_name(out, ctx.names.primary_key);
  out += R"JS(: id }; });

    return { update: updateItems, insert: insertItems, delete: deleteItems };
}
)JS";
}

// Both arrays are emptied before the input is checked. For missing or non-array input, the
// function returns right there, before any rendering or recalculation.
void add_load_items(std::string& out, const ScriptContext& ctx) {
  const std::string pk = js_member_access(ctx.names.primary_key);
  const Slot pk_slots[] = {ctx.slots[0], ctx.slots[1], {"pk", pk}};
  append_filled(out, R"JS(function load@P@Items(dataArray) {
    @c@Items = [];
    @c@OriginalIds = [];
    if (!dataArray || !Array.isArray(dataArray)) return;

    dataArray.forEach(function(item, i) {
        @c@Items.push({
)JS",
                pk_slots);
  TextBuilder b(out);
  // A missing key becomes null. A missing line_number falls back to the 1-based position, so the
  // third row gets 3.
  b.add("            ", property_name(ctx.names.primary_key), ": item", pk, " || null,\n");
  b.add("            line_number: item.line_number || (i + 1)");
  for (const JsonValue& field : ctx.fields) {
    b.add(",\n            ");
    // Loaded values go through the same conversion as sent values, so numbers are already parsed
    // when they are stored.
    add_sent_value(b, field);
    // A dynamic lookup shows its stored caption until Select2 fetches the list.
    const std::string_view display = is_dynamic_lookup(field) ? dynamic_display_key(field) : std::string_view();
    // The caption member is added only for a dynamic lookup that has a non-empty display key.
    if (!display.empty()) b.add(",\n            ", property_name(display), ": item", member_access(display), " || ''");
  }
  // Only rows with a truthy key are recorded in OriginalIds. collect(true) compares against that
  // list to find deletions.
  append_filled(out, R"JS(
        });
        if (item@pk@) {
            @c@OriginalIds.push(item@pk@);
        }
    });

    render@P@Table();
    recalculate@P@Totals();
}
)JS",
                pk_slots);
}

void add_validate_items(std::string& out, const ScriptContext& ctx) {
  // The lowercased title goes into the message "At least 1 <title> must be added.".
  const std::string title = unicode_lower(ctx.names.title);
  append_filled(out, R"JS(function validate@P@Items() {
    if (@c@Items.length === 0) {
        showNotification('warning', 'Item Required', 'At least 1 )JS",
                ctx.slots);
  // The title is escaped for the single-quoted script string it is placed in.
  append_js_string_escaped(out, title, '\'');
  append_filled(out, R"JS( must be added.');
        return false;
    }

    var isValid = true;
    @c@Items.forEach(function(item, index) {
)JS",
                ctx.slots);
  TextBuilder b(out);
  for (const JsonValue& field : ctx.fields) {
    // Only fields whose `required` member is truthy get a check.
    if (!truthy_member(field, "required")) continue;
    const std::string_view n = text_member(field, "name");
    // The label is escaped once and used twice in each message.
    const ScriptText label = js_text(text_member(field, "label"));
    if (is_number_field(field)) {
      // A number fails when it is falsy or parses to 0 or less. For example, the text "0" is
      // truthy, but parseFloat gives 0, so it fails.
      b.add("        if (!item.", n, " || parseFloat(item.", n, ") <= 0) {\n");
      b.add("            showNotification('warning', '", label, " Required', 'Row ' + (index + 1) + ': ", label,
            " must be greater than 0.');\n");
    } else {
      b.add("        if (!item.", n, ") {\n");
      b.add("            showNotification('warning', '", label, " Required', 'Row ' + (index + 1) + ': Please fill in ",
            label, ".');\n");
    }
    // A failed check shows its notice and clears isValid, but the loop keeps going, so every
    // failing row and field is reported.
    b.add("            isValid = false;\n");
    b.add("        }\n");
  }
  out += R"JS(    });

    return isValid;
}
)JS";
}

// Empties the rows and the original ids, then redraws the table and totals. A later collect(true)
// will therefore report no deletions.
void add_clear_items(std::string& out, const ScriptContext& ctx) {
  append_filled(out, R"JS(function clear@P@Items() {
    @c@Items = [];
    @c@OriginalIds = [];
    render@P@Table();
    recalculate@P@Totals();
}
)JS",
                ctx.slots);
}

// This only affects elements that exist when it is called. Inputs and selects are disabled, and
// the delete buttons and Add Item button are hidden.
void add_apply_view_mode(std::string& out, const ScriptContext& ctx) {
  append_filled(out, R"JS(function apply@P@ViewMode() {
    $('#@k@-table input, #@k@-table select').prop('disabled', true);
    $('#@k@-table .btn-light-danger, #@k@-table .btn-danger').hide();
    $('#btn-add-@k@').hide();
}
)JS",
                ctx.slots);
}

// The click handler is bound once the document is ready, when the #btn-add-K button is in the
// page.
void add_add_button_binding(std::string& out, const ScriptContext& ctx) {
  append_filled(out, R"JS(// Event binding: Add Item button
$(document).ready(function() {
    $('#btn-add-@k@').on('click', function() {
        add@P@Row();
    });
});
)JS",
                ctx.slots);
}

}  // namespace mivora::detail_section
