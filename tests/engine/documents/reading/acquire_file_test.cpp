#include "engine/documents/reading/acquire_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/hashing.h"
#include "engine/ocr/ocr_constants.h"
#include "engine/ocr/pdf_document.h"
#include "engine/textlayer/extract.h"
#include "tests/engine/documents/reading/documents_log.h"
#include "tests/engine/documents/reading/invoice_fixture.h"
#include "tests/engine/documents/reading/joined_scans.h"
#include "tests/engine/documents/reading/office_fixtures.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_invoice.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_placement.h"
#include "tests/support/fixture_raster.h"

namespace cw::documents {
namespace {

// What the fake engines were asked.
struct Calls {
  std::vector<int> dpis;
  std::vector<std::vector<int>> pages;  // the pages each OCR pass was asked for, none for all
  std::vector<bool> cropped;
  std::vector<int> sides;
  std::vector<bool> with_data;
  int confirmations = 0;
};

// A recognised page: two boxes, "Total" and "12.50", on one line.
OcrPage recognised(int number, double dpi) {
  return OcrPage{
      .number = number,
      .width = 612,
      .height = 792,
      .boxes = {OcrBox{72, 690, 110, 700, "Total", "Total", 0.9}, OcrBox{400, 690, 440, 700, "12.50", "12.50", 0.9}},
      .dpi = dpi};
}

struct Fakes {
  int pages = 1;
  std::optional<RouteConfirmation> confirmation = RouteConfirmation{.status = std::string(ROUTE_DISAGREEMENT)};
  bool confirm_throws = false;
  int ocr_throws_on_pass = 0;  // 1 or 2: that pass throws
  bool image_throws = false;
};

AcquireEngines engines_of(const Fakes& fakes, Calls& calls) {
  AcquireEngines engines;
  engines.ocr_pages = [fakes, &calls](const std::filesystem::path&, const OcrPagesOptions& options) {
    calls.dpis.push_back(options.dpi);
    calls.with_data.push_back(options.data.has_value());
    calls.pages.push_back(options.pages.value_or(std::vector<int>{}));
    calls.cropped.push_back(static_cast<bool>(options.crop));
    if (fakes.ocr_throws_on_pass == static_cast<int>(calls.dpis.size())) throw RenderError("render failed");
    std::vector<OcrPage> pages;
    if (options.pages) {
      for (const int page : *options.pages) pages.push_back(recognised(page, options.dpi));
      // A region's words stand inside it.
      if (options.crop) {
        const Region region = options.crop(612, 792);
        for (OcrPage& page : pages) {
          for (OcrBox& box : page.boxes) {
            const double width = box.x1 - box.x0;
            box.x0 = region.x0 + (box.x0 < 200 ? 4 : 60);
            box.x1 = box.x0 + width;
            box.y0 = region.y1 - 14;
            box.y1 = region.y1 - 4;
          }
        }
      }
      return pages;
    }
    for (int page = 1; page <= fakes.pages; ++page) pages.push_back(recognised(page, options.dpi));
    return pages;
  };
  engines.ocr_image = [fakes, &calls](const std::filesystem::path&, const OcrImageOptions& options) {
    calls.sides.push_back(options.max_side);
    calls.with_data.push_back(options.data.has_value());
    if (fakes.image_throws) throw ImageUnreadable();
    return recognised(1, 72);
  };
  engines.confirm = [fakes, &calls](const std::filesystem::path&, const TokenDocument&, const ExtractionAssessment&) {
    ++calls.confirmations;
    if (fakes.confirm_throws) throw OcrUnavailable("no engine");
    return *fakes.confirmation;
  };
  return engines;
}

// `count` words on each of `pages` pages, five to a line.
fixture::Document words_document(int count, int pages = 1, int per_line = 5) {
  fixture::Document document;
  for (int page = 0; page < pages; ++page) {
    fixture::Page printed;
    for (int i = 0; i < count; ++i) {
      printed.words.push_back(fixture::TextItem{.text = "Item" + std::to_string(i) + "x",
                                                .x = 72.0 + (i % per_line) * (450.0 / per_line),
                                                .baseline = 700.0 - (i / per_line) * 14.0});
    }
    document.pages.push_back(printed);
  }
  return document;
}

class AcquireFileTest : public ::testing::Test {
 protected:
  AcquireFileTest() : folder_(std::filesystem::temp_directory_path() / ("cw-acquire-" + random_hex(6))) {
    std::filesystem::create_directories(folder_);
  }
  ~AcquireFileTest() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path file(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = folder_ / name;
    fixture::write_bytes(path, bytes);
    return path;
  }
  std::filesystem::path pdf(const std::string& name, const fixture::Document& document,
                            fixture::FontMode mode = fixture::FontMode::kBase14) {
    return file(name, fixture::to_pdf(document, mode));
  }

