/*
 * Checks how client settings and profiles are read from JSON and written back, with no store or
 * disk involved. The helpers build tax codes and long lists and turn a refusal into its sentence,
 * so a case can be just a JSON value and an expected text. Reading fails in two ways here: a
 * ClientError whose sentence is compared, and NotFound when a required member is missing or a
 * container has the wrong JSON type.
 */
#include "app/clients/profile.h"

#include <gtest/gtest.h>

namespace cw::clients {
namespace {

std::string refusal(const Json& data) {
  try {
    ClientSettings::from_json(data);
  } catch (const ClientError& error) {
    return error.what();
  }
  return "accepted";
}

// The rate is a Json so that a case can give text, a number, a boolean or null. A share left out
// adds no member and reads as 1, while Json(nullptr) writes a null member, which is refused.
Json code(Json rate, std::optional<Json> share = std::nullopt, std::string label = "") {
  Json entry = {{"rate", std::move(rate)}, {"label", label}};
  if (share) entry["itc_share"] = *share;
  return entry;
}

std::vector<std::string> many(std::size_t count, std::size_t length) {
  return std::vector<std::string>(count, std::string(length, 'x'));
}

TEST(ClientSettingsTest, DefaultsAndExactRates) {
  const ClientSettings empty = ClientSettings::from_json(Json::object());
  EXPECT_EQ(empty, ClientSettings{});
  EXPECT_EQ(dumps(empty.to_json()),
            R"({"date_format": "MM/DD/YYYY", "province": null, "tax_codes": {}, "default_tax_code": null, )"
            R"("revenue_accounts": [], "bank_accounts": {}})");
  // Five percent in three spellings. Equal values compare equal, yet writing keeps the digits
  // given as text: 0.050 stays 0.050, while the exponent form 5E-2 is written as 0.05.
  const ClientSettings read = ClientSettings::from_json(
      Json{{"tax_codes", {{"H", code("0.050")}, {"G", code(0.05, Json("5E-2"))}, {"Z", code(0)}}}, {"default_tax_code", "G"}});
  ASSERT_EQ(read.tax_codes.size(), 3u);
  EXPECT_EQ(read.tax_codes[0].first, "H");
  EXPECT_EQ(read.tax_codes[0].second.rate, read.tax_codes[1].second.rate);
  EXPECT_EQ(read.tax_codes[2].second.itc_share, Decimal::from_int(1));
  const Json written = read.to_json();
  EXPECT_EQ(written["tax_codes"]["H"]["rate"], "0.050");
  EXPECT_EQ(written["tax_codes"]["G"]["rate"], "0.05");
  EXPECT_EQ(written["tax_codes"]["G"]["itc_share"], "0.05");
  EXPECT_EQ(ClientSettings::from_json(written), read);
}

TEST(ClientSettingsTest, ACodeSilentOnTheProvincialTaxCannotTellWhereOneIsLevied) {
  Json codes = {{"G", code("0.05")}, {"E", code("0")}};
  Json included = code("0.05");
  included["pst"] = "included";
  codes["GP"] = included;
  Json gst_only = code("0.05");
  gst_only["pst"] = "none";
  codes["GN"] = gst_only;
  const ClientSettings bc = ClientSettings::from_json(Json{{"province", "BC"}, {"tax_codes", codes}});
  // Codes are kept as a list of pairs, hence the search. An unknown name records a failure and
  // returns a default code, so the remaining checks still run. Inside the loop, code hides the
  // helper function of that name.
  const auto tax = [](const ClientSettings& settings, const std::string& name) {
    for (const auto& [code, held] : settings.tax_codes) {
      if (code == name) return held;
    }
    ADD_FAILURE() << name;
    return documents::TaxCode{};
  };
  // BC levies a provincial tax, so a code of 0.05 that says nothing about it is unknown and
  // carries the rate 0.07; GP, which states included, gets the same rate filled in. E, at rate 0,
  // is read as none.
  EXPECT_EQ(tax(bc, "G").pst, documents::Pst::kUnknown);
  EXPECT_EQ(tax(bc, "G").pst_rate, *Decimal::parse("0.07"));
  EXPECT_EQ(tax(bc, "GP").pst, documents::Pst::kIncluded);
  EXPECT_EQ(tax(bc, "GP").pst_rate, *Decimal::parse("0.07"));
  EXPECT_EQ(tax(bc, "GN").pst, documents::Pst::kNone);
  EXPECT_EQ(tax(bc, "E").pst, documents::Pst::kNone);
  EXPECT_TRUE(tax(bc, "E").pst_rate.is_zero());
  // What is written is read back as it was, province or not.
  const Json written = bc.to_json();
  EXPECT_EQ(written["tax_codes"]["G"]["pst"], "unknown");
  EXPECT_EQ(ClientSettings::from_json(written), bc);
  // The written form states each code's provincial tax, so changing the province afterwards does
  // not work it out anew. G read for Ontario without that member comes out as none, as shown
  // below.
  Json moved = written;
  moved["province"] = "ON";
  EXPECT_EQ(ClientSettings::from_json(moved).tax_codes, bc.tax_codes);

  const ClientSettings ontario = ClientSettings::from_json(Json{{"province", "ON"}, {"tax_codes", codes}});
  EXPECT_EQ(tax(ontario, "G").pst, documents::Pst::kNone);
  EXPECT_TRUE(tax(ontario, "G").pst_rate.is_zero());
  EXPECT_EQ(refusal(Json{{"tax_codes", {{"G", Json{{"rate", "0.05"}, {"pst", "maybe"}}}}}}),
            "A tax code's provincial sales tax is none, included or unknown.");
  EXPECT_EQ(refusal(Json{{"tax_codes", {{"G", Json{{"rate", "0.05"}, {"pst_rate", "1"}}}}}}),
            "A tax code's rate or credit share is out of range.");
}

TEST(ClientSettingsTest, Refusals) {
  const std::string not_number = "A tax code's rate is not a number.";
  const std::string range = "A tax code's rate or credit share is out of range.";
  const std::string lengths = "A tax code is at most 31 characters and its label 80.";
  const std::string accounts = "A client holds at most 200 revenue accounts and 200 bank accounts.";
  const std::string head = "An account named in the settings is longer than a head can be.";
  Json banks_200 = Json::object();
  Json banks_201 = Json::object();
  for (int i = 0; i < 201; ++i) {
    if (i < 200) banks_200["k" + std::to_string(i)] = "Chequing";
    banks_201["k" + std::to_string(i)] = "Chequing";
  }
  struct Case {
    Json data;
    std::string expected;
  };
  // Limits are tested on both sides. A rate must be at least 0 and below 1, so 1 and -0.01 are
  // refused, while a credit share may be exactly 1 but not 1.01. Names of codes stop at 31
  // characters, labels at 80, account names at 200 and bank keys at 64. A default tax code must be
  // among the codes given.
  const Case cases[] = {
      {{{"tax_codes", {{"G", code(1)}}}}, range},
      {{{"tax_codes", {{"G", code("-0.01")}}}}, range},
      {{{"tax_codes", {{"G", code("0.05", Json(1))}}}}, "accepted"},
      {{{"tax_codes", {{"G", code("0.05", Json("1.01"))}}}}, range},
      {{{"tax_codes", {{"G", code("NaN")}}}}, not_number},
      {{{"tax_codes", {{"G", code(nullptr)}}}}, not_number},
      {{{"tax_codes", {{"G", code(true)}}}}, not_number},
      {{{"tax_codes", {{"G", code("five")}}}}, not_number},
      {{{"tax_codes", {{"G", code("0.05", Json(nullptr))}}}}, not_number},
      {{{"tax_codes", {{"G", {{"label", "x"}}}}}}, not_number},
      {{{"tax_codes", {{std::string(31, 'C'), code("0.05", std::nullopt, std::string(80, 'l'))}}}}, "accepted"},
      {{{"tax_codes", {{std::string(32, 'C'), code("0.05")}}}}, lengths},
      {{{"tax_codes", {{"G", code("0.05", std::nullopt, std::string(81, 'l'))}}}}, lengths},
      {{{"date_format", ""}}, "accepted"},
      {{{"date_format", nullptr}}, "accepted"},
      {{{"date_format", "dd/mm/yyyy"}}, "The date format is MM/DD/YYYY or DD/MM/YYYY."},
      {{{"province", "on"}}, "That is not a Canadian province or territory code."},
      {{{"province", ""}}, "That is not a Canadian province or territory code."},
      {{{"province", nullptr}}, "accepted"},
      {{{"tax_codes", {{"G", code("0.05")}}}, {"default_tax_code", "H"}}, "The default tax code must be one of the client's codes."},
      {{{"revenue_accounts", many(200, 200)}, {"bank_accounts", banks_200}}, "accepted"},
      {{{"revenue_accounts", many(201, 1)}}, accounts},
      {{{"bank_accounts", banks_201}}, accounts},
      {{{"revenue_accounts", many(1, 201)}}, head},
      {{{"bank_accounts", {{std::string(64, 'k'), "Chequing"}}}}, "accepted"},
      {{{"bank_accounts", {{std::string(65, 'k'), "Chequing"}}}}, head},
      {{{"bank_accounts", {{"k", std::string(201, 'h')}}}}, head},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data.dump().substr(0, 120));
    EXPECT_EQ(refusal(c.data), c.expected);
  }
  // A container of another JSON type reads as a damaged profile, not a sentence.
  EXPECT_THROW(ClientSettings::from_json(Json{{"tax_codes", Json::array({1})}}), NotFound);
}

TEST(ClientSettingsTest, UnknownMembersDroppedAndOrderKept) {
  const ClientSettings read = ClientSettings::from_json(
      Json{{"extra", 1}, {"bank_accounts", {{"b", "Chequing"}, {"a", "Visa"}}}, {"revenue_accounts", {"Sales", "Sales", ""}}});
  EXPECT_FALSE(read.to_json().contains("extra"));
  // b stays before a, as given, and the repeated Sales below is not merged: the lists are neither
  // sorted nor made unique.
  EXPECT_EQ(read.bank_accounts, (std::vector<std::pair<std::string, std::string>>{{"b", "Chequing"}, {"a", "Visa"}}));
  EXPECT_EQ(read.revenue_accounts, (std::vector<std::string>{"Sales", "Sales", ""}));
}

TEST(ClientProfileTest, JsonFormAndMissingMembers) {
  const ClientProfile profile{.id = "cl_0123456789abcdef", .name = "Caf\u00e9 Nord", .created_at = "2024-03-05T14:07:09"};
  // The first 69 characters end just after the colon of created_at. The raw string holds the
  // escape as plain text, since the writer escapes characters outside ASCII.
  EXPECT_EQ(dumps(profile.to_json()).substr(0, 69), R"({"id": "cl_0123456789abcdef", "name": "Caf\u00e9 Nord", "created_at":)");
  EXPECT_EQ(ClientProfile::from_json(profile.to_json()), profile);
  // A missing created_at is a missing required member and gives NotFound; a bad province inside
  // the settings comes through as the ClientError of the settings reader.
  EXPECT_THROW(ClientProfile::from_json(Json{{"id", "cl_0123456789abcdef"}, {"name", "x"}}), NotFound);
  EXPECT_THROW(ClientProfile::from_json(
                   Json{{"id", "c"}, {"name", "x"}, {"created_at", "t"}, {"settings", {{"province", "on"}}}}),
               ClientError);
}

}  // namespace
}  // namespace cw::clients
