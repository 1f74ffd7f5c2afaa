/*
 * Pins how a list of checks is reduced to one disposition, how a printed figure is weighed against
 * a computed one, how a record answers lookups by name, and how copies with one field replaced
 * behave. The first two tests are tables whose rows carry their own explanation, while the later
 * ones build records and evidence by hand. Reasons are compared as exact strings, so rewording one
 * in the model breaks these tests.
 */
#include "engine/documents/model.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace cw::documents {
namespace {

Decimal dec(std::string_view text) { return Decimal::from_text(text); }

// Fills only the id, status and reason and leaves the other fields at their defaults. An omitted
// reason is nullopt, which is a different input from an empty string.
DocCheck check(std::string id, CheckStatus status, std::optional<std::string> reason = std::nullopt) {
  return DocCheck{.check_id = std::move(id), .status = status, .reason = std::move(reason)};
}

constexpr auto kPass = CheckStatus::kPass;
constexpr auto kFail = CheckStatus::kFail;
constexpr auto kNotRun = CheckStatus::kNotRun;
constexpr auto kAside = CheckStatus::kNotApplicable;
const std::string kNothing(NOTHING_PRINTED_TO_CHECK);

// The first failed or not-run check in list order decides, and its reason is the check id, a colon
// and the check's own reason. With no such check, a single pass is enough to pass. With no pass
// either, the result is kNoControls only if every check standing aside gives kNothing as its
// reason; otherwise it is kFailed with "no_printed_controls", as it is for an empty list.
TEST(DispositionTest, ChecksDecideInOrder) {
  struct Case {
    const char* why;
    std::vector<DocCheck> checks;
    DispositionResult expected;
  };
  const std::vector<Case> cases = {
      {"nothing at all was compared", {}, {DocDisposition::kFailed, "no_printed_controls"}},
      {"a check that did not run decides before a later failure",
       {check("invoice.total", kNotRun, "total_not_found"), check("invoice.arithmetic", kFail, "difference")},
       {DocDisposition::kFailed, "invoice.total:total_not_found"}},
      {"the other order: the failure decides",
       {check("invoice.arithmetic", kFail, "difference"), check("invoice.total", kNotRun, "total_not_found")},
       {DocDisposition::kFailed, "invoice.arithmetic:difference"}},
      {"an empty reason gives way to the status",
       {check("invoice.tax", kFail, "")},
       {DocDisposition::kFailed, "invoice.tax:fail"}},
      {"no reason at all likewise",
       {check("invoice.total", kNotRun)},
       {DocDisposition::kFailed, "invoice.total:not_run"}},
      {"a pass beside checks standing aside for any reason",
       {check("a", kAside, "other"), check("b", kPass), check("c", kAside)},
       {DocDisposition::kPass, std::nullopt}},
      {"every check standing aside for want of printed figures",
       {check("a", kAside, kNothing), check("b", kAside, kNothing)},
       {DocDisposition::kNoControls, kNothing}},
      {"one standing aside for another reason",
       {check("a", kAside, kNothing), check("b", kAside, "exempt")},
       {DocDisposition::kFailed, "no_printed_controls"}},
      {"one standing aside without a reason",
       {check("a", kAside, kNothing), check("b", kAside)},
       {DocDisposition::kFailed, "no_printed_controls"}},
      {"a status outside the four counts for nothing",
       {check("a", CheckStatus::kNotAssessed, "x"), check("b", kAside, kNothing)},
       {DocDisposition::kNoControls, kNothing}},
      {"a failure after a pass still decides",
       {check("a", kPass), check("b", kFail, "difference")},
       {DocDisposition::kFailed, "b:difference"}},
  };
  for (const Case& c : cases) {
    // Puts the row's text into any failure message, since the expectation itself names neither the
    // row nor the rule it covers.
    SCOPED_TRACE(c.why);
    EXPECT_EQ(disposition(c.checks), c.expected);
  }
}

TEST(CompareTest, PrintedAgainstComputed) {
  struct Case {
    const char* why;
    std::optional<Decimal> printed;
    std::optional<Decimal> computed;
    CheckStatus status;
    std::optional<std::string> reason;
    // The delta is computed minus printed: 99.95 against a printed 100.00 gives -0.05. It is held
    // as text so that the scale is tested too, and 12.30 against 12.3 must give "0.00", not "0".
    std::optional<std::string> delta;
  };
  const std::vector<Case> cases = {
      {"neither figure read", std::nullopt, std::nullopt, kNotRun, "printed_value_not_read", std::nullopt},
      {"no printed figure", std::nullopt, dec("5.00"), kNotRun, "printed_value_not_read", std::nullopt},
      {"no parts", dec("5.00"), std::nullopt, kNotRun, "parts_not_read", std::nullopt},
      {"five cents short", dec("100.00"), dec("99.95"), kFail, "difference", "-0.05"},
      {"equal in value at different scales", dec("12.30"), dec("12.3"), kPass, std::nullopt, "0.00"},
      {"one cent apart", dec("12.30"), dec("12.31"), kFail, "difference", "0.01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const DocCheck result = compare("invoice.arithmetic", c.printed, c.computed);
    EXPECT_EQ(result.check_id, "invoice.arithmetic");
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.reason, c.reason);
    EXPECT_EQ(result.detail, std::nullopt);
    // Pass and fail both keep their figures; in this table kNotRun is the only other status.
    const bool carried = c.status != kNotRun;
    // A check that did not run carries neither figure, not even the printed one.
    EXPECT_EQ(result.printed, carried ? c.printed : std::nullopt);
    EXPECT_EQ(result.computed, carried ? c.computed : std::nullopt);
    // With no figures to subtract, delta() is nullopt, so to_string may only be called after the
    // test on the next line.
    const std::optional<Decimal> delta = result.delta();
    EXPECT_EQ(delta ? std::optional<std::string>(delta->to_string()) : std::nullopt, c.delta);
  }
}

// Only the line number varies, which lets a test tell from the evidence which of several values
// with the same name was returned.
Evidence at_line(int line) { return Evidence{.page = 1, .line = line, .raw_text = "x", .source = DocSource::kText}; }

TEST(RecordTest, RepeatedNamesAnswerWithTheFirst) {
  const Record record{
      .index = 0,
      .page = 1,
      .values = {Value{"total", std::string("see below"), at_line(0)}, Value{"total", dec("10.00"), at_line(1)},
                 Value{"date", std::string("2024-03-05"), at_line(2)},
                 Value{"date", std::string("2024-03-06"), at_line(3)}, Value{"subtotal", dec("9.50"), at_line(4)}}};
  // An ASSERT, because the next line dereferences the pointer and has to be skipped if it is null.
  ASSERT_NE(record.get("total"), nullptr);
  EXPECT_EQ(record.get("total")->evidence.line, 0);
  // The first "total" is text, so there is no money total even though a later one is a decimal.
  EXPECT_EQ(record.money("total"), std::nullopt);
  EXPECT_EQ(record.text("total"), "see below");
  EXPECT_EQ(record.text("date"), "2024-03-05");
  EXPECT_EQ(record.money("subtotal"), dec("9.50"));
  // Neither accessor converts: a decimal is not rendered as text, just as the text "see below" is
  // not parsed as money.
  EXPECT_EQ(record.text("subtotal"), std::nullopt);
  EXPECT_EQ(record.get("missing"), nullptr);
  // An unknown name gives nullopt here and a null pointer from get, so callers of get must test
  // the pointer before using it.
  EXPECT_EQ(record.money("missing"), std::nullopt);
}

TEST(DocumentResultTest, AllChecksAndOwnMeta) {
  DocumentResult first{.document_ref = "d1",
                       .kind = DocumentKind::kInvoice,
                       .disposition = DocDisposition::kPass,
                       .reason = std::nullopt,
                       .acquisition_mode = AcquisitionMode::kTextLayer,
                       .page_count = 1,
                       .records = {Record{.index = 0, .page = 1, .values = {}, .checks = {check("r0", kPass)}},
                                   Record{.index = 1, .page = 2, .values = {}, .checks = {check("r1", kFail)}}},
                       .checks = {check("doc", kAside)}};
  std::vector<std::string> ids;
  for (const DocCheck& c : first.all_checks()) ids.push_back(c.check_id);
  // The document's own checks come before those of its records, and the records keep their order.
  // This matters because the first failing check supplies the reason for the whole document.
  EXPECT_EQ(ids, (std::vector<std::string>{"doc", "r0", "r1"}));

  const DocumentResult second = with(first, &DocumentResult::document_ref, std::string("d2"));
  // The write comes after the copy was made, so an empty meta in second shows that the two results
  // do not share one map.
  first.meta["rows"] = "3";
  EXPECT_TRUE(second.meta.empty());
  EXPECT_EQ(second.records, first.records);
}

TEST(RecordCopyTest, ReplacesOnlyTheNamedField) {
  const Evidence evidence{.page = 2,
                          .line = 4,
                          .raw_text = "12.50",
                          .source = DocSource::kOcr,
                          .box = BoundingBox{1, 2, 3, 4},
                          .confirmed = false};
  const Evidence confirmed = with(evidence, &Evidence::confirmed, true);
  EXPECT_TRUE(confirmed.confirmed);
  EXPECT_FALSE(evidence.confirmed);
  // Setting the flag back must give a value equal to the original, which shows that page, line,
  // text, source and box all came through both copies unchanged.
  EXPECT_EQ(with(confirmed, &Evidence::confirmed, false), evidence);
}

}  // namespace
}  // namespace cw::documents
