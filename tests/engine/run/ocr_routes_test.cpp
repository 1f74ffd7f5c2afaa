/*
 * Follows an input down the roads that involve OCR: scans with little or no text layer, photos,
 * and PDFs whose text layer is refused by its assessment. The OcrRoads fixture wires a scripted
 * backend, a canned extraction and a reader list into RunServices, and parse runs the whole of
 * parse_input over them. Tests then compare the outcome with the logged requests, since which
 * pages were recognised matters as much as what was read. DeclaredRoute starts the same fixture
 * from a blocked text layer, where a confirmation step and the readers' declared acquisitions
 * decide what follows.
 */
#include "engine/run/ocr_routes.h"

#include <gtest/gtest.h>

#include "engine/core/hashing.h"
#include "engine/run/parse_input.h"
#include "tests/engine/run/log_capture.h"
#include "tests/engine/run/ocr_fixture.h"
#include "tests/engine/run/run_services_fixture.h"

namespace cw::run {
namespace {

using testing::claiming_reader;

// The pages returned must match the wanted list in number, value and order. The "repeated" case
// has the right count but page 1 twice, so comparing sizes alone would let it through.
TEST(Exactly, OnlyTheWantedPagesInOrder) {
  const auto pages = [](std::vector<int> numbers) {
    std::vector<OcrPage> result;
    for (int number : numbers) result.push_back(OcrPage{.number = number, .width = 1, .height = 1, .boxes = {}});
    return result;
  };
  EXPECT_EQ(exactly(pages({1, 2, 3}), {1, 2, 3}).size(), 3u);
  struct Case {
    const char* why;
    std::vector<int> got;
    std::vector<int> wanted;
  };
  const Case mismatches[] = {
      {"swapped", {2, 1}, {1, 2}},
      {"repeated", {1, 1}, {1, 2}},
      {"extra", {1, 2}, {1}},
      {"missing", {1}, {1, 2}},
  };
  for (const Case& entry : mismatches) {
    SCOPED_TRACE(entry.why);
    EXPECT_THROW(exactly(pages(entry.got), entry.wanted), OcrPagesMismatch);
  }
}

// Tests fill the members first and then call parse. An unset extracted suits the image tests,
// which never set it, and the second route does nothing until a test gives it functions.
class OcrRoads : public ::testing::Test {
 protected:
  // Built anew for each call, so changes to the members between two parses take effect. The reader
  // pointers point into the readers vector: adding to it while a returned RunServices is in use
  // could leave them dangling.
  RunServices services() {
    std::vector<const Reader*> pointers;
    for (const Reader& reader : readers) pointers.push_back(&reader);
    return RunServices{
        .readers = pointers,
        .load_table = nullptr,
        .extract_pdf = [this](const std::filesystem::path&, std::string_view) { return extracted; },
        .check_statement = testing::FakeChecker{},
        .recognise_pages = [this](const std::filesystem::path&, const PageRequest& request) {
          return ocr.recognise(request);
        },
        .recognise_image = [this](std::string_view, bool upright, std::string_view) {
          // The image road takes bytes rather than a PageRequest, so one is made up here to keep a
          // single log for both roads. The answer is page 1 whatever file_pages or answer_pages
          // say.
          ocr.requests.push_back(PageRequest{.upright = upright});
          if (ocr.fail) ocr.fail();
          return ocr.page(1, upright);
        },
        .second_route = second_route,
    };
  }
  InputOutcome parse(const std::filesystem::path& path) {
    return parse_input(testing::input(path), "document_1", context, services());
  }

