#include "engine/documents/suppliers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/errors.h"

namespace cw::documents {
namespace {

using B = IdentificationBasis;
using N = IdentificationNote;

// A stored document object in the wire form, holding what identification reads.
Json document(const std::optional<std::string>& number, bool confirmed, const std::vector<HeadLine>& lines) {
  Json values = Json::array();
  values.push_back({{"name", "total"}, {"value", "105.00"}, {"evidence", {{"page", 1}, {"line", 9}}}});
  if (number) {
    values.push_back({{"name", "registration_number"},
                      {"value", *number},
                      {"evidence", {{"page", 1}, {"line", 2}, {"confirmed", confirmed}}}});
  }
  Json heads = Json::array();
  for (const HeadLine& line : lines) {
    heads.push_back({{"page", line.page}, {"line", line.line}, {"text", line.text}, {"confirmed", line.confirmed}});
  }
  return Json{
      {"name", "a.pdf"}, {"records", Json::array({Json{{"page", 1}, {"values", values}}})}, {"head_lines", heads}};
}

const std::vector<Supplier> kSuppliers = {
    {"s1", "Acme Works", "123456782RT0001"},
    {"s2", "Bolt Supply", std::nullopt},
    {"s3", "Cedar Hardware", "987654324RT0001"},
};

struct OutcomeCase {
  const char* what;
  std::optional<std::string> number;
  bool confirmed;
  std::vector<HeadLine> lines;
  std::vector<Supplier> suppliers;
  Identification expected;
};

TEST(IdentifyTest, OutcomesByNumberThenName) {
  const HeadLine acme{1, 0, "ACME WORKS LTD"};
  const HeadLine bolt{1, 1, "Bolt Supply Inc."};
  const HeadLine cedar{1, 0, "Cedar Hardware"};
  std::vector<Supplier> twice = kSuppliers;
  twice.push_back({"s4", "Acme Works East", "123456782"});
  const std::vector<OutcomeCase> cases = {
      {"two holders", "123456782RT0001", true, {bolt}, twice, {std::nullopt, B::kAmbiguous, {"s1", "s4"}}},
      {"one holder", "123456782RT0001", true, {acme}, kSuppliers, {"s1", B::kRegistrationNumber}},
      {"one holder, another named",
       "123456782RT0001",
       true,
       {bolt},
       kSuppliers,
       {"s1", B::kRegistrationNumber, {}, std::nullopt, {N::kNameMatchesOtherSupplier}}},
      {"nine digits on record",
       "987654324RT0001",
       true,
       {},
       {{"s9", "Nine", "987654324"}},
       {"s9", B::kRegistrationNumber}},
      {"no holder, two named",
       "555555556RT0001",
       true,
       {acme, bolt},
       kSuppliers,
       {std::nullopt, B::kAmbiguous, {"s1", "s2"}}},
      {"no holder, one named with a number",
       "555555556RT0001",
       true,
       {acme},
       kSuppliers,
       {std::nullopt, B::kNone, {"s1"}, std::nullopt, {N::kRegistrationNumberDiffers}}},
      {"no holder, one named without a number",
       "555555556RT0001",
       true,
       {bolt},
       kSuppliers,
       {std::nullopt, B::kNone, {"s2"}, std::nullopt, {N::kRegistrationNumberNotOnRecord}}},
      {"no holder, none named", "555555556RT0001", true, {}, kSuppliers, {std::nullopt, B::kNone}},
      {"unconfirmed, two named",
       "123456782RT0001",
       false,
       {acme, bolt},
       kSuppliers,
       {std::nullopt, B::kAmbiguous, {"s1", "s2"}, std::nullopt, {N::kRegistrationNumberNotConfirmed}}},
      {"unconfirmed, one named",
       "987654324RT0001",
       false,
       {bolt},
       kSuppliers,
       {"s2", B::kName, {}, bolt, {N::kRegistrationNumberNotConfirmed}}},
      {"unconfirmed, none named",
       "123456782RT0001",
       false,
       {},
       kSuppliers,
       {std::nullopt, B::kNone, {}, std::nullopt, {N::kRegistrationNumberNotConfirmed}}},
      {"no number, one named", std::nullopt, true, {cedar}, kSuppliers, {"s3", B::kName, {}, cedar}},
      {"no number, nothing", std::nullopt, true, {}, kSuppliers, {std::nullopt, B::kNone}},
      {"a name on page 2 only", std::nullopt, true, {{2, 0, "Acme Works"}}, kSuppliers, {std::nullopt, B::kNone}},
      {"a name on an unconfirmed line",
       std::nullopt,
       true,
       {{1, 0, "Acme Works", false}},
       kSuppliers,
       {std::nullopt, B::kNone}},
  };
  for (const OutcomeCase& c : cases) {
    EXPECT_EQ(identify(document(c.number, c.confirmed, c.lines), c.suppliers), c.expected) << c.what;
  }
}

TEST(IdentifyTest, StoredObjectsWithoutHeadLinesOrNumbers) {
  EXPECT_EQ(identify(Json{{"name", "a.pdf"}, {"records", nullptr}}, kSuppliers),
            (Identification{std::nullopt, B::kNone}));
  EXPECT_EQ(head_lines(Json{{"head_lines", nullptr}}), std::vector<HeadLine>{});
  EXPECT_EQ(head_lines(Json{{"head_lines", Json::array({Json{{"page", 1}, {"line", 0}, {"text", "A"}}})}}),
            (std::vector<HeadLine>{{1, 0, "A", true}}));
  EXPECT_EQ(printed_number(document("123456782RT0001", true, {})), (PrintedNumber{"123456782RT0001", true}));
  EXPECT_EQ(printed_number(document("", true, {})), (PrintedNumber{std::nullopt, false}));
  Json without_confirmed = document("123456782RT0001", true, {});
  without_confirmed["records"][0]["values"][1]["evidence"].erase("confirmed");
  EXPECT_TRUE(printed_number(without_confirmed).confirmed);
}

TEST(IdentifyTest, BrokenWireObjectsFail) {
  EXPECT_THROW(head_lines(Json{{"head_lines", Json::array({Json{{"line", 0}, {"text", "A"}}})}}), InvalidValue);
  EXPECT_THROW(head_lines(Json{{"head_lines", Json::array({Json{{"page", "one"}, {"line", 0}, {"text", "A"}}})}}),
               InvalidValue);
  EXPECT_THROW(head_lines(Json{{"head_lines", Json::array({Json{{"page", 1}, {"line", 0}}})}}), InvalidValue);
  Json no_evidence = document("123456782RT0001", true, {});
  no_evidence["records"][0]["values"][1].erase("evidence");
  EXPECT_THROW(identify(no_evidence, kSuppliers), InvalidValue);
}

TEST(NameRulesTest, KeysWholeWordsAndUsableNames) {
  EXPECT_EQ(name_key("Café & Cie"), "CAFE AND CIE");
  EXPECT_EQ(name_key("O'Brien's"), "O BRIEN S");
  EXPECT_EQ(name_key("Straße"), "STRASSE");
  EXPECT_EQ(name_key("  Ørsted Ελλάς Москва  "), "RSTED");
  EXPECT_EQ(name_key("ﬁne ①"), "FINE 1");
  EXPECT_EQ(name_key("..."), "");

  struct Line {
    const char* name;
    const char* line;
    bool on;
  };
  const Line lines[] = {
      {"ACME", "ACME WORKS LTD", true},         {"ACME", "Acme, Inc.", true}, {"ACME", "ACMEWORKS LTD", false},
      {"Café & Cie", "CAFE AND CIE INC", true}, {"...", "...", false},        {"&", "AND", true},
      {"Works Ltd", "ACME WORKS LTD", true},
  };
  for (const Line& c : lines) EXPECT_EQ(name_on_line(c.name, c.line), c.on) << c.name << " / " << c.line;

  EXPECT_FALSE(usable_name("123"));
  EXPECT_FALSE(usable_name("AB"));
  EXPECT_FALSE(usable_name(std::string(101, 'A')));
  EXPECT_TRUE(usable_name("  " + std::string(100, 'A') + "  "));
  EXPECT_TRUE(usable_name("A&B"));
}

}  // namespace
}  // namespace cw::documents
