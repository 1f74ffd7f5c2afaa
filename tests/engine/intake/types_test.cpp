/*
 * Checks how a file's type is settled from its name and first bytes. The suffix proposes a kind,
 * the channel's accepted set may rule it out, and the leading bytes must then agree with it. One
 * table walks through the outcomes, and the remaining tests cover suffix extraction and the names
 * of kinds and refusals.
 */
#include "engine/intake/types.h"

#include <gtest/gtest.h>

#include <string>

namespace cw {
namespace {

using K = FileKind;
using R = SniffRefusal;
const std::set<FileKind> kPdfOnly = {FileKind::pdf};
// An empty set accepts no kind, whereas leaving the set out puts no limit on the kinds.
const std::set<FileKind> kNothing = {};

// The header's five characters must end within the first 1,024 bytes: 1,019 bytes of junk fit
// exactly, since 1,019 + 5 = 1,024, and 1,020 are one too many.
std::string pdf_after(std::size_t junk) { return std::string(junk, 'x') + "%PDF-1.7\n"; }

TEST(Sniff, EveryOutcomeByNameAndFirstBytes) {
  struct Case {
    const char* why;
    std::string name;
    std::string head;
    std::optional<std::set<FileKind>> accepted;
    // The kind stays set when the content is refused, as for an empty or mismatched file, and is
    // absent when the name or the channel is.
    std::optional<FileKind> kind;
    std::optional<SniffRefusal> refusal;
  };
  const std::string zip("PK\x03\x04rest", 8);
  // Archive suffixes are refused before the channel or an empty body is looked at, and an
  // unaccepted type before emptiness. The HEIF check needs 12 bytes, four of size, "ftyp" and a
  // four-letter brand, so 11 fail. Some literals are split after a hex escape because a following
  // "d" would be read as part of it.
  const Case cases[] = {
      {"upper-case suffix", "Statement.PDF", "%PDF-1.4\n", {}, K::pdf, {}},
      {"header after 300 bytes", "a.pdf", pdf_after(300), {}, K::pdf, {}},
      {"header runs past byte 1,024", "a.pdf", pdf_after(1020), {}, K::pdf, R::type_mismatch},
      {"header wholly beyond", "a.pdf", pdf_after(1100), {}, K::pdf, R::type_mismatch},
      {"header ends at byte 1,024", "a.pdf", pdf_after(1019), {}, K::pdf, {}},
      {"archive holding a PDF", "bank.zip", "%PDF-1.4", {}, {}, R::archive_refused},
      {"empty archive", "bank.zip", "", {}, {}, R::archive_refused},
      {"archive on a channel taking nothing", "bank.zip", "%PDF-", kNothing, {}, R::archive_refused},
      {"only the last suffix counts", "bank.tar.gz", "x", {}, {}, R::archive_refused},
      {"upper-case Z", "old.Z", "x", {}, {}, R::archive_refused},
      {"a PDF with an archive suffix inside", "notes.gz.pdf", "%PDF-1.4", {}, K::pdf, {}},
      {"no suffix", "README", "text", {}, {}, R::type_not_accepted},
      {"trailing dot", "scan.", "text", {}, {}, R::type_not_accepted},
      {"dot first", ".pdf", "%PDF-", {}, {}, R::type_not_accepted},
      {"kind outside the channel", "photo.jpg", "\xFF\xD8\xFF\xE0", kPdfOnly, {}, R::type_not_accepted},
      {"channel taking nothing", "a.pdf", "%PDF-", kNothing, {}, R::type_not_accepted},
      {"empty pdf", "a.pdf", "", {}, K::pdf, R::empty_file},
      {"empty unknown", "a.exe", "", {}, {}, R::type_not_accepted},
      {"docx holding a PDF", "a.docx", "%PDF-1.4", {}, K::docx, R::type_mismatch},
      {"empty-zip xlsx", "a.xlsx", std::string("PK\x05\x06", 4) + std::string(18, '\0'), {}, K::xlsx, R::type_mismatch},
      {"xlsx zip", "a.xlsx", zip, {}, K::xlsx, {}},
      {"heif brand mif1", "a.heif", std::string("\0\0\0\x18", 4) + "ftypmif1", {}, K::heic, {}},
      {"heic brand heic", "a.heic", std::string("\0\0\0\x18", 4) + "ftypheic", {}, K::heic, {}},
      {"heif unknown brand", "a.heif", std::string("\0\0\0\x18", 4) + "ftypavif", {}, K::heic, R::type_mismatch},
      {"heif 11 bytes", "a.heif", std::string("\0\0\0\x18", 4) + "ftypmif", {}, K::heic, R::type_mismatch},
      {"UTF-16 csv", "a.csv", std::string("\xFF\xFE" "d\0a\0t\0e\0", 10), {}, K::csv, R::type_mismatch},
      {"BOM csv", "a.csv", "\xEF\xBB\xBF" "date,amount\n", {}, K::csv, {}},
      {"csv starting FF D8", "a.csv", "\xFF\xD8 not text", {}, K::csv, R::type_mismatch},
      {"csv starting %PDF-", "a.csv", "%PDF-1.4", {}, K::csv, R::type_mismatch},
      {"csv starting zip", "a.csv", zip, {}, K::csv, R::type_mismatch},
      {"windows path", "C:\\Users\\me\\Scan.JPG", "\xFF\xD8\xFF\xE1", {}, K::jpeg, {}},
      {"jpeg bad third byte", "a.jpg", std::string("\xFF\xD8\0", 3), {}, K::jpeg, R::type_mismatch},
      {"png", "a.png", std::string("\x89PNG\r\n\x1a\n", 8), {}, K::png, {}},
      {"png short signature", "a.png", "\x89PNG", {}, K::png, R::type_mismatch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Sniffed sniffed = sniff(c.name, c.head, c.accepted);
    EXPECT_EQ(sniffed.kind, c.kind);
    EXPECT_EQ(sniffed.refusal, c.refusal);
    // Acceptance must mean exactly that there is no refusal, whatever the kind says.
    EXPECT_EQ(sniffed.accepted(), !c.refusal.has_value());
  }
}

// Both slash styles separate folders, and the suffix comes from the last component in lower case.
// A trailing slash is dropped first, so "x/y.CSV/" still gives ".csv". A dot at the very start or
// end makes no suffix.
TEST(Sniff, SuffixOfReadsPathsEitherWay) {
  const std::pair<std::string, std::string> cases[] = {
      {"Statement.PDF", ".pdf"}, {"C:\\Users\\me\\Scan.JPG", ".jpg"}, {"dir.v2/README", ""},
      {"a/b.tar.gz", ".gz"},     {"scan.", ""},                       {".pdf", ""},
      {"folder/", ""},           {"x/y.CSV/", ".csv"},                {"", ""},
      {std::string("bad\xFF.PDF"), ".pdf"},
  };
  for (const auto& [name, suffix] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(suffix_of(name), suffix);
  }
  // Bytes that are not text never throw.
  EXPECT_NO_THROW(sniff(std::string("\xC3(.p\xFF", 6), std::string("\0\0", 2)));
}

// The kinds are listed by hand, so a new one has to be added here to be covered.
TEST(Sniff, KindNamesRoundTrip) {
  for (const auto kind : {K::pdf, K::csv, K::xlsx, K::docx, K::jpeg, K::png, K::heic}) {
    EXPECT_EQ(file_kind_from_name(file_kind_name(kind)), kind);
  }
  // The round trip would also pass if both directions changed together, so one name of each sort
  // is pinned as text.
  EXPECT_EQ(file_kind_name(K::jpeg), "jpeg");
  EXPECT_EQ(sniff_refusal_name(R::type_mismatch), "type_mismatch");
}

}  // namespace
}  // namespace cw
