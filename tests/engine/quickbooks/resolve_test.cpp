/*
 * Pins how a coded account head is matched to the company file's chart, and how the names in a
 * built request are checked against the file. resolve_account ends in a single name, a list of
 * candidates or nothing. The second test builds requests from a plan of one transaction with
 * requests_of, then hands the names wanted and the request text to sent_problems, which compares
 * them with the accounts, payees and tax codes.
 */
#include "engine/quickbooks/resolve.h"

#include <gtest/gtest.h>

namespace cw::quickbooks {
namespace {

Account account(std::string name, std::optional<std::string> number = std::nullopt) {
  return Account{std::move(name), "Expense", std::nullopt, std::move(number)};
}

using Names = std::vector<std::string>;

TEST(ResolveTest, ExactRulesOnly) {
  const std::vector<Account> office = {account("Expenses:Office", "5100"), account("Rent", "6000")};
  struct Case {
    const char* why;
    std::string head;
    std::vector<Account> chart;
    // The file's own spelling on a match, a sorted list when several accounts fit, and monostate
    // when none does.
    Resolution expected;
  };
  // The head is trimmed but chart names are not: in the third row the account with a trailing
  // blank is left out of the answer. Lists have no repeats, so the two accounts called
  // Admin:Office appear once. The sharp s strings are split into two literals because the e that
  // follows is a hex digit and would be read as part of the escape.
  const Case cases[] = {
      {"exact beats another case", "Office", {account("OFFICE"), account("Office")}, std::string("Office")},
      {"another case, trimmed", "  expenses:office ", office, std::string("Expenses:Office")},
      {"two that differ in case: both, capitals first", "office", {account("office "), account("Office"), account("OFFICE")},
       Names{"OFFICE", "Office"}},
      {"full folding: SS meets sharp s", "STRASSE", {account("Stra\xC3\x9F" "e")}, std::string("Stra\xC3\x9F" "e")},
      {"the number alone", "5100", office, std::string("Expenses:Office")},
      {"two numbered alike, rule 4 not tried", "5100", {account("B", "5100"), account("A", "5100")}, Names{"A", "B"}},
      {"number, middle dot, name", "5100 \xC2\xB7 Office", office, std::string("Expenses:Office")},
      {"number, hyphen", "5100-Office", office, std::string("Expenses:Office")},
      {"number, en dash", "5100 \xE2\x80\x93 Office", office, std::string("Expenses:Office")},
      {"number, colon", "5100: Office", office, std::string("Expenses:Office")},
      {"number, space", "5100 Office", office, std::string("Expenses:Office")},
      {"the full name after the number", "5100 expenses:office", office, std::string("Expenses:Office")},
      {"a number with a point", "5100.10 \xC2\xB7 Office", {account("Office", "5100.10")}, std::string("Office")},
      {"no separator: all number, no rest", "5100Office", office, std::monostate{}},
      {"the number names another account", "5100 \xC2\xB7 Office", {account("Rent", "5100")}, std::monostate{}},
      {"05100 is not 5100", "5100 \xC2\xB7 Office", {account("Office", "05100")}, std::monostate{}},
      {"a middle segment does not match", "5100 \xC2\xB7 Expenses", office, std::monostate{}},
      {"an empty head", "", office, std::monostate{}},
      {"two numbered alike ending in the segment", "5100 \xC2\xB7 Office",
       {account("Expenses:Office", "5100"), account("Admin:Office", "5100"), account("Admin:Office", "5100")},
       Names{"Admin:Office", "Expenses:Office"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(resolve_account(c.head, c.chart), c.expected);
  }
}

TEST(ResolveTest, NamesAsSent) {
  // Holds the spellings that two cases are sent as: Cafe for the accented name, and 159 letters x
  // for the name of 160.
  const std::map<std::string, Account> chart = {{"Chequing", account("Chequing")},
                                                {"Cafe", account("Cafe")},
                                                {"Bank & <Co>", account("Bank & <Co>")},
                                                {std::string(159, 'x'), account(std::string(159, 'x'))}};
  const std::set<std::string> payees = {"Cafe", "Staples"};
  // Not taxable, taxable and not stated. The last is treated as taxable, so only E passes.
  const TaxCodes codes = {{"E", false}, {"G", true}, {"Z", std::nullopt}};
  const Date day = *make_date(2025, 3, 4);
  const auto txn = [&](std::string account, std::vector<Line> lines, std::optional<std::string> payee = std::nullopt) {
    return Txn{.verb = "CheckAdd", .when = day, .account = std::move(account), .lines = std::move(lines), .memo = "",
               .payee = std::move(payee), .source = "document_1#1"};
  };
  // Defaults to the one code that raises no problem, so cases about other names stay quiet.
  const auto line = [](std::string account, std::optional<std::string> code = "E") {
    return Line{std::move(account), Decimal::from_text("1.00"), "", std::move(code)};
  };
  // Repeated reasons are kept here, which is why two lines on one missing account expect two
  // entries.
  const auto reasons = [&](const Txn& t, const std::set<std::string>& ambiguous = {}) {
    const std::vector<RequestNames> items = requests_of(Plan{.txns = {t}, .journals = {}, .problems = {}});
    std::vector<std::string> out;
    for (const RequestNames& item : items) {
      for (const Problem& p : sent_problems(item.source, item.request, item.wanted, chart, payees, codes, ambiguous)) {
        out.push_back(p.reason);
      }
    }
    return out;
  };
  using R = std::vector<std::string>;
  struct Case {
    const char* why;
    Txn txn;
    std::set<std::string> ambiguous;
    R expected;
  };
  // Whether the file holds the name as sent decides between changed and missing. 160 letters x are
  // cut to the 159 in the chart, so that name is changed; the 161 letters y are cut to a name that
  // is absent, so it is missing. A changed name is reported once for the request, not once for
  // each name.
  const Case cases[] = {
      {"all present", txn("Chequing", {line("Cafe")}, "Staples"), {}, {}},
      {"Café is sent as Cafe and never looked up", txn("Chequing", {line("Cafe")}, "Caf\xC3\xA9"), {},
       {"name_changes_when_sent"}},
      {"160 characters are cut", txn("Chequing", {line(std::string(160, 'x'))}), {}, {"name_changes_when_sent"}},
      // The company file holds the account under neither spelling: it is missing.
      {"161 characters cut to none the file holds", txn("Chequing", {line(std::string(161, 'y'))}), {},
       {"account_not_in_company_file"}},
      {"escaped names come back unchanged", txn("Chequing", {line("Bank & <Co>")}), {}, {}},
      {"two lines on one missing account", txn("Chequing", {line("Repairs"), line("Repairs")}), {},
       {"account_not_in_company_file", "account_not_in_company_file"}},
      {"an ambiguous head as coded", txn("Chequing", {line("office")}), {"office"},
       {"account_matches_several_in_company_file"}},
      {"an unresolved accented head", txn("Chequing", {line("R\xC3\xA9paration")}), {}, {"account_not_in_company_file"}},
      {"an accented head sent as one the file holds", txn("Chequing", {line("Caf\xC3\xA9")}), {},
       {"name_changes_when_sent"}},
      {"taxable, unstated and missing codes", txn("Chequing", {line("Cafe", "G"), line("Cafe", "Z"), line("Cafe", "H")}),
       {}, {"tax_code_is_taxable", "tax_code_is_taxable", "tax_code_not_in_company_file"}},
      {"a missing payee", txn("Chequing", {line("Cafe")}, "Home Depot"), {}, {"payee_not_in_company_file"}},
      {"every name changed gives one problem",
       txn("Ch\xC3\xA9quing", {line("Caf\xC3\xA9", "\xC3\xA9")}, "Caf\xC3\xA9"), {}, {"name_changes_when_sent"}},
      {"a request that cannot be built gives nothing", txn("Chequing", {}), {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(reasons(c.txn, c.ambiguous), c.expected);
  }
  // Names are read back in document order with entities undone. An element with nothing inside
  // gives an empty name and is not skipped.
  EXPECT_EQ(sent_names("<CheckAddRq><CheckAdd><AccountRef><FullName>Bank &amp; Co</FullName></AccountRef><PayeeEntityRef/>"
                       "</CheckAdd></CheckAddRq>"),
            (std::vector<std::pair<std::string, std::string>>{{"AccountRef", "Bank & Co"}, {"PayeeEntityRef", ""}}));
}

}  // namespace
}  // namespace cw::quickbooks
