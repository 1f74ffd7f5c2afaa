/*
 * Fixes how supplier rules are checked, stored, suggested and tallied. The checking tests start
 * from the smallest valid record, change one thing, and hand the construction to refusal(), which
 * turns the thrown sentence into a string to compare. The JSON test takes a built rule through
 * writing and reading, and the last test follows a rule into a suggestion, its outcome against a
 * document's coding, and the tallies drawn from decisions. Sentences are compared word for word,
 * so rewording an error breaks these tests.
 */
#include "engine/categorise/supplier_rules.h"

#include <gtest/gtest.h>

namespace cw::categorise {
namespace {

using suppliers::Decision;
using suppliers::DocumentCoding;
using suppliers::RuleSuggestion;

constexpr const char* kId = "sr_0123456789ab";
constexpr std::string_view kField = "A rule's field is too long or holds a control character.";

// The optional fields stay unset. Each call returns a fresh record, so a test can alter its copy
// without touching another case.
SupplierRuleFields bill() { return {.rule_id = kId, .head = "6060 \u00b7 Fuel", .publish_type = "bill"}; }

// Gives the error's text, or "built" when nothing is thrown. Only RuleError is caught; an
// exception of another type leaves the helper and fails the running test.
template <typename Build>
std::string refusal(Build build) {
  try {
    build();
  } catch (const RuleError& error) {
    return error.what();
  }
  return "built";
}

std::string chars(std::size_t count) { return std::string(count, 'x'); }

TEST(SupplierRuleTest, LengthBoundariesWithWhiteSpaceAround) {
  struct Field {
    std::optional<std::string> SupplierRuleFields::*member;
    std::size_t limit;
  };
  const Field fields[] = {{&SupplierRuleFields::tax_code, 31}, {&SupplierRuleFields::payment_account, 159},
                          {&SupplierRuleFields::vendor, 41},   {&SupplierRuleFields::created_by, 80}};
  for (const Field& field : fields) {
    SCOPED_TRACE(field.limit);
    SupplierRuleFields at = bill();
    // White space at the ends does not count towards the limit: for the tax code this is 2 + 31 +
    // 2 = 35 characters, yet it builds. U+001C is trimmed as white space here, although it is a
    // control character.
    at.*field.member = " \t" + chars(field.limit) + "\u001c ";
    EXPECT_EQ(refusal([&] { SupplierRule{at}; }), "built");
    SupplierRuleFields over = bill();
    over.*field.member = chars(field.limit + 1);
    EXPECT_EQ(refusal([&] { SupplierRule{over}; }), kField);
  }
  SupplierRuleFields head = bill();
  head.head = "  " + chars(200) + "\n";
  EXPECT_EQ(refusal([&] { SupplierRule{head}; }), "built");
  head.head = chars(201);
  EXPECT_EQ(refusal([&] { SupplierRule{head}; }), kField);
  SupplierRuleFields document = bill();
  document.from_document = chars(80);
  EXPECT_EQ(refusal([&] { SupplierRule{document}; }), "built");
  document.from_document = chars(81);
  EXPECT_EQ(refusal([&] { SupplierRule{document}; }), kField);
  // Characters are code points, not bytes.
  SupplierRuleFields accented = bill();
  // The optional must hold a string before += may dereference it. Each é takes two bytes in UTF-8,
  // so 41 of them are 82 bytes and still meet the limit of 41.
  accented.vendor = std::string();
  for (int i = 0; i < 41; ++i) *accented.vendor += "\u00e9";
  EXPECT_EQ(refusal([&] { SupplierRule{accented}; }), "built");
}

TEST(SupplierRuleTest, ChecksInOrder) {
  struct Case {
    SupplierRuleFields fields;
    std::string_view sentence;
  };
  const auto with = [](auto change) {
    SupplierRuleFields fields = bill();
    change(fields);
    return fields;
  };
  // An empty head and a blank one get different sentences. A tab inside the vendor is refused,
  // while one at its end is trimmed first. The rule id is not trimmed, and eleven or thirteen
  // characters after sr_ fail, as do capitals. An empty payment account counts as none. The last
  // case breaks two rules at once, and the id's sentence wins over the one for length.
  const Case cases[] = {
      {with([](auto& f) { f.head = ""; }), "A supplier rule needs a head."},
      {with([](auto& f) { f.head = "   "; }), kField},
      {with([](auto& f) { f.vendor = "North\tHardware"; }), kField},
      {with([](auto& f) { f.vendor = "North Hardware\t"; }), "built"},
      {with([](auto& f) { f.rule_id = "sr_0123456789AB"; }), "That rule id is not valid."},
      {with([](auto& f) { f.rule_id = "sr_0123456789a"; }), "That rule id is not valid."},
      {with([](auto& f) { f.rule_id = "sr_0123456789abc"; }), "That rule id is not valid."},
      {with([](auto& f) { f.rule_id = " sr_0123456789ab"; }), "That rule id is not valid."},
      {with([](auto& f) { f.publish_type = "Bill"; }), "A supplier rule publishes as a bill or an expense."},
      {with([](auto& f) { f.publish_type = "bill "; }), "A supplier rule publishes as a bill or an expense."},
      {with([](auto& f) { f.publish_type = "expense"; }), "An expense rule needs the bank or card account it is paid from."},
      {with([](auto& f) { f.publish_type = "expense"; f.payment_account = ""; }),
       "An expense rule needs the bank or card account it is paid from."},
      {with([](auto& f) { f.publish_type = "expense"; f.payment_account = "1000 \u00b7 Chequing"; }), "built"},
      {with([](auto& f) { f.rule_id = "bad"; f.head = chars(201); }), "That rule id is not valid."},
  };
  for (const Case& c : cases) EXPECT_EQ(refusal([&] { SupplierRule{c.fields}; }), c.sentence);
  // Reading tests the head before the record's checks, so the same stored rule reads otherwise.
  EXPECT_EQ(refusal([] { SupplierRule::from_json(Json{{"rule_id", "bad"}, {"head", chars(201)}, {"publish_type", "bill"}}); }), kField);
}

TEST(SupplierRuleTest, JsonReadTrimsAndRoundTrips) {
  SupplierRuleFields fields = bill();
  fields.vendor = "North Hardware\t";
  fields.created_at = "2024-05-01T10:00:00-04:00";
  const SupplierRule rule(fields);
  EXPECT_EQ(dumps(rule.to_json()),
            R"({"rule_id": "sr_0123456789ab", "head": "6060 \u00b7 Fuel", "publish_type": "bill", "tax_code": null, )"
            R"("payment_account": null, "vendor": "North Hardware\t", "created_at": "2024-05-01T10:00:00-04:00", )"
            R"("created_by": null, "from_document": ""})");
  // The constructor keeps the trailing tab and to_json writes it out; reading is what trims it. So
  // back differs from rule, and equality is tested on a second trip, when nothing is left to trim.
  const SupplierRule back = SupplierRule::from_json(rule.to_json());
  EXPECT_EQ(back.fields().vendor, "North Hardware");
  EXPECT_EQ(SupplierRule::from_json(back.to_json()), back);
  Json stored = rule.to_json();
  // An empty tax code reads as none, an unknown key is passed over, and created_at need not be a
  // timestamp to be read.
  stored["tax_code"] = "";
  stored["unknown"] = 5;
  stored["created_at"] = "whenever";
  EXPECT_EQ(SupplierRule::from_json(stored).fields().tax_code, std::nullopt);
  EXPECT_THROW(SupplierRule::from_json(Json::array()), InvalidValue);
}

TEST(SupplierRuleTest, SuggestionsOutcomesAndTallies) {
  SupplierRuleFields fields = bill();
  fields.tax_code = "G";
  const SupplierRule rule(fields);
  EXPECT_EQ(suppliers::suggest("sup_1", "North Hardware", "registration_number", rule).why,
            "supplier rule for North Hardware (identified by its registration number)");
  for (const char* basis : {"name", "person"}) {
    EXPECT_EQ(suppliers::suggest("sup_1", "North Hardware", basis, rule).why,
              "supplier rule for North Hardware (identified by its printed name)");
  }
  const RuleSuggestion suggestion = suppliers::suggest("sup_1", "North Hardware", "name", rule);
  EXPECT_EQ(suggestion.to_json().at("source"), "supplier_rule");
  SupplierRuleFields with_vendor = fields;
  with_vendor.vendor = "North";
  const RuleSuggestion vendor_suggestion = suppliers::suggest("sup_1", "North", "name", SupplierRule(with_vendor));

  struct Case {
    const RuleSuggestion* suggestion;
    DocumentCoding coding;
    std::string outcome;
    std::vector<std::string> changed;
  };
  // The vendor is compared only when the rule names one: "Anyone" is accepted against a rule
  // without a vendor, but no vendor against "North" is a change. The comparison is case-sensitive,
  // so "fuel" for "Fuel" changes the head, and a publish type left unset counts as changed.
  const Case cases[] = {
      {&suggestion, {"6060 \u00b7 Fuel", "G", std::nullopt, "bill", "Anyone"}, "accepted", {}},
      {&suggestion, {"6060 \u00b7 fuel", "G", std::nullopt, "bill", std::nullopt}, "changed", {"head"}},
      {&suggestion, {"Other", "G", std::nullopt, "expense", std::nullopt}, "changed", {"head", "publish_type"}},
      {&suggestion, {"6060 \u00b7 Fuel", "G", std::nullopt, std::nullopt, std::nullopt}, "changed", {"publish_type"}},
      {&vendor_suggestion, {"6060 \u00b7 Fuel", "", std::nullopt, "bill", std::nullopt}, "changed", {"tax_code", "vendor"}},
  };
  for (const Case& c : cases) {
    const auto [word, changed] = suppliers::outcome(*c.suggestion, c.coding);
    EXPECT_EQ(word, c.outcome);
    EXPECT_EQ(changed, c.changed);
  }
  // A rule with no tax code does not match a coding whose tax code is an empty string; outcome()
  // keeps the two apart.
  const RuleSuggestion untaxed = suppliers::suggest("sup_1", "N", "name", SupplierRule(bill()));
  EXPECT_EQ(suppliers::outcome(untaxed, {"6060 \u00b7 Fuel", "", std::nullopt, "bill", std::nullopt}).second,
            (std::vector<std::string>{"tax_code"}));

  EXPECT_TRUE(suppliers::tally({}).empty());
  // A's later decision is listed first, yet its tally runs from 05-01 to 05-02, so the two times
  // are the earliest and latest, not the order of arrival. For B, "Accepted" with a capital is
  // counted as changed, which gives one of each.
  const std::vector<Decision> decisions = {
      {"A", "s", "b/1", "accepted", {}, "2024-05-02T10:00:00-04:00", "u1"},
      {"A", "s", "b/2", "changed", {"head"}, "2024-05-01T10:00:00-04:00", std::nullopt},
      {"B", "s", "b/3", "accepted", {}, "2024-05-03T10:00:00-04:00", std::nullopt},
      {"B", "s", "b/4", "Accepted", {}, "2024-05-03T10:00:00-04:00", std::nullopt},
  };
  const auto tallies = suppliers::tally(decisions);
  ASSERT_EQ(tallies.size(), 2u);
  EXPECT_EQ(tallies[0].first, "A");
  EXPECT_EQ(tallies[0].second, (suppliers::Tally{1, 1, "2024-05-01T10:00:00-04:00", "2024-05-02T10:00:00-04:00"}));
  EXPECT_EQ(tallies[1].second, (suppliers::Tally{1, 1, "2024-05-03T10:00:00-04:00", "2024-05-03T10:00:00-04:00"}));

  EXPECT_EQ(Decision::from_json(decisions[1].to_json()), decisions[1]);
  // Without "changed" and "by" a decision still reads, as an empty list and no value; without "at"
  // it does not.
  const Decision bare = Decision::from_json(
      Json{{"rule_id", "A"}, {"supplier_id", "s"}, {"document", "b/1"}, {"outcome", "x"}, {"at", "t"}});
  EXPECT_TRUE(bare.changed.empty());
  EXPECT_EQ(bare.by, std::nullopt);
  EXPECT_THROW(Decision::from_json(Json{{"rule_id", "A"}, {"supplier_id", "s"}, {"document", "b/1"}, {"outcome", "x"}}),
               NotFound);
}

}  // namespace
}  // namespace cw::categorise
