#include "engine/core/date.h"

#include <gtest/gtest.h>

namespace cw {
namespace {

TEST(DateTest, IsoRoundTripAndValidity) {
  EXPECT_EQ(iso(*parse_iso_date("2024-02-29")), "2024-02-29");
  EXPECT_FALSE(parse_iso_date("2023-02-29").has_value());
  EXPECT_FALSE(parse_iso_date("2024-2-29").has_value());
  EXPECT_FALSE(make_date(2024, 13, 1).has_value());
  EXPECT_EQ(iso_month(*make_date(2024, 3, 5)), "2024-03");
  EXPECT_EQ(iso(add_days(*make_date(2024, 12, 31), 1)), "2025-01-01");
  EXPECT_EQ(days_between(*make_date(2024, 1, 1), *make_date(2024, 3, 1)), 60);
  EXPECT_EQ(last_day_of_month(2023, 2), 28u);
}

}  // namespace
}  // namespace cw