  std::filesystem::path folder_;
};

std::vector<std::string> texts(const Acquired& acquired) {
  std::vector<std::string> out;
  for (const Line& line : acquired.lines) out.push_back(line.text);
  return out;
}

TEST_F(AcquireFileTest, RefusedWithoutOpeningOrLogging) {
  testing::DocumentsLog log;
  Calls calls;
  for (const std::string name : {"scan.tif", "notes.txt", "rows.csv", "letter.doc", "README"}) {
    SCOPED_TRACE(name);
    // The file does not exist: a suffix without a route is refused before it is opened.
    const Acquired acquired = acquire(folder_ / name, "doc-1", engines_of({}, calls));
    EXPECT_EQ(
        acquired,
        (Acquired{
            .lines = {}, .mode = std::nullopt, .page_count = 0, .refusal = AcquireRefusal::kFileTypeNotSupported}));
  }
  const std::string valid = fixture::to_pdf(words_document(25));
  const std::string empty_pdf =
      "%PDF-1.4\n1 0 obj <</Type /Catalog /Pages 2 0 R>> endobj\n2 0 obj <</Type /Pages /Kids [] /Count 0>> endobj\n"
      "trailer <</Root 1 0 R /Size 3>>\n%%EOF\n";
  for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
           {"words.pdf", "Total 12.50, not a PDF"},
           {"cut.pdf", valid.substr(0, 40)},
           {"empty.pdf", empty_pdf},
           // Walked a level a frame, it exhausted the stack.
           {"nested.pdf", fixture::with_page_tree_nested(valid, 100000)}}) {
    SCOPED_TRACE(name);
    const Acquired acquired = acquire(file(name, bytes), "doc-1", engines_of({}, calls));
    EXPECT_EQ(acquired.refusal, AcquireRefusal::kFileUnreadable);
    EXPECT_EQ(acquired.page_count, 0);
    EXPECT_TRUE(acquired.lines.empty());
  }
  EXPECT_TRUE(log.lines().empty());
  EXPECT_TRUE(calls.dpis.empty());
  EXPECT_TRUE(calls.sides.empty());
}

