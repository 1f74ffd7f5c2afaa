/*
 * Checks how raw facts about a PDF font become a mapping verdict, and how verdicts become
 * findings. Small builders make a font resource with neutral defaults and, where wanted, a
 * ToUnicode map, and the tests then change the facts they are about. The table test sends one
 * resource at a time through classify_font_mapping; the findings tests send a batch through
 * assess_fonts together with page numbers that belong to no known font. The last test checks how
 * an assessment sums up its findings.
 */
#include "engine/textlayer/font_assessment.h"

#include <gtest/gtest.h>

namespace cw {
namespace {

// The default font counts as used, on page 1, so a test of an unused font has to change both pages
// and used. tounicode_parseable is true although no map is present, the same pair that
// tounicode_facts reports for a font without /ToUnicode.
RawFontResource raw(std::optional<std::string> subtype, std::string encoding_class) {
  return RawFontResource{.resource_ref = "document_1.font_0000",
                         .subtype = std::move(subtype),
                         .encoding_class = std::move(encoding_class),
                         .encoding_base_name = std::nullopt,
                         .unresolvable_difference_count = 0,
                         .tounicode_present = false,
                         .tounicode_parseable = true,
                         .embedded_font_program = false,
                         .symbolic = false,
                         .pages = {1},
                         .used = true};
}

// The texts are consecutive characters from '!' on, not digits: digits(3) maps 48 to an
// exclamation mark, 49 to a double quote and 50 to a hash sign. Two maps with the same first_code
// therefore agree on every code they share, whatever their lengths.
CodeMap digits(int count, int first_code = 48) {
  CodeMap map;
  for (int i = 0; i < count; ++i) map[first_code + i] = std::string(1, static_cast<char>('!' + i));
  return map;
}

// An empty optional stands for a ToUnicode entry that exists but cannot be parsed, which is a
// different case from a font without one.
RawFontResource with_tounicode(RawFontResource resource, std::optional<CodeMap> map) {
  resource.tounicode_present = true;
  resource.tounicode_parseable = map.has_value();
  resource.tounicode_map = std::move(map);
  return resource;
}

TEST(ClassifyFontMapping, Cases) {
  RawFontResource standard = raw("TrueType", "named_standard");
  standard.standard_encoding = digits(40);
  CodeMap wider = digits(50);  // agrees on the 40 shared codes, defines 10 more
  CodeMap contradicting = digits(40);
  // Code 49 was a double quote, so exactly one of the 40 shared codes now differs, and that alone
  // is enough for a conflict.
  contradicting[49] = "7";
  RawFontResource embedded = raw("Type1", "named_standard");
  embedded.standard_encoding = digits(40);
  // Both tables agree on codes 48 to 52, so comparing a five-code map gives 5 and 0 with either
  // one. Only the route name in the result shows which table was chosen.
  embedded.builtin_encoding = digits(5);
  RawFontResource builtin_only = raw("Type1", "absent");
  builtin_only.builtin_encoding = digits(5);
  // Has a parsed map and a built-in encoding, yet the expected result names no route: the
  // unresolvable differences decide first.
  RawFontResource unresolvable = with_tounicode(raw("Type1", "differences_unresolvable"), digits(5));
  unresolvable.builtin_encoding = digits(5);

  struct Case {
    const char* why;
    RawFontResource resource;
    const char* status;
    // Stays set on a conflict, to name the table that the map contradicts.
    std::optional<std::string> route;
    // "agrees" means that no contradiction was found, not that anything was compared: codes 200 to
    // 204 share nothing with 48 to 87 and still agree, with a count of 0.
    const char* comparison;
    int compared;
    int disagreeing;
  };
  const Case kCases[] = {
      {"malformed map before the subtype test", with_tounicode(raw("Type0", "unknown_name"), std::nullopt),
       "mapping_malformed", std::nullopt, "unavailable", 0, 0},
      {"composite font", with_tounicode(raw("Type0", "unknown_name"), digits(3)), "mapping_route_unsupported",
       std::nullopt, "unavailable", 0, 0},
      {"Type 3 font", raw("Type3", "absent"), "mapping_route_unsupported", std::nullopt, "unavailable", 0, 0},
      {"lower-case subtype", raw("type1", "named_standard"), "mapping_route_unsupported", std::nullopt, "unavailable", 0, 0},
      {"standard encoding alone", [&] { auto r = raw("Type1", "named_standard"); r.standard_encoding = digits(3); return r; }(),
       "standard_deterministic", "named_standard_encoding", "unavailable", 0, 0},
      {"agreeing map", with_tounicode(standard, wider), "standard_deterministic", "named_standard_encoding", "agrees", 40, 0},
      {"one contradicted code", with_tounicode(standard, contradicting), "mapping_evidence_conflict",
       "named_standard_encoding", "disagrees", 40, 1},
      {"no shared code", with_tounicode(standard, digits(5, 200)), "standard_deterministic", "named_standard_encoding",
       "agrees", 0, 0},
      {"built-in encoding preferred", with_tounicode(embedded, digits(5)), "standard_deterministic",
       "embedded_type1_builtin_encoding", "agrees", 5, 0},
      {"built-in alone is no mapping", builtin_only, "mapping_absent", std::nullopt, "unavailable", 0, 0},
      {"built-in with a standard encoding", embedded, "standard_deterministic", "embedded_type1_builtin_encoding",
       "unavailable", 0, 0},
      {"map without an independent route", with_tounicode(raw("TrueType", "absent"), digits(5)),
       "mapping_semantics_indeterminate", std::nullopt, "unavailable", 0, 0},
      {"unresolvable differences first", unresolvable, "mapping_semantics_indeterminate", std::nullopt, "unavailable", 0, 0},
      {"nothing to map by", raw("TrueType", "unknown_name"), "mapping_absent", std::nullopt, "unavailable", 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    FontMappingEvidence evidence = classify_font_mapping(c.resource);
    EXPECT_EQ(evidence.status, c.status);
    EXPECT_EQ(evidence.independent_route, c.route);
    EXPECT_EQ(evidence.comparison, c.comparison);
    EXPECT_EQ(evidence.compared_code_count, c.compared);
    EXPECT_EQ(evidence.disagreeing_code_count, c.disagreeing);
  }
}

TEST(FontFindings, DetailAndPage) {
  RawFontResource conflict = with_tounicode(raw("TrueType", "named_standard"), digits(40));
  conflict.standard_encoding = digits(40);
  (*conflict.tounicode_map)[49] = "7";
  // The finding carries one page number, and the first page listed here is the one expected.
  conflict.pages = {4, 7};
  RawFontResource missing_subtype = raw(std::nullopt, "absent");
  RawFontResource unused = raw("TrueType", "unknown_name");
  unused.pages = {};
  // The same subtype and encoding class give mapping_absent in the table above. Being unused, this
  // font still gets its evidence entry but neither blocks nor adds a finding.
  unused.used = false;
  auto [evidence, findings] = assess_fonts({conflict, missing_subtype, unused}, {5, 2, 5});
  ASSERT_EQ(evidence.size(), 3u);
  EXPECT_FALSE(is_blocking(evidence[2]));
  // Two findings come from the used fonts, in input order, and one last finding covers all
  // unattributable pages together.
  ASSERT_EQ(findings.size(), 3u);
  EXPECT_EQ(findings[0].as_text(), "font_mapping:mapping_evidence_conflict");
  EXPECT_EQ(findings[0].page_number, 4);
  EXPECT_EQ(findings[0].detail,
            "subtype=TrueType;encoding=named_standard;route=named_standard_encoding;disagreeing_codes=1;compared_codes=40");
  // A missing subtype is written as None, and the route and code counts are left out where no
  // comparison took place.
  EXPECT_EQ(findings[1].detail, "subtype=None;encoding=absent");
  EXPECT_EQ(findings[2].as_text(), "font_mapping:font_resource_unattributable");
  EXPECT_EQ(findings[2].page_number, 2);
  EXPECT_EQ(findings[2].resource_ref, std::nullopt);
  // The input 5, 2, 5 comes out sorted and without the repeat, and the lowest page becomes the
  // page number of the finding.
  EXPECT_EQ(findings[2].detail, "pages=[2, 5]");
}

TEST(FontFindings, NothingToAssess) {
  auto [evidence, findings] = assess_fonts({}, {});
  EXPECT_TRUE(evidence.empty());
  EXPECT_TRUE(findings.empty());
}

TEST(AssessmentVerdict, BlockingFollowsTheFindingsFlag) {
  ExtractionAssessment empty{.document_ref = "document_1"};
  EXPECT_EQ(empty.status(), "NO_BLOCKING_DEFECT_DETECTED");
  EXPECT_EQ(empty.reason(), std::nullopt);
  // A finding alone does not block; its own flag has to say so.
  ExtractionAssessment advisory{.document_ref = "document_1",
                                .findings = {{.category = "text_fragments", .reason = "text_fragments_split", .blocking = false}}};
  EXPECT_FALSE(advisory.blocked());
}

}  // namespace
}  // namespace cw
