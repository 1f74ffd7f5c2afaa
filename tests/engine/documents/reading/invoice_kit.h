#pragma once
// Reading the kit's invoices as a supplier sends them: written to a file (a text-layer
// PDF, Word or Excel) and read through the document entry, and the printed pages the
// file tables are made of.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/hashing.h"
#include "engine/documents/reading/read_document.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_invoice.h"
#include "tests/support/fixture_office.h"
#include "tests/support/fixture_placement.h"

namespace cw::documents {

// A file of pages with what its reading should say.
struct FileCase {
  const char* what;
  fixture::Document document;
  DocDisposition disposition;
  std::optional<std::string> reason;
  std::vector<int> split = {};  // the pages after which another document may start
};

inline constexpr const char* kSeveralDocuments = "invoice.total:multi_document_input";

class InvoiceKit : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("cw-invoice-kit-" + random_hex(6));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  enum class As { kPdf, kDocx, kXlsx };

  DocumentResult read(const fixture::Document& document, As as = As::kPdf, const ReadOptions& options = {}) {
    const char* suffix = as == As::kPdf ? ".pdf" : as == As::kDocx ? ".docx" : ".xlsx";
    const std::filesystem::path path = folder_ / ("file-" + std::to_string(++files_) + suffix);
    fixture::write_bytes(path, as == As::kPdf    ? fixture::to_pdf(document)
                               : as == As::kDocx ? fixture::to_docx(document)
                                                 : fixture::to_xlsx(document));
    return read_document(path, "invoice", "doc-" + std::to_string(files_), options);
  }

  // Reads each file from its text layer and holds it to what the case says.
  void expect_read_as(const std::vector<FileCase>& cases) {
    for (const FileCase& c : cases) {
      SCOPED_TRACE(c.what);
      const DocumentResult result = read(c.document);
      EXPECT_EQ(result.acquisition_mode, AcquisitionMode::kTextLayer);
      EXPECT_EQ(to_name(result.disposition), to_name(c.disposition)) << result.reason.value_or("");
      EXPECT_EQ(result.reason, c.reason);
      EXPECT_EQ(result.page_count, static_cast<int>(c.document.pages.size()));
      EXPECT_EQ(result.split_after, c.split);
      // A file refused as several records no total.
      EXPECT_EQ(result.records.at(0).get("total") == nullptr, c.reason == kSeveralDocuments);
    }
  }

  std::filesystem::path folder_;
  int files_ = 0;
};

// The document with `text` printed in the second column of line `line` of page
// `page`, as the kit's printed lines set them: a wide gap from what the line prints.
inline fixture::Document with_column(fixture::Document document, std::size_t page, int line,
                                     const std::string& text) {
  fixture::phrase(document.pages.at(page), text, 380.0, 740.0 - 14.0 * line, 9.0);
  return document;
}

// Pages of printed lines, each closing with a line of thanks: words enough that the file
// is read from its text layer, as a supplier's PDF is, never as a scan.
inline fixture::Document printed(std::vector<std::vector<std::string>> pages) {
  for (std::vector<std::string>& page : pages) page.push_back("Thank you for your business.");
  return fixture::printed_lines(pages);
}

// The lines, then more.
inline std::vector<std::string> with(std::vector<std::string> lines, const std::vector<std::string>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

}  // namespace cw::documents