// The floor counts the words of the whole file; a layer whose every page prints them on a
// stamp's line or two (a scanner's or a fax's over the page images) is a scan, however
// many words the stamp holds.
TEST_F(AcquireFileTest, TextLayerOrScanByTheWordFloor) {
  struct Case {
    const char* name;
    int words;  // a page
    int pages;
    int per_line;
    std::optional<AcquisitionMode> mode;
  };
  const std::vector<Case> cases = {
      {"nineteen.pdf", 19, 1, 5, AcquisitionMode::kOcr},
      {"twenty.PDF", 20, 1, 5, AcquisitionMode::kTextLayer},
      {"two-pages.pdf", 12, 2, 3, AcquisitionMode::kTextLayer},
      {"stamp-of-twenty-two-words.pdf", 22, 1, 22, AcquisitionMode::kOcr},
      {"two-stamped-pages.pdf", 12, 2, 12, AcquisitionMode::kOcr},
      {"stamps-of-two-lines.pdf", 24, 2, 12, AcquisitionMode::kOcr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Calls calls;
    const Acquired acquired = acquire(pdf(c.name, words_document(c.words, c.pages, c.per_line)), "doc-1",
                                      engines_of({.pages = c.pages}, calls));
    EXPECT_EQ(acquired.mode, c.mode);
    EXPECT_EQ(acquired.page_count, c.pages);
    EXPECT_TRUE(acquired.findings.empty());
    ASSERT_TRUE(acquired.words);
    if (c.mode == AcquisitionMode::kOcr) {
      // One read of the bytes serves both passes, 200 then 300 dpi.
      EXPECT_EQ(calls.dpis, (std::vector<int>{200, 300}));
      EXPECT_EQ(calls.with_data, (std::vector<bool>{true, true}));
      ASSERT_TRUE(acquired.second);
      EXPECT_EQ(acquired.second->pages.size(), static_cast<std::size_t>(c.pages));
      EXPECT_EQ(texts(acquired), std::vector<std::string>(c.pages, "Total 12.50"));
      EXPECT_EQ(acquired.words->content_digest,
                content_digest(fixture::to_pdf(words_document(c.words, c.pages, c.per_line))));
    } else {
      EXPECT_TRUE(calls.dpis.empty());
      EXPECT_FALSE(acquired.second);
      EXPECT_EQ(acquired.lines.size(), static_cast<std::size_t>((c.words / c.per_line) * c.pages));
      EXPECT_EQ(acquired.lines.back().page, c.pages);
      EXPECT_EQ(acquired.lines.front().text, c.per_line == 5 ? "Item0x Item1x Item2x Item3x Item4x" : "Item0x Item1x Item2x");
    }
  }
}

TEST_F(AcquireFileTest, ABlockedLayerConfirmedByOcr) {
  const std::filesystem::path path =
      file("agreeing.pdf",
           testing::without_named_encoding(fixture::to_pdf(words_document(8), fixture::FontMode::kEmbeddedAgreeing)));
  const TokenDocument tokens = extract_input(path.string(), "doc-1").document;
  const std::string doubtful(tokens.pages.at(0).tokens.at(2).token_id);
  Calls calls;
  const Acquired acquired =
      acquire(path, "doc-1",
              engines_of({.confirmation = RouteConfirmation{.status = std::string(ROUTE_CONFIRMED),
                                                            .unconfirmed_token_ids = {doubtful}}},
                         calls));
  EXPECT_EQ(calls.confirmations, 1);
  EXPECT_TRUE(calls.dpis.empty()) << "the confirmation's boxes never become words";
  EXPECT_EQ(acquired.mode, AcquisitionMode::kTextLayerOcrConfirmed);
  EXPECT_EQ(acquired.words->acquisition, "text_layer_ocr_confirmed");
  ASSERT_EQ(acquired.lines.size(), 2u);
  for (const Word& word : acquired.lines[0].words) {
    EXPECT_EQ(word.confirmed, word.word_id != doubtful) << word.text;
  }
  EXPECT_TRUE(acquired.lines[1].confirmed());
}

TEST_F(AcquireFileTest, ABlockedLayerReadByOcrInstead) {
  struct Case {
    const char* why;
    fixture::FontMode mode;
    std::optional<RouteConfirmation> confirmation;
  };
  const std::vector<Case> cases = {
      {"a conflicting font mapping", fixture::FontMode::kEmbeddedConflicting, std::nullopt},
      {"a confirmation that disagrees", fixture::FontMode::kEmbeddedAgreeing,
       RouteConfirmation{.status = std::string(ROUTE_DISAGREEMENT)}},
      {"a confirmation that cannot decide", fixture::FontMode::kEmbeddedAgreeing,
       RouteConfirmation{.status = std::string(ROUTE_NOT_CONFIRMABLE)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Calls calls;
    Fakes fakes;
    fakes.confirmation = c.confirmation.value_or(RouteConfirmation{.status = std::string(ROUTE_CONFIRMED)});
    const std::string bytes = fixture::to_pdf(words_document(30), c.mode);
    const Acquired acquired =
        acquire(file("blocked.pdf",
                     c.mode == fixture::FontMode::kEmbeddedAgreeing ? testing::without_named_encoding(bytes) : bytes),
                "doc-1", engines_of(fakes, calls));
    EXPECT_EQ(acquired.mode, AcquisitionMode::kOcr);
    EXPECT_EQ(acquired.findings, std::vector<std::string>{"text_layer_blocked_read_by_ocr"});
    EXPECT_EQ(texts(acquired), std::vector<std::string>{"Total 12.50"}) << "no text-layer word";
    EXPECT_TRUE(acquired.second);
  }
}

TEST_F(AcquireFileTest, OcrThatFailsRefusesTheFile) {
  struct Case {
    const char* why;
    fixture::FontMode mode;
    Fakes fakes;
    std::vector<int> dpis;
  };
  const std::vector<Case> cases = {
      {"the confirmation throws", fixture::FontMode::kEmbeddedAgreeing, {.pages = 2, .confirm_throws = true}, {}},
      {"the first pass throws", fixture::FontMode::kBase14, {.pages = 2, .ocr_throws_on_pass = 1}, {200}},
      {"only the second pass throws", fixture::FontMode::kBase14, {.pages = 2, .ocr_throws_on_pass = 2}, {200, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    testing::DocumentsLog log;
    Calls calls;
    const std::string bytes = fixture::to_pdf(words_document(3, 2), c.mode);
    const Acquired acquired =
        acquire(file("Acme invoice.pdf",
                     c.mode == fixture::FontMode::kEmbeddedAgreeing ? testing::without_named_encoding(bytes) : bytes),
                "doc-9", engines_of(c.fakes, calls));
    EXPECT_EQ(acquired,
              (Acquired{.lines = {}, .mode = std::nullopt, .page_count = 2, .refusal = AcquireRefusal::kOcrFailed}));
    EXPECT_EQ(calls.dpis, c.dpis);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.lines()[0].starts_with("warning ocr_failed document_ref=doc-9 exception=")) << log.lines()[0];
    EXPECT_EQ(log.lines()[0].find("Acme"), std::string::npos);
    EXPECT_EQ(log.lines()[0].find("fail"), log.lines()[0].find("failed")) << "no error message";
  }
}

TEST_F(AcquireFileTest, PhotographedPages) {
  {
    Calls calls;
    testing::DocumentsLog log;
    const Acquired acquired = acquire(file("receipt.JPEG", "any bytes"), "doc-2", engines_of({}, calls));
    EXPECT_EQ(acquired.mode, AcquisitionMode::kOcr);
    EXPECT_EQ(acquired.page_count, 1);
    EXPECT_TRUE(acquired.findings.empty());
    ASSERT_TRUE(acquired.second);
    EXPECT_EQ(calls.sides, (std::vector<int>{3000, 2200}));
    EXPECT_EQ(calls.with_data, (std::vector<bool>{true, true}));
    EXPECT_EQ(acquired.words->content_digest, content_digest("any bytes"));
    for (const Line& line : acquired.lines) EXPECT_EQ(line.page, 1);
    EXPECT_TRUE(log.lines().empty());
  }
  {
    Calls calls;
    testing::DocumentsLog log;
    const Acquired acquired =
        acquire(file("Zoë's receipt.png", "not an image"), "doc-3", engines_of({.image_throws = true}, calls));
    EXPECT_EQ(
        acquired,
        (Acquired{.lines = {}, .mode = std::nullopt, .page_count = 0, .refusal = AcquireRefusal::kFileUnreadable}));
    EXPECT_EQ(calls.sides, std::vector<int>{3000}) << "no second pass after the first failed";
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"warning acquire_failed document_ref=doc-3 exception=ImageUnreadable"});
  }
}

TEST_F(AcquireFileTest, OfficeFiles) {
  Calls calls;
  const Acquired docx =
      acquire(file("letter.DOCX", testing::docx_of(testing::paragraph("Total 12.50"))), "doc-4", engines_of({}, calls));
  EXPECT_EQ(docx, (Acquired{.lines = {Line{1, 0, "Total 12.50", {}, DocSource::kDocx}},
                            .mode = AcquisitionMode::kDocx,
                            .page_count = 1}));
  const Acquired xlsx =
      acquire(file("book.xlsx", testing::xlsx_of({"", "<row r=\"1\"><c r=\"A1\"><v>3</v></c></row>"})), "doc-5",
              engines_of({}, calls));
  EXPECT_EQ(
      xlsx,
      (Acquired{.lines = {Line{2, 0, "3", {}, DocSource::kXlsx}}, .mode = AcquisitionMode::kXlsx, .page_count = 2}));

  testing::DocumentsLog log;
  const Acquired large = acquire(file("big.docx", testing::zip_declaring({{"word/document.xml", 104'857'601}})),
                                 "doc-6", engines_of({}, calls));
  EXPECT_EQ(large.refusal, AcquireRefusal::kFileUnreadable);
  EXPECT_EQ(large.page_count, 0);
  EXPECT_EQ(log.lines(),
            std::vector<std::string>{"warning acquire_failed document_ref=doc-6 exception=OfficeFileTooLarge"});
}

}  // namespace
}  // namespace cw::documents

