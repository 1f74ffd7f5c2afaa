// The rules routes over a real service: accounts resolved against the chart by
// exact forms only, tax codes against the client's own, and a list saved whole or
// not at all.
#include <gtest/gtest.h>

#include "engine/core/regex.h"
#include "tests/app/coding_api/coding_fixture.h"

namespace cw::coding_test {
namespace {

class RuleRoutesTest : public CodingFixture {
 protected:
  // Office and Supplies share the number 6200 so that a rule naming only the number is ambiguous.
  // The province gives the client its tax codes, G among them.
  std::string client_with_chart() const {
    const std::string client_id = new_client(R"({"name": "Harbour Bakery", "province": "AB"})");
    const Reply chart = put_json(client_path(client_id, "/chart"), R"({"accounts": [
        {"name": "Fuel", "qb_type": "Expense", "number": "6060"},
        {"name": "Meals", "qb_type": "Expense", "number": "6100"},
        {"name": "Office", "qb_type": "Expense", "number": "6200"},
        {"name": "Supplies", "qb_type": "Expense", "number": "6200"}]})");
    EXPECT_EQ(chart.status, 200);
    return client_id;
  }
  // Takes the inside of the array, objects parted by commas without the brackets, so a test can
  // join further rules to a common start.
  Reply put_rules(const std::string& client_id, const std::string& rules) const {
    return put_json(client_path(client_id, "/rules"), R"({"rules": [)" + rules + "]}");
  }
};

TEST_F(RuleRoutesTest, AnAccountIsSavedAsTheChartPrintsIt) {
  const std::string client_id = client_with_chart();
  // Three accepted spellings of one account: the name in another case, the number alone, and
  // number and name joined by a hyphen. The amounts are sent once as text and once as a number.
  const Reply saved = put_rules(client_id, R"({"pattern": "SHELL", "account": "fuel"},
      {"pattern": "ESSO", "account": "6060", "match": "starts_with", "direction": "out", "min_amount": "10",
       "max_amount": 10, "tax_code": "G"},
      {"pattern": "PETRO", "account": "6060 - Fuel", "tax_code": ""})");
  ASSERT_EQ(saved.status, 200) << saved.body;
  const Json rules = saved.json()["rules"];
  ASSERT_EQ(rules.size(), 3u);
  for (const Json& rule : rules) EXPECT_EQ(rule["account"], "6060 \u00b7 Fuel");
  // The id is generated by the service, so it is copied from the answer into the expected text.
  // Both amounts come back as the text "10", and a smallest amount equal to the largest is
  // accepted.
  EXPECT_EQ(rules[1], Json::parse(R"({"id": ")" + rules[1]["id"].get<std::string>() +
                                  R"(", "pattern": "ESSO", "match": "starts_with", "account": "6060 \u00b7 Fuel",
      "direction": "out", "min_amount": "10", "max_amount": "10", "tax_code": "G"})"));
  // An empty tax code sent with a rule is answered as null, unlike in a confirmed row, where
  // fitting() keeps it empty.
  EXPECT_TRUE(rules[2]["tax_code"].is_null());
  EXPECT_EQ(get(client_path(client_id, "/rules")).json(), saved.json());
  // The client's own answer carries the number of rules, not the list.
  EXPECT_EQ(get(client_path(client_id)).json()["rules"], 3);
}

TEST_F(RuleRoutesTest, NewRulesGetIdsAndSentIdsAreKept) {
  const std::string client_id = client_with_chart();
  // The first rule has no id and must be given one; the other two share an id, which is neither
  // replaced nor refused as a duplicate.
  const Json first = put_rules(client_id, R"({"pattern": "SHELL", "account": "Fuel"},
      {"id": "r_0000abcd", "pattern": "ESSO", "account": "Fuel"}, {"id": "r_0000abcd", "pattern": "BP", "account": "Fuel"})")
                         .json()["rules"];
  static const Regex rule_id("r_[0-9a-f]{8}");
  EXPECT_TRUE(rule_id.fullmatch(first[0]["id"].get<std::string>()));
  EXPECT_EQ(first[1]["id"], "r_0000abcd");
  EXPECT_EQ(first[2]["id"], "r_0000abcd");
  // An answer sent back unchanged keeps every id.
  const Reply again = put_json(client_path(client_id, "/rules"), dumps(Json{{"rules", first}}));
  EXPECT_EQ(again.json()["rules"], first);
}