  testing::TempFolder folder;
  testing::ScriptedOcr ocr;
  std::vector<Reader> readers;
  std::optional<ExtractedPdf> extracted;
  SecondRoute second_route;
  RunContext context;
};

// With detect_pages at 2 for a two-page file, page-by-page recognition could save nothing, so one
// request without a page list covers the file and could_detect is not consulted.
TEST_F(OcrRoads, WholeFileInOneRequestWhenDetectionNeedsEveryPage) {
  ocr.file_pages = 2;
  readers = {claiming_reader("scan", {Acquisition::kOcr})};
  readers[0].detect_pages = 2;
  bool asked = false;
  // The assignment is also the return value: it notes that the question was asked and answers yes,
  // which lets recognition go on.
  readers[0].could_detect = [&asked](const WordDocument&) { return asked = true; };
  const auto words_of = [](const std::vector<OcrPage>& pages) { return from_ocr("document_1", "d", pages); };
  const Recognised whole = recognise_for_readers("f.pdf", 2, services().readers, words_of, "rapidocr", services());
  EXPECT_TRUE(whole.whole_input);
  EXPECT_FALSE(asked);
  ASSERT_EQ(ocr.requests.size(), 1u);
  EXPECT_EQ(ocr.requests[0].pages, std::nullopt);
  EXPECT_TRUE(ocr.requests[0].upright);

  // Without a fixed number of detection pages, page 1 is recognised first, could_detect is asked,
  // and page 2 follows in its own request. Both ways end with the whole input recognised.
  readers[0].detect_pages = std::nullopt;
  ocr.requests.clear();
  const Recognised stepwise = recognise_for_readers("f.pdf", 2, services().readers, words_of, "rapidocr", services());
  EXPECT_TRUE(asked);
  EXPECT_TRUE(stepwise.whole_input);
  ASSERT_EQ(ocr.requests.size(), 2u);
  EXPECT_EQ(ocr.requests[0].pages, std::vector{1});
  EXPECT_EQ(ocr.requests[1].pages, std::vector{2});
}

// The sole reader scores 0.1, too low to be chosen, and the empty text layer sends the file to
// OCR. Stopping after page 1 saves four recognitions.
TEST_F(OcrRoads, LeadingPageThatRulesOutEveryReaderStopsRecognition) {
  ocr.file_pages = 5;
  readers = {claiming_reader("scan", {Acquisition::kOcr}, 0.1)};
  extracted = ExtractedPdf{.document = testing::token_document(5, 0), .assessment = {.document_ref = "document_1"}};
  const InputOutcome outcome = parse("scan.pdf");
  // Page 1 for detection, then only the masthead band: pages 2 to 5 are never recognised.
  ASSERT_EQ(ocr.requests.size(), 2u);
  EXPECT_EQ(ocr.requests[0].pages, std::vector{1});
  EXPECT_EQ(ocr.requests[1].region_key, "-masthead");
  EXPECT_TRUE(outcome.input.accepted);
  // The count comes from the file and not from the pages recognised, so an early stop must not
  // shrink it to 1.
  EXPECT_EQ(outcome.input.page_count, 5);
  ASSERT_EQ(outcome.statements.size(), 1u);
  EXPECT_EQ(outcome.statements[0].disposition, "UNSUPPORTED");
  EXPECT_EQ(outcome.statements[0].page_count, 5);
}

TEST_F(OcrRoads, ScanReadByOcrNotesTurnedPagesAndCountsUnreadPages) {
  ocr.file_pages = 3;
  ocr.upside_down = {2};
  readers = {claiming_reader("scan", {Acquisition::kOcr})};
  // Six tokens a page, 18 in all, is still few enough for the file to count as a scan.
  extracted = ExtractedPdf{.document = testing::token_document(3, 6), .assessment = {.document_ref = "document_1"}};
  const InputOutcome outcome = parse("scan.pdf");
  ASSERT_EQ(outcome.statements.size(), 1u);
  EXPECT_EQ(outcome.statements[0].acquisition_mode, "ocr");
  // The turned-page note is expected last, after whatever findings the statement already has.
  EXPECT_EQ(outcome.statements[0].findings.back(), (Finding{"acquisition", "page_turned_upside_down", "pages=[2]"}));
  EXPECT_EQ(outcome.input, (InputResult{.document_ref = "document_1", .accepted = true, .page_count = 3,
                                        .extraction = extracted->assessment}));
}

// Pins the boundary on a single page: 19 tokens still make a scan, 20 make a usable text layer.
// The text reader scores 0.0, so the second parse ends as UNSUPPORTED, and that result shows the
// road was left.
TEST_F(OcrRoads, ScanFloorDecidesTheRoad) {
  ocr.file_pages = 1;
  readers = {claiming_reader("scan", {Acquisition::kOcr}), claiming_reader("text", {Acquisition::kTextLayer}, 0.0)};
  extracted = ExtractedPdf{.document = testing::token_document(1, 19), .assessment = {.document_ref = "document_1"}};
  EXPECT_EQ(parse("a.pdf").statements.at(0).acquisition_mode, "ocr");
  extracted->document = testing::token_document(1, 20);
  EXPECT_EQ(parse("a.pdf").statements.at(0).disposition, "UNSUPPORTED");
  // The text layer's pages are never recognised; only its masthead band is.
  ASSERT_EQ(ocr.requests.size(), 2u);
  EXPECT_EQ(ocr.requests[1].region_key, "-masthead");
}

// Three tokens are below the scan floor, but with no reader that accepts OCR words, recognition
// would serve nobody. The text layer is used instead, and the outcome carries no finding about it.
TEST_F(OcrRoads, ScanWithoutOcrReadersIsReadFromItsTextLayer) {
  readers = {claiming_reader("text", {Acquisition::kTextLayer})};
  extracted = ExtractedPdf{.document = testing::token_document(1, 3), .assessment = {.document_ref = "document_1"}};
  const InputOutcome outcome = parse("a.pdf");
  EXPECT_TRUE(ocr.requests.empty());
  EXPECT_EQ(outcome.statements.at(0).acquisition_mode, "text_layer");
  EXPECT_TRUE(outcome.findings.empty());
}

// The refusal keeps the page count that extraction had already established, and also its
// assessment. The log names the exception's type but leaves out its message, "no models".
TEST_F(OcrRoads, FailedScanRecognitionRefusesTheInput) {
  testing::LogCapture log;
  readers = {claiming_reader("scan", {Acquisition::kOcr})};
  ocr.fail = [] { throw OcrUnavailable("no models"); };
  extracted = ExtractedPdf{.document = testing::token_document(2, 0), .assessment = {.document_ref = "document_1"}};
  const InputOutcome outcome = parse("a.pdf");
  EXPECT_EQ(outcome.input, (InputResult{.document_ref = "document_1", .accepted = false, .page_count = 2,
                                        .reason = "ocr_failed", .extraction = extracted->assessment}));
  EXPECT_EQ(outcome.findings, (std::vector{Finding{"ocr", "ocr_failed", "document_ref=document_1"}}));
  EXPECT_EQ(log.lines(), std::vector<std::string>{"ocr_failed document_ref=document_1 exception=OcrUnavailable"});
}

// The page count tells the failures apart: an image that cannot be decoded or opened has 0 pages,
// while one the engine never got to process still counts as 1.
TEST_F(OcrRoads, ImagesRefusedByWhatWentWrong) {
  struct Case {
    const char* why;
    bool write_file;
    std::function<void()> fail;
    InputResult input;
    Finding finding;
  };
  const Case cases[] = {
      {"does not decode", true, [] { throw ImageUnreadable(); },
       {.document_ref = "document_1", .accepted = false, .page_count = 0, .reason = "image_unreadable"},
       {"acquisition", "image_unreadable", "document_ref=document_1"}},
      {"cannot be read", false, nullptr,
       {.document_ref = "document_1", .accepted = false, .page_count = 0, .reason = "image_unreadable"},
       {"acquisition", "image_unreadable", "document_ref=document_1"}},
      {"engine unavailable", true, [] { throw OcrUnavailable("no models"); },
       {.document_ref = "document_1", .accepted = false, .page_count = 1, .reason = "ocr_failed"},
       {"ocr", "ocr_failed", "document_ref=document_1"}},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.why);
    ocr.fail = entry.fail;
    // The upper-case extension checks that "photo.JPG" is still taken for an image. The missing
    // file is refused with fail unset, so its error comes from reading the path and not from the
    // backend.
    const std::filesystem::path path =
        entry.write_file ? folder.write("photo.JPG", "not really a jpeg") : folder.path() / "missing.png";
    const InputOutcome outcome = parse(path);
    EXPECT_EQ(outcome.input, entry.input);
    EXPECT_TRUE(outcome.statements.empty());
    EXPECT_EQ(outcome.findings, std::vector{entry.finding});
  }
}

TEST_F(OcrRoads, UpsideDownPhotoIsReadUprightAndNoted) {
  ocr.upside_down = {1};
  readers = {claiming_reader("photo", {Acquisition::kOcr})};
  int second_reads = 0;
  // The second pass for images is handed the file's bytes, and the test checks that they arrive
  // unchanged. The bytes need not be a real picture because the scripted backend does not decode
  // them.
  second_route.second_pass_image = [&second_reads](const WordDocument& words, const std::filesystem::path&,
                                                   std::string_view data) {
    ++second_reads;
    EXPECT_EQ(data, "jpeg bytes");
    return words;
  };
  const InputOutcome outcome = parse(folder.write("photo.png", "jpeg bytes"));
  EXPECT_EQ(outcome.input, (InputResult{.document_ref = "document_1", .accepted = true, .page_count = 1}));
  ASSERT_EQ(outcome.statements.size(), 1u);
  // For an image the digest is taken over the file's own bytes.
  EXPECT_EQ(outcome.statements[0].content_digest, sha256_hex("jpeg bytes"));
  EXPECT_EQ(outcome.statements[0].acquisition_mode, "ocr");
  EXPECT_EQ(outcome.statements[0].findings.back(), (Finding{"acquisition", "page_turned_upside_down", "pages=[1]"}));
  EXPECT_EQ(second_reads, 1);
  EXPECT_TRUE(ocr.requests.at(0).upright);
}

// Thirty tokens a page keep the document well above the scan floor, so it is the blocking
// assessment, and not a sparse text layer, that puts these tests on this road.
class DeclaredRoute : public OcrRoads {
 protected:
  void SetUp() override {
    extracted = ExtractedPdf{.document = testing::token_document(2, 30),
                             .assessment = testing::blocking_assessment({"mapping_route_unsupported", "mapping_absent"})};
    ocr.file_pages = 2;
  }
  // The status is captured by value because the stored function runs after this call has returned.
  // "t1.0" is the first token of page 1, so one known token stays unconfirmed.
  void confirm_with(std::string status) {
    second_route.eligible = [](const ExtractionAssessment&) { return true; };
    second_route.confirm = [status](const std::filesystem::path&, const TokenDocument&, const ExtractionAssessment&) {
      return RouteConfirmation{.status = status, .unconfirmed_token_ids = {"t1.0"}};
    };
  }
  // The findings follow the assessment's order, with "mapping_route_unsupported" first, and each
  // names the font it came from.
  static std::vector<Finding> blocking_findings() {
    return {{"extraction.font_mapping", "mapping_route_unsupported", "document_ref=document_1;resource_ref=font_1"},
            {"extraction.font_mapping", "mapping_absent", "document_ref=document_1;resource_ref=font_1"}};
  }
};

// A reader of ordinary OCR words is not enough: the reader must declare the refused-text-layer
// acquisition itself. The input is therefore refused without a single page being recognised.
TEST_F(DeclaredRoute, RefusedWithBlockingFindingsWhereNoReaderDeclaresIt) {
  readers = {claiming_reader("scan", {Acquisition::kOcr})};
  const InputOutcome outcome = parse("a.pdf");
  EXPECT_EQ(outcome.input, (InputResult{.document_ref = "document_1", .accepted = false, .page_count = 2,
                                        .reason = "text_layer_unreliable", .extraction = extracted->assessment}));
  EXPECT_EQ(outcome.findings, blocking_findings());
  EXPECT_TRUE(ocr.requests.empty());
}

// A reader for the refused route is present, yet it gets no pages: once confirmation has failed
// for want of an engine, recognising the document is not attempted, and one log line is written
// instead of two.
TEST_F(DeclaredRoute, FailedConfirmationEndsTheRouteBeforeRecognition) {
  testing::LogCapture log;
  readers = {claiming_reader("refused", {Acquisition::kOcrTextLayerRefused})};
  second_route.eligible = [](const ExtractionAssessment&) { return true; };
  second_route.confirm = [](const std::filesystem::path&, const TokenDocument&,
                            const ExtractionAssessment&) -> RouteConfirmation { throw OcrUnavailable("no models"); };
  const InputOutcome outcome = parse("a.pdf");
  EXPECT_TRUE(ocr.requests.empty());
  EXPECT_EQ(outcome.input.reason, "text_layer_unreliable");
  EXPECT_EQ(outcome.input.route_confirmation, RouteConfirmation{.status = "ocr_failed"});
  std::vector<Finding> expected = blocking_findings();
  // The confirmation carries nothing but its status, so the detail prints default values: counts
  // of 0 and a letter agreement of 1.0000. That figure does not mean any letters were compared.
  expected.push_back({"extraction.route_confirmation", "ocr_failed",
                      "document_ref=document_1;pages=0;boxes=0;conflicting_codes=0;conflicting_observations=0;"
                      "letter_agreement=1.0000;codes_confirmed=0/0;tokens_confirmed=0/0;signs_missing=0;"
                      "signs_shared=0"});
  EXPECT_EQ(outcome.findings, expected);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"ocr_failed document_ref=document_1 exception=OcrUnavailable"});
}

