// What the QuickBooks screen is offered instead of typing: the company file open
// in QuickBooks with its tax codes and bank and card accounts, and the file a
// client was last posted to, with the company agreed to, kept by the service across
// restarts of the window.
#include <gtest/gtest.h>

#include "app/quickbooks_api/quickbooks_api.h"
#include "tests/app/quickbooks_api/qb_api_fixture.h"

namespace cw::qb_api_test {
namespace {

TEST_F(QuickBooksApiTest, TheOpenCompanyFileIsOfferedWithItsTaxCodesAndBankAndCardAccounts) {
  start_with_routes();
  const Reply open = get("/api/quickbooks/company");
  ASSERT_EQ(open.status, 200) << open.body;
  // The simulated Maple Plumbing file: G taxable, E not, Z says nothing; Chequing
  // and Visa are its only bank and card accounts.
  EXPECT_EQ(open.json(), (Json{{"name", "Maple Plumbing"},
                               {"file", kFile},
                               {"tax_codes",
                                {{{"name", "G"}, {"taxable", true}},
                                 {{"name", "E"}, {"taxable", false}},
                                 {{"name", "Z"}, {"taxable", nullptr}}}},
                               {"accounts",
                                {{{"name", "Chequing"}, {"qb_type", "Bank"}, {"number", "1000"}, {"bank_kind", "bank"}},
                                 {{"name", "Visa"},
                                  {"qb_type", "CreditCard"},
                                  {"number", "2100"},
                                  {"bank_kind", "card"}}}}}));
  expect_all_closed();

  // No file open, or no QuickBooks at all: the one sentence for an unreachable QuickBooks.
  company().simulator().control(Json{{"command", "close"}});
  const Reply closed = get("/api/quickbooks/company");
  EXPECT_EQ(closed.status, 503) << closed.body;
  EXPECT_EQ(closed.json()["detail"], quickbooks_api::UNAVAILABLE);
  refuse_connections_ = true;
  EXPECT_EQ(get("/api/quickbooks/company").status, 503);
  expect_all_closed();
}

TEST_F(QuickBooksApiTest, TheCompanyFileIsRememberedPerClientWithItsCompany) {
  start_with_routes();
  const std::string maple = post_json("/api/clients", Json{{"name", "Maple Plumbing"}}).json()["id"].get<std::string>();
  const std::string harbour = post_json("/api/clients", Json{{"name", "Harbour Joinery"}}).json()["id"].get<std::string>();
  const Json none{{"company_file", nullptr}, {"company_name", nullptr}};
  EXPECT_EQ(get("/api/clients/" + maple + "/quickbooks").json(), none);

  const Reply kept = put_json("/api/clients/" + maple + "/quickbooks", R"({"company_file": " C:\\Books\\Maple.QBW "})");
  ASSERT_EQ(kept.status, 200) << kept.body;
  EXPECT_EQ(get("/api/clients/" + maple + "/quickbooks").json(), (Json{{"company_file", kFile}, {"company_name", nullptr}}));
  // The company the person agreed to post to is kept beside its file, as QuickBooks named it.
  const Json named{{"company_file", kFile}, {"company_name", "Menuiserie Côté & Fils Ltée"}};
  ASSERT_EQ(put_json("/api/clients/" + maple + "/quickbooks", named.dump()).status, 200);
  EXPECT_EQ(get("/api/clients/" + maple + "/quickbooks").json(), named);
  // Another client's file is its own.
  EXPECT_EQ(get("/api/clients/" + harbour + "/quickbooks").json(), none);

  struct Case {
    const char* why;
    std::string client;
    std::string body;
    int status;
  };
  const Case cases[] = {
      {"a path of two characters", maple, R"({"company_file": "C:"})", 400},
      {"a member the body does not have", maple, R"({"company_file": "C:\\Books\\Maple.QBW", "note": 1})", 400},
      {"an empty company name", maple, R"({"company_file": "C:\\Books\\Maple.QBW", "company_name": ""})", 400},
      {"a company name that is no text", maple, R"({"company_file": "C:\\Books\\Maple.QBW", "company_name": 7})", 400},
      {"a client that does not exist", "cl_0123456789abcdef", R"({"company_file": "C:\\Books\\Maple.QBW"})", 404},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(put_json("/api/clients/" + c.client + "/quickbooks", c.body).status, c.status);
  }
  // A refused body leaves the file kept before, with its company.
  EXPECT_EQ(get("/api/clients/" + maple + "/quickbooks").json(), named);
}

}  // namespace
}  // namespace cw::qb_api_test
