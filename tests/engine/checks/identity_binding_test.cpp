/*
 * Turns the identity printed on a statement, plus an optional currency asserted by the user, into
 * a bound identity or a finding that says why there is none. Tests print a full identity on a
 * sheet, may blank some parts, and go through identify, which supplies the shared reader and run.
 * The run matters because the account reference is derived from it.
 */
#include "engine/checks/identity_binding.h"

#include <gtest/gtest.h>

#include "tests/engine/checks/statement_sheet.h"

namespace cw::statement_checks {
namespace {

using checks_test::StatementSheet;
using checks_test::test_reader;
using checks_test::ymd;

const Reader kReader = test_reader();
// The bytes shape the account references made by this run, so calls that share kRun can be
// compared with each other.
const RunContext kRun(Bytes{1, 2, 3, 4});

IdentityOutcome identify(StatementSheet& sheet, std::optional<std::string> assertion = std::nullopt,
                         const RunContext& run = kRun) {
  // This statement_ref is the text that comes back as document_ref in the provenance of the bound
  // fields.
  const Context ctx{.reader = kReader, .document = sheet.document(), .statement_ref = "document_2.s1"};
  return identity(sheet.statement(), ctx, run, assertion);
}

TEST(Identity, EverythingPrintedBindsEveryPart) {
  StatementSheet sheet;
  sheet.print_identity(ymd(2026, 1, 1), ymd(2026, 1, 31));
  const IdentityOutcome outcome = identify(sheet);
  ASSERT_TRUE(outcome.identity.has_value());
  EXPECT_TRUE(outcome.findings.empty());
  const StatementIdentity& bound_identity = *outcome.identity;
  EXPECT_EQ(bound_identity.institution_family.value, "Test Bank");
  EXPECT_EQ(bound_identity.institution_family.provenance.field_name, "institution_family");
  EXPECT_EQ(bound_identity.product_type.provenance.field_name, "product_type");
  EXPECT_EQ(bound_identity.account_label.provenance.field_name, "account_label");
  EXPECT_EQ(bound_identity.period_start.value, ymd(2026, 1, 1));
  EXPECT_EQ(bound_identity.period_end.provenance.field_name, "period_end");
  EXPECT_EQ(bound_identity.currency_source(), "printed");
  EXPECT_EQ(currency_value(bound_identity.currency), "CAD");
  // The expected reference is worked out through the same run from the printed account text, so no
  // fixed reference is written here.
  EXPECT_EQ(bound_identity.account_ref, kRun.account_ref("1234-567"));
  EXPECT_EQ(bound_identity.layout_generation, "test-bank-statement-g1");
  EXPECT_EQ(bound_identity.period_start.provenance.document_ref(), "document_2.s1");
}

TEST(Identity, AssertionEqualToThePrintedCurrencyLeavesNoTrace) {
  StatementSheet sheet;
  sheet.print_identity(ymd(2026, 1, 1), ymd(2026, 1, 31));
  const IdentityOutcome outcome = identify(sheet, "CAD");
  // The whole identity equals the one bound without an assertion, so an agreeing currency keeps
  // its printed provenance.
  EXPECT_EQ(outcome.identity, identify(sheet).identity);
  EXPECT_TRUE(outcome.findings.empty());
}

TEST(Identity, ConflictSuppressesTheMissingList) {
  StatementSheet sheet;
  sheet.print_identity(ymd(2026, 1, 1), ymd(2026, 1, 31), "USD");
  // This leaves two problems at once, USD printed against CAD asserted and no period end. Only the
  // conflict is reported.
  sheet.statement().identity.period_end = std::nullopt;
  const IdentityOutcome outcome = identify(sheet, "CAD");
  EXPECT_FALSE(outcome.identity.has_value());
  EXPECT_EQ(outcome.findings, (std::vector<Finding>{{.check_id = "identity.currency",
                                                     .reason = "identity_conflict",
                                                     .detail = "printed_vs_user_asserted"}}));
}

TEST(Identity, AssertedCurrencyWhereNonePrinted) {
  StatementSheet sheet;
  sheet.print_identity(ymd(2026, 1, 1), ymd(2026, 1, 31), std::nullopt);
  const IdentityOutcome outcome = identify(sheet, "CAD");
  ASSERT_TRUE(outcome.identity.has_value());
  // Currency holds an asserted field as its own kind of value, so binding CAD as if it were
  // printed would not compare equal.
  EXPECT_EQ(
      outcome.identity->currency,
      (Currency{AssertedField<std::string>{
          .value = "CAD",
          .provenance = {.field_name = "currency", .source = "user_asserted", .document_ref = "document_2.s1"}}}));
}

TEST(Identity, MissingPartsNamedInFixedOrder) {
  struct Case {
    const char* why;
    bool institution, product, account, start, end, currency;
    const char* detail;
  };
  // The bools follow the order of the names in the detail; the second case shows that order in
  // full.
  const Case cases[] = {
      {"no currency and no assertion", true, true, true, true, true, false, "missing=currency"},
      {"nothing printed", false, false, false, false, false, false,
       "missing=institution,product,account,period_start,period_end,currency"},
      {"account and period end", true, true, false, true, false, true, "missing=account,period_end"},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.why);
    StatementSheet sheet;
    // Each case starts from a complete identity and blanks the parts marked false, so the detail
    // must name exactly those.
    sheet.print_identity(ymd(2026, 1, 1), ymd(2026, 1, 31));
    ReadIdentity& read = sheet.statement().identity;
    if (!entry.institution) read.institution = std::nullopt;
    if (!entry.product) read.product = std::nullopt;
    if (!entry.account) read.account_label = std::nullopt;
    if (!entry.start) read.period_start = std::nullopt;
    if (!entry.end) read.period_end = std::nullopt;
    if (!entry.currency) read.currency = std::nullopt;
    const IdentityOutcome outcome = identify(sheet);
    EXPECT_FALSE(outcome.identity.has_value());
    // However many parts are absent, there is one finding, with the names joined by commas.
    EXPECT_EQ(
        outcome.findings,
        (std::vector<Finding>{{.check_id = "identity", .reason = "identity_not_established", .detail = entry.detail}}));
  }
}

TEST(Identity, ReversedPeriodStillIdentifies) {
  StatementSheet sheet;
  // Binding needs both dates to be present but does not compare them. A start after the end is
  // reported by dates_check as period_start_after_period_end.
  sheet.print_identity(ymd(2026, 2, 1), ymd(2026, 1, 31));
  EXPECT_TRUE(identify(sheet).identity.has_value());
}

TEST(Identity, AccountReferenceIsPerRun) {
  StatementSheet sheet;
  sheet.print_identity(ymd(2026, 1, 1), ymd(2026, 1, 31));
  const RunContext other(Bytes{9, 9, 9, 9});
  // Two calls under one run must agree first; only then does the difference below show that the
  // run's bytes change the reference.
  EXPECT_EQ(identify(sheet).identity->account_ref, identify(sheet).identity->account_ref);
  EXPECT_NE(identify(sheet).identity->account_ref, identify(sheet, std::nullopt, other).identity->account_ref);
}

}  // namespace
}  // namespace cw::statement_checks
