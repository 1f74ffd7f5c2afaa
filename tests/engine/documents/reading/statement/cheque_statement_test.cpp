// The TD Business statement with its cheque captions printed just above the images:
// the run still passes, and each image finds the one row that prints its number.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/checks/vocabulary.h"
#include "engine/core/hashing.h"
#include "engine/documents/reading/cheques.h"
#include "engine/readers/registry.h"
#include "engine/run/detect.h"
#include "engine/run/parse_run.h"
#include "engine/textlayer/extract.h"
#include "engine/wire/view.h"
#include "engine/wire/wire.h"
#include "engine/wire/wire_reader.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_td_business.h"
#include "tests/support/run_roads.h"

namespace cw::documents::cheques {
namespace {

using Captions = fixture::TdBusinessLedger::ChequeCaption;

// Takes generated statements from PDF to export rows and checks that cheque images link to those
// rows. A test edits a ledger, writes it as a PDF into its own folder, reads the images with
// cheque_images and the rows with run and rows_of, then joins both with link. Rows and images may
// come from different PDFs, which lets a test make the two disagree. SetUp and TearDown create and
// remove the folder around each test, and page recognition in run is scripted so that it gives the
// same answer each time.
class ChequeStatement : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // A random part too: two test runs at once must never share a folder.
    folder_ =
        std::filesystem::temp_directory_path() / ("cw-cheques-" + std::string(info->name()) + "-" + random_hex(6));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The default name is reused, so a second call without a name replaces the first file; a test
  // that needs both passes a name of its own.
  std::string write(const fixture::Document& document, const std::string& name = "statement.pdf") {
    const std::filesystem::path path = folder_ / name;
    fixture::write_bytes(path, fixture::to_pdf(document));
    return path.string();
  }

  static fixture::TdBusinessLedger ledger(Captions captions) {
    fixture::TdBusinessLedger ledger = fixture::td_business_ledger();
    ledger.cheque_captions = captions;
    return ledger;
  }

  // The run with the text layer; the masthead band's logo scripted as read "TD".
  static RunResult run(const std::string& path) {
    // Starts from the engine's own services and replaces two, so the rest of the run is the real
    // one.
    run::RunServices services = run::engine_services();
    services.extract_pdf = testing::text_layer_extractor();
    // Ignores the path and the requested pages and gives back one box, near the top left of a 612
    // by 792 page, since y grows upwards.
    services.recognise_pages = [](const std::filesystem::path&, const run::PageRequest&) {
      return std::vector<OcrPage>{OcrPage{
          .number = 1,
          .width = 612,
          .height = 792,
          .boxes = {OcrBox{
              .x0 = 50, .y0 = 735, .x1 = 100, .y1 = 770, .text = "TD", .raw_text = "TD", .confidence = 0.99}}}};
    };
    return run::parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})}, services);
  }

  // The statement's rows as the export view holds them.
  static std::vector<Row> rows_of(const RunResult& result) {
    // directory must outlive the from_run call, because the lambda below holds it by reference.
    const WireDirectory directory{
        .reader_doc_kind = [](const std::optional<std::string>& id) { return doc_kind_for(id); },
        .institution_from_description =
            [](const std::optional<std::string>& detail) { return institution_from_description(detail); }};
    const cw::Run view = from_run(result, [&directory](const RunResult& r, const std::vector<InputDocument>& inputs,
                                                   const std::optional<Bytes>& key) {
      return to_wire(r, directory, inputs, key);
    });
    // ASSERT_ needs a void function, so this only records the failure; at(0) then throws on an
    // empty list instead of reading past it.
    EXPECT_EQ(view.statements.size(), 1u);
    return view.statements.at(0).rows;
  }

  std::filesystem::path folder_;
};

