/*
 * Checks how totals, subtotals, taxes and document boundaries are read from the printed lines of
 * invoices and receipts. Most tests walk a table: small pages of text become lines through
 * lines_of_pages or lines_of, the function under test reads them, and the result is flattened to a
 * string or a list and compared with the expected one. The describe overloads give bound figures
 * one spelling, so a single comparison covers the parsed value, the printed text and the line it
 * came from. The document tests compare a yes or no answer and the pages after which to cut. The
 * tables share no state between tests.
 */
#include "engine/documents/invoice_totals.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/engine/documents/invoice_lines.h"

namespace cw::documents {
namespace {

using testing::lines_of;
using testing::lines_of_pages;
using testing::Pages;

// A binding as text: "none", "ambiguous", or "value raw@position".
std::string describe(const Binding& binding) {
  // Ambiguity is ruled out before bound_of is asked, so a null below can only mean that nothing
  // bound. The tables rely on the two staying apart: "Total 100.00" and "Total 250.00" on two
  // pages must read "ambiguous", while a lone "Subtotal 100.00" must read "none".
  if (is_ambiguous(binding)) return std::string(Ambiguous::text);
  const Bound* bound = bound_of(binding);
  if (bound == nullptr) return "none";
  // The value comes out normalised and raw stays as printed, so "$ 1,234.56" on the second line
  // gives "1234.56 $ 1,234.56@1". Positions count from zero through all the pages and do not
  // restart: with one line on each of two pages, a figure on the second page is at @1.
  return bound->value.to_string() + " " + bound->raw + "@" + std::to_string(bound->position);
}

// printed_totals, find_subtotals and find_taxes hand out plain Bound figures. Wrapping one in a
// Binding sends it through the overload above, so the expected strings of those tests follow the
// same format as the totals.
std::string describe(const Bound& bound) { return describe(Binding(bound)); }

// An empty optional means "no ceiling" to the tables below, so a text given here has to be one
// that Decimal::from_text can read; otherwise a ceiling row would no longer test a ceiling.
std::optional<Decimal> money(const char* text) { return Decimal::from_text(text); }

// One row for find_total: the printed pages, the flag passed with them, and the binding expected
// back as describe spells it.
struct TotalCase {
  const char* what;
  // The outer list holds pages and the inner one the lines of a page. The split matters to the
  // result, because a label at the foot of one page does not take a figure from the top of the
  // next.
  Pages pages;
  // Tells find_total to read the lines as a statement of account, which changes the winner. For
  // "Amount due 300.00" above "Total current charges 120.00", the result is 300.00 when this is
  // false and 120.00 when it is true.
  bool account;
  std::string total;
};

// A label's rank decides before its place on the page, and the lower number wins: "Amount due
// 125.00" at rank 3 beats "Total 100.00" at rank 7 whether it is printed above or below. A zero or
// negative figure does not bind, so "Total 0.00" leaves the field to "Amount paid 40.00" at rank
// 8. Within one rank, equal figures count as one and the later printing is reported, while
// different figures make the binding ambiguous.
TEST(FindTotalTest, BindsByRankedLabelsAndPosition) {
  // The rows also fix where a figure may stand. It may follow its label on the same line, or stand
  // alone on the very next line of the same page, where a leading dollar sign is accepted but a
  // trailing "CAD" is not. A blank line between them, a page break, or a figure printed before the
  // label binds nothing. A subtotal label spoils its whole line: "Subtotal 100.00 Total 105.00"
  // gives no total, although a total label stands there too.
  const std::vector<TotalCase> cases = {
      {"plain total", {{"Total 105.00"}}, false, "105.00 105.00@0"},
      {"subtotal", {{"Subtotal 100.00"}}, false, "none"},
      {"hyphenated subtotal", {{"Sub-Total 100.00"}}, false, "none"},
      {"subtotal with colon", {{"Subtotal: 100.00"}}, false, "none"},
      {"subtotal and total on one line", {{"Subtotal 100.00 Total 105.00"}}, false, "none"},
      {"total GST", {{"Total GST 5.00"}}, false, "none"},
      {"total tax", {{"Total tax 5.00"}}, false, "none"},
      {"total TPS", {{"Total TPS 62.50"}}, false, "none"},
      {"total TVQ", {{"Total TVQ 124.69"}}, false, "none"},
      {"French subtotal", {{"Sous-total 1,250.00"}}, false, "none"},
      {"total savings", {{"Total savings 12.00"}}, false, "none"},
      {"previous balance", {{"Previous balance 300.00"}}, false, "none"},
      {"pre-tax total", {{"Pre-tax total 80.00"}}, false, "none"},
      {"French pre-tax totals", {{"Total avant taxes 1,000.00", "Total hors taxes 1,000.00"}}, false, "none"},
      {"a total excluding tax", {{"Total excluding tax 100.00", "Total excl. tax 100.00"}}, false, "none"},
      {"a page's running total", {{"Page total 600.00"}}, false, "none"},
      // A credit printed with its mark is negative, and binds no total.
      {"a credit", {{"Total 105.00 CR"}}, false, "none"},
      {"a credit with a trailing minus", {{"Total 105.00-"}}, false, "none"},
      {"a debit", {{"Total 105.00 DR"}}, false, "105.00 105.00@0"},
      // A figure grouped by spaces is not its last group: "1 840.00" is no total of 840.00.
      {"a figure grouped by spaces", {{"Total 1 840.00"}}, false, "none"},
      {"a figure grouped by spaces, a lower rank binding", {{"Total 1 840.00", "Amount paid 40.00"}}, false,
       "40.00 40.00@1"},
      {"figure alone on the next line", {{"Total", "$ 1,234.56"}}, false, "1234.56 $ 1,234.56@1"},
      {"next line prints a currency after its figure", {{"Total", "1,234.56 CAD"}}, false, "none"},
      {"figure on the next page", {{"Total"}, {"1,234.56"}}, false, "none"},
      {"figure two lines below", {{"Total", "", "1,234.56"}}, false, "none"},
      {"figure before its label", {{"125.00 Total"}}, false, "none"},
      {"zero total", {{"Total 0.00"}}, false, "none"},
      {"zero total falls to the next rank", {{"Total 0.00", "Amount paid 40.00"}}, false, "40.00 40.00@1"},
      {"negative total falls to the next rank", {{"Total -5.00", "Amount paid 40.00"}}, false, "40.00 40.00@1"},
      {"parenthesised total", {{"Total (5.00)", "Amount paid 40.00"}}, false, "40.00 40.00@1"},
      {"rank 3 before rank 7", {{"Total 100.00", "Amount due 125.00"}}, false, "125.00 125.00@1"},
      {"rank 3 printed first", {{"Amount due 125.00", "Total 100.00"}}, false, "125.00 125.00@0"},
      {"two figures on two pages", {{"Total 100.00"}, {"Total 250.00"}}, false, "ambiguous"},
      {"one figure twice", {{"Total 100.00", "Total 100.00"}}, false, "100.00 100.00@1"},
      {"one figure twice, scales apart", {{"Total 100.00"}, {"Total $100.00"}}, false, "100.00 $100.00@1"},
      {"statement of account", {{"Amount due 300.00", "Total current charges 120.00"}}, true, "120.00 120.00@1"},
      {"not a statement of account", {{"Amount due 300.00", "Total current charges 120.00"}}, false, "300.00 300.00@0"},
      {"statement of account on one line", {{"Total current charges 120.00 Amount due 300.00"}}, true, "none"},
      {"the same line, not an account", {{"Total current charges 120.00 Amount due 300.00"}}, false, "300.00 300.00@0"},
      {"grand total", {{"Grand Total: $ 88.10"}}, false, "88.10 $ 88.10@0"},
      {"no lines", {}, false, "none"},
  };
  for (const TotalCase& c : cases) {
    // The streamed description names the failing row. EXPECT_EQ rather than ASSERT_EQ lets the
    // remaining rows run after a failure, so one changed rule shows all the rows it affects.
    EXPECT_EQ(describe(find_total(lines_of_pages(c.pages), c.account)), c.total) << c.what;
  }
}

TEST(FindTotalTest, TheBoundLineIsTheOnePrintingTheFigure) {
  // The label "Total" is lines[1] and its figure is lines[2], so a binding that carried the
  // label's line instead of the figure's would fail the comparison below. "Invoice" alone on page
  // 1 makes the position and the page number differ.
  const std::vector<Line> lines = lines_of_pages({{"Invoice"}, {"Total", "$ 1,234.56"}});
  const Binding total = find_total(lines);
  const Bound* bound = bound_of(total);
  // This has to stop the test on null, because the checks after it dereference the pointer.
  ASSERT_NE(bound, nullptr);
  EXPECT_EQ(bound->line, lines[2]);
  // Pages are numbered from one while line positions start at zero: the third line, at index 2, is
  // on the second page and reports page 2.
  EXPECT_EQ(bound->line.page, 2);
}

// printed_totals reports at most one figure for each line in these cases, paired with its label's
// rank, and does not choose between lines as find_total does. The order of the entries follows the
// lines.
TEST(PrintedTotalsTest, EachLinesBestBindingRank) {
  // Each entry ends in a semicolon, so the joined text fixes the number of entries, their order
  // and their ranks at once, and an empty text means that no line bound a total.
  const auto describe_all = [](const Pages& pages) {
    std::string text;
    for (const auto& [rank, bound] : printed_totals(lines_of_pages(pages))) {
      text += std::to_string(rank) + ":" + describe(bound) + ";";
    }
    return text;
  };
  // The rank 3 label on this line holds 0.00, which cannot bind, so the line falls back to its
  // rank 7 label and gives 125.00. The better label does not silence the rest of its line.
  EXPECT_EQ(describe_all({{"Amount due 0.00 Total 125.00"}}), "7:125.00 125.00@0;");
  // Five lines give two entries. The subtotal and the GST are no totals and "Total 0.00" is
  // dropped, while "Total" and "Amount paid" both stay although they print the same 105.00, since
  // equal figures on different lines are not merged here.
  EXPECT_EQ(describe_all({{"Subtotal 100.00", "GST 5.00", "Total 105.00", "Amount paid 105.00", "Total 0.00"}}),
            "7:105.00 105.00@2;8:105.00 105.00@3;");
  EXPECT_EQ(describe_all({}), "");
}

// One row for find_subtotals: the pages, the largest amount allowed, and all the subtotals
// expected back in reading order.
struct SubtotalCase {
  const char* what;
  Pages pages;
  // The limit is inclusive: at 100.00, "Sub-total 100.00" is kept and "Subtotal 100.01" is
  // dropped. An empty value leaves the size unchecked. It limits from above only, so a negative
  // subtotal passes.
  std::optional<Decimal> ceiling;
  std::string subtotals;  // "value raw@position<label position>;" each
};

// Subtotals follow looser rules than totals. Zero and negative figures bind, and two subtotals of
// 40.00 and 60.00 are both returned instead of being called ambiguous. The plural "Subtotals" is
// no label, and its presence also discards a proper "Subtotal 100.00" on the same line. Two labels
// sharing one figure, as in "Sous-total / Subtotal 1,250.00", give one entry and not two.
TEST(FindSubtotalsTest, LabelledSubtotalsUpToTheCeiling) {
  const std::vector<SubtotalCase> cases = {
      {"with a colon", {{"Subtotal: 100.00"}}, std::nullopt, "100.00 100.00@0<0>;"},
      {"plural label", {{"Subtotals: 100.00"}}, std::nullopt, ""},
      {"with a subtotals heading", {{"Subtotal 100.00 Subtotals: 5.00"}}, std::nullopt, ""},
      {"equal to the ceiling", {{"Sub-total 100.00"}}, money("100.00"), "100.00 100.00@0<0>;"},
      {"above the ceiling", {{"Subtotal 100.01"}}, money("100.00"), ""},
      {"negative", {{"Subtotal -5.00"}}, money("100.00"), "-5.00 -5.00@0<0>;"},
      {"zero", {{"Subtotal 0.00"}}, money("100.00"), "0.00 0.00@0<0>;"},
      {"figure on the next line", {{"Subtotal", "100.00"}}, std::nullopt, "100.00 100.00@1<0>;"},
      {"two in reading order",
       {{"Sub Total 40.00"}, {"Subtotal 60.00"}},
       std::nullopt,
       "40.00 40.00@0<0>;60.00 60.00@1<1>;"},
      {"French label", {{"Sous-total 1,250.00"}}, std::nullopt, "1250.00 1,250.00@0<0>;"},
      {"French label with a space", {{"Sous total 1,250.00"}}, std::nullopt, "1250.00 1,250.00@0<0>;"},
      {"both languages", {{"Sous-total / Subtotal 1,250.00"}}, std::nullopt, "1250.00 1,250.00@0<0>;"},
      {"no lines", {}, std::nullopt, ""},
  };
  for (const SubtotalCase& c : cases) {
    std::string text;
    for (const auto& [bound, position] : find_subtotals(lines_of_pages(c.pages), c.ceiling)) {
      text += describe(bound) + "<" + std::to_string(position) + ">;";
    }
    EXPECT_EQ(text, c.subtotals) << c.what;
  }
}

// One row for find_taxes, whose result has three lists. A tax with a readable figure is bound, one
// with two competing figures is ambiguous, and one whose label stands without a usable figure is
// unread. The rows check all three, so a tax that moves from one list to another is noticed.
struct TaxCase {
  const char* what;
  Pages pages;
  // Inclusive, as for subtotals, but a tax above it leaves a trace: with a ceiling of 105.00, "GST
  // 105.01" is not bound and gst appears among the unread names.
  std::optional<Decimal> ceiling;
  std::string bound;      // "name=value raw@position;" each, in binding order
  // A name can be both here and in bound. "GST 500.00 25.00" followed by "GST 25.00" binds 25.00
  // from the second line and still lists gst as ambiguous. The unread list behaves differently: a
  // later line that binds the name removes it from there.
  std::string ambiguous;  // names joined by ","
  std::string unread;
};

// Joins the names in list order with commas between them, so the order of ambiguous and unread
// names is part of what the rows check. An empty list gives an empty text, which is how the rows
// say that nothing was reported.
std::string names(const std::vector<TaxName>& list) {
  std::string text;
  for (const TaxName name : list) text += (text.empty() ? "" : ",") + std::string(to_name(name));
  return text;
}

// A rate is what lets the reader tell a base from a tax: "GST 5% (500.00) 25.00" and "GST at 5% on
// 500.00 25.00" both bind 25.00, while "GST on 500.00 25.00" has no rate and is ambiguous. Two
// figures compete only when they stand side by side; a tab or a word between them ends the search,
// and the first one binds. Each name keeps its first bound line, so "GST 5.00" is not replaced by
// a later "GST 6.00".
TEST(FindTaxesTest, TaxLinesByLabelRateAndPosition) {
  const std::optional<Decimal> none;
  // Some lines yield nothing at all, not even an unread name: a line carrying a registration
  // number, even with an amount on it, a note in parentheses such as "(HST included)", and the
  // bare word "Tax". The combined label is a name of its own. After "GST/HST 13.00" an "HST 13.00"
  // adds nothing, but "GST 5.00" followed by "GST/HST 13.00" binds both gst and gst_hst.
  const std::vector<TaxCase> cases = {
      {"rate", {{"GST 5% 25.00"}}, none, "gst=25.00 25.00@0;", "", ""},
      {"rate and base in parentheses", {{"GST 5% (500.00) 25.00"}}, none, "gst=25.00 25.00@0;", "", ""},
      {"at a rate on a base", {{"GST at 5% on 500.00 25.00"}}, none, "gst=25.00 25.00@0;", "", ""},
      {"two figures side by side", {{"GST 500.00 25.00"}}, none, "", "gst", ""},
      {"side by side with a dollar sign", {{"GST 500.00 $ 25.00"}}, none, "", "gst", ""},
      {"a tab between the figures", {{"GST 500.00\t25.00"}}, none, "gst=500.00 500.00@0;", "", ""},
      {"a word between the figures", {{"GST 25.00 Total 525.00"}}, none, "gst=25.00 25.00@0;", "", ""},
      {"a base without a rate", {{"GST on 500.00 25.00"}}, none, "", "gst", ""},
      {"a registration line", {{"GST # 123456789 RT0001"}}, none, "", "", ""},
      {"a registration line with an amount", {{"HST 13.00 123456789RT0001"}}, none, "", "", ""},
      {"GST/HST then HST", {{"GST/HST 13.00", "HST 13.00"}}, none, "gst_hst=13.00 13.00@0;", "", ""},
      {"GST then GST/HST", {{"GST 5.00", "GST/HST 13.00"}}, none, "gst=5.00 5.00@0;gst_hst=13.00 13.00@1;", "", ""},
      {"a parenthesised note", {{"Total (HST included) 113.00"}}, none, "", "", ""},
      {"TPS names the GST", {{"TPS 5% 62.50"}}, none, "gst=62.50 62.50@0;", "", ""},
      {"TVQ", {{"TVQ 9.98"}}, none, "qst=9.98 9.98@0;", "", ""},
      {"Tax alone", {{"Tax 5.00"}}, none, "", "", ""},
      {"PST before GST names a GST line", {{"PST 7.00 GST 5.00"}}, none, "gst=5.00 5.00@0;", "", ""},
      {"equal to the ceiling", {{"GST 105.00"}}, money("105.00"), "gst=105.00 105.00@0;", "", ""},
      {"above the ceiling", {{"GST 105.01"}}, money("105.00"), "", "", "gst"},
      {"figure alone on the next line", {{"HST", "$13.00"}}, none, "hst=13.00 $13.00@1;", "", ""},
      {"figure on the next page", {{"GST"}, {"5.00"}}, none, "", "", "gst"},
      {"a second GST line", {{"GST 5.00", "GST 6.00"}}, none, "gst=5.00 5.00@0;", "", ""},
      {"ambiguous then bound", {{"GST 500.00 25.00", "GST 25.00"}}, none, "gst=25.00 25.00@1;", "gst", ""},
      {"unread then bound", {{"GST", "Subtotal", "GST 5.00"}}, none, "gst=5.00 5.00@2;", "", ""},
      {"PST and QST", {{"PST 7% 7.00", "QST 9.975% 9.98"}}, none, "pst=7.00 7.00@0;qst=9.98 9.98@1;", "", ""},
      {"no lines", {}, none, "", "", ""},
  };
  for (const TaxCase& c : cases) {
    const Taxes taxes = find_taxes(lines_of_pages(c.pages), c.ceiling);
    std::string bound;
    // The pairs are joined in the order find_taxes returns them, so a row with two taxes, such as
    // PST followed by QST, also fixes the binding order.
    for (const auto& [name, figure] : taxes.bound) bound += std::string(to_name(name)) + "=" + describe(figure) + ";";
    EXPECT_EQ(bound, c.bound) << c.what;
    EXPECT_EQ(names(taxes.ambiguous), c.ambiguous) << c.what;
    EXPECT_EQ(names(taxes.unread), c.unread) << c.what;
  }
}

// The two optional arguments after the ceiling limit which line positions are read. Because the
// first usable line of a tax wins, the start of the window decides the result: from the top the
// item column's 3.00 is taken, and from position 1 the 5.00 of the totals block.
TEST(FindTaxesTest, OnlyTheWindowIsRead) {
  // A GST code in a line-item column above the totals block.
  const std::vector<Line> lines =
      lines_of({"Widget GST 3.00", "Subtotal 100.00", "GST 5.00", "Total 105.00", "GST 9.00"});
  // GST is the only tax these lines print, so the first bound entry is enough. The emptiness check
  // has to come before the index, since a window without a tax has no first entry.
  const auto gst_of = [](const Taxes& taxes) {
    return taxes.bound.empty() ? std::string() : describe(taxes.bound[0].second);
  };
  // The position stays that of the whole list: the figure is reported at @2 although it is the
  // second line inside the window.
  EXPECT_EQ(gst_of(find_taxes(lines, money("105.00"), 1, 3)), "5.00 5.00@2");
  EXPECT_EQ(gst_of(find_taxes(lines, money("105.00"))), "3.00 3.00@0");
  EXPECT_EQ(gst_of(find_taxes(lines, money("105.00"), 4)), "9.00 9.00@4");
  // Starting one past the last of the five lines is allowed and finds nothing.
  EXPECT_TRUE(find_taxes(lines, std::nullopt, 5).bound.empty());
  // An end far beyond the last line is accepted and reads up to the last line, so the GST at
  // position 4 is found.
  EXPECT_EQ(gst_of(find_taxes(lines, std::nullopt, 3, 99)), "9.00 9.00@4");
}

// One row for the document tests: the pages, whether they hold more than one document, and where
// the file would be cut.
struct SeveralCase {
  const char* what;
  Pages pages;
  bool several;
  // Each number is a page after which to cut, counted from one: {1} on two pages separates them,
  // and {1, 2} on three pages gives three parts. The list can be empty while several is true, when
  // the documents share a page and no cut between pages parts them.
  std::vector<int> splits;
};

// Two kinds of evidence are weighed. A tie, such as "Page 2 of 3" or a shared invoice number, lets
// a repeated total count as one document's. A mark of another document overrides the tie: pages
// that both print "Invoice # A-1001" are still cut apart when their invoice dates are March 14 and
// March 15, or when their registrations differ. With neither tie nor mark, a second page with a
// total counts as a new document.
TEST(SeveralDocumentsTest, OneFigureOnEachOfSeveralPages) {
  // Numbers are compared in a reduced form. "0042-0118" loses its leading zeros and hyphen, "42
  // 0118" loses its space, both become 420118, and the pages stay together. "A-1001" and "A-1002"
  // still differ after the same reduction and are cut apart.
  const std::vector<SeveralCase> cases = {
      // One total printed again on a later page is one document printing it twice only
      // where the later page is tied to the pages before it: two documents of one amount
      // print it too.
      {"the same figure on two pages, nothing tying them", {{"Total 100.00"}, {"Total 100.00"}}, true, {1}},
      {"the same figure on three pages of marked pages",
       {{"Page 1 of 3", "Total 105.00"}, {"Page 2 of 3", "Total 105.00"}, {"Page 3 of 3", "Total $105.00"}},
       false,
       {}},
      {"the same figure twice on each of two pages of one number",
       {{"Invoice # A-1001", "Total 105.00", "Total 105.00"}, {"Invoice # A-1001", "Total 105.00"}},
       false,
       {}},
      {"an invoice and its remittance slip",
       {{"Westbrook Timber Supply Ltd.", "Invoice No. INV-20417", "Invoice Date: March 14, 2024",
         "GST/HST Reg. No. 123456782 RT0001", "Subtotal 100.00", "GST 5.00", "Total 105.00"},
        {"Remittance slip", "Westbrook Timber Supply Ltd.", "Invoice No. INV-20417", "Total 105.00"}},
       false,
       {}},
      // Receipts of one amount bound together: each later page shows a document of its own.
      {"receipts of one amount, each with its totals block",
       {{"Subtotal 100.00", "GST 5.00", "Total 105.00"}, {"Subtotal 100.00", "GST 5.00", "Total 105.00"}},
       true,
       {1}},
      {"a tax on each page", {{"GST 5.00", "Total 105.00"}, {"GST 5.00", "Total 105.00"}}, true, {1}},
      // The totals block printed after the total on a tied page: the document's own.
      {"a tax on the later page only",
       {{"Invoice # A-1001", "Total 105.00"}, {"Invoice # A-1001", "GST 5.00", "Total 105.00"}},
       false,
       {}},
      {"a subtotal and a tax on the last of three pages",
       {{"Total 105.00", "Page 1 of 3"},
        {"Total 105.00", "Page 2 of 3"},
        {"Subtotal 100.00", "GST 5.00", "Total 105.00", "Page 3 of 3"}},
       false,
       {}},
      {"each its own receipt number",
       {{"Receipt # 20931", "Total 105.00"}, {"Receipt # 20932", "Total 105.00"}},
       true,
       {1}},
      {"each its own till transaction",
       {{"2024-03-14 14:32 Till 3 Trans 20931", "Total 105.00"}, {"Till 3 Trans 20935", "Total 105.00"}},
       true,
       {1}},
      {"each its own invoice number",
       {{"Invoice # A-1001", "Total 105.00"}, {"Invoice # A-1002", "Total 105.00"}},
       true,
       {1}},
      // A number the earlier pages do not print is another document's; a date or a
      // registration they do not print tells nothing either way.
      {"a number on the later page only", {{"Total 105.00"}, {"Invoice # A-1002", "Total 105.00"}}, true, {1}},
      {"a number on a page between the totals", {{"Total 105.00"}, {"Invoice # A-1002"}, {"Total 105.00"}}, true, {1}},
      {"a number of its own after the last total",
       {{"Total 105.00"}, {"Total 105.00"}, {"Invoice # A-1002"}},
       true,
       {1, 2}},
      {"a date on the later page only",
       {{"Invoice # A-1001", "Total 105.00"}, {"Invoice # A-1001", "Invoice Date: March 15, 2024", "Total 105.00"}},
       false,
       {}},
      {"a registration on the later page only",
       {{"Invoice # A-1001", "Total 105.00"},
        {"Invoice # A-1001", "GST/HST Reg. No. 100000009 RT0001", "Total 105.00"}},
       false,
       {}},
      // Every label's number counts, not only the first label's: a heading "INVOICE"
      // above a supplier named "No..." gives a first match whose capture is refused.
      {"an invoice whose supplier's name begins with No, and its remittance slip",
       {{"INVOICE", "Northgate Supply Ltd.", "Invoice No: 5521-A", "Subtotal 100.00", "GST 5% 5.00", "Total 105.00"},
        {"Remittance slip", "Northgate Supply Ltd.", "Invoice No: 5521-A", "Total 105.00"}},
       false,
       {}},
      {"the same, the slip printing another invoice's number",
       {{"INVOICE", "Northgate Supply Ltd.", "Invoice No: 5521-A", "Total 105.00"},
        {"INVOICE", "Northgate Supply Ltd.", "Invoice No: 5522-A", "Total 105.00"}},
       true,
       {1}},
      {"a later page printing the earlier number and one of its own",
       {{"Invoice # A-1001", "Total 105.00"}, {"Invoice # A-1001", "Invoice # A-1002", "Total 105.00"}},
       true,
       {1}},
      {"a third page of its own number",
       {{"Receipt # 20931", "Total 105.00"}, {"Total 105.00"}, {"Receipt # 20933", "Total 105.00"}},
       true,
       {1, 2}},
      // Marks of another document on pages tied by their number.
      {"each its own date",
       {{"Invoice # A-1001", "Invoice Date: March 14, 2024", "Total 105.00"},
        {"Invoice # A-1001", "Invoice Date: March 15, 2024", "Total 105.00"}},
       true,
       {1}},
      {"each its own supplier",
       {{"Invoice # A-1001", "GST/HST Reg. No. 123456782 RT0001", "Total 105.00"},
        {"Invoice # A-1001", "GST/HST Reg. No. 100000009 RT0001", "Total 105.00"}},
       true,
       {1}},
      // Numbers are compared without spaces, hyphens, leading zeros and case.
      {"the same number printed without its hyphen",
       {{"Invoice No: 5521-A", "Total 105.00"}, {"Invoice no 5521a", "Total 105.00"}},
       false,
       {}},
      {"the same number printed with a space and without its leading zeros",
       {{"Invoice No: 0042-0118", "Total 105.00"}, {"Invoice No: 42 0118", "Total 105.00"}},
       false,
       {}},
      {"each its own number under a bare label",
       {{"Invoice: 1001", "Total 80.00"}, {"Invoice: 1002", "Total 80.00"}},
       true,
       {1}},
      // Only a date under the label of the earlier pages' date tells: not a dated line,
      // a due or statement date, or a date under another label.
      {"a later page of dated lines",
       {{"Invoice # A-1001", "Invoice Date: March 14, 2024", "Total 105.00"},
        {"Invoice # A-1001", "2024-03-01 Site visit 40.00", "Total 105.00"}},
       false,
       {}},
      {"a later page's statement and due dates",
       {{"Invoice # A-1001", "Invoice Date: March 14, 2024", "Total 105.00"},
        {"Invoice # A-1001", "Statement Date: 2024-03-31", "Due Date: 2024-04-13", "Total 105.00"}},
       false,
       {}},
      {"a bare date against an invoice date",
       {{"Invoice # A-1001", "Invoice Date: March 14, 2024", "Total 105.00"},
        {"Invoice # A-1001", "Date: 2024-04-13", "Total 105.00"}},
       false,
       {}},
      {"bare dates that differ",
       {{"Invoice # A-1001", "Date: 2024-03-14", "Total 105.00"},
        {"Invoice # A-1001", "Date: 2024-03-15", "Total 105.00"}},
       true,
       {1}},
      {"receipt dates that differ",
       {{"Receipt # 20931", "Receipt Date: 2024-03-14", "Total 105.00"},
        {"Receipt # 20931", "Receipt Date: 2024-03-15", "Total 105.00"}},
       true,
       {1}},
      {"the label alone over its date",
       {{"Invoice # A-1001", "Invoice Date:", "March 14, 2024", "Total 105.00"},
        {"Invoice # A-1001", "Invoice Date:", "March 15, 2024", "Total 105.00"}},
       true,
       {1}},
      {"a later page printing the earlier registration and another",
       {{"Invoice # A-1001", "GST/HST Reg. No. 123456782 RT0001", "Total 105.00"},
        {"Invoice # A-1001", "GST/HST Reg. No. 123456782 RT0001", "GST/HST Reg. No. 100000009 RT0001", "Total 105.00"}},
       true,
       {1}},
      // A registration printed otherwise is another supplier's, its check digit failing or not.
      {"a later page's registration failing its check digit",
       {{"Invoice # A-1001", "GST/HST Reg. No. 123456782 RT0001", "Total 105.00"},
        {"Invoice # A-1001", "GST/HST Reg. No. 123456789 RT0001", "Total 105.00"}},
       true,
       {1}},
      {"the same number, date and supplier again",
       {{"Invoice # A-1001", "Invoice Date: March 14, 2024", "GST/HST Reg. No. 123456782 RT0001", "Total 105.00"},
        {"Invoice # A-1001", "Invoice Date: March 14, 2024", "GST/HST Reg. No. 123456782 RT0001", "Total 105.00"}},
       false,
       {}},
      // A page printing no figure needs no tie.
      {"the same figure on one page only", {{"Total 105.00", "Total 105.00"}, {"Notes"}}, false, {}},
      {"three invoices", {{"Total 100.00"}, {"Total 200.00"}, {"Total 300.00"}}, true, {1, 2}},
      // Split after each page bearing a total and before each untied page.
      {"pages 1 and 3", {{"Total 100.00"}, {"Thank you"}, {"Total 300.00"}}, true, {1, 2}},
      // Every page is compared, whatever label binds its figures.
      {"two figures on one page", {{"Total 100.00", "Total 150.00"}, {"Total 200.00"}}, true, {1}},
      {"different figures on one page only", {{"Total 100.00", "Total 200.00"}, {"Notes"}}, false, {}},
      {"a better rank binding once", {{"Total 100.00"}, {"Total 200.00", "Amount due 200.00"}}, true, {1}},
      {"no total", {{"Invoice"}, {"Thanks"}}, false, {}},
  };
  for (const SeveralCase& c : cases) {
    const std::vector<Line> lines = lines_of_pages(c.pages);
    // This question is wider than the choice find_total makes. In the row with the better rank,
    // "Amount due 200.00" would win by rank over everything else, yet the 100.00 on page 1 still
    // makes the file two documents.
    EXPECT_EQ(several_documents(lines), c.several) << c.what;
    // The page count is passed beside the lines because the lines cannot show a page that printed
    // none. The cast only turns the unsigned size into the int that is expected.
    EXPECT_EQ(split_points(lines, static_cast<int>(c.pages.size())), c.splits) << c.what;
  }
  // The last page bearing a hit stays a split point when the file goes on.
  const std::vector<Line> lines = lines_of_pages({{"Total 100.00"}, {"Total 200.00"}, {"Terms"}});
  // Page 3 prints no total, yet the cut after page 2 stays because a page follows it. In the row
  // of three invoices the last total is on the last page, and nothing is cut there, since no page
  // comes after it.
  EXPECT_EQ(split_points(lines, 3), (std::vector<int>{1, 2}));
}

// A person's merge ties every page to the ones before it; a mark of another document
// on a page, or different totals, still make the file several.
TEST(SeveralDocumentsTest, APersonsMergeTiesEveryPage) {
  // Stands in for the tie that pages would otherwise have to print. Two pages that each hold only
  // the same total are two documents by default, as the first row of the test above shows, and one
  // document with this set.
  const ReadOptions merged{.pages_tied = true};
  // The option removes the need for a tie but does not silence contrary evidence: another invoice
  // number, another supplier's name at the head of a page, or totals of 100.00 and 250.00 still
  // cut after page 1.
  const std::vector<SeveralCase> cases = {
      {"pages printing no tie", {{"Harbour Plumbing", "Service call 100.00"}, {"Total 105.00"}}, false, {}},
      {"one total on each page", {{"Total 105.00"}, {"Total 105.00"}}, false, {}},
      {"another number", {{"Invoice # A-1001", "Total 105.00"}, {"Invoice # A-1002", "Total 105.00"}}, true, {1}},
      {"another supplier heading a page",
       {{"Harbour Plumbing", "Total 105.00"}, {"Bayside Electric", "Total 105.00"}},
       true,
       {1}},
      {"different totals", {{"Total 100.00"}, {"Total 250.00"}}, true, {1}},
  };
  for (const SeveralCase& c : cases) {
    const std::vector<Line> lines = lines_of_pages(c.pages);
    // One call returns both answers, several and split_after. several_documents is asked again
    // below with the same options, so the shorter function cannot drift from this one.
    const DocumentStarts starts = document_starts(lines, static_cast<int>(c.pages.size()), false, merged);
    EXPECT_EQ(starts.several, c.several) << c.what;
    EXPECT_EQ(starts.split_after, c.splits) << c.what;
    EXPECT_EQ(several_documents(lines, false, merged), c.several) << c.what;
  }
}

// A subtotal or a tax printed as a number grouped by spaces binds nothing, so the
// arithmetic stops at the part not read rather than passing on the figures' tails.
TEST(FindSubtotalsTest, AFigureGroupedBySpacesIsNotBound) {
  // The tails of these figures are 600.00, 240.00 and 840.00, and they add up exactly. A reader
  // that took only the last group would therefore produce wrong amounts that pass a check of
  // subtotal plus tax against total, which is why nothing may bind here.
  const std::vector<Line> lines = lines_of({"Subtotal 1 600.00", "HST 1 240.00", "Total 1 840.00"});
  EXPECT_TRUE(find_subtotals(lines, std::nullopt).empty());
  const Taxes taxes = find_taxes(lines, std::nullopt);
  EXPECT_TRUE(taxes.bound.empty());
  // The HST has to be listed as unread and not just be absent, so that a caller can tell a tax
  // that was printed but not understood from a document without tax.
  EXPECT_EQ(taxes.unread, (std::vector<TaxName>{TaxName::kHst}));
}

// Where a document's money ends on its closing page: what settles its total there (its
// tender, a tip, a deposit or a payment and the balance they leave) is the document's;
// a second totals block or another total is another document's, though the page is one.
TEST(SeveralDocumentsTest, TheRestOfTheClosingPage) {
  // The complete document most rows start from: 100.00 plus 5.00 makes 105.00. The amounts added
  // by the rows are chosen against that total, so changing a figure here changes what those rows
  // mean.
  const std::vector<std::string> bill = {"Harbour Plumbing", "Service call 100.00", "Subtotal 100.00", "GST 5.00",
                                         "Total 105.00"};
  // Takes the first list by value, so appending leaves bill as it was for the next row. Passing a
  // heading first and bill second puts the heading above the bill, and nesting the call adds lines
  // at both ends.
  const auto with = [](std::vector<std::string> lines, const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
  };
  // Money after the total belongs to the same document when it accounts for that total. Cash of
  // 120.00 less 15.00 change is 105.00, a tip of 15.00 makes 120.00, a deposit of 25.00 leaves
  // 80.00, and payments of 50.00 and 25.00 leave 30.00. A later total that these steps do not
  // reach, such as 104.99, shows another document. So does paying twice: a card for 105.00
  // followed by cash and change for the same amount.
  const std::vector<SeveralCase> cases = {
      {"its tender and change", {with(bill, {"Cash 120.00", "Change 15.00"})}, false, {}},
      // Paid once: a card paid it, and cash with its change pays it again.
      {"a card paying it, then cash and change paying it again",
       {with(bill, {"VISA 105.00", "Cash 120.00", "Change 15.00"})}, true, {}},
      {"a tip and the total with it", {with(bill, {"Amount 105.00", "Tip 15.00", "Total 120.00"})}, false, {}},
      {"a deposit and the balance due", {with(bill, {"Deposit paid -25.00", "Balance Due 80.00"})}, false, {}},
      {"payments and the balance", {with(bill, {"Payment 50.00", "Payment 25.00", "Amount Due 30.00"})}, false, {}},
      {"a tax said to be included", {with(bill, {"GST included 5.00", "Amount paid 105.00"})}, false, {}},
      {"paid in full, the payment printed without its sign", {with(bill, {"Payment 105.00", "Balance Due 0.00"})},
       false, {}},
      {"a deposit under a total label, then the amount due",
       {with(bill, {"Amount Paid 25.00", "Amount Due 80.00"})}, false, {}},
      {"a tip guide", {with(bill, {"15% Tip 15.75 Total 120.75", "18% Tip 18.90 Total 123.90"})}, false, {}},
      {"a second receipt below it", {with(bill, {"Bayside Electric", "Fittings 20.00", "Subtotal 20.00", "GST 1.00",
                                                 "Total 21.00"})},
       true, {}},
      {"a second receipt of one amount, printing no subtotal",
       {with(bill, {"Harbour Plumbing", "Service call 100.00", "GST 5.00", "Total 105.00"})}, true, {}},
      {"another bill's card slip", {with(bill, {"Amount 46.00", "Tip 8.00", "Total 54.00"})}, true, {}},
      {"another receipt's amount paid", {with(bill, {"Harbourfront Parking", "Amount Paid $20.00"})}, true, {}},
      {"another receipt of one amount, its items after the total",
       {with(bill, {"Harbour Plumbing", "Service call 105.00", "Total 105.00"})}, true, {}},
      {"a ticket's amount, then a receipt closing at another",
       {{"Harbourfront Parking", "Amount Paid $18.00", "The Split Crow Pub", "Fish and chips 18.00", "Pint 8.00",
         "Subtotal 26.00", "HST 3.90", "Total 29.90"}},
       true, {}},
      {"a slip's total, then a folio on the next page closing at another",
       {{"Yellow Cab Halifax", "TOTAL $45.00"},
        {"Lord Nelson Hotel", "Room 1 night 189.00", "Subtotal 189.00", "HST 28.35", "Balance Due 217.35"}},
       true, {1}},
      {"two receipts side by side", {{"Latte 4.75   Muffin 4.95", "Subtotal 4.75   Subtotal 4.95",
                                      "GST 0.24   GST 0.25", "Total 4.99   Total 5.20"}},
       true, {}},
      {"a total in a form not read", {with(bill, {"Total 21,00 $"})}, true, {}},
      // Totals with nothing between them are one document's where the later is nil or what
      // its money makes; the ranks choose.
      {"a balance due a cent from the total, as its money makes it",
       {{"Harbour Plumbing", "Service call 100.00", "Subtotal 100.00", "GST 5.00", "Invoice Total 105.01",
         "Balance Due 105.00"}},
       false, {}},
      {"the same over group subtotals",
       {{"Labour 60.00", "Labour subtotal 60.00", "Materials 40.00", "Materials subtotal 40.00", "GST 5.00",
         "Invoice Total 105.01", "Balance Due 105.00"}},
       false, {}},
      {"a nil balance due below the total", {with(bill, {"Balance Due 0.00"})}, false, {}},
      {"a balance due its money does not make", {with(bill, {"Balance Due 104.99"})}, true, {}},
      {"an untaxed bill's amount due its items do not make",
       {{"Harbour Plumbing", "Service call 105.00", "Total 105.00", "Amount Due 80.00"}}, true, {}},
      // A figure printed with a mark of its sign is never the total printed without.
      {"a credit of the total", {with(bill, {"Total 105.00 CR"})}, true, {}},
      {"a credit with a trailing minus", {with(bill, {"Total 105.00-"})}, true, {}},
      {"a debit of the total", {with(bill, {"Total 105.00 DR"})}, true, {}},
      {"a credit, its mark against the figure", {with(bill, {"Total 105.00CR"})}, true, {}},
      {"a credit said after the figure", {with(bill, {"Total 105.00 CREDIT"})}, true, {}},
      {"a credit, its mark before the figure", {with(bill, {"Total CR 105.00"})}, true, {}},
      {"a credit, a minus set apart after it", {with(bill, {"Total 105.00 -"})}, true, {}},
      {"a credit, the minus sign before it", {with(bill, {"Total \u2212105.00"})}, true, {}},
      {"a credit, an en dash after it", {with(bill, {"Total 105.00\u2013"})}, true, {}},
      {"a credit of the whole total, alone on its line", {with(bill, {"105.00 CREDIT"})}, true, {}},
      {"a credit under its own label", {with(bill, {"Credit 105.00"})}, true, {}},
      {"a card's kind is no credit", {with(bill, {"VISA CREDIT 105.00"})}, false, {}},
      {"a debit on the remittance table of the next page",
       {with({"Invoice # 1001"}, bill), {"Remittance", "Invoice # 1001", "1001 2024-05-10 105.00 DR"}}, true, {1}},
      {"the same, unsigned",
       {with({"Invoice # 1001"}, bill), {"Remittance", "Invoice # 1001", "1001 2024-05-10 105.00"}}, false, {}},
      {"the total in parentheses", {with(bill, {"Total (105.00)"})}, true, {}},
      // An item restating the total whatever its label, then a tip.
      {"a card slip's purchase and tip", {with(bill, {"PURCHASE 105.00", "TIP 15.00", "TOTAL 120.00"})}, false, {}},
      {"an item restating it, then the total again", {with(bill, {"Service call 105.00", "Total 105.00"})}, true, {}},
      // Fees the terms state are no money of the document's; a fee billed is.
      {"fees the terms state, then the amount due",
       {with(bill, {"Late payment charge: $25.00", "Returned cheques: $45.00", "1.5% per month, minimum $25.00",
                    "Amount Due 105.00"})},
       false, {}},
      {"a fee billed after the total", {with(bill, {"Delivery fee 15.00", "Amount Due 120.00"})}, false, {}},
      {"fees billed with a reference and a month, the total again",
       {with(bill, {"Returned cheque fee (cheque 221) 45.00", "Late payment charge, May 60.00", "Total 105.00"})},
       true, {}},
      {"a late charge billed, the total now due with it",
       {with(bill, {"Late payment charge (past due 30 days) 25.00", "Total Now Due 130.00"})}, false, {}},
      // A business's name alone below the close: another document's, unless the page named
      // it above.
      {"another business's name below it", {with(bill, {"Lakeshore Moving Inc.", "Total 105.00"})}, true, {}},
      {"another in capitals, a trade's word ending it", {with(bill, {"EASTSIDE CLEANING SERVICES", "Total 105.00"})},
       true, {}},
      // Another document's heading or number below the close, its money below them.
      {"a credit note's heading below it, then the total again unsigned",
       {with(bill, {"CREDIT NOTE", "Re: Invoice # 1001", "Total 105.00"})}, true, {}},
      {"another invoice's number below it, then the total again",
       {with(with({"Invoice # 1001"}, bill), {"Invoice # 1002", "Service call, flat rate", "Total 105.00"})}, true, {}},
      {"its own number again on a stub below it",
       {with(with({"Invoice # 1001"}, bill), {"Remittance", "Invoice # 1001", "Amount Due 105.00"})}, false, {}},
      // A title of another kind of document below the total shows that document, its
      // money settling or not.
      {"a receipt's heading below an invoice's total", {with(bill, {"RECEIPT", "VISA 105.00"})}, true, {}},
      {"a till's transaction number below the total", {with(bill, {"CASH 110.00", "Till 3 Trans # 004512",
                                                                   "CHANGE 5.00"})},
       false, {}},
      {"its own name again below it", {with(bill, {"Harbour Plumbing", "Total 105.00"})}, false, {}},
      {"its own name with its designation on the card slip", {with(bill, {"Harbour Plumbing Ltd.", "VISA 105.00"})},
       false, {}},
      {"a sentence naming a business below it", {with(bill, {"Payments processed by Square Inc.", "VISA 105.00"})},
       false, {}},
      // One totals block a document, whatever label closes it.
      {"a second block after a block closing under no total label",
       {{"Harbour Plumbing", "Service call 100.00", "Subtotal 100.00", "GST 5.00", "Amount Payable 105.00",
         "Fittings 76.19", "Subtotal 76.19", "GST 3.81", "Total 80.00"}},
       true, {}},
      {"the same, the second block on the next page",
       {{"Harbour Plumbing", "Service call 100.00", "Subtotal 100.00", "GST 5.00", "Amount Payable 105.00"},
        {"Harbour Plumbing", "Subtotal 76.19", "GST 3.81", "Total 80.00"}},
       true, {1}},
      {"a fee between two taxes", {{"Tires 400.00", "Subtotal 400.00", "GST 20.00", "Eco fee 4.00", "PST 28.00",
                                    "Total 452.00"}},
       false, {}},
      {"a fee between two taxes across a page",
       {{"Tires 400.00", "Subtotal 400.00", "GST 20.00", "Page 1 of 2"},
        {"Eco fee 4.00", "PST 28.00", "Total 452.00", "Page 2 of 2"}},
       false, {}},
      {"a block, then another document's item and tax on the next page",
       {{"Harbour Plumbing", "Service call 100.00", "Subtotal 100.00", "GST 5.00", "Amount Payable 105.00",
         "Page 1 of 2"},
        {"Harbour Plumbing", "Fittings 80.00", "GST 4.00", "Total 84.00", "Page 2 of 2"}},
       true, {1}},
      {"a block, then another document's item and tax below it",
       {{"Harbour Plumbing", "Service call 100.00", "Subtotal 100.00", "GST 5.00", "Amount Payable 105.00",
         "Fittings 80.00", "GST 4.00", "Total 84.00"}},
       true, {}},
      {"one tax printed on two lines", {{"Labour 60.00", "Materials 40.00", "Subtotal 100.00", "GST on labour 3.00",
                                         "GST on materials 2.00", "Total 105.00"}},
       false, {}},
      {"a subtotal again with the tax added", {{"Fittings 100.00", "Subtotal 100.00", "GST 5.00", "Subtotal 105.00",
                                                "PST 7.35", "Total 112.35"}},
       false, {}},
      // Another document found on a page is followed to the next one.
      {"a second receipt below it, then its stub",
       {with(bill, {"Bayside Electric", "Fittings 20.00", "Subtotal 20.00", "GST 1.00", "Total 21.00"}),
        {"Remittance", "Bayside Electric", "Amount Due 21.00"}},
       true, {}},
      {"a second receipt below it, then the first's stub",
       {with(bill, {"Bayside Electric", "Fittings 20.00", "Subtotal 20.00", "GST 1.00", "Total 21.00"}),
        {"Remittance", "Harbour Plumbing", "Amount Due 105.00"}},
       true, {1}},
  };
  for (const SeveralCase& c : cases) {
    const std::vector<Line> lines = lines_of_pages(c.pages);
    // A matching amount is not enough for one document. The same 105.00 counts as another
    // document's when it carries a credit or debit mark, when it follows another business's name,
    // or when it stands below a heading such as "CREDIT NOTE", while the bill's own name or number
    // printed again keeps it one.
    EXPECT_EQ(several_documents(lines), c.several) << c.what;
    // Documents that share a page give no cut there. The last two rows show how the next page is
    // placed: a stub naming Bayside Electric continues the receipt that ended page 1 and adds no
    // cut, while a stub naming Harbour Plumbing goes back to the earlier document and gives {1}.
    EXPECT_EQ(split_points(lines, static_cast<int>(c.pages.size())), c.splits) << c.what;
  }
}

// One row for the block finder: lines without labels, and the three figures expected from them.
struct BlockCase {
  const char* what;
  std::vector<std::string> lines;
  std::string block;  // "total|subtotal|tax" as described figures, or "none"
};

// Three bare figures form a block when two of them add up to the third and the smaller part is the
// tax on the larger at a known rate, rounded to the cent. At 5%, 8504.76 gives 425.238, which
// rounds to 425.24, and the sum is 8930.00. For 10.50 the tax is 0.525 and must round up to 0.53;
// 0.52 is refused although 10.50 and 0.52 do add up to 11.02.
TEST(UnlabelledBlockTest, ThreeFiguresBalancingAtADeclaredRate) {
  std::vector<std::string> thirteen = {"100.00"};
  for (int i = 0; i < 10; ++i) thirteen.push_back("Item line");
  // One subtotal, ten item lines, the tax and the total make thirteen lines, which puts the
  // subtotal thirteenth from the end. Only the last twelve lines are searched, so the block loses
  // its subtotal and is not found.
  thirteen.insert(thirteen.end(), {"5.00", "105.00"});
  std::vector<std::string> twelve(thirteen.begin() + 1, thirteen.end());
  // Dropping the first line and overwriting the next one leaves twelve lines: the subtotal, nine
  // item lines, the tax and the total. The subtotal is now exactly at the edge of the search, at
  // position 0, and the block is found with its tax at 10 and its total at 11.
  twelve.front() = "100.00";

  const std::vector<BlockCase> cases = {
      {"rounded to the cent", {"8504.76", "425.24", "8930.00"}, "8930.00 8930.00@2|8504.76 8504.76@0|425.24 425.24@1"},
      {"a half rounded up", {"10.50 0.53 11.03"}, "11.03 11.03@0|10.50 10.50@0|0.53 0.53@0"},
      {"a half rounded down does not balance", {"10.50 0.52 11.02"}, "none"},
      {"the larger of two blocks",
       {"100.00 5.00 105.00", "200.00 10.00 210.00"},
       "210.00 210.00@1|200.00 200.00@1|10.00 10.00@1"},
      {"the later printing of the tax",
       {"5.00", "100.00", "$5.00", "105.00"},
       "105.00 105.00@3|100.00 100.00@1|5.00 $5.00@2"},
      {"thirteen lines from the end", thirteen, "none"},
      {"twelve lines from the end", twelve, "105.00 105.00@11|100.00 100.00@0|5.00 5.00@10"},
      {"a negative figure is never a part", {"100.00", "-5.00", "105.00"}, "none"},
      {"no figures", {"Thank you"}, "none"},
  };
  // One constant object serves all the rows, so a search must not depend on what an earlier one
  // found.
  const UnlabelledBlock block;
  for (const BlockCase& c : cases) {
    const std::optional<BlockFigures> found = block(lines_of(c.lines));
    const std::string text =
        found ? describe(found->total) + "|" + describe(found->subtotal) + "|" + describe(found->tax) : "none";
    EXPECT_EQ(text, c.block) << c.what;
  }
  // The same finder also has to be reachable by name through the adapters table. The count is
  // asserted first because at would throw on a missing key, and the failure would then not point
  // at the registration.
  ASSERT_EQ(adapters().count(std::string(UNLABELLED_TOTALS_BLOCK)), 1U);
  EXPECT_TRUE(adapters().at(std::string(UNLABELLED_TOTALS_BLOCK))(lines_of({"100.00 5.00 105.00"})).has_value());
}

}  // namespace
}  // namespace cw::documents
