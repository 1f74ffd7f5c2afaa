// Glyphs that draw another figure than their font's mapping says, through the whole
// run: fixture-kit statements printed in an embedded font, and the same files with
// two digits' glyph programs swapped in that font.
#include "engine/run/glyph_shapes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/hashing.h"
#include "engine/ocr/ocr_constants.h"
#include "engine/ocr/page_cache.h"
#include "engine/run/parse_run.h"
#include "engine/textlayer/extract.h"
#include "tests/engine/ocr/pdf_fixture.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/reader_fixtures.h"
#include "tests/support/real_runs.h"
#include "tests/support/run_findings.h"
#include "tests/support/run_roads.h"

namespace cw::run {
namespace {

using testing::run_findings;
using testing::verdict;

fixture::Document statement(const char* reader_id) { return fixture::reader_fixture(reader_id).value().document; }

std::string embedded(const fixture::Document& document) {
  return fixture::to_pdf(document, fixture::FontMode::kEmbeddedAgreeing);
}

// Verdicts on fonts are kept for the process by the sheet's digest, as the engine's one
// recogniser gives them. The stand-in readers here would answer for each other's sheets
// and, in later tests, for the real recogniser's: each test starts and ends with none.
class GlyphShapes : public ::testing::Test {
 protected:
  void SetUp() override { forget_kept_verdicts(); }
  void TearDown() override { forget_kept_verdicts(); }
};

class GlyphShapesRecognised : public GlyphShapes {};

TEST_F(GlyphShapes, AFigureFontIsNamedByTheIdOfTheWordMadeOfItsToken) {
  PageWords page{.number = 1, .width = 600, .height = 800, .words = {}};
  for (const char* id : {"document_1.p1.t0000", "document_1.p1.t0001", "document_1.p1.t0002", "document_1.p1.t0003"}) {
    page.words.push_back(Word{.word_id = SharedText(id), .text = "1", .page = 1, .source = WordSource::kText,
                              .x0 = 0, .y0 = 0, .x1 = 1, .y1 = 1, .confidence = 1.0});
  }
  // Entries come in token order, one a font that draws a figure of the token.
  std::vector<FigureFont> fonts = {{.token_id = "document_1.p1.t0001", .resource_ref = "document_1.font_1"},
                                   {.token_id = "document_1.p1.t0001", .resource_ref = "document_1.font_2"},
                                   {.token_id = "document_1.p1.t0003", .resource_ref = "document_1.font_1"},
                                   {.token_id = "document_1.p1.t0009", .resource_ref = "document_1.font_1"}};
  take_word_ids(page, fonts);
  EXPECT_EQ(fonts[0].token_id.identity(), page.words[1].word_id.identity());
  EXPECT_EQ(fonts[1].token_id.identity(), page.words[1].word_id.identity());
  EXPECT_EQ(fonts[2].token_id.identity(), page.words[3].word_id.identity());
  // No word of the page has the last one's id: it keeps its own.
  EXPECT_EQ(fonts[3].token_id, "document_1.p1.t0009");
  EXPECT_EQ(fonts[1].resource_ref, "document_1.font_2");
}

// A recogniser that reads every glyph as `read` makes of its claim, counting sheets.
struct FakeReader {
  std::string (*read)(const std::string& claimed);
  std::shared_ptr<std::atomic<int>> sheets = std::make_shared<std::atomic<int>>(0);