TEST_F(ChequeStatement, CaptionsAboveTheImagesLinkBothChequesAndTheRunStillPasses) {
  const RunResult result = run(write(fixture::td_business_statement(ledger(Captions::kAbove)), "run.pdf"));
  ASSERT_EQ(result.statements.size(), 1u);
  std::string findings;
  for (const std::string& finding : result.statements[0].finding_texts()) findings += finding + "\n";
  EXPECT_EQ(result.statements[0].disposition, DISPOSITION_PASS) << findings;
  const std::vector<Row> rows = rows_of(result);

  // The caption line alone, and an account line over the cheque line.
  for (Captions captions : {Captions::kAbove, Captions::kAccountLineAbove}) {
    SCOPED_TRACE(static_cast<int>(captions));
    const std::vector<ChequeImage> images = cheque_images(write(fixture::td_business_statement(ledger(captions))));
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].page, 3);
    EXPECT_EQ(images[1].page, 3);
    EXPECT_EQ(images[0].number, "101");
    EXPECT_EQ(images[0].caption_amount, Decimal::from_text("250.00"));
    EXPECT_EQ(images[1].number, "102");
    EXPECT_EQ(images[1].caption_amount, Decimal::from_text("1480.10"));
    // Both boxes are 340 by 150 points; 550 to 700 lies above 350 to 500, so the upper image comes
    // first in the list.
    EXPECT_EQ(images[0].box, (BoundingBox{60, 550, 400, 700}));
    EXPECT_EQ(images[1].box, (BoundingBox{60, 350, 400, 500}));
    // The second layout prints an account line as well, and it must not end up in the caption.
    EXPECT_EQ(images[0].caption_raw.find("Account"), std::string::npos);

    const std::vector<ChequeLink> links = link(images, rows);
    ASSERT_EQ(links.size(), 2u);
    for (std::size_t i = 0; i < links.size(); ++i) {
      EXPECT_EQ(links[i].status, LinkStatus::kLinked);
      ASSERT_TRUE(links[i].row_index);
      const Row& row = rows.at(static_cast<std::size_t>(*links[i].row_index));
      // row_index is a position in rows, and this holds it equal to the index the row itself
      // carries.
      EXPECT_EQ(row.index, *links[i].row_index);
      EXPECT_EQ(row.description, "CHQ#" + images[i].number);
    }
  }
}

TEST_F(ChequeStatement, CaptionsBelowTheImagesAreNeverFound) {
  EXPECT_TRUE(cheque_images(write(fixture::td_business_statement(ledger(Captions::kBelow)))).empty());
}

TEST_F(ChequeStatement, ACaptionOneCentOffDiffers) {
  fixture::TdBusinessLedger changed = ledger(Captions::kAbove);
  // The rows below come from an unchanged ledger, so a caption of 250.01 meets a row of 250.00 for
  // cheque 101.
  changed.cheques[0].amount = "250.01";
  const std::vector<ChequeImage> images = cheque_images(write(fixture::td_business_statement(changed)));
  ASSERT_EQ(images.size(), 2u);
  const std::vector<Row> rows = rows_of(run(write(fixture::td_business_statement(ledger(Captions::kAbove)), "b.pdf")));
  const std::vector<ChequeLink> links = link(images, rows);
  EXPECT_EQ(links[0].status, LinkStatus::kAmountDiffers);
  // The row stays a candidate but is not linked: an equal number does not make up for a different
  // amount. The second cheque is unaffected.
  EXPECT_EQ(links[0].row_index, std::nullopt);
  EXPECT_EQ(links[0].candidates.size(), 1u);
  EXPECT_EQ(links[1].status, LinkStatus::kLinked);
}

