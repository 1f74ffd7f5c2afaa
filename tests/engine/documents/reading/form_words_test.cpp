/*
 * Checks how with_form_fields merges filled form fields into a layer of printed words. Each test
 * hands it a callable that supplies the fields, a small two-page layer and a document reference,
 * then compares the words added and the findings reported. Fields that collide with print or with
 * each other are left out, and a form that cannot be read leaves the layer as it was.
 */
#include "engine/documents/reading/form_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "tests/engine/documents/reading/documents_log.h"

namespace cw::documents {
namespace {

// The source is kText, which is how the helper that lists added words tells these from form field
// words.
Word printed(std::string text, int page, double x0, double y0, double x1, double y1) {
  return Word{.word_id = text,
              .text = text,
              .page = page,
              .source = WordSource::kText,
              .x0 = x0,
              .y0 = y0,
              .x1 = x1,
              .y1 = y1,
              .confidence = 1.0};
}

// Two pages: "Amount" printed at 50..100 x 700..710 on page 1, nothing printed on page 2.
WordDocument layer() {
  // Built anew on each call, so a test can compare a result with an untouched copy.
  return WordDocument{
      .document_ref = "doc-7",
      .content_digest = "ab",
      .acquisition = "text_layer",
      .pages = {PageWords{1, 612, 792, {printed("Amount", 1, 50, 700, 100, 710)}}, PageWords{2, 612, 792, {}}}};
}

// Passing false for matches stands for a field whose drawn appearance differs from its stored
// value; its word is still added, but unconfirmed.
FormFieldValue field(int page, double x0, double y0, double x1, double y1, std::string value, bool matches = true) {
  return FormFieldValue{page, x0, y0, x1, y1, std::move(value), matches};
}

// The added words as "id text confirmed".
std::vector<std::string> added(const FormWords& result) {
  std::vector<std::string> out;
  for (const PageWords& page : result.words.pages) {
    for (const Word& word : page.words) {
      if (word.source != WordSource::kFormField) continue;
      out.push_back(std::string(word.word_id) + " " + word.text + (word.confirmed ? "" : " unconfirmed"));
    }
  }
  return out;
}

TEST(FormWordsTest, FieldsBesidePrintedWords) {
  struct Case {
    const char* why;
    FormFields fields;
    std::vector<std::string> words;
    std::vector<std::string> findings;
  };
  // Touching edges do not overlap: a field starting at x 100 is kept beside print that ends there.
  // In the chained case X covers the print and Y overlaps only X, at x 101 to 105, yet both go.
  // Numbers are given to the fields that remain, so E becomes field1 after A to D drop out.
  // form_field_values_read appears only when a word was added, and a field on page 5 of this layer
  // vanishes without a finding.
  const std::vector<Case> cases = {
      {"nothing filled", {}, {}, {}},
      {"a field touching a printed word along an edge is added",
       {{field(1, 100, 700, 150, 710, "12.50")}, {}},
       {"doc-7:p1:field1 12.50"},
       {"form_field_values_read"}},
      {"running numbers over the whole document",
       {{field(1, 110, 700, 150, 710, "A"), field(2, 10, 10, 20, 20, "B"), field(2, 30, 10, 40, 20, "C")}, {}},
       {"doc-7:p1:field1 A", "doc-7:p2:field2 B", "doc-7:p2:field3 C"},
       {"form_field_values_read"}},
      {"two fields over each other are both left out, one finding however many pairs",
       {{field(2, 10, 10, 30, 20, "A"), field(2, 20, 10, 40, 20, "B"), field(2, 100, 10, 130, 20, "C"),
         field(2, 120, 10, 140, 20, "D"), field(2, 300, 10, 320, 20, "E")},
        {}},
       {"doc-7:p2:field1 E"},
       {"form_fields_overlap", "form_field_values_read"}},
      {"a field over printed text still takes out the field it overlaps",
       {{field(1, 60, 702, 105, 708, "X"), field(1, 101, 690, 130, 703, "Y")}, {}},
       {},
       {"form_field_over_printed_text", "form_fields_overlap"}},
      {"white space inside a value is one space",
       {{field(2, 10, 10, 60, 20, "  12   345\n")}, {}},
       {"doc-7:p2:field1 12 345"},
       {"form_field_values_read"}},
      {"an appearance that draws something else",
       {{field(2, 10, 10, 60, 20, "99.00", false)}, {}},
       {"doc-7:p2:field1 99.00 unconfirmed"},
       {"form_field_values_read"}},
      {"fields only on rotated pages", {{}, {3}}, {}, {"form_fields_not_read_rotated_page"}},
      {"rotated pages beside fields read",
       {{field(2, 10, 10, 60, 20, "7")}, {3}},
       {"doc-7:p2:field1 7"},
       {"form_fields_not_read_rotated_page", "form_field_values_read"}},
      {"a field on a page the layer does not have", {{field(5, 10, 10, 60, 20, "7")}, {}}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The fields come through a callable, so reading them happens inside with_form_fields, where
    // an exception can be turned into a finding.
    const FormWords result = with_form_fields([&] { return c.fields; }, layer(), "doc-7");
    EXPECT_EQ(added(result), c.words);
    EXPECT_EQ(result.findings, c.findings);
    if (c.words.empty()) {
      EXPECT_EQ(result.words, layer()) << "nothing added leaves every page as it was";
    }
    // Printed words stay first and unchanged.
    EXPECT_EQ(result.words.pages[0].words.front(), layer().pages[0].words.front());
  }
}

TEST(FormWordsTest, TheStoredValueIsTheRawText) {
  const FormWords result = with_form_fields(
      [] {
        return FormFields{{field(2, 10, 10, 60, 20, "  12   345\n")}, {}};
      },
      layer(), "doc-7");
  // Page 2 has no printed words, so its first word must be the field. at() throws if nothing was
  // added, where plain indexing would be undefined.
  const Word& word = result.words.pages[1].words.at(0);
  // The stored value keeps its spaces and line break, although the word's text is reduced to 12
  // 345.
  EXPECT_EQ(word.raw_text(), "  12   345\n");
  EXPECT_EQ(word.page, 2);
  EXPECT_EQ(word.confidence, 1.0);
  // The extra parentheses keep the commas inside the braces from being read as separate macro
  // arguments.
  EXPECT_EQ((std::vector<double>{word.x0, word.y0, word.x1, word.y1}), (std::vector<double>{10, 10, 60, 20}));
}

TEST(FormWordsTest, AFormThatCannotBeReadIsAFinding) {
  // Must exist before the call, or the warning would not be captured.
  testing::DocumentsLog log;
  const FormWords result =
      with_form_fields([]() -> FormFields { throw NotFound("secret field text"); }, layer(), "doc-7");
  EXPECT_EQ(result.words, layer());
  EXPECT_EQ(result.findings, std::vector<std::string>{"form_fields_unreadable"});
  // The log line names the exception type but not its message, which could carry text from the
  // form.
  EXPECT_EQ(log.lines(), std::vector<std::string>{"warning form_fields_failed document_ref=doc-7 exception=NotFound"});
}

}  // namespace
}  // namespace cw::documents
