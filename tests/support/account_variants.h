#pragma once
// Seeded account statements in the shapes their layouts take (one to three accounts,
// sections split across pages or empty, summaries with or without their Total line,
// trailing pages present or absent, several statements in one file), each with the
// altered copies that must not pass: one row, or one restated or summary figure, a cent
// off, or that figure's sign turned. Read from their text layer by the variant table and
// printed and scanned by the variant scan table.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/decimal.h"
#include "tests/support/fixture_account_statement.h"
#include "tests/support/fixture_document.h"
#include "tests/support/fixture_servus.h"

namespace cw::fixture {

// A figure of a variant that a copy alters, and how.
struct Alteration {
  std::string why;
  PrintedFigure at;
  std::function<std::string(const std::string&)> change;
};

struct AccountVariant {
  std::string name;
  Document document;
  // The first alters a figure of the first statement judged, a cent off.
  std::vector<Alteration> alterations;
  // How many of the file's statements, from the first, are judged: a later statement
  // the file binds may read no institution where the layout prints it only as a logo
  // (the masthead band is read on the file's first page).
  std::size_t judged = SIZE_MAX;
};

std::string cent_more(const std::string& text);
std::string minus_before(const std::string& text);
// An overdrawn balance as ATB prints it: OD after its figure.
std::string overdrawn(const std::string& text);

// The first word of page `page` (0-based) printing `text`.
PrintedFigure figure_at(const Document& document, std::size_t page, const std::string& text);
// The first word of any page printing `text`, pages in order.
PrintedFigure figure_anywhere(const Document& document, const std::string& text);
// The first word of any page printing one of the texts, tried in order.
PrintedFigure figure_printed_as(const Document& document, const std::vector<std::string>& texts);
// The closing balance an account ledger's rows leave.
Decimal ledger_closing(const AccountLedger& ledger);
// The ATB overview's figure for the account numbered `number`: the first figure after
// the number on the statement's first page, that page `offset` pages into its file.
PrintedFigure overview_figure(const Document& statement, const std::string& number, std::size_t offset = 0);

// The rows of every page on the first, or left as printed.
template <typename Pages>
void maybe_one_page(Pages& pages, std::mt19937& random) {
  if (pages.size() < 2 || random() % 2 != 0) return;
  for (std::size_t page = 1; page < pages.size(); ++page) pages[0].insert(pages[0].end(), pages[page].begin(), pages[page].end());
  pages.resize(1);
}

// Servus accounts and months the named cases share with the seeded ones.
AccountEntry servus_row(int day, std::string description, std::string amount, bool credit);
ServusAccount servus_chequing();
ServusAccount servus_savings();
ServusAccount servus_shares();
// The months bound in one file; the first month's statements are judged.
AccountVariant servus_variant(std::string name, const std::vector<ServusMonth>& months, std::mt19937& random);
// The month after: the same accounts, opening where the month before closed.
ServusMonth servus_next(const ServusMonth& month);

// The seeded variants of each layout, the same on every call.
std::vector<AccountVariant> cibc_account_variants();
std::vector<AccountVariant> atb_consolidated_variants();
std::vector<AccountVariant> rbc_business_variants();
std::vector<AccountVariant> td_business_variants();
std::vector<AccountVariant> scotia_business_variants();
std::vector<AccountVariant> servus_variants();

}  // namespace cw::fixture
