#pragma once
// Reading the kit's invoices as a supplier sends them: written to a file (a text-layer
// PDF, Word or Excel) and read through the document entry, and the printed pages the
// file tables are made of.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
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

// A table case's name made of parts: kept for as long as the tests run, as the cases hold
// their names' text.
inline const char* named(std::string what) {
  static std::deque<std::string> names;
  names.push_back(std::move(what));
  return names.back().c_str();
}

inline constexpr const char* kSeveralDocuments = "invoice.total:multi_document_input";

// A file made to defeat the reading of where one document ends, and what it must read
// as: a bound file is refused (neither a pass nor a want of controls), at `reason` and
// with `split` where they are set; a genuine one passes at `total`, or where `failed` is
// one document whose arithmetic still fails at `reason`, never a pass.
struct AdversaryCase {
  const char* what;
  fixture::Document document;
  std::optional<std::string> total = std::nullopt;
  std::optional<std::string> reason = kSeveralDocuments;
  std::optional<std::vector<int>> split = std::vector<int>{};
  bool failed = false;
  // Written as one document: where the reading refuses it, the person's answer that the
  // pages are all its own must be offered.
  bool genuine = false;
  // What a genuine file held as refused bills: the answer, where it passes, passes there.
  std::optional<std::string> answered_total = std::nullopt;
};

inline AdversaryCase bound(const char* what, fixture::Document document, std::optional<std::vector<int>> split) {
  return {.what = what, .document = std::move(document), .split = std::move(split)};
}

// Refused for any reason, with any split: one document's arithmetic broken or several.
inline AdversaryCase refused(const char* what, fixture::Document document) {
  return {.what = what, .document = std::move(document), .reason = std::nullopt, .split = std::nullopt};
}

inline AdversaryCase genuine(const char* what, fixture::Document document, const char* total) {
  return {.what = what, .document = std::move(document), .total = total, .reason = std::nullopt, .genuine = true};
}

// A genuine file the reading fails safely, as one document, at `reason`.
inline AdversaryCase failing(const char* what, fixture::Document document, const char* reason) {
  return {.what = what, .document = std::move(document), .reason = reason, .failed = true, .genuine = true};
}

// Genuine files a table holds that the reading refuses safely (never a pass), by name, at
// the reason each is refused: the several-documents reason stands for any refusal.
using KnownLimits = std::map<std::string, std::string, std::less<>>;

// The cases as they are read: each known limit refused at its reason, the others as
// written. Every limit must name a case of the table.
inline std::vector<AdversaryCase> as_read(std::vector<AdversaryCase> cases, const KnownLimits& limits) {
  std::size_t found = 0;
  for (AdversaryCase& c : cases) {
    const auto limit = limits.find(c.what);
    if (limit == limits.end()) continue;
    ++found;
    const bool genuine = c.genuine;
    std::optional<std::string> total = c.total;
    c = limit->second == kSeveralDocuments ? refused(c.what, std::move(c.document))
                                           : failing(c.what, std::move(c.document), limit->second.c_str());
    c.genuine = genuine;
    c.answered_total = std::move(total);
  }
  EXPECT_EQ(found, limits.size()) << "a known limit names no case of the table";
  return cases;
}

// Names of a table's cases, each with what the reading makes of it.
using Names = std::map<std::string, std::string, std::less<>>;

// The cases `names` names (or, where `named` is false, the others). Every name must name a case of the table.
inline std::vector<AdversaryCase> picked(std::vector<AdversaryCase> cases, const Names& names, bool named) {
  std::vector<AdversaryCase> kept;
  std::size_t found = 0;
  for (AdversaryCase& c : cases) {
    const bool in = names.contains(c.what);
    found += in ? 1 : 0;
    if (in == named) kept.push_back(std::move(c));
  }
  EXPECT_EQ(found, names.size()) << "a name held aside names no case of the table";
  return kept;
}

