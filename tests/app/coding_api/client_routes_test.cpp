// The client routes over a real service: the client answer, changes, deletion
// and the client profile file both ways.
#include <gtest/gtest.h>

#include "tests/app/coding_api/coding_fixture.h"

namespace cw::coding_test {
namespace {

// The import test compares every refusal with this one sentence, so the answer is the same
// whichever check the file failed.
constexpr std::string_view NOT_A_PROFILE = "That file is not a Sheafwright client profile.";

// CodingFixture starts the service in SetUp, and gtest builds a fresh fixture for each test. The
// tests lean on that: several expect the client list to be an empty array before they have created
// anyone, or after nothing but refusals.
class ClientRoutesTest : public CodingFixture {
 protected:
  // Two bank accounts numbered alike, a card and an expense.
  void put_chart(const std::string& client_id) const {
    // Chequing and Savings share number 1000 on purpose, so the head "1000" matches two accounts
    // and cannot be chosen. A failed ASSERT here returns from this helper only; the calling test
    // carries on without a chart.
    const Reply reply = put_json(client_path(client_id, "/chart"), R"({"accounts": [
        {"name": "Chequing", "qb_type": "Bank", "number": "1000"},
        {"name": "Savings", "qb_type": "Bank", "number": "1000"},
        {"name": "Visa", "qb_type": "CreditCard"},
        {"name": "Fuel", "qb_type": "Expense", "number": "6060"}]})");
    ASSERT_EQ(reply.status, 200) << reply.body;
  }
};

TEST_F(ClientRoutesTest, ANewClientIsTrimmedAndStartsEmpty) {
  EXPECT_EQ(get("/api/clients").json(), Json::array());
  const Reply made = post_json("/api/clients", R"({"name": "  Harbour Bakery  ", "province": "ON"})");
  ASSERT_EQ(made.status, 200);
  const Json answer = made.json();
  EXPECT_EQ(answer["name"], "Harbour Bakery");
  EXPECT_EQ(answer["settings"]["province"], "ON");
  EXPECT_FALSE(answer["settings"]["tax_codes"].empty());
  // The keys are gathered in iteration order and compared as a vector, so their order counts as
  // well as their names: "rules" ahead of "chart_accounts" would fail.
  std::vector<std::string> keys;
  for (const auto& [key, value] : answer.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "name", "created_at", "settings", "confirmed", "seeded",
                                            "chart_source", "chart_accounts", "rules", "imports"}));
  EXPECT_EQ(answer["confirmed"], 0);
  EXPECT_EQ(answer["seeded"], 0);
  EXPECT_TRUE(answer["chart_source"].is_null());
  EXPECT_EQ(answer["chart_accounts"], 0);
  EXPECT_EQ(answer["rules"], 0);
  EXPECT_EQ(answer["imports"], Json::array());

  // Without a province there is nothing to fill the tax codes from: the settings hold null, an
  // empty object and null, where "ON" above gave a non-empty set of codes.
  const Json plain = post_json("/api/clients", R"({"name": "Alder Books"})").json();
  EXPECT_TRUE(plain["settings"]["province"].is_null());
  EXPECT_EQ(plain["settings"]["tax_codes"], Json::object());
  EXPECT_TRUE(plain["settings"]["default_tax_code"].is_null());

  const Json listed = get("/api/clients").json();
  ASSERT_EQ(listed.size(), 2u);
  // Alder Books was created second yet is listed first, so the list is not in order of creation.
  EXPECT_EQ(listed[0]["name"], "Alder Books");
  // The single-client route must give the same document that creation answered, created_at
  // included.
  EXPECT_EQ(get(client_path(answer["id"])).json(), answer);
}

TEST_F(ClientRoutesTest, CreateRefusesWhatTheStoreRefuses) {
  // Three spaces count as no name, since the name is trimmed before its length is checked.
  const Reply blank = post_json("/api/clients", R"({"name": "   "})");
  EXPECT_EQ(blank.status, 400);
  EXPECT_EQ(detail(blank), "A client needs a name of 1 to 120 characters.");
  const Reply province = post_json("/api/clients", R"({"name": "A", "province": "ZZ"})");
  EXPECT_EQ(province.status, 400);
  EXPECT_EQ(detail(province), "That is not a Canadian province or territory code.");
  // Neither refusal may leave a half-made client behind.
  EXPECT_EQ(get("/api/clients").json(), Json::array());
}

