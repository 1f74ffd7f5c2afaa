// The six RBC instances as the registry holds them: each under its own name, with its
// id, routes, status and what the rest of the engine reads of it.
#include <gtest/gtest.h>

#include "engine/readers/registry.h"

namespace cw {
namespace {

// Looks an instance up by its registered name and gives null when there is none, so a caller must
// test the pointer before using it. Names are compared exactly.
const Reader* registered(std::string_view name) {
  for (const RegistryEntry& entry : registry_entries()) {
    if (entry.name == name) return entry.reader;
  }
  return nullptr;
}

TEST(RbcRegistry, SixInstancesUnderTheirNames) {
  struct Case {
    const char* name;
    const char* id;
    std::set<Acquisition> routes;
    SupportStatus status;
    bool card;
  };
  // Both text instances serve these two routes; each OCR instance serves just one.
  const std::set<Acquisition> text = {Acquisition::kTextLayer, Acquisition::kTextLayerOcrConfirmed};
  const Case cases[] = {
      {"RBC_BUSINESS_ACCOUNT_TEXT", "rbc-business-account-statement-text-g1", text, SupportStatus::kSupported, false},
      {"RBC_BUSINESS_ACCOUNT_OCR", "rbc-business-account-statement-ocr-g1", {Acquisition::kOcr},
       SupportStatus::kExperimental, false},
      {"RBC_BUSINESS_ACCOUNT_ROUTE", "rbc-business-account-statement-refused-text-ocr-g1",
       {Acquisition::kOcrTextLayerRefused}, SupportStatus::kExperimental, false},
      {"RBC_CARD_TEXT", "rbc-business-card-statement-text-g1", text, SupportStatus::kSupported, true},
      {"RBC_CARD_OCR", "rbc-business-card-statement-ocr-g1", {Acquisition::kOcr}, SupportStatus::kExperimental, true},
      {"RBC_CARD_ROUTE", "rbc-business-card-statement-refused-text-ocr-g1", {Acquisition::kOcrTextLayerRefused},
       SupportStatus::kExperimental, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Reader* reader = registered(c.name);
    // Ends the whole test, not just this case, because every check below dereferences the reader.
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->id, c.id);
    EXPECT_EQ(reader->institution, "rbc");
    EXPECT_EQ(reader->acquisitions, c.routes);
    EXPECT_EQ(reader->status, c.status);
    EXPECT_FALSE(reader->page_controls);
    EXPECT_FALSE(reader->masthead_ocr);
    // Compares addresses, so it proves that READERS holds this very object: 0 would mean it is
    // absent and 2 that it is listed twice.
    EXPECT_EQ(std::count(READERS.begin(), READERS.end(), reader), 1);
    // Card and account statements differ in how one period follows another. Card periods such as
    // DEC 23 to JAN 22 and JAN 23 to FEB 22 share no day, which fits a next-day join.
    if (c.card) {
      EXPECT_EQ(reader->doc_kind, DocKind::kCardStatement);
      EXPECT_EQ(reader->period_join, PeriodJoin::kNextDay);
      // These three controls are compared by name. A card statement is not required to print the
      // counts that an account summary has.
      EXPECT_EQ(reader->required_controls,
                (std::set<ControlId>{ControlId::kOpeningBalance, ControlId::kClosingBalance, ControlId::kTotalDebits}));
    } else {
      EXPECT_EQ(reader->doc_kind, DocKind::kBankStatement);
      EXPECT_EQ(reader->period_join, PeriodJoin::kSameDay);
      // Six matches the account summary's controls: two balances, two totals and two counts. Only
      // the number is checked here, not which ones they are.
      EXPECT_EQ(reader->required_controls.size(), 6u);
      // Must hold before the rule name is read through the optional on the next line.
      ASSERT_TRUE(reader->row_dates.has_value());
      EXPECT_EQ(reader->row_dates->rule, "date.rbc_dd_mon_in_period");
      EXPECT_FALSE(reader->period_tail_days.has_value());
    }
  }
}

}  // namespace
}  // namespace cw
