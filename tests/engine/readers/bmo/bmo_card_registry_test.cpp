// The five BMO Mastercard instances as the registry holds them: each under its own name,
// with its id, routes, status and what the rest of the engine reads of it.
#include <gtest/gtest.h>

#include "engine/readers/registry.h"

namespace cw {
namespace {

// Walks the entries in order and returns the reader of the first one whose name matches, or
// nullptr when none does, so a caller has to test the pointer before reading through it.
const Reader* registered(std::string_view name) {
  for (const RegistryEntry& entry : registry_entries()) {
    if (entry.name == name) return entry.reader;
  }
  return nullptr;
}

TEST(BmoCardRegistry, FiveInstancesUnderTheirNames) {
  struct Case {
    const char* name;
    const char* id;
    std::set<Acquisition> routes;
    SupportStatus status;
  };
  // Instances that share a route differ by the generation at the end of their id:
  // BMO_MASTERCARD_OCR and BMO_MASTERCARD_G2_OCR both take kOcr, as g1 and g2.
  const Case cases[] = {
      {"BMO_MASTERCARD", "bmo-mastercard-statement-text-g1",
       {Acquisition::kTextLayer, Acquisition::kTextLayerOcrConfirmed}, SupportStatus::kExperimental},
      {"BMO_MASTERCARD_OCR", "bmo-mastercard-statement-ocr-g1", {Acquisition::kOcr}, SupportStatus::kExperimental},
      {"BMO_MASTERCARD_ROUTE", "bmo-mastercard-statement-refused-text-ocr-g1", {Acquisition::kOcrTextLayerRefused},
       SupportStatus::kExperimental},
      {"BMO_MASTERCARD_G2_OCR", "bmo-mastercard-statement-ocr-g2", {Acquisition::kOcr}, SupportStatus::kExperimental},
      {"BMO_MASTERCARD_G2_ROUTE", "bmo-mastercard-statement-refused-text-ocr-g2", {Acquisition::kOcrTextLayerRefused},
       SupportStatus::kSupported},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Reader* reader = registered(c.name);
    // An ASSERT returns from the test body, so an unregistered name also leaves the cases after it
    // unchecked.
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->id, c.id);
    EXPECT_EQ(reader->acquisitions, c.routes);
    EXPECT_EQ(reader->status, c.status);
    EXPECT_EQ(reader->institution, "bmo");
    EXPECT_EQ(reader->doc_kind, DocKind::kCardStatement);
    // The sets are compared whole: a control added to the reader fails here just as a dropped one
    // does.
    EXPECT_EQ(reader->required_controls,
              (std::set<ControlId>{ControlId::kOpeningBalance, ControlId::kClosingBalance, ControlId::kTotalDebits}));
    EXPECT_FALSE(reader->page_controls);
    EXPECT_EQ(reader->period_join, PeriodJoin::kNextDay);
    EXPECT_FALSE(reader->masthead_ocr);
    // Stops before the next line dereferences an empty optional.
    ASSERT_TRUE(reader->row_dates.has_value());
    EXPECT_EQ(reader->row_dates->rule, "date.bmo_card_posting_mmm_d_in_period");
  }
}

}  // namespace
}  // namespace cw
