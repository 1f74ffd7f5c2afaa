/*
 * Pins the JSON that to_json and to_wire give for a batch of document results. Small builders make
 * evidence, records and invoices by hand, and the tests put them into batches and look at the text
 * or the tree that comes out. One batch is held byte for byte against a stored golden file, and
 * Python then rewrites that same file to show that its layout is the one json.dumps produces. The
 * other tests each isolate one rule: the empty batch, the scale of a delta, where duplicate flags
 * sit, and names that are not valid UTF-8.
 */
#include "engine/documents/serialize.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace cw::documents {
namespace {

// Built from text so that the printed scale survives: "10.5" and "10.50" are equal amounts, yet
// the delta tests depend on their different number of decimals.
Decimal dec(std::string_view text) { return Decimal::from_text(text); }

// The box has no default, so a caller whose source has no geometry must say std::nullopt. Source
// and confirmed default to the plain case, a figure from the text layer that was confirmed.
Evidence printed_at(int page, int line, std::string raw_text, std::optional<BoundingBox> box,
                    DocSource source = DocSource::kText, bool confirmed = true) {
  return Evidence{.page = page,
                  .line = line,
                  .raw_text = std::move(raw_text),
                  .source = source,
                  .box = box,
                  .confirmed = confirmed};
}

// Fills every field that the duplicate and delta tests do not vary. A test that needs another kind
// changes the field on the returned object.
DocumentResult invoice(std::string ref, AcquisitionMode mode, std::vector<Record> records) {
  return DocumentResult{.document_ref = std::move(ref),
                        .kind = DocumentKind::kInvoice,
                        .disposition = DocDisposition::kPass,
                        .reason = std::nullopt,
                        .acquisition_mode = mode,
                        .page_count = 1,
                        .records = std::move(records)};
}

// The same text serves as the amount and as its raw evidence. Without a date the record holds a
// total alone, which is what separates the GOOD duplicate case from the STRONG one.
Record invoice_record(int index, std::string total, std::optional<std::string> date = std::nullopt) {
  Record record{
      .index = index, .page = 1, .values = {Value{"total", dec(total), printed_at(1, 3, total, std::nullopt)}}};
  if (date) record.values.push_back(Value{"date", *date, printed_at(1, 1, *date, std::nullopt)});
  return record;
}

// A small batch: a passing invoice whose arithmetic check carries a delta, a file
// that could not be read, and a paystub that prints a "total" of its own.
std::vector<DocumentResult> golden_batch() {
  // Printed 10.5 against computed 10.50 forces a delta of 0.00 into the golden text. The mix of
  // whole and fractional box edges, an unconfirmed figure and accented text puts number
  // formatting, flags and UTF-8 under the same byte comparison.
  DocumentResult cafe{
      .document_ref = "doc-1",
      .kind = DocumentKind::kInvoice,
      .disposition = DocDisposition::kPass,
      .reason = std::nullopt,
      .acquisition_mode = AcquisitionMode::kTextLayer,
      .page_count = 1,
      .records = {Record{
          .index = 0,
          .page = 1,
          .values = {Value{"total", dec("105.00"),
                           printed_at(1, 7, "$105.00", BoundingBox{480.5, 212.25, 531, 222.75})},
                     Value{"subtotal", dec("100.00"), printed_at(1, 5, "100.00", BoundingBox{484, 240, 531, 250.5})},
                     Value{"gst", dec("5.00"),
                           printed_at(1, 6, "5.00", BoundingBox{500, 226, 531, 236.5}, DocSource::kText, false)},
                     Value{"date", std::string("2024-03-05"),
                           printed_at(1, 2, "March 5, 2024", BoundingBox{72, 700, 160, 710})},
                     Value{"invoice_number", std::string("F-0042"),
                           printed_at(1, 1, "F-0042", BoundingBox{400, 715, 440, 725})}},
          .checks = {DocCheck{.check_id = "invoice.arithmetic",
                              .status = CheckStatus::kPass,
                              .printed = dec("10.5"),
                              .computed = dec("10.50"),
                              .detail = "basis=label;taxes=gst"}},
          .derived = {Derived{"computed_total", dec("105.00"), "subtotal + taxes", {"subtotal", "gst"}}},
          .flags = {"card_payment"}}},
      .checks = {DocCheck{.check_id = "figures.confirmed", .status = CheckStatus::kNotApplicable}},
      .findings = {"text_layer_read"},
      .meta = {{"rows", "1"}},
      .head_lines = {HeadLine{1, 0, "Café Brûlé — Montréal"}, HeadLine{1, 1, "Invoice F-0042", false}},
      .split_after = {}};
  // The designated initializers stop at page_count, so records, checks and the remaining members
  // take their defaults, and the golden text also covers a document with nothing read from it.
  DocumentResult unreadable{.document_ref = "doc-2",
                            .kind = DocumentKind::kInvoice,
                            .disposition = DocDisposition::kUnreadable,
                            .reason = "file_unreadable",
                            .acquisition_mode = std::nullopt,
                            .page_count = 0};
  // Read from a photo: were its "total" a candidate, it would meet the invoice's.
  DocumentResult paystub{
      .document_ref = "doc-3",
      .kind = DocumentKind::kPaystub,
      .disposition = DocDisposition::kFailed,
      .reason = "paystub.net:difference",
      .acquisition_mode = AcquisitionMode::kOcr,
      .page_count = 1,
      .records = {Record{
          .index = 0,
          .page = 1,
          .values = {Value{"total", dec("105.00"),
                           printed_at(1, 4, "105.00", BoundingBox{300.125, 400, 350.5, 412}, DocSource::kOcr)},
                     Value{"employee", std::string("Zoë Ångström"),
                           printed_at(1, 0, "Zoë Ångström", BoundingBox{72, 720, 180, 732}, DocSource::kOcr, false)}},
          .checks = {DocCheck{.check_id = "paystub.net",
                              .status = CheckStatus::kFail,
                              .reason = "difference",
                              .printed = dec("812.40"),
                              .computed = dec("812.45")},
                     DocCheck{.check_id = "paystub.ytd",
                              .status = CheckStatus::kNotRun,
                              .reason = "parts_not_read",
                              .printed = std::nullopt,
                              .computed = dec("1200")}}}},
      .findings = {},
      .split_after = {1}};
  // A workbook has no geometry: its evidence has no box.
  DocumentResult workbook{
      .document_ref = "doc-4",
      .kind = DocumentKind::kInvoice,
      .disposition = DocDisposition::kNoControls,
      .reason = "nothing_printed_to_check",
      .acquisition_mode = AcquisitionMode::kXlsx,
      .page_count = 2,
      .records = {
          Record{.index = 0,
                 .page = 2,
                 .values = {Value{"total", dec("64.20"), printed_at(2, 3, "64.20", std::nullopt, DocSource::kXlsx)}},
                 .checks = {DocCheck{.check_id = "invoice.arithmetic",
                                     .status = CheckStatus::kNotApplicable,
                                     .reason = "nothing_printed_to_check"}}}}};
  // The golden file fixes this order as well as the contents, so moving a document or adding one
  // means the stored file has to change too.
  return {cafe, unreadable, paystub, workbook};
}

// doc-4 has no name: the mapping leaves it out.
const std::map<std::string, std::string> kGoldenNames = {
    {"doc-1", "Café receipt.pdf"}, {"doc-2", "scan \"2\".pdf"}, {"doc-3", "stub.jpg"}, {"doc-9", "elsewhere.pdf"}};

// Binary mode keeps the bytes as stored, with no newline translation. A file that cannot be opened
// yields an empty string instead of an error, so a caller has to test for that.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::filesystem::path kGolden = std::filesystem::path(CW_DOCUMENTS_TEST_DIR) / "golden" / "documents.json";

TEST(DocumentsWireTest, GoldenBatchMatchesByteForByte) {
  const std::string expected = read_file(kGolden);
  // Has to be an ASSERT: a missing golden file reads as empty, and back() on an empty string is
  // undefined.
  ASSERT_FALSE(expected.empty());
  // The serializer ends at the closing brace. An editor that adds a final newline when saving the
  // golden file would break the comparison, and this line names the cause.
  EXPECT_NE(expected.back(), '\n');
  // The mapping also holds doc-9, which no document here uses, and the quotes in the name of doc-2
  // must come out escaped.
  EXPECT_EQ(to_json(golden_batch(), kGoldenNames), expected);
}

// Checks the golden file, not to_json directly. Together with the byte comparison above, it
// follows that to_json writes this batch as Python would.
TEST(DocumentsWireTest, PythonWritesTheSameBytes) {
  // json.dumps with indent 1 and ensure_ascii off is the layout the stored batches use.
  const std::string command =
      "/usr/bin/python3 -c \"import json,sys; t=open(sys.argv[1],encoding='utf-8').read(); "
      "assert json.dumps(json.loads(t), indent=1, ensure_ascii=False) == t; print('same')\" '" +
      kGolden.string() + "' 2>&1";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char buffer[256];
  while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr) output += buffer;
  // The loop has read the pipe to its end by now, so pclose only collects the exit status. A
  // failed assert in Python gives a nonzero status, and its traceback is in output because stderr
  // was joined to stdout.
  EXPECT_EQ(pclose(pipe), 0) << output;
  EXPECT_EQ(output, "same\n");
}

