/*
 * Tests the batch certificate at two depths. The section made for one document is compared as
 * plain data, field by field, while the finished PDF is written to a temporary file, checked by
 * qpdf, turned into text by pdftotext and searched for expected sentences. Input is JSON from the
 * wire helpers, with single fields overwritten, erased or set to null to reach the edge cases. The
 * PDF test therefore needs both command line tools and a writable temporary directory, and the
 * section tests need neither.
 */
#include "engine/documents/exports/certificate.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/hashing.h"
#include "tests/engine/documents/wire_builder.h"

namespace cw::documents {
namespace {

namespace wire = wire_test;
namespace fs = std::filesystem;

// A fixed moment keeps the certificate's own date independent of the clock. The parts must form a
// real calendar day, because the result of make_date is dereferenced directly.
const LocalDateTime kGenerated = make_local_date_time(*make_date(2025, 3, 1), 9, 5, 0);

// Gives back what the command writes to standard output. The exit status is dropped, since pclose
// runs as the deleter, and a pipe that could not be opened yields an empty string.
std::string run_command(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), pclose);
  // A line longer than the buffer arrives in several pieces, which the loop joins again because
  // fgets keeps the line break only at the true end.
  char buffer[4096];
  while (pipe && fgets(buffer, sizeof(buffer), pipe.get()) != nullptr) out += buffer;
  return out;
}

// Fills in the fields that the wire helper's short form does not take. They are Json and not
// strings so that a case can tell null from an empty text.
Json check(std::string id, std::string status, Json printed, Json computed, Json delta, Json reason, Json detail) {
  Json line = wire::check(std::move(id), std::move(status));
  line["printed"] = std::move(printed);
  line["computed"] = std::move(computed);
  line["delta"] = std::move(delta);
  line["reason"] = std::move(reason);
  line["detail"] = std::move(detail);
  return line;
}

