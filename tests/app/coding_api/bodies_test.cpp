// The declared body shapes, over a real service where a route takes them: every
// case either reaches its route or is refused with the one fixed sentence, and the
// route's own steps never see a body that does not fit.
#include <gtest/gtest.h>

#include "app/coding_api/bodies.h"
#include "app/service/http_error.h"
#include "tests/app/coding_api/coding_fixture.h"

namespace cw::coding_test {
namespace {

// Picks the request a case's body is sent in. The switch in
// EachBodyReachesItsRouteOrGetsTheFixedAnswer has no default branch, so a new enumerator needs its
// own case there.
enum class Route { kCreate, kUpdate, kChart, kRules, kCodes, kRunClient, kQuickBooksSeed };

struct Case {
  const char* why;
  Route route;
  // Sent exactly as written, so it may be empty, an array or no JSON at all.
  std::string body;
  // True asks for the fixed sentence. False asks only for some other answer, so the route may
  // still turn the body down for a reason of its own.
  bool refused;
};

std::string repeat(std::string_view unit, std::size_t count) {
  std::string text;
  for (std::size_t index = 0; index < count; ++index) text += unit;
  return text;
}

// One rule for a client without a chart, with further members.
std::string rule_with(const std::string& members) {
  // The members are spliced in right after the account's value, so the text must be empty or begin
  // with a comma: `, "min_amount": -1` gives {"pattern": "SHELL", "account": "Fuel", "min_amount":
  // -1}.
  return R"({"rules": [{"pattern": "SHELL", "account": "Fuel")" + members + "}]}";
}

// The rules are all alike, so 500 and 501 differ in nothing but the length of the list. The
// separator goes before each rule except the first, which keeps the JSON free of a trailing comma.
std::string rules_of(std::size_t count) {
  std::string list;
  for (std::size_t index = 0; index < count; ++index)
    list += std::string(index ? ", " : "") + R"({"pattern": "SHELL", "account": "Fuel"})";
  return R"({"rules": [)" + list + "]}";
}

// Names are numbered from "Account 0" so that no two are equal; the chart route answers 400 to a
// list with the same name twice.
std::string accounts_of(std::size_t count) {
  std::string list;
  for (std::size_t index = 0; index < count; ++index)
    list += std::string(index ? ", " : "") + R"({"name": "Account )" + std::to_string(index) + R"("})";
  return R"({"accounts": [)" + list + "]}";
}

// The codes are keys of one JSON object, so they must differ for the count to hold: 51 gives "C0"
// to "C50". With a repeated key the object would have fewer members than the case claims.
std::string tax_codes_of(std::size_t count) {
  std::string members;
  for (std::size_t index = 0; index < count; ++index)
    members += std::string(index ? ", " : "") + "\"C" + std::to_string(index) + R"(": {"rate": "0.05"})";
  return R"({"settings": {"tax_codes": {)" + members + "}}}";
}

// Unlike rule_with, the text is the whole inside of the object and takes no leading comma; empty
// text gives {"settings": {}}.
std::string settings_with(const std::string& members) { return R"({"settings": {)" + members + "}}"; }

std::vector<Case> cases() {
  return {
      // Amounts keep their lexeme: two places at most, trailing zeros aside.
      {"12.34 as a number", Route::kRules, rule_with(R"(, "min_amount": 12.34)"), false},
      {"12.34 as a string", Route::kRules, rule_with(R"(, "min_amount": "12.34")"), false},
      {"12.345 as a number", Route::kRules, rule_with(R"(, "min_amount": 12.345)"), true},
      {"12.345 as a string", Route::kRules, rule_with(R"(, "min_amount": "12.345")"), true},
      {"12.340 has two places", Route::kRules, rule_with(R"(, "min_amount": 12.340)"), false},
      {"twelve whole digits", Route::kRules, rule_with(R"(, "max_amount": 999999999999.99)"), false},
      {"thirteen whole digits", Route::kRules, rule_with(R"(, "max_amount": 1000000000000)"), true},
      {"a negative amount", Route::kRules, rule_with(R"(, "min_amount": -1)"), true},
      {"an amount that is no number", Route::kRules, rule_with(R"(, "min_amount": "twelve")"), true},
      {"an amount that is true", Route::kRules, rule_with(R"(, "min_amount": true)"), true},
      // Heads count code points, not bytes.
      {"a head of 200 characters", Route::kRules,
       R"({"rules": [{"pattern": "SHELL", "account": ")" + repeat("\u00e9", 200) + "\"}]}", false},
      {"a head of 201 characters", Route::kRules,
       R"({"rules": [{"pattern": "SHELL", "account": ")" + repeat("e", 201) + "\"}]}", true},
      {"an empty head", Route::kRules, R"({"rules": [{"pattern": "SHELL", "account": ""}]})", true},
      {"a head of two blanks fits the shape", Route::kRules, R"({"rules": [{"pattern": "SHELL", "account": "  "}]})",
       false},
      {"a member named in another case", Route::kRules, R"({"rules": [{"pattern": "SHELL", "Account": "Fuel"}]})",
       true},
      {"an undeclared member in a rule", Route::kRules, rule_with(R"(, "note": "x")"), true},
      {"500 rules", Route::kRules, rules_of(500), false},
      {"501 rules", Route::kRules, rules_of(501), true},
      {"an id of the rule form", Route::kRules, rule_with(R"(, "id": "r_0123abcd")"), false},
      {"an id in capitals", Route::kRules, rule_with(R"(, "id": "r_0123ABCD")"), true},
      {"starts with spelt out", Route::kRules, rule_with(R"(, "match": "starts with")"), true},
      {"a direction of both", Route::kRules, rule_with(R"(, "direction": "both")"), true},
      {"a null pattern", Route::kRules, R"({"rules": [{"pattern": null, "account": "Fuel"}]})", true},
      {"no rules member", Route::kRules, "{}", true},
      // The update and its settings.
      {"an empty update", Route::kUpdate, "{}", false},
      {"empty settings", Route::kUpdate, settings_with(""), false},
      {"a date format of another layout", Route::kUpdate, settings_with(R"("date_format": "YYYY-MM-DD")"), true},
      {"a date format in lower case", Route::kUpdate, settings_with(R"("date_format": "mm/dd/yyyy")"), true},
      {"a null date format", Route::kUpdate, settings_with(R"("date_format": null)"), true},
      {"province ON", Route::kUpdate, settings_with(R"("province": "ON")"), false},
      {"province on", Route::kUpdate, settings_with(R"("province": "on")"), true},
      {"province ONT", Route::kUpdate, settings_with(R"("province": "ONT")"), true},
      {"a rate of 0", Route::kUpdate, settings_with(R"("tax_codes": {"Z": {"rate": 0}})"), false},
      {"a rate of 0.999", Route::kUpdate, settings_with(R"("tax_codes": {"Z": {"rate": 0.999}})"), false},
      {"a rate of 1", Route::kUpdate, settings_with(R"("tax_codes": {"Z": {"rate": 1}})"), true},
      {"a rate of -0.01", Route::kUpdate, settings_with(R"("tax_codes": {"Z": {"rate": -0.01}})"), true},
      {"credit shares of 0 and 1", Route::kUpdate,
       settings_with(R"("tax_codes": {"Z": {"rate": 0, "itc_share": 0}, "G": {"rate": 0.05, "itc_share": 1}})"), false},
      {"a null credit share", Route::kUpdate, settings_with(R"("tax_codes": {"Z": {"rate": 0, "itc_share": null}})"),
       true},
      {"50 tax codes", Route::kUpdate, tax_codes_of(50), false},
      {"51 tax codes", Route::kUpdate, tax_codes_of(51), true},
      {"a code of 32 characters reaches the store", Route::kUpdate,
       settings_with("\"tax_codes\": {\"" + repeat("C", 32) + R"(": {"rate": 0}})"), false},
      {"an undeclared settings member", Route::kUpdate, settings_with(R"("currency": "CAD")"), true},
      {"a name of blanks reaches the route", Route::kUpdate, R"({"name": "   "})", false},
      // A new client.
      {"a name of 120 characters", Route::kCreate, "{\"name\": \"" + repeat("n", 120) + "\"}", false},
      {"a name of 121 characters", Route::kCreate, "{\"name\": \"" + repeat("n", 121) + "\"}", true},
      {"an empty name", Route::kCreate, R"({"name": ""})", true},
      {"a province that is no code reaches the store", Route::kCreate, R"({"name": "A", "province": "ZZ"})", false},
      {"a JSON array body", Route::kCreate, R"([{"name": "A"}])", true},
      {"text that is no JSON", Route::kCreate, "name=A", true},
      {"no body", Route::kCreate, "", true},
      // The chart.
      {"3,000 accounts", Route::kChart, accounts_of(3000), false},
      {"3,001 accounts", Route::kChart, accounts_of(3001), true},
      {"a number of 21 characters", Route::kChart,
       R"({"accounts": [{"name": "Fuel", "number": ")" + repeat("1", 21) + "\"}]}", true},
      {"a null number", Route::kChart, R"({"accounts": [{"name": "Fuel", "number": null}]})", false},
      {"a null type", Route::kChart, R"({"accounts": [{"name": "Fuel", "qb_type": null}]})", true},
      // A run's codes and client.
      {"document_1", Route::kCodes, R"({"statement": "document_1", "codes": {}})", false},
      {"document_12345", Route::kCodes, R"({"statement": "document_12345", "codes": {}})", true},
      {"Document_1", Route::kCodes, R"({"statement": "Document_1", "codes": {}})", true},
      {"a row code with another member", Route::kCodes,
       R"({"statement": "document_1", "codes": {"0": {"account": "Fuel", "memo": "x"}}})", true},
      {"codes without a statement", Route::kCodes, R"({"codes": {}})", true},
      {"a client id in capitals", Route::kRunClient, R"({"client_id": "cl_0123456789ABCDEF"})", true},
      {"a client id of the form reaches the route", Route::kRunClient, R"({"client_id": "cl_0123456789abcdef"})",
       false},
      // The seed from QuickBooks Desktop: a body that fits reaches the route.
      {"a period that exists", Route::kQuickBooksSeed,
       R"({"company_file": "C:/a.qbw", "account": "1000", "start": "2024-02-29", "end": "2024-03-31"})", false},
      {"2024-02-30", Route::kQuickBooksSeed,
       R"({"company_file": "C:/a.qbw", "account": "1000", "start": "2024-02-30", "end": "2024-03-31"})", true},
  };
}

