// One table page on hand-placed words: which lines join which date line, the zone,
// column, date and sign tests of a row in their order, and the row each clean date
// line becomes.
#include <gtest/gtest.h>

#include "engine/readers/eqbank/internal/eqbank_account.h"
#include "tests/engine/readers/eqbank/eqbank_words.h"

namespace cw::eqbank_account {
namespace {

using testing::eq_ending_at;
using testing::eq_header;
using testing::eq_row;
using testing::eq_words;
using testing::kBal;
using testing::kIn;
using testing::kOut;
using testing::word_at;

// Calibrated once from the default header and then shared by reference. The limits used below come
// from it: description at 110, amount zone from 340, right edges at 400, 480 and 560.
const Columns& columns() {
  static const Columns calibrated = *header(eq_header());
  return calibrated;
}

// What read_table gave back, with its findings flattened to "reason" or "reason:detail"; without a
// detail there is no colon.
struct Outcome {
  std::vector<ReadRow> rows;
  std::vector<std::string> findings;
};

Outcome read_lines(const std::vector<Line>& lines, bool with_period = true) {
  std::optional<Date> start;
  std::optional<Date> end;
  if (with_period) {
    // The period supplies the year that "Jan 9" lacks. January 2025 makes it 2025-01-09.
    start = make_date(2025, 1, 1);
    end = make_date(2025, 1, 31);
  }
  std::vector<ReadFinding> findings;
  // The 3 is the page number. It is an arbitrary value that must come back on each finding here
  // and on the row in the first test.
  Outcome outcome{.rows = read_table(3, columns(), lines, start, end, findings), .findings = {}};
  for (const ReadFinding& finding : findings) {
    EXPECT_EQ(finding.page, std::optional<int>(3));
    outcome.findings.push_back(finding.reason + (finding.detail ? ":" + *finding.detail : ""));
  }
  return outcome;
}

// Its amount and balance are fixed, so two deposits in one case print the same $1,250.00 and both
// still become rows: read_table does not check the running balance.
Line deposit(double y0, const std::vector<std::string>& description = {"Deposit"}, const std::string& date = "Jan 9") {
  return eq_row(y0, date, description, {{"$250.00", kIn}, {"$1,250.00", kBal}});
}

TEST(EqBankTable, WrappedLinesAboveAndBelowJoinTheirDateLine) {
  // The wrapped lines stand 4.5 points above and below the date line, close enough to join it.
  // Their texts are joined by " | " from top to bottom, while words within a line get a single
  // space.
  const Outcome outcome = read_lines({eq_words(504.5, 110, {"jordan.lee@example.com"}),
                                      deposit(500, {"Interac", "e-Transfer"}), eq_words(495.5, 110, {"rent", "share"})});
  EXPECT_EQ(outcome.findings, std::vector<std::string>{});
  ASSERT_EQ(outcome.rows.size(), 1u);
  const ReadRow& row = outcome.rows[0];
  EXPECT_EQ(row.description().value(), "jordan.lee@example.com | Interac e-Transfer | rent share");
  // One word from the upper line, two from the date line and two from the lower; the date and the
  // two figures bring the row to eight.
  EXPECT_EQ(row.description().words().size(), 5u);
  EXPECT_EQ(row.description().rule(), "text.as_printed");
  // Every word of the three lines, top line first.
  ASSERT_EQ(row.words().size(), 8u);
  EXPECT_EQ(row.words().front().text, "jordan.lee@example.com");
  EXPECT_EQ(row.words().back().text, "share");
  EXPECT_EQ(row.credit()->value(), Decimal::from_text("250.00"));
  // A credit is stored as a magnitude because its column gives the side, whereas a balance may be
  // negative and so is read under a rule that keeps the sign.
  EXPECT_EQ(row.credit()->rule(), "money.magnitude_sign_is_side");
  EXPECT_EQ(row.balance()->value(), Decimal::from_text("1250.00"));
  EXPECT_EQ(row.balance()->rule(), "money.signed_suffix");
  EXPECT_EQ(row.date().value(), *make_date(2025, 1, 9));
  EXPECT_EQ(row.date().rule(), "date.eqbank_mmm_d_nearest_period");
  EXPECT_EQ(row.date().words().size(), 1u);
  EXPECT_EQ(row.page(), 3);
}

// Where a line without a date goes, by the distance of its first word's mid-height.
TEST(EqBankTable, LinesJoinTheNearestDateLineWithinTheBand) {
  // One case is a set of lines with the rows and findings it must give. A refused line adds a
  // finding but leaves the date line's own row intact.
  struct Case {
    std::string name;
    std::vector<Line> lines;
    std::vector<std::string> descriptions;
    std::vector<std::string> findings;
  };
  // The band is 12 points, limit included: a note at 488 joins the row at 500 and one at 487.5
  // does not. At 510, ten points from both 520 and 500, the upper row wins. Distance is measured
  // to date lines only: "b" at 508 is 11 from "a" but goes to "Lower" at 496, 12 away, since
  // "Upper" at 530 is 22 away.
  const std::vector<Case> cases = {
      {"12.0 below joins", {deposit(500), eq_words(488, 110, {"note"})}, {"Deposit | note"}, {}},
      {"12.5 below is refused", {deposit(500), eq_words(487.5, 110, {"note"})}, {"Deposit"}, {"unreadable_line"}},
      {"12.0 above joins", {eq_words(512, 110, {"note"}), deposit(500)}, {"note | Deposit"}, {}},
      {"halfway joins the upper row",
       {deposit(520, {"Upper"}, "Jan 8"), eq_words(510, 110, {"note"}), deposit(500, {"Lower"})},
       {"Upper | note", "Lower"},
       {}},
      {"a figure on a wrapped line refuses that line",
       {deposit(500), eq_words(495.5, 110, {"fee", "$5.00"})},
       {"Deposit"},
       {"unreadable_line"}},
      {"no date line refuses every line",
       {eq_words(500, 110, {"one"}), eq_words(480, 110, {"two"})},
       {},
       {"unreadable_line", "unreadable_line"}},
      {"two close date lines are two rows",
       {deposit(503, {"First"}, "Jan 8"), deposit(500, {"Second"})},
       {"First", "Second"},
       {}},
      {"a wrapped line joins only its date line, never the row above through another line",
       {deposit(530, {"Upper"}, "Jan 8"), eq_words(519, 110, {"a"}), eq_words(508, 110, {"b"}), deposit(496, {"Lower"})},
       {"Upper | a", "b | Lower"},
       {}},
      {"only the wrapped line holds a description",
       {deposit(500, {}), eq_words(495.5, 110, {"Interest"})},
       {"Interest"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = read_lines(c.lines);
    EXPECT_EQ(outcome.findings, c.findings);
    std::vector<std::string> descriptions;
    for (const ReadRow& row : outcome.rows) descriptions.push_back(row.description().value());
    EXPECT_EQ(descriptions, c.descriptions);
  }
}

// A date line's tests in their order; the first that fails is the row's one finding.
TEST(EqBankTable, EachRowTestGivesItsFinding) {
  // The last three fields matter only where finding is empty; a refused row leaves them at their
  // defaults.
  struct Case {
    std::string name;
    std::vector<Line> lines;
    std::string finding;  // empty: the row is read
    bool debit = false;
    std::string amount = "";
    std::string balance = "";
  };
  // Puts a single date line at 500, so a case varies just its figures, date or description.
  const auto row = [](const std::vector<testing::EqFigure>& figures, const std::string& date = "Jan 9",
                      const std::vector<std::string>& description = {"Item"}) {
    return std::vector<Line>{eq_row(500, date, description, figures)};
  };
  Line reaching = eq_row(500, "Jan 9", {"Item"}, {{"-$12.34", kOut}, {"$100.00", kBal}});
  // The amount zone starts 20 points left of the "Withdrawals" caption: at 340.
  reaching.push_back(word_at("overhanging", 305, 500, 40));
  Line split_date = eq_row(500, "Jan", {"Item"}, {{"-$12.34", kOut}, {"$100.00", kBal}});
  // "Jan" ends at 74 and "9" starts at 78, so both lie left of the description at 110. The row is
  // refused for having two words there, even though together they would spell a date.
  split_date.insert(split_date.begin() + 1, word_at("9", 78, 500, 6));
  // A figure belongs to a column when its right edge is within 8.0 points of the caption's: a
  // deposit ending at 472.0 reads, one at 471.5 gives ambiguous_row. Findings with a detail come
  // from tests on single words. A wrong sign in the right column gives row_figure_unreadable
  // without detail. A withdrawal may print "- $12.34", but a balance may not have that space.
  const std::vector<Case> cases = {
      {"withdrawal with its minus", row({{"-$12.34", kOut}, {"$100.00", kBal}}), "", true, "12.34", "100.00"},
      {"withdrawal with a spaced minus", row({{"- $12.34", kOut}, {"$100.00", kBal}}), "", true, "12.34", "100.00"},
      {"deposit without sign", row({{"$12.34", kIn}, {"$100.00", kBal}}), "", false, "12.34", "100.00"},
      {"negative balance", row({{"-$12.34", kOut}, {"-$2.00", kBal}}), "", true, "12.34", "-2.00"},
      {"day with a leading zero", row({{"$1.00", kIn}, {"$1.00", kBal}}, "Jan 09"), "", false, "1.00", "1.00"},
      {"figure 8.0 from its caption", row({{"$1.00", kIn - 8.0}, {"$1.00", kBal}}), "", false, "1.00", "1.00"},
      {"a wrapped word in the amount zone",
       {eq_row(500, "Jan 9", {"Item"}, {{"-$12.34", kOut}, {"$100.00", kBal}}), {eq_ending_at("ref", kBal, 495.5)}},
       "row_figure_unreadable:word_between_zones"},
      {"a description word reaching into the amount zone", {reaching}, "row_figure_unreadable:word_between_zones"},
      {"date printed as two words", {split_date}, "row_date_unreadable:date_column_split"},
      {"figure without dollar sign", row({{"12.34", kIn}, {"$100.00", kBal}}), "row_figure_unreadable:not_a_whole_figure"},
      {"trailing minus", row({{"$12.34-", kOut}, {"$100.00", kBal}}), "row_figure_unreadable:not_a_whole_figure"},
      {"a lone minus", row({{"-", kOut - 20}, {"$12.34", kOut}, {"$100.00", kBal}}),
       "row_figure_unreadable:not_a_whole_figure"},
      {"figure 8.5 from its caption", row({{"$1.00", kIn - 8.5}, {"$1.00", kBal}}), "ambiguous_row"},
      {"two withdrawals", row({{"-$1.00", kOut}, {"-$2.00", kOut - 5}, {"$1.00", kBal}}), "ambiguous_row"},
      {"a withdrawal and a deposit", row({{"-$1.00", kOut}, {"$2.00", kIn}, {"$1.00", kBal}}), "ambiguous_row"},
      {"no balance", row({{"-$1.00", kOut}}), "ambiguous_row"},
      {"a figure in the description", row({{"-$1.00", kOut}, {"$1.00", kBal}}, "Jan 9", {"fee", "$5.00"}),
       "ambiguous_row"},
      {"date in capitals", row({{"-$1.00", kOut}, {"$1.00", kBal}}, "JAN 9"), "row_date_unreadable"},
      {"month with a full stop", row({{"-$1.00", kOut}, {"$1.00", kBal}}, "Jan. 9"), "row_date_unreadable"},
      {"date with its year", row({{"-$1.00", kOut}, {"$1.00", kBal}}, "Jan 9 2025"), "row_date_unreadable"},
      {"a day no year has", row({{"-$1.00", kOut}, {"$1.00", kBal}}, "Feb 30"), "row_date_unreadable"},
      {"no description", row({{"-$1.00", kOut}, {"$1.00", kBal}}, "Jan 9", {}), "row_description_missing"},
      {"withdrawal without its minus", row({{"$1.00", kOut}, {"$1.00", kBal}}), "row_figure_unreadable"},
      {"deposit with a minus", row({{"-$1.00", kIn}, {"$1.00", kBal}}), "row_figure_unreadable"},
      {"balance with a spaced minus", row({{"-$1.00", kOut}, {"- $1.00", kBal}}), "row_figure_unreadable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = read_lines(c.lines);
    if (!c.finding.empty()) {
      // Exactly one finding, however many things are wrong with the row, and no half-read row
      // beside it.
      EXPECT_EQ(outcome.findings, std::vector<std::string>{c.finding});
      EXPECT_TRUE(outcome.rows.empty());
      continue;
    }
    EXPECT_EQ(outcome.findings, std::vector<std::string>{});
    ASSERT_EQ(outcome.rows.size(), 1u);
    EXPECT_EQ(outcome.rows[0].is_debit(), c.debit);
    // Amounts carry no sign, so "-$12.34" gives 12.34 with is_debit true; only the balance can be
    // negative.
    EXPECT_EQ(outcome.rows[0].amount().value(), Decimal::from_text(c.amount));
    EXPECT_EQ(outcome.rows[0].balance()->value(), Decimal::from_text(c.balance));
  }
}

TEST(EqBankTable, WithoutAPeriodNoRowIsDated) {
  const Outcome outcome = read_lines({deposit(526, {"One"}, "Jan 8"), deposit(500)}, false);
  EXPECT_TRUE(outcome.rows.empty());
  EXPECT_EQ(outcome.findings, (std::vector<std::string>{"row_date_unreadable", "row_date_unreadable"}));
}

}  // namespace
}  // namespace cw::eqbank_account
