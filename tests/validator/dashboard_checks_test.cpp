// Dashboard pages (keys, data sources, grid) and their widgets.

#include "validator_test_support.h"

namespace mivora::testing {
namespace {

// A bar widget with every member the checks require: an id, a type, a title, a dataSource that
// names the page's "sales" source, an engine and the chart axis fields. Most failing widgets below
// are this widget with a few members overridden.
const std::string GOOD_WIDGET =
    R"({"widgetId":"w","widgetType":"bar","title":"T","dataSource":"sales","chartEngine":"apexcharts",
        "chart":{"xField":"m","yField":"v"}})";

// A dashboard page "d" with one data source "sales" and one column holding `widgets`;
// `page_members` replace or add page members (they come last, so they win).
std::string dashboard(const std::string& widgets, const std::string& page_members = "") {
  // `page_members` is spliced in right after the rows array and right before the page's closing
  // brace, so it must be complete "key":value text with no trailing comma.
  return R"([{"pageId":"d","pageType":"dashboard","pageTitle":"Sales","dataSources":{"sales":{"url":"/api/sales"}},
             "rows":[{"columns":[{"colSpan":{"md":6},"widgets":)" +
         widgets + "}]}]" + (page_members.empty() ? "" : "," + page_members) + "}]";
}

// `widgets` takes a JSON array text and puts it in the single column of page "d"; `widget` wraps
// one widget in that array.
ValidationResult widgets(const std::string& list) { return validate_pages_json(dashboard(list)); }
ValidationResult widget(const std::string& w) { return widgets("[" + w + "]"); }

// GOOD_WIDGET with `members` merged over it (later duplicate keys win in the reader).
std::string good_widget_with(const std::string& members) {
  // Cuts the closing brace off GOOD_WIDGET and appends `members`. For example,
  // good_widget_with(R"("widgetId":3)") ends in ...}},"widgetId":3}, so the later widgetId
  // replaces "w".
  return GOOD_WIDGET.substr(0, GOOD_WIDGET.size() - 1) + "," + members + "}";
}

// The label the validator puts in front of messages about the first widget of page "d" (row 0,
// column 0, widget 0).
const std::string W = "[d].rows[0].columns[0].widgets[0]";

// This page is the baseline the other cases change: built from GOOD_WIDGET, it gives neither
// errors nor warnings.
TEST(DashboardChecks, ValidPageHasNoMessages) {
  ValidationResult r = widget(GOOD_WIDGET);
  EXPECT_TRUE(r.errors.empty()) << r.errors.front();
  EXPECT_TRUE(r.warnings.empty());
}

TEST(DashboardChecks, PageMessageTable) {
  // Each case holds a name, a whole pages array, the expected errors and the expected warnings.
  // "Sales_Board" passes the general pageId pattern but not the dashboard one, which bans
  // uppercase and underscores. CRUD-only keys are reported in a fixed list order ('fields' before
  // 'features', whatever the input order), while unknown keys go into one sorted warning. With no
  // dataSources, widget references are not looked up. A single row or column can report several
  // problems at once.
  const std::vector<MessageCase> cases = {
      {"pageId accepted by the general pattern only",
       R"([{"pageId":"Sales_Board","pageType":"dashboard","pageTitle":"S","dataSources":{"s":{"url":"/x"}},"rows":[]}])",
       {"[Sales_Board] pageId 'Sales_Board' is invalid for pageType='dashboard'. Must match pattern ^[a-z][a-z0-9-]*$ "
        "(lowercase letters, digits, hyphen; underscore not allowed because pageId becomes the output HTML filename).",
        "[Sales_Board].rows must contain at least 1 row for pageType='dashboard'"},
       {}},
      {"no pageId",
       R"([{"pageType":"dashboard","pageTitle":"S","dataSources":{"s":{"url":"/x"}}}])",
       {"[page[0]] pageId must be provided", "[page[0]] rows must be provided for pageType='dashboard'"},
       {}},
      {"numeric pageId",
       R"([{"pageId":5,"pageType":"dashboard","pageTitle":"S","dataSources":{"s":{"url":"/x"}},"rows":7}])",
       {"[page[0]] pageId must be a string, got int", "[page[0]].rows must be an array, got int"},
       {}},
      {"blank title",
       dashboard("[" + GOOD_WIDGET + "]", R"("pageTitle":"  ")"),
       {"[d] pageTitle must be a non-empty string"},
       {}},
      {"CRUD-only keys in list order, unknown keys sorted",
       dashboard("[" + GOOD_WIDGET + "]",
                 R"("features":1,"fields":null,"zeta":1,"\u00e9b\u00e8ne":0,"Alpha":2,"beta":3)"),
       {"[d] field 'fields' is not valid for pageType='dashboard' (CRUD-only field).",
        "[d] field 'features' is not valid for pageType='dashboard' (CRUD-only field)."},
       // Byte order: a UTF-8 lead byte sorts after every ASCII letter.
       {"[d] contains fields not recognized for pageType='dashboard': Alpha, beta, zeta, \u00e9b\u00e8ne. These will "
        "be "
        "ignored by the generator."}},
      {"dataSources missing: widget references are not checked",
       R"([{"pageId":"d","pageType":"dashboard","pageTitle":"T","rows":[{"columns":[{"colSpan":{"md":6},"widgets":[)" +
           good_widget_with(R"("dataSource":"elsewhere")") + "]}]}]}]",
       {"[d] dataSources must be provided for pageType='dashboard'"},
       {}},
      {"dataSources as an empty array",
       dashboard("[" + good_widget_with(R"("dataSource":"x")") + "]", R"("dataSources":[])"),
       {"[d].dataSources must be an object (mapping name -> config), got list"},
       {}},
      {"dataSources empty",
       dashboard("[" + GOOD_WIDGET + "]", R"("dataSources":{})"),
       {"[d].dataSources must contain at least 1 entry for pageType='dashboard'"},
       {}},
      {"data source entries",
       dashboard(
           "[" + good_widget_with(R"("dataSource":"seven")") + "]",
           R"("dataSources":{"  ":{"url":"/x"},"seven":7,"a":{"url":" "},"b":{"url":"/b","method":"get","body":{}},
                     "c":{"url":"/c","body":{}},"e":{"url":0,"method":null,"body":null},"f":{"url":"/f","method":"POST","body":{}}})"),
       {"[d].dataSources key must be a non-empty string, got '  '", "[d].dataSources.seven must be an object, got int",
        "[d].dataSources.a.url must be a non-empty string",
        "[d].dataSources.b.method 'get' is invalid. Valid methods: GET, POST", "[d].dataSources.e.url must be provided",
        "[d].dataSources.e.method must be a string, got NoneType",
        "[d].dataSources.e.body must be an object, got NoneType"},
       {"[d].dataSources.c.body is set but method is 'GET'; body will be ignored by the runtime fetch."}},
      {"unknown data source names the sorted list",
       dashboard("[" + good_widget_with(R"("dataSource":"nope")") + "]",
                 R"("dataSources":{"zed":{"url":"/z"},"Abc":{"url":"/a"},"sales":{"url":"/s"}})"),
       {W + ".dataSource 'nope' is not found in page.dataSources. Available: Abc, sales, zed"},
       {}},
      {"rows and columns",
       dashboard("[" + GOOD_WIDGET + "]",
                 R"("rows":[5,{"gap":16},{"gap":null,"columns":{}},{"columns":[]},{"columns":[null,{"widgets":[]},
                    {"colSpan":[],"widgets":{}},{"colSpan":{},"widgets":null}]}])"),
       {"[d].rows[0] must be an object, got int", "[d].rows[1].gap must be a string when provided",
        "[d].rows[1].columns must be provided", "[d].rows[2].columns must be an array, got dict",
        "[d].rows[3].columns must contain at least 1 column", "[d].rows[4].columns[0] must be an object, got NoneType",
        "[d].rows[4].columns[1].colSpan must be provided",
        "[d].rows[4].columns[1].widgets must contain at least 1 widget",
        "[d].rows[4].columns[2].colSpan must be an object (breakpoint -> int), got list",
        "[d].rows[4].columns[2].widgets must be an array, got dict",
        "[d].rows[4].columns[3].colSpan must contain at least 1 breakpoint entry",
        "[d].rows[4].columns[3].widgets must be provided"},
       {}},
      {"colSpan values",
       dashboard(
           "[" + GOOD_WIDGET + "]",
           R"("rows":[{"columns":[{"colSpan":{"md":0,"lg":12.0,"MD":99,"sm":true,"xl":-2,"base":12,"xxl":1},"widgets":[)" +
               GOOD_WIDGET + "]}]}]"),
       {"[d].rows[0].columns[0].colSpan.md must be between 1 and 12, got 0",
        "[d].rows[0].columns[0].colSpan.lg must be an integer between 1 and 12, got float",
        "[d].rows[0].columns[0].colSpan.MD is not a valid breakpoint. Valid breakpoints: base, sm, md, lg, xl, xxl",
        "[d].rows[0].columns[0].colSpan.sm must be an integer between 1 and 12, got bool",
        "[d].rows[0].columns[0].colSpan.xl must be between 1 and 12, got -2"},
       {}},
  };
  // These inputs are whole page arrays, so they go to validate_pages_json directly rather than
  // through `widgets`.
  for (const auto& c : cases) expect_messages(validate_pages_json(c.input), c);
}

