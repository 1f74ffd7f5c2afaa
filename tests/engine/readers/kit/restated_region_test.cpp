// A restatement kept to one region of the page reads only the figures the reading set
// apart, or bound, under that region's name.
#include <gtest/gtest.h>

#include "engine/readers/kit/restated.h"
#include "tests/support/word_at.h"

namespace cw::reader_kit {
namespace {

using testing::word_at;
using testing::word_document;

TEST(KitRestatedRegion, ABoxLineIsReadFromTheBoxAloneAndARateChartRowIsNot) {
  // Page 1: a rate chart row in the table's column and the box's line in the panel, both
  // labelled "Cash Advances"; the box's new balance, bound as the closing control.
  const Word chart_rate = word_at("22.99", 120, 300, 20);
  const Word chart_balance = word_at("$0.00", 200, 300, 20);
  const Word box_figure = word_at("$12.00", 540, 500, 24);
  const Word closing = word_at("$512.00", 540, 480, 28);
  const WordDocument document = word_document({{
      word_at("Cash", 40, 300, 18), word_at("Advances", 60, 300, 34), chart_rate, word_at("%", 142, 300, 4),
      chart_balance, word_at("Cash", 420, 500, 18), word_at("Advances", 440, 500, 34), box_figure,
      word_at("NEW", 420, 480, 16), word_at("BALANCE", 438, 480, 34), closing,
  }});
  const auto control = [](const Word& word) {
    return ReadControl{
        .control_id = std::string(CLOSING_BALANCE),
        .value = MoneyValue::make({.value = Decimal::from_text("512.00"), .words = {word}, .rule = "m"})};
  };
  struct Case {
    const char* why;
    std::string region;
    std::vector<Exclusion> excluded;
    std::vector<std::string> read;
  };
  const std::vector<Case> cases = {
      {"anywhere: the chart's row is read as the box's line",
       "",
       {{chart_rate, "td_visa.interest_rate_chart"}, {box_figure, "td_visa.balance_box_component"}},
       {"$12.00", "22.99"}},
      {"kept to the box",
       "td_visa.balance_box_component",
       {{chart_rate, "td_visa.interest_rate_chart"}, {box_figure, "td_visa.balance_box_component"}},
       {"$12.00"}},
      {"kept to the box, which the reading did not set apart", "td_visa.balance_box_component", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ParsedStatement statement{.identity = {}, .pages = {1}, .transaction_pages = {1}, .rows = {},
                              .controls = {control(closing)}, .excluded = c.excluded};
    read_restated({{.label = "Cash Advances", .restates = Restates::kDebitPart, .region = c.region},
                   {.label = "NEW BALANCE", .restates = Restates::kSummaryBalance,
                    .region = std::string(CLOSING_BALANCE)}},
                  document, statement);
    std::vector<std::string> read;
    std::vector<std::string> balances;
    for (const RestatedFigure& figure : statement.restated) {
      (figure.restates == Restates::kDebitPart ? read : balances).push_back(figure.value.raw_text());
    }
    EXPECT_EQ(read, c.read);
    // The bound new balance is its control's own printing.
    EXPECT_EQ(balances, std::vector<std::string>{"$512.00"});
  }
}

}  // namespace
}  // namespace cw::reader_kit
