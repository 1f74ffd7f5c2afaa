/*
 * Checks the three forms derived from a bank description: clean text, a vendor key without spaces,
 * and the set of words that identify a vendor. One table runs each description through all three
 * functions, so a change to the cleaning shows up in each form it affects.
 */
#include "engine/categorise/text.h"

#include <gtest/gtest.h>

namespace cw::categorise {
namespace {

TEST(DescriptionKeysTest, TheThreeViews) {
  struct Case {
    const char* description;
    const char* clean;
    const char* key;
    std::set<std::string> identity;
  };
  // Numbers vanish, so stations 12 and 47 share one key. Single letters and words such as OF leave
  // the identity set but stay in the clean text. The set can be empty while the key is not:
  // "MONTHLY FEES" keeps MONTHLYFEES and has no identity words.
  const Case cases[] = {
      {"", "", "", {}},
      {"123-456 #789", "", "", {}},
      {"FUEL STN 12 NORTH", "FUEL STN NORTH", "FUELSTNNORTH", {"FUEL", "STN", "NORTH"}},
      {"Fuel stn 47 North", "FUEL STN NORTH", "FUELSTNNORTH", {"FUEL", "STN", "NORTH"}},
      {"FUELSTN NORTH", "FUELSTN NORTH", "FUELSTNNORTH", {"FUELSTN", "NORTH"}},
      {"FUEL STN EASYPAY", "FUEL STN EASYPAY", "FUELSTNEASYPAY", {"FUEL", "STN", "EASYPAY"}},
      {"INTERAC E-TRANSFER 12345 NORTH HARDWARE", "NORTH HARDWARE", "NORTHHARDWARE", {"NORTH", "HARDWARE"}},
      {"E-TRANSFER SENT", "E TRANSFER SENT", "ETRANSFERSENT", {}},
      {"MONTHLY FEES", "MONTHLY FEES", "MONTHLYFEES", {}},
      {"MONTHLY FEE", "FEE", "FEE", {"FEE"}},
      {"SHELL C12345 #4432", "SHELL C", "SHELLC", {"SHELL"}},
      {"CITY OF NORTH BAY TAX", "CITY OF NORTH BAY TAX", "CITYOFNORTHBAYTAX", {"CITY", "NORTH", "BAY", "TAX"}},
      {"CAF\u00c9 NORTH", "CAF NORTH", "CAFNORTH", {"CAF", "NORTH"}},
      {"NORTH NORTH", "NORTH NORTH", "NORTHNORTH", {"NORTH"}},
      {"INTERAC NORTH", "NORTH", "NORTH", {"NORTH"}},
      {"INTERACNORTH", "INTERACNORTH", "INTERACNORTH", {"INTERACNORTH"}},
      {"POS-NORTH", "NORTH", "NORTH", {"NORTH"}},
      {"A1B", "A B", "AB", {}},
      {"CAFE\u0301 NORTH", "CAFE NORTH", "CAFENORTH", {"CAFE", "NORTH"}},
      {"stra\u00dfe", "STRASSE", "STRASSE", {"STRASSE"}},
      {"STRA\u1e9eSE", "STRA SE", "STRASE", {"STRA"}},
      {"O'NEIL HARDWARE", "O NEIL HARDWARE", "ONEILHARDWARE", {"NEIL", "HARDWARE"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    EXPECT_EQ(clean_text(c.description), c.clean);
    EXPECT_EQ(vendor_key(c.description), c.key);
    EXPECT_EQ(identity_words(c.description), c.identity);
  }
  // The apostrophe splits the clean text, but the key drops the space again, so both spellings
  // meet.
  EXPECT_EQ(vendor_key("ONEIL HARDWARE"), vendor_key("O'NEIL HARDWARE"));
  EXPECT_EQ(stopwords().size(), 52u);
}

}  // namespace
}  // namespace cw::categorise
