#include "engine/model/vocabulary.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace cw {
namespace {

template <typename E>
class NameTableTest : public ::testing::Test {};

using ClosedSets = ::testing::Types<CheckStatus, Disposition, CheckId, ControlId, ControlRole, Acquisition, WordSource,
                                    DocKind, SupportStatus, PeriodJoin, Direction, AssessmentStatus,
                                    ExtractionCategory, HiddenBy, RouteStatus, ValueSource>;
TYPED_TEST_SUITE(NameTableTest, ClosedSets);

// Values are numbered from 0 without gaps, so walking the numbers reaches every value
// the enum declares: each has exactly one name, and that name parses back to it.
TYPED_TEST(NameTableTest, EveryValueRoundTripsThroughItsOneName) {
  using E = TypeParam;
  const std::size_t count = NameTable<E>::entries.size();
  std::set<std::string_view> names;
  for (std::size_t number = 0; number < count; ++number) {
    const E value = static_cast<E>(number);
    const std::string_view name = to_name(value);
    SCOPED_TRACE(std::string(name));
    EXPECT_FALSE(name.empty());
    EXPECT_TRUE(names.insert(name).second) << "name listed twice";
    EXPECT_EQ(from_name<E>(name), value);
  }
  // One past the last value is outside the table: no name, never written.
  EXPECT_TRUE(to_name(static_cast<E>(count)).empty());
}

TYPED_TEST(NameTableTest, ParsingIsExactAndCaseSensitive) {
  using E = TypeParam;
  for (const auto& [value, name] : NameTable<E>::entries) {
    SCOPED_TRACE(std::string(name));
    std::string other_case(name);
    for (char& c : other_case) c = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : (c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    EXPECT_EQ(from_name<E>(other_case), std::nullopt);
    EXPECT_EQ(from_name<E>(std::string(name) + " "), std::nullopt);
  }
  EXPECT_EQ(from_name<E>(""), std::nullopt);
}

// The names stored runs, the wire object and the exports already carry: changing
// one breaks every stored result, so each is pinned here from outside the table.
TEST(NameTable, StoredNamesStayAsWritten) {
  EXPECT_EQ(to_name(CheckStatus::kNotAssessed), "NOT_ASSESSED");
  EXPECT_EQ(to_name(Disposition::kFailed), "FAILED");
  EXPECT_EQ(to_name(CheckId::kProvenance), "integrity.provenance_completeness");
  EXPECT_EQ(to_name(CheckId::kExtractionRouteConfirmation), "extraction.route_confirmation");
  EXPECT_EQ(to_name(ControlId::kTotalDebits), "printed_debit_total");
  EXPECT_EQ(to_name(ControlId::kCreditCount), "printed_credit_count");
  EXPECT_EQ(to_name(Acquisition::kOcrTextLayerRefused), "ocr_text_layer_refused");
  EXPECT_EQ(to_name(DocKind::kCardStatement), "card_statement");
  EXPECT_EQ(to_name(SupportStatus::kExperimental), "EXPERIMENTAL");
  EXPECT_EQ(to_name(PeriodJoin::kNextDay), "next_day");
  EXPECT_EQ(to_name(AssessmentStatus::kNoBlockingDefect), "NO_BLOCKING_DEFECT_DETECTED");
  EXPECT_EQ(to_name(RouteStatus::kConfirmed), "route_confirmed_by_ocr");
}

TEST(ControlCheckId, PrefixesTheControlIdUnchanged) {
  EXPECT_EQ(control_check_id("printed_debit_total"), "control_check:printed_debit_total");
  EXPECT_EQ(control_check_id(""), "control_check:");
  EXPECT_EQ(control_check_id(" Odd Id "), "control_check: Odd Id ");
}

// A misspelt join is no join at all, never silently the other one.
TEST(NameTable, MisspeltPeriodJoinIsRefused) {
  EXPECT_EQ(from_name<PeriodJoin>("next-day"), std::nullopt);
  EXPECT_EQ(from_name<PeriodJoin>("nextday"), std::nullopt);
  EXPECT_EQ(from_name<PeriodJoin>("same_day"), PeriodJoin::kSameDay);
}

}  // namespace
}  // namespace cw