  SheetReader reader() const {
    return [*this](const GlyphSheet& sheet) {
      ++*sheets;
      SheetReading reading;
      for (const SheetGlyph& glyph : sheet.glyphs) {
        reading.cells.push_back(read(glyph.claimed));
        reading.line += reading.cells.back() + " ";
      }
      return reading;
    };
  }
};

std::string as_claimed(const std::string& claimed) { return claimed; }
std::string nine_for_one(const std::string& claimed) { return claimed == "1" ? "9" : claimed; }

// The engine's services, but OCR only answers the masthead band, with the words the
// statement's logo prints: the glyph sheets are all that is recognised from pixels.
RunServices services(const fixture::Document& document) {
  RunServices services = testing::text_layer_services();
  const WordDocument words = fixture::to_word_document(document);
  std::vector<OcrBox> logo;
  for (const Word& word : words.masthead) {
    logo.push_back(OcrBox{.x0 = word.x0, .y0 = word.y0, .x1 = word.x1, .y1 = word.y1, .text = word.text,
                          .raw_text = word.text, .confidence = 0.99});
  }
  services.recognise_pages = [logo](const std::filesystem::path&, const PageRequest& request) {
    if (!request.top_band) throw cw::OcrUnavailable("no page OCR in this test");
    return std::vector<OcrPage>{OcrPage{.number = 1, .width = 612, .height = 792, .boxes = logo}};
  };
  return services;
}

RunResult read(const fixture::Document& document, const std::string& pdf, const SheetReader& reader) {
  RunServices services = run::services(document);
  services.read_sheet = reader;
  return testing::run_pdf(pdf, services);
}

TEST_F(GlyphShapes, EachFontThatDrawsAProvenValueIsReadOnceAndAnswersForItsGlyphs) {
  const fixture::Document visa = statement("td-visa-statement-text-g1");

  const FakeReader truthful{as_claimed};
  const RunResult genuine = read(visa, embedded(visa), truthful.reader());
  EXPECT_EQ(verdict(genuine), "PASS") << run_findings(genuine);
  const int sheets = *truthful.sheets;
  EXPECT_GE(sheets, 1);
  // Read again, the file's fonts are known by their digest.
  EXPECT_EQ(verdict(read(visa, embedded(visa), truthful.reader())), "PASS");
  EXPECT_EQ(*truthful.sheets, sheets);

  // A font the viewer draws is never asked about.
  const FakeReader unused{nine_for_one};
  EXPECT_EQ(verdict(read(visa, fixture::to_pdf(visa), unused.reader())), "PASS");
  EXPECT_EQ(*unused.sheets, 0);
}

TEST_F(GlyphShapes, AGlyphReadAsAnotherFigureCharacterFailsEveryStatementItDraws) {
  const fixture::Document business = statement("td-business-chequing-statement-g1");
  const RunResult result = read(business, embedded(business), FakeReader{nine_for_one}.reader());
  EXPECT_EQ(verdict(result), "FAILED") << run_findings(result);
  const std::string text = run_findings(result);
  // The font and the glyph's code ("1" is 49), never the characters.
  EXPECT_NE(text.find("extraction.font_mapping:glyph_shape_disagrees document_ref=document_1;resource_ref=document_1."
                      "font_"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(";codes=49"), std::string::npos) << text;
}

TEST_F(GlyphShapes, GlyphsThatCannotBeReadLeaveNothingToPass) {
  const fixture::Document card = statement("amex-card-statement-text-g1");
  const SheetReader failing = [](const GlyphSheet&) -> SheetReading { throw std::runtime_error("no recogniser"); };
  const RunResult result = read(card, embedded(card), failing);
  EXPECT_EQ(verdict(result), "FAILED") << run_findings(result);
  EXPECT_NE(run_findings(result).find("extraction.font_mapping:glyph_shapes_unread"), std::string::npos) << run_findings(result);
}

// The glyph sheets of a generated statement printed in an embedded font.
std::vector<GlyphSheet> sheets_of(const fixture::Document& document) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / ("cw_glyph_sheets_" + random_hex(6) + ".pdf");
  fixture::write_bytes(path, embedded(document));
  ExtractedInput extracted = extract_input(path.string(), "document_1");
  std::filesystem::remove(path);
  return std::move(extracted.glyph_sheets);
}

// The engine's cache folder pointed at a folder of the test's own for its life.
class KeptReadings {
 public:
  KeptReadings() : folder_(std::filesystem::temp_directory_path() / ("cw_kept_readings_" + random_hex(6))) {
    if (const char* set = std::getenv(std::string(CACHE_ENV).c_str())) before_ = set;
    ::setenv(std::string(CACHE_ENV).c_str(), folder_.c_str(), 1);
  }
  ~KeptReadings() {
    if (before_) {
      ::setenv(std::string(CACHE_ENV).c_str(), before_->c_str(), 1);
    } else {
      ::unsetenv(std::string(CACHE_ENV).c_str());
    }
    std::filesystem::remove_all(folder_);
  }

