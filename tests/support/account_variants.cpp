/*
 * Builds sample bank statements for tests, along with lists of small changes to their printed
 * figures. A builder takes a bank's fixture ledger, varies it with a fixed-seed random generator,
 * prints it into a Document, then looks up the words that print chosen amounts. Each alteration
 * pairs such a word's page and position with a function that rewrites its text, so the document
 * itself stays unaltered here. Lookups go by exact printed text, so the ledger must have its final
 * shape before it is printed, and its totals are computed from that same shape. Servus statements
 * take a longer path: months are assembled from a pool of accounts, and one or two of them are
 * bound into one file.
 */
#include "tests/support/account_variants.h"

#include <algorithm>
#include <utility>

#include "engine/core/errors.h"
#include "tests/support/fixture_atb_consolidated.h"
#include "tests/support/fixture_cibc_account.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_placement.h"
#include "tests/support/fixture_print.h"
#include "tests/support/fixture_rbc_business.h"
#include "tests/support/fixture_scotia_business.h"
#include "tests/support/fixture_td_business.h"

namespace cw::fixture {

std::string cent_more(const std::string& text) { return one_cent_more(text); }
std::string minus_before(const std::string& text) { return "-" + text; }
std::string overdrawn(const std::string& text) { return text + "OD"; }

// Looks at the one page given, unlike figure_anywhere, which helps when the same amount is printed
// on several pages.
PrintedFigure figure_at(const Document& document, std::size_t page, const std::string& text) {
  return PrintedFigure{.page = page, .word = fixture::word_index(document, page, text)};
}

// The first word of any page printing `text`, pages in order.
PrintedFigure figure_anywhere(const Document& document, const std::string& text) {
  // The earliest match wins. When two rows print the same amount, the figure returned is the first
  // of them in page and word order, whichever row the caller took the text from.
  for (std::size_t page = 0; page < document.pages.size(); ++page) {
    const std::vector<fixture::TextItem>& words = document.pages[page].words;
    for (std::size_t word = 0; word < words.size(); ++word) {
      if (words[word].text == text) return PrintedFigure{.page = page, .word = word};
    }
  }
  throw NotFound("no such word in the document");
}

// The closing balance an account ledger's rows leave.
Decimal ledger_closing(const fixture::AccountLedger& ledger) {
  // Entry amounts carry no direction of their own: the credit flag decides it. An opening of
  // 100.00 with a credit of 25.00 and a debit of 40.00 leaves 85.00.
  Decimal balance = fixture::amount_of(ledger.opening);
  for (const auto& page : ledger.pages) {
    for (const fixture::AccountEntry& entry : page) {
      balance += entry.credit ? fixture::amount_of(entry.amount) : -fixture::amount_of(entry.amount);
    }
  }
  return balance;
}

// Finds `number` on the first page, then walks right to the first word holding a dollar sign. A
// word with that sign must follow the number, since nothing else ends the walk. `offset` plays no
// part in the search: it only becomes the page of the returned figure.
PrintedFigure overview_figure(const Document& statement, const std::string& number, std::size_t offset) {
  std::size_t figure = fixture::word_index(statement, 0, number) + 1;
  while (statement.pages[0].words[figure].text.find('$') == std::string::npos) ++figure;
  return PrintedFigure{.page = offset, .word = figure};
}

// The first word of any page printing one of the texts, tried in order.
PrintedFigure figure_printed_as(const Document& document, const std::vector<std::string>& texts) {
  // The order of the texts outranks the order of the pages: a first text found on a late page
  // beats a second text on page one. A text that is not found just moves the search on, and
  // NotFound reaches the caller only once the whole list, or an empty one, is used up.
  for (const std::string& text : texts) {
    try {
      return figure_anywhere(document, text);
    } catch (const NotFound&) {
    }
  }
  throw NotFound("no such word in the document");
}

namespace {

// A Scotiabank box's figures: the counts and totals of the rows it covers.
struct ScotiaBox {
  int debits = 0;
  int credits = 0;
  Decimal debit_total = Decimal::from_parts(0, 2);
  Decimal credit_total = Decimal::from_parts(0, 2);
};

// Takes a list of pages so that one function serves both kinds of box: the whole ledger for the
// statement's summary, or a list of one page for that page's own box.
ScotiaBox scotia_box(const std::vector<std::vector<fixture::ScotiaBusinessEntry>>& pages) {
  ScotiaBox box;
  for (const auto& rows : pages) {
    // The conditional picks the member itself, not a copy, so the += below lands in the box.
    // Debits are added as they are written, not negated, because the box prints them as a separate
    // total.
    for (const fixture::ScotiaBusinessEntry& entry : rows) {
      (entry.credit ? box.credits : box.debits) += 1;
      (entry.credit ? box.credit_total : box.debit_total) += fixture::amount_of(entry.amount);
    }
  }
  return box;
}

// The last word of page `page` printing `text`: a page's own box follows its rows.
PrintedFigure last_figure_at(const Document& document, std::size_t page, const std::string& text) {
  const std::vector<fixture::TextItem>& words = document.pages[page].words;
  // Counts down with an unsigned index: the test compares before the decrement, so three words are
  // visited as 2, 1, 0 and an empty page skips the loop instead of wrapping round.
  for (std::size_t word = words.size(); word-- > 0;) {
    if (words[word].text == text) return PrintedFigure{.page = page, .word = word};
  }
  throw NotFound("no such word on the page");
}

// A debit or credit printed with its minus after it, as the box's grammar reads a sign.
std::string minus_after(const std::string& text) { return text + "-"; }

// Each total of a box a cent off and its sign turned, and each count one more.
void scotia_box_alterations(std::vector<Alteration>& alterations, const Document& document, std::size_t page,
                            const ScotiaBox& box, const std::string& whose,
                            PrintedFigure (*find)(const Document&, std::size_t, const std::string&)) {
  // `find` decides which of several equal words is meant. The summary box stands above the rows,
  // so its caller passes figure_at for the first match; a page's box follows its rows, so its
  // caller passes last_figure_at. Swapping them could alter a row's amount instead of the box's. A
  // total of zero gets no alteration and is not looked up.
  for (const auto& [what, total] : {std::pair{"debit total", box.debit_total}, std::pair{"credit total", box.credit_total}}) {
    if (total.is_zero()) continue;
    const PrintedFigure at = find(document, page, fixture::printed_amount(total));
    alterations.push_back({.why = whose + " " + what + " a cent off", .at = at, .change = cent_more});
    alterations.push_back({.why = whose + " " + what + "'s sign turned", .at = at, .change = minus_after});
  }
  // Counts are sought as bare digits, 12 as "12", and a count of zero is skipped as a zero total
  // is. They get no turned sign.
  for (const auto& [what, count] : {std::pair{"debit count", box.debits}, std::pair{"credit count", box.credits}}) {
    if (count == 0) continue;
    alterations.push_back({.why = whose + " " + what + " one more",
                           .at = find(document, page, std::to_string(count)),
                           .change = cent_more});
  }
}

// Parentheses mark a negative balance here, so the turn works both ways: "(45.00)" loses its first
// and last characters and becomes "45.00", and "45.00" becomes "(45.00)".
std::string servus_turned(const std::string& text) {
  if (text.starts_with("(")) return text.substr(1, text.size() - 2);
  return "(" + text + ")";
}

// The alterations of one month's statement whose pages start at `offset` in its file.
std::vector<Alteration> servus_alterations(const fixture::ServusPrinted& printed, std::size_t offset,
                                           std::mt19937& random) {
  std::vector<Alteration> alterations;
  // Figures in `printed` count pages from the start of their own month, while an alteration needs
  // the page in the bound file. With an offset of 2, page 0 becomes page 2. Only the stored figure
  // is shifted; reading text from printed.document needs the unshifted one.
  const auto shifted = [&](PrintedFigure at) { return PrintedFigure{.page = at.page + offset, .word = at.word}; };
  // The guard also keeps the modulo from dividing by zero when the month has no rows. No number is
  // drawn in that case, so a month's content affects what the shared generator gives afterwards.
  if (!printed.rows.empty()) {
    const PrintedFigure at = printed.rows[random() % printed.rows.size()];
    alterations.push_back({.why = "a row a cent off", .at = shifted(at), .change = cent_more});
  }
  for (const PrintedFigure& at : printed.summary) {
    alterations.push_back({.why = "a summary balance a cent off", .at = shifted(at), .change = cent_more});
  }
  // One balance drawn at random stands for the others here, while the cent change above is made to
  // each of them.
  if (!printed.summary.empty()) {
    const PrintedFigure at = printed.summary[random() % printed.summary.size()];
    const std::string& text = printed.document.pages[at.page].words[at.word].text;
    // A sign is held where it is printed: a balance turned to an unsigned print agrees
    // in magnitude, as a layout printing its sign in one place only would.
    if (!text.starts_with("(")) {
      alterations.push_back({.why = "a summary balance's sign turned", .at = shifted(at), .change = servus_turned});
    }
  }
  // The Total adds every line above it, a loan's among them, each held only there.
  if (printed.summary_total) {
    // Unlike the summary balances above, the Total has its sign turned whether or not it is
    // printed in parentheses.
    alterations.push_back({.why = "the summary's Total a cent off", .at = shifted(*printed.summary_total), .change = cent_more});
    alterations.push_back(
        {.why = "the summary's Total's sign turned", .at = shifted(*printed.summary_total), .change = servus_turned});
    for (const PrintedFigure& at : printed.summary_loans) {
      alterations.push_back({.why = "a loan's summary line a cent off", .at = shifted(at), .change = cent_more});
    }
  }
  return alterations;
}

}  // namespace

// The date is fixed to "Apr " plus the day without padding, as in "Apr 3". servus_next relies on
// the month taking exactly three letters. Amounts are given without a sign, and `credit` sets the
// direction.
fixture::AccountEntry servus_row(int day, std::string description, std::string amount, bool credit) {
  return fixture::AccountEntry{.date = "Apr " + std::to_string(day),
                               .description = std::move(description),
                               .amount = std::move(amount),
                               .credit = credit};
}


// The rows take the opening 2,000.00 to 3,190.00: less 45.00, plus 1,250.00, less 15.00.
fixture::ServusAccount servus_chequing() {
  return fixture::ServusAccount{
      .heading = "Business Chequing #12",
      .summary_name = "Business Chequing",
      .opening = "2,000.00",
      .pages = {{servus_row(3, "Cheque 12", "45.00", false), servus_row(7, "Deposit", "1,250.00", true),
                 servus_row(12, "Service fee", "15.00", false)}}};
}

fixture::ServusAccount servus_savings() {
  return fixture::ServusAccount{.heading = "Business Savings #14",
                                .summary_name = "Business Savings",
                                .opening = "50,000.00",
                                .pages = {{servus_row(30, "Interest", "12.34", true)}}};
}

// Gives no rows. servus_variants compares this heading literally to recognise a share account, so
// the two strings must change together.
fixture::ServusAccount servus_shares() {
  return fixture::ServusAccount{.heading = "Membership Shares", .summary_name = "Membership Shares", .opening = "5.00"};
}

// `months` must hold at least one month, as the first is read at the end. The generator is passed
// by reference, so drawing a row here advances the caller's sequence for its later variants.
AccountVariant servus_variant(std::string name, const std::vector<fixture::ServusMonth>& months, std::mt19937& random) {
  AccountVariant variant{.name = std::move(name), .document = {}, .alterations = {}};
  std::vector<Document> documents;
  for (const fixture::ServusMonth& month : months) {
    const fixture::ServusPrinted printed = fixture::servus_month(month);
    // The first month is judged: the months after it read no logo.
    if (documents.empty()) variant.alterations = servus_alterations(printed, 0, random);
    // Added only after the emptiness test above, which is how the loop knows the first month. That
    // month also starts the bound file, hence its offset of 0.
    documents.push_back(printed.document);
  }
  variant.document = fixture::bound(documents);
  // Counts the accounts of the first month alone, matching the alterations, which come from that
  // month too.
  variant.judged = months.front().accounts.size();
  return variant;
}

// The month after: the same accounts, opening where the month before closed.
fixture::ServusMonth servus_next(const fixture::ServusMonth& month) {
  // Works on a copy, so the month passed in keeps its own openings and dates. The rows are carried
  // over with the same amounts and new dates, and the period is always set to May, so the input is
  // expected to be an April month.
  fixture::ServusMonth next = month;
  next.period_end = "May 31, 2025";
  next.month = "May";
  for (fixture::ServusAccount& account : next.accounts) {
    // The closing must be taken before the opening is overwritten, since it depends on it. The
    // plain chequing account opens May at 3,190.00, where its April rows left it.
    const Decimal closing = fixture::servus_closing(account);
    account.opening = fixture::printed_amount(closing, "");
    for (auto& page : account.pages) {
      // Swaps the three-letter month and keeps the rest, so "Apr 12" becomes "May 12".
      for (fixture::AccountEntry& entry : page) entry.date = "May" + entry.date.substr(3);
    }
  }
  return next;
}

std::vector<AccountVariant> cibc_account_variants() {
  std::vector<AccountVariant> variants;
  // A fixed seed repeats the same draws on each run. The draws depend on their order, so adding,
  // removing or moving one changes the variants that follow it.
  std::mt19937 random(2026);
  for (int index = 0; index < 6; ++index) {
    fixture::CibcAccountLedger ledger = fixture::cibc_account_ledger();
    // Some of the rows, the page broken before any of them or none.
    const std::size_t kept = 2 + random() % (ledger.entries.size() - 1);
    ledger.entries.resize(kept);
    // The fixture's own breaks are cleared first, so at most one remains. Its index runs from 1 to
    // kept - 1, never the first row.
    for (fixture::BankEntry& entry : ledger.entries) entry.page_break_before = false;
    if (random() % 2 == 0) ledger.entries[1 + random() % (kept - 1)].page_break_before = true;
    ledger.closing_alone = random() % 3 == 0;
    ledger.notice_pages = random() % 3;
    Document document = fixture::cibc_account_statement(ledger);
    // The notice pages after the closing page, in the file or not.
    if (ledger.notice_pages > 0 && random() % 2 == 0) document.pages.resize(document.pages.size() - ledger.notice_pages);
    // Drawn from the rows that were kept, as a dropped row's amount may not be printed at all.
    const fixture::BankEntry& row = ledger.entries[random() % kept];
    const Decimal closing = fixture::cibc_account_closing(ledger);
    std::vector<Alteration> alterations = {
        {.why = "a row a cent off", .at = figure_anywhere(document, fixture::money_text(row.amount)), .change = cent_more},
        {.why = "the summary's closing balance a cent off",
         .at = figure_at(document, 0, fixture::money_text(closing, fixture::MoneyForm::kDollar)),
         .change = cent_more},
        {.why = "the summary's closing balance's sign turned",
         .at = figure_at(document, 0, fixture::money_text(closing, fixture::MoneyForm::kDollar)),
         .change = minus_before}};
    variants.push_back(AccountVariant{.name = "cibc variant " + std::to_string(index),
                 .document = document,
                 .alterations = std::move(alterations)});
  }
  return variants;
}

std::vector<AccountVariant> atb_consolidated_variants() {
  std::vector<AccountVariant> variants;
  std::mt19937 random(1800);
  for (int index = 0; index < 6; ++index) {
    fixture::AtbConsolidatedLedger ledger = fixture::atb_consolidated_ledger();
    ledger.loan = std::nullopt;
    // The second account is reshaped before the resize below, which may remove it.
    ledger.accounts[1].product = "Business Savings Account";
    ledger.accounts[1].code.clear();
    ledger.accounts[1].caption_code.clear();
    if (random() % 3 == 0) ledger.accounts.resize(1);
    // Every other file totals its deposit accounts under their overview lines.
    ledger.deposit_total = index % 2 == 0;
    for (fixture::AtbAccountLedger& account : ledger.accounts) {
      account.cheques.clear();
      // The rows on one page or over two; a short table lets the next account begin on its page.
      switch (random() % 3) {
        // Keeps at most 2 to 4 rows of the first page. The minimum with the current size stops
        // resize from padding a shorter page with blank entries.
        case 0:
          account.pages.resize(1);
          account.pages[0].resize(std::min<std::size_t>(account.pages[0].size(), 2 + random() % 3));
          break;
        case 1:
          account.pages.resize(1);
          break;
        default:
          break;
      }
    }
    const Document document = fixture::atb_consolidated_statement(ledger);
    std::vector<Alteration> alterations;
    for (const fixture::AtbAccountLedger& account : ledger.accounts) {
      // The last row of the last page, so every account needs at least one page and that page at
      // least one row.
      const fixture::AccountEntry& row = account.pages.back().back();
      alterations.push_back(
          {.why = "a row a cent off", .at = figure_anywhere(document, row.amount), .change = cent_more});
      const PrintedFigure at = overview_figure(document, account.number);
      alterations.push_back({.why = "an overview line a cent off", .at = at, .change = cent_more});
      // An amount already ending in "OD" is skipped, because overdrawn appends the mark and cannot
      // take it away: "$5.00" would become "$5.00OD", but an overdrawn one would carry it twice.
      if (!document.pages[0].words[at.word].text.ends_with("OD")) {
        alterations.push_back({.why = "an overview line's sign turned", .at = at, .change = overdrawn});
      }
    }
    if (ledger.deposit_total) {
      // The total's line has no account number, so the word "deposit" serves as the starting point
      // for the same walk to a dollar amount.
      const PrintedFigure total = overview_figure(document, "deposit");
      alterations.push_back({.why = "the total of the deposit accounts a cent off", .at = total, .change = cent_more});
      if (!document.pages[0].words[total.word].text.ends_with("OD")) {
        alterations.push_back({.why = "the total of the deposit accounts' sign turned", .at = total, .change = overdrawn});
      }
    }
    variants.push_back(AccountVariant{.name = "atb variant " + std::to_string(index),
                 .document = document,
                 .alterations = std::move(alterations)});
  }
  return variants;
}

std::vector<AccountVariant> rbc_business_variants() {
  std::vector<AccountVariant> variants;
  std::mt19937 random(1101);
  for (int index = 0; index < 4; ++index) {
    fixture::RbcBusinessLedger ledger = fixture::rbc_business_ledger();
    // The second page's rows are appended before the resize that destroys them. The cheques go in
    // the same branch, so a one-page ledger also has no cheque images.
    if (random() % 2 == 0) {
      // Every row on one activity page.
      ledger.pages[0].insert(ledger.pages[0].end(), ledger.pages[1].begin(), ledger.pages[1].end());
      ledger.pages.resize(1);
      ledger.cheques.clear();
    }
    Document document = fixture::rbc_business_statement(ledger);
    // The cheque images' page after the closing page, in the file or not.
    if (!ledger.cheques.empty() && random() % 2 == 0) document.pages.pop_back();
    // Taken from the last remaining page: the second one, or the merged page holding all the rows.
    const fixture::AccountEntry& row = ledger.pages.back()[random() % ledger.pages.back().size()];
    const Decimal closing = ledger_closing(ledger);
    // The minus goes before the dollar sign, so the digits are printed from the absolute value: a
    // closing of -120.50 is sought as "-$120.50".
    const std::string summary = (closing.is_negative() ? "-$" : "$") + fixture::printed_amount(closing.abs(), "");
    variants.push_back(AccountVariant{.name = "rbc business variant " + std::to_string(index),
                 .document = document,
                 .alterations = {{.why = "a row a cent off", .at = figure_anywhere(document, row.amount), .change = cent_more},
                                 {.why = "the summary's closing balance a cent off",
                                  .at = figure_at(document, 0, summary),
                                  .change = cent_more},
                                 {.why = "the summary's closing balance's sign turned",
                                  .at = figure_at(document, 0, summary),
                                  .change = minus_before}}});
  }
  return variants;
}

std::vector<AccountVariant> td_business_variants() {
  std::vector<AccountVariant> variants;
  std::mt19937 random(1001);
  for (int index = 0; index < 3; ++index) {
    fixture::TdBusinessLedger ledger = fixture::td_business_ledger();
    maybe_one_page(ledger.pages, random);
    // The cheque captions below their images or just above them.
    ledger.cheque_captions = index % 2 == 0 ? fixture::TdBusinessLedger::ChequeCaption::kBelow
                                            : fixture::TdBusinessLedger::ChequeCaption::kAbove;
    // A reference into the ledger's pages, so it is taken after maybe_one_page has settled them;
    // reshaping the pages later could leave it dangling.
    const fixture::AccountEntry& row = ledger.pages[random() % ledger.pages.size()].front();
    const Document document = fixture::td_business_statement(ledger);
    // Page 1's box prints its debit total after the cheque count, and again after the debit count.
    const PrintedFigure cheques{.page = 0, .word = fixture::word_index(document, 0, "CHQS") + 1};
    std::vector<Alteration> alterations = {
        {.why = "a row a cent off", .at = figure_printed_as(document, {row.amount}), .change = cent_more},
        {.why = "the box's debit total beside the cheque count a cent off", .at = cheques, .change = cent_more}};
    // Each cheque image's caption repeats its cheque's row.
    const std::size_t images = document.pages.size() - 1;
    for (const fixture::AccountCheque& cheque : ledger.cheques) {
      const PrintedFigure at = figure_at(document, images, cheque.amount);
      alterations.push_back({.why = "cheque " + cheque.number + "'s caption a cent off", .at = at, .change = cent_more});
      alterations.push_back({.why = "cheque " + cheque.number + "'s caption's sign turned", .at = at, .change = minus_before});
    }
    variants.push_back(AccountVariant{.name = "td business variant " + std::to_string(index),
                 .document = document,
                 .alterations = std::move(alterations)});
  }
  return variants;
}

std::vector<AccountVariant> scotia_business_variants() {
  std::vector<AccountVariant> variants;
  std::mt19937 random(1201);
  for (int index = 0; index < 3; ++index) {
    fixture::ScotiaBusinessLedger ledger = fixture::scotia_business_ledger();
    maybe_one_page(ledger.pages, random);
    const auto& rows = ledger.pages.front();
    const fixture::ScotiaBusinessEntry& row = rows[random() % rows.size()];
    const Document document = fixture::scotia_business_statement(ledger);
    std::vector<Alteration> alterations = {
        {.why = "a row a cent off", .at = figure_printed_as(document, {row.amount}), .change = cent_more}};
    // Page 1's summary box, printed above the table, then each transaction page's own box.
    const ScotiaBox statement = scotia_box(ledger.pages);
    scotia_box_alterations(alterations, document, 0, statement, "the summary box's", figure_at);
    // The ledger's page index doubles as the document's, so transaction page 0 is the page that
    // also holds the summary box. With a single page both boxes have equal figures, and searching
    // from opposite ends of the page keeps them apart.
    for (std::size_t page = 0; page < ledger.pages.size(); ++page) {
      scotia_box_alterations(alterations, document, page, scotia_box({ledger.pages[page]}), "a page box's",
                             last_figure_at);
    }
    variants.push_back(AccountVariant{.name = "scotia business variant " + std::to_string(index),
                 .document = document,
                 .alterations = std::move(alterations)});
  }
  return variants;
}

std::vector<AccountVariant> servus_variants() {
  std::vector<AccountVariant> variants;
  std::mt19937 random(20251);
  const std::vector<fixture::ServusAccount> pool = {servus_chequing(), servus_savings(), servus_shares()};
  for (int index = 0; index < 8; ++index) {
    fixture::ServusMonth month;
    month.summary = random() % 4 != 0;
    month.summary_total = random() % 2 == 0;
    month.summary_caption = random() % 2 == 0 ? "Deposit & Investment Accounts" : "Deposit & Lending Accounts";
    // One to three accounts, no more than the pool holds, so a month never repeats one. Index 4
    // with three accounts takes pool places 1, 2 and 0: savings, shares, chequing.
    const std::size_t count = 1 + random() % 3;
    for (std::size_t at = 0; at < count; ++at) {
      // A copy, so the changes below leave the pool as it was for the next variant.
      fixture::ServusAccount account = pool[(index + at) % pool.size()];
      switch (random() % 4) {
        case 0:  // Rows over two pages, the second under a continued heading.
          account.pages.push_back({servus_row(20, "e-Transfer received", "600.00", true),
                                   servus_row(24, "Visa payment", "228.60", false)});
          break;
        case 1:  // Overdrawn by the month's end.
          // Replaces the rows instead of adding to them. The amount exceeds the largest opening in
          // the pool, so any account ends negative: savings goes from 50,000.00 to -10,125.00.
          account.pages = {{servus_row(9, "Wire out", "60,125.00", false)}};
          break;
        case 2:  // No row: the Opening Balance line alone.
          account.pages.clear();
          break;
        default:
          break;
      }
      // Detection reads the first page, which prints the first section's table.
      account.new_page = at > 0 && random() % 3 == 0;
      month.accounts.push_back(std::move(account));
    }
    // Without the summary, the first line at the margin after the period line heads the
    // first section: the address, above a share account's unnumbered heading.
    if (!month.summary && month.accounts.front().heading == "Membership Shares") month.summary = true;
    std::vector<fixture::ServusMonth> months = {month};
    // Copied from the month once its accounts and summary flag are final, so the following month
    // has the same layout. About one file in three gets this second month.
    if (random() % 3 == 0) months.push_back(servus_next(month));
    variants.push_back(servus_variant("servus variant " + std::to_string(index), months, random));
  }
  return variants;
}

}  // namespace cw::fixture
