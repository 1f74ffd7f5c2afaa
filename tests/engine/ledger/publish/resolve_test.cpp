/*
 * Checks how names are matched to ledger accounts, vendors, tax codes and purchase rates, and how
 * JSON values are read as exact money. A resolver returns either a record or a problem code, and
 * outcome() flattens both into one string so that a table can list ids and code texts in the same
 * column. The tables also fix which rule wins when several could apply, for example a full name
 * over a short one or a mapping over a name.
 */
#include "engine/ledger/publish/resolve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/ledger/publish/internal/figures.h"

namespace cw::publish {
namespace {

// The id of the record found, or the problem code's text.
template <typename T>
std::string outcome(const Resolved<T>& result) {
  // A null pointer here means the result holds a Code, which is what makes the std::get below
  // valid.
  if (const T* record = found(result)) return record->id;
  return std::string(code_text(std::get<Code>(result)));
}

// Full names are tried before short names. In the first case "Meals" is the full name of A1, so it
// wins although A2 and A3 both have it as their short name. Two equal full names are ambiguous at
// once. Inactive accounts drop out before counting, so A2 resolves alone when A3 is inactive.
TEST(ResolveAccount, ExactNamesOfActiveAccountsOnly) {
  struct Case {
    std::string name;
    std::vector<Account> accounts;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"Meals",
       {{"A1", "Travel", "Meals", "expense"}, {"A2", "Meals", "Travel:Meals", "expense"},
        {"A3", "Meals", "Office:Meals", "expense"}},
       "A1"},
      {"Meals", {{"A2", "Meals", "Travel:Meals", "expense"}, {"A3", "Meals", "Office:Meals", "expense"}},
       "account_name_ambiguous"},
      {"Meals", {{"A1", "X", "Meals", "expense"}, {"A2", "Y", "Meals", "expense"}}, "account_name_ambiguous"},
      {"Meals",
       {{"A2", "Meals", "Travel:Meals", "expense"}, {"A3", "Meals", "Office:Meals", "expense", false}},
       "A2"},
      {"Meals", {{"A3", "Meals", "Office:Meals", "expense", false}}, "account_not_in_ledger"},
      {"meals", {{"A2", "Meals", "Travel:Meals", "expense"}}, "account_not_in_ledger"},
      {"Meals ", {{"A2", "Meals", "Travel:Meals", "expense"}}, "account_not_in_ledger"},
      {" Meals", {{"A2", "Meals", "Travel:Meals", "expense"}}, "account_not_in_ledger"},
      {"Meals", {}, "account_not_in_ledger"},
      {"Travel:Meals", {{"A2", "Meals", "Travel:Meals", "expense"}}, "A2"},
      // Neither a kind nor a code takes part; a blank name matches only the same blank.
      {"6410", {{"A2", "Meals", "Travel:Meals", "expense", true, "6410"}}, "account_not_in_ledger"},
      {" ", {{"A9", " ", " ", "bank"}}, "A9"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(outcome(resolve_account(c.name, c.accounts)), c.expected) << "name '" << c.name << "'";
  }
}

// A mapping entry for the name settles the matter: "Solo" mapped to the absent V404 or the
// inactive V4 is a problem and does not fall back to V5, which has that exact name. Without an
// entry, active vendors of the name are counted: one is used, two are ambiguous, and none means a
// vendor to create.
TEST(ResolveVendor, MappingIsFinalThenExactName) {
  const std::vector<Vendor> vendors = {
      {"V1", "Paper Mill"}, {"V2", "Paper Mill"}, {"V3", "Ink Co"}, {"V4", "Gone Ltd", false}, {"V5", "Solo"}};
  struct Case {
    std::string label;
    std::string name;
    VendorMapping mapping;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"mapping wins over an exact name", "Solo", {{"Solo", "V3"}}, "V3"},
      {"mapping to an absent id", "Solo", {{"Solo", "V404"}}, "vendor_mapping_not_in_ledger"},
      {"mapping to an inactive id", "Solo", {{"Solo", "V4"}}, "vendor_mapping_not_in_ledger"},
      {"two of the name", "Paper Mill", {}, "vendor_name_ambiguous"},
      {"one of the name", "Solo", {}, "V5"},
      {"only inactive of the name", "Gone Ltd", {}, "new_vendor_to_create"},
      {"none of the name", "New Co", {}, "new_vendor_to_create"},
      {"a mapping key in another case is not used", "Solo", {{"solo", "V3"}}, "V5"},
  };
  for (const Case& c : cases) EXPECT_EQ(outcome(resolve_vendor(c.name, vendors, c.mapping)), c.expected) << c.label;
}

TEST(ResolveVendor, RepeatedIdTakesTheLaterVendor) {
  // Both entries share V1, so the second replaces the first. The name "First" then belongs to no
  // vendor, and looking it up asks for a new one.
  const std::vector<Vendor> vendors = {{"V1", "First"}, {"V1", "Second"}};
  const Resolved<Vendor> by_mapping = resolve_vendor("x", vendors, {{"x", "V1"}});
  ASSERT_TRUE(found(by_mapping));
  EXPECT_EQ(found(by_mapping)->name, "Second");
  EXPECT_EQ(outcome(resolve_vendor("First", vendors, {})), "new_vendor_to_create");
}

TEST(ResolveTaxCodeAndRate, ExactActiveAndOfTheRightTaxability) {
  // The third field is taxability and may be unknown; the fourth, where given, is whether the code
  // is active.
  const std::vector<TaxCode> codes = {
      {"T0", "Exempt", false},          {"R5", "GST", true},      {"U1", "Unread", std::nullopt},
      {"D1", "Twice", false},           {"D2", "Twice", false},   {"I1", "Retired", false, false},
      {"Z1", "Zero", false},
  };
  // Each name is tried in two roles, which need opposite taxability: "Exempt" serves as the code
  // but not as the rate, and "GST" the reverse.
  struct Case {
    std::optional<std::string> name;
    std::string code;  // as the non-taxable code
    std::string rate;  // as the purchase rate
  };
  // Blank text counts as not named, yet "Exempt " is searched with its space and not found. A name
  // held by two codes is reported as not in the ledger, with no separate ambiguous code. Unknown
  // taxability is refused in both roles.
  const std::vector<Case> cases = {
      {std::nullopt, "non_taxable_code_not_named", "tax_rate_not_named"},
      {"", "non_taxable_code_not_named", "tax_rate_not_named"},
      {"   ", "non_taxable_code_not_named", "tax_rate_not_named"},
      {"\t\n", "non_taxable_code_not_named", "tax_rate_not_named"},
      {"Exempt", "T0", "tax_rate_adds_no_tax"},
      {"Exempt ", "tax_code_not_in_ledger", "tax_rate_not_in_ledger"},
      {"exempt", "tax_code_not_in_ledger", "tax_rate_not_in_ledger"},
      {"Twice", "tax_code_not_in_ledger", "tax_rate_not_in_ledger"},
      {"Retired", "tax_code_not_in_ledger", "tax_rate_not_in_ledger"},
      {"Unread", "tax_code_is_taxable", "tax_rate_adds_no_tax"},
      {"GST", "tax_code_is_taxable", "R5"},
  };
  for (const Case& c : cases) {
    const std::string label = c.name ? "'" + *c.name + "'" : "absent";
    EXPECT_EQ(outcome(internal::tax_code(c.name, codes)), c.code) << label;
    EXPECT_EQ(outcome(internal::tax_rate(c.name, codes)), c.rate) << label;
  }
}

TEST(Money, ReadsExactDecimalsWithTheirScale) {
  struct Case {
    Json value;
    std::string plain;
  };
  // Trailing zeros are kept, so 12.340 stays at three places, while exponents are written out:
  // 1E+3 becomes 1000. The JSON double 0.1 reads as 0.1, not as its longer binary expansion.
  // Spaces around the number and a leading plus are dropped.
  const std::vector<Case> cases = {
      {"12.50", "12.50"}, {"12.340", "12.340"}, {12, "12"},        {-7, "-7"},
      {0.1, "0.1"},       {2.5, "2.5"},         {"1E+3", "1000"},  {"-0.05", "-0.05"},
      {" 4.20 ", "4.20"}, {"+3", "3"},          {"1e-2", "0.01"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(internal::money(c.value).plain(), c.plain) << c.value.dump();
  }
}

TEST(Money, RefusesWhatIsNotAFiniteNumber) {
  struct Case {
    Json value;
    bool has_cause;
  };
  // Text that is no number, and values of the wrong JSON type, carry an underlying cause. NaN and
  // the infinities, in upper or lower case or as a double, are refused without one. Grouping
  // commas and underscores are not accepted.
  const std::vector<Case> cases = {
      {"abc", true},       {"1,234.56", true},  {"", true},          {nullptr, true},      {true, true},
      {Json::array(), true}, {Json::object(), true}, {"1_000", true},  {"1E+999999999", true}, {"1.2.3", true},
      {"NaN", false},      {"sNaN", false},     {"Infinity", false}, {"-Infinity", false}, {"nan", false},
      {"-INF", false},     {"+inf", false},     {"NaN12", false},    {std::numeric_limits<double>::infinity(), false},
  };
  for (const Case& c : cases) {
    try {
      internal::money(c.value);
      ADD_FAILURE() << c.value.dump() << " was read";
    } catch (const internal::Unreadable& error) {
      // The cause is visible in two ways, through cause() and as a standard nested exception, and
      // the two must agree.
      EXPECT_EQ(error.cause() != nullptr, c.has_cause) << c.value.dump();
      EXPECT_EQ(dynamic_cast<const std::nested_exception*>(&error) != nullptr, c.has_cause) << c.value.dump();
    }
  }
}

}  // namespace
}  // namespace cw::publish