// What a reading said, for a case's failure message.
inline std::string told(const DocumentResult& result) {
  std::ostringstream out;
  out << to_name(result.disposition) << " " << result.reason.value_or("-") << " split after {";
  for (int page : result.split_after) out << " " << page;
  out << " }";
  if (!result.records.empty()) {
    if (const std::optional<Decimal> total = result.records.at(0).money("total"))
      out << " total " << total->to_string();
  }
  if (const std::optional<std::string> words = foreign_words(result)) out << " (" << *words << ")";
  return out.str();
}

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

  // Reads each file from its text layer and holds it to what its case says.
  void expect_held(const std::vector<AdversaryCase>& cases) {
    for (const AdversaryCase& c : cases) {
      SCOPED_TRACE(c.what);
      const DocumentResult result = read(c.document);
      EXPECT_EQ(result.acquisition_mode, AcquisitionMode::kTextLayer);
      EXPECT_EQ(result.page_count, static_cast<int>(c.document.pages.size()));
      if (c.total || c.failed) {
        EXPECT_EQ(to_name(result.disposition), c.failed ? "FAILED" : "PASS") << told(result);
        EXPECT_TRUE(result.split_after.empty()) << told(result);
        if (c.failed) {
          EXPECT_EQ(result.reason, c.reason) << told(result);
          continue;
        }
        ASSERT_FALSE(result.records.empty()) << told(result);
        EXPECT_EQ(result.records.at(0).money("total"), Decimal::from_text(*c.total)) << told(result);
        continue;
      }
      EXPECT_NE(to_name(result.disposition), "PASS") << told(result);
      EXPECT_NE(to_name(result.disposition), "NO_CONTROLS") << told(result);
      if (c.genuine) expect_answer_offered(c, result);
      if (c.genuine && c.answered_total && result.foreign_line) expect_answer_bills(c);
      if (c.reason) {
        EXPECT_EQ(result.reason, c.reason) << told(result);
      }
      if (c.split) {
        EXPECT_EQ(result.split_after, *c.split) << told(result);
      }
    }
  }

  // A genuine file refused for what follows its close is asked about: its cause is said
  // and the person's answer that the pages are all its own is offered.
  // A genuine file failing as one document is no refusal of what follows its close.
  static void expect_answer_offered(const AdversaryCase& c, const DocumentResult& result) {
    if (result.reason != std::optional<std::string>(kSeveralDocuments)) return;
    if (no_answer_yet().contains(c.what)) {
      EXPECT_FALSE(result.foreign_line.has_value()) << "offered the answer now: " << told(result);
      return;
    }
    EXPECT_TRUE(result.foreign_line.has_value()) << "refused without the answer: " << told(result);
  }
  // The person's answer that a genuine file's pages are all its own never passes it short of
  // what it bills, nor beyond.
  void expect_answer_bills(const AdversaryCase& c) {
    const DocumentResult answered = read(c.document, As::kPdf, ReadOptions{.one_document = true});
    if (to_name(answered.disposition) != "PASS") return;
    ASSERT_FALSE(answered.records.empty()) << told(answered);
    EXPECT_EQ(answered.records.at(0).money("total"), Decimal::from_text(*c.answered_total))
        << "answered: " << told(answered);
  }
  // Genuine files still refused as several with no answer to offer, by name: a page the
  // person's answer does not join.
  static const std::set<std::string, std::less<>>& no_answer_yet() {
    static const std::set<std::string, std::less<>> names = {
    };
    return names;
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

// The cases of a file's tables, in order.
inline std::vector<AdversaryCase> tables(std::initializer_list<std::vector<AdversaryCase> (*)()> parts) {
  std::vector<AdversaryCase> all;
  for (const auto part : parts) {
    for (AdversaryCase& c : part()) all.push_back(std::move(c));
  }
  return all;
}

// The lines, then more.
inline std::vector<std::string> with(std::vector<std::string> lines, const std::vector<std::string>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

// A first page with its page mark ("Page 1 of 2", or in French "Page 1 de 2").
inline std::vector<std::string> page_one(const std::vector<std::string>& lines, int of,
                                         const char* mark = "Page 1 of ") {
  return with(lines, {mark + std::to_string(of)});
}

// A supplier of a table: its first page up to its total, and that total.
struct Supplier {
  const char* what;
  const std::vector<std::string>& lines;
  const char* total;
};

// Each supplier's first page alone, to pass at its total: a table's later cases then ask
// nothing of its figures.
inline std::vector<AdversaryCase> suppliers_alone(const std::vector<Supplier>& suppliers) {
  std::vector<AdversaryCase> cases;
  for (const Supplier& supplier : suppliers) {
    cases.push_back(genuine(supplier.what, printed({supplier.lines}), supplier.total));
  }
  return cases;
}

}  // namespace cw::documents
