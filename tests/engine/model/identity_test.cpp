/*
 * Checks what a statement identity derives from its fields: where the currency came from, the note
 * on it, the period and the chain key. The currency is given either as a field read from the page
 * or as one asserted by the user, and the source and note follow from which it is. The chain key
 * is compared between variants of one base identity, each changed in a single respect, to show
 * what enters the key.
 */
#include "engine/model/identity.h"

#include <gtest/gtest.h>

namespace cw {
namespace {

// Tokens stay empty, as these tests never ask for the box of a field.
FieldProvenance printed(std::string field) {
  return FieldProvenance{.field_name = std::move(field), .raw_text = "x", .tokens = {}, .normalisation_rule = "text.as_printed",
                         .page_number = 1, .origin = FieldOrigin::shared({.document_ref = "document_1", .content_digest = "d",
                         .extraction_path = "text_layer"})};
}

ParsedField<std::string> text(std::string value, std::string field) { return {std::move(value), printed(std::move(field))}; }

// Everything but the currency is fixed, so two identities from here differ in that alone.
StatementIdentity identity(Currency currency) {
  return StatementIdentity{.institution_family = text("TD", "institution_family"),
                           .product_type = text("chequing", "product_type"),
                           .currency = std::move(currency),
                           .account_label = text("1234", "account_label"),
                           .account_ref = "account_0000000000000001",
                           .period_start = {*make_date(2024, 1, 1), printed("period_start")},
                           .period_end = {*make_date(2024, 1, 31), printed("period_end")},
                           .layout_generation = "td-business-statement-g1"};
}

TEST(IdentityTest, CurrencySourceAndNote) {
  const auto from_page = identity(text("CAD", "currency"));
  EXPECT_EQ(from_page.currency_source(), "printed");
  EXPECT_EQ(from_page.currency_note(), "printed on statement");
  const auto asserted = identity(AssertedField<std::string>{"CAD", {"currency", "user_asserted", "document_1"}});
  EXPECT_EQ(asserted.currency_source(), "user_asserted");
  EXPECT_EQ(asserted.currency_note(), "supplied by user; not printed on statement");
  // The same code read from the page or supplied by the user gives one key, so provenance must
  // stay out of it.
  EXPECT_EQ(from_page.chain_key(), asserted.chain_key());
}

TEST(IdentityTest, ChainKeyIgnoresPeriodAndLayout) {
  const auto base = identity(text("CAD", "currency"));
  auto later = base;
  later.period_start.value = *make_date(2024, 2, 1);
  later.layout_generation = "td-business-statement-ocr-g1";
  EXPECT_EQ(base.chain_key(), later.chain_key());
  auto other_account = base;
  other_account.account_ref = "account_0000000000000002";
  EXPECT_NE(base.chain_key(), other_account.chain_key());
  auto other_currency = base;
  other_currency.currency = text("USD", "currency");
  EXPECT_NE(base.chain_key(), other_currency.chain_key());
  auto backwards = base;
  // The start, 1 March, now falls after the end, 31 January. period() hands back the stored start
  // without swapping the two or refusing them.
  backwards.period_start.value = *make_date(2024, 3, 1);
  EXPECT_EQ(backwards.period().first, *make_date(2024, 3, 1));
}

}  // namespace
}  // namespace cw