namespace cw::documents {
namespace {

// Form-field words as the text-layer route reads them from the kit's fillable PDFs:
// 25 printed words in five lines from baseline 700 down, fields to the right of them.
struct FieldCase {
  const char* why;
  std::vector<fixture::FormField> fields;
  int rotation;
  std::vector<std::string> field_words;  // "text" or "text unconfirmed", in line order
  std::vector<std::string> findings;
};

TEST_F(AcquireFileTest, FormFieldsOfAKitPdf) {
  const std::vector<FieldCase> cases = {
      {"filled fields beside the printed words",
       {{520, 698, 580, 712, "105.00"}, {520, 640, 580, 654, "  12   345 "}},
       0,
       {"105.00", "12 345"},
       {"form_field_values_read"}},
      {"an appearance drawing something else",
       {{520, 698, 580, 712, "105.00", "106.00"}},
       0,
       {"105.00 unconfirmed"},
       {"form_field_values_read"}},
      {"a hidden field", {{520, 698, 580, 712, "105.00", std::nullopt, true}}, 0, {}, {}},
      {"a field over a printed word",
       {{70, 698, 120, 712, "9.99"}, {520, 698, 580, 712, "105.00"}},
       0,
       {"105.00"},
       {"form_field_over_printed_text", "form_field_values_read"}},
      {"two fields over each other",
       {{520, 698, 580, 712, "1.00"}, {560, 700, 600, 710, "2.00"}},
       0,
       {},
       {"form_fields_overlap"}},
      {"a rotated page", {{520, 698, 580, 712, "105.00"}}, 90, {}, {"form_fields_not_read_rotated_page"}},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.why);
    fixture::Document document = words_document(25);
    document.pages[0].fields = c.fields;
    document.pages[0].rotation = c.rotation;
    Calls calls;
    const Acquired acquired = acquire(pdf("form.pdf", document), "doc-8", engines_of({}, calls));
    EXPECT_EQ(acquired.mode, AcquisitionMode::kTextLayer);
    EXPECT_EQ(acquired.findings, c.findings);
    std::vector<std::string> field_words;
    for (const Line& line : acquired.lines) {
      for (const Word& word : line.words) {
        if (word.source != WordSource::kFormField) continue;
        field_words.push_back(word.text + (word.confirmed ? "" : " unconfirmed"));
        EXPECT_EQ(line.evidence(word.text).source, DocSource::kFormField);
      }
    }
    EXPECT_EQ(field_words, c.field_words);
  }
}

// The floor counts words, not the strings they are drawn in: a program drawing a line
// or a cell in one string draws all its words.
TEST_F(AcquireFileTest, TheWordFloorCountsWordsNotStrings) {
  struct Case {
    const char* name;
    int strings;
    AcquisitionMode mode;
  };
  for (const Case& c : std::vector<Case>{{"seven-strings.pdf", 7, AcquisitionMode::kTextLayer},
                                         {"six-strings.pdf", 6, AcquisitionMode::kOcr}}) {
    SCOPED_TRACE(c.name);
    fixture::Document document{.pages = {fixture::Page{}}};
    for (int i = 0; i < c.strings; ++i) {
      // Three words a string: 21 words over the floor, 18 under it.
      document.pages[0].words.push_back(fixture::TextItem{
          .text = "Replace kitchen faucet" + std::to_string(i), .x = 72.0, .baseline = 700.0 - i * 14.0});
    }
    Calls calls;
    const Acquired acquired = acquire(pdf(c.name, document), "doc-1", engines_of({}, calls));
    EXPECT_EQ(acquired.mode, c.mode);
    if (c.mode == AcquisitionMode::kTextLayer) {
      ASSERT_EQ(acquired.lines.size(), static_cast<std::size_t>(c.strings));
      EXPECT_EQ(acquired.lines.front().text, "Replace kitchen faucet0");
    }
  }
}

// A scanner's or a fax machine's stamp written into a scan's text layer: a line or two a
// page over the picture of the page. Those few words are no text layer of the invoice,
// however many pages the file holds: its pages are read by OCR, as any scan. An invoice
// printed as text, its words filling its pages, is read from its layer.
TEST_F(AcquireFileTest, AStampedScanIsReadByOcr) {
  const auto scanner_stamp = [](int page, int pages) {  // 12 words
    return std::vector<std::string>{"Scanned by ScanSnap iX1600 2024-05-10 14:32 Page " + std::to_string(page) +
                                    " of " + std::to_string(pages) + " Harbour Office"};
  };
  const auto fax_stamp = [](int page, int pages) {  // 15 words and 7
    return std::vector<std::string>{"2024-05-10 14:32 FROM: Harbour Plumbing Office FAX 902-555-0142 TO: Accounts "
                                    "Payable FAX 613-555-0187 P. " +
                                        std::to_string(page) + "/" + std::to_string(pages),
                                    "Received by Brother MFC-L2750DW Job 4471 OK"};
  };
  struct Case {
    const char* what;
    int pages;
    std::vector<std::string> (*stamp)(int, int);
    std::size_t words;  // a page
  };
  const std::vector<Case> cases = {
      {"a scanner's stamp, one page", 1, +scanner_stamp, 12},
      {"a scanner's stamp on each of two pages", 2, +scanner_stamp, 12},
      {"a fax's stamp, one page", 1, +fax_stamp, 22},
      {"a fax's stamp on each of two pages", 2, +fax_stamp, 22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fixture::InvoiceLedger ledger = fixture::invoice_ledger();
    ledger.rows_per_page = c.pages == 1 ? 30 : 2;
    const fixture::Document invoice = fixture::invoice(ledger);
    ASSERT_EQ(invoice.pages.size(), static_cast<std::size_t>(c.pages));
    fixture::Document stamped;
    for (int page = 1; page <= c.pages; ++page) {
      fixture::Page sheet;
      double baseline = 776.0;
      for (const std::string& line : c.stamp(page, c.pages)) {
        fixture::phrase(sheet, line, 24.0, baseline, 7.0);
        baseline -= 9.0;
      }
      ASSERT_EQ(sheet.words.size(), c.words);
      stamped.pages.push_back(std::move(sheet));
    }
    const std::string bytes = fixture::to_pdf_over(
        stamped, fixture::FontMode::kBase14,
        fixture::scanned_pages(fixture::to_pdf(invoice), fixture::office_scanner()));
    Calls calls;
    const Acquired acquired = acquire(file("stamped.pdf", bytes), "doc-1", engines_of({.pages = c.pages}, calls));
    EXPECT_EQ(acquired.mode, AcquisitionMode::kOcr);
    EXPECT_EQ(acquired.page_count, c.pages);
    EXPECT_EQ(calls.dpis, (std::vector<int>{200, 300}));
    EXPECT_EQ(texts(acquired), std::vector<std::string>(static_cast<std::size_t>(c.pages), "Total 12.50"))
        << "no word of the stamp";
  }
  for (const int rows_per_page : {30, 2}) {
    SCOPED_TRACE(rows_per_page == 30 ? "the invoice printed as text, one page" : "printed as text, two pages");
    fixture::InvoiceLedger ledger = fixture::invoice_ledger();
    ledger.rows_per_page = rows_per_page;
    Calls calls;
    const Acquired acquired = acquire(pdf("printed.pdf", fixture::invoice(ledger)), "doc-1", engines_of({}, calls));
    EXPECT_EQ(acquired.mode, AcquisitionMode::kTextLayer);
    EXPECT_TRUE(calls.dpis.empty());
    ASSERT_FALSE(acquired.lines.empty());
    EXPECT_EQ(acquired.lines.front().text, "INVOICE");
  }
}

TEST_F(AcquireFileTest, FieldsDoNotCountTowardTheWordFloor) {
  fixture::Document document = words_document(5);
  for (int i = 0; i < 30; ++i) {
    document.pages[0].fields.push_back(fixture::FormField{72.0 + (i % 5) * 100, 500.0 - (i / 5) * 20,
                                                          150.0 + (i % 5) * 100, 512.0 - (i / 5) * 20,
                                                          std::to_string(i) + ".00"});
  }
  Calls calls;
  const Acquired acquired = acquire(pdf("fields.pdf", document), "doc-9", engines_of({}, calls));
  EXPECT_EQ(acquired.mode, AcquisitionMode::kOcr);
  EXPECT_TRUE(acquired.findings.empty());
  EXPECT_EQ(texts(acquired), std::vector<std::string>{"Total 12.50"}) << "neither layer nor fields";
}

}  // namespace
}  // namespace cw::documents

