// The built program run as a process: it loads the OCR stack the first time a file
// needs reading by OCR, and the PDF writer the first time it writes a PDF (the photo
// reader is tried in cli_test.cpp, through `serve`); what it reads and writes through
// them is what the code linked into this test does. A run never loads the service's
// transport.
#include <sys/wait.h>

#include <memory>
#include <sstream>

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page.h>

#include "engine/ocr/ocr_module.h"
#include "engine/pdfwrite/pdf_module.h"
#include "tests/app/cli/cli_fixture.h"

namespace cw::cli_test {
namespace {

class Program : public CliFixture {
 protected:
  // The program with `args`, its environment this process's plus `extra`.
  Outcome program(const std::vector<std::string>& args, const std::vector<std::string>& extra) const {
    const fs::path out_file = root_ / "program.out";
    const fs::path err_file = root_ / "program.err";
    const pid_t child = spawn_program(args, extra, out_file, err_file);
    if (child < 0) return {-1, "", "the program could not be started"};
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return {-1, "", "the program did not exit"};
    return {WEXITSTATUS(status), text_of(out_file), text_of(err_file)};
  }
};

// LD_DEBUG=files makes the dynamic loader name every object it loads, on standard error.
const std::string LIST_LOADS = "LD_DEBUG=files";

// Every page's text, without the line that gives the moment the document was made.
std::string pdf_text(const fs::path& file) {
  const std::string bytes = text_of(file);
  const std::unique_ptr<poppler::document> document(
      poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
  if (!document) return "not a PDF";
  std::string text;
  for (int index = 0; index < document->pages(); ++index) {
    const std::unique_ptr<poppler::page> page(document->create_page(index));
    const auto utf8 = page->text().to_utf8();
    std::istringstream lines(std::string(utf8.begin(), utf8.end()));
    for (std::string line; std::getline(lines, line);) {
      if (!line.starts_with("Generated ")) text += line + "\n";
    }
    text += "\f";
  }
  return text;
}

const std::vector<std::string_view> OCR_STACK = {OCR_MODULE_FILE, "libtesseract", "libonnxruntime", "libpoppler"};
const std::vector<std::string_view> PDF_WRITER = {pdf::PDF_MODULE_FILE, "libcairo", "libpango", "libfontconfig"};
// Its module's name stands here as text: its header and the OCR stack's both name
// the points in an inch.
const std::vector<std::string_view> PHOTO_READER = {"cobblewhistle_photo.so", "libopencv_core", "libexif"};
// The service's transport: only `serve` needs it, in a program of its own.
const std::vector<std::string_view> TRANSPORT = {"libcpp-httplib", "libssl"};

TEST_F(Program, ATextStatementRunsWithoutLoadingTheOcrStackThePdfWriterThePhotoReaderOrTheTransport) {
  const std::string pdf = statement_pdf("statement.pdf");
  const Outcome outcome =
      program({"run", pdf, "--out", out_dir(), "--format", "csv", "--currency", "CAD"}, {LIST_LOADS});
  EXPECT_EQ(outcome.code, 0) << outcome.out << outcome.err;
  EXPECT_TRUE(outcome.out.starts_with("file 1: PASS\n")) << outcome.out;
  ASSERT_NE(outcome.err.find("libc.so"), std::string::npos) << "the loader listed nothing";
  for (const auto& objects : {OCR_STACK, PDF_WRITER, PHOTO_READER, TRANSPORT}) {
    for (const std::string_view object : objects) EXPECT_EQ(outcome.err.find(object), std::string::npos) << object;
  }
}

// Asked for (its fonts then load while the inputs are read) or written because the
// statement is not reconciled (loaded when it is drawn).
TEST_F(Program, ACertificateIsWrittenThroughTheLoadedWriterAsThroughTheLinkedOne) {
  const struct {
    const char* name;
    bool one_cent_off;
    std::string format;
  } cases[] = {{"asked", false, "csv,certificate"}, {"not reconciled", true, "csv"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string pdf = statement_pdf(std::string(c.name) + ".pdf", c.one_cent_off);
    const fs::path linked_out = root_ / c.name / "linked";
    const fs::path loaded_out = root_ / c.name / "loaded";
    const Outcome linked = cli({"run", pdf, "--out", linked_out.string(), "--format", c.format, "--currency", "CAD"});
    const Outcome loaded =
        program({"run", pdf, "--out", loaded_out.string(), "--format", c.format, "--currency", "CAD"}, {LIST_LOADS});
    EXPECT_NE(loaded.err.find(pdf::PDF_MODULE_FILE), std::string::npos) << loaded.err;
    EXPECT_EQ(loaded.code, linked.code) << loaded.out << loaded.err;
    EXPECT_EQ(loaded.out, linked.out);
    std::size_t certificates = 0;
    for (const auto& entry : fs::directory_iterator(linked_out)) {
      if (entry.path().extension() != ".pdf") continue;
      ++certificates;
      const std::string text = pdf_text(entry.path());
      EXPECT_NE(text.find("Reconciliation certificate"), std::string::npos) << text;
      EXPECT_EQ(pdf_text(loaded_out / entry.path().filename()), text) << entry.path().filename();
    }
    EXPECT_EQ(certificates, 1u);
  }
}

TEST_F(Program, AScannedStatementIsReadThroughTheLoadedStackAsThroughTheLinkedOne) {
  const fs::path scan = root_ / "scan.pdf";
  fixture::write_bytes(scan, fixture::to_scan_pdf(fixture::td_visa_statement(fixture::default_td_visa_ledger())));
  const fs::path linked_out = root_ / "linked";
  const fs::path loaded_out = root_ / "loaded";
  const auto run_into = [&scan](const fs::path& out) -> std::vector<std::string> {
    return {"run", scan.string(), "--out", out.string(), "--format", "csv", "--currency", "CAD"};
  };
  const Outcome linked = cli(run_into(linked_out));
  const Outcome loaded = program(run_into(loaded_out), {LIST_LOADS});
  EXPECT_NE(loaded.err.find(OCR_MODULE_FILE), std::string::npos) << loaded.err;
  EXPECT_EQ(loaded.code, linked.code) << loaded.out << loaded.err;
  EXPECT_EQ(loaded.out, linked.out);
  ASSERT_TRUE(linked.out.starts_with("file 1: ")) << linked.out << linked.err;
  // The CSV exports, not the certificate beside them, which carries the time it was made.
  std::size_t tables = 0;
  for (const auto& entry : fs::directory_iterator(linked_out)) {
    if (entry.path().extension() != ".csv") continue;
    ++tables;
    EXPECT_EQ(text_of(loaded_out / entry.path().filename()), text_of(entry.path())) << entry.path().filename();
  }
  EXPECT_GT(tables, 0u);
}

// A statement whose page tree nests a hundred thousand levels ended the program by a
// stack overflow, without a word: it is refused as a file that is not readable, and the
// program ends as for any refused file.
TEST_F(Program, AStatementWhosePageTreeNestsTooDeeplyIsRefusedAndTheProgramEndsItself) {
  const fs::path nested = root_ / "nested.pdf";
  fixture::write_bytes(nested, fixture::with_page_tree_nested(text_of(statement_pdf("statement.pdf")), 100000));
  const Outcome outcome = program({"run", nested.string(), "--out", out_dir(), "--format", "csv", "--currency", "CAD"}, {});
  EXPECT_EQ(outcome.code, 1) << outcome.out << outcome.err;
  EXPECT_TRUE(outcome.out.starts_with("file 1: ")) << outcome.out << outcome.err;
  EXPECT_EQ(outcome.out.find("PASS"), std::string::npos) << outcome.out;
}

}  // namespace
}  // namespace cw::cli_test
