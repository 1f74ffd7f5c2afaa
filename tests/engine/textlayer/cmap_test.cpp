/*
 * Feeds small CMap programs, written as strings, to two parsers and checks the maps that come out.
 * ToUnicode programs are judged by their code-to-text map; encoding programs mainly through
 * decode_codes, which cuts a byte string into codes and gives each a CID. Indexing the CID ranges
 * is a separate step between parsing and decoding, and decoding is tried both with and without it.
 */
#include "engine/textlayer/cmap.h"

#include <gtest/gtest.h>

namespace cw {
namespace {

TEST(ToUnicodeCMap, CodesAreBigEndianValuesAndDestinationsUtf16) {
  CodeMap map = parse_tounicode_cmap(
      "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
      "2 beginbfchar <41> <0042> <0043> <D83DDE00> endbfchar\n"
      "2 beginbfrange <0050> <0052> <0061> <0060> <0061> [<0066006C> <0078>] endbfrange\n"
      "endcmap end end");
  EXPECT_EQ(map.at(65), "B");
  // D83D DE00 is the UTF-16 surrogate pair for U+1F600, so the two units must become one four-byte
  // UTF-8 character.
  EXPECT_EQ(map.at(67), "\xF0\x9F\x98\x80");
  EXPECT_EQ(map.at(0x50), "a");
  EXPECT_EQ(map.at(0x52), "c");  // the last byte of the destination counts up
  EXPECT_EQ(map.at(0x60), "fl");
  EXPECT_EQ(map.at(0x61), "x");
  EXPECT_EQ(map.size(), 7u);
}

TEST(ToUnicodeCMap, EmptyOrUnrecognisedYieldsNothing) {
  EXPECT_TRUE(parse_tounicode_cmap("").empty());
  EXPECT_TRUE(parse_tounicode_cmap("begincmap 1 begincodespacerange <00> <FF> endcodespacerange endcmap").empty());
  EXPECT_TRUE(parse_tounicode_cmap("\x89PNG binary").empty());
}

TEST(ToUnicodeCMap, HostileRangesAreRefused) {
  EXPECT_THROW(parse_tounicode_cmap("1 beginbfrange <00000000> <FFFFFFFF> <0000> endbfrange"), CMapTooLarge);
  // 0x0000 to 0xFFFF is 65536 codes, the full two-byte span, and has to stay within the limit.
  EXPECT_NO_THROW(parse_tounicode_cmap("1 beginbfrange <0000> <FFFF> <0000> endbfrange"));
}

TEST(EncodingCMap, MixedWidthCodespaces) {
  EncodingCMap cmap = parse_encoding_cmap(
      "/WMode 1 def\n2 begincodespacerange <00> <80> <8140> <FFFF> endcodespacerange\n"
      "1 begincidrange <8140> <8142> 100 endcidrange\n1 begincidchar <41> 7 endcidchar");
  EXPECT_TRUE(cmap.vertical);
  std::vector<DecodedCode> codes = decode_codes(cmap, std::string("\x41\x81\x41\x20", 4));
  ASSERT_EQ(codes.size(), 3u);
  // 0x41 lies in the one-byte codespace; 0x81 does not, so it takes the next byte and becomes
  // 0x8141, whose CID is 100 + 1.
  EXPECT_EQ(codes[0].code, 0x41u);
  EXPECT_EQ(codes[0].cid, 7u);
  EXPECT_EQ(codes[1].code, 0x8141u);
  EXPECT_EQ(codes[1].cid, 101u);
  EXPECT_EQ(codes[2].cid, 0u);  // inside a codespace, mapped by no range
}

TEST(EncodingCMap, IndexedLookupAgreesAndOverlapsKeepFileOrder) {
  EncodingCMap disjoint = parse_encoding_cmap(
      "1 begincodespacerange <00> <FF> endcodespacerange\n"
      "2 begincidrange <80> <8F> 200 <10> <1F> 100 endcidrange");
  index_cid_ranges(disjoint);
  EXPECT_TRUE(disjoint.cids_sorted);
  std::vector<DecodedCode> codes = decode_codes(disjoint, "\x12\x85\x50");
  EXPECT_EQ(codes[0].cid, 102u);
  EXPECT_EQ(codes[1].cid, 205u);
  EXPECT_EQ(codes[2].cid, 0u);
  EncodingCMap overlapping = parse_encoding_cmap(
      "1 begincodespacerange <00> <FF> endcodespacerange\n"
      "1 begincidrange <10> <1F> 100 endcidrange 1 begincidchar <12> 7 endcidchar");
  index_cid_ranges(overlapping);
  EXPECT_FALSE(overlapping.cids_sorted);
  // The range alone would give 100 + 2 = 102; the later cidchar wins, which is why overlapping
  // entries are left unsorted.
  EXPECT_EQ(decode_codes(overlapping, "\x12")[0].cid, 7u);
}

TEST(EncodingCMap, IdentityIsTwoByteCodesAsCids) {
  // The explicit length is needed: the first byte is zero and would end a C string.
  std::vector<DecodedCode> codes = decode_codes(identity_cmap(false), std::string("\x00\x41\x12\x34\x05", 5));
  ASSERT_EQ(codes.size(), 3u);
  EXPECT_EQ(codes[1].cid, 0x1234u);
  EXPECT_EQ(codes[2].code, 0x05u);  // a trailing odd byte is one short code
}

}  // namespace
}  // namespace cw