class BodiesTest : public CodingFixture {};

TEST_F(BodiesTest, EachBodyReachesItsRouteOrGetsTheFixedAnswer) {
  // One client and one run serve the whole table. The cases for codes and for a run's client
  // address the run, and the others, except a new client, address this client.
  const std::string client_id = new_client();
  const std::string run_id = done_run();
  // Stops here if the run cannot be tied to the client, before any case is judged on a setup that
  // is not in place.
  ASSERT_EQ(tie(run_id, client_id).status, 200);
  // The cases share one service, and what an accepted body changes is still there for the next
  // one. A new row should therefore expect the same answer whatever the rows before it left
  // behind.
  for (const Case& test : cases()) {
    SCOPED_TRACE(test.why);
    // Declared inside the loop so that no case can be judged by the reply to the one before.
    Reply reply;
    switch (test.route) {
      case Route::kCreate:
        reply = post_json("/api/clients", test.body);
        break;
      case Route::kUpdate:
        reply = put_json(client_path(client_id), test.body);
        break;
      case Route::kChart:
        reply = put_json(client_path(client_id, "/chart"), test.body);
        break;
      case Route::kRules:
        reply = put_json(client_path(client_id, "/rules"), test.body);
        break;
      case Route::kCodes:
        reply = put_codes(run_id, test.body);
        break;
      case Route::kRunClient:
        reply = put_json("/api/runs/" + run_id + "/client", test.body);
        break;
      case Route::kQuickBooksSeed:
        reply = post_json(client_path(client_id, "/seed/quickbooks"), test.body);
        break;
    }
    // Zero is no HTTP status. Any reply that is not the refusal satisfies a case with refused set
    // to false, so a request that got no answer has to be ruled out first. ASSERT leaves the test
    // at once, and the remaining rows are not run.
    ASSERT_NE(reply.status, 0);
    // Compares two flags, so an unexpected refusal fails just as a missing one does. Province "ZZ"
    // for a new client passes here whether the store takes it or not, as long as the answer is not
    // the fixed sentence.
    EXPECT_EQ(is_not_read(reply), test.refused) << reply.status << " " << reply.body;
    if (test.refused) {
      // Compares the whole object: a further member, such as the name of the field at fault, would
      // fail the case.
      EXPECT_EQ(reply.json(), Json({{"detail", NOT_READ_DETAIL}}));
    }
  }
}

