/*
 * Renders documents to PDF bytes and reads them back through Poppler, so the layout is judged by
 * what a PDF reader finds: text, page counts, document info and box positions. Most checks go from
 * a Document through render to open, and then through page_text or page_of. The Poppler document
 * refers to the rendered bytes, so the string has to outlive it. The last test skips Poppler and
 * compares raw bytes from two threads.
 */
#include "engine/pdfwrite/layout.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page.h>

namespace cw::pdf {
namespace {

// The caller keeps ownership of the bytes and must hold them in a named string; passing a
// temporary would leave the document pointing at freed memory. Data that Poppler cannot parse
// gives a null pointer, which is why callers assert on the result.
std::unique_ptr<poppler::document> open(const std::string& bytes) {
  return std::unique_ptr<poppler::document>(
      poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
}

std::string page_text(poppler::document& document, int index) {
  // create_page hands over a raw pointer that the caller must delete, hence the unique_ptr.
  std::unique_ptr<poppler::page> page(document.create_page(index));
  const auto bytes = page->text().to_utf8();
  // to_utf8 returns a byte vector without a terminating zero, so the string is built from the
  // range and not from data().
  return std::string(bytes.begin(), bytes.end());
}

// A table long enough to need at least three pages: 120 rows of 9 pt leading take 1080 pt before
// any cell padding, while a landscape A4 page with 12 mm margins has 186 mm, about 527 pt, to
// fill.
Document long_table_document() {
  Table table{.column_widths = {mm(88), mm(24), mm(28)}, .repeat_header = true,
              .row_backgrounds = {std::nullopt, Colour::from_hex("#f4f4f5")}, .header_line = Colour::from_hex("#808080")};
  // The header has to be the first row pushed, and its words must not occur in the body rows, or
  // finding "Status" on a later page would prove nothing.
  table.rows.push_back({PlainCell{.text = "Check", .bold = true}, PlainCell{.text = "Status", .bold = true},
                        PlainCell{.text = "Printed", .bold = true}});
  for (int i = 0; i < 120; ++i) {
    // The ampersand and angle brackets must come out as literal text, not be taken as markup.
    table.rows.push_back({Paragraph{.text = "Row " + std::to_string(i) + " a & b <c>", .style = {.size = 7.5, .leading = 9}},
                          PlainCell{.text = "PASS"}, PlainCell{.text = "1,234.50", .align = Align::kRight}});
  }
  // The heading has three spaces between its words, while the test looks for one, so the run of
  // spaces must be folded in the output. The title in the document info is a separate string.
  return Document{.page_width = kA4LongSide, .page_height = kA4ShortSide, .margin = mm(12),
                  .title = "Reconciliation certificate", .author = "Sheafwright",
                  .content = {Paragraph{.text = "Reconciliation   certificate",
                                        .style = {.bold = true, .size = 18, .leading = 22, .align = Align::kCentre}},
                              Spacer{mm(4)}, table}};
}

TEST(PdfLayoutTest, LongTableRepeatsItsHeaderOnEveryPage) {
  const std::string bytes = render(long_table_document());
  auto document = open(bytes);
  ASSERT_TRUE(document);
  ASSERT_GE(document->pages(), 3);
  for (int index = 0; index < document->pages(); ++index) {
    SCOPED_TRACE(index);
    const std::string text = page_text(*document, index);
    EXPECT_NE(text.find("Status"), std::string::npos);
  }
  EXPECT_NE(page_text(*document, 0).find("Row 0 a & b <c>"), std::string::npos);
  EXPECT_NE(page_text(*document, 0).find("Reconciliation certificate"), std::string::npos);
  const auto title = document->info_key("Title").to_utf8();
  EXPECT_EQ(std::string(title.begin(), title.end()), "Reconciliation certificate");
  const auto author = document->info_key("Author").to_utf8();
  EXPECT_EQ(std::string(author.begin(), author.end()), "Sheafwright");
  std::unique_ptr<poppler::page> first(document->create_page(0));
  // 841.89 pt is 297 mm, the long side of A4, so the page really is landscape.
  EXPECT_NEAR(first->page_rect().width(), 841.89, 0.01);
}

// The page (0-based) whose text holds `needle`, -1 when none does.
int page_of(poppler::document& document, const std::string& needle) {
  // Pages are searched from the front, so a text that occurs on several pages reports the first of
  // them.
  for (int index = 0; index < document.pages(); ++index) {
    if (page_text(document, index).find(needle) != std::string::npos) return index;
  }
  return -1;
}

TEST(PdfLayoutTest, AHeadingNeverStandsAloneAtTheFootOfAPage) {
  // A filler line takes 6 + 12 = 18 pt. With 27 of them, 486 of about 527 pt are used: the 12 + 18
  // pt of the heading would still fit in the remaining 41, but not together with its 6 pt after
  // and the next paragraph. That is the case where keep_with_next has to move it.
  const ParagraphStyle body{.size = 10, .leading = 12, .space_before = 6};
  const ParagraphStyle heading{.bold = true, .size = 14, .leading = 18, .space_before = 12, .space_after = 6,
                               .keep_with_next = true};
  Table facts{.column_widths = {mm(45), mm(200)}};
  // The first cell says "Result", the same word as the paragraph used in the other variant, so one
  // search serves both.
  facts.rows.push_back({Paragraph{.text = "Result", .style = {.size = 7.5, .leading = 9}},
                        Paragraph{.text = "PASS", .style = {.size = 7.5, .leading = 9}}});
  // Filler from a few lines short of the foot to past it, so the heading lands at
  // every place near the foot; followed by a paragraph and by a table.
  for (const bool followed_by_table : {false, true}) {
    for (int filler = 25; filler <= 31; ++filler) {
      SCOPED_TRACE(std::to_string(filler) + (followed_by_table ? " table" : " paragraph"));
      Document document{.page_width = kA4LongSide, .page_height = kA4ShortSide, .margin = mm(12),
                        .title = "t", .author = "a", .content = {}};
      for (int line = 0; line < filler; ++line) {
        document.content.push_back(Paragraph{.text = "Filler line " + std::to_string(line), .style = body});
      }
      document.content.push_back(Paragraph{.text = "Heading", .style = heading});
      if (followed_by_table) {
        document.content.push_back(facts);
      } else {
        document.content.push_back(Paragraph{.text = "Result", .style = body});
      }
      const std::string bytes = render(document);  // poppler reads it in place
      auto pdf = open(bytes);
      ASSERT_TRUE(pdf);
      const int heading_page = page_of(*pdf, "Heading");
      // Without this, a heading and a result both missing would compare as -1 == -1 and pass.
      ASSERT_GE(heading_page, 0);
      EXPECT_EQ(heading_page, page_of(*pdf, "Result"));
      // The filler before it stays where it was: only the heading moved.
      EXPECT_EQ(page_of(*pdf, "Filler line 0"), 0);
    }
  }
}

TEST(PdfLayoutTest, RightAlignedCellsEndAtTheColumnEdge) {
  // Poppler reads the bytes in place: keep them alive.
  const std::string bytes = render(long_table_document());
  auto document = open(bytes);
  std::unique_ptr<poppler::page> page(document->create_page(0));
  for (const auto& box : page->text_list()) {
    const auto text = box.text().to_utf8();
    // The amount has no space in it, so Poppler gives it as one box. The first match is enough,
    // and returning here keeps the FAIL below for the case where no box matches.
    if (std::string(text.begin(), text.end()) == "1,234.50") {
      // Column 3 ends 12 + 88 + 24 + 28 mm from the left, less the cell's inner margin.
      EXPECT_NEAR(box.bbox().right(), mm(152) - 3.0, 1.0);
      return;
    }
  }
  FAIL() << "amount not drawn";
}

// Each thread has its own font map; preparing the fonts ahead changes only when the
// configuration is read, never the bytes.
TEST(PdfLayoutTest, PreparedFontsGiveTheSameBytes) {
  Document document = long_table_document();
  // A fixed creation time keeps the clock from being a reason for the two outputs to differ.
  document.created = "2026-03-31T09:30:00";
  std::string plain;
  std::string prepared;
  // Each render gets a fresh thread, so the fonts prepared in the second cannot reach the first.
  // Joining at once means the two never run at the same time.
  std::thread([&] { plain = render(document); }).join();
  std::thread([&] {
    prepare_fonts();
    prepared = render(document);
  }).join();
  // Two empty strings would be equal too, so the comparison below needs this first.
  ASSERT_FALSE(plain.empty());
  EXPECT_EQ(prepared, plain);
}

}  // namespace
}  // namespace cw::pdf
