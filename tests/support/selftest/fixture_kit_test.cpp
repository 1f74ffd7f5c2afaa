/*
 * Tests the fixture generators themselves, so that a failing reader test can be traced to the
 * reader and not to its input. A small two-page document is turned into words, into a PDF and into
 * a scan; Poppler reads the PDFs back and OpenCV decodes the scanned picture, and positions, text
 * and grey levels are compared with figures worked out by hand. Further tests cover the mutators,
 * the printed forms of money and the ledger arithmetic.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page.h>

#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_metrics.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_ledger.h"
#include "tests/support/fixture_print.h"

namespace cw::fixture {
namespace {

// The tests below rely on this layout by index and by count: four words on the first page with the
// amount at index 2, "Opening" and "Balance" side by side at 0 and 1, and a second page that holds
// "Continued" alone. Adding or reordering words means changing those expectations too.
Document sample() {
  Page page;
  page.words = {
      TextItem{.text = "Opening", .x = 72, .baseline = 700},
      TextItem{.text = "Balance", .x = 110, .baseline = 700, .face = Face::kBold},
      TextItem{.text = "1,234.56", .x = 540, .baseline = 700, .align = Align::kRight},
      TextItem{.text = "Caf\xc3\xa9", .x = 72, .baseline = 680},
  };
  page.images = {ImageItem{ImageKind::kLogo, 72, 740, 150, 770}};
  Document document{.pages = {page, Page{.words = {TextItem{.text = "Continued", .x = 72, .baseline = 60}}}}};
  // The masthead is kept apart from the page's words: the PDF test finds four text boxes on this
  // page, and "Bank" is not one of them.
  document.masthead = {TextItem{.text = "Bank", .x = 80, .baseline = 750, .size = 14}};
  return document;
}

TEST(FixtureKitTest, WordsCarryHelveticaMetrics) {
  // Helvetica's published widths: "a" 556, "1" 556, "," 278, "." 278.
  EXPECT_EQ(winansi_widths(Face::kRegular)['a'], 556);
  EXPECT_EQ(winansi_widths(Face::kRegular)[','], 278);
  const WordDocument words = to_word_document(sample());
  ASSERT_EQ(words.page_count(), 2);
  const Word& amount = words.pages[0].words[2];
  EXPECT_EQ(amount.text, "1,234.56");
  EXPECT_DOUBLE_EQ(amount.x1, 540.0);
  // Six digits of 556 and two marks of 278 make 3892 thousandths of the type size, so at 9 points
  // the amount is 35.028 points wide. It is right-aligned, so its right edge is the given x and
  // its left edge falls near 504.97.
  EXPECT_NEAR(amount.x1 - amount.x0, (6 * 556 + 2 * 278) * 9 / 1000.0, 1e-9);
  EXPECT_EQ(amount.y0, 700.0);
  EXPECT_EQ(words.masthead.size(), 1u);
  // The masthead counts as read by OCR even under the default options used here.
  EXPECT_EQ(words.masthead[0].source, WordSource::kOcr);
}

TEST(FixtureKitTest, OcrShapeMergesAndConfuses) {
  // "Opening" ends near 106, about 4 points before "Balance" at 110, so a gap of 15 joins them;
  // the amount at 400 is far outside it. With an interval of 1, every zero is misread.
  WordOptions options{.acquisition = "ocr", .ocr = OcrShape{.merge_gap = 15, .o_for_zero_every = 1}};
  const Document document{.pages = {Page{.words = {TextItem{.text = "Opening", .x = 72, .baseline = 700},
                                                   TextItem{.text = "Balance", .x = 110, .baseline = 700},
                                                   TextItem{.text = "100.00", .x = 400, .baseline = 700}}}}};
  const WordDocument words = to_word_document(document, options);
  ASSERT_EQ(words.pages[0].words.size(), 2u);
  EXPECT_EQ(words.pages[0].words[0].text, "Opening Balance");
  EXPECT_EQ(words.pages[0].words[1].text, "1OO.OO");
  // Ids number the boxes after merging, from 0: the third printed word is the second box and so
  // gets o1.
  EXPECT_EQ(words.pages[0].words[1].word_id, "document_1.p1.o1");
}

TEST(FixtureKitTest, PdfDrawsEveryWordWhereTheWordsSay) {
  for (FontMode mode : {FontMode::kBase14, FontMode::kEmbeddedAgreeing}) {
    const std::string bytes = to_pdf(sample(), mode);
    // Poppler neither copies nor owns raw data, so `bytes` must outlive `pdf`; declaring it first
    // ensures that. The returned document belongs to the caller, hence the unique_ptr.
    std::unique_ptr<poppler::document> pdf(poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
    ASSERT_TRUE(pdf);
    ASSERT_EQ(pdf->pages(), 2);
    std::unique_ptr<poppler::page> page(pdf->create_page(0));
    const auto boxes = page->text_list();
    ASSERT_EQ(boxes.size(), 4u);
    // Poppler lists boxes in its own reading order.
    auto box_of = [&](const std::string& text) {
      for (const auto& box : boxes) {
        if (box.text().to_latin1() == text) return box.bbox();
      }
      // ASSERT cannot be used in a lambda that returns a value. The failure is recorded here, and
      // the empty rectangle lets the remaining checks run.
      ADD_FAILURE() << "missing " << text;
      return poppler::rectf();
    };
    EXPECT_NEAR(box_of("1,234.56").right(), 540.0, 0.5);
    EXPECT_NEAR(box_of("Opening").left(), 72.0, 0.5);
    // Poppler's Latin-1 text has one byte for the accented letter, where the sample's UTF-8 has
    // two.
    EXPECT_NEAR(box_of("Caf\xe9").left(), 72.0, 0.5);
  }
}

TEST(FixtureKitTest, ConflictingMapSwapsDigits) {
  const Document document{.pages = {Page{.words = {TextItem{.text = "17.38", .x = 72, .baseline = 700}}}}};
  const std::string bytes = to_pdf(document, FontMode::kEmbeddedConflicting);
  std::unique_ptr<poppler::document> pdf(poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
  std::unique_ptr<poppler::page> page(pdf->create_page(0));
  // The text layer gives 7 for 1, 1 for 7, 8 for 3 and 3 for 8, and leaves the point alone, so
  // "17.38" is extracted as "71.83".
  EXPECT_EQ(page->text_list().at(0).text().to_latin1(), "71.83");
}

TEST(FixtureKitTest, ScanIsImageOnly) {
  const std::string scan = to_scan_pdf(to_pdf(sample()), ScanOptions{.dpi = 72});
  std::unique_ptr<poppler::document> pdf(poppler::document::load_from_raw_data(scan.data(), static_cast<int>(scan.size())));
  ASSERT_TRUE(pdf);
  ASSERT_EQ(pdf->pages(), 2);
  std::unique_ptr<poppler::page> page(pdf->create_page(0));
  EXPECT_TRUE(page->text_list().empty());
  // The scan must keep the page size in points, or positions measured on it would no longer match
  // the original.
  EXPECT_NEAR(page->page_rect().width(), 612.0, 0.01);
}

// The first page's picture as the scan PDF stores it.
cv::Mat first_picture(const std::string& scan) {
  // Looking for the JPEG filter first passes over any earlier stream of another kind. The picture
  // starts 7 characters on, past "stream" and its line end, and stops before the line end that
  // precedes "endstream".
  const std::size_t stream = scan.find("/DCTDecode");
  const std::size_t start = scan.find("stream\n", stream) + 7;
  const std::size_t end = scan.find("\nendstream", start);
  const std::vector<unsigned char> jpeg(scan.begin() + static_cast<std::ptrdiff_t>(start),
                                        scan.begin() + static_cast<std::ptrdiff_t>(end));
  // Unchanged mode keeps the stored channel count, so the check for a single grey channel tests
  // the file and not the decoder. Bytes that cannot be decoded give an empty picture, which the
  // presets test asserts against.
  return cv::imdecode(jpeg, cv::IMREAD_UNCHANGED);
}

// The scanner presets keep an office scanner's wear: grey at its resolution, paper at
// the lamp's tone with the sensor's noise on it, never a clean render.
TEST(FixtureKitTest, OfficeScannerPresetsWearThePageAsAScannerDoes) {
  struct Case {
    const char* name;
    ScanOptions options;
    int width;
    double paper;
  };
  // The widths follow from 612 points at 72 to the inch: 8.5 inches make 1700 pixels at 200 dpi
  // and 2550 at 300.
  const Case cases[] = {{"office 200 dpi", office_scanner(200.0), 1700, 255.0},
                        {"office 300 dpi", office_scanner(300.0), 2550, 255.0},
                        {"tired lamp 200 dpi", tired_office_scanner(200.0), 1700, 228.0},
                        {"light print 200 dpi", light_print_office_scanner(200.0), 1700, 255.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.options.jpeg_quality, 85);
    EXPECT_GT(c.options.skew_degrees, 0.0);
    EXPECT_LT(c.options.skew_degrees, 0.5);
    const cv::Mat picture = first_picture(to_scan_pdf(to_pdf(sample()), c.options));
    ASSERT_FALSE(picture.empty());
    EXPECT_EQ(picture.channels(), 1);
    EXPECT_EQ(picture.cols, c.width);
    // A blank band of paper below the words, clear of the turned page's edges.
    cv::Scalar mean;
    cv::Scalar deviation;
    // At 200 dpi the page is 1700 by 2200 pixels, so the band starts at 425, 1100 and is 850 wide
    // and 275 high. The sample's words end about 310 pixels from the top.
    cv::meanStdDev(picture(cv::Rect(c.width / 4, picture.rows / 2, c.width / 2, picture.rows / 8)), mean, deviation);
    EXPECT_NEAR(mean[0], c.paper, 4.0);
    // A clean render would have a deviation of 0 here, so this is the check that noise is present.
    EXPECT_GT(deviation[0], 1.0);
  }
}

// A page inked black edge to edge: the printer's own grey under the scanner's wear.
std::string inked_page() {
  const std::string content = "0 0 612 792 re f\n";
  // The position in this list decides the object number, first body 1, and the references between
  // bodies count on that order.
  const std::vector<std::string> bodies = {
      "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream"};
  std::string out = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    // Taken before the object is appended, because the cross-reference table needs the byte at
    // which "1 0 obj" and its like begin.
    offsets.push_back(out.size());
    out += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
  }
  const std::size_t xref = out.size();
  // The 5 covers the free entry 0 and the four bodies; another body would change it here and in
  // the trailer's /Size.
  out += "xref\n0 5\n0000000000 65535 f \n";
  for (const std::size_t offset : offsets) {
    char line[24];
    // A cross-reference entry has a fixed length of 20 bytes, so the padding and the blank before
    // the line end matter. With its terminator it fits the 24-byte buffer.
    std::snprintf(line, sizeof(line), "%010zu 00000 n \n", offset);
    out += line;
  }
  return out + "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
}

// A printer low on toner lays full ink down grey, and lighter in two vertical bands.
TEST(FixtureKitTest, LightPrintFadesInTwoBands) {
  ScanOptions options = light_print_office_scanner(200.0);
  options.skew_degrees = 0;  // the page's own edges stay out of the columns measured
  const cv::Mat picture = first_picture(to_scan_pdf(inked_page(), options));
  ASSERT_EQ(picture.cols, 1700);
  std::vector<double> columns;
  // Averages strips 10 pixels wide over the middle half of the height, which evens out the noise.
  // Leaving 20 pixels off each side gives 166 strips.
  for (int x = 20; x < picture.cols - 20; x += 10) {
    columns.push_back(cv::mean(picture(cv::Rect(x, picture.rows / 4, 10, picture.rows / 2)))[0]);
  }
  const auto [darkest, lightest] = std::minmax_element(columns.begin(), columns.end());
  EXPECT_NEAR(*darkest, 105.0, 5.0);
  EXPECT_NEAR(*lightest, 140.0, 5.0);
  // Two bands: the grey rises past halfway twice across the page.
  int rises = 0;
  for (std::size_t i = 1; i < columns.size(); ++i) {
    // 122.5 is midway between the expected 105 and 140. Only upward crossings count, so a band
    // adds one as it begins and none as it ends.
    if (columns[i - 1] < 122.5 && columns[i] >= 122.5) ++rises;
  }
  EXPECT_EQ(rises, 2);
}

TEST(FixtureKitTest, Mutators) {
  struct Case {
    const char* amount;
    const char* more;
  };
  const Case cases[] = {{"1,234.56", "1,234.57"}, {"9.99", "10.00"}, {"-0.09", "-0.10"}, {"$99.99 CR", "$100.00 CR"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    // The cases cover a carry that adds a digit (9.99 to 10.00), a negative amount that moves away
    // from zero, and a dollar sign and CR that must survive the change.
    EXPECT_EQ(one_cent_more(c.amount), c.more);
  }
  const Document document = sample();
  EXPECT_EQ(merged(document, 0, 0, 1).pages[0].words[0].text, "Opening Balance");
  EXPECT_EQ(without_page(document, 0).pages.size(), 1u);
  // Three pages, although the line above removed one: the mutators return a changed copy, and
  // `document` keeps its two pages throughout.
  EXPECT_EQ(with_page_duplicated(document, 0).pages.size(), 3u);
  EXPECT_EQ(with_pages_swapped(document, 0, 1).pages[0].words[0].text, "Continued");
  EXPECT_EQ(shifted(document, 0, 0, 8.0).pages[0].words[0].x, 80.0);
  EXPECT_EQ(bound({document, document}).pages.size(), 4u);
}

}  // namespace
}  // namespace cw::fixture

namespace cw::fixture {
namespace {

TEST(FixturePrint, MoneyFormsAsStatementsPrintThem) {
  struct Case {
    const char* value;
    MoneyForm form;
    const char* printed;
  };
  // Each form places the sign differently. The parenthesised one prints no dollar sign and leaves
  // a positive amount bare, and the million checks that thousands are grouped more than once.
  const Case cases[] = {
      {"1234.56", MoneyForm::kDollar, "$1,234.56"},         {"-12.34", MoneyForm::kDollar, "-$12.34"},
      {"-1234.56", MoneyForm::kParenthesised, "(1,234.56)"}, {"1234.56", MoneyForm::kParenthesised, "1,234.56"},
      {"-12.34", MoneyForm::kTrailingMinus, "12.34-"},       {"-12.34", MoneyForm::kSpacedMinus, "- $12.34"},
      {"1000000.00", MoneyForm::kDollar, "$1,000,000.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printed);
    EXPECT_EQ(money_text(Decimal::from_text(c.value), c.form), c.printed);
  }
}

}  // namespace
}  // namespace cw::fixture

namespace cw::fixture {
namespace {

TEST(FixtureLedger, TotalsRunningBalancesAndPages) {
  const Date day = *make_date(2024, 1, 5);
  const Ledger ledger{.opening = Decimal::from_text("100.00"),
                      .entries = {{.date = day, .description = "Deposit", .amount = Decimal::from_text("50.00"),
                                   .side = Side::kCredit},
                                  {.date = day, .description = "Cheque", .amount = Decimal::from_text("30.00"),
                                   .side = Side::kDebit, .page_break_before = true},
                                  {.date = day, .description = "Fee", .amount = Decimal::from_text("1.50"),
                                   .side = Side::kDebit}}};
  const LedgerTotals totals = ledger_totals(ledger);
  EXPECT_EQ(totals.credits, Decimal::from_text("50.00"));
  EXPECT_EQ(totals.debits, Decimal::from_text("31.50"));
  EXPECT_EQ(totals.credit_count, 1);
  EXPECT_EQ(totals.debit_count, 2);
  // 100.00 plus 50.00 in credits less 31.50 in debits. Entry amounts are written positive; the
  // side decides the direction.
  EXPECT_EQ(totals.closing, Decimal::from_text("118.50"));
  const std::vector<Decimal> balances = running_balances(ledger);
  ASSERT_EQ(balances.size(), 3u);
  // The balance after the second entry, 100.00 + 50.00 - 30.00; there is one balance per entry,
  // and the opening is not among them.
  EXPECT_EQ(balances[1], Decimal::from_text("120.00"));
  // Pages hold indices into the entries, and the break before the cheque puts it and the fee on
  // the second page.
  EXPECT_EQ(ledger_pages(ledger), (std::vector<std::vector<std::size_t>>{{0}, {1, 2}}));
}

}  // namespace
}  // namespace cw::fixture
