#include "engine/documents/duplicates.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace cw::documents {
namespace {

Candidate photo(std::string ref, std::string total, std::optional<std::string> date = std::nullopt,
                std::string group = "batch") {
  return Candidate{std::move(ref), std::move(group), Decimal::from_text(total), std::move(date), AcquisitionMode::kOcr};
}

Candidate native(std::string ref, std::string total, std::optional<std::string> date = std::nullopt,
                 std::string group = "batch", AcquisitionMode mode = AcquisitionMode::kTextLayer) {
  return Candidate{std::move(ref), std::move(group), Decimal::from_text(total), std::move(date), mode};
}

const std::string kStrongWhy = "same printed total and the same printed date as a supplier document in this group";
const std::string kGoodWhy =
    "same printed total as the only supplier document in this group at that total; no printed dates to corroborate it";

TEST(FlagDuplicatesTest, PhotosAgainstNativeDocuments) {
  struct Case {
    const char* why;
    std::vector<Candidate> candidates;
    std::vector<DuplicateFlag> flags;
  };
  const std::vector<Case> cases = {
      {"equal dates: strong, the photo's flag first",
       {native("inv", "52.40", "2024-03-05"), photo("pic", "52.40", "2024-03-05")},
       {{"pic", {"inv"}, DuplicateGrade::kStrong, kStrongWhy}, {"inv", {"pic"}, DuplicateGrade::kStrong, kStrongWhy}}},
      {"no printed dates: good",
       {photo("pic", "52.40"), native("inv", "52.40")},
       {{"pic", {"inv"}, DuplicateGrade::kGood, kGoodWhy}, {"inv", {"pic"}, DuplicateGrade::kGood, kGoodWhy}}},
      {"only the native prints a date: good",
       {photo("pic", "52.40"), native("inv", "52.40", "2024-03-05")},
       {{"pic", {"inv"}, DuplicateGrade::kGood, kGoodWhy}, {"inv", {"pic"}, DuplicateGrade::kGood, kGoodWhy}}},
      {"dates that differ: good",
       {photo("pic", "52.40", "2024-03-05"), native("inv", "52.40", "2024-03-06")},
       {{"pic", {"inv"}, DuplicateGrade::kGood, kGoodWhy}, {"inv", {"pic"}, DuplicateGrade::kGood, kGoodWhy}}},
      {"totals meet by value: 10.0 and 10.00",
       {photo("pic", "10.0"), native("inv", "10.00", std::nullopt, "batch", AcquisitionMode::kDocx)},
       {{"pic", {"inv"}, DuplicateGrade::kGood, kGoodWhy}, {"inv", {"pic"}, DuplicateGrade::kGood, kGoodWhy}}},
      {"two photos and one native: ambiguous, one flag each in candidate order",
       {photo("p1", "52.40"), native("inv", "52.40"), photo("p2", "52.40")},
       {{"p1",
         {"inv", "p2"},
         DuplicateGrade::kAmbiguous,
         "2 photos and 1 supplier documents in this group share this printed total; which photo matches which invoice "
         "cannot be told"},
        {"inv",
         {"p1", "p2"},
         DuplicateGrade::kAmbiguous,
         "2 photos and 1 supplier documents in this group share this printed total; which photo matches which invoice "
         "cannot be told"},
        {"p2",
         {"p1", "inv"},
         DuplicateGrade::kAmbiguous,
         "2 photos and 1 supplier documents in this group share this printed total; which photo matches which invoice "
         "cannot be told"}}},
      {"a document's own other records are no partners of it",
       {photo("pic", "8.00"), native("two", "8.00"), native("two", "8.00")},
       {{"pic",
         {"two", "two"},
         DuplicateGrade::kAmbiguous,
         "1 photos and 2 supplier documents in this group share this printed total; which photo matches which invoice "
         "cannot be told"},
        {"two",
         {"pic"},
         DuplicateGrade::kAmbiguous,
         "1 photos and 2 supplier documents in this group share this printed total; which photo matches which invoice "
         "cannot be told"},
        {"two",
         {"pic"},
         DuplicateGrade::kAmbiguous,
         "1 photos and 2 supplier documents in this group share this printed total; which photo matches which invoice "
         "cannot be told"}}},
      {"the same total in different groups",
       {photo("pic", "52.40", std::nullopt, "job-1"), native("inv", "52.40", std::nullopt, "job-2")},
       {}},
      {"two native documents alone", {native("a", "52.40"), native("b", "52.40")}, {}},
      {"two photos alone", {photo("a", "52.40"), photo("b", "52.40")}, {}},
      {"a total of zero or below",
       {photo("a", "0.00"), native("b", "0.00"), photo("c", "-5.00"), native("d", "-5.00")},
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