TEST_F(ClientRoutesTest, AnEmptyChangeRewritesTheProfileAndMovesTheRevision) {
  const std::string client_id = new_client(R"({"name": "Harbour Bakery", "province": "ON"})");
  // The revision is read from the service itself because the client answer has no key for it.
  const auto before = service_->clients().revision("local", client_id);
  const Json stored = get(client_path(client_id)).json();
  const Reply changed = put_json(client_path(client_id), "{}");
  ASSERT_EQ(changed.status, 200);
  // The answer is unchanged, so the revision below is the only sign that the profile was written
  // again. The test asks only that it differ, not that it grow.
  EXPECT_EQ(changed.json(), stored);
  EXPECT_NE(service_->clients().revision("local", client_id), before);
}

TEST_F(ClientRoutesTest, EmptySettingsResetEverySetting) {
  const std::string client_id = new_client(R"({"name": "Harbour Bakery", "province": "ON"})");
  // An empty settings object is not the same as no settings. The body "{}" in the test above
  // leaves everything alone, while {"settings": {}} replaces the whole block, so province "ON"
  // becomes null and its tax codes go.
  const Json settings = put_json(client_path(client_id), R"({"settings": {}})").json()["settings"];
  EXPECT_EQ(settings, Json::parse(R"({"date_format": "MM/DD/YYYY", "province": null, "tax_codes": {},
      "default_tax_code": null, "revenue_accounts": [], "bank_accounts": {}})"));
}

TEST_F(ClientRoutesTest, ARefusedChangeLeavesTheClientAsItWas) {
  const std::string client_id = new_client(R"({"name": "Harbour Bakery"})");
  const Json stored = get(client_path(client_id)).json();
  struct Case {
    const char* why;
    std::string body;
    std::string detail;
  };
  // The first case pairs a bad name with valid settings, so a change that saved the settings
  // before checking the name would show up as province "BC". The other two rest on how the client
  // was made: no province, so it has no code "G", and no chart, so "Chequing" names nothing.
  const std::vector<Case> cases = {
      {"a blank name with good settings", R"({"name": "  ", "settings": {"province": "BC"}})",
       "A client needs a name of 1 to 120 characters."},
      {"a default code the client lacks", R"({"settings": {"default_tax_code": "G"}})",
       "The default tax code must be one of the client's codes."},
      {"a bank account without a chart", R"({"settings": {"bank_accounts": {"k1": "Chequing"}}})",
       "A bank account chosen is not in this client's chart."},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.why);
    const Reply reply = put_json(client_path(client_id), test.body);
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(detail(reply), test.detail);
    // All cases share one client, so the stored answer is compared after each of them to show
    // which one leaked.
    EXPECT_EQ(get(client_path(client_id)).json(), stored);
  }
}

TEST_F(ClientRoutesTest, ABankAccountChoiceMustNameOneBankOrCardAccount) {
  const std::string client_id = new_client();
  put_chart(client_id);
  struct Case {
    const char* why;
    std::string head;
    std::string detail;  // empty: accepted
  };
  // Two checks are told apart here. A head must first match exactly one account, which "1000" and
  // "Petty Cash" do not; then that account must be a bank or card. "6060 · Fuel" passes the first
  // and fails the second, so it gets the other sentence.
  const std::vector<Case> cases = {
      {"a number two accounts carry", "1000", "A bank account chosen is not in this client's chart."},
      {"no such account", "Petty Cash", "A bank account chosen is not in this client's chart."},
      {"an expense account", "6060 \u00b7 Fuel", "A statement posts into a bank or credit card account."},
      {"a card account", "Visa", ""},
      {"a bank account by name, stored as sent", "chequing", ""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.why);
    // The body is built by joining strings, so a head must not hold a quote or a backslash. "Visa"
    // gives {"settings": {"bank_accounts": {"k1": "Visa"}}}.
    const Reply reply =
        put_json(client_path(client_id), R"({"settings": {"bank_accounts": {"k1": ")" + test.head + "\"}}}");
    if (test.detail.empty()) {
      ASSERT_EQ(reply.status, 200) << reply.body;
      // "chequing" matches the chart's "Chequing" without regard to case, but the setting keeps
      // the caller's spelling.
      EXPECT_EQ(reply.json()["settings"]["bank_accounts"]["k1"], test.head);
    } else {
      EXPECT_EQ(reply.status, 400);
      EXPECT_EQ(detail(reply), test.detail);
    }
  }
}