// An empty list stays on one line as [], which is also how json.dumps writes it when an indent is
// set.
TEST(DocumentsWireTest, EmptyBatch) {
  EXPECT_EQ(to_json({}, {}), "{\n \"schema\": \"cobblewhistle.documents.v1\",\n \"documents\": []\n}");
}

// The delta is computed minus printed, written with the larger number of decimals of the two:
// 100.00 printed and 99.95 computed give -0.05, and 100 against 100.001 gives 0.001. If either
// side is absent the delta is null, not zero.
TEST(DocumentsWireTest, DeltaKeepsTheFinerScale) {
  struct Case {
    std::optional<std::string> printed, computed;
    // Typed as Json so that one table can expect either a string or null.
    Json delta;
  };
  const std::vector<Case> cases = {
      {"10.5", "10.50", "0.00"},       {"100.00", "99.95", "-0.05"},    {"100", "100.001", "0.001"},
      {std::nullopt, "1.00", nullptr}, {"1.00", std::nullopt, nullptr},
  };
  for (const Case& c : cases) {
    Record record{.index = 0, .page = 1, .values = {}};
    record.checks.push_back(DocCheck{.check_id = "x",
                                     .status = CheckStatus::kPass,
                                     .printed = c.printed ? std::optional(dec(*c.printed)) : std::nullopt,
                                     .computed = c.computed ? std::optional(dec(*c.computed)) : std::nullopt});
    const Json wire = to_wire({invoice("d", AcquisitionMode::kTextLayer, {record})}, {});
    EXPECT_EQ(wire["documents"][0]["records"][0]["checks"][0]["delta"], c.delta);
  }
}