// A CRUD-only key on a dashboard gives only the not-valid message. The CRUD check on displayField
// does not run here, whereas it warns about 'x' in ValidateCommand.WarningsOnlyIsValid.
TEST(DashboardChecks, DashboardPagesSkipTheCrudRules) {
  ValidationResult r = validate_pages_json(dashboard("[" + GOOD_WIDGET + "]", R"("displayField":"x")"));
  EXPECT_EQ(r.errors, Messages{"[d] field 'displayField' is not valid for pageType='dashboard' (CRUD-only field)."});
  EXPECT_TRUE(r.warnings.empty());
}

TEST(WidgetChecks, MessageTable) {
  // The chartEngine messages list 'apexcharts' before 'amcharts', the reverse of the catalog's
  // chartEngines list.
  const std::string engines = "Allowed values: 'apexcharts', 'amcharts'.";
  // Worth noting among the cases: an invalid widgetId is not recorded, so a second 'Sales' gets
  // the invalid message again instead of a duplicate message. Duplicates name the label of the
  // first occurrence. A non-string widgetType is printed compactly ('true', '[1,2]', '5'). A chart
  // that is not an object ends the chart checks, but chartEngine is still checked. Deprecated
  // chart keys come before removed ones, in a fixed order rather than the input's order
  // (yAxisSuffix comes first in the input but is reported last).
  const std::vector<MessageCase> cases = {
      {"a widget that is not an object gives one message", "[null]", {W + " must be an object, got NoneType"}, {}},
      {"bar without id, engine or chart",
       R"([{"widgetType":"bar","title":"T","dataSource":"sales"}])",
       {W + ".widgetId must be provided", W + ".chart must be provided for widgetType='bar'",
        "Widget '?' (widgetType: bar) requires field 'chartEngine'. " + engines},
       {}},
      {"invalid widgetId is not registered",
       "[" + good_widget_with(R"("widgetId":"Sales")") + "," + good_widget_with(R"("widgetId":"Sales")") + "]",
       {W + ".widgetId 'Sales' is invalid. Must match pattern ^[a-z][a-z0-9_-]*$ (lowercase letters, digits, hyphen, "
            "underscore; must start with a letter).",
        "[d].rows[0].columns[0].widgets[1].widgetId 'Sales' is invalid. Must match pattern ^[a-z][a-z0-9_-]*$ "
        "(lowercase letters, digits, hyphen, underscore; must start with a letter)."},
       {}},
      {"duplicate widgetId names the first label",
       "[" + GOOD_WIDGET + "," + GOOD_WIDGET + "," + GOOD_WIDGET + "]",
       {"[d].rows[0].columns[0].widgets[1].widgetId 'w' is duplicated; first defined at " + W +
            ". widgetId must be unique within a single dashboard page.",
        "[d].rows[0].columns[0].widgets[2].widgetId 'w' is duplicated; first defined at " + W +
            ". widgetId must be unique within a single dashboard page."},
       {}},
      {"numeric widgetId",
       "[" + good_widget_with(R"("widgetId":3)") + "]",
       {W + ".widgetId must be a string, got int"},
       {}},
      {"widgetType true",
       "[" + good_widget_with(R"("widgetType":true)") + "]",
       {W + ".widgetType 'true' is invalid. Valid types: column, bar, pie, area, mini-bar, progress, list"},
       {}},
      {"widgetType array written compactly",
       "[" + good_widget_with(R"("widgetType":[1,2])") + "]",
       {W + ".widgetType '[1,2]' is invalid. Valid types: column, bar, pie, area, mini-bar, progress, list"},
       {}},
      {"empty widgetType",
       "[" + good_widget_with(R"("widgetType":"")") + "]",
       {W + ".widgetType must be provided"},
       {}},
      {"Bar",
       "[" + good_widget_with(R"("widgetType":"Bar")") + "]",
       {W + ".widgetType 'Bar' is invalid. Valid types: column, bar, pie, area, mini-bar, progress, list"},
       {}},
      {"removed donut type: no chart requirements, but shape is not supported",
       R"([{"widgetId":"w","widgetType":"donut","title":"T","dataSource":"sales","chart":{"shape":"donut"}}])",
       {"Widget 'w' uses removed widgetType 'donut'. Use widgetType 'pie' with chart.shape='donut' instead. For "
        "inner-radius control, set chart.innerRadius (e.g., '50%').",
        "Widget 'w' (widgetType: donut) does not support 'chart.shape'. Field is only valid for widgetType 'pie'."},
       {}},
      {"mini-bar needs no axis fields",
       R"([{"widgetId":"w","widgetType":"mini-bar","title":"T","dataSource":"sales","chartEngine":"amcharts","chart":{}}])",
       {},
       {}},
      {"title, subtitle, display, dataSource kinds",
       "[" + good_widget_with(R"("title":false,"subtitle":3,"display":"x","dataSource":5)") + "]",
       {W + ".title must be a string, got bool", W + ".subtitle must be a string when provided, got int",
        W + ".dataSource must be a string, got int", W + ".display must be an object when provided, got str"},
       {}},
      {"blank title and missing data source",
       "[" + good_widget_with(R"("title":"\t","subtitle":null,"dataSource":"")") + "]",
       {W + ".title must be a non-empty string", W + ".dataSource must be provided"},
       {}},
      {"chart that is not an object ends the chart checks",
       "[" + good_widget_with(R"("chart":"x","chartEngine":" amcharts")") + "]",
       {W + ".chart must be an object, got str", "Widget 'w' has invalid chartEngine ' amcharts'. " + engines},
       {}},
      {"blank and numeric engines",
       "[" + good_widget_with(R"("chartEngine":"  ")") + "," + good_widget_with(R"("widgetId":"v","chartEngine":1)") +
           "]",
       {"Widget 'w' (widgetType: bar) requires field 'chartEngine'. " + engines,
        "Widget 'v' has invalid chartEngine value of type int. " + engines},
       {}},
      {"list widgets and chartEngine",
       R"([{"widgetId":"a","widgetType":"list","title":"T","dataSource":"sales","chartEngine":null},
           {"widgetId":"b","widgetType":"list","title":"T","dataSource":"sales","chartEngine":"apexcharts"}])",
       {"Widget 'b' (widgetType: list) does not support 'chartEngine'. Remove the field for non-chart widget types."},
       {}},
      {"deprecated then removed chart keys, in table order",
       "[" +
           good_widget_with(
               R"("chart":{"yAxisSuffix":"%","xField":"m","yField":"v","tooltipPrefix":"Rp","orientation":"h","library":"x"})") +
           "]",
       {"Widget 'w' uses deprecated field 'chart.library'. Move the value to top-level 'chartEngine' field. Example: "
        "change 'chart.library: amcharts' to 'chartEngine: amcharts' (sibling of widgetType).",
        "Widget 'w' uses deprecated field 'chart.orientation'. Use widgetType 'column' for vertical bars or 'bar' for "
        "horizontal bars instead.",
        "Widget 'w' uses removed chart field 'chart.tooltipPrefix'. Use 'chart.format.tooltip.prefix' instead. "
        "Example: "
        "change 'chart.tooltipPrefix: \"Rp \"' to 'chart.format.tooltip.prefix: \"Rp \"'.",
        "Widget 'w' uses removed chart field 'chart.yAxisSuffix'. Use 'chart.format.yAxis.suffix' instead. Example: "
        "change 'chart.yAxisSuffix: \"Rp \"' to 'chart.format.yAxis.suffix: \"Rp \"'."},
       {}},
      {"removed keys are checked even when widgetType is not a string",
       "[" + good_widget_with(R"("widgetType":5,"chart":{"xAxisSuffix":null})") + "]",
       {W + ".widgetType '5' is invalid. Valid types: column, bar, pie, area, mini-bar, progress, list",
        "Widget 'w' uses removed chart field 'chart.xAxisSuffix'. Use 'chart.format.xAxis.suffix' instead. Example: "
        "change 'chart.xAxisSuffix: \"Rp \"' to 'chart.format.xAxis.suffix: \"Rp \"'."},
       {}},
      {"axis fields",
       "[" + good_widget_with(R"("chart":{"xField":"","yField":0})") + "]",
       {W + ".chart.xField must be provided for widgetType='bar'",
        W + ".chart.yField must be provided for widgetType='bar'"},
       {}},
  };
  // Each case input is a widget array, placed into page "d" by `widgets`.
  for (const auto& c : cases) expect_messages(widgets(c.input), c);
}

