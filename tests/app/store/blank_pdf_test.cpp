/*
 * Checks the exact bytes of the blank PDF made for a page count, because its cross-reference table
 * holds byte offsets that shift with any change in the text before them. One and two pages are
 * compared with literal text, and further counts are checked by following each offset back to its
 * object.
 */
#include "app/store/blank_pdf.h"

#include <gtest/gtest.h>

#include "engine/core/regex.h"

namespace cw {
namespace {

// The one-page file, line by line as published for masked mode.
constexpr std::string_view kOnePage =
    "%PDF-1.4\n"
    "1 0 obj\n"
    "<< /Type /Catalog /Pages 2 0 R >>\n"
    "endobj\n"
    "2 0 obj\n"
    "<< /Type /Pages /Kids [3 0 R] /Count 1 >>\n"
    "endobj\n"
    "3 0 obj\n"
    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>\n"
    "endobj\n"
    "xref\n"
    "0 4\n"
    "0000000000 65535 f \n"
    "0000000009 00000 n \n"
    "0000000058 00000 n \n"
    "0000000115 00000 n \n"
    "trailer\n"
    "<< /Size 4 /Root 1 0 R >>\n"
    "startxref\n"
    "186\n"
    "%%EOF\n";

TEST(BlankPdf, OnePageForAnyCountBelowTwo) {
  EXPECT_EQ(kOnePage.size(), 329u);
  for (const long long pages : {1LL, 0LL, -3LL}) {
    SCOPED_TRACE(pages);
    EXPECT_EQ(blank_pdf(pages), kOnePage);
  }
}

TEST(BlankPdf, TwoPages) {
  const std::string pdf = blank_pdf(2);
  // A second page adds 6 bytes for " 4 0 R" in Kids, 71 for the page object and 20 for its table
  // entry: 329 + 6 + 71 + 20 = 426.
  EXPECT_EQ(pdf.size(), 426u);
  EXPECT_NE(pdf.find("<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>\n"), std::string::npos);
  EXPECT_NE(pdf.find("xref\n0 5\n0000000000 65535 f \n0000000009 00000 n \n0000000058 00000 n \n"
                     "0000000121 00000 n \n0000000192 00000 n \ntrailer\n<< /Size 5 /Root 1 0 R >>\n"
                     "startxref\n263\n%%EOF\n"),
            std::string::npos);
}

TEST(BlankPdf, EveryOffsetPointsAtItsObject) {
  // Twelve pages make 14 objects, so object numbers reach two digits and the page objects are no
  // longer equally long.
  for (const long long pages : {1LL, 2LL, 7LL, 12LL}) {
    SCOPED_TRACE(pages);
    const std::string pdf = blank_pdf(pages);
    const std::size_t xref = pdf.find("xref\n");
    // Only entries in use match. The free entry of object 0 ends in f, so the first match belongs
    // to object 1.
    const Regex entry{"([0-9]{10}) 00000 n \n"};
    const auto entries = entry.find_all(pdf.substr(xref));
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(pages + 2));
    for (std::size_t object = 0; object < entries.size(); ++object) {
      EXPECT_EQ(entries[object].str().size(), 20u);
      const std::size_t offset = std::stoul(entries[object].str(1));
      EXPECT_EQ(pdf.substr(offset, pdf.find('\n', offset) - offset), std::to_string(object + 1) + " 0 obj");
    }
    EXPECT_NE(pdf.find("startxref\n" + std::to_string(xref) + "\n%%EOF\n"), std::string::npos);
  }
}

}  // namespace
}  // namespace cw