TEST_F(RuleRoutesTest, WithoutAChartTheAccountStaysAsSent) {
  const std::string client_id = new_client();
  // With no chart to resolve against, the outer spaces and the comma survive unchanged; only an
  // account made of blanks is refused.
  const Reply saved = put_rules(client_id, R"({"pattern": "SHELL", "account": " fuel, road "})");
  ASSERT_EQ(saved.status, 200);
  EXPECT_EQ(saved.json()["rules"][0]["account"], " fuel, road ");
  const Reply blank = put_rules(client_id, R"({"pattern": "SHELL", "account": "  "})");
  EXPECT_EQ(blank.status, 400);
  EXPECT_EQ(detail(blank), "A rule needs an account.");
}

TEST_F(RuleRoutesTest, ARefusedListSavesNothing) {
  const std::string client_id = client_with_chart();
  // The list in place before any refusal; each case below must leave exactly this answer, its id
  // included.
  const Json kept = put_rules(client_id, R"({"pattern": "SHELL", "account": "Fuel"})").json();
  // Two valid rules stand ahead of the bad one, so a route that saved rule by rule would leave
  // them behind and fail the comparison with `kept`. The trailing comma lets each case append its
  // third rule.
  const std::string good = R"({"pattern": "SHELL", "account": "Fuel"}, {"pattern": "TIM", "account": "Meals"}, )";
  struct Case {
    const char* why;
    std::string third;
    std::string detail;
  };
  // Each third rule breaks one check, except the one with both Travel and ZZ, which breaks two to
  // pin down which message wins.
  const std::vector<Case> cases = {
      {"an account not in the chart", R"({"pattern": "X", "account": "Travel"})",
       "A rule's account is not in this client's chart."},
      {"a number two accounts carry", R"({"pattern": "X", "account": "6200"})",
       "A rule's account matches several in the chart."},
      {"the account is checked before the tax code", R"({"pattern": "X", "account": "Travel", "tax_code": "ZZ"})",
       "A rule's account is not in this client's chart."},
      {"a tax code the client lacks", R"({"pattern": "X", "account": "Fuel", "tax_code": "ZZ"})",
       "A rule's tax code is not one of this client's tax codes."},
      {"a pattern of blanks", R"({"pattern": "   ", "account": "Fuel"})", "A rule needs some text to look for."},
      {"amounts the wrong way round", R"({"pattern": "X", "account": "Fuel", "min_amount": 5, "max_amount": 4})",
       "The rule's smallest amount is larger than its largest."},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.why);
    const Reply reply = put_rules(client_id, good + test.third);
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(detail(reply), test.detail);
    // Read back after each refusal, so a partial save shows up in the case that caused it.
    EXPECT_EQ(get(client_path(client_id, "/rules")).json(), kept);
  }
}

TEST_F(RuleRoutesTest, AnEmptyChartRefusesEveryRule) {
  const std::string client_id = new_client();
  // A chart saved with no accounts differs from having no chart: accounts are still checked
  // against it, and none can match.
  ASSERT_EQ(put_json(client_path(client_id, "/chart"), R"({"accounts": []})").status, 200);
  const Reply reply = put_rules(client_id, R"({"pattern": "SHELL", "account": "Fuel"})");
  EXPECT_EQ(reply.status, 400);
  EXPECT_EQ(detail(reply), "A rule's account is not in this client's chart.");
  // An empty list has no account to check, so it is accepted even here.
  EXPECT_EQ(put_json(client_path(client_id, "/rules"), R"({"rules": []})").json(), Json::parse(R"({"rules": []})"));
}

}  // namespace
}  // namespace cw::coding_test