// Gives one entry per record, in record order, so a test can see a flag repeated under each record
// of its document.
std::vector<Json> duplicates_of(const Json& wire, std::size_t document) {
  std::vector<Json> out;
  for (const Json& record : wire["documents"][document]["records"]) out.push_back(record["duplicates"]);
  return out;
}

TEST(DocumentsWireTest, FlagsSitUnderEveryRecordOfTheirDocument) {
  // Total 52.40 and date 2024-03-05 agree on both sides, which earns STRONG. The flag is mutual:
  // each document names the other as its partner.
  const Json strong =
      to_wire({invoice("native", AcquisitionMode::kTextLayerOcrConfirmed, {invoice_record(0, "52.40", "2024-03-05")}),
               invoice("photo", AcquisitionMode::kOcr, {invoice_record(0, "52.40", "2024-03-05")})},
              {}, "job-7");
  const Json strong_native = Json::parse(
      R"([{"partners": ["photo"], "grade": "STRONG", "why": "same printed total and the same printed date as a supplier document in this group"}])");
  const Json strong_photo = Json::parse(
      R"([{"partners": ["native"], "grade": "STRONG", "why": "same printed total and the same printed date as a supplier document in this group"}])");
  EXPECT_EQ(duplicates_of(strong, 0), std::vector<Json>{strong_native});
  EXPECT_EQ(duplicates_of(strong, 1), std::vector<Json>{strong_photo});

  // One document of two invoices, one of them at the photo's total: the one flag sits under both records.
  const Json two =
      to_wire({invoice("pair", AcquisitionMode::kTextLayer, {invoice_record(0, "20.00"), invoice_record(1, "31.00")}),
               invoice("photo", AcquisitionMode::kOcr, {invoice_record(0, "31.00")})},
              {});
  const Json good = Json::parse(
      R"([{"partners": ["photo"], "grade": "GOOD", "why": "same printed total as the only supplier document in this group at that total; no printed dates to corroborate it"}])");
  // Only the second record, at 31.00, meets the photo, yet the first, at 20.00, carries the flag
  // too. The outer parentheses keep the macro from splitting the braced list at its comma.
  EXPECT_EQ(duplicates_of(two, 0), (std::vector<Json>{good, good}));

  // A paystub's "total" is no candidate, and a text total is no total.
  DocumentResult paystub = invoice("stub", AcquisitionMode::kTextLayer, {invoice_record(0, "31.00")});
  // Everything but the kind stays that of a matching invoice, so the kind alone has to keep this
  // total of 31.00 from pairing with the photo.
  paystub.kind = DocumentKind::kPaystub;
  // The value holds a string and not a Decimal, though it reads the same as the photo's total.
  Record text_total{
      .index = 0, .page = 1, .values = {Value{"total", std::string("31.00"), printed_at(1, 0, "31.00", std::nullopt)}}};
  const Json none = to_wire({paystub, invoice("words", AcquisitionMode::kTextLayer, {text_total}),
                             invoice("photo", AcquisitionMode::kOcr, {invoice_record(0, "31.00")})},
                            {});
  for (std::size_t document = 0; document < 3; ++document) {
    // Expects one record whose duplicates is an empty array: the key is still written when there
    // is nothing to report.
    EXPECT_EQ(duplicates_of(none, document), std::vector<Json>{Json::array()});
  }
}

// Byte E7 opens a three-byte sequence but is followed by a plain u, and FF never occurs in UTF-8.
// Each becomes one U+FFFD and the rest of the name survives. The characters after the two escapes
// are not hex digits; one that was would be swallowed by the escape.
TEST(DocumentsWireTest, ANameThatIsNotUtf8IsWrittenWithReplacementCharacters) {
  const std::string text = to_json({DocumentResult{.document_ref = "d",
                                                   .kind = DocumentKind::kCra,
                                                   .disposition = DocDisposition::kNotThisKind,
                                                   .reason = "cra_transaction_table_not_found",
                                                   .acquisition_mode = AcquisitionMode::kXlsx,
                                                   .page_count = 2}},
                                   {{"d", "re\xE7u\xFF.xlsx"}});
  EXPECT_NE(text.find("\"name\": \"re\uFFFDu\uFFFD.xlsx\""), std::string::npos);
}

}  // namespace
}  // namespace cw::documents