// Disagreement between the text layer and OCR does not refuse the input here, because a reader
// declares the fallback route. The confirmation stays on the result, so the reason for the switch
// can be traced.
TEST_F(DeclaredRoute, DisagreeingConfirmationLeadsToTheDeclaredRoute) {
  readers = {claiming_reader("refused", {Acquisition::kOcrTextLayerRefused})};
  ocr.upside_down = {2};
  confirm_with("route_disagreement");
  int second_passes = 0;
  second_route.second_pass = [&second_passes](const WordDocument& words, const std::filesystem::path&) {
    ++second_passes;
    return words;
  };
  const InputOutcome outcome = parse("a.pdf");
  // The reasons are in alphabetical order, unlike the blocking findings, and the confirmation's
  // status stands among them.
  const ReadingRoute route{.route = "ocr_text_layer_refused",
                           .reasons = {"mapping_absent", "mapping_route_unsupported", "route_disagreement"}};
  EXPECT_EQ(outcome.input, (InputResult{.document_ref = "document_1", .accepted = true, .page_count = 2,
                                        .extraction = extracted->assessment,
                                        .route_confirmation = RouteConfirmation{.status = "route_disagreement",
                                                                                .unconfirmed_token_ids = {"t1.0"}},
                                        .reading_route = route}));
  ASSERT_EQ(outcome.statements.size(), 1u);
  const std::vector<Finding>& findings = outcome.statements[0].findings;
  // The order is part of the contract: the turned-page note precedes the note on the route.
  ASSERT_EQ(findings.size(), 2u);
  EXPECT_EQ(findings[0], (Finding{"acquisition", "page_turned_upside_down", "pages=[2]"}));
  EXPECT_EQ(findings[1], (Finding{"acquisition", "read_by_ocr_text_layer_refused",
                                  "reasons=mapping_absent,mapping_route_unsupported,route_disagreement"}));
  EXPECT_EQ(outcome.statements[0].acquisition_mode, "ocr_text_layer_refused");
  // The second pass runs once for the document, not once for each of its two pages.
  EXPECT_EQ(second_passes, 1);
}

