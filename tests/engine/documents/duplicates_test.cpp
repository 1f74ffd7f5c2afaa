/*
 * Checks flag_duplicates, which looks for a photographed document and a native one that may be the
 * same bill. Candidates meet when group and total agree, and such a bucket counts only if it holds
 * both kinds and its total is above zero. One of each makes a strong or good pair, decided by the
 * printed dates; more than that makes an ambiguous flag for each member. photo and native build
 * the candidates, and the expected flags are compared whole, with their order and their explaining
 * sentence.
 */
#include "engine/documents/duplicates.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace cw::documents {
namespace {

// kOcr is what makes a candidate a photo. The date defaults to none printed and the group to
// batch, so candidates with equal totals meet unless a case sets them apart.
Candidate photo(std::string ref, std::string total, std::optional<std::string> date = std::nullopt,
                std::string group = "batch") {
  return Candidate{std::move(ref), std::move(group), Decimal::from_text(total), std::move(date), AcquisitionMode::kOcr};
}

// The mode can be changed because more than one kind counts as native: the 10.0 and 10.00 case
// uses kDocx.
Candidate native(std::string ref, std::string total, std::optional<std::string> date = std::nullopt,
                 std::string group = "batch", AcquisitionMode mode = AcquisitionMode::kTextLayer) {
  return Candidate{std::move(ref), std::move(group), Decimal::from_text(total), std::move(date), mode};
}

// Spelled out in full because the flags are compared with their reason text; new wording in
// flag_duplicates has to be repeated here.
const std::string kStrongWhy = "same printed total and the same printed date as a supplier document in this group";
const std::string kGoodWhy =
    "same printed total as the only supplier document in this group at that total; no printed dates to corroborate it";

// counts is the start of the sentence, up to the number of native documents: "1 photos and 2" goes
// before " supplier documents in this group". The plurals are fixed, even for one.
DuplicateFlag ambiguous(std::string ref, std::vector<std::string> partners, const std::string& counts) {
  return {std::move(ref), std::move(partners), DuplicateGrade::kAmbiguous,
          counts +
              " supplier documents in this group share this printed total; which photo matches which invoice cannot "
              "be told"};
}

TEST(FlagDuplicatesTest, PhotosAgainstNativeDocuments) {
  struct Case {
    const char* why;
    // Each entry is one record, not one document, so pic listed twice counts as 2 photos. A
    // record's partners leave out others with its own ref, while inv names pic once per record,
    // giving pic, pic. Other photos are partners too: p1 lists n1, p2 and n2.
    std::vector<Candidate> candidates;
    // Order is part of the result. A pair puts the photo first, wherever it stood in the input; an
    // ambiguous bucket keeps input order. With x1, y1, x2, y2 both x flags come before the y
    // flags, although y1 came second.
    std::vector<DuplicateFlag> flags;
  };
  // Built by hand because native sets a mode each time, and this candidate must have none.
  const Candidate undeclared{.document_ref = "inv",
                             .group = "batch",
                             .total = Decimal::from_text("52.40"),
                             .date = std::nullopt,
                             .acquisition_mode = std::nullopt};
  // Strong needs the same date on both sides. No dates, a date on one side, or 2024-03-05 against
  // 2024-03-06 give good, so a differing date lowers the grade without removing the flag.
  const std::vector<Case> cases = {
      {"no candidates", {}, {}},
      {"equal dates: strong, the photo's flag first",
       {native("inv", "100.00", "2025-03-05"), photo("pic", "100.00", "2025-03-05")},
       {{"pic", {"inv"}, DuplicateGrade::kStrong, kStrongWhy}, {"inv", {"pic"}, DuplicateGrade::kStrong, kStrongWhy}}},
      {"no printed dates: good",
       {photo("pic", "52.40"), native("inv", "52.40")},
       {{"pic", {"inv"}, DuplicateGrade::kGood, kGoodWhy}, {"inv", {"pic"}, DuplicateGrade::kGood, kGoodWhy}}},
      {"only the native prints a date: good",
       {photo("pic", "52.40"), native("inv", "52.40", "2024-03-05")},
       {{"pic", {"inv"}, DuplicateGrade::kGood, kGoodWhy}, {"inv", {"pic"}, DuplicateGrade::kGood, kGoodWhy}}},
      {"only the photo prints a date: good",
       {photo("pic", "52.40", "2024-03-05"), native("inv", "52.40")},
       {{"pic", {"inv"}, DuplicateGrade::kGood, kGoodWhy}, {"inv", {"pic"}, DuplicateGrade::kGood, kGoodWhy}}},
      {"dates that differ: good",
       {photo("pic", "52.40", "2024-03-05"), native("inv", "52.40", "2024-03-06")},
       {{"pic", {"inv"}, DuplicateGrade::kGood, kGoodWhy}, {"inv", {"pic"}, DuplicateGrade::kGood, kGoodWhy}}},
      {"totals meet by value: 10.0 and 10.00",
       {photo("pic", "10.0"), native("inv", "10.00", std::nullopt, "batch", AcquisitionMode::kDocx)},
       {{"pic", {"inv"}, DuplicateGrade::kGood, kGoodWhy}, {"inv", {"pic"}, DuplicateGrade::kGood, kGoodWhy}}},
      {"no acquisition mode is a native document",
       {photo("pic", "52.40"), undeclared},
       {{"pic", {"inv"}, DuplicateGrade::kGood, kGoodWhy}, {"inv", {"pic"}, DuplicateGrade::kGood, kGoodWhy}}},
      {"one photo and two natives: every member flagged, in candidate order",
       {native("a", "52.40"), photo("pic", "52.40"), native("b", "52.40")},
       {ambiguous("a", {"pic", "b"}, "1 photos and 2"), ambiguous("pic", {"a", "b"}, "1 photos and 2"),
        ambiguous("b", {"a", "pic"}, "1 photos and 2")}},
      {"two photos and two natives: three partners each",
       {photo("p1", "9.99"), native("n1", "9.99"), photo("p2", "9.99"), native("n2", "9.99")},
       {ambiguous("p1", {"n1", "p2", "n2"}, "2 photos and 2"), ambiguous("n1", {"p1", "p2", "n2"}, "2 photos and 2"),
        ambiguous("p2", {"p1", "n1", "n2"}, "2 photos and 2"), ambiguous("n2", {"p1", "n1", "p2"}, "2 photos and 2")}},
      {"a photo holding two records at one total: the native lists it twice",
       {photo("pic", "52.40"), photo("pic", "52.40"), native("inv", "52.40")},
       {ambiguous("pic", {"inv"}, "2 photos and 1"), ambiguous("pic", {"inv"}, "2 photos and 1"),
        ambiguous("inv", {"pic", "pic"}, "2 photos and 1")}},
      {"a native holding two records: its own other record is no partner",
       {photo("pic", "8.00"), native("two", "8.00"), native("two", "8.00")},
       {ambiguous("pic", {"two", "two"}, "1 photos and 2"), ambiguous("two", {"pic"}, "1 photos and 2"),
        ambiguous("two", {"pic"}, "1 photos and 2")}},
      {"the same total in different groups",
       {photo("pic", "52.40", std::nullopt, "job-1"), native("inv", "52.40", std::nullopt, "job-2")},
       {}},
      {"two native documents alone", {native("a", "52.40"), native("b", "52.40")}, {}},
      {"the same receipt photographed twice", {photo("a", "52.40"), photo("b", "52.40")}, {}},
      {"a total of zero or below",
       {photo("a", "0.00"), native("b", "0"), photo("c", "-5.00"), native("d", "-5.00")},
       {}},
      {"buckets in the order of their first candidate",
       {native("x1", "7.00"), photo("y1", "9.00"), photo("x2", "7.00"), native("y2", "9.00")},
       {{"x2", {"x1"}, DuplicateGrade::kGood, kGoodWhy},
        {"x1", {"x2"}, DuplicateGrade::kGood, kGoodWhy},
        {"y1", {"y2"}, DuplicateGrade::kGood, kGoodWhy},
        {"y2", {"y1"}, DuplicateGrade::kGood, kGoodWhy}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(flag_duplicates(c.candidates), c.flags);
  }
}

}  // namespace
}  // namespace cw::documents
