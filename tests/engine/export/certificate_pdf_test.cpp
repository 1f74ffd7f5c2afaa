/*
 * These tests render certificates to PDF bytes and read them back with pdfinfo, pdftotext and
 * qpdf, which must be installed. Bytes go through a temporary file because the tools are given a
 * path, and the file is removed afterwards. What is checked is therefore the text, page count and
 * page size another program sees, not the drawing calls. The last test needs no tool: it compares
 * the bytes of two renderings.
 */
#include "engine/export/certificate/certificate_pdf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/hashing.h"

namespace cw {
namespace {

namespace fs = std::filesystem;

// Day and month differ, so a swapped order would show: the page reads 01/03/2025 09:05 and the
// metadata 20250301090500.
const LocalDateTime kGenerated = make_local_date_time(*make_date(2025, 3, 1), 9, 5, 0);

// Returns what the command writes to standard output, or an empty string if the pipe cannot be
// opened. The exit status is not passed on, so a tool that fails shows up as expected text not
// found.
std::string run_command(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), pclose);
  char buffer[4096];
  while (pipe && fgets(buffer, sizeof(buffer), pipe.get()) != nullptr) out += buffer;
  return out;
}

// Ninety check rows are enough to run over three pages. The file name holds &, < and >, which have
// to come out as plain characters.
CertificateSection long_section() {
  CertificateSection section{.title = "TD BUSINESS CHEQUING ****12, 01/01/2025 - 31/01/2025",
                             .facts = {{"Result", "FAILED"}, {"Source file", "A & B <Holdings>.pdf"}},
                             .checks = {},
                             .findings = {"value: mismatch (row=3)"},
                             .notes = {"This statement did not pass."}};
  for (int i = 0; i < 90; ++i) {
    // Even rows are full checks with a status; odd rows are indented comparison lines without one.
    // Both kinds carry the same check id, so the test can tell which of them prints it.
    section.checks.push_back(CheckLine{.check_id = "control_check:printed_debit_total",
                                       .title = i % 2 ? "  printed_debit_count" : "Printed debit total",
                                       .status = i % 2 ? "" : "FAIL",
                                       .printed = "1,234.50",
                                       .computed = "1,234.49",
                                       .difference = "-0.01",
                                       .reason = "mismatch"});
  }
  return section;
}

TEST(CertificatePdfTest, ThreePagesWithRepeatedHeaderAndLiteralText) {
  const std::string bytes = sections_pdf("Reconciliation certificate", ASSURANCE_STATEMENT, {long_section()},
                                         {"Run", {"Engine version: 1b.0"}}, kGenerated);
  const fs::path path = fs::temp_directory_path() / ("cw_certificate_" + random_hex(4) + ".pdf");
  {
    // The inner block closes the stream, so all bytes are on disk before a tool opens the path.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  const std::string info = run_command("pdfinfo " + path.string());
  EXPECT_NE(info.find("Title:           Reconciliation certificate"), std::string::npos) << info;
  EXPECT_NE(info.find("Author:          Sheafwright"), std::string::npos) << info;
  EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
  // A4 on its side: the width, 841.89 points, comes first.
  EXPECT_NE(info.find("841.89 x 595.276 pts (A4)"), std::string::npos) << info;
  // The same page number as first and last limits the text to one page, so a heading on page 1
  // cannot stand in for a missing one on page 3.
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE(page);
    const std::string text = run_command("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) +
                                         " -layout " + path.string() + " -");
    EXPECT_NE(text.find("Check"), std::string::npos);
    EXPECT_NE(text.find("Difference"), std::string::npos);
    EXPECT_NE(text.find("Computed"), std::string::npos);
  }
  const std::string all = run_command("pdftotext -layout " + path.string() + " -");
  EXPECT_NE(all.find("A & B <Holdings>.pdf"), std::string::npos);
  EXPECT_NE(all.find("Generated 01/03/2025 09:05"), std::string::npos);
  // A check's title is followed by its id in brackets. The indented comparison line leaves the id
  // out, which the next expectation confirms.
  EXPECT_NE(all.find("Printed debit total (control_check:printed_debit_total)"), std::string::npos);
  EXPECT_EQ(all.find("printed_debit_count (control_check"), std::string::npos);
  EXPECT_NE(all.find("Findings"), std::string::npos);
  EXPECT_NE(all.find("Engine version: 1b.0"), std::string::npos);
  // The shell returns 0 only if qpdf accepts the file's structure; its output is thrown away.
  EXPECT_EQ(std::system(("qpdf --check " + path.string() + " >/dev/null 2>&1").c_str()), 0);
  fs::remove(path);
}

TEST(CertificatePdfTest, EmptyRunStillHasItsFrame) {
  const cw::Run run{.parser_version = "1b.0", .statements = {}, .refused = {}, .inventory_complete = false};
  const std::string bytes = certificate_pdf(run, {}, kGenerated);
  const fs::path path = fs::temp_directory_path() / ("cw_certificate_" + random_hex(4) + ".pdf");
  {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  const std::string all = run_command("pdftotext " + path.string() + " -");
  fs::remove(path);
  EXPECT_NE(all.find("Reconciliation certificate"), std::string::npos);
  EXPECT_NE(all.find("Run"), std::string::npos);
  EXPECT_NE(all.find("Run inventory incomplete"), std::string::npos);
  // No statement means no findings, and the heading is left out rather than printed over nothing.
  EXPECT_EQ(all.find("Findings"), std::string::npos);
}

}  // namespace
}  // namespace cw

namespace cw {
namespace {

TEST(CertificatePdfTest, OneMomentOneSetOfBytes) {
  const cw::Run run{.parser_version = "1b.0", .statements = {}, .refused = {}, .inventory_complete = true};
  const std::string first = certificate_pdf(run, {}, kGenerated);
  const std::string second = certificate_pdf(run, {}, kGenerated);
  // Equal bytes mean that nothing which changes from one call to the next, such as a random id,
  // gets into the file.
  EXPECT_EQ(first, second);
  // The creation date is the export's moment, not the clock.
  EXPECT_NE(first.find("/CreationDate (20250301090500"), std::string::npos);
}

}  // namespace
}  // namespace cw
