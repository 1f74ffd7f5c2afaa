/*
 * Checks which form field values are read from a PDF, where they are placed, and whether the drawn
 * appearance shows the same text. Most tests build a one-page file in memory from widget
 * dictionaries, write it to a temporary file and read it back through form_field_values. The
 * appearance parser is also tested directly on content streams. Fields that cannot be seen give no
 * value, rotated pages are only reported, and broken data makes the whole call fail.
 */
#include "engine/textlayer/form_fields.h"

#include <gtest/gtest.h>

#include "engine/core/errors.h"
#include "tests/engine/textlayer/corpus_check.h"
#include "tests/engine/textlayer/pdf_builder.h"

namespace cw {
namespace {

using testing::PdfBuilder;
using testing::TempFile;

// One page whose /Annots are the given widget dictionaries (objects added first).
std::string with_widgets(PdfBuilder& builder, const std::vector<std::string>& widgets, const std::string& page_extra = "") {
  std::string annots;
  for (const std::string& widget : widgets) annots += std::to_string(builder.add(widget)) + " 0 R ";
  // Page and page tree refer to each other, so the tree's number is reserved first and its body
  // set once the page number is known.
  int tree = builder.reserve();
  int page = builder.add("<< /Type /Page /Parent " + std::to_string(tree) + " 0 R /Annots [" + annots + "] " + page_extra + " >>");
  // The page inherits this box, so the visible area is 612 by 792 with its origin at 0, 0 unless
  // page_extra says otherwise.
  builder.set(tree, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 /MediaBox [0 0 612 792] >>");
  return builder.build(builder.add("<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>"));
}

// The value is raw PDF syntax and must bring its own delimiters, such as (text), <hex> or /Name.
std::string text_widget(const std::string& value, const std::string& rect = "[100 700 200 720]", const std::string& extra = "") {
  return "<< /Type /Annot /Subtype /Widget /FT /Tx /V " + value + " /Rect " + rect + " " + extra + " >>";
}

FormFields read(const std::string& bytes) {
  // The file has to outlive both calls below, which take only its path.
  TempFile file(bytes);
  testing::pass_through_extraction(file.path());
  return form_field_values(file.path());
}

TEST(FormFields, WhichWidgetsYieldValues) {
  struct Case {
    const char* why;
    std::string widget;
    std::string page_extra;
    std::size_t values;
  };
  // The /F values are annotation flag bits: 1, 2 and 32 keep a widget off the screen, while 4
  // concerns printing and does not. The rectangle cases fail on their geometry: 100 to 100 has no
  // width, and a right edge at -1 lies left of the page.
  const Case kCases[] = {
      {"filled text field", text_widget("(12.50)"), "", 1},
      {"hidden", text_widget("(12.50)", "[100 700 200 720]", "/F 2"), "", 0},
      {"invisible", text_widget("(12.50)", "[100 700 200 720]", "/F 1"), "", 0},
      {"no view", text_widget("(12.50)", "[100 700 200 720]", "/F 32"), "", 0},
      {"print only is shown", text_widget("(12.50)", "[100 700 200 720]", "/F 4"), "", 1},
      {"only spaces", text_widget("(   )"), "", 0},
      {"only a no-break space", text_widget("<A0>"), "", 0},
      {"zero width", text_widget("(1)", "[100 700 100 720]"), "", 0},
      {"wholly off the page", text_widget("(1)", "[-50 100 -1 120]"), "", 0},
      {"a button", "<< /Subtype /Widget /FT /Btn /V (1) /Rect [0 0 10 10] >>", "", 0},
      {"empty after FE FF", text_widget("<FEFF>"), "", 0},
      {"a name value", text_widget("/Off"), "", 0},
      {"a full turn is unrotated", text_widget("(1)"), "/Rotate 360", 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    PdfBuilder builder;
    EXPECT_EQ(read(with_widgets(builder, {c.widget}, c.page_extra)).values.size(), c.values);
  }
}

TEST(FormFields, ValueRectangleAndTranslation) {
  PdfBuilder builder;
  // The corners are given in reverse and come back ordered as 100, 680, 200, 700. The spaces
  // around the number are kept; only a value made up entirely of blanks is dropped.
  FormFields fields = read(with_widgets(builder, {text_widget("( 12.50 )", "[200 700 100 680]"),
                                                  text_widget("<FEFF00540065007300740020263A>", "[-50 100 10 120]")}));
  ASSERT_EQ(fields.values.size(), 2u);
  EXPECT_EQ(fields.values[0], (FormFieldValue{1, 100, 680, 200, 700, " 12.50 ", false}));
  EXPECT_EQ(fields.values[1].value, "Test \xE2\x98\xBA");
  EXPECT_EQ(fields.values[1].x0, -50);  // partly on the page: kept whole

  PdfBuilder shifted;
  std::string annots = std::to_string(shifted.add(text_widget("(1)", "[110 120 210 140]"))) + " 0 R";
  int tree = shifted.reserve();
  // The page box starts at 10, 20, and that origin is subtracted from the rectangle: 110, 120,
  // 210, 140 becomes 100, 100, 200, 120.
  int page = shifted.add("<< /Type /Page /Parent " + std::to_string(tree) + " 0 R /MediaBox [10 20 622 812] /Annots [" + annots + "] >>");
  shifted.set(tree, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>");
  FormFields moved = read(shifted.build(shifted.add("<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>")));
  ASSERT_EQ(moved.values.size(), 1u);
  EXPECT_EQ(moved.values[0], (FormFieldValue{1, 100, 100, 200, 120, "1", false}));
}

// Type and value stand only on the parent, so both have to be looked up along /Parent, while each
// widget keeps its own rectangle and gives its own entry.
TEST(FormFields, InheritedFromTheParentFieldOncePerWidget) {
  PdfBuilder builder;
  int parent = builder.add("<< /FT /Tx /V (Total) >>");
  std::string kid = "<< /Subtype /Widget /Parent " + std::to_string(parent) + " 0 R /Rect ";
  FormFields fields = read(with_widgets(builder, {kid + "[0 0 10 10] >>", kid + "[20 0 30 10] >>"}));
  ASSERT_EQ(fields.values.size(), 2u);
  EXPECT_EQ(fields.values[1].x0, 20);

  // Two fields that name each other as parent: the walk upwards has to end, and as neither has a
  // type or value, nothing is read.
  PdfBuilder looped;
  int first = looped.reserve();
  int second = looped.add("<< /Parent " + std::to_string(first) + " 0 R >>");
  looped.set(first, "<< /Parent " + std::to_string(second) + " 0 R >>");
  EXPECT_TRUE(read(with_widgets(looped, {"<< /Subtype /Widget /Parent " + std::to_string(first) + " 0 R /Rect [0 0 10 10] >>"}))
                  .values.empty());
}

TEST(FormFields, RotatedPagesAreReportedNotRead) {
  for (const char* rotate : {"/Rotate 90", "/Rotate -90"}) {
    SCOPED_TRACE(rotate);
    PdfBuilder builder;
    FormFields fields = read(with_widgets(builder, {text_widget("(1)"), text_widget("(2)")}, rotate));
    EXPECT_TRUE(fields.values.empty());
    // Two widgets on the page still give a single entry, and page numbers start at 1.
    EXPECT_EQ(fields.rotated_pages, std::vector<int>{1});
  }
}

TEST(FormFields, BrokenValuesAndRectanglesFailTheCall) {
  PdfBuilder odd;
  // After the FE FF mark come three bytes, which leaves half of a UTF-16 unit.
  EXPECT_THROW(read(with_widgets(odd, {text_widget("<FEFF004100>")})), InvalidValue);
  PdfBuilder rect;
  EXPECT_THROW(read(with_widgets(rect, {text_widget("(1)", "[0 0 (x) 10]")})), InvalidValue);
}

TEST(AppearanceText, WhatTheNormalAppearanceDraws) {
  struct Case {
    const char* why;
    const char* stream;
    // No value means that the text cannot be told with certainty, while an empty text means that
    // the stream surely draws no string.
    std::optional<std::string> drawn;
  };
  // Strings are joined in stream order and the spacing numbers of a TJ array are ignored, so (12.)
  // -20 (50) gives 12.50. Hex strings, comments and strings used by other operators give no answer
  // at all. Only escaped parentheses are undone; the other escapes keep their backslash.
  const Case kCases[] = {
      {"one shown string", "/Tx BMC BT /Helv 10 Tf 2 2 Td (12.50) Tj ET EMC", "12.50"},
      {"a hex string anywhere", "BT <31322E3530> Tj ET", std::nullopt},
      {"two pieces", "BT (12.) Tj (50) Tj ET", "12.50"},
      {"a TJ array", "BT [(12.) -20 (50)] TJ ET", "12.50"},
      {"escaped parentheses", "BT (Total \\(net\\)) Tj ET", "Total (net)"},
      {"a comment outside strings", "BT (12.50) Tj ET % note", std::nullopt},
      {"a percent inside a shown string", "BT (50%) Tj ET", "50%"},
      {"a string used by another operator", "/Span <</ActualText (x)>> BDC BT (12.50) Tj ET EMC", std::nullopt},
      {"other escapes stay as written", "BT (a\\nb) Tj ET", "a\\nb"},
      {"no string at all", "q Q", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(appearance_text_of(c.stream), c.drawn);
  }
}

TEST(AppearanceText, MatchesOnTheWidget) {
  PdfBuilder builder;
  int shown = builder.add_stream("/Subtype /Form /BBox [0 0 100 20]", "BT /Helv 10 Tf 2 5 Td (12.50) Tj ET");
  // Here /N leads to a dictionary of states instead of a stream. The stream behind /On draws the
  // same 12.50, but no match is reported for it.
  int states = builder.add("<< /On " + std::to_string(shown) + " 0 R >>");
  FormFields fields = read(with_widgets(
      builder, {text_widget("(12.50)", "[0 0 100 20]", "/AP << /N " + std::to_string(shown) + " 0 R >>"),
                text_widget("(12.50)", "[0 30 100 50]", "/AP << /N " + std::to_string(states) + " 0 R >>")}));
  ASSERT_EQ(fields.values.size(), 2u);
  EXPECT_TRUE(fields.values[0].appearance_matches);
  EXPECT_FALSE(fields.values[1].appearance_matches);
}

}  // namespace
}  // namespace cw