TEST(WidgetChecks, PieShapes) {
  const std::string allowed = "['donut', 'pie', 'semi-donut', 'semi-pie']";
  // `shape` and `engine` are raw JSON text: "\" \"" is a string holding one space and "true" is a
  // boolean. An empty `shape` leaves chart.shape out, and the engine defaults to amcharts.
  auto pie = [](const std::string& shape, const std::string& engine = "\"amcharts\"") {
    return widget(R"({"widgetId":"w","widgetType":"pie","title":"T","dataSource":"sales","chartEngine":)" + engine +
                  R"(,"chart":{"xField":"a","yField":"b")" + (shape.empty() ? "" : ",\"shape\":" + shape) + "}}");
  };
  // A missing shape and a blank shape give the same "requires" message.
  EXPECT_EQ(pie("").errors,
            Messages{"Widget 'w' (widgetType: pie) requires chart.shape. Allowed values: " + allowed + "."});
  EXPECT_EQ(pie("\" \"").errors,
            Messages{"Widget 'w' (widgetType: pie) requires chart.shape. Allowed values: " + allowed + "."});
  // In these messages a boolean shape prints as 'True' or 'False', and a number prints as its
  // digits.
  EXPECT_EQ(pie("true").errors,
            Messages{"Widget 'w' has invalid chart.shape 'True'. Allowed values: " + allowed + "."});
  EXPECT_EQ(pie("false").errors,
            Messages{"Widget 'w' has invalid chart.shape 'False'. Allowed values: " + allowed + "."});
  EXPECT_EQ(pie("3").errors, Messages{"Widget 'w' has invalid chart.shape '3'. Allowed values: " + allowed + "."});
  // Shape names are matched case-sensitively, so "Donut" is rejected.
  EXPECT_EQ(pie("\"Donut\"").errors,
            Messages{"Widget 'w' has invalid chart.shape 'Donut'. Allowed values: " + allowed + "."});

  // semi-donut with apexcharts is still valid and only warns that it falls back to 'donut'.
  // semi-pie falls back to 'pie', and with amcharts neither shape warns.
  ValidationResult semi = pie("\"semi-donut\"", "\"apexcharts\"");
  EXPECT_TRUE(semi.is_valid);
  EXPECT_EQ(semi.warnings,
            Messages{"Widget 'w' uses chart.shape='semi-donut' with chartEngine='apexcharts'. ApexCharts "
                     "does not natively support semi-circle pie; runtime will fallback to 'donut'. Use "
                     "chartEngine='amcharts' for native semi-circle support."});
  EXPECT_EQ(pie("\"semi-pie\"", "\"apexcharts\"").warnings.at(0).find("fallback to 'pie'") != std::string::npos, true);
  EXPECT_TRUE(pie("\"semi-pie\"").warnings.empty());

  // Only the presence of chart.shape is checked on a bar: even a null value gives the
  // not-supported error.
  ValidationResult bar_shape = widget(good_widget_with(R"("chart":{"xField":"a","yField":"b","shape":null})"));
  EXPECT_EQ(
      bar_shape.errors,
      Messages{
          "Widget 'w' (widgetType: bar) does not support 'chart.shape'. Field is only valid for widgetType 'pie'."});
}