TEST(DocumentCertificateTest, CheckFigures) {
  struct Case {
    Json value;
    const char* text;
  };
  const std::vector<Case> cases = {{nullptr, ""},      {"", ""},
                                   {"12", "12"},       {"1234.5", "1,234.50"},
                                   {"-0.5", "-0.50"},  {"1234.50", "1,234.50"},
                                   {"0.125", "0.125"}, {"-1234.567", "-1,234.567"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(dumps(c.value));
    EXPECT_EQ(check_figure_text(c.value), c.text);
  }
}

TEST(DocumentCertificateTest, SectionOfADocument) {
  Json two = wire::document(
      "document_4", "paystub", "FAILED",
      {wire::record({}, {check("pay.net", "PASS", "10.00", "10.00", "0.00", nullptr, nullptr)}, {"scan"}),
       wire::record({}, {check("pay.net", "FAIL", "1234.5", "1234", "-0.5", "", "net differs")}, {"late", "scan"}, {},
                    1)},
      std::nullopt);
  // With its name null the document is titled and listed by its reference, which is why Source
  // file and Document reference agree below. A null acquisition mode reads "not read" and a null
  // page count reads 0.
  two["name"] = nullptr;
  two["acquisition_mode"] = nullptr;
  two["page_count"] = nullptr;
  two["reason"] = "arithmetic";
  // A check on the document itself is listed after those of its records and carries no record
  // number in its title.
  two["checks"] = Json::array({check("document.pages", "NOT_RUN", "3", nullptr, nullptr, "unread", "page 2")});
  two["findings"] = Json::array({"one page unread"});
  const CertificateSection section = document_section(two, EXPORTED);
  EXPECT_EQ(section.title, "Document document_4");
  // The flags of both records are merged, sorted and stripped of repeats: {scan} and {late, scan}
  // give "late, scan", where order of appearance would have given "scan, late".
  EXPECT_EQ(section.facts, (std::vector<std::pair<std::string, std::string>>{{"Result", "FAILED (arithmetic)"},
                                                                             {"Kind", "paystub"},
                                                                             {"Source file", "document_4"},
                                                                             {"Document reference", "document_4"},
                                                                             {"Read from", "not read"},
                                                                             {"Pages", "0"},
                                                                             {"Records", "2"},
                                                                             {"Flags", "late, scan"},
                                                                             {"Possible duplicate", "none flagged"},
                                                                             {"In this export", "written"}}));
  // Titles carry the record number because there are two records. The last text joins reason and
  // detail with a semicolon and skips an empty part, so the failing line shows just "net differs".
  // The computed 1234 has no decimal point and so stays ungrouped.
  EXPECT_EQ(section.checks, (std::vector<CheckLine>{
                                {"pay.net", "pay.net (record 1)", "PASS", "10.00", "10.00", "0.00", ""},
                                {"pay.net", "pay.net (record 2)", "FAIL", "1,234.50", "1234", "-0.50", "net differs"},
                                {"document.pages", "document.pages", "NOT_RUN", "3", "", "", "unread; page 2"}}));
  EXPECT_EQ(section.findings, std::vector<std::string>{"one page unread"});
  EXPECT_EQ(section.notes, std::vector<std::string>{std::string(MARKED_DOCUMENT)});

  Json one = wire::document("document_1", "invoice", "PASS",
                            {wire::record({}, {wire::check("invoice.arithmetic", "PASS")}, {},
                                          {wire::duplicate_pair({"document_2"}, "STRONG")})});
  one["acquisition_mode"] = "text_layer_ocr_confirmed";
  const CertificateSection single = document_section(one, EXCLUDED);
  // With a single record the title needs no record number.
  EXPECT_EQ(single.checks.front().title, "invoice.arithmetic");
  // Facts are read by position in the order spelled out for the first document: 4 is Read from, 7
  // is Flags, 8 is Possible duplicate. A row inserted earlier shifts these indexes.
  EXPECT_EQ(single.facts[4].second, "text layer ocr confirmed");
  EXPECT_EQ(single.facts[7].second, "none");
  EXPECT_EQ(single.facts[8].second, "STRONG with document_2");
  EXPECT_TRUE(single.notes.empty());
  // A copy in another batch is dated as the certificate dates itself: day, month, year.
  Json flagged = one;
  flagged["duplicate"] = wire::duplicate_state("open", {});
  // The partner's key is looked up among duplicate_partners, and the matching entry supplies the
  // file name, batch date and total. The total is printed as stored, without the grouping used for
  // check figures.
  flagged["duplicate"]["flags"] = Json::array({Json{{"grade", "STRONG"}, {"partners", {"b1/document_2"}}}});
  flagged["duplicate_partners"] = Json::array({Json{
      {"key", "b1/document_2"}, {"name", "westbrook.pdf"}, {"place", 2}, {"batch_date", "2027-01-02"}, {"total", "1047.69"}}});
  EXPECT_EQ(document_section(flagged, EXPORTED).facts[8].second,
            "STRONG with westbrook.pdf (batch of 02/01/2027, total 1047.69); state: open");
  struct Note {
    const char* disposition;
    std::vector<std::string> notes;
    bool answered = false;  // its pages read as one by a person's answer
  };
  const std::string answered =
      "Its pages were read as one document by a person's answer that they are all this document's.";
  // The order of the notes matters: the sentence about the answer comes before the mark of a
  // document that did not pass. NO_CONTROLS has a note of its own in place of that mark.
  for (const Note& note : std::vector<Note>{{"NO_CONTROLS", {std::string(NO_CONTROLS_NOTE)}},
                                            {"UNREADABLE", {std::string(MARKED_DOCUMENT)}},
                                            {"NOT_THIS_KIND", {std::string(MARKED_DOCUMENT)}},
                                            {"PASS", {answered}, true},
                                            {"FAILED", {answered, std::string(MARKED_DOCUMENT)}, true}}) {
    SCOPED_TRACE(note.disposition);
    Json document = wire::document("d", "invoice", note.disposition);
    if (note.answered) document["findings"] = Json::array({"pages_one_document_by_answer"});
    EXPECT_EQ(document_section(document, EXPORTED).notes, note.notes);
  }
}

// Returns the visible text of a PDF with its white space flattened, and reports through
// checks_clean whether qpdf exited with zero. The random part of the file name keeps runs at the
// same time apart.
std::string pdf_text(const std::string& bytes, bool* checks_clean) {
  const fs::path path = fs::temp_directory_path() / ("cw_documents_certificate_" + random_hex(4) + ".pdf");
  {
    // The inner block closes the stream, so all bytes are on disk before the tools open the file.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  *checks_clean = std::system(("qpdf --check " + path.string() + " >/dev/null 2>&1").c_str()) == 0;
  // The lone dash sends the text to standard output, where run_command picks it up.
  std::string text = run_command("pdftotext " + path.string() + " -");
  fs::remove(path);
  // Table cells wrap: compare with every run of white space made one blank.
  std::string flat;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\f';
    // Skips a blank at the very start or after another blank, so a cell wrapped as "Source", line
    // break, "file" is still found as "Source file".
    if (blank && (flat.empty() || flat.back() == ' ')) continue;
    flat += blank ? ' ' : c;
  }
  return flat;
}

TEST(DocumentCertificateTest, FiveDocumentsAndAnEmptyBatch) {
  Json unread = wire::document("document_4", "invoice", "UNREADABLE");
  // Here the field is absent, where the section test sets it to null; both must read "not read".
  unread.erase("acquisition_mode");
  const Json batch = wire::batch({
      wire::document("document_1", "invoice", "PASS", {wire::record({}, {wire::check("invoice.arithmetic", "PASS")})}),
      wire::document("document_2", "invoice", "PASS", {wire::record({}, {}, {"not_a_cost"})}),
      wire::document("document_3", "paystub", "PASS",
                     {wire::record({}, {wire::check("pay.net", "PASS")}),
                      wire::record({}, {wire::check("pay.net", "PASS")}, {}, {}, 1)}),
      unread,
      wire::document("document_5", "invoice", "NO_CONTROLS", {wire::record({wire::money("total", "50.00")})}),
  });
  bool clean = false;
  // Documents 1 to 3 pass and 4 and 5 do not, hence 5 = 3 + 2 in the summary. The excluded
  // document and the one flagged not_a_cost still count in those totals and are counted again in
  // the sentence on what was left out.
  const std::string text = pdf_text(documents_certificate(batch, kGenerated, {"document_5"}, {"document_2"}), &clean);
  EXPECT_TRUE(clean);
  for (const char* expected : {"Document batch certificate",
                               "Result",
                               "Kind",
                               "Source file",
                               "Document reference",
                               "Read from",
                               "Pages",
                               "Records",
                               "Flags",
                               "Possible duplicate",
                               "In this export",
                               "(record 2)",
                               "not read",
                               "Total read. Nothing printed to check it against.",
                               "This document did not pass.",
                               "Assurance is arithmetic-level.",
                               "written",
                               "excluded from this export by the user as a possible duplicate",
                               "not written as a bill: flagged not_a_cost",
                               "Documents in the batch: 5; PASS 3; not PASS 2.",
                               "Excluded by the user: 1. Left out of the bills file as not_a_cost: 1."}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  }

  // A batch without documents must still give a well-formed PDF with zero counts.
  const std::string empty = pdf_text(documents_certificate(wire::batch({}), kGenerated), &clean);
  EXPECT_TRUE(clean);
  EXPECT_NE(empty.find("Documents in the batch: 0; PASS 0; not PASS 0."), std::string::npos) << empty;
}

}  // namespace
}  // namespace cw::documents