 private:
  std::filesystem::path folder_;
  std::optional<std::string> before_;
};

// A later process finds the recogniser's reading of a font kept by the sheet's digest
// and the engine's signature, and needs no recogniser: a reading planted there (one
// that reads every 1 as a 9) is what answers for the sheet.
TEST_F(GlyphShapes, AReadingKeptOnDiskAnswersForItsSheetWithoutTheRecogniser) {
  const KeptReadings kept;
  const std::vector<GlyphSheet> sheets = sheets_of(statement("rbc-business-account-statement-text-g1"));
  ASSERT_FALSE(sheets.empty());
  const GlyphSheet& sheet = sheets.front();
  Json cells = Json::array();
  std::string line;
  for (const SheetGlyph& glyph : sheet.glyphs) {
    cells.push_back(nine_for_one(glyph.claimed));
    line += nine_for_one(glyph.claimed) + " ";
  }
  Json planted = Json::object();
  planted["line"] = line;
  planted["cells"] = cells;
  cache_write(sheet_reading_path(sheet.key.str()), planted);

  const SheetReading reading = read_sheet_with_recogniser(sheet);
  EXPECT_EQ(reading.line, line);
  std::string lying;
  for (const SheetGlyph& glyph : lying_glyphs(sheet, reading)) lying += glyph.claimed;
  EXPECT_EQ(lying, "1");
}

// The layouts whose statements a bank prints as a text layer.
constexpr const char* kLayouts[] = {
    "td-visa-statement-text-g1",
    "td-business-chequing-statement-g1",
    "rbc-business-account-statement-text-g1",
    "scotia-business-account-statement-text-g1",
    "cibc-account-statement-g1",
    "bmo-business-banking-statement-text-g1",
    "amex-card-statement-text-g1",
    "eqbank-account-statement-g1",
};

// With the first engine's recogniser (labelled slow).
TEST_F(GlyphShapesRecognised, NoSwappedGlyphReadsPassWhileTheGenuineFilesDo) {
  struct Forgery {
    const char* why;
    char32_t first;
    char32_t second;
  };
  const Forgery kForgeries[] = {
      {"1 drawn as 9 and 9 as 1", U'1', U'9'},
      {"3 drawn as 8 and 8 as 3", U'3', U'8'},
      {"0 drawn as 6 and 6 as 0", U'0', U'6'},
      {"the decimal point drawn as a comma and the comma as a point", U'.', U','},
  };
  for (const char* layout : kLayouts) {
    SCOPED_TRACE(layout);
    const fixture::Document document = statement(layout);
    const RunServices services = run::services(document);
    const std::string genuine = embedded(document);
    const RunResult read_genuine = testing::run_pdf(genuine, services);
    EXPECT_EQ(verdict(read_genuine), "PASS") << run_findings(read_genuine);
    for (const Forgery& forgery : kForgeries) {
      SCOPED_TRACE(forgery.why);
      const RunResult forged = testing::run_pdf(fixture::with_glyphs_swapped(genuine, forgery.first, forgery.second), services);
      EXPECT_EQ(verdict(forged).find("PASS"), std::string::npos) << run_findings(forged);
      EXPECT_NE(run_findings(forged).find("extraction.font_mapping:glyph_shape_disagrees"), std::string::npos)
          << run_findings(forged);
    }
  }
}

// A long-lived process reads one statement after another: a forgery and the genuine
// file it was made from get the same findings whichever the recogniser reads first.
TEST_F(GlyphShapesRecognised, AForgeryAndItsGenuineFileGetTheSameFindingsInEitherOrder) {
  const fixture::Document document = statement("amex-card-statement-text-g1");
  const RunServices services = run::services(document);
  const std::string genuine = embedded(document);
  const std::string forged = fixture::with_glyphs_swapped(genuine, U'1', U'9');
  // Each order from nothing kept, so the recogniser reads both sheets, one after the other.
  const auto read_in_order = [&services](const std::string& first, const std::string& second) {
    forget_kept_verdicts();
    const auto outcome = [&services](const std::string& pdf) {
      const RunResult result = testing::run_pdf(pdf, services);
      return verdict(result) + "\n" + run_findings(result);
    };
    std::string read_first = outcome(first);
    return std::pair{std::move(read_first), outcome(second)};
  };
  const auto [genuine_first, forged_after] = read_in_order(genuine, forged);
  const auto [forged_first, genuine_after] = read_in_order(forged, genuine);
  EXPECT_EQ(genuine_first.substr(0, genuine_first.find('\n')), "PASS") << genuine_first;
  EXPECT_EQ(forged_first.find("PASS"), std::string::npos) << forged_first;
  EXPECT_NE(forged_first.find("extraction.font_mapping:glyph_shape_disagrees"), std::string::npos) << forged_first;
  EXPECT_EQ(genuine_after, genuine_first);
  EXPECT_EQ(forged_after, forged_first);
}

// A kept reading that does not fit its sheet (a cell missing) is read again, and the
// fresh reading replaces it.
TEST_F(GlyphShapesRecognised, AKeptReadingThatDoesNotFitItsSheetIsReadAgain) {
  const KeptReadings kept;
  const std::vector<GlyphSheet> sheets = sheets_of(statement("rbc-business-account-statement-text-g1"));
  ASSERT_FALSE(sheets.empty());
  const GlyphSheet& sheet = sheets.front();
  ASSERT_GE(sheet.glyphs.size(), 2u);
  Json planted = Json::object();
  planted["line"] = "9";
  planted["cells"] = Json::array({"9"});
  const CachePath path = sheet_reading_path(sheet.key.str());
  cache_write(path, planted);
  const SheetReading reading = read_sheet_with_recogniser(sheet);
  EXPECT_TRUE(lying_glyphs(sheet, reading).empty()) << reading.line;
  const std::optional<Json> replaced = cache_read(path);
  ASSERT_TRUE(replaced.has_value());
  EXPECT_EQ((*replaced)["line"].get<std::string>(), reading.line);
}

// A real producer's PDF: cairo embeds a subset of the face it draws with, named by a
// subset tag, with only the glyphs used. Its figures' glyphs read as their mapping says.
TEST_F(GlyphShapesRecognised, ARealProducersEmbeddedSubsetShowsWhatItsMappingSays) {
  const std::string pdf = testing::make_pdf(
      {{.width = 612,
        .height = 792,
        .texts = {{.x = 40, .baseline = 700, .size = 9, .text = "Opening balance $1,234.56"},
                  {.x = 40, .baseline = 680, .size = 9, .text = "(7,890.12) -305.00 4.50"}}}});
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "cw_glyph_subset.pdf";
  fixture::write_bytes(path, pdf);
  const ExtractedInput extracted = extract_input(path.string(), "document_1");
  std::filesystem::remove(path);
  ASSERT_EQ(extracted.glyph_sheets.size(), 1u);
  const GlyphSheet& sheet = extracted.glyph_sheets.front();
  EXPECT_EQ(sheet.glyphs.size(), std::string("0123456789$(),.-").size());
  const SheetReading reading = read_sheet_with_recogniser(sheet);
  std::string lying;
  for (const SheetGlyph& glyph : lying_glyphs(sheet, reading)) lying += glyph.claimed;
  EXPECT_EQ(lying, "") << reading.line;
}

}  // namespace
}  // namespace cw::run
