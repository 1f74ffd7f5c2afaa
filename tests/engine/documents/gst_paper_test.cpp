#include "engine/documents/gst_paper.h"

#include <gtest/gtest.h>

namespace cw::documents {
namespace {

TEST(StarterCodesTest, ProvinceRateOnTaxableCodesInFileOrder) {
  const TaxCodes ontario = starter_codes("on");
  ASSERT_FALSE(ontario.empty());
  EXPECT_EQ(ontario.front().first, "G");
  EXPECT_EQ(ontario.front().second.rate, *Decimal::parse_number("0.13"));
  for (const auto& [code, tax] : ontario) {
    EXPECT_TRUE(tax.rate.is_zero() || tax.rate == *Decimal::parse_number("0.13")) << code;
  }
  EXPECT_TRUE(starter_codes("XX").empty());
  EXPECT_TRUE(starter_codes("").empty());
}

}  // namespace
}  // namespace cw::documents
