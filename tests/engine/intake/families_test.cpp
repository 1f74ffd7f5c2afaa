/*
 * Runs match_family over small made-up pages and compares the whole result, kind and reason
 * together. The function receives the page's lines and, separately, the lines of its title band;
 * markers are looked for in the former, while an invoice needs a title word in the latter plus a
 * total among the lines.
 */
#include "engine/intake/families.h"

#include <gtest/gtest.h>

namespace cw {
namespace {

using F = DocumentFamily;
using Lines = std::vector<std::string>;

TEST(MatchFamily, MarkersOutrankTheInvoiceFamily) {
  struct Case {
    const char* why;
    Lines lines;
    Lines title;
    FamilyMatch expected;
  };
  // The three possible outcomes: nothing matched leaves both fields empty, a conflict gives a
  // reason without a kind, and a match gives a kind without a reason.
  const FamilyMatch none{};
  const FamilyMatch ambiguous{.kind = std::nullopt, .reason = FAMILY_AMBIGUOUS};
  const auto is = [](F family) { return FamilyMatch{.kind = family, .reason = std::nullopt}; };
  // Words are matched whole: "Sub-total" holds the word total because the hyphen ends "Sub", while
  // "Subtotal" does not. The cra words count only when they share a line, and two different
  // markers give the ambiguous result instead of the first one found.
  const Case cases[] = {
      {"marker outranks invoice", {"Invoice", "PD7A Summary", "Total"}, {"Invoice"}, is(F::pd7a)},
      {"marker on three lines counts once", {"Employee Paystub", "Employee Paystub", "Employee Paystub"}, {}, is(F::paystub)},
      {"two markers", {"Employee Paystub", "PD7A Summary"}, {}, ambiguous},
      {"cra header and sub-contract heading", {"Date posted  Description  Amount", "Sub Contract Pay Stub"}, {}, ambiguous},
      {"upper case", {"EMPLOYEE PAYSTUB"}, {}, is(F::paystub)},
      {"lower case", {"pd7a summary"}, {}, is(F::pd7a)},
      {"several spaces and a tab", {"Employee  \t Paystub"}, {}, is(F::paystub)},
      {"no-break space", {"Employee\u00a0Paystub"}, {}, is(F::paystub)},
      {"spaced sub-contract", {"Sub Contract Pay Stub"}, {}, is(F::subcontract)},
      {"joined sub-contract", {"SUBCONTRACTPAYSTUB"}, {}, is(F::subcontract)},
      {"hyphenated sub-contract", {"Sub-Contract Pay Stub"}, {}, none},
      {"cra words on one line", {"Date posted   Transaction   Amount"}, {}, is(F::cra)},
      {"cra words on two lines", {"Date posted", "Amount"}, {}, none},
      {"invoice title and total", {"INVOICE", "Total due 12.00"}, {"INVOICE"}, is(F::invoice)},
      {"tax invoice", {"Sub-total 5.00"}, {"Tax Invoice"}, is(F::invoice)},
      {"receipt", {"TOTAL: 5.00"}, {"Receipt"}, is(F::invoice)},
      {"facture", {"Total 5,00"}, {"Facture"}, is(F::invoice)},
      {"reçu upper case", {"Total 5,00"}, {"REÇU"}, is(F::invoice)},
      {"recu", {"Total 5,00"}, {"Recu"}, is(F::invoice)},
      {"your bill", {"Total"}, {"Your bill"}, is(F::invoice)},
      {"bill date", {"Total"}, {"Bill date: March 3"}, is(F::invoice)},
      {"billing date", {"Total"}, {"Billing date"}, is(F::invoice)},
      {"billing statement", {"Total"}, {"Billing statement"}, is(F::invoice)},
      {"title word only below the band", {"Invoice", "Total 4.00"}, {"ACME LTD"}, none},
      {"title without a total", {"Invoice 7"}, {"Invoice"}, none},
      {"subtotal is not a total", {"Subtotal 4.00"}, {"Invoice"}, none},
      {"plurals are no titles", {"Total"}, {"Invoices", "Receipts"}, none},
      {"nothing", {}, {}, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(match_family(c.lines, c.title), c.expected);
  }
}

// The byte FF never occurs in UTF-8. Without it these two lines would make an invoice, as the
// table above shows, so the empty result comes from the encoding alone, and it is returned without
// throwing.
TEST(MatchFamily, TextThatIsNotUtf8NamesNothing) {
  EXPECT_EQ(match_family({std::string("Total \xFF")}, {std::string("Invoice \xFF")}), FamilyMatch{});
  EXPECT_EQ(document_family_name(F::subcontract), "subcontract");
}

}  // namespace
}  // namespace cw