// 0.05 has no exact binary form, so the value is sent once as a JSON number and once as a string,
// and both must come back with the same digits.
TEST_F(BodiesTest, ADecimalReachesTheRouteAsTheExactValueSent) {
  const std::string client_id = new_client();
  const Reply as_number = put_json(client_path(client_id, "/rules"), rule_with(R"(, "min_amount": 0.05)"));
  const Reply as_text = put_json(client_path(client_id, "/rules"), rule_with(R"(, "min_amount": "0.05")"));
  ASSERT_EQ(as_number.status, 200);
  // The expected value is a JSON string; a route that answered with the number 0.05 would not
  // equal it.
  EXPECT_EQ(as_number.json()["rules"][0]["min_amount"], "0.05");
  EXPECT_EQ(as_text.json()["rules"][0]["min_amount"], "0.05");
}

TEST_F(BodiesTest, AShapeRefusalComesBeforeTheClientIsLookedUp) {
  // An unknown client with a body that does not fit: the body decides.
  EXPECT_TRUE(is_not_read(put_json(client_path("cl_0000000000000000", "/rules"), "[]")));
  // The same unknown client with a list that fits, though empty, gets 404. This shows that the
  // client is indeed missing and that the refusal above came from the body.
  EXPECT_EQ(put_json(client_path("cl_0000000000000000", "/rules"), R"({"rules": []})").status, 404);
}

