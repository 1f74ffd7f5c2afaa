// Every reader of an invoice over lines built to make its patterns backtrack:
// each answers, none raises (a pattern engine giving up would raise), and
// nothing binds from text that prints no labelled figure.
#include <gtest/gtest.h>

#include "engine/documents/invoice_text.h"
#include "engine/documents/invoice_totals.h"
#include "engine/documents/registration.h"
#include "tests/engine/documents/hostile_lines.h"
#include "tests/engine/documents/invoice_lines.h"

namespace cw::documents {
namespace {

TEST(HostileLinesTest, EveryReaderAnswers) {
  for (const auto& [what, text] : testing::hostile_lines()) {
    const std::vector<Line> lines = testing::lines_of({text, text});
    EXPECT_NO_THROW({
      find_total(lines, true);
      printed_totals(lines);
      find_subtotals(lines, std::nullopt);
      find_taxes(lines, std::nullopt);
      several_documents(lines);
      split_points(lines, 1);
      page_marks(lines);
      identity_marks(lines);
      printed_registrations({text});
      UnlabelledBlock{}(lines);
      find_invoice_no(text);
      find_date(lines);
      classify(lines);
      read_registration({text});
    }) << what;
  }
}

TEST(HostileLinesTest, NothingBindsFromFragments) {
  const auto find = [](const std::string& what) {
    for (const auto& [name, text] : testing::hostile_lines()) {
      if (name == what) return text;
    }
    return std::string();
  };
  EXPECT_TRUE(std::holds_alternative<std::monostate>(find_total(testing::lines_of({find("total labels")}))));
  EXPECT_TRUE(find_taxes(testing::lines_of({find("runs of GST/")}), std::nullopt).bound.empty());
  EXPECT_FALSE(read_registration({find("digit groups with spaces")}).number.has_value());
  EXPECT_FALSE(read_registration({find("registration words")}).number.has_value());
  EXPECT_EQ(find_invoice_no(find("invoice labels")), std::nullopt);
  EXPECT_EQ(classify(testing::lines_of({find("class words")})), DocumentClass::kInvoice);
}

}  // namespace
}  // namespace cw::documents
