// parse_run as the service and the command line call it: the registered readers,
// the real table loader, text layer and OCR.
#include <gtest/gtest.h>

#include "engine/run/parse_run.h"
#include "tests/engine/run/run_services_fixture.h"

namespace cw {
namespace {

using testing::input;

// The file balances (1000.00 + 100.00 = 1100.00), so UNSUPPORTED comes from finding no reader and
// not from the figures. The table itself loads, which is why the input is still accepted.
TEST(PublicParseRun, TableNoRegisteredReaderDeclaresIsUnsupported) {
  testing::TempFolder folder;
  const auto path = folder.write("export.csv", testing::monthly_csv("2024-01-01", "2024-01-31", "1000.00", "1100.00",
                                                                    {"2024-01-05,Deposit,credit,100.00"}));
  const RunResult result = parse_run({input(path)});
  ASSERT_EQ(result.inputs.size(), 1u);
  EXPECT_TRUE(result.inputs[0].accepted);
  ASSERT_EQ(result.statements.size(), 1u);
  EXPECT_EQ(result.statements[0].disposition, "UNSUPPORTED");
  EXPECT_EQ(result.statements[0].finding_texts(),
            (std::vector<std::string>{"value:layout_generation_unknown", "counts:layout_generation_unknown",
                                      "detect:reader_not_available"}));
  EXPECT_EQ(result.statements[0].page_count, result.inputs[0].page_count);
  EXPECT_TRUE(result.inventory_complete());
  // Parsing the one document alone must give the same statements as a run holding just that input.
  EXPECT_EQ(parse_document(input(path)).statements, result.statements);
}

// The suffix sends the text to the image decoder, which can't decode it. This refusal shows up
// twice, as the input's reason and as an acquisition finding of the run.
TEST(PublicParseRun, UndecodableImageIsRefusedAsUnreadable) {
  testing::TempFolder folder;
  const RunResult result = parse_run({input(folder.write("photo.jpg", "this is not a JPEG"))});
  EXPECT_EQ(result.inputs[0],
            (InputResult{.document_ref = "document_1", .accepted = false, .page_count = 0, .reason = "image_unreadable"}));
  EXPECT_EQ(result.findings, (std::vector{Finding{"acquisition", "image_unreadable", "document_ref=document_1"}}));
}

// Neither file can be extracted: one has a PDF name without PDF content, the other a suffix that
// leads to no reading. Both end with the same reason and a page count of 0.
TEST(PublicParseRun, TextFileNamedPdfIsRefusedAsUnreadable) {
  testing::TempFolder folder;
  const RunResult result = parse_run({input(folder.write("statement.pdf", "Opening balance 1,000.00\n")),
                                      input(folder.write("notes.txt", "plain text"))});
  for (const InputResult& entry : result.inputs) {
    SCOPED_TRACE(entry.document_ref);
    EXPECT_FALSE(entry.accepted);
    EXPECT_EQ(entry.page_count, 0);
    EXPECT_EQ(entry.reason, "ExtractionError");
  }
  EXPECT_TRUE(result.statements.empty());
  // Unlike an undecodable image, these refusals add no finding to the run, so a caller has to look
  // at the inputs to see them.
  EXPECT_TRUE(result.findings.empty());
}

}  // namespace
}  // namespace cw
