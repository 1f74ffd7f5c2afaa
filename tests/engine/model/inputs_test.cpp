/*
 * Checks the validation of an input document and the references a run hands out in place of real
 * names and account numbers. create returns a result that holds either the document or an error,
 * while make throws for the same bad input. References to documents follow from their position,
 * those to accounts from a salt and the account text.
 */
#include "engine/model/inputs.h"

#include <gtest/gtest.h>

#include "engine/core/regex.h"

namespace cw {
namespace {

TEST(InputDocumentTest, CurrencyAssertionIsThreeAsciiCapitals) {
  struct Case {
    const char* value;
    bool accepted;
  };
  // The literal with the accented capital is split before D because D is a hex digit and would
  // otherwise be read as part of the escape.
  const Case cases[] = {
      {"CAD", true}, {"USD", true}, {"XYZ", true},
      {"cad", false}, {"Cad", false}, {"CA", false}, {"CADX", false},
      {" CAD", false}, {"CAD ", false}, {"CAD\n", false},
      {"C\xc3\x81" "D", false},  // a capital that is not an ASCII letter
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const auto input = InputDocument::create({.path = "a.pdf", .currency_assertion = std::string(c.value)});
    EXPECT_EQ(input.has_value(), c.accepted);
    if (!c.accepted) {
      EXPECT_STREQ(input.error().what(),
                   "currency_assertion must be a three-letter ISO 4217 code in capitals, e.g. 'CAD'");
    }
  }
  EXPECT_FALSE(InputDocument::make({.path = "a.pdf"}).currency_assertion().has_value());
  EXPECT_THROW(InputDocument::make({.path = "a.pdf", .currency_assertion = "cad"}), InvalidCurrencyAssertion);
  // The result is the reference passed in, with nothing taken from the path or display name.
  EXPECT_EQ(InputDocument::make({.path = "/x/Client 1234.pdf", .display_name = "Client 1234.pdf"})
                .logging_safe_name("document_3"),
            "document_3");
}

TEST(RunContextTest, ReferencesArePositionalAndSalted) {
  // The salt is the bytes 0 to 31, which makes the expected account reference repeatable.
  Bytes salt;
  for (int i = 0; i < 32; ++i) salt.push_back(static_cast<std::uint8_t>(i));
  const RunContext fixed(salt);
  EXPECT_EQ(fixed.account_ref("1234-5678 Caf\xc3\xa9"), "account_1855faaeac77f04f");
  EXPECT_EQ(fixed.document_ref(1), "document_1");
  EXPECT_EQ(fixed.document_ref(10), "document_10");
  // Contexts made without a salt each get their own, so one account text gives different
  // references in a and b.
  const RunContext a;
  const RunContext b;
  EXPECT_EQ(a.account_ref("1234"), a.account_ref("1234"));
  EXPECT_NE(a.account_ref("1234"), b.account_ref("1234"));
  // The text is used as it stands: neither spaces nor letter case are evened out first.
  EXPECT_NE(a.account_ref(" 1234"), a.account_ref("1234"));
  EXPECT_NE(a.account_ref("abc"), a.account_ref("ABC"));
  // The prefix account_ has 8 characters and the hex part 16, which makes 24 even for an empty
  // text.
  EXPECT_EQ(a.account_ref("").size(), 24u);
  EXPECT_TRUE(Regex("account_[0-9a-f]{16}").fullmatch(a.account_ref("")).has_value());
}

}  // namespace
}  // namespace cw
