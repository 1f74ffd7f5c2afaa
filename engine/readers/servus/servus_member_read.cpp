/*
 * Cuts a statement into account sections and makes one ParsedStatement of each. Bound input is
 * first split into groups of pages, and each group is read alone: identity, then sections, then
 * the figures to set aside, then the statements. Exclusions are gathered over all sections before
 * any statement is built, because every account's statement must also account for figures printed
 * for the other accounts. Findings about the pages as a whole are passed to each statement.
 */
#include "engine/readers/servus/internal/servus_member.h"

#include "engine/readers/kit/identity.h"
#include "engine/readers/kit/other_statements.h"

namespace cw::servus_member {
namespace {

// Records ownership by word id, so read_one can tell a section's own figures from those of its
// neighbours. Claiming a line twice changes nothing.
void claim(const Line& line, Section& section) {
  for (const Word& word : line) section.words.insert(word.word_id);
}

// The mark may be a word of its own or the end of one, as in "Savings(continued)". An empty
// heading is not continued.
bool continued(const Line& heading) {
  return std::any_of(heading.begin(), heading.end(), [](const Word& word) { return word.text.ends_with(CONTINUED); });
}

// Lines outside every table: the summary of balances, the notice and cheque captions.
void outside_tables(const std::vector<Line>& lines, std::size_t index, int page, Sectioning& cut) {
  const Line& line = lines[index];
  if (summary_caption(line)) {
    const std::vector<Line> below(lines.begin() + static_cast<std::ptrdiff_t>(index) + 1, lines.end());
    for (const SummaryLine& entry : summary_lines(line, below)) {
      for (const Word& word : entry.figures) cut.summary.emplace_back(word, std::string(EXCLUDE_SUMMARY));
      // The page is kept with the name so that a missing account can be reported where the summary
      // names it.
      cut.listed.emplace_back(page, entry.account);
    }
  }
  if (is_notice(line)) {
    for (const Word& word : line) cut.summary.emplace_back(word, std::string(EXCLUDE_NOTICE));
  }
  const std::vector<Exclusion> captions = cheque_captions(line);
  cut.summary.insert(cut.summary.end(), captions.begin(), captions.end());
}

// Every account the summary of balances names has its section in the pages: a section
// cut out of the file leaves its summary line behind. The summary's Total line adds the
// balances and names no account.
std::optional<ReadFinding> summary_accounts_unheld(const Sectioning& cut) {
  int unheld = 0;
  std::optional<int> page;
  for (const auto& [on_page, account] : cut.listed) {
    if (account == SUMMARY_TOTAL) continue;
    // A prefix is enough because a heading goes on with its number: "Chequing#12" holds
    // "Chequing". An empty name is refused explicitly, since every heading starts with it.
    const bool held = std::any_of(cut.sections.begin(), cut.sections.end(), [&](const Section& section) {
      return !account.empty() && compact_text(section.heading).starts_with(account);
    });
    if (held) continue;
    ++unheld;
    // The finding counts all missing accounts but points to the page of the first.
    if (!page) page = on_page;
  }
  if (unheld == 0) return std::nullopt;
  return ReadFinding{.reason = std::string(SUMMARY_ACCOUNT_NOT_HELD),
                     .page = page,
                     .detail = "accounts=" + std::to_string(unheld)};
}

std::optional<TextValue> institution_of(const WordDocument& document) {
  const PageWords& first = document.pages.front();
  std::vector<Word> logo;
  // The masthead is used only when this group starts with page 1, so a later statement bound in
  // the same input does not borrow it.
  if (first.number == 1) logo = document.masthead;
  if (document.acquisition == ACQUISITION_OCR_TEXT_REFUSED) {
    for (const Word& word : first.words) {
      // Heights grow upwards, so the band is the top tenth: on a page 792 high, words from 712.8
      // up.
      if (word.y0 >= first.height * (1.0 - LOGO_BAND)) logo.push_back(word);
    }
  }
  for (const Word& word : logo) {
    if (institution_word(word.text)) {
      // The value is the fixed name, however the logo was cased, with the matching word as its
      // evidence.
      return reader_kit::text_value(std::string(INSTITUTION_NAME), {word}, OCR_MASTHEAD_RULE);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::size_t> heading_index(const std::vector<Line>& candidates) {
  std::optional<std::size_t> numbered;
  for (std::size_t index = 0; index < candidates.size(); ++index) {
    // There is no break: the last numbered line wins, being the nearest above the table. With
    // "Chequing #1" at 0 and "Savings #2" at 3, the result is 3.
    if (search_line(candidates[index], SUFFIX())) numbered = index;
  }
  if (numbered) return numbered;
  for (std::size_t index = 0; index < candidates.size(); ++index) {
    // Without a number, the first line starting near the left margin is taken instead.
    if (!candidates[index].empty() && candidates[index].front().x0 < HEADING_MAX_X0) return index;
  }
  return std::nullopt;
}

Sectioning sections(const WordDocument& document) {
  Sectioning cut;
  // An index and not a pointer, because adding a section may move the vector's elements. It is set
  // while the latest section lacks its Total line, across page breaks too.
  std::optional<std::size_t> open;
  for (const PageWords& page : document.pages) {
    const std::vector<Line> lines = rows_by_y(page.words, tolerance(document));
    std::size_t boundary = 0;
    for (std::size_t index = 0; index < lines.size(); ++index) {
      // Lines up to the last period phrase belong to the top of the page and can be no heading.
      if (search_line(lines[index], PERIOD_END())) boundary = index + 1;
    }
    std::size_t index = boundary;
    while (index < lines.size()) {
      const std::optional<Columns> columns = header(lines[index]);
      if (!columns) {
        outside_tables(lines, index, page.number, cut);
        // The summary of balances and the lines above it (the member's name and
        // address) head no section: a share account's unnumbered heading below it
        // would otherwise lose to the address's first line.
        if (summary_caption(lines[index])) {
          const std::vector<Line> below(lines.begin() + static_cast<std::ptrdiff_t>(index) + 1, lines.end());
          boundary = index + 1 + summary_lines(lines[index], below).size();
        }
        // The index moves one line while the boundary may jump past the summary, so the summary's
        // lines are still checked but are not heading candidates.
        ++index;
        continue;
      }
      const std::vector<Line> candidates(lines.begin() + static_cast<std::ptrdiff_t>(boundary),
                                         lines.begin() + static_cast<std::ptrdiff_t>(index));
      const std::optional<std::size_t> at = heading_index(candidates);
      const Line heading = at ? candidates[*at] : Line{};
      std::size_t current;
      // A continuation joins the open section only if the table kind agrees; a deposit table never
      // extends a loan section.
      if (continued(heading) && open && cut.sections[*open].kind == columns->kind) {
        current = *open;
      } else {
        if (continued(heading)) {
          cut.loose.push_back(ReadFinding{.reason = "continuation_without_section", .page = page.number});
        } else if (open) {
          cut.sections[*open].findings.push_back(ReadFinding{.reason = "section_not_closed", .page = page.number});
        }
        // A table without a usable heading still gets a section, with an empty heading, so its
        // lines are kept.
        Section section{.heading = heading, .kind = columns->kind};
        // Lines below a new heading are its details box; a continued heading starts none.
        if (!continued(heading) && at) {
          section.details.assign(candidates.begin() + static_cast<std::ptrdiff_t>(*at) + 1, candidates.end());
        }
        cut.sections.push_back(std::move(section));
        current = cut.sections.size() - 1;
      }
      // The reference is taken after push_back, which could have invalidated an earlier one.
      Section& section = cut.sections[current];
      claim(heading, section);
      for (const Line& line : section.details) claim(line, section);
      claim(lines[index], section);

      std::vector<Line> table;
      double previous_y = lines[index].front().y0;
      std::size_t next = index + 1;
      while (next < lines.size()) {
        const Line& line = lines[next];
        const double y0 = line.front().y0;
        if (y0 < FOOTER_Y || previous_y - y0 > TABLE_GAP) break;
        // The loop stops without consuming this line, so the outer loop meets it again and opens a
        // table there.
        if (header(line)) {
          section.findings.push_back(ReadFinding{.reason = "table_boundary_ambiguous", .page = page.number});
          break;
        }
        table.push_back(line);
        claim(line, section);
        previous_y = y0;
        ++next;
        // Tested after the line is stored, so the Total line is part of the segment.
        if (is_totals(line, *columns)) {
          section.closed = true;
          break;
        }
      }
      // Each segment carries its own columns, since captions may stand elsewhere on the next page.
      section.segments.push_back(Segment{.page = page.number, .columns = *columns, .lines = std::move(table)});
      open = section.closed ? std::nullopt : std::optional<std::size_t>(current);
      // Lines used by this table cannot serve as heading or details for the next one.
      boundary = next;
      index = next;
    }
  }
  if (open) cut.sections[*open].findings.push_back(ReadFinding{.reason = "section_not_closed"});
  return cut;
}

std::vector<ParsedStatement> read_one(const WordDocument& document) {
  const std::optional<TextValue> institution = institution_of(document);
  std::vector<ReadFinding> common;
  const auto [period_end, member] = page_identity(document, common);
  const Sectioning cut = sections(document);

  std::vector<ReadFinding> findings = common;
  findings.insert(findings.end(), cut.loose.begin(), cut.loose.end());
  if (const std::optional<ReadFinding> unheld = summary_accounts_unheld(cut)) findings.push_back(*unheld);
  if (cut.sections.empty()) {
    std::vector<int> pages;
    for (const PageWords& page : document.pages) pages.push_back(page.number);
    findings.push_back(ReadFinding{.reason = "no_transaction_page"});
    // Pages without any table still give one statement, with no rows and the findings that explain
    // why.
    return {ParsedStatement{.identity = ReadIdentity{.institution = institution,
                                                     .product = std::nullopt,
                                                     .account_label = std::nullopt,
                                                     .period_start = std::nullopt,
                                                     .period_end = std::nullopt},
                            .pages = std::move(pages),
                            .transaction_pages = {},
                            .rows = {},
                            .controls = {},
                            .read_findings = std::move(findings)}};
  }

  std::vector<Exclusion> excluded_common = cut.summary;
  for (const Section& section : cut.sections) {
    // The details figures of every section are set aside in every statement, not just in their
    // own.
    const std::vector<Exclusion> details = details_exclusions(section);
    excluded_common.insert(excluded_common.end(), details.begin(), details.end());
  }
  std::set<SharedText> common_ids;
  for (const auto& [word, rule] : excluded_common) common_ids.insert(word.word_id);

  std::vector<std::vector<Word>> figures;
  // Stays parallel to cut.sections, so the same index names a section and its figures.
  for (const Section& section : cut.sections) figures.push_back(figure_words(section_lines(section)));
  std::vector<ParsedStatement> statements;
  for (std::size_t index = 0; index < cut.sections.size(); ++index) {
    const Section& section = cut.sections[index];
    std::vector<Exclusion> excluded = excluded_common;
    const std::vector<Exclusion> others = reader_kit::other_statements_figures(figures, index, [&](const Word& word) {
      // True for a word already excluded above or claimed by this section, so that a section's own
      // amounts can be told from the other accounts' figures.
      return common_ids.contains(word.word_id) || section.words.contains(word.word_id);
    });
    excluded.insert(excluded.end(), others.begin(), others.end());
    statements.push_back(statement(section, document, institution, member, period_end, findings, excluded));
  }
  return statements;
}

std::vector<ParsedStatement> read(const WordDocument& document) {
  const std::vector<std::vector<PageWords>> groups = statement_pages(document);
  if (groups.size() <= 1) return read_one(document);
  std::vector<ParsedStatement> statements;
  for (const std::vector<PageWords>& group : groups) {
    // Copying the whole document keeps its acquisition and masthead, which tolerance() and
    // institution_of() need; only the pages are replaced, and they keep their original numbers.
    WordDocument part = document;
    part.pages = group;
    for (ParsedStatement& parsed : read_one(part)) statements.push_back(std::move(parsed));
  }
  return statements;
}

}  // namespace cw::servus_member