// A statement whose cheque 205 for 487.50 prints above its image, in a text layer
// whose map turns 7 into 1 and 8 into 3 (and back): the gate refuses that layer and
// the statement is read from what the page shows.
TEST_F(ChequeStatement, CaptionsOfARefusedTextLayerAreReadFromThePagesWords) {
  fixture::TdBusinessLedger ledger = this->ledger(Captions::kAbove);
  // The ledger holds row and caption apart, so both must change to cheque 205 or they would not
  // match. 487.50 has an 8 and a 7, which the map turns into 3 and 1, while 205 has neither: the
  // amount is misread as 431.50 and the number is not.
  ledger.pages[0][1] = {.date = "JUL02", .description = "CHQ#205", .amount = "487.50"};
  ledger.cheques[0] = {.number = "205", .amount = "487.50"};
  const fixture::Document statement = fixture::td_business_statement(ledger);
  const std::vector<Row> rows = rows_of(run(write(statement, "shown.pdf")));
  const std::string refused_pdf = (folder_ / "refused.pdf").string();
  fixture::write_bytes(refused_pdf, fixture::to_pdf(statement, fixture::FontMode::kEmbeddedConflicting));

  // Read from the refused layer, the caption says 431.50 beside a row of 487.50.
  const std::vector<ChequeLink> from_layer = link(cheque_images(refused_pdf), rows);
  ASSERT_EQ(from_layer.size(), 2u);
  EXPECT_EQ(from_layer[0].image.caption_amount, Decimal::from_text("431.50"));
  EXPECT_EQ(from_layer[0].status, LinkStatus::kAmountDiffers);

  // Read from the words the page shows, as the statement was.
  const WordDocument shown = fixture::to_word_document(
      statement, fixture::WordOptions{.acquisition = "ocr", .font_mode = fixture::FontMode::kEmbeddedConflicting});
  RefusedPageWords refused;
  for (const PageWords& page : shown.pages) {
    std::vector<BandWord>& words = refused[page.number];
    for (const Word& word : page.words) words.push_back(BandWord{word.text, word.x0, word.y0, word.x1, word.y1});
  }
  // Same file and same rows as for from_layer: the words handed in are the one difference, so they
  // account for the link.
  const std::vector<ChequeLink> from_page = link(cheque_images(refused_pdf, refused), rows);
  ASSERT_EQ(from_page.size(), 2u);
  EXPECT_EQ(from_page[0].image.number, "205");
  EXPECT_EQ(from_page[0].image.caption_amount, Decimal::from_text("487.50"));
  EXPECT_EQ(from_page[0].status, LinkStatus::kLinked);
  EXPECT_EQ(from_page[1].image.number, "102");
  EXPECT_EQ(from_page[1].status, LinkStatus::kLinked);
  // The image boxes still come from the file.
  EXPECT_EQ(from_page[0].image.box, from_layer[0].image.box);

  // OCR boxes reach the caption band as they were recognised.
  const OcrPage recognised{.number = 3, .width = 612, .height = 792,
                           .boxes = {OcrBox{.x0 = 60, .y0 = 702, .x1 = 200, .y1 = 710, .text = "Cheque #203",
                                            .raw_text = "Cheque #2O3", .confidence = 0.9}}};
  const std::vector<BandWord> words = band_words(recognised);
  ASSERT_EQ(words.size(), 1u);
  // text is used and not raw_text, which has the letter O in place of the zero.
  EXPECT_EQ(words[0].text, "Cheque #203");
  EXPECT_EQ(words[0].y0, 702);
}

TEST_F(ChequeStatement, UnreadableFilesRaise) {
  const std::string pdf = fixture::to_pdf(fixture::td_business_statement(ledger(Captions::kAbove)));
  const std::filesystem::path truncated = folder_ / "truncated.pdf";
  // 200 bytes keep the start of the file but lose its end, where a PDF has its trailer.
  fixture::write_bytes(truncated, pdf.substr(0, 200));
  try {
    cheque_images(truncated.string());
    ADD_FAILURE() << "a truncated file gave a list";
  } catch (const ExtractionError& error) {
    EXPECT_STREQ(error.what(), "cheques: the input is not a readable PDF");
  }
  // A missing file raises the same type, so one catch handles both; the message is not compared
  // here.
  EXPECT_THROW(cheque_images((folder_ / "missing.pdf").string()), ExtractionError);
}

}  // namespace
}  // namespace cw::documents::cheques
