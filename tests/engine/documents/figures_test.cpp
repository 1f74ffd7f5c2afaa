/*
 * Checks how confirm_figures decides whether the amounts and numbers read from a document can
 * stand, and what that does to its outcome. Small builders make a result with records of values
 * and a second OCR reading of the same page; the tests pass both in and compare what comes back.
 * On the OCR route the second reading sets the flags, on the other routes the flags given stand.
 * An unconfirmed amount adds a check that did not run, and disposition and reason are then derived
 * again, except for a document of another kind.
 */
#include "engine/documents/figures.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace cw::documents {
namespace {

Decimal dec(std::string_view text) { return Decimal::from_text(text); }

// The text doubles as the word id. Page and vertical band match the box that value() builds, so
// the x range alone decides which of these words lie under a value.
Word second_word(std::string text, double x0, double x1) {
  return Word{.word_id = text,
              .text = text,
              .page = 1,
              .source = WordSource::kOcr,
              .x0 = x0,
              .y0 = 100,
              .x1 = x1,
              .y1 = 110,
              .confidence = 0.9};
}

// The second OCR reading of page 1: a total read "105.00", a registration number
// read in other groups, a date read wrongly.
Acquired read_by(AcquisitionMode mode) {
  WordDocument second{
      .document_ref = "d",
      .content_digest = "0",
      .acquisition = "ocr",
      .pages = {PageWords{.number = 1,
                          .width = 612,
                          .height = 792,
                          .words = {second_word("105.00", 400, 440), second_word("12345", 100, 140),
                                    second_word("6789RT0001", 142, 200), second_word("2024-03-06", 250, 300)}}}};
  Acquired acquired{.lines = {}, .mode = mode, .page_count = 1};
  // Other modes come back without a second reading, so the outcome has to rest on the flags the
  // values already carry.
  if (mode == AcquisitionMode::kOcr) acquired.second = second;
  return acquired;
}

Value value(std::string name, ValueData data, std::string raw, double x0, double x1, bool confirmed = true) {
  return Value{std::move(name), std::move(data),
               Evidence{.page = 1,
                        .line = 0,
                        .raw_text = std::move(raw),
                        .source = DocSource::kOcr,
                        .box = BoundingBox{x0, 100, x1, 110},
                        .confirmed = confirmed}};
}

// These constants start with the flag opposite to the one expected after the comparison. The total
// starts false and must turn true; the subtotal, 100.00 boxed where the second reading has 105.00,
// starts true and must turn false.
const Value kTotalAgrees = value("total", dec("105.00"), "105.00", 400, 440, false);
const Value kSubtotalDisagrees = value("subtotal", dec("100.00"), "100.00", 400, 440);
// The raw text is split after the ninth digit and after RT, the second reading after the fifth
// digit. Joined without spaces, both give 123456789RT0001.
const Value kRegistration =
    value("registration_number", std::string("123456789RT0001"), "123456789 RT 0001", 100, 200, false);
const Value kDateDisagrees = value("date", std::string("2024-03-05"), "2024-03-05", 250, 300);

DocCheck passing(std::string id) { return DocCheck{.check_id = std::move(id), .status = CheckStatus::kPass}; }

// The acquisition mode in the result stays kOcr even where read_by is given another mode, so the
// route under test comes from the Acquired argument.
DocumentResult result_of(DocDisposition disposition, std::optional<std::string> reason, std::vector<Record> records,
                         std::vector<DocCheck> checks = {}) {
  return DocumentResult{.document_ref = "d",
                        .kind = DocumentKind::kInvoice,
                        .disposition = disposition,
                        .reason = std::move(reason),
                        .acquisition_mode = AcquisitionMode::kOcr,
                        .page_count = 1,
                        .records = std::move(records),
                        .checks = std::move(checks)};
}

Record record_of(int index, std::vector<Value> values, std::vector<DocCheck> checks) {
  return Record{.index = index, .page = 1, .values = std::move(values), .checks = std::move(checks)};
}

// The status is not run rather than failed, and the number of unconfirmed figures goes into the
// detail as text: 2 gives figures=2.
DocCheck figures(std::string reason, int count) {
  return DocCheck{.check_id = "figures.confirmed",
                  .status = CheckStatus::kNotRun,
                  .reason = std::move(reason),
                  .detail = "figures=" + std::to_string(count)};
}

TEST(ConfirmFiguresTest, OcrRouteAsksTheSecondReading) {
  const DocumentResult read =
      result_of(DocDisposition::kPass, std::nullopt,
                {record_of(0, {kTotalAgrees, kRegistration, kDateDisagrees}, {passing("invoice.arithmetic")}),
                 record_of(1, {kTotalAgrees, kSubtotalDisagrees}, {passing("invoice.arithmetic")})});
  const DocumentResult confirmed = confirm_figures(read, read_by(AcquisitionMode::kOcr));

  const Record& first = confirmed.records[0];
  // Agreement replaces the reader's flag in either direction; a date adds no check.
  EXPECT_TRUE(first.values[0].evidence.confirmed);
  EXPECT_TRUE(first.values[1].evidence.confirmed) << "a registration number in groups, across words";
  EXPECT_FALSE(first.values[2].evidence.confirmed);
  EXPECT_EQ(first.checks, std::vector<DocCheck>{passing("invoice.arithmetic")});

  // The total agrees and the subtotal does not, so one figure of two is counted. The arithmetic
  // check that passed stays in front of the added one.
  const Record& second = confirmed.records[1];
  EXPECT_FALSE(second.values[1].evidence.confirmed);
  EXPECT_EQ(second.values[1].value, ValueData(dec("100.00"))) << "the figure stays";
  EXPECT_EQ(second.checks, (std::vector<DocCheck>{passing("invoice.arithmetic"), figures("ocr_passes_disagree", 1)}));
  // One check that did not run turns a passing document into a failed one. The reason is that
  // check's id and its own reason, joined by a colon.
  EXPECT_EQ(confirmed.disposition, DocDisposition::kFailed);
  EXPECT_EQ(confirmed.reason, "figures.confirmed:ocr_passes_disagree");

  // An earlier check that did not run names the reason instead.
  DocumentResult earlier = read;
  // Record 1 still has the disagreeing subtotal, so two checks did not run. The one in record 0
  // comes first and gives the reason.
  earlier.records[0].checks = {
      DocCheck{.check_id = "invoice.total", .status = CheckStatus::kNotRun, .reason = "total_not_found"}};
  EXPECT_EQ(confirm_figures(earlier, read_by(AcquisitionMode::kOcr)).reason, "invoice.total:total_not_found");
}

TEST(ConfirmFiguresTest, OtherRoutesKeepTheReadersFlag) {
  struct Case {
    const char* why;
    AcquisitionMode mode;
    DocDisposition disposition;
    std::vector<Value> values;
    std::vector<DocCheck> checks;
    DocDisposition expected;
    std::optional<std::string> reason;
  };
  const Value unconfirmed_total = value("total", dec("105.00"), "105.00", 0, 1, false);
  const Value confirmed_subtotal = value("subtotal", dec("100.00"), "100.00", 0, 1);
  const Value unconfirmed_number = value("invoice_number", std::string("A-1"), "A-1", 0, 1, false);
  const DocCheck aside{
      .check_id = "invoice.arithmetic", .status = CheckStatus::kNotApplicable, .reason = "nothing_printed_to_check"};
  const std::vector<Case> cases = {
      {"a pass with an unmapped figure fails",
       AcquisitionMode::kTextLayer,
       DocDisposition::kPass,
       {unconfirmed_total, confirmed_subtotal},
       {passing("invoice.arithmetic")},
       DocDisposition::kFailed,
       "figures.confirmed:unconfirmed_word"},
      {"the OCR-confirmed layer speaks of words too",
       AcquisitionMode::kTextLayerOcrConfirmed,
       DocDisposition::kPass,
       {unconfirmed_total},
       {passing("invoice.arithmetic")},
       DocDisposition::kFailed,
       "figures.confirmed:unconfirmed_word"},
      {"no controls with an unconfirmed figure fails",
       AcquisitionMode::kTextLayer,
       DocDisposition::kNoControls,
       {unconfirmed_total},
       {aside},
       DocDisposition::kFailed,
       "figures.confirmed:unconfirmed_word"},
      {"text values count for nothing",
       AcquisitionMode::kTextLayer,
       DocDisposition::kPass,
       {confirmed_subtotal, unconfirmed_number},
       {passing("invoice.arithmetic")},
       DocDisposition::kPass,
       std::nullopt},
      {"derived afresh when nothing is added",
       AcquisitionMode::kDocx,
       DocDisposition::kFailed,
       {confirmed_subtotal},
       {passing("invoice.arithmetic")},
       DocDisposition::kPass,
       std::nullopt},
      {"not this kind keeps its disposition",
       AcquisitionMode::kTextLayer,
       DocDisposition::kNotThisKind,
       {unconfirmed_total},
       {},
       DocDisposition::kNotThisKind,
       "paystub_marker_not_found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The reason "stale" has to vanish when the outcome is derived again, while the marker reason
    // of another kind has to survive.
    const std::optional<std::string> given =
        c.disposition == DocDisposition::kNotThisKind ? std::optional<std::string>("paystub_marker_not_found")
        : c.disposition == DocDisposition::kFailed    ? std::optional<std::string>("stale")
                                                      : std::nullopt;
    const DocumentResult confirmed =
        confirm_figures(result_of(c.disposition, given, {record_of(0, c.values, c.checks)}), read_by(c.mode));
    EXPECT_EQ(confirmed.disposition, c.expected);
    EXPECT_EQ(confirmed.reason, c.reason);
    EXPECT_EQ(confirmed.records[0].values, c.values) << "evidence stands as the reader made it";
  }
}

TEST(ConfirmFiguresTest, TwoFiguresOneCheck) {
  const Value total = value("total", dec("105.00"), "105.00", 0, 1, false);
  const Value tax = value("gst", dec("5.00"), "5.00", 0, 1, false);
  // Two unconfirmed amounts share one check. It is added even to a document of another kind, whose
  // reason still comes back as given.
  const DocumentResult confirmed = confirm_figures(
      result_of(DocDisposition::kNotThisKind, "cra_transaction_table_not_found", {record_of(0, {total, tax}, {})}),
      read_by(AcquisitionMode::kTextLayer));
  EXPECT_EQ(confirmed.records[0].checks, std::vector<DocCheck>{figures("unconfirmed_word", 2)});
  EXPECT_EQ(confirmed.reason, "cra_transaction_table_not_found");
}

TEST(ConfirmFiguresTest, AResultWithoutRecordsComesBackUntouched) {
  // A second reading is present and the document carries a failing check, yet with no records to
  // compare the whole result must come back equal.
  const DocumentResult none = result_of(DocDisposition::kNotThisKind, "pd7a_marker_not_found", {},
                                        {DocCheck{.check_id = "x", .status = CheckStatus::kFail}});
  EXPECT_EQ(confirm_figures(none, read_by(AcquisitionMode::kOcr)), none);
}

}  // namespace
}  // namespace cw::documents