// The shapes as declared, those of the QuickBooks routes included.
struct ShapeCase {
  const char* why;
  // A reference, not a copy: the shape has to outlive the table, because the loop reads it after
  // the rows are built.
  const Shape& shape;
  std::string body;
  // Here refused means that checked_body threw InvalidRequest; no HTTP reply is involved.
  bool refused;
};

// Calls checked_body directly, without a service, so it can also cover shapes that the Route table
// does not send, such as codes_patch and company_body.
TEST(DeclaredShapes, TheRunShapesAsDeclared) {
  const std::string code = R"({"account": "Fuel"})";
  // Only the statement varies; the one row code is held fixed and fits, so a refusal can come from
  // the statement alone.
  const auto codes = [&](const std::string& statement) {
    return R"({"statement": ")" + statement + R"(", "codes": {"0": )" + code + "}}";
  };
  // Row keys run from "0" to count - 1 and are distinct, so 5,001 really gives 5,001 members, one
  // past the limit.
  const auto many = [&](std::size_t count) {
    std::string members;
    for (std::size_t index = 0; index < count; ++index)
      members += std::string(index ? ", " : "") + "\"" + std::to_string(index) + "\": " + code;
    return R"({"statement": "document_1", "codes": {)" + members + "}}";
  };
  // A statement is "document_" with one to four ASCII digits, then optionally ".s" with digits of
  // its own: "document_12.s3" fits, "document_1.s" lacks the digits and "document_1.s12345" has
  // too many. A trailing blank is refused, not trimmed. A row's tax code ends at 31 characters,
  // though the client update lets a code of 32 through to the store, so the two limits must not be
  // taken for one.
  const std::vector<ShapeCase> table = {
      {"document_1", coding_api::codes_body(), codes("document_1"), false},
      {"document_9999", coding_api::codes_body(), codes("document_9999"), false},
      {"document_12.s3", coding_api::codes_body(), codes("document_12.s3"), false},
      {"document_12345", coding_api::codes_body(), codes("document_12345"), true},
      {"document_1.s", coding_api::codes_body(), codes("document_1.s"), true},
      {"document_1.s12345", coding_api::codes_body(), codes("document_1.s12345"), true},
      {"Document_1", coding_api::codes_body(), codes("Document_1"), true},
      {"a trailing blank", coding_api::codes_body(), codes("document_1 "), true},
      {"digits of another script", coding_api::codes_body(), codes("document_\u0661"), true},
      {"5,000 codes", coding_api::codes_body(), many(5000), false},
      {"5,001 codes", coding_api::codes_body(), many(5001), true},
      {"a row code with another member", coding_api::codes_body(),
       R"({"statement": "document_1", "codes": {"0": {"account": "Fuel", "memo": "x"}}})", true},
      {"a tax code of 31", coding_api::codes_body(),
       R"({"statement": "document_1", "codes": {"0": {"account": "Fuel", "tax_code": ")" + repeat("T", 31) + "\"}}}",
       false},
      {"a tax code of 32", coding_api::codes_body(),
       R"({"statement": "document_1", "codes": {"0": {"account": "Fuel", "tax_code": ")" + repeat("T", 32) + "\"}}}",
       true},
      {"a payee of 42", coding_api::codes_body(),
       R"({"statement": "document_1", "codes": {"0": {"account": "Fuel", "payee": ")" + repeat("P", 42) + "\"}}}",
       true},
      {"a patch of the statement alone", coding_api::codes_patch(), R"({"statement": "document_1"})", false},
      {"a null set", coding_api::codes_patch(), R"({"statement": "document_1", "set": null})", true},
      {"a seed period", coding_api::quickbooks_seed_body(),
       R"({"company_file": "C:/a.qbw", "account": "Bank", "start": "2024-02-29", "end": "2024-03-31"})", false},
      {"2024-02-30", coding_api::quickbooks_seed_body(),
       R"({"company_file": "C:/a.qbw", "account": "Bank", "start": "2024-02-30", "end": "2024-03-31"})", true},
      {"a seed without its end", coding_api::quickbooks_seed_body(),
       R"({"company_file": "C:/a.qbw", "account": "Bank", "start": "2024-02-01"})", true},
      {"a company file of 2", coding_api::company_body(), R"({"company_file": "ab"})", true},
      {"a company file of 3", coding_api::company_body(), R"({"company_file": "abc"})", false},
      {"a client id", coding_api::run_client_body(), R"({"client_id": "cl_0123456789abcdef"})", false},
      {"a client id in capitals", coding_api::run_client_body(), R"({"client_id": "cl_0123456789ABCDEF"})", true},
      {"a client id of 15 digits", coding_api::run_client_body(), R"({"client_id": "cl_0123456789abcde"})", true},
  };
  for (const ShapeCase& test : table) {
    SCOPED_TRACE(test.why);
    bool refused = false;
    // Only InvalidRequest counts as a refusal. Another exception leaves the loop and fails the
    // test, so it cannot pass for a refused body.
    try {
      (void)checked_body(test.shape, test.body);
    } catch (const InvalidRequest&) {
      refused = true;
    }
    EXPECT_EQ(refused, test.refused);
  }
}

