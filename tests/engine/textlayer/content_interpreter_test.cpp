// Rendering rules, each shown by a PDF built for it and read through the entry.
#include "engine/textlayer/content_interpreter.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/textlayer/extract.h"
#include "engine/textlayer/internal/poppler_data.h"
#include "tests/engine/textlayer/pdf_builder.h"

namespace cw {
namespace {

using testing::PageSpec;
using testing::PdfBuilder;
using testing::TempFile;

// The TempFile goes out of scope on return, so the tests work on a result that outlives it. The
// name passed here becomes the prefix of token ids, font references and error messages.
ExtractedInput extract_bytes(const std::string& bytes) {
  TempFile file(bytes);
  return extract_input(file.path(), "document_1");
}

// Catches ExtractionError alone: any other exception type escapes and fails the test, which is how
// a refusal is told from a crash in the parser. The "no error" text makes a missing refusal show
// up as a readable mismatch.
std::string refusal_of(const std::string& bytes) {
  TempFile file(bytes);
  try {
    (void)extract_input(file.path(), "document_1");
  } catch (const ExtractionError& error) {
    return error.what();
  }
  return "no error";
}

// Flattens the tokens in order, so a test can speak of the n-th glyph without depending on how the
// glyphs were grouped into words.
std::vector<CharEvidence> all_chars(const ExtractedInput& input) {
  std::vector<CharEvidence> chars;
  for (const PrimitiveToken& token : input.document.all_tokens()) chars.insert(chars.end(), token.chars.begin(), token.chars.end());
  return chars;
}

// The font maps codes 1 and 2 to A and B and leaves others without text. In /W, code 1 is 600
// wide, code 2 is 700 and codes 10 to 20 are 300; the rest fall back to /DW 1000. The returned
// dictionary refers to the ToUnicode stream by object number, so it is valid only in a document
// made by the same builder.
std::string composite_font(PdfBuilder& builder, const std::string& encoding) {
  int tounicode = builder.add_stream("", "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
                                         "1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
                                         "1 beginbfrange <0001> <0002> <0041> endbfrange\nendcmap end end");
  return "<< /Type /Font /Subtype /Type0 /BaseFont /ABCDEF+Sans /Encoding " + encoding +
         " /DescendantFonts [<< /Type /Font /Subtype /CIDFontType2 /BaseFont /ABCDEF+Sans "
         "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> "
         "/FontDescriptor << /Type /FontDescriptor /FontName /ABCDEF+Sans /Descent -200 /Flags 4 >> "
         "/DW 1000 /W [1 [600 700] 10 20 300] >>] /ToUnicode " + std::to_string(tounicode) + " 0 R >>";
}

TEST(Interpreter, CompositeFontWithIdentityEncodingAndWidths) {
  PdfBuilder builder;
  std::string font = composite_font(builder, "/Identity-H");
  // Four two-byte codes: 1, 2, 15 and 32. Code 15 has a width from the range but no text, and code
  // 32 is there to tempt the 5 Tw word spacing, which applies to single-byte spaces.
  ExtractedInput input = extract_bytes(pdf_of_pages(
      builder, {PageSpec{.content = "BT /F1 10 Tf 72 700 Td 5 Tw <00010002000F0020> Tj ET",
                         .resources = "<< /Font << /F1 " + font + " >> >>"}}));
  std::vector<CharEvidence> chars = all_chars(input);
  ASSERT_EQ(chars.size(), 4u);
  EXPECT_EQ(chars[0].text, "A");
  EXPECT_EQ(chars[1].text, "B");
  EXPECT_EQ(chars[2].text, "(cid:15)");
  EXPECT_EQ(chars[0].font_name, "ABCDEF+Sans");
  // Widths 600, 700 and 300 (the 10..20 range) at 10 pt; descent -200 lowers the box.
  EXPECT_DOUBLE_EQ(chars[0].box.x1, 78.0);
  // Each glyph starts where the one before ended: 72 + 6 = 78, then 78 + 7 = 85, then 85 + 3 = 88.
  EXPECT_DOUBLE_EQ(chars[1].box.x1, 85.0);
  EXPECT_DOUBLE_EQ(chars[2].box.x1, 88.0);
  // The baseline is 700 and the descent at this size is -200 / 1000 * 10 = -2.
  EXPECT_DOUBLE_EQ(chars[0].box.y0, 698.0);
  EXPECT_DOUBLE_EQ(chars[0].font_size, 10.0);
  // A two-byte code 32 gets no word spacing, and the fourth glyph abuts the third.
  EXPECT_DOUBLE_EQ(chars[3].box.x0, 88.0);
  // Reading text and judging the font are separate results: A and B came out right, yet the font's
  // status is still reported as unsupported.
  EXPECT_EQ(input.assessment.fonts.at(0).status, "mapping_route_unsupported");
}

TEST(Interpreter, CompositeFontWithoutToUnicodeReadsThroughItsCollection) {
  // Adobe-Japan1 CID 34 is "A" and CID 842 is U+3041 (poppler-data's table).
  PdfBuilder builder;
  std::string font = "<< /Type /Font /Subtype /Type0 /BaseFont /Mincho /Encoding /Identity-H /DescendantFonts "
                     "[<< /Type /Font /Subtype /CIDFontType0 /BaseFont /Mincho /CIDSystemInfo << /Registry (Adobe) "
                     "/Ordering (Japan1) /Supplement 4 >> /DW 1000 >>] >>";
  // 0x0022 is 34 and 0x034A is 842. Identity-H makes the codes the CIDs, and with no /ToUnicode
  // the text has to come from the collection named in /CIDSystemInfo. Both glyphs are a full size
  // wide and abut, so they form one token.
  ExtractedInput input = extract_bytes(pdf_of_pages(
      builder, {PageSpec{.content = "BT /F1 10 Tf 72 700 Td <0022034A> Tj ET", .resources = "<< /Font << /F1 " + font + " >> >>"}}));
  ASSERT_EQ(input.document.pages[0].tokens.size(), 1u);
  EXPECT_EQ(input.document.pages[0].tokens[0].text, "A\xE3\x81\x81");
}

TEST(Interpreter, PredefinedCMapSplitsMixedWidthCodes) {
  // 90ms-RKSJ-H (poppler-data): one-byte ASCII, two-byte Shift-JIS; 0x82A0 is
  // Adobe-Japan1 CID 843, U+3042.
  PdfBuilder builder;
  std::string font = "<< /Type /Font /Subtype /Type0 /BaseFont /Mincho /Encoding /90ms-RKSJ-H /DescendantFonts "
                     "[<< /Type /Font /Subtype /CIDFontType0 /BaseFont /Mincho /CIDSystemInfo << /Registry (Adobe) "
                     "/Ordering (Japan1) /Supplement 4 >> /DW 1000 >>] >>";
  // 0x41 must be taken alone and 0x82 0xA0 together; cutting the three bytes in fixed pairs would
  // give neither character.
  ExtractedInput input = extract_bytes(pdf_of_pages(
      builder, {PageSpec{.content = "BT /F1 10 Tf 72 700 Td <4182A0> Tj ET", .resources = "<< /Font << /F1 " + font + " >> >>"}}));
  std::vector<CharEvidence> chars = all_chars(input);
  ASSERT_EQ(chars.size(), 2u);
  EXPECT_EQ(chars[0].text, "A");
  EXPECT_EQ(chars[1].text, "\xE3\x81\x82");
  // The evidence keeps the code as it stands in the file, not the CID 843 it was mapped to.
  EXPECT_EQ(chars[1].code, 0x82A0);
}

// A machine without poppler-data, or with part of it: the data folder points at a
// directory holding only what each case names.
class WithoutFontData : public ::testing::Test {
 protected:
  // The data folder is a setting that outlasts the test, so it has to be put back or later tests
  // would look in a partial folder. It is reset before the folders are deleted, so it does not
  // name a removed directory in between. Google Test runs this after a failed ASSERT too.
  void TearDown() override {
    set_poppler_data_dir(std::string(POPPLER_DATA_DIR));
    for (const auto& dir : dirs_) std::filesystem::remove_all(dir);
  }
  // Creates a fresh folder for each call and makes it the data folder. The process id keeps
  // parallel test processes apart, and the count of folders so far keeps the cases of one test
  // apart.
  void use_data_dir(bool with_japan1_table) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("poppler-data-" + std::to_string(::getpid()) + "-" + std::to_string(dirs_.size()));
    std::filesystem::create_directories(dir);
    // Recorded before the copy below, so that TearDown still removes the folder if the copy
    // throws.
    dirs_.push_back(dir);
    if (with_japan1_table) {
      std::filesystem::create_directories(dir / "cidToUnicode");
      std::filesystem::copy_file(std::filesystem::path(std::string(POPPLER_DATA_DIR)) / "cidToUnicode" / "Adobe-Japan1",
                                 dir / "cidToUnicode" / "Adobe-Japan1");
    }
    set_poppler_data_dir(dir);
  }
  // Serves both as the list to clean up and as the counter in the next folder's name, so entries
  // must not be dropped during a test.
  std::vector<std::filesystem::path> dirs_;
};

TEST_F(WithoutFontData, AMissingCMapOrCollectionTableLeavesTheFontUnmappedAndBlocked) {
  // Ends with the >> that closes the whole font dictionary; the loop opens that dictionary and
  // puts the case's own encoding in front.
  const std::string japan1 = "/DescendantFonts [<< /Type /Font /Subtype /CIDFontType0 /BaseFont /Mincho "
                             "/CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) /Supplement 4 >> /DW 1000 >>] >>";
  struct Case {
    const char* name;
    bool japan1_table;
    std::string encoding;
    std::string shown;
    std::vector<std::string> texts;
  };
  // With the files these read as "A" and hiragana; without them every code is
  // unmapped, never read as a CID of the collection it is not.
  const Case cases[] = {
      {"no collection table", false, "/Identity-H", "<0022034A>", {"(cid:34)", "(cid:842)"}},
      {"no data at all", false, "/90ms-RKSJ-H", "<4182A0>", {"(cid:16770)", "(cid:160)"}},
      {"the table but not the CMap", true, "/90ms-RKSJ-H", "<4182A0>", {"(cid:16770)", "(cid:160)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    use_data_dir(c.japan1_table);
    PdfBuilder builder;
    const std::string font = "<< /Type /Font /Subtype /Type0 /BaseFont /Mincho /Encoding " + c.encoding + " " + japan1;
    ExtractedInput input = extract_bytes(pdf_of_pages(
        builder, {PageSpec{.content = "BT /F1 10 Tf 72 700 Td " + c.shown + " Tj ET",
                           .resources = "<< /Font << /F1 " + font + " >> >>"}}));
    std::vector<std::string> texts;
    for (const CharEvidence& ch : all_chars(input)) texts.push_back(ch.text.str());
    // Without the named CMap the bytes 41 82 A0 are cut as one two-byte code and a leftover byte:
    // 0x4182 = 16770, then 0xA0 = 160. That holds even when the collection table is present,
    // because a code that was not mapped to a CID must not be looked up there.
    EXPECT_EQ(texts, c.texts);
    EXPECT_TRUE(input.assessment.blocked());
    ASSERT_EQ(input.assessment.fonts.size(), 1u);
    // The font counts as used although none of its codes could be read, so its finding concerns
    // text that is really on the page.
    EXPECT_TRUE(input.assessment.fonts[0].used);
    EXPECT_EQ(input.assessment.findings.at(0).category, "font_mapping");
  }
}

TEST(Interpreter, VerticalWritingMovesDownAndBoxesByThePositionVector) {
  PdfBuilder builder;
  std::string font = composite_font(builder, "/Identity-V");
  ExtractedInput input = extract_bytes(pdf_of_pages(
      builder, {PageSpec{.content = "BT /F1 10 Tf 72 700 Td <00010002> Tj ET", .resources = "<< /Font << /F1 " + font + " >> >>"}}));
  std::vector<CharEvidence> chars = all_chars(input);
  ASSERT_EQ(chars.size(), 2u);
  // Default position vector: half the size across, 880 units up; displacement -1000.
  EXPECT_DOUBLE_EQ(chars[0].box.x0, 67.0);
  // 72 - 5 = 67 and 67 + 10 = 77: the box is a full font size across, and the 600 units that /W
  // gives this glyph do not enter.
  EXPECT_DOUBLE_EQ(chars[0].box.x1, 77.0);
  // The bottom is 700 - 8.8 = 691.2 and the top one font size higher. These sums are not exact in
  // binary, hence the tolerance.
  EXPECT_NEAR(chars[0].box.y0, 691.2, 1e-9);
  EXPECT_NEAR(chars[0].box.y1, 701.2, 1e-9);
  // The first glyph moved the pen down 10 to 690, so the second one's top is 690 - 8.8 + 10 =
  // 691.2, exactly where the first one's bottom is.
  EXPECT_NEAR(chars[1].box.y1, 691.2, 1e-9);
  EXPECT_DOUBLE_EQ(chars[0].advance, -10.0);
  EXPECT_DOUBLE_EQ(chars[0].font_size, 10.0);
}

// A Type 3 font sets its own glyph scale, here 0.01 instead of the usual 0.001. The width is 50 *
// 0.01 * 10 = 5, and the -20 at the bottom of the /FontBBox gives a descent of -20 * 0.01 * 10 =
// -2. With the usual scale both would come out ten times too small.
TEST(Interpreter, Type3WidthsAndDescentFollowTheFontMatrix) {
  PdfBuilder builder;
  int glyph = builder.add_stream("", "50 0 0 0 50 50 d1 0 0 50 50 re f");
  std::string font = "<< /Type /Font /Subtype /Type3 /FontBBox [0 -20 100 80] /FontMatrix [0.01 0 0 0.01 0 0] "
                     "/CharProcs << /a " + std::to_string(glyph) + " 0 R >> /Encoding << /Differences [65 /uni0041] >> "
                     "/FirstChar 65 /LastChar 65 /Widths [50] >>";
  ExtractedInput input = extract_bytes(pdf_of_pages(
      builder, {PageSpec{.content = "BT /F1 10 Tf 72 700 Td (AA) Tj ET", .resources = "<< /Font << /F1 " + font + " >> >>"}}));
  std::vector<CharEvidence> chars = all_chars(input);
  ASSERT_EQ(chars.size(), 2u);
  // The text comes from the glyph name: /Differences puts /uni0041 at code 65, and that name
  // spells U+0041.
  EXPECT_EQ(input.document.pages[0].tokens[0].text, "AA");
  EXPECT_DOUBLE_EQ(chars[0].advance, 5.0);
  EXPECT_DOUBLE_EQ(chars[0].box.y0, 698.0);
  // The dictionary has neither a /BaseFont nor a descriptor to take a name from.
  EXPECT_EQ(chars[0].font_name, "unknown");
}

TEST(Interpreter, KerningScalingAndTurnedText) {
  PdfBuilder builder;
  std::string resources = "<< /Font << /F1 " + testing::helvetica_dictionary() + " >> >>";
  // A TJ number is subtracted in thousandths of the font size, so -500 at 10 pt moves the pen
  // forward by 5. Horizontal scaling is text state that survives ET, which is why the last block
  // sets 100 Tz again; otherwise E would still be mirrored by the -100 before it.
  ExtractedInput input = extract_bytes(pdf_of_pages(
      builder, {PageSpec{.content = "BT /F1 10 Tf 72 700 Td [(A) -500 (B)] TJ ET "
                                    "BT /F1 10 Tf 50 Tz 72 600 Td (C) Tj ET "
                                    "BT /F1 10 Tf -100 Tz 72 500 Td (D) Tj ET "
                                    "BT /F1 10 Tf 100 Tz 0 1 -1 0 300 300 Tm (E) Tj ET",
                         .resources = resources}}));
  std::vector<CharEvidence> chars = all_chars(input);
  ASSERT_EQ(chars.size(), 5u);
  EXPECT_DOUBLE_EQ(chars[1].box.x0, 82.0);  // A ends at 77, the kern moves 5 more
  EXPECT_DOUBLE_EQ(chars[2].advance, 2.5);  // 50% horizontal scaling
  EXPECT_TRUE(chars[2].upright);
  EXPECT_FALSE(chars[3].upright);  // negative horizontal scaling
  EXPECT_FALSE(chars[4].upright);  // turned by 90 degrees: the envelope of the turned glyph
  // The matrix sends the glyph's width upwards and its height to the left, so a glyph 5 wide and
  // 10 high at (300, 300) covers x from 290 to 300 and y from 300 to 305.
  EXPECT_DOUBLE_EQ(chars[4].box.x0, 290.0);
  EXPECT_DOUBLE_EQ(chars[4].box.x1, 300.0);
  EXPECT_DOUBLE_EQ(chars[4].box.y0, 300.0);
  EXPECT_DOUBLE_EQ(chars[4].box.y1, 305.0);
}

TEST(Interpreter, AnUnclosedArrayDoesNotSwallowThePage) {
  PdfBuilder builder;
  ExtractedInput input = extract_bytes(pdf_of_pages(
      builder, {PageSpec{.content = "BT /F1 10 Tf 72 700 Td [(lost) TJ 0 -20 Td (kept) Tj ET",
                         .resources = "<< /Font << /F1 " + testing::helvetica_dictionary() + " >> >>"}}));
  // The missing bracket costs the array's own text and nothing more: the Td and Tj after it run as
  // usual.
  ASSERT_EQ(input.document.pages[0].tokens.size(), 1u);
  EXPECT_EQ(input.document.pages[0].tokens[0].text, "kept");
}

TEST(Interpreter, TextBeforeAnyFontDrawsNothing) {
  PdfBuilder builder;
  ExtractedInput input = extract_bytes(pdf_of_pages(builder, {PageSpec{.content = "BT 72 700 Td (lost) Tj ET"}}));
  EXPECT_TRUE(input.document.pages[0].tokens.empty());
  // Text shown with no font selected leaves no characters, and so nothing for the gate to object
  // to. Selecting an undeclared font name is different: that draws characters and raises a
  // finding.
  EXPECT_FALSE(input.assessment.blocked());
}

TEST(Interpreter, ScaledTextMatrixAmountSplitRaisesItsFinding) {
  // The way cairo writes text: a flipped page matrix, 1 Tf, size in the text matrix.
  PdfBuilder builder;
  std::string resources = "<< /Font << /F1 " + testing::helvetica_dictionary() + " >> >>";
  ExtractedInput input = extract_bytes(pdf_of_pages(
      builder, {PageSpec{.content = "1 0 0 -1 0 792 cm BT /F1 1 Tf 10 0 0 -10 72 100 Tm (1,23) Tj "
                                    "10 0 0 -10 92.3 100 Tm (4.56) Tj ET",
                         .resources = resources}}));
  // The first piece is four glyphs of 5 points and ends at 72 + 20 = 92; the second starts at
  // 92.3, and the gap of 0.3 splits the amount.
  ASSERT_EQ(input.document.pages[0].tokens.size(), 2u);
  ASSERT_EQ(input.assessment.findings.size(), 1u);
  EXPECT_EQ(input.assessment.findings[0].as_text(), "word_segmentation:word_segmentation_uncertain");
  // The advance is in text space, 500 / 1000 at Tf size 1, before the matrix enlarges it. The
  // ratio is not 0.3 / 0.5 but 0.3 / 5, the glyph's advance on the page, so a size kept in the
  // matrix does not distort it.
  EXPECT_EQ(input.assessment.findings[0].detail, "gap=0.3000;advance=0.5000;ratio=0.0600;split_reason=gap_exceeded");
  EXPECT_EQ(input.assessment.reason(), "text_layer_unreliable");
}

// A producer's pieces of one figure: each piece its own show string, placed where the
// last one ended give or take its rounding. Joined where nobody could see the seam,
// left to the gate where one could or where the face changes.
TEST(Interpreter, PiecesOfOneFigureJoinOnlyWhereTheSeamCannotBeSeen) {
  struct Case {
    const char* why;
    const char* content;
    std::vector<std::string> tokens;
    std::size_t findings;
  };
  // The first piece is 20 points wide, and Td counts from the start of the line, so 20.1 leaves a
  // gap of 0.1. A kern of -10 is the same 0.1 at 10 pt and -60 is 0.6. The last two cases keep the
  // gap of 0.1 that was joined above, so the change of font or size alone must cause the split.
  const Case cases[] = {
      {"two show operations, 0.1 points apart", "BT /F1 10 Tf 72 700 Td (9,87) Tj 20.1 0 Td (6.54) Tj ET",
       {"9,876.54"}, 0},
      {"one array with a kern of 10", "BT /F1 10 Tf 72 700 Td [(9,87) -10 (6.54)] TJ ET", {"9,876.54"}, 0},
      {"one array with a kern of 60", "BT /F1 10 Tf 72 700 Td [(9,87) -60 (6.54)] TJ ET", {"9,87", "6.54"}, 1},
      {"the second piece in another font", "BT /F1 10 Tf 72 700 Td (9,87) Tj /F2 10 Tf 20.1 0 Td (6.54) Tj ET",
       {"9,87", "6.54"}, 1},
      {"the second piece in another size", "BT /F1 10 Tf 72 700 Td (9,87) Tj /F1 11 Tf 20.1 0 Td (6.54) Tj ET",
       {"9,87", "6.54"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    PdfBuilder builder;
    // /F1 and /F2 have identical contents, so what separates the pieces in the font case is the
    // resource, not a difference in metrics.
    const std::string resources =
        "<< /Font << /F1 " + testing::helvetica_dictionary() + " /F2 " + testing::helvetica_dictionary() + " >> >>";
    ExtractedInput input = extract_bytes(pdf_of_pages(builder, {PageSpec{.content = c.content, .resources = resources}}));
    std::vector<std::string> texts;
    for (const PrimitiveToken& token : input.document.pages.at(0).tokens) texts.push_back(token.text);
    EXPECT_EQ(texts, c.tokens);
    EXPECT_EQ(input.assessment.findings.size(), c.findings);
  }
}

TEST(Interpreter, FindingsKeepFontSegmentationFragmentOrder) {
  PdfBuilder builder;
  std::string resources = "<< /Font << /F1 " + testing::helvetica_dictionary() + " >> >>";
  // The gaps are 20.6 - 20 = 0.6 and 10.3 - 10 = 0.3. The undeclared /F9 is drawn last yet its
  // finding must come first, so the order follows the kind of finding and not the place on the
  // page.
  ExtractedInput input = extract_bytes(pdf_of_pages(
      builder, {PageSpec{.content = "BT /F1 10 Tf 72 700 Td (9,87) Tj 20.6 0 Td (6.54) Tj ET "
                                    "BT /F1 10 Tf 72 600 Td (1,) Tj 10.3 0 Td (234.56) Tj ET "
                                    "BT /F9 10 Tf 72 500 Td (x) Tj ET",
                         .resources = resources}}));
  std::vector<std::string> order;
  for (const ExtractionFinding& finding : input.assessment.findings) order.push_back(finding.category);
  // Both splits are sub-glyph money joins; only the second has a separator at the junction.
  EXPECT_EQ(order, (std::vector<std::string>{"font_mapping", "word_segmentation", "word_segmentation", "text_fragments"}));
}

TEST(Interpreter, EncryptedWithTheEmptyPasswordIsReadAnyOtherIsRefused) {
  PdfBuilder builder;
  std::string plain = pdf_of_pages(builder, {PageSpec{.content = "BT /F1 10 Tf 72 700 Td (Secret) Tj ET",
                                                      .resources = "<< /Font << /F1 " + testing::helvetica_dictionary() + " >> >>"}});
  // Encrypts the same plain file under the given user password. QPDF reads the memory it is given
  // without copying it, so the plain string has to outlive the QPDF object; capturing by reference
  // is enough here. The result is copied into a string before the writer and its buffer go away.
  auto encrypt = [&](const char* user) {
    QPDF pdf;
    pdf.processMemoryFile("plain", plain.data(), plain.size());
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    // Extraction withheld: the text layer is read all the same.
    writer.setR6EncryptionParameters(user, "owner", true, false, true, true, true, true, qpdf_r3p_full, true);
    writer.write();
    auto buffer = writer.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
  };
  ExtractedInput input = extract_bytes(encrypt(""));
  EXPECT_EQ(input.document.pages.at(0).tokens.at(0).text, "Secret");
  // A file that needs a password gets the same message as a damaged one.
  EXPECT_EQ(refusal_of(encrypt("user")), "document_1: the input is not a readable PDF");
}

TEST(Interpreter, HostileInputsAreRefusedNotFollowed) {
  {
    SCOPED_TRACE("a ToUnicode range of four billion codes");
    PdfBuilder builder;
    // The page draws nothing, so the refusal has to come from reading the font's map. The parser's
    // own exception reaches the caller as the general message.
    int map = builder.add_stream("", "begincmap 1 beginbfrange <00000000> <FFFFFFFF> <0000> endbfrange endcmap");
    std::string font = "<< /Type /Font /Subtype /TrueType /ToUnicode " + std::to_string(map) + " 0 R >>";
    EXPECT_EQ(refusal_of(pdf_of_pages(builder, {PageSpec{.content = "", .resources = "<< /Font << /F1 " + font + " >> >>"}})),
              "document_1: the input is not a readable PDF");
  }
  {
    SCOPED_TRACE("distinct forms nested deeper than the stack should go");
    PdfBuilder builder;
    // The innermost form is empty and each new one draws the one before, which makes a chain of
    // FORM_MAX_DEPTH + 6 different forms. As none repeats, a check for forms that draw themselves
    // would not end it; the depth limit must.
    int next = builder.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 1 1]", "");
    for (int level = 0; level < FORM_MAX_DEPTH + 5; ++level) {
      next = builder.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /XObject << /X " +
                                    std::to_string(next) + " 0 R >> >>",
                                "/X Do");
    }
    EXPECT_EQ(refusal_of(pdf_of_pages(builder, {PageSpec{.content = "/X Do",
                                                         .resources = "<< /XObject << /X " + std::to_string(next) + " 0 R >> >>"}})),
              "document_1: the input is not a readable PDF");
  }
  {
    SCOPED_TRACE("arrays nested a million deep");
    PdfBuilder builder;
    EXPECT_EQ(refusal_of(pdf_of_pages(builder, {PageSpec{.content = std::string(1000000, '[') + std::string(1000000, ']')}})),
              "document_1: the input is not a readable PDF");
  }
  {
    SCOPED_TRACE("more glyphs on a page than any statement draws");
    PdfBuilder builder;
    // One glyph over the limit, in a single show string, so the count has to be taken within an
    // operation and not just between operations.
    std::string content = "BT /F1 1 Tf (" + std::string(PAGE_MAX_GLYPHS + 1, 'x') + ") Tj ET";
    EXPECT_EQ(refusal_of(pdf_of_pages(builder, {PageSpec{.content = content,
                                                         .resources = "<< /Font << /F1 " + testing::helvetica_dictionary() + " >> >>"}})),
              "document_1: the input is not a readable PDF");
  }
  {
    SCOPED_TRACE("a form drawn by a form drawn ... fanning out");
    PdfBuilder builder;
    // The nesting is just nine forms deep, but eight draws on each of eight levels would reach the
    // empty innermost form 8^8 = 16777216 times. No glyph is ever drawn, so the glyph limit cannot
    // stop this one.
    int next = builder.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 1 1]", "");
    for (int level = 0; level < 8; ++level) {
      next = builder.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /XObject << /X " +
                                    std::to_string(next) + " 0 R >> >>",
                                "/X Do /X Do /X Do /X Do /X Do /X Do /X Do /X Do");
    }
    EXPECT_EQ(refusal_of(pdf_of_pages(builder, {PageSpec{.content = "/X Do",
                                                         .resources = "<< /XObject << /X " + std::to_string(next) + " 0 R >> >>"}})),
              "document_1: the input is not a readable PDF");
  }
}

}  // namespace
}  // namespace cw
