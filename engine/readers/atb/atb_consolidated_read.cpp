/*
 * Splits a consolidated statement's lines into account sections and returns one parsed statement
 * for each section that is not an overview. Cheque captions are first moved out of the sections,
 * then every account gets a list of its own lines plus the outside lines attached to it. Those
 * lists drive the reading, the page ownership and the exclusion of other accounts' figures.
 * Accounts and overviews are held as pointers into the section vector, so that vector must not
 * grow or be reordered once they are taken. The per-account vectors all share one index.
 */
#include "engine/readers/atb/internal/atb_consolidated.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/readers/kit/identity.h"
#include "engine/readers/kit/other_statements.h"

namespace cw::atb_consolidated {
namespace {

// The first matching line among the first EARLY_LINES wins. The value is the fixed
// INSTITUTION_NAME, while the matched words go along as its evidence; a shorter document is
// searched to its end.
std::optional<TextValue> institution_of(const DocLines& lines) {
  const std::size_t window = std::min(lines.size(), EARLY_LINES);
  for (std::size_t index = 0; index < window; ++index) {
    if (auto found = search_line(lines[index].second, INSTITUTION())) {
      return reader_kit::text_value(std::string(INSTITUTION_NAME), found->words, INSTITUTION_RULE);
    }
  }
  return std::nullopt;
}

// Used when the document holds no deposit or loan section. The result still lists every page and
// carries one finding, so the caller gets a statement that says why nothing was read instead of an
// empty list.
ParsedStatement no_account_section(const WordDocument& document, const std::optional<TextValue>& institution) {
  std::vector<int> pages;
  for (const PageWords& page : document.pages) pages.push_back(page.number);
  return ParsedStatement{.identity = ReadIdentity{.institution = institution,
                                                  .product = std::nullopt,
                                                  .account_label = std::nullopt,
                                                  .period_start = std::nullopt,
                                                  .period_end = std::nullopt},
                         .pages = std::move(pages),
                         .transaction_pages = {},
                         .rows = {},
                         .controls = {},
                         .read_findings = {ReadFinding{.reason = std::string(NO_ACCOUNT_SECTION)}}};
}

// Holds lines moved out of the sections, keyed by account number. A number gets a key only if a
// deposit section prints it.
struct Cheques {
  std::map<std::string, DocLines> by_account;
  DocLines orphans;
};

// A loan section with the same number does not count, and a section whose account is empty
// compares unequal to any number.
bool deposit_account(const std::vector<Section*>& accounts, const std::string& number) {
  return std::any_of(accounts.begin(), accounts.end(), [&](const Section* section) {
    return section->kind == SectionKind::deposit && section->account == number;
  });
}

// Takes the cheque-caption lines out of every section and gives each to the account
// whose number the heading above it prints; a caption under no deposit account's
// number goes to no account.
Cheques take_cheques(std::vector<Section>& sections, const std::vector<Section*>& accounts) {
  Cheques cheques;
  for (Section& section : sections) {
    // Reset for each section, so a heading never governs captions in a later section.
    std::optional<std::string> heading_account;
    DocLines stayed;
    for (DocLine& doc_line : section.lines) {
      const std::string line = text(doc_line.second);
      if (CHEQUE_CAPTION().match(line)) {
        if (heading_account && deposit_account(accounts, *heading_account)) {
          cheques.by_account[*heading_account].push_back(std::move(doc_line));
        } else {
          cheques.orphans.push_back(std::move(doc_line));
        }
        // A caption skips the heading test below, so digits printed in it cannot change the
        // account for the captions that follow.
        continue;
      }
      // An account line prints its number with "Transit": never a cheque heading.
      if (line.find("Transit") == std::string::npos) {
        // The latest heading stands until another replaces it, so several captions in a row go to
        // the same account. The heading line itself stays in its section.
        if (auto heading = CHEQUE_HEADING().search(line)) heading_account = heading->str(1);
      }
      stayed.push_back(std::move(doc_line));
    }
    // Replaces the old vector, whose elements have been moved from; the remaining lines keep their
    // printed order.
    section.lines = std::move(stayed);
  }
  return cheques;
}

// If a word is tagged twice, the later reason replaces the earlier one.
void tag(const DocLine& line, std::string_view reason, Tags& tags) {
  for (const Word& word : line.second) tags.insert_or_assign(std::string(word.word_id), std::string(reason));
}

// A page that yielded no line goes to the account owning the nearest page before it
// (the later account on a tie); with none before it, to the first account.
void claim_pages_without_lines(const WordDocument& document, std::vector<std::set<int>>& owned) {
  // Needs at least one account, since the fallback writes to index 0. With owned pages {1, 2} and
  // {4}, page 3 goes to the first account. Page 5 then goes to the second, because 4 is nearer
  // than the newly claimed 3.
  for (const PageWords& page : document.pages) {
    const int number = page.number;
    if (std::any_of(owned.begin(), owned.end(), [&](const std::set<int>& pages) { return pages.contains(number); }))
      continue;
    std::size_t winner = 0;
    std::optional<int> best;
    for (std::size_t index = 0; index < owned.size(); ++index) {
      // No account owns this page here, so the element before the lower bound is the account's
      // highest page below it. A bound at the beginning means the account has no earlier page.
      auto below = owned[index].lower_bound(number);
      if (below == owned[index].begin()) continue;
      const int highest = *std::prev(below);
      if (!best || highest >= *best) {
        best = highest;
        winner = index;
      }
    }
    owned[winner].insert(number);
  }
}

// Every account the overview lists has its own section in the pages: a statement cut
// out of the file leaves its overview line behind.
std::optional<ReadFinding> overview_accounts_unheld(const std::vector<const Section*>& overviews,
                                                    const std::vector<Section*>& accounts) {
  std::set<std::string> held;
  // Loan sections count as held too. A section whose number could not be read adds nothing, so its
  // overview entry is reported as unheld.
  for (const Section* section : accounts) {
    if (section->account) held.insert(*section->account);
  }
  int unheld = 0;
  std::optional<int> page;
  for (const Section* overview : overviews) {
    for (const auto& [number, line] : overview->lines) {
      for (const Match& found : CHEQUE_HEADING().find_all(norm(line_text(line, " ")))) {
        if (held.contains(found.str(1))) continue;
        ++unheld;
        // The finding points at the page of the first unheld number only.
        if (!page) page = number;
      }
    }
  }
  if (unheld == 0) return std::nullopt;
  return ReadFinding{.reason = std::string(SUMMARY_ACCOUNT_NOT_HELD),
                     .page = page,
                     .detail = "accounts=" + std::to_string(unheld)};
}

}  // namespace

std::vector<ParsedStatement> read(const WordDocument& document) {
  const DocLines lines = document_lines(document);
  auto [all_sections, before] = sections(lines);
  const std::optional<TextValue> institution = institution_of(lines);

  std::vector<Section*> accounts;
  std::vector<const Section*> overviews;
  for (Section& section : all_sections) {
    if (section.kind == SectionKind::overview) {
      overviews.push_back(&section);
    } else {
      accounts.push_back(&section);
    }
  }
  if (accounts.empty()) return {no_account_section(document, institution)};
  const std::optional<ReadFinding> unheld = overview_accounts_unheld(overviews, accounts);

  // Must run before the owner lists are built: it thins the sections in place, and a caption left
  // there would be attached a second time through its account number.
  const Cheques cheques = take_cheques(all_sections, accounts);

  // Tags mark only lines attached from outside an account's section, which lets the readers tell
  // them from the section's own lines.
  Tags tags;
  for (std::size_t position : before) tag(lines[position], TAG_BEFORE, tags);
  for (const Section* overview : overviews) {
    for (const DocLine& line : overview->lines) tag(line, TAG_OVERVIEW, tags);
  }
  for (const auto& [number, caption_lines] : cheques.by_account) {
    for (const DocLine& line : caption_lines) tag(line, TAG_CHEQUE, tags);
  }
  for (const DocLine& line : cheques.orphans) tag(line, TAG_CHEQUE, tags);

  std::vector<DocLines> owner_lines;
  for (std::size_t index = 0; index < accounts.size(); ++index) {
    DocLines own;
    // Lines that belong to no particular account go to the first one, so their figures are still
    // accounted for in one statement.
    if (index == 0) {
      for (std::size_t position : before) own.push_back(lines[position]);
      for (const Section* overview : overviews) own.insert(own.end(), overview->lines.begin(), overview->lines.end());
    }
    own.insert(own.end(), accounts[index]->lines.begin(), accounts[index]->lines.end());
    if (accounts[index]->account) {
      // The lookup leaves the entry in place, so every section printing this number receives the
      // captions.
      if (auto found = cheques.by_account.find(*accounts[index]->account); found != cheques.by_account.end()) {
        own.insert(own.end(), found->second.begin(), found->second.end());
      }
    }
    if (index == 0) own.insert(own.end(), cheques.orphans.begin(), cheques.orphans.end());
    owner_lines.push_back(std::move(own));
  }

  std::vector<ParsedStatement> statements;
  for (std::size_t index = 0; index < accounts.size(); ++index) {
    const Section& section = *accounts[index];
    // Overviews were split off earlier, so anything that is not a deposit here is a loan.
    ParsedStatement parsed = section.kind == SectionKind::deposit
                                 ? read_deposit(section, owner_lines[index], institution, tags)
                                 : read_loan(section, owner_lines[index], institution, tags);
    // One finding covers all orphan captions, on the statement that received those lines.
    if (index == 0 && !cheques.orphans.empty()) {
      parsed.read_findings.push_back(ReadFinding{.reason = std::string(CHEQUE_CAPTION_ACCOUNT_UNMATCHED)});
    }
    // Repeated on every statement, because the absent account has no statement of its own to carry
    // it.
    if (unheld) parsed.read_findings.push_back(*unheld);
    statements.push_back(std::move(parsed));
  }

  std::vector<std::set<int>> owned;
  for (const DocLines& own : owner_lines) {
    const std::vector<int> pages = distinct_pages(own);
    owned.emplace_back(pages.begin(), pages.end());
  }
  claim_pages_without_lines(document, owned);
  for (std::size_t index = 0; index < statements.size(); ++index) {
    // Replaces whatever pages the reader set, so pages without lines are included; the set keeps
    // them ascending and distinct. The exclusions below use the same ownership.
    statements[index].pages.assign(owned[index].begin(), owned[index].end());
  }

  // Each statement names the other accounts' figures on the pages it lists, never a
  // word on its own lines.
  std::vector<std::vector<Word>> figures(accounts.size());
  // Figures and word ids must be collected for all accounts before the next loop, which compares
  // each account with the others.
  std::vector<std::set<SharedText>> own_ids(accounts.size());
  for (std::size_t index = 0; index < accounts.size(); ++index) {
    for (const DocLine& line : owner_lines[index]) {
      for (const Word& word : line.second) own_ids[index].insert(word.word_id);
      const std::vector<Word> printed = figure_words(line.second);
      figures[index].insert(figures[index].end(), printed.begin(), printed.end());
    }
  }
  for (std::size_t index = 0; index < statements.size(); ++index) {
    // A true result leaves the word out. If one account owns pages 1 and 2 and the next owns 2 and
    // 3, the first statement names the second's figures on page 2 but not those on page 3.
    const std::vector<Exclusion> others =
        reader_kit::other_statements_figures(figures, index, [&](const Word& word) {
          return !owned[index].contains(word.page) || own_ids[index].contains(word.word_id);
        });
    statements[index].excluded.insert(statements[index].excluded.end(), others.begin(), others.end());
  }
  return statements;
}

}  // namespace cw::atb_consolidated