// checked_body returns the body completed, not just approved, so code behind it can read a
// declared member without asking whether it was sent. Whole objects are compared, so a member
// added to one of these shapes, or a changed default, has to be entered here too.
TEST(DeclaredShapes, DefaultsFillWhatWasLeftOut) {
  // Holds the whole update, not only its settings: the name that was left out comes back as null.
  const Json settings = checked_body(coding_api::client_update(), R"({"settings": {}})");
  EXPECT_EQ(settings, Json::parse(R"({"name": null, "settings": {"date_format": "MM/DD/YYYY", "province": null,
      "tax_codes": {}, "default_tax_code": null, "revenue_accounts": [], "bank_accounts": {}}})"));
  // Defaults reach down into each tax code. The rate is sent as the number 0.05 and comes back as
  // the string "0.05", and the default share is likewise the string "1".
  const Json code = checked_body(coding_api::client_update(), R"({"settings": {"tax_codes": {"G": {"rate": 0.05}}}})");
  EXPECT_EQ(code["settings"]["tax_codes"]["G"], Json::parse(R"({"rate": "0.05", "itc_share": "1", "label": "", "pst_rate": null, "pst": null})"));
  // Leaving out "set" gives an empty object, whereas an explicit null for it is refused in the
  // table of shapes above.
  const Json patch = checked_body(coding_api::codes_patch(), R"({"statement": "document_1"})");
  EXPECT_EQ(patch, Json::parse(R"({"statement": "document_1", "set": {}, "clear": []})"));
}

}  // namespace
}  // namespace cw::coding_test
