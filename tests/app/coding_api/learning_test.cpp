// Which confirmed rows a client may learn, and the money direction of a row.
#include "app/coding_api/learning.h"

#include <gtest/gtest.h>

namespace cw::coding_test {
namespace {

namespace cat = categorise;

TEST(DirectionOf, TheAccountsOwnTerms) {
  struct Case {
    std::optional<std::string> kind;
    std::string_view direction;
    std::optional<cat::Direction> expected;
  };
  // A kind that is neither bank nor card, or no kind at all, gives no direction, whatever the row
  // says.
  const Case cases[] = {
      {"bank_statement", DEBIT, cat::Direction::kOut},
      {"bank_statement", CREDIT, cat::Direction::kIn},
      // A card payment lowers what is owed: money in for the card account.
      {"card_statement", DEBIT, cat::Direction::kIn},
      {"card_statement", CREDIT, cat::Direction::kOut},
      {"csv_export", DEBIT, std::nullopt},
      {std::nullopt, CREDIT, std::nullopt},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.kind.value_or("none") + " " + std::string(test.direction));
    // Value-initialised, so the kind and the direction set here are the only fields that differ
    // between cases.
    Statement statement{};
    statement.document_kind = test.kind;
    Row row{};
    row.direction = std::string(test.direction);
    EXPECT_EQ(coding_api::direction_of(statement, row), test.expected);
  }
}

TEST(Fitting, KeepsOnlyWhatTheClientCouldHaveConfirmed) {
  clients::ClientProfile profile{.id = "cl_0000000000000001", .name = "A", .created_at = "2024-01-01T00:00:00"};
  // G is the client's one tax code, which makes the "HST" of row 3 foreign.
  profile.settings.tax_codes = {{"G", documents::TaxCode{.rate = Decimal::from_text("0.05")}}};
  // Office and Supplies share 6200, so that number alone cannot pick a head, while 6060 belongs to
  // Fuel only.
  const cat::Chart chart{.accounts = {{.name = "Fuel", .qb_type = "Expense", .number = "6060"},
                                      {.name = "Office", .number = "6200"},
                                      {.name = "Supplies", .number = "6200"}},
                         .source = "edited"};
  const Json rows = Json::parse(R"({
      "0": {"account": "fuel", "tax_code": "G", "payee": "Shell"},
      "1": {"account": "6200", "tax_code": null, "payee": null},
      "2": {"account": "Travel", "tax_code": null, "payee": null},
      "3": {"account": "Fuel", "tax_code": "HST", "payee": null},
      "4": {"account": "6060", "tax_code": "", "payee": ""}})");
  // Rows 0 and 4 resolve, by name in another case and by number, to the head as the chart prints
  // it. Row 1 drops out because 6200 fits two accounts, row 2 because Travel is not in the chart,
  // row 3 for its tax code. Kept rows hold on to their own keys, and an empty tax code or payee
  // stays empty instead of turning null.
  EXPECT_EQ(coding_api::fitting(rows, profile, chart), Json::parse(R"({
      "0": {"account": "6060 \u00b7 Fuel", "tax_code": "G", "payee": "Shell"},
      "4": {"account": "6060 \u00b7 Fuel", "tax_code": "", "payee": ""}})"));
  // Without a chart every head passes as stored; a foreign tax code still does not.
  const Json without_chart = coding_api::fitting(rows, profile, std::nullopt);
  // Five rows less row 3; the ambiguous 6200 of row 1 passes too, as there is no chart to hold it
  // against.
  EXPECT_EQ(without_chart.size(), 4u);
  EXPECT_EQ(without_chart["2"]["account"], "Travel");
  EXPECT_FALSE(without_chart.contains("3"));
}

}  // namespace
}  // namespace cw::coding_test
