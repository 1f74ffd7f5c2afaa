// The PDF roads on generated files, through the real text layer, gate and OCR, with
// test readers in place of the registered ones.
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/run/parse_run.h"
#include "tests/engine/run/ocr_fixture.h"
#include "tests/engine/run/run_services_fixture.h"
#include "tests/support/fixture_emitters.h"

namespace cw::run {
namespace {

fixture::Document statement_page() {
  fixture::Page page;
  page.words.push_back({.text = "Royal", .x = 40, .baseline = 750, .size = 14});
  page.words.push_back({.text = "Bank", .x = 95, .baseline = 750, .size = 14});
  for (int line = 0; line < 12; ++line) {
    const double baseline = 600 - 20.0 * line;
    page.words.push_back({.text = "Deposit", .x = 40, .baseline = baseline, .size = 12});
    page.words.push_back({.text = std::to_string(100 + line) + ".00", .x = 400, .baseline = baseline, .size = 12,
                          .align = fixture::Align::kRight});
  }
  return fixture::Document{.pages = {page}};
}

bool prints(const WordDocument& words, std::string_view text) {
  for (const PageWords& page : words.pages) {
    for (const Word& word : page.words) {
      if (word.text == text) return true;
    }
  }
  return false;
}

class RealRoads : public ::testing::Test {
 protected:
  // Tests never write the user's OCR page cache.
  void SetUp() override { setenv("COBBLEWHISTLE_OCR_CACHE", "off", 1); }
  void TearDown() override { unsetenv("COBBLEWHISTLE_OCR_CACHE"); }
  RunResult run_file(const std::string& name, const std::string& bytes, std::vector<const Reader*> readers) {
    const std::filesystem::path path = folder.path() / name;
    fixture::write_bytes(path, bytes);
    RunServices services = engine_services();
    services.readers = std::move(readers);
    return parse_run_with({testing::input(path)}, services);
  }
  testing::TempFolder folder;
};

TEST_F(RealRoads, TextLayerNamingItsBankButReadByNoReader) {
  const Reader never = testing::fixed_reader("never", 0.0);
  const RunResult result = run_file("statement.pdf", fixture::to_pdf(statement_page()), {&never});
  EXPECT_EQ(result.inputs.at(0).page_count, 1);
  EXPECT_TRUE(result.inputs[0].accepted);
  EXPECT_TRUE(result.inputs[0].extraction.has_value());
  ASSERT_EQ(result.statements.size(), 1u);
  EXPECT_EQ(result.statements[0].disposition, "UNSUPPORTED");
  EXPECT_EQ(result.statements[0].findings.at(2), (Finding{"detect", "reader_not_available", "institution=rbc"}));
}

TEST_F(RealRoads, TextLayerReachesTheReaderDeclaringIt) {
  Reader reader = testing::claiming_reader("text", {Acquisition::kTextLayer});
  std::optional<WordDocument> seen;
  const auto read = reader.read;
  reader.read = [&seen, read](const WordDocument& words) {
    seen = words;
    return read(words);
  };
  const RunResult result = run_file("statement.pdf", fixture::to_pdf(statement_page()), {&reader});
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->acquisition, "text_layer");
  EXPECT_TRUE(prints(*seen, "105.00"));
  EXPECT_EQ(result.statements.at(0).profile_id, "text");
}

TEST_F(RealRoads, ScanIsRecognisedForTheReadersOfScans) {
  Reader reader = testing::claiming_reader("scan", {Acquisition::kOcr});
  reader.detect = [](const WordDocument& words) { return prints(words, "Deposit") ? 0.9 : 0.0; };
  std::optional<WordDocument> seen;
  const auto read = reader.read;
  reader.read = [&seen, read](const WordDocument& words) {
    seen = words;
    return read(words);
  };
  const RunResult result =
      run_file("scan.pdf", fixture::to_scan_pdf(fixture::to_pdf(statement_page())), {&reader});
  ASSERT_TRUE(result.inputs.at(0).accepted) << result.inputs[0].reason.value_or("");
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->acquisition, "ocr");
  EXPECT_EQ(result.statements.at(0).acquisition_mode, "ocr");
  EXPECT_EQ(result.statements[0].page_count, 1);
}

TEST_F(RealRoads, RefusedTextLayerIsReadOnlyByTheDeclaredRoute) {
  const std::string pdf = fixture::to_pdf(statement_page(), fixture::FontMode::kEmbeddedConflicting);
  const Reader text = testing::claiming_reader("text", {Acquisition::kTextLayer, Acquisition::kTextLayerOcrConfirmed});
  const RunResult refused = run_file("refused.pdf", pdf, {&text});
  ASSERT_FALSE(refused.inputs.at(0).accepted);
  EXPECT_EQ(refused.inputs[0].reason, "text_layer_unreliable");
  EXPECT_TRUE(refused.statements.empty());
  ASSERT_FALSE(refused.findings.empty());
  EXPECT_EQ(refused.findings[0].check_id, "extraction.font_mapping");

  Reader route = testing::claiming_reader("route", {Acquisition::kOcrTextLayerRefused});
  route.detect = [](const WordDocument& words) { return prints(words, "Deposit") ? 0.9 : 0.0; };
  const RunResult read = run_file("routed.pdf", pdf, {&text, &route});
  ASSERT_TRUE(read.inputs.at(0).accepted);
  ASSERT_TRUE(read.inputs[0].reading_route.has_value());
  EXPECT_EQ(read.inputs[0].reading_route->route, "ocr_text_layer_refused");
  ASSERT_EQ(read.statements.size(), 1u);
  EXPECT_EQ(read.statements[0].acquisition_mode, "ocr_text_layer_refused");
  EXPECT_EQ(read.statements[0].findings.back().reason, "read_by_ocr_text_layer_refused");
}

}  // namespace
}  // namespace cw::run