namespace cw::documents {
namespace {

// Every page is read on the route that can read it, decided by where the text layer's words
// stand against the page's pictures, never by how many lines the layer prints: a page that
// is a picture showing words the layer does not lie over is read by OCR, whatever short
// text the layer prints beside them (a scanner's stamp of any length, a typed note, a
// header and footer), and so is a photo pasted on a page of words, its words added to the
// page's. An OCR layer lying over the picture's own words is read as the layer.
std::vector<std::string> page_texts(const Acquired& acquired, int page) {
  std::vector<std::string> out;
  for (const Line& line : acquired.lines) {
    if (line.page == page) out.push_back(line.text);
  }
  return out;
}

// Lines printed small from `top` down, as a stamp, a note or a system's header prints them.
void printed_small(fixture::Page& page, const std::vector<std::string>& lines, double x, double top) {
  for (const std::string& line : lines) {
    fixture::phrase(page, line, x, top, 7.0);
    top -= 9.0;
  }
}

TEST_F(AcquireFileTest, EveryPageIsReadOnTheRouteThatCanReadIt) {
  const std::vector<std::string> invoice = {"Harbour Plumbing", "INVOICE", "Invoice No: 1001",
                                            "Invoice Date: 2024-05-10", "Service call 100.00", "Subtotal 100.00",
                                            "GST 5.00", "Total 105.00", "Thank you for your business."};
  const std::vector<std::string> receipt = {"Marco's Pizza", "Receipt No: 4471", "Date: 2024-05-17",
                                            "Large pizza 30.00", "Subtotal 30.00", "GST 1.50", "Total 31.50"};
  const fixture::ScanOptions scanner = fixture::office_scanner();
  const fixture::Document both = fixture::printed_lines({invoice, receipt});
  // Page 2 a scan of the receipt, with `layer` as its text layer.
  const auto scanned_under = [&](const fixture::Page& layer) {
    fixture::Document joined = both;
    joined.pages[1] = layer;
    const std::vector<fixture::PagePicture> pictures = fixture::scanned_pages(fixture::to_pdf(both), scanner);
    return fixture::to_pdf_over(joined, fixture::FontMode::kBase14, {fixture::PagePicture{}, pictures[1]});
  };
  const auto stamped = [&](const std::vector<std::string>& stamp) {
    fixture::Page layer;
    printed_small(layer, stamp, 24.0, layer.height - 16.0);
    return scanned_under(layer);
  };
  fixture::Page typed;
  printed_small(typed, {"PAID", "2024-05-12", "Cheque 1442", "Entered by JM"}, 420.0, 500.0);
  fixture::Page headed;
  printed_small(headed, {"DocuFile Archive - Westbrook Renovations Ltd.", "Document 2024-0518 - Accounts payable"}, 24.0,
                776.0);
  printed_small(headed, {"Filed 2024-05-18 by JM", "Page 2 of 2"}, 24.0, 30.0);
  // The receipt's words laid over its own picture, as a searchable scan lays them.
  const fixture::Page ocr_layer = both.pages[1];
  fixture::Page note;
  printed_small(note, {"Receipts for May, Westbrook Renovations Ltd.", "Attached: the pizza for the crew meeting",
                       "Coded to meals, half claimable", "Approved by JM on 2024-05-18"},
                72.0, 740.0);
  fixture::Document noted = fixture::printed_lines({invoice});
  noted.pages.push_back(note);
  const fixture::PagePicture photo = testing::receipt_photo(receipt);
  fixture::Document logo = fixture::printed_lines({invoice, {"Thank you"}});
  logo.pages[1].images.push_back(fixture::ImageItem{fixture::ImageKind::kLogo, 72, 700, 172, 740});
  const struct Case {
    const char* what;
    std::string bytes;
    std::vector<int> scanned;  // the pages read by OCR whole
    int pasted = 0;            // the page a pasted photo stands on
  } cases[] = {
      {"a scan, nothing in its layer", fixture::joined_with_scans(both, {1}, scanner), {2}},
      {"a scan first, then a text page",
       fixture::joined_with_scans(fixture::printed_lines({receipt, invoice}), {0}, scanner),
       {1}},
      {"a scan between two text pages",
       fixture::joined_with_scans(fixture::printed_lines({invoice, receipt, invoice}), {1}, scanner),
       {2}},
      {"a scan under a one-line stamp", stamped({"Scanned 2024-05-18 09:12 Page 2"}), {2}},
      {"a scan under a three-line stamp",
       stamped({"Scanned by Westbrook office", "2024-05-12 09:14", "Page 2"}),
       {2}},
      {"a scan under a four-line stamp",
       stamped({"Scanned by KM-C308 scanner", "Westbrook office - accounts payable", "2024-05-12 09:14", "Page 2"}),
       {2}},
      {"a scan under a five-line stamp, in French",
       stamped({"Numérisé par KM-C308", "Bureau Westbrook - comptes fournisseurs", "Le 2024-05-12 à 09:14",
                "Lot 118", "Page 2"}),
       {2}},
      {"a scan under a typed note", scanned_under(typed), {2}},
      {"a scan under a system's header and footer", scanned_under(headed), {2}},
      {"a scan under its own words, drawn over it", scanned_under(ocr_layer), {}},
      {"a receipt's photo pasted over a third of a page of words",
       fixture::to_pdf_over(noted, fixture::FontMode::kBase14, {},
                            {fixture::PastedPicture{1, {72, 80, 400, 560}, photo}}),
       {},
       2},
      {"a receipt's photo pasted into a corner of the invoice",
       fixture::to_pdf_over(fixture::printed_lines({invoice}), fixture::FontMode::kBase14, {},
                            {fixture::PastedPicture{0, {400, 40, 580, 274}, photo}}),
       {},
       1},
      {"a page of thanks with a logo", fixture::to_pdf(logo), {}},
      {"a page of thanks alone", fixture::to_pdf(fixture::printed_lines({invoice, {"Thank you"}})), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Calls calls;
    const Acquired acquired = acquire(file("joined.pdf", c.bytes), "doc-1", engines_of({}, calls));
    EXPECT_EQ(acquired.mode, AcquisitionMode::kTextLayer);
    EXPECT_EQ(acquired.scanned_pages, c.scanned);
    if (c.scanned.empty() && c.pasted == 0) {
      EXPECT_TRUE(calls.dpis.empty()) << "no page is read by OCR";
      EXPECT_FALSE(acquired.second.has_value());
      continue;
    }
    EXPECT_EQ(calls.dpis, (std::vector<int>{200, 300})) << "both passes, of the pictures alone";
    const std::vector<int> asked = c.scanned.empty() ? std::vector<int>{c.pasted} : c.scanned;
    EXPECT_EQ(calls.pages, (std::vector<std::vector<int>>{asked, asked}));
    EXPECT_EQ(calls.cropped, (std::vector<bool>{c.pasted != 0, c.pasted != 0}));
    ASSERT_TRUE(acquired.second.has_value());
    EXPECT_TRUE(acquired.second->has_page(asked.front()));
    const std::vector<std::string> read = page_texts(acquired, asked.front());
    if (!c.scanned.empty()) {
      EXPECT_EQ(read, std::vector<std::string>{"Total 12.50"}) << "the scan's words, none of its layer's";
    } else {
      EXPECT_GT(read.size(), 1u) << "the page's own words";
      EXPECT_EQ(read.back(), "Total 12.50") << "the photo's words after the page's";
    }
  }
  SCOPED_TRACE("every page scanned, each under a four-line stamp");
  fixture::Document stamps = both;
  for (fixture::Page& page : stamps.pages) {
    page = fixture::Page{};
    printed_small(page, {"Scanned by KM-C308 scanner", "Westbrook office - accounts payable", "2024-05-12 09:14",
                         "Page 1"},
                  24.0, 776.0);
  }
  const std::string whole =
      fixture::to_pdf_over(stamps, fixture::FontMode::kBase14, fixture::scanned_pages(fixture::to_pdf(both), scanner));
  Calls calls;
  const Acquired scan = acquire(file("scan.pdf", whole), "doc-2", engines_of({.pages = 2}, calls));
  EXPECT_EQ(scan.mode, AcquisitionMode::kOcr);
  EXPECT_EQ(calls.dpis, (std::vector<int>{200, 300}));
  EXPECT_EQ(calls.pages, (std::vector<std::vector<int>>{{}, {}})) << "the whole file";
  EXPECT_TRUE(scan.scanned_pages.empty());
}

}  // namespace
}  // namespace cw::documents
