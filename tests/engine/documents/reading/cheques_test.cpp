/*
 * Runs tables of literal inputs through the steps that tie a cheque image to a statement row.
 * caption_lines gathers the words just above an image into lines, read_caption takes a number and
 * an amount from such a line, row_numbers collects the numbers a row description prints, and link
 * joins the two sides. Numbers are expected without leading zeros on both sides, which is what
 * lets a caption's #000000000226 meet a row's CHQ 226.
 */
#include "engine/documents/reading/cheques.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace cw::documents::cheques {
namespace {

Decimal dec(std::string_view text) { return Decimal::from_text(text); }

TEST(ChequeCaptionTest, ReadTable) {
  struct Case {
    std::string caption;
    std::optional<std::string> number;
    std::optional<std::string> amount;
  };
  // An amount counts when exactly one follows the number: 12.00 13.00 after it gives none, and so
  // does 12.00 in front of it. The first cheque number wins, and a minus sign or brackets are
  // dropped from the amount. The length limit applies after leading zeros go, so 000123456789012
  // passes with twelve digits while 1234567890123 is refused with thirteen.
  const std::vector<Case> cases = {
      {"Cheque #000000000226  $1,581.28", "226", "1581.28"},
      {"CHEQUE # 226", "226", std::nullopt},
      {"check#226 12.00 13.00", "226", std::nullopt},
      {"12.00 Cheque 226", "226", std::nullopt},
      {"Cheque 226 Cheque 227 5.00", "226", "5.00"},
      {"Cheque 226 (5.00)", "226", "5.00"},
      {"Cheque 226 -5.00", "226", "5.00"},
      {"Cheque: 226", std::nullopt, std::nullopt},
      {"Cheque. 226", std::nullopt, std::nullopt},
      {"Cheque no 226", std::nullopt, std::nullopt},
      {"Chq 226", std::nullopt, std::nullopt},
      {"Cheques 226", std::nullopt, std::nullopt},
      {"xcheque 226", std::nullopt, std::nullopt},
      {"Cheque ## 226", std::nullopt, std::nullopt},
      {"Cheque 000123456789012", "123456789012", std::nullopt},
      {"Cheque 1234567890123", std::nullopt, std::nullopt},
      {"Cheque #0000", "0", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<Caption> read = read_caption(c.caption);
    // Must stop the test on a mismatch, because the lines below dereference both optionals.
    ASSERT_EQ(read.has_value(), c.number.has_value()) << c.caption;
    if (!read) continue;
    EXPECT_EQ(read->number, *c.number) << c.caption;
    EXPECT_EQ(read->amount, c.amount ? std::optional<Decimal>(dec(*c.amount)) : std::nullopt) << c.caption;
  }
}

// Coordinates grow upwards, so y0 is the word's lower edge. A word at x 60 with width 30 ends at
// 90, exactly 10 left of the image.
BandWord word(std::string text, double x0, double y0, double width = 30) {
  return BandWord{std::move(text), x0, y0, x0 + width, y0 + 8};
}

// The image spans x 100 to 300, top edge at 500.
const ImageBox kImage{.page = 1, .x0 = 100, .y0 = 350, .x1 = 300, .y1 = 500};

TEST(ChequeCaptionTest, BandTable) {
  struct Case {
    std::string name;
    std::vector<BandWord> words;
    std::vector<std::string> lines;
  };
  // The limits are inclusive: a lower edge from 500 to 515, and at most 10 beyond either side. In
  // the tolerance case the line starts with a at 510; b at 508.5 is 1.5 below and joins, while c
  // at 507 is 3 below a and starts a new line, although it is just 1.5 below b.
  const std::vector<Case> cases = {
      {"on the top edge", {word("a", 120, 500)}, {"a"}},
      {"15.00 above", {word("a", 120, 515)}, {"a"}},
      {"15.01 above", {word("a", 120, 515.01)}, {}},
      {"reaching into the image", {word("a", 120, 499.99)}, {}},
      {"right edge exactly 10 left of the image", {word("a", 60, 505, 30)}, {"a"}},
      {"right edge 10.01 left of the image", {word("a", 59.99, 505, 30)}, {}},
      {"left edge exactly 10 right of the image", {word("a", 310, 505)}, {"a"}},
      {"tolerance from the line's first word",
       {word("c", 200, 507), word("a", 120, 510), word("b", 160, 508.5)},
       {"a b", "c"}},
      {"left to right within a line", {word("z", 250, 505), word("y", 120, 505.5)}, {"y z"}},
      {"account line over cheque line",
       {word("Cheque", 100, 503), word("#000000000101", 140, 503), word("Account", 100, 514)},
       {"Account", "Cheque #000000000101"}},
  };
  for (const Case& c : cases) EXPECT_EQ(caption_lines(kImage, c.words), c.lines) << c.name;
}

TEST(ChequeLinkTest, RowNumbersTable) {
  // Results are sets, so a number printed twice in a description appears once. Digits running into
  // a letter, as in 12A, give nothing, but the decimals in 226.50 merely end the number.
  const std::vector<std::pair<std::string, std::set<std::string>>> cases = {
      {"CHQ 000226", {"226"}},
      {"Cheque # 226", {"226"}},
      {"CHEQUE#226", {"226"}},
      {"ch.226", {"226"}},
      {"CH226", {"226"}},
      {"CHQ . 226", {"226"}},
      {"CHECK: 0042", {"42"}},
      {"CHQ 000", {"0"}},
      {"CHQ 0000000000000226", {"226"}},
      {"CHQ 226.50", {"226"}},
      {"CHQ#226 CHQ#227", {"226", "227"}},
      {"CHQ#226 CHQ 226", {"226"}},
      {"Chk 226", {}},
      {"BRANCH 226", {}},
      {"CHEQUE NO. 226", {}},
      {"CHQ-226", {}},
      {"CHEQUES 226", {}},
      {"CHQ 12A", {}},
      {"CHQ 1234567890123", {}},
  };
  for (const auto& [description, numbers] : cases) EXPECT_EQ(row_numbers(description), numbers) << description;
}

// link accepts this local type, so it does not depend on one fixed row type.
struct TestRow {
  // This is the value link reports, not the position in the vector: a lone row with index 7 is
  // linked as 7.
  std::int64_t index;
  std::string description;
  Decimal amount;
};

// Page and box are the same for each image, since the cases vary number and amount alone. Without
// an amount, a match can be no stronger than kLinkedByNumber.
ChequeImage image(std::string number, std::optional<std::string> amount) {
  return ChequeImage{3, BoundingBox{60, 400, 400, 550}, std::move(number),
                     amount ? std::optional<Decimal>(dec(*amount)) : std::nullopt, ""};
}

TEST(ChequeLinkTest, LinkCases) {
  struct Case {
    std::string name;
    std::vector<ChequeImage> images;
    std::vector<TestRow> rows;
    // Expected status, linked row index and candidate indexes, in that order.
    std::vector<std::tuple<LinkStatus, std::optional<std::int64_t>, std::vector<std::int64_t>>> links;
  };
  // A row index is expected only for the two linked statuses. Otherwise the candidates still show
  // which rows print the number: a cent's difference keeps row 0 as a candidate, and two rows with
  // the number stay unresolved even though one has the right amount. The sign is ignored, so
  // -1581.280 agrees with 1581.28.
  const std::vector<Case> cases = {
      {"number printed twice in one row", {image("226", "1581.28")},
       {{7, "CHQ 226 CHQ#000226", dec("1581.28")}}, {{LinkStatus::kLinked, 7, {7}}}},
      {"one row, two numbers", {image("226", std::nullopt), image("227", std::nullopt)},
       {{4, "CHQ 226 CHQ 227", dec("10.00")}},
       {{LinkStatus::kLinkedByNumber, 4, {4}}, {LinkStatus::kLinkedByNumber, 4, {4}}}},
      {"two rows print the number", {image("226", "1581.28")},
       {{1, "CHQ 226", dec("1581.28")}, {2, "CHQ 226", dec("5.00")}},
       {{LinkStatus::kSeveralRows, std::nullopt, {1, 2}}}},
      {"signed row amount", {image("226", "1581.28")}, {{0, "CHQ 226", dec("-1581.280")}},
       {{LinkStatus::kLinked, 0, {0}}}},
      {"a cent apart", {image("226", "1581.28")}, {{0, "CHQ 226", dec("-1581.27")}},
       {{LinkStatus::kAmountDiffers, std::nullopt, {0}}}},
      {"two images, one row", {image("226", "1.00"), image("226", "1.00")}, {{9, "CHQ 226", dec("1.00")}},
       {{LinkStatus::kLinked, 9, {9}}, {LinkStatus::kLinked, 9, {9}}}},
      {"no row prints it", {image("999", "1.00")}, {{9, "CHQ 226", dec("1.00")}},
       {{LinkStatus::kNoRow, std::nullopt, {}}}},
      {"no rows", {image("226", "1.00")}, {}, {{LinkStatus::kNoRow, std::nullopt, {}}}},
      {"no images", {}, {{9, "CHQ 226", dec("1.00")}}, {}},
  };
  for (const Case& c : cases) {
    const std::vector<ChequeLink> links = link(c.images, c.rows);
    // The loop indexes images and expected links by the same i, so it relies on one link per
    // image, in image order.
    ASSERT_EQ(links.size(), c.links.size()) << c.name;
    for (std::size_t i = 0; i < links.size(); ++i) {
      EXPECT_EQ(links[i].image, c.images[i]) << c.name;
      EXPECT_EQ(to_name(links[i].status), to_name(std::get<0>(c.links[i]))) << c.name;
      EXPECT_EQ(links[i].row_index, std::get<1>(c.links[i])) << c.name;
      EXPECT_EQ(links[i].candidates, std::get<2>(c.links[i])) << c.name;
    }
  }
}

}  // namespace
}  // namespace cw::documents::cheques