TEST_F(DeclaredRoute, MismatchedRecognitionRefusesWithOneWarning) {
  testing::LogCapture log;
  readers = {claiming_reader("refused", {Acquisition::kOcrTextLayerRefused})};
  readers[0].detect_pages = 3;
  // Three pages come back for a two-page document, so the page check throws OcrPagesMismatch. The
  // input then falls back to the plain text-layer refusal; the mismatch appears in the log but not
  // among the findings.
  ocr.answer_pages = std::vector{1, 2, 3};
  const InputOutcome outcome = parse("a.pdf");
  EXPECT_EQ(outcome.input.reason, "text_layer_unreliable");
  EXPECT_EQ(outcome.findings, blocking_findings());
  EXPECT_EQ(log.lines(), std::vector<std::string>{"ocr_failed document_ref=document_1 exception=OcrPagesMismatch"});
}

TEST_F(DeclaredRoute, ConfirmedTextLayerIsReadWithItsUnconfirmedTokensMarked) {
  std::optional<WordDocument> seen;
  readers = {claiming_reader("confirmed", {Acquisition::kTextLayerOcrConfirmed})};
  // Copied before the replacement and captured by value. If the wrapper called readers[0].read
  // instead, it would call itself without end.
  const auto read = readers[0].read;
  readers[0].read = [&seen, read](const WordDocument& words) {
    seen = words;
    return read(words);
  };
  confirm_with("route_confirmed_by_ocr");
  const InputOutcome outcome = parse("a.pdf");
  EXPECT_TRUE(outcome.input.accepted);
  EXPECT_EQ(outcome.input.route_confirmation->status, "route_confirmed_by_ocr");
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->acquisition, "text_layer_ocr_confirmed");
  // Of the document's 60 tokens the confirmation names one, so exactly one word must arrive
  // unconfirmed. Zero would mean the mark was lost on the way to the reader.
  int unconfirmed = 0;
  for (const PageWords& page : seen->pages) {
    for (const Word& word : page.words) unconfirmed += word.confirmed ? 0 : 1;
  }
  EXPECT_EQ(unconfirmed, 1);
  // Confirmation is scripted separately from the backend, so an empty log shows that no page was
  // recognised for reading: the words come from the text layer.
  EXPECT_TRUE(ocr.requests.empty());
}

// Page and detail are left out entirely when absent, with no empty "page=" part. The detail text
// is appended as it stands, so "runs=2" follows "page=4" directly.
TEST(ExtractionDetail, StructuralPartsInOrder) {
  EXPECT_EQ(extraction_detail("document_2", ExtractionFinding{.category = "font_mapping", .reason = "r",
                                                              .blocking = true, .resource_ref = "font_3"}),
            "document_ref=document_2;resource_ref=font_3");
  EXPECT_EQ(extraction_detail("document_2", ExtractionFinding{.category = "text_fragments", .reason = "r",
                                                              .blocking = true, .resource_ref = "font_3",
                                                              .page_number = 4, .detail = "runs=2"}),
            "document_ref=document_2;resource_ref=font_3;page=4;runs=2");
}

}  // namespace
}  // namespace cw::run
