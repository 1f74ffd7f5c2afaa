/*
 * Pins the text and JSON forms that publishing depends on: item keys, references, problem codes
 * with their sentences, a planned item, the plan token and the rule for a publishable plan. The
 * sample from bill() is built afresh on each call, so a test can alter its copy without touching
 * another's. Its memo carries the reference derived from its own item key, which ties the
 * expectations of the key, reference and JSON tests together.
 */
#include "engine/ledger/publish/records.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/date.h"
#include "engine/ledger/publish/internal/token.h"

namespace cw::publish {
namespace {

TEST(PublishKeys, ItemKeyKeepsItsPartsAsGiven) {
  // Spaces survive in both parts, so ids that differ only by a space give different keys.
  EXPECT_EQ(item_key("b1", "document_4"), "doc|b1|document_4");
  EXPECT_EQ(item_key(" b1", "document_4 "), "doc| b1|document_4 ");
  EXPECT_NE(item_key("b2", "document_4"), item_key("b1", "document_4"));
}

TEST(PublishKeys, ReferenceIsTheDigestsFirstEightDigitsUpperCased) {
  // SHA-256 of "abc" begins ba7816bf, so this known digest fixes the hash, the length taken and
  // the upper-casing.
  EXPECT_EQ(reference("abc"), "KVQ-BA7816BF");
  EXPECT_EQ(reference("doc|b1|document_4"), "KVQ-7011796A");
  EXPECT_NE(reference(item_key("b2", "document_4")), reference(item_key("b1", "document_4")));
  for (const std::string key : {"", "doc|b1|x", "caf\u00e9"}) {
    const std::string text = reference(key);
    // Four characters of prefix and eight hex digits make 12, however long the key is and whatever
    // bytes it holds.
    ASSERT_EQ(text.size(), 12u);
    EXPECT_EQ(text.substr(0, 4), "KVQ-");
    EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF", 4), std::string::npos) << text;
  }
}

TEST(PublishCodes, OneSentencePerCodeInTheModulesOrder) {
  std::set<std::string_view> texts;
  for (std::size_t i = 0; i < SENTENCES.size(); ++i) {
    // Each entry sits at the index equal to its code's number, so a code added to the enum needs
    // its sentence at the same position.
    EXPECT_EQ(static_cast<std::size_t>(SENTENCES[i].code), i);
    EXPECT_FALSE(SENTENCES[i].sentence.empty());
    texts.insert(SENTENCES[i].text);
  }
  // The set drops repeats, so this counts distinct texts, and a new code with its own text changes
  // the number.
  EXPECT_EQ(texts.size(), 29u);
  EXPECT_EQ(code_text(Code::kNotInBatch), "document_not_in_batch");
  EXPECT_EQ(code_text(Code::kNotRead), "document_not_read");
  EXPECT_EQ(sentence("tax_rate_adds_no_tax"),
            "This tax rate adds no tax; name the purchase rate the printed tax line belongs to.");
  // An unknown text gives an empty sentence, not an exception.
  EXPECT_EQ(sentence("not_a_code"), "");
}

// The vendor id is absent and the two payment fields are left at their defaults, which is what the
// null checks in the JSON test rely on.
Planned bill() {
  const Date when = *parse_iso_date("2024-03-15");
  const std::string memo = "Sheafwright KVQ-7011796A";
  return Planned{"doc|b1|document_4",
                 "document_4",
                 "bill",
                 "Caf\u00e9 Nord",
                 std::nullopt,
                 when,
                 "",
                 {Line{"A1", "Office Supplies", Decimal::from_text("5.00"), memo, "T0"}},
                 Decimal::from_text("5.00"),
                 memo,
                 false};
}

TEST(PlannedJson, FieldsInOrderWithNullsAndAmountsAsText) {
  const Json json = bill().to_json();
  std::vector<std::string> keys;
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  // The keys are compared as a sequence, so moving a field fails here even when its value is
  // unchanged.
  EXPECT_EQ(keys, (std::vector<std::string>{"item_key", "document_ref", "kind", "vendor_name", "vendor_id", "when",
                                            "number", "lines", "total", "memo", "marked", "payment_account_id",
                                            "payment_kind"}));
  EXPECT_TRUE(json["vendor_id"].is_null());
  EXPECT_TRUE(json["payment_account_id"].is_null());
  EXPECT_TRUE(json["payment_kind"].is_null());
  EXPECT_EQ(json["number"], "");
  EXPECT_EQ(json["when"], "2024-03-15");
  EXPECT_EQ(json["total"], "5.00");
  EXPECT_EQ(json["marked"], false);
  const Json& line = json["lines"][0];
  EXPECT_EQ(line.dump(),
            R"({"account_id":"A1","account_name":"Office Supplies","amount":"5.00",)"
            R"("description":"Sheafwright KVQ-7011796A","tax_code_id":"T0","account_code":null,"tax_amount":null})");
}

TEST(PlanToken, EveryInputTakesPart) {
  Planned first = bill();
  Planned second = bill();
  second.item_key = "doc|b1|document_5";
  second.document_ref = "document_5";
  const std::string base = internal::token("c1", "bill", {first, second}, false);
  EXPECT_EQ(base.size(), 24u);
  EXPECT_EQ(base.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(internal::token("c1", "bill", {first, second}, false), base);

  Planned changed_line = first;
  changed_line.lines[0].tax_code_id = "T1";
  // 5.0 and 5.00 are equal as numbers but differ in scale, and the token must tell them apart.
  Planned changed_scale = first;
  changed_scale.total = Decimal::from_text("5.0");
  // Each entry differs from the base call in one respect: the first or second argument, the flag,
  // item order, a line's tax code, the total's scale or the number of items.
  const std::vector<std::string> others = {
      internal::token("c2", "bill", {first, second}, false),
      internal::token("c1", "expense", {first, second}, false),
      internal::token("c1", "bill", {first, second}, true),
      internal::token("c1", "bill", {second, first}, false),
      internal::token("c1", "bill", {changed_line, second}, false),
      internal::token("c1", "bill", {changed_scale, second}, false),
      internal::token("c1", "bill", {first}, false),
  };
  for (const std::string& other : others) EXPECT_NE(other, base);
}

// A skipped document leaves the plan publishable, while a single problem refuses it even though an
// item is present.
TEST(PlanPublishable, NeedsItemsAndNoProblem) {
  Plan plan{"bill", {bill()}, {}, {}, {}, false, ""};
  EXPECT_TRUE(plan.publishable());
  plan.skipped.push_back(Problem{"document_2", "not_a_cost"});
  EXPECT_TRUE(plan.publishable());
  plan.problems.push_back(Problem{"publish", "nothing_selected"});
  EXPECT_FALSE(plan.publishable());
  EXPECT_FALSE((Plan{"bill", {}, {}, {Problem{"document_2", "not_a_cost"}}, {}, false, ""}.publishable()));
}

}  // namespace
}  // namespace cw::publish
