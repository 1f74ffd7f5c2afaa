/*
 * Tests the GST/HST working paper and the tax codes it starts from. starter_codes turns a JSON
 * table and a province into an ordered list of codes with rates; build then sorts coded bank and
 * card rows into calendar quarters, taking the tax out of amounts that already contain it. Rows
 * that cannot be worked out are listed by id instead of being guessed into the net tax. Provincial
 * sales tax is followed through both steps, since it enlarges an amount without adding to the GST.
 */
#include "engine/documents/gst_paper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/documents/wire_members.h"

namespace cw::documents {
namespace {

Decimal dec(const char* text) { return Decimal::from_text(text); }

TEST(StarterCodesTest, ProvinceRateOnTaxableCodesInFileOrder) {
  const TaxCodes ontario = starter_codes("on");
  ASSERT_FALSE(ontario.empty());
  EXPECT_EQ(ontario.front().first, "G");
  EXPECT_EQ(ontario.front().second.rate, dec("0.13"));
  EXPECT_EQ(ontario, starter_codes("ON"));
  for (const auto& [code, tax] : ontario) {
    EXPECT_TRUE(tax.rate.is_zero() || tax.rate == dec("0.13")) << code;
  }
  const TaxCodes alberta = starter_codes("AB");
  const auto exempt =
      std::find_if(alberta.begin(), alberta.end(), [](const auto& entry) { return entry.first == "E"; });
  ASSERT_NE(exempt, alberta.end());
  EXPECT_TRUE(exempt->second.rate.is_zero());  // not taxable: 0 whatever the province's rate
  // An unknown or empty province gives an empty list and no exception, so a caller has to expect
  // one.
  EXPECT_TRUE(starter_codes("XX").empty());
  EXPECT_TRUE(starter_codes("").empty());
}

// The stream is a temporary that closes at the end of its statement, so the text is written out
// before the path is returned. A second call with the same name overwrites the file.
std::filesystem::path table_file(const std::string& name, const std::string& text) {
  const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

TEST(StarterCodesTest, TheTableShape) {
  // Rates and shares may be text or JSON numbers. G appears twice: the later entry replaces the
  // share and the label, but the code keeps its first place ahead of E.
  const std::filesystem::path table = table_file("sales_tax.json", R"({
      "rates": {"ON": "0.13", "QC": null, "BC": 0.05},
      "codes": [{"code": "G", "label": "first", "taxable": true, "itc_share": "1"},
                {"code": "E", "label": "Exempt", "taxable": false, "itc_share": 0},
                {"code": "G", "label": "later", "taxable": true, "itc_share": "0.5"}]})");
  const TaxCodes ontario = starter_codes("on", table);
  EXPECT_EQ(ontario,
            (TaxCodes{{"G", TaxCode{dec("0.13"), dec("0.5"), "later"}}, {"E", TaxCode{dec("0"), dec("0"), "Exempt"}}}));
  EXPECT_EQ(starter_codes("BC", table).front().second.rate, dec("0.05"));
  EXPECT_TRUE(starter_codes("QC", table).empty());  // a null rate is never assumed

  EXPECT_THROW(starter_codes("ON", table_file("no_rates.json", R"({"codes": []})")), MissingMember);
  EXPECT_THROW(starter_codes("ON", table_file("no_codes.json", R"({"rates": {"ON": "0.13"}})")), MissingMember);
  // The same content throws for ON and not for AB: without a rate for the province the answer is
  // empty before the codes are looked for.
  EXPECT_TRUE(starter_codes("AB", table_file("no_codes.json", R"({"rates": {"ON": "0.13"}})")).empty());
  EXPECT_THROW(starter_codes("ON", table_file("bad_rate.json", R"({"rates": {"ON": "13%"}, "codes": []})")),
               InvalidValue);
  EXPECT_THROW(
      starter_codes(
          "ON",
          table_file("no_label.json",
                     R"({"rates": {"ON": "0.13"}, "codes": [{"code": "G", "taxable": true, "itc_share": "1"}]})")),
      MissingMember);
  EXPECT_THROW(starter_codes("ON", table_file("not_json.json", "{")), InvalidValue);
  EXPECT_THROW(starter_codes("ON", std::filesystem::path(testing::TempDir()) / "absent.json"), IoError);
}

TEST(WorkingPaperTest, TaxInsideAnAmount) {
  struct Case {
    const char* amount;
    const char* rate;
    const char* tax;
  };
  // The tax is amount * rate / (1 + rate), rounded to cents. For 100.00 at 0.13 that is 13 / 1.13
  // = 11.504, giving 11.50; for 10.00 at 0.05 it is 0.5 / 1.05 = 0.476, giving 0.48.
  const Case cases[] = {
      {"113.00", "0.13", "13.00"}, {"100.00", "0.13", "11.50"},  // not 13.00: the amount already holds the tax
      {"10.00", "0.05", "0.48"},   {"10.00", "0", "0.00"},
      {"1.05", "0.05", "0.05"},    {"-0.525", "0.05", "-0.03"},  // -0.025: a half goes away from zero
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tax_in(dec(c.amount), dec(c.rate)).plain(), c.tax) << c.amount << " at " << c.rate;
  }
}

TEST(WorkingPaperTest, QuarterLabels) {
  EXPECT_EQ(quarter_of(*make_date(2024, 1, 1)), "2024 Q1");
  EXPECT_EQ(quarter_of(*make_date(2024, 3, 31)), "2024 Q1");
  EXPECT_EQ(quarter_of(*make_date(2024, 4, 1)), "2024 Q2");
  EXPECT_EQ(quarter_of(*make_date(2024, 12, 31)), "2024 Q4");
}

const TaxCodes kCodes = {{"G", TaxCode{.rate = dec("0.13"), .itc_share = dec("1"), .label = "GST/HST"}},
                         {"M", TaxCode{.rate = dec("0.05"), .itc_share = dec("0.5"), .label = "Meals"}},
                         {"Z", TaxCode{.rate = dec("0"), .itc_share = dec("1"), .label = "Zero-rated"}}};
const std::set<std::string> kRevenue = {"Sales"};
// An account in this set makes a row a transfer between the client's own accounts, which enters no
// quarter.
const std::set<std::string> kBalanceSheet = {"Bank", "Visa", "Owner"};

// Amounts are positive in both directions here and money_in carries the sign. may_be_revenue
// matters for money in without an account: true counts it as possible revenue, false lists it as
// an uncoded card credit.
CodedRow row(std::string id, const char* amount, bool money_in, std::string account,
             std::optional<std::string> code = std::nullopt, Date when = *make_date(2024, 2, 10),
             bool may_be_revenue = true) {
  return CodedRow{.row_id = std::move(id),
                  .when = when,
                  .amount = dec(amount),
                  .money_in = money_in,
                  .account = std::move(account),
                  .tax_code = std::move(code),
                  .may_be_revenue = may_be_revenue};
}

// The figures are text, so 0.00 is told from 0 and a lost rounding shows.
struct Figures {
  const char* sales_net;
  const char* collected;
  const char* itc;
  const char* revenue_uncoded;
  const char* purchases_uncoded;
  const char* collected_if_uncoded_taxable;
};

void expect_figures(const Quarter& quarter, const Figures& figures) {
  EXPECT_EQ(quarter.sales_net.plain(), figures.sales_net);
  EXPECT_EQ(quarter.collected.plain(), figures.collected);
  EXPECT_EQ(quarter.itc.plain(), figures.itc);
  EXPECT_EQ(quarter.revenue_uncoded.plain(), figures.revenue_uncoded);
  EXPECT_EQ(quarter.purchases_uncoded.plain(), figures.purchases_uncoded);
  EXPECT_EQ(quarter.collected_if_uncoded_taxable.plain(), figures.collected_if_uncoded_taxable);
}

TEST(WorkingPaperTest, EachKindOfRowMovesItsOwnFigure) {
  struct Case {
    const char* why;
    CodedRow row;
    Figures figures;
    bool unresolved;
    bool unknown_code;
  };
  // The account picks the figure and the direction picks the sign. A coded sale of 113.00 splits
  // into 100.00 net and 13.00 collected, and money out of the same account takes both away again.
  // An uncoded row goes in whole to an uncoded figure, except money in on an expense account,
  // which is just listed as unresolved. For the meal, 1.05 holds 0.05 of tax and half of that is
  // 0.025.
  const std::vector<Case> cases = {
      {"a sale",
       row("r", "113.00", true, "Sales", "G"),
       {"100.00", "13.00", "0.00", "0.00", "0.00", "0.00"},
       false,
       false},
      {"a refund to a customer",
       row("r", "113.00", false, "Sales", "G"),
       {"-100.00", "-13.00", "0.00", "0.00", "0.00", "0.00"},
       false,
       false},
      {"a sale at a zero rate",
       row("r", "50.00", true, "Sales", "Z"),
       {"50.00", "0.00", "0.00", "0.00", "0.00", "0.00"},
       false,
       false},
      {"a purchase",
       row("r", "113.00", false, "Supplies", "G"),
       {"0.00", "0.00", "13.00", "0.00", "0.00", "0.00"},
       false,
       false},
      {"a supplier's refund",
       row("r", "113.00", true, "Supplies", "G"),
       {"0.00", "0.00", "-13.00", "0.00", "0.00", "0.00"},
       false,
       false},
      {"half the tax claimable, rounded twice: 0.025 gives 0.03",
       row("r", "1.05", false, "Meals", "M"),
       {"0.00", "0.00", "0.03", "0.00", "0.00", "0.00"},
       false,
       false},
      {"uncoded revenue",
       row("r", "113.00", true, "Sales"),
       {"0.00", "0.00", "0.00", "113.00", "0.00", "0.00"},
       true,
       false},
      {"uncoded money out of a revenue head",
       row("r", "20.00", false, "Sales", ""),
       {"0.00", "0.00", "0.00", "-20.00", "0.00", "0.00"},
       true,
       false},
      {"an incoming row without a head on a bank statement is possible revenue",
       row("r", "40.00", true, ""),
       {"0.00", "0.00", "0.00", "40.00", "0.00", "0.00"},
       true,
       false},
      {"an uncoded purchase",
       row("r", "30.00", false, "Supplies"),
       {"0.00", "0.00", "0.00", "0.00", "30.00", "0.00"},
       true,
       false},
      {"an uncoded incoming row on an expense head changes no figure",
       row("r", "30.00", true, "Supplies"),
       {"0.00", "0.00", "0.00", "0.00", "0.00", "0.00"},
       true,
       false},
      {"a code the client lacks: unresolved revenue",
       row("r", "113.00", true, "Sales", "HST15"),
       {"0.00", "0.00", "0.00", "113.00", "0.00", "0.00"},
       true,
       true},
      {"a code the client lacks: an unresolved purchase",
       row("r", "30.00", false, "Supplies", "HST15"),
       {"0.00", "0.00", "0.00", "0.00", "30.00", "0.00"},
       true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const WorkingPaper paper = build({c.row}, kRevenue, kBalanceSheet, kCodes, std::nullopt);
    ASSERT_EQ(paper.quarters.size(), 1u);
    EXPECT_EQ(paper.quarters[0].label, "2024 Q1");
    EXPECT_EQ(paper.quarters[0].rows, std::vector<std::string>{"r"});
    expect_figures(paper.quarters[0], c.figures);
    // Unknown codes are a part of the unresolved rows: a row with HST15 stands in both lists.
    EXPECT_EQ(paper.unresolved, c.unresolved ? std::vector<std::string>{"r"} : std::vector<std::string>{});
    EXPECT_EQ(paper.unknown_codes, c.unknown_code ? std::vector<std::string>{"r"} : std::vector<std::string>{});
    EXPECT_FALSE(paper.both_ways);
    EXPECT_EQ(paper.note, "Working paper computed from the codes you confirmed. Not a GST/HST return and not filed.");
  }
}

TEST(WorkingPaperTest, QuartersTransfersAndCardCredits) {
  // Rows are given out of date order and the quarters must come back sorted. The 2022 card credit
  // and the 2023 transfer would open quarters of their own if they were counted, so three quarters
  // show that they are kept out.
  const std::vector<CodedRow> rows = {
      row("q1-last", "113.00", true, "Sales", "G", *make_date(2025, 3, 31)),
      row("q2-first", "113.00", false, "Supplies", "G", *make_date(2025, 4, 1)),
      row("transfer", "500.00", true, "Visa", "G", *make_date(2023, 1, 5)),
      row("card-credit", "60.00", true, "", std::nullopt, *make_date(2022, 6, 1), false),
      row("q4", "10.00", false, "Supplies", std::nullopt, *make_date(2024, 11, 30)),
      row("owner", "75.00", false, "Owner", std::nullopt, *make_date(2025, 3, 1)),
  };
  const WorkingPaper paper = build(rows, kRevenue, kBalanceSheet, kCodes, std::nullopt);
  ASSERT_EQ(paper.quarters.size(), 3u);
  EXPECT_EQ(paper.quarters[0].label, "2024 Q4");
  EXPECT_EQ(paper.quarters[1].label, "2025 Q1");
  EXPECT_EQ(paper.quarters[1].rows, std::vector<std::string>{"q1-last"});
  EXPECT_EQ(paper.quarters[2].label, "2025 Q2");
  EXPECT_EQ(paper.quarters[2].rows, std::vector<std::string>{"q2-first"});
  // Net tax is tax collected less credits, so a quarter holding a purchase alone is negative: 0.00
  // - 13.00.
  EXPECT_EQ(paper.quarters[1].net_tax().plain(), "13.00");
  EXPECT_EQ(paper.quarters[2].net_tax().plain(), "-13.00");
  // The balance sheet account decides before the code does: the Visa row is a transfer in spite of
  // its G, and the owner row is not unresolved for lack of one.
  EXPECT_EQ(paper.transfers, (std::vector<std::string>{"transfer", "owner"}));
  EXPECT_EQ(paper.card_credits_uncoded, std::vector<std::string>{"card-credit"});
  EXPECT_EQ(paper.unresolved, std::vector<std::string>{"q4"});

  const WorkingPaper empty = build({}, kRevenue, kBalanceSheet, kCodes, "G");
  EXPECT_TRUE(empty.quarters.empty() && empty.unresolved.empty() && empty.unknown_codes.empty() &&
              empty.transfers.empty() && empty.card_credits_uncoded.empty());
  // This follows from the default code being known, not from there being rows to apply it to.
  EXPECT_TRUE(empty.both_ways);
}

TEST(WorkingPaperTest, UncodedRevenueBothWays) {
  // 226.00 holds 26.00 of tax and the uncoded 113.00 would hold 13.00. The second amount is kept
  // in a figure of its own, so net tax stays 26.00 and the alternative reads 39.00.
  const std::vector<CodedRow> rows = {row("sale", "226.00", true, "Sales", "G"), row("uncoded", "113.00", true, "")};
  const WorkingPaper with_default = build(rows, kRevenue, kBalanceSheet, kCodes, "G");
  EXPECT_TRUE(with_default.both_ways);
  ASSERT_EQ(with_default.quarters.size(), 1u);
  const Quarter& quarter = with_default.quarters[0];
  expect_figures(quarter, {"200.00", "26.00", "0.00", "113.00", "0.00", "13.00"});
  EXPECT_EQ(quarter.net_tax().plain(), "26.00");
  EXPECT_EQ(quarter.net_tax_if_uncoded_taxable().plain(), "39.00");

  // An unknown code, an empty one and none at all have the same effect: no alternative is
  // computed.
  for (const std::optional<std::string>& missing :
       {std::optional<std::string>("HST15"), std::optional<std::string>(""), std::optional<std::string>()}) {
    const WorkingPaper without = build(rows, kRevenue, kBalanceSheet, kCodes, missing);
    EXPECT_FALSE(without.both_ways);
    expect_figures(without.quarters[0], {"200.00", "26.00", "0.00", "113.00", "0.00", "0.00"});
    EXPECT_EQ(without.quarters[0].net_tax_if_uncoded_taxable(), without.quarters[0].net_tax());
  }
}


// A province with a sales tax of its own: the shipped codes tell it apart where it
// is levied and say the standard code cannot tell.
TEST(StarterCodesTest, WhereAProvincialSalesTaxIsLevied) {
  const TaxCodes bc = starter_codes("BC");
  // The pointer leads into the list passed in, so that list must outlive its use. This is why bc
  // and ontario are variables; the temporary list for SK below lasts just long enough for its one
  // comparison.
  const auto find = [](const TaxCodes& codes, const std::string& name) -> const TaxCode* {
    for (const auto& [code, tax] : codes) {
      if (code == name) return &tax;
    }
    return nullptr;
  };
  ASSERT_NE(find(bc, "G"), nullptr);
  EXPECT_EQ(find(bc, "G")->rate, dec("0.05"));
  EXPECT_EQ(find(bc, "G")->pst_rate, dec("0.07"));
  EXPECT_EQ(find(bc, "G")->pst, Pst::kUnknown);
  ASSERT_NE(find(bc, "GP"), nullptr);
  EXPECT_EQ(find(bc, "GP")->pst, Pst::kIncluded);
  EXPECT_EQ(find(bc, "GP")->pst_rate, dec("0.07"));
  ASSERT_NE(find(bc, "GN"), nullptr);
  EXPECT_EQ(find(bc, "GN")->pst, Pst::kNone);
  EXPECT_EQ(find(bc, "E")->pst, Pst::kNone);  // nothing taxable, nothing provincial
  EXPECT_EQ(find(starter_codes("SK"), "GP")->pst_rate, dec("0.06"));
  EXPECT_EQ(pst_rate_of("mb"), dec("0.07"));

  const TaxCodes ontario = starter_codes("ON");
  // Where no provincial tax is levied, GP and GN are left out and G changes from unknown to none.
  EXPECT_EQ(find(ontario, "GP"), nullptr);
  EXPECT_EQ(find(ontario, "GN"), nullptr);
  EXPECT_EQ(find(ontario, "G")->pst, Pst::kNone);
  EXPECT_TRUE(find(ontario, "G")->pst_rate.is_zero());
  EXPECT_TRUE(pst_rate_of("ON").is_zero());

  // where_pst keeps a code to provinces with a provincial rate. AB has none, so GP is dropped and
  // G comes back equal to a code whose PST members were left at their defaults.
  const std::filesystem::path table = table_file("pst.json", R"({
      "rates": {"BC": "0.05", "AB": "0.05"}, "pst_rates": {"BC": "0.07"},
      "codes": [{"code": "G", "label": "g", "taxable": true, "itc_share": "1", "pst": "unknown"},
                {"code": "GP", "label": "gp", "taxable": true, "itc_share": "1", "pst": "included", "where_pst": true}]})");
  EXPECT_EQ(starter_codes("BC", table),
            (TaxCodes{{"G", TaxCode{dec("0.05"), dec("1"), "g", dec("0.07"), Pst::kUnknown}},
                      {"GP", TaxCode{dec("0.05"), dec("1"), "gp", dec("0.07"), Pst::kIncluded}}}));
  EXPECT_EQ(starter_codes("AB", table), (TaxCodes{{"G", TaxCode{dec("0.05"), dec("1"), "g"}}}));
  // This table has no pst_rates, yet the pst word is still checked, so a bad word is reported even
  // where no such tax is levied.
  EXPECT_THROW(starter_codes("BC", table_file("bad_pst.json", R"({"rates": {"BC": "0.05"}, "codes": [
      {"code": "G", "label": "g", "taxable": true, "itc_share": "1", "pst": "sometimes"}]})")),
               InvalidValue);
}

