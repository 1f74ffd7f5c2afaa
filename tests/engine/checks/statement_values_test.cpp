#include "engine/checks/statement_values.h"

#include <gtest/gtest.h>

#include "engine/core/errors.h"
#include "tests/engine/checks/statement_sheet.h"

namespace cw::statement_checks {
namespace {

using checks_test::StatementSheet;
using checks_test::test_reader;
using checks_test::ymd;

TEST(Values, RowsThenControlsThenIdentityInOrder) {
  StatementSheet sheet;
  sheet.print_identity(ymd(2026, 1, 1), ymd(2026, 1, 31), std::nullopt);
  sheet.statement().identity.product = std::nullopt;
  sheet.add_row("2026-01-02", ymd(2026, 1, 2), true, "4.00", "96.00");
  sheet.add_row("2026-01-03", ymd(2026, 1, 3), false, "1.00");
  sheet.add_count("printed_debit_count", 1);
  sheet.add_control("closing_balance", "97.00");
  std::vector<std::string> texts;
  std::vector<ValueKind> kinds;
  for (const StatementValue& value : values(sheet.statement())) {
    texts.push_back(value.raw_text);
    kinds.push_back(value.kind);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"2026-01-02", "Payment", "4.00", "96.00", "2026-01-03", "Payment", "1.00",
                                             "1", "97.00", "Test Bank", "1234-567", "2026-01-01", "2026-01-31"}));
  using enum ValueKind;
  EXPECT_EQ(kinds, (std::vector<ValueKind>{kRowDate, kDescription, kFigure, kFigure, kRowDate, kDescription, kFigure,
                                           kFigure, kFigure, kIdentity, kIdentity, kIdentity, kIdentity}));
}

TEST(RereadFigure, UnknownRuleAndRefusalGiveNothing) {
  EXPECT_EQ(reread_figure("money.signed_suffix", "1,234.50"), Decimal::from_text("1234.5"));
  EXPECT_EQ(reread_figure("count.integer", "1,234"), Decimal::from_text("1234"));
  EXPECT_EQ(reread_figure("money.signed_suffix", "12.5"), std::nullopt);
  EXPECT_EQ(reread_figure("money.unknown", "12.50"), std::nullopt);
}

TEST(DateRederives, AnotherRuleNeverRederives) {
  StatementSheet sheet;
  const Word word = sheet.line_word("2026-01-05", 1);
  const DateValue date = DateValue::make({.value = ymd(2026, 1, 5), .words = {word}, .rule = "date.other"});
  EXPECT_FALSE(date_rederives(date, sheet.statement(), test_reader()));
}

TEST(DateRederives, YearlessPlacingReceivesTheDeclaredTail) {
  for (const std::optional<int> declared : {std::optional<int>(), std::optional<int>(1)}) {
    StatementSheet sheet;
    int received = -1;
    Reader reader = test_reader({.tail_days = declared});
    reader.row_dates->place = [&received](int month, int day, const ReadIdentity&, int tail_days) {
      received = tail_days;
      return make_date(2026, static_cast<unsigned>(month), static_cast<unsigned>(day));
    };
    const DateValue date = DateValue::make({.value = ymd(2026, 2, 1),
                                            .words = {sheet.line_word("02-01", 1)},
                                            .rule = std::string(checks_test::kDateRule)});
    EXPECT_TRUE(date_rederives(date, sheet.statement(), reader));
    EXPECT_EQ(received, declared.value_or(0));
  }
}

TEST(PeriodTailDays, DeclarationOutsideZeroToOneIsAReaderDefect) {
  EXPECT_EQ(period_tail_days(test_reader()), 0);
  EXPECT_EQ(period_tail_days(test_reader({.tail_days = 0})), 0);
  EXPECT_EQ(period_tail_days(test_reader({.tail_days = 1})), 1);
  for (const int declared : {2, -1}) {
    SCOPED_TRACE(declared);
    try {
      period_tail_days(test_reader({.tail_days = declared}));
      ADD_FAILURE() << "no error";
    } catch (const InvalidValue& error) {
      EXPECT_STREQ(error.what(), "period_tail_days out of range");
    }
  }
}

}  // namespace
}  // namespace cw::statement_checks
