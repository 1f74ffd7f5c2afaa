/*
 * Pins the rules that the records handed over by readers must keep. Values refuse to exist without
 * the words they were read from, and rows build on such values, with exactly one of debit and
 * credit. Statements then hold rows and controls, the latter found by id and exact page. The last
 * larger test goes back the other way, deriving a row's date again from its words, its rule and
 * the statement's period. Nearly all inputs are built in memory from single words, so no document
 * is read.
 */
#include "engine/readers/contract.h"

#include <gtest/gtest.h>

#include "engine/readers/dates.h"
#include "tests/engine/readers/word_builder.h"

namespace cw {
namespace {

using testing::date;
using testing::money;
using testing::text_value;
using testing::word;

TEST(ContractTest, ValueMustCarryItsWords) {
  // create hands the refusal back as an error to inspect, while make, used below, throws
  // InvalidValue with the same text.
  const auto empty = MoneyValue::create({.value = Decimal::from_text("1.00"), .words = {}, .rule = "money.signed_suffix"});
  ASSERT_FALSE(empty.has_value());
  EXPECT_STREQ(empty.error().what(), "a read value must carry the words it was read from");
  try {
    (void)TextValue::make({.value = "x", .words = {}, .rule = "text.as_printed"});
    // Reached only if make did not throw; without it the test would pass in silence.
    ADD_FAILURE();
  } catch (const InvalidValue& error) {
    EXPECT_STREQ(error.what(), "a read value must carry the words it was read from");
  }
  EXPECT_TRUE(TextValue::create({.value = "x", .words = {word("x")}, .rule = "text.as_printed"}).has_value());
}

// The raw text keeps the gap between words, so "1,234" and ".56" stay apart although the value is
// 1234.56. The words lie on pages 3 and 4, and the value counts as page 3.
TEST(ContractTest, RawTextJoinsWordsWithOneSpaceAndPageIsTheFirstWords) {
  const MoneyValue value =
      MoneyValue::make({.value = Decimal::from_text("1234.56"), .words = {word("1,234", 3), word(".56", 4)},
                        .rule = "money.signed_suffix"});
  EXPECT_EQ(value.raw_text(), "1,234 .56");
  EXPECT_EQ(value.page(), 3);
}

// A statement holds thousands of values under a few rules: they share the rule's text.
TEST(ContractTest, ValuesUnderOneRuleShareIt) {
  // The two values differ in date and words and have only the rule in common, so whatever they
  // share must come from the rule.
  const DateValue first = DateValue::make(
      {.value = date(2024, 1, 5), .words = {word("Jan"), word("05")}, .rule = "date.card_mmm_dd_posting_in_period"});
  const DateValue second = DateValue::make(
      {.value = date(2024, 1, 6), .words = {word("Jan")}, .rule = "date.card_mmm_dd_posting_in_period"});
  // Compares the identity of the shared text, not its characters: two equal copies would not do.
  EXPECT_EQ(first.shared_rule().identity(), second.shared_rule().identity());
  EXPECT_EQ(first.rule(), "date.card_mmm_dd_posting_in_period");
  // Equal values stay equal, and a value under another rule is another value.
  const Word jan = word("Jan");
  // Every value gets the same captured word, so the rule is the only thing that can make two of
  // them differ.
  const auto under = [&jan](const char* rule) {
    return DateValue::make({.value = date(2024, 1, 6), .words = {jan}, .rule = rule});
  };
  EXPECT_EQ(under("date.card_mmm_dd_posting_in_period"), under("date.card_mmm_dd_posting_in_period"));
  EXPECT_NE(under("date.card_mmm_dd_posting_in_period"), under("date.other_rule_of_its_own"));
}

// All other fields are valid, so a refusal can only come from the debit and credit passed in. The
// balance is left unset.
ReadRowFields row_fields(std::optional<MoneyValue> debit, std::optional<MoneyValue> credit) {
  return {.page = 1,
          .date = testing::date_value(date(2024, 1, 5), "Jan 05"),
          .description = text_value("Coffee"),
          .debit = std::move(debit),
          .credit = std::move(credit)};
}

// Tries both ways to break the rule, two amounts and none, and expects the same message for each.
TEST(ContractTest, RowHasExactlyOneOfDebitAndCredit) {
  for (const bool both : {false, true}) {
    SCOPED_TRACE(both ? "both" : "neither");
    const auto row = both ? ReadRow::create(row_fields(money("1.00"), money("2.00")))
                          : ReadRow::create(row_fields(std::nullopt, std::nullopt));
    ASSERT_FALSE(row.has_value());
    EXPECT_STREQ(row.error().what(), "a row has exactly one of debit and credit");
  }
  const ReadRow credit = ReadRow::make(row_fields(std::nullopt, money("2.00")));
  EXPECT_FALSE(credit.is_debit());
  // amount() gives whichever side is set, so callers need not ask which one it is.
  EXPECT_EQ(credit.amount(), *credit.credit());
}

// No words are given for the row itself, so printed_words gathers them from its values in the
// order date, description, amount, balance.
TEST(ContractTest, RowWithoutWordsIsPrintedOnItsValuesWords) {
  ReadRowFields fields = row_fields(money("1.00"), std::nullopt);
  fields.balance = money("9.00");
  const ReadRow row = ReadRow::make(fields);
  const std::vector<Word> expected = {row.date().words()[0], row.description().words()[0], row.debit()->words()[0],
                                      row.balance()->words()[0]};
  EXPECT_EQ(row.printed_words(), expected);
}

TEST(ContractTest, ControlLookupMatchesThePageExactly) {
  // Builds closing balances that differ only in page and figure, so the figure tells which one a
  // lookup found.
  const auto closing = [](std::optional<int> page, std::string_view figure) {
    return ReadControl{.control_id = std::string(CLOSING_BALANCE), .value = money(figure), .page = page};
  };
  ParsedStatement statement{.identity = {}, .pages = {1, 2}, .transaction_pages = {1, 2}, .rows = {},
                            .controls = {closing(1, "1.00"), closing(2, "2.00"), closing(2, "3.00")}};
  // Only per-page controls: the whole statement has none.
  EXPECT_EQ(statement.control(CLOSING_BALANCE), nullptr);
  ASSERT_NE(statement.control(CLOSING_BALANCE, 2), nullptr);
  // Two controls of one id and page: the first wins.
  EXPECT_EQ(statement.control(CLOSING_BALANCE, 2), &statement.controls[1]);
  EXPECT_EQ(statement.control(OPENING_BALANCE, 2), nullptr);
}

TEST(ContractTest, ControlIdsInTheirFixedOrder) {
  constexpr std::string_view kIds[] = {"opening_balance", "closing_balance", "printed_debit_total",
                                       "printed_credit_total", "printed_debit_count", "printed_credit_count"};
  // The sizes must agree before the loop, which uses one index for both arrays.
  ASSERT_EQ(CONTROL_IDS.size(), std::size(kIds));
  for (std::size_t index = 0; index < CONTROL_IDS.size(); ++index) EXPECT_EQ(CONTROL_IDS[index], kIds[index]);
}

// The printed form has no year, so place_in_period has to supply it from the statement's period.
const RowDates kMonthDay{.rule = "date.test_mmmdd_in_period", .printed = last_month_day, .place = place_in_period};
// Uses the same placing function, but the printed year leaves it nothing to decide.
const RowDates kIso{.rule = "date.test_iso", .printed = iso_date, .place = place_in_period};

// recorded is the date the value claims and printed the text it is said to come from; the cases
// let the two disagree. A null row_dates stands for a reader that declares none.
struct RederiveCase {
  std::string_view why;
  const RowDates* row_dates;
  std::string_view printed;
  std::string_view rule;
  Date recorded;
  bool rederives;
};

TEST(ContractTest, RowDatesRederiveFromTheirWords) {
  // The period runs over the year end, so "Jan 10" can only be 2024-01-10; 2023-01-10 lies before
  // its start.
  const ReadIdentity identity = testing::period(date(2023, 12, 15), date(2024, 1, 14));
  // To re-derive, a date needs declared row dates, the same rule name, a readable date in the
  // words and an equal result. The impossible dates are recorded as a nearby real day, such as 29
  // February for the 30th, to show that nothing is rounded to fit.
  const RederiveCase cases[] = {
      {"placed in the period", &kMonthDay, "Jan 10", "date.test_mmmdd_in_period", date(2024, 1, 10), true},
      {"placed elsewhere", &kMonthDay, "Jan 10", "date.test_mmmdd_in_period", date(2023, 1, 10), false},
      {"another rule, right value", &kMonthDay, "Jan 10", "date.other", date(2024, 1, 10), false},
      {"no row dates declared", nullptr, "Jan 10", "date.test_mmmdd_in_period", date(2024, 1, 10), false},
      {"no date in the words", &kMonthDay, "Coffee", "date.test_mmmdd_in_period", date(2024, 1, 10), false},
      {"outside the period", &kMonthDay, "Mar 10", "date.test_mmmdd_in_period", date(2024, 3, 10), false},
      // A printed year makes placing irrelevant, even outside the period.
      {"printed year", &kIso, "2022-06-30", "date.test_iso", date(2022, 6, 30), true},
      // An impossible printed date does not re-derive and raises nothing.
      {"30 February", &kIso, "2024-02-30", "date.test_iso", date(2024, 2, 29), false},
      {"month 13", &kIso, "2024-13-01", "date.test_iso", date(2024, 1, 1), false},
      {"day 0", &kIso, "2024-01-00", "date.test_iso", date(2024, 1, 1), false},
  };
  for (const RederiveCase& example : cases) {
    SCOPED_TRACE(std::string(example.why));
    const DateValue value = testing::date_value(example.recorded, example.printed, std::string(example.rule));
    EXPECT_EQ(row_date_rederives(value, example.row_dates, identity, 0), example.rederives);
  }
}

TEST(ContractTest, EmptyStatementIsAValidRecord) {
  // Names neither read_findings nor excluded, which shows that both may be left out and then start
  // empty.
  const ParsedStatement statement{.identity = {}, .pages = {}, .transaction_pages = {}, .rows = {}, .controls = {}};
  EXPECT_TRUE(statement.read_findings.empty());
  EXPECT_TRUE(statement.excluded.empty());
}

}  // namespace
}  // namespace cw
