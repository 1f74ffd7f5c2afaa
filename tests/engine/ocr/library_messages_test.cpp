// What the PDF libraries report on their own may quote a document: each message
// reaches the log as an event of the library's logger, without its text.
#include "engine/ocr/library_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <qpdf/QPDFLogger.hh>

#include "engine/ocr/pdf_document.h"
#include "engine/ocr/page_render.h"
#include "tests/support/root_log_capture.h"

namespace cw {
namespace {

TEST(LibraryMessages, EachBecomesAWarningOfItsLibraryWithoutItsText) {
  const testing::RootCapture capture;
  route_library_messages();
  QPDFLogger::defaultLogger()->warn("account 4520 1234 read twice\n");

  // A page whose content uses an operator no PDF has, in a file without a
  // cross-reference table: the renderer complains, repairs and draws.
  const std::string content = "BT /F1 12 Tf 72 700 Td (Account 4520 1234) Tj ET 4520 frobnicate\n";
  const std::string damaged =
      "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
      "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
      "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
      "/Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> >> endobj\n"
      "4 0 obj << /Length " + std::to_string(content.size()) + " >> stream\n" + content + "endstream endobj\n"
      "trailer << /Root 1 0 R >>\n%%EOF\n";
  try {
    const auto document = PdfDocument::open(damaged);
    render_page(*document, 0, 72, std::nullopt);
  } catch (const std::exception&) {
  }

  const std::vector<std::string> lines = capture.tails();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "WARNING qpdf library_event");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "WARNING poppler library_event"), lines.end());
  for (const std::string& line : lines) {
    EXPECT_TRUE(line == "WARNING qpdf library_event" || line == "WARNING poppler library_event") << line;
  }
}

}  // namespace
}  // namespace cw
