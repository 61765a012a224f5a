// Pieces 2 to 6 of a section script: the row state, drawing the items table, and adding,
// removing and editing rows (with the calculated columns of a row kept up to date).

#include <optional>
#include <string_view>

#include "generators/detail_script_parts.h"

namespace mivora::detail_section {

namespace {

std::string_view trim(std::string_view s) {
  const char* blanks = " \t\n\r\f\v";
  const std::size_t begin = s.find_first_not_of(blanks);
  if (begin == std::string_view::npos) return {};
  const std::size_t end = s.find_last_not_of(blanks);
  return s.substr(begin, end - begin + 1);
}

// Only a product of two fields of the same row is supported ("qty * unit_price").
struct Product {
  std::string_view left;
  std::string_view right;
};

std::optional<Product> split_product(std::string_view formula) {
  constexpr std::string_view kTimes = " * ";
  const std::size_t first = formula.find(kTimes);
  if (first == std::string_view::npos) return std::nullopt;
  if (formula.find(kTimes, first + kTimes.size()) != std::string_view::npos) return std::nullopt;
  return Product{trim(formula.substr(0, first)), trim(formula.substr(first + kTimes.size()))};
}

// The value a new row starts with for a field.
void add_row_default(TextBuilder& b, const JsonValue& field) {
  const std::string_view type = text_member(field, "type");
  if (type == "checkbox") {
    b.add(truthy_member(field, "defaultValue") ? "true" : "false");
    return;
  }
  if (type == "number") {
    b.add('0');
    return;
  }
  const JsonValue& data_source = member_or_null(field, "dataSource");
  if (type == "select" && text_member_is(data_source, "type", "static")) {
    const std::span<const JsonValue> options = array_member(data_source, "options");
    b.add('\'', js_text(options.empty() ? std::string_view() : text_member(options[0], "value")), '\'');
    return;
  }
  b.add("''");
}

}  // namespace

void add_state(std::string& out, const ScriptContext& ctx) {
  TextBuilder(out).add("// ──── Detail State: ", js_comment(ctx.names.title), " ────\n");
  append_filled(out, "var @c@Items = [];\nvar @c@OriginalIds = [];\n", ctx.slots);
}

void add_render_table(std::string& out, const ScriptContext& ctx) {
  append_filled(out, R"JS(function render@P@Table() {
    var tbody = $('#@k@-body');
    tbody.empty();

    if (@c@Items.length === 0) {
        $('#@k@-empty').show();
        $('#@k@-footer').hide();
        return;
    }

    $('#@k@-empty').hide();
    $('#@k@-footer').show();

    @c@Items.forEach(function(item, index) {
        var row = '<tr>' +
)JS",
                ctx.slots);
  constexpr std::string_view indent = "                ";
  // Line numbers may come from a loaded record, so they are escaped like any back-end value.
  out += indent;
  out += "'<td class=\"text-center text-gray-500 fw-bold\">' + escapeHtml(item.line_number) + '</td>' +\n";
  bool has_dynamic_lookup = false;
  for (const JsonValue& field : ctx.fields) {
    out += indent;
    add_row_cell(out, ctx, field);
    out += '\n';
    if (is_dynamic_lookup(field)) has_dynamic_lookup = true;
  }
  out += indent;
  append_filled(
      out,
      ctx.style == MarkupStyle::Metronic
          ? R"JS('<td><button type="button" class="btn btn-icon btn-sm btn-light-danger" onclick="remove@P@Row(' + index + ')" title="Remove"><i class="ki-outline ki-trash fs-4"></i></button></td>' +
)JS"
          : R"JS('<td><button type="button" class="btn btn-sm btn-danger" onclick="remove@P@Row(' + index + ')" title="Remove">X</button></td>' +
)JS",
      ctx.slots);
  out += R"JS(            '</tr>';
        tbody.append(row);
    });)JS";
  // New select elements need Select2 after every draw.
  if (has_dynamic_lookup) append_filled(out, "\n    init@P@DynamicSelect2();", ctx.slots);
  out += "\n}\n";
}

void add_add_row(std::string& out, const ScriptContext& ctx) {
  append_filled(out, R"JS(function add@P@Row() {
    var lineNumber = @c@Items.length + 1;
    @c@Items.push({
)JS",
                ctx.slots);
  TextBuilder b(out);
  b.add("        ", property_name(ctx.names.primary_key), ": null,\n        line_number: lineNumber,\n");
  bool first = true;
  for (const JsonValue& field : ctx.fields) {
    b.add(first ? "        " : ",\n        ", text_member(field, "name"), ": ");
    add_row_default(b, field);
    first = false;
  }
  if (!first) out += '\n';
  append_filled(out, R"JS(    });
    render@P@Table();
    recalculate@P@Totals();
}
)JS",
                ctx.slots);
}

void add_remove_row(std::string& out, const ScriptContext& ctx) {
  append_filled(out, R"JS(function remove@P@Row(index) {
    @c@Items.splice(index, 1);
    @c@Items.forEach(function(item, i) { item.line_number = i + 1; });
    render@P@Table();
    recalculate@P@Totals();
}
)JS",
                ctx.slots);
}

void add_update_field(std::string& out, const ScriptContext& ctx) {
  append_filled(out, R"JS(function update@P@Field(index, field, value) {
    if (index < 0 || index >= @c@Items.length) return;
    @c@Items[index][field] = value;)JS",
                ctx.slots);
  for (const JsonValue& field : ctx.fields) {
    if (!truthy_member(field, "calculated")) continue;
    const std::optional<Product> product = split_product(text_member(field, "formula"));
    if (!product) continue;
    const std::string_view name = text_member(field, "name");
    const std::string_view c = ctx.names.camel;
    TextBuilder b(out);
    b.add("\n    if (field === '", js_text(product->left), "' || field === '", js_text(product->right), "') {");
    // The operands are free text of the formula, not checked names.
    b.add("\n        var _a = parseFloat(", c, "Items[index]", member_access(product->left), ") || 0;");
    b.add("\n        var _b = parseFloat(", c, "Items[index]", member_access(product->right), ") || 0;");
    b.add("\n        ", c, "Items[index].", name, " = _a * _b;");
    b.add("\n        // Update calculated cell in DOM");
    b.add("\n        var $row = $('#", ctx.names.kebab, "-body tr').eq(index);");
    // A read-only calculated field is a text cell; any other is an input the user can also
    // type in, which shows the new value as its own.
    b.add("\n        $row.find('.cell-", kebab(name), "').", truthy_member(field, "readonly") ? "text" : "val", '(',
          formatter_of(field), '(', c, "Items[index].", name, ", ", decimal_places(field), "));");
    b.add("\n    }");
  }
  append_filled(out, "\n    recalculate@P@Totals();\n}\n", ctx.slots);
}

}  // namespace mivora::detail_section