TEST(WorkingPaperTest, NoCreditIsClaimedOnAProvincialSalesTax) {
  // With both taxes in the amount the divisor is 1 + 0.05 + 0.07. 560.00 / 1.12 is a base of
  // 500.00 and 25.00 of GST; dividing by 1.05 would give 26.67 and claim part of the PST.
  EXPECT_EQ(tax_in(dec("560.00"), dec("0.05"), dec("0.07")).plain(), "25.00");
  EXPECT_EQ(tax_in(dec("672.22"), dec("0.05"), dec("0.07")).plain(), "30.01");

  // The first three codes leave itc_share at its default, and the credits expected below hold only
  // if that default is a full share.
  const TaxCodes bc = {{"G", TaxCode{.rate = dec("0.05"), .pst_rate = dec("0.07"), .pst = Pst::kUnknown}},
                       {"GP", TaxCode{.rate = dec("0.05"), .pst_rate = dec("0.07"), .pst = Pst::kIncluded}},
                       {"GN", TaxCode{.rate = dec("0.05"), .pst_rate = dec("0.07"), .pst = Pst::kNone}},
                       {"M", TaxCode{.rate = dec("0.05"), .itc_share = dec("0.5"), .pst_rate = dec("0.07"),
                                     .pst = Pst::kIncluded}}};
  // Four card purchases each printing 5 % GST and 7 % PST on its base: 106.51 of GST
  // in all. At 5/105 of the amounts it would be 113.61.
  const auto card_rows = [](const std::string& code) {
    // At 1.12 the rows give 25.00 + 37.50 + 30.01 + 14.00 = 106.51; at 1.05 they give 26.67 +
    // 40.00 + 32.01 + 14.93 = 113.61.
    std::vector<CodedRow> rows;
    int n = 0;
    for (const char* amount : {"560.00", "840.00", "672.22", "313.60"}) {
      rows.push_back(row("r" + std::to_string(++n), amount, false, "Supplies", code, *make_date(2024, 2, 10), false));
    }
    return rows;
  };
  struct Case {
    const char* why;
    std::string code;
    const char* itc;
    bool listed;
  };
  // A purchase whose code cannot tell is worked out as if PST were included, and its rows go to
  // pst_review. A code that settles the question leaves that list empty.
  const Case cases[] = {
      {"the code says both taxes apply", "GP", "106.51", false},
      {"the code cannot tell: the lower figure, and the rows listed", "G", "106.51", true},
      {"the code says GST alone", "GN", "113.61", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const WorkingPaper paper = build(card_rows(c.code), kRevenue, kBalanceSheet, bc, std::nullopt);
    ASSERT_EQ(paper.quarters.size(), 1u);
    EXPECT_EQ(paper.quarters[0].itc.plain(), c.itc);
    EXPECT_EQ(paper.pst_review,
              c.listed ? (std::vector<std::string>{"r1", "r2", "r3", "r4"}) : std::vector<std::string>{});
  }

  struct SaleCase {
    const char* why;
    CodedRow row;
    Figures figures;
    bool listed;
  };
  // 112.00 with both taxes is 100.00 net, 5.00 GST and 7.00 PST, and the 7.00 enters no figure.
  // When the code cannot tell, the sale is worked out at 112.00 * 0.05 / 1.05 = 5.33, so doubt
  // goes the opposite way from a purchase: more collected there, less claimed here. The meal holds
  // 5.00 of GST, of which half is claimed.
  const SaleCase sales[] = {
      {"a sale holding both taxes: neither is revenue",
       row("s", "112.00", true, "Sales", "GP"),
       {"100.00", "5.00", "0.00", "0.00", "0.00", "0.00"},
       false},
      // Collected tax is never lowered on a guess.
      {"a sale whose code cannot tell: GST alone, and listed",
       row("s", "112.00", true, "Sales", "G"),
       {"106.67", "5.33", "0.00", "0.00", "0.00", "0.00"},
       true},
      {"half the GST of a meal holding PST", row("m", "112.00", false, "Meals", "M"),
       {"0.00", "0.00", "2.50", "0.00", "0.00", "0.00"}, false},
  };
  for (const SaleCase& c : sales) {
    SCOPED_TRACE(c.why);
    const WorkingPaper paper = build({c.row}, kRevenue, kBalanceSheet, bc, std::nullopt);
    // at(0) throws if no quarter was made, which fails the test instead of reading past the end.
    expect_figures(paper.quarters.at(0), c.figures);
    EXPECT_EQ(paper.pst_review.size(), c.listed ? 1u : 0u);
  }
}

}  // namespace
}  // namespace cw::documents
