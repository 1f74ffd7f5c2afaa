/*
 * Checks the readers that take facts out of a PDF font dictionary: its encoding, its ToUnicode
 * entry and its embedded font program. Glyph name resolution is tested first because the encoding
 * cases build on it: a /Differences entry is usable only if its name gives text. The encoding
 * tests then check the class, base name and failure count in a table, and the contents of the
 * resulting map separately. The dictionaries are parsed from short strings, so no PDF file is
 * needed.
 */
#include "engine/textlayer/font_audit.h"

#include <qpdf/QPDF.hh>

#include <gtest/gtest.h>

#include "engine/textlayer/glyph_names.h"

namespace cw {
namespace {

// Parsing without a QPDF object does not allow indirect references, so these dictionaries hold
// direct values only, and a font program appears as the plain integer 1.
QPDFObjectHandle dictionary(const std::string& text) { return QPDFObjectHandle::parse(text); }

TEST(GlyphNames, TheRuleWithoutTheList) {
  EXPECT_EQ(glyph_name_text("uni20AC"), "\xE2\x82\xAC");
  EXPECT_EQ(glyph_name_text("uni20ac"), "\xE2\x82\xAC");
  // After "uni" the digits are read in groups of four, here 0041 and 0042, so one name can give
  // several characters.
  EXPECT_EQ(glyph_name_text("uni00410042"), "AB");
  // The "u" form holds a single code point and can go beyond four digits, which gives a four-byte
  // UTF-8 text here.
  EXPECT_EQ(glyph_name_text("u1F600"), "\xF0\x9F\x98\x80");
  // The part from the period on is a variant suffix and adds no text.
  EXPECT_EQ(glyph_name_text("uni0041.swash"), "A");
  // An underscore joins components that are resolved one by one and then concatenated.
  EXPECT_EQ(glyph_name_text("uni0041_uni0042"), "AB");
  EXPECT_EQ(glyph_name_text("f_f_i"), "ffi");
  // Names from the part of the glyph list this build carries.
  EXPECT_EQ(glyph_name_text("hyphen"), "-");
  EXPECT_EQ(glyph_name_text("Euro"), "\xE2\x82\xAC");
  EXPECT_EQ(glyph_name_text("Scaron"), "\xC5\xA0");
  // Each of these must give no value rather than a guess. D800 is a surrogate, 110000 lies above
  // the last code point 10FFFF, and uni004 has three digits where four are needed.
  for (const char* name : {"g123", "c65", ".notdef", "uniD800", "u110000", "uni004", ""}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(glyph_name_text(name), std::nullopt);
  }
}

TEST(EncodingFacts, Cases) {
  struct Case {
    const char* why;
    const char* font;
    const char* encoding_class;
    // The base name is reported even when the encoding cannot be followed, as with Identity-H or
    // Custom.
    std::optional<std::string> base;
    // Counts the /Differences entries that give no text, a string entry among them. An unknown
    // base is decided earlier: /g1 and /g2 over Custom leave the count at 0.
    int unresolvable;
    // True only for named_standard and standard_with_differences. A single unresolvable name drops
    // the whole map, even if its neighbours resolve.
    bool has_map;
  };
  // Without /BaseEncoding the result depends on the font program: an embedded one makes the
  // encoding absent, because its own table is not known here, while without one StandardEncoding
  // is the base.
  const Case kCases[] = {
      {"no encoding", "<< /Subtype /Type1 >>", "absent", std::nullopt, 0, false},
      {"null encoding", "<< /Subtype /Type1 /Encoding null >>", "absent", std::nullopt, 0, false},
      {"standard name", "<< /Subtype /Type1 /Encoding /WinAnsiEncoding >>", "named_standard", "WinAnsiEncoding", 0, true},
      {"composite name", "<< /Subtype /Type0 /Encoding /Identity-H >>", "unknown_name", "Identity-H", 0, false},
      {"differences on WinAnsi", "<< /Encoding << /BaseEncoding /WinAnsiEncoding /Differences [65 /uni20AC /uni2022] >> >>",
       "standard_with_differences", "WinAnsiEncoding", 0, true},
      {"base only", "<< /Encoding << /BaseEncoding /WinAnsiEncoding >> >>", "standard_with_differences", "WinAnsiEncoding", 0,
       true},
      {"no base over an embedded program",
       "<< /Encoding << /Differences [65 /uni0041] >> /FontDescriptor << /FontFile2 1 >> >>", "absent", std::nullopt, 0,
       false},
      {"unresolvable name", "<< /Encoding << /BaseEncoding /WinAnsiEncoding /Differences [65 /uni0041 /g12 /uni0042] >> >>",
       "differences_unresolvable", "WinAnsiEncoding", 1, false},
      {"notdef", "<< /Encoding << /BaseEncoding /WinAnsiEncoding /Differences [32 /.notdef] >> >>",
       "differences_unresolvable", "WinAnsiEncoding", 1, false},
      {"a string entry", "<< /Encoding << /BaseEncoding /WinAnsiEncoding /Differences [32 (x) /uni0042] >> >>",
       "differences_unresolvable", "WinAnsiEncoding", 1, false},
      {"unknown base", "<< /Encoding << /BaseEncoding /Custom /Differences [65 /g1 /g2] >> >>", "unknown_name", "Custom", 0,
       false},
      // Every name of the Adobe Glyph List resolves, the everyday punctuation too.
      {"glyph list names",
       "<< /Encoding << /BaseEncoding /WinAnsiEncoding /Differences [32 /space /quotesingle /bullet /ellipsis /endash] >> >>",
       "standard_with_differences", "WinAnsiEncoding", 0, true},
      {"standard name", "<< /Encoding /StandardEncoding >>", "named_standard", "StandardEncoding", 0, true},
      {"implicit standard base", "<< /Encoding << /Differences [65 /uni0041] >> >>", "standard_with_differences",
       "StandardEncoding", 0, true},
      // This build carries no MacExpertEncoding table (no source on the machine): that
      // name is no followable route, never an empty table.
      {"expert name without its table", "<< /Encoding /MacExpertEncoding >>", "unknown_name", "MacExpertEncoding", 0,
       false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    EncodingFacts facts = encoding_facts(dictionary(c.font));
    EXPECT_EQ(facts.encoding_class, c.encoding_class);
    EXPECT_EQ(facts.base_name, c.base);
    EXPECT_EQ(facts.unresolvable_count, c.unresolvable);
    EXPECT_EQ(facts.standard_map.has_value(), c.has_map);
  }
}

TEST(EncodingFacts, MapsTheTableAndAppliesDifferences) {
  EncodingFacts named = encoding_facts(dictionary("<< /Encoding /WinAnsiEncoding >>"));
  EXPECT_EQ(named.standard_map->at(128), "\xE2\x82\xAC");  // Euro
  // A number sets the next code and each name advances it by one. Here 65 gets the euro sign and
  // 66 a bullet, then the real number 66.0 moves back to 66 and "C" replaces the bullet.
  EncodingFacts differences = encoding_facts(
      dictionary("<< /Encoding << /BaseEncoding /WinAnsiEncoding /Differences [65 /uni20AC /uni2022 66.0 /uni0043] >> >>"));
  EXPECT_EQ(differences.standard_map->at(65), "\xE2\x82\xAC");
  EXPECT_EQ(differences.standard_map->at(66), "C");
  EXPECT_EQ(differences.standard_map->at(67), "C");  // untouched table entry
  // With no leading number the codes start at 0.
  EncodingFacts from_zero = encoding_facts(dictionary("<< /Encoding << /BaseEncoding /WinAnsiEncoding /Differences [/uni0041 /uni0042] >> >>"));
  EXPECT_EQ(from_zero.standard_map->at(0), "A");
  EXPECT_EQ(from_zero.standard_map->at(1), "B");
}

// A wrong entry inside the array only makes the encoding unresolvable, but a /Differences value
// that is no array at all stops the audit with an exception.
TEST(EncodingFacts, DifferencesGivenAsANameFailTheAudit) {
  EXPECT_THROW(encoding_facts(dictionary("<< /Encoding << /BaseEncoding /WinAnsiEncoding /Differences /Oops >> >>")),
               FontAuditError);
}

TEST(ToUnicodeFacts, PresenceAndParseability) {
  ToUnicodeFacts none = tounicode_facts(dictionary("<< /Subtype /Type1 >>"));
  EXPECT_FALSE(none.present);
  // Absence is not a parse failure, so a caller has to look at present before it reads anything
  // into parseable.
  EXPECT_TRUE(none.parseable);
  // A name in place of a stream counts as present but gives no map.
  ToUnicodeFacts named = tounicode_facts(dictionary("<< /ToUnicode /Identity-H >>"));
  EXPECT_TRUE(named.present);
  EXPECT_FALSE(named.parseable);
  EXPECT_EQ(named.map, std::nullopt);
}

TEST(BuiltinEncoding, ClearTextAssignments) {
  auto assignments = type1_encoding_assignments(
      "%!PS-AdobeFont-1.0: Test\n/Encoding 256 array\n0 1 255 {1 index exch /.notdef put} for\n"
      "dup 65 /B put\ndup 66 /uni0043 put\ndup 65 /C put\nreadonly def\ncurrentfile eexec\n");
  // Repeated codes are kept in file order, so 65 appears twice and it is left to the caller to let
  // the later "C" win. The loop that fills the array with .notdef adds no assignment.
  ASSERT_EQ(assignments.size(), 3u);
  EXPECT_EQ(assignments[0], (std::pair<std::int64_t, std::string>{65, "B"}));
  EXPECT_EQ(assignments[2], (std::pair<std::int64_t, std::string>{65, "C"}));
  EXPECT_TRUE(type1_encoding_assignments("/Encoding StandardEncoding def\n").empty());
}

TEST(FontFlags, SymbolicAndEmbedded) {
  // The key being there is enough, since the value is only an integer. The same dictionary gives
  // no built-in encoding below, as there is no program to read.
  EXPECT_TRUE(has_embedded_program(dictionary("<< /FontDescriptor << /FontFile3 1 >> >>")));
  EXPECT_FALSE(has_embedded_program(dictionary("<< /FontDescriptor null >>")));
  EXPECT_EQ(builtin_encoding(dictionary("<< /FontDescriptor << /FontFile3 1 >> >>")), std::nullopt);
}

}  // namespace
}  // namespace cw