TEST(WidgetChecks, ChartFormat) {
  // The list variant leaves out chartEngine, because list widgets reject that field; `format` is
  // inserted as raw JSON text for chart.format.
  auto with_format = [](const std::string& format, const std::string& type = "bar") {
    return widget(R"({"widgetId":"w","widgetType":")" + type + R"(","title":"T","dataSource":"sales")" +
                  (type == "list" ? std::string() : R"(,"chartEngine":"amcharts")") +
                  R"(,"chart":{"xField":"a","yField":"b","format":)" + format + "}}");
  };
  // An unknown location is only a warning, and its contents are not checked: decimalPlaces 99
  // gives no error.
  const MessageCase legend = {"unknown location",
                              R"({"legend":{"decimalPlaces":99}})",
                              {},
                              {W + ".chart.format.legend is an unknown format location and will be ignored. Allowed "
                                   "locations: dataLabel, tooltip, xAxis, yAxis"}};
  expect_messages(with_format(legend.input), legend);

  // Errors follow member order: tooltip before yAxis before xAxis. A float decimalPlaces reports
  // its kind, while 21 (one past the maximum of 20) reports its value. The unknown key 'currency'
  // is only a warning.
  const MessageCase tooltip = {
      "tooltip keys in member order",
      R"({"tooltip":{"decimalPlaces":2.5,"currency":"IDR","prefix":null},"yAxis":{"decimalPlaces":21,"suffix":"%"},"xAxis":[]})",
      {W + ".chart.format.tooltip.decimalPlaces must be an integer between 0 and 20, got float",
       W + ".chart.format.tooltip.prefix must be a string when provided, got NoneType",
       W + ".chart.format.yAxis.decimalPlaces must be an integer between 0 and 20, got 21",
       W + ".chart.format.xAxis must be an object when provided, got list"},
      {W + ".chart.format.tooltip has unknown key 'currency' and will be ignored. Allowed keys: ['decimalPlaces', "
           "'prefix', 'suffix']."}};
  expect_messages(with_format(tooltip.input), tooltip);

  // A format that is present but null is an error, unlike a missing format.
  EXPECT_EQ(with_format("null").errors, Messages{W + ".chart.format must be an object when provided, got NoneType"});
  // On a list widget, chart.format is refused whatever it holds.
  EXPECT_EQ(with_format(R"({"legend":1})", "list").errors,
            Messages{"Widget 'w' (widgetType: list) does not support 'chart.format'. Remove the field for non-chart "
                     "widget types."});
}