TEST_F(ClientRoutesTest, UnknownClientsAndDeletion) {
  const std::string client_id = new_client();
  // Import is a POST route. A GET on the same path falls to the single-client route, which takes
  // "import" for a client id and finds none.
  const Reply import_path = get("/api/clients/import");
  EXPECT_EQ(import_path.status, 404);
  EXPECT_EQ(detail(import_path), "That client does not exist.");
  EXPECT_EQ(del(client_path("cl_0123")).status, 404);
  const Reply gone = del(client_path(client_id));
  EXPECT_EQ(gone.status, 204);
  EXPECT_TRUE(gone.body.empty());
  // Deletion is not silent when repeated: the second request gets the same 404 as an id that never
  // existed.
  const Reply again = del(client_path(client_id));
  EXPECT_EQ(again.status, 404);
  EXPECT_EQ(detail(again), "That client does not exist.");
  EXPECT_EQ(get(client_path(client_id, "/export")).status, 404);
}

TEST_F(ClientRoutesTest, TheProfileFileGoesOutAndComesBackAsANewClient) {
  const std::string client_id = new_client(R"({"name": "Caf\u00e9 Mar\u00e9e", "province": "QC"})");
  // The chart has to come first, as choosing "Visa" for a bank account is refused while the client
  // has no chart.
  put_chart(client_id);
  ASSERT_EQ(put_json(client_path(client_id), R"({"settings": {"bank_accounts": {"k1": "Visa"}}})").status, 200);
  ASSERT_EQ(put_json(client_path(client_id, "/rules"), R"({"rules": [{"pattern": "SHELL", "account": "Fuel"}]})")
                .status,
            200);

  const Reply exported = get(client_path(client_id, "/export"));
  ASSERT_EQ(exported.status, 200);
  EXPECT_EQ(exported.header("content-disposition"), "attachment; filename=\"client_profile.json\"");
  EXPECT_EQ(exported.header("content-type"), "application/json");
  // The route must send the service's profile byte for byte as dumps writes it. The next check
  // looks for the backslash escapes themselves, so accented letters leave the file as plain ASCII.
  EXPECT_EQ(exported.body, dumps(service_->clients().export_profile("local", client_id)));
  EXPECT_NE(exported.body.find("Caf\\u00e9 Mar\\u00e9e"), std::string::npos);

  const Reply imported = post_file("/api/clients/import", exported.body, "client_profile.json");
  ASSERT_EQ(imported.status, 200) << imported.body;
  const Json copy = imported.json();
  // The copy gets its own id and keeps the name, the four accounts and the one rule. The bank
  // account choice "k1" does not travel with the profile.
  EXPECT_NE(copy["id"], client_id);
  EXPECT_EQ(copy["name"], "Caf\u00e9 Mar\u00e9e");
  EXPECT_EQ(copy["settings"]["bank_accounts"], Json::object());
  EXPECT_EQ(copy["chart_accounts"], 4);
  EXPECT_EQ(copy["rules"], 1);
  EXPECT_EQ(get("/api/clients").json().size(), 2u);
}

TEST_F(ClientRoutesTest, AnImportThatIsNoProfileIsRefused) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"an array", "[]"},
      {"bytes that are not UTF-8", "{\"format\": \"\xff\"}"},
      {"a byte-order mark", "\xEF\xBB\xBF{\"format\": \"sheafwright-client-profile\", \"version\": 1}"},
      {"no JSON", "format=profile"},
      {"another format", R"({"format": "other", "version": 1})"},
  };
  for (const auto& [why, bytes] : cases) {
    SCOPED_TRACE(why);
    const Reply reply = post_file("/api/clients/import", bytes, "profile.json");
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(detail(reply), NOT_A_PROFILE);
  }
  // None of the refused files may have created a client.
  EXPECT_EQ(get("/api/clients").json(), Json::array());
}

}  // namespace
}  // namespace cw::coding_test
