/*
 * Pins how GST/HST registration numbers are found in printed lines, compared and check-digit
 * tested. Tables of lines go through read_registration, which binds at most one number and reports
 * findings, and through printed_registrations, which lists what is printed without judging it. The
 * remaining tests cover the text helpers: same_registration, business_number and luhn_valid. In
 * the samples 123456782 and 987654324 hold their check digit and 123456789 does not, so a changed
 * result can be traced to the digit or to the form around it.
 */
#include "engine/documents/registration.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace cw::documents {
namespace {

using F = RegistrationFinding;

// number is the normalised form and raw the text as it was printed, so "123-456-782-RT-0001" is
// expected as 123456782RT0001 with its dashes kept in raw. Empty optionals mean that nothing may
// be bound. findings are compared in order.
struct ReadCase {
  std::vector<std::string> lines;
  std::optional<std::string> number;
  std::optional<std::size_t> line_index;
  std::optional<std::string> raw;
  std::vector<F> findings;
};

TEST(ReadRegistrationTest, PrintedNumbersBindExactlyOnce) {
  const auto none = std::nullopt;
  // A number with its RT account wins over a bare one, even when the bare one is printed first. A
  // repeat binds to its first line, while two different numbers bind nothing, even if just the
  // account differs. Findings have a fixed order, not the printed one: the failing 123456789
  // stands before the RP number in its row, yet kOtherProgram is listed first. Two failing numbers
  // give one finding. A tenth digit, a letter in front or a fifth account digit makes the text no
  // number at all, with no finding.
  const std::vector<ReadCase> cases = {
      {{}, none, none, none, {}},
      {{"Invoice", "GST/HST 123456782 RT0001"}, "123456782RT0001", 1, "123456782 RT0001", {}},
      {{"123-456-782-RT-0001"}, "123456782RT0001", 0, "123-456-782-RT-0001", {}},
      {{"123456782 rt0001"}, "123456782RT0001", 0, "123456782 rt0001", {}},
      {{"GST # 123456782"}, "123456782", 0, "GST # 123456782", {F::kNoProgram}},
      {{"G.S.T./H.S.T. Reg. No.: 123 456 782"}, "123456782", 0, "G.S.T./H.S.T. Reg. No.: 123 456 782", {F::kNoProgram}},
      {{"GST123456782"}, "123456782", 0, "GST123456782", {F::kNoProgram}},
      {{"123456782 RP0001"}, none, none, none, {F::kOtherProgram}},
      {{"Business No. 123456782 RP0001"}, none, none, none, {F::kOtherProgram}},
      {{"123456789 RT0001"}, none, none, none, {F::kCheckDigitFails}},
      {{"GST # 123456789"}, none, none, none, {F::kCheckDigitFails}},
      {{"GST # 123456782", "123456782 RT0001"}, "123456782RT0001", 1, "123456782 RT0001", {}},
      {{"123456782 RT0001 GST # 123456782"}, "123456782RT0001", 0, "123456782 RT0001", {}},
      {{"123456782 RT0001", "Total", "123456782 RT0001"}, "123456782RT0001", 0, "123456782 RT0001", {}},
      {{"123456782 RT0001", "GST: 987654324 RT0001"}, none, none, none, {F::kAmbiguousNumber}},
      {{"123456782 RT0001", "123456782 RT0002"}, none, none, none, {F::kAmbiguousNumber}},
      {{"BN 123456782", "BN 987654324"}, none, none, none, {F::kAmbiguousNumber}},
      {{"HST Registration Number 123456782", "123456782 RP0001"},
       "123456782",
       0,
       "HST Registration Number 123456782",
       {F::kOtherProgram, F::kNoProgram}},
      {{"GST reg 123456782", "123456789RT0001"},
       "123456782",
       0,
       "GST reg 123456782",
       {F::kCheckDigitFails, F::kNoProgram}},
      {{"123456782 RT0001", "123456789 RT0001", "123456789 RT0002"},
       "123456782RT0001",
       0,
       "123456782 RT0001",
       {F::kCheckDigitFails}},
      {{"GST # 123456789 and 987654324 RP0001"}, none, none, none, {F::kOtherProgram, F::kCheckDigitFails}},
      {{"GST # 000000000"}, "000000000", 0, "GST # 000000000", {F::kNoProgram}},
      {{"GST number is 123456782"}, none, none, none, {}},
      {{"GST 1234567820"}, none, none, none, {}},
      {{"A123456782RT0001"}, none, none, none, {}},
      {{"123456782RT00012"}, none, none, none, {}},
      {{"123456782 - RT0001"}, none, none, none, {}},
  };
  for (const ReadCase& c : cases) {
    const NumberRead read = read_registration(c.lines);
    // Names the failing row by its first line. The guard is needed because front() on an empty
    // vector is undefined.
    const std::string what = c.lines.empty() ? "no lines" : c.lines.front();
    EXPECT_EQ(read.number, c.number) << what;
    EXPECT_EQ(read.line_index, c.line_index) << what;
    EXPECT_EQ(read.raw, c.raw) << what;
    EXPECT_EQ(read.findings, c.findings) << what;
  }
}

// What tells one supplier's pages from another's: every number printed, its check digit
// holding or not, each once.
TEST(PrintedRegistrationsTest, EveryNumberPrintedWhetherOrNotItsCheckDigitHolds) {
  // Unlike read_registration, nothing here is dropped for a failing check digit or for standing
  // beside a fuller form. Duplicates are judged after normalising, so the dashed and the spaced
  // spelling count once, while the bare number and its RT form stay two entries. The order is that
  // of printing, and an RP number is left out.
  const struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> printed;
  } cases[] = {
      {{}, {}},
      {{"GST/HST Reg. No. 123456789 RT0001"}, {"123456789RT0001"}},
      {{"GST # 123 456 789"}, {"123456789"}},
      {{"GST # 123456782", "123-456-782-RT-0001", "123456782 RT0001"}, {"123456782", "123456782RT0001"}},
      {{"123456782 RT0001 GST # 123456782"}, {"123456782RT0001", "123456782"}},
      {{"123456782 RP0001"}, {}},
      {{"GST number is 123456782"}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(printed_registrations(c.lines), c.printed) << (c.lines.empty() ? "no lines" : c.lines.front());
  }
}

TEST(ReadRegistrationTest, DigitsOfAnotherScriptStayAsPrintedAndAreCheckedByValue) {
  // ١٢٣٤٥٦٧٨٢ is 123456782 in Arabic-Indic digits.
  const std::string arabic = "\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0662";
  // The digits keep their script in the result, and the space before RT is dropped as it is for
  // ASCII digits.
  const NumberRead full = read_registration({arabic + " RT0001"});
  EXPECT_EQ(full.number, arabic + "RT0001");
  EXPECT_TRUE(full.findings.empty());
  const NumberRead labelled = read_registration({"GST # " + arabic});
  EXPECT_EQ(labelled.number, arabic);
  EXPECT_EQ(labelled.findings, std::vector<F>{F::kNoProgram});
  // The same digits ending in 9 fail the check.
  const std::string failing = "\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669";
  EXPECT_EQ(read_registration({"GST # " + failing}).findings, std::vector<F>{F::kCheckDigitFails});
  // Each of these digits takes two bytes in UTF-8, so the nine of them fill eighteen. The number
  // has to be cut by characters, since nine bytes would end in the middle of the fifth digit.
  EXPECT_EQ(business_number(arabic + "RT0001"), arabic);
  EXPECT_TRUE(same_registration(arabic, arabic + "RT0001"));
  // The digit values agree but the text does not, and the comparison goes by text.
  EXPECT_FALSE(same_registration(arabic + "RT0001", "123456782RT0001"));
}

// A bare business number matches the same number with an account, but two full forms must agree in
// the account as well. Case counts: lower-case rt is a mismatch here, although read_registration
// turns it into upper case, so callers should compare normalised forms.
TEST(SameRegistrationTest, OneBusinessNumberAndOneProgramAccount) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"123456782", "123456782RT0001", true},
      {"123456782RT0001", "123456782RT0001", true},
      {"123456782", "123456782", true},
      {"123456782RT0001", "123456782RT0002", false},
      {"123456782RT0001", "987654324RT0001", false},
      {"123456782RT0001", "123456782rt0001", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(same_registration(c.a, c.b), c.same) << c.a << " " << c.b;
    // The swapped call holds the comparison to be symmetric, whichever side carries the account.
    EXPECT_EQ(same_registration(c.b, c.a), c.same) << c.b << " " << c.a;
  }
}

TEST(SameRegistrationTest, BusinessNumberAndCheckDigit) {
  EXPECT_EQ(business_number("123456782RT0001"), "123456782");
  // Text shorter than nine digits comes back whole instead of failing.
  EXPECT_EQ(business_number("12345"), "12345");
  EXPECT_EQ(business_number(""), "");
  // An empty sum is 0, which divides by ten, so empty text needs a rule of its own to be refused.
  EXPECT_FALSE(luhn_valid(""));
  // From the right, doubling every second digit and adding the digits of each product:
  // 2+7+7+3+5+8+3+4+1 is 40, which divides by ten. Ending in 9 the sum is 47 and fails.
  EXPECT_TRUE(luhn_valid("123456782"));
  EXPECT_FALSE(luhn_valid("123456789"));
  EXPECT_TRUE(luhn_valid("000000000"));
  EXPECT_FALSE(luhn_valid("12345678a"));
  // Spaces are not skipped, so a printed number has to be stripped of them first.
  EXPECT_FALSE(luhn_valid("123 456 782"));
  // Eleven digits with a sum of 70: the length of nine is not part of this check.
  EXPECT_TRUE(luhn_valid("79927398713"));
}

}  // namespace
}  // namespace cw::documents