TEST(WidgetChecks, WidgetIdsAreUniquePerPageOnly) {
  const std::string d = dashboard("[" + GOOD_WIDGET + "]");  // "[{…}]"
  std::string e = d;
  // The search text "pageId":"d" is 12 characters (8 + 1 + 3), so exactly that member is rewritten
  // to "e".
  e.replace(e.find("\"pageId\":\"d\""), 12, "\"pageId\":\"e\"");
  // Drops the final ']' of `d` and the leading '[' of `e` and joins them with a comma, giving one
  // array of two pages that each hold widget 'w'.
  const std::string both = d.substr(0, d.size() - 1) + "," + e.substr(1);
  ValidationResult r = validate_pages_json(both);
  EXPECT_TRUE(r.errors.empty()) << r.errors.front();
}

// Page-level warnings (unknown members, then data sources) come before widget-level ones (shape
// fallback, then format). The data source body with no method is treated as GET, which gives the
// body warning.
TEST(WidgetChecks, WarningOrderOfAPage) {
  ValidationResult r = validate_pages_json(dashboard(
      R"([{"widgetId":"w","widgetType":"pie","title":"T","dataSource":"sales","chartEngine":"apexcharts",
           "chart":{"xField":"a","yField":"b","shape":"semi-pie","format":{"legend":{}}}}])",
      R"("extra":1,"dataSources":{"sales":{"url":"/s","body":{}}})"));
  EXPECT_TRUE(r.is_valid);
  // ASSERT, so that the indexed checks below never read past the end of `warnings`.
  ASSERT_EQ(r.warnings.size(), 4u);
  EXPECT_TRUE(r.warnings[0].starts_with("[d] contains fields not recognized"));
  EXPECT_TRUE(r.warnings[1].starts_with("[d].dataSources.sales.body is set"));
  EXPECT_TRUE(r.warnings[2].starts_with("Widget 'w' uses chart.shape='semi-pie'"));
  EXPECT_TRUE(r.warnings[3].starts_with(W + ".chart.format.legend is an unknown format location"));
}

}  // namespace
}  // namespace mivora::testing
