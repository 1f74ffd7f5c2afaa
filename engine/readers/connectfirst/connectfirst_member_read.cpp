// One statement per account section, each claiming every page of the input and naming
// the other sections' figures, so the run can hold the shared pages against the
// statement that reads them. A section without a table, or one whose details print a
// credit limit, is refused by name.
#include <algorithm>
#include <cctype>

#include "engine/readers/connectfirst/connectfirst_member.h"
#include "engine/readers/connectfirst/internal/connectfirst_member.h"
#include "engine/readers/dates.h"
#include "engine/readers/kit/final_row.h"
#include "engine/readers/kit/identity.h"
#include "engine/readers/kit/other_statements.h"
#include "engine/readers/kit/restated.h"

namespace cw::connectfirst_member {
namespace {

std::vector<int> page_numbers(const WordDocument& document) {
  std::vector<int> out;
  for (const PageWords& page : document.pages) out.push_back(page.number);
  return out;
}

bool refused(const Section& section) {
  if (!section.has_table) return true;
  return std::any_of(section.details.begin(), section.details.end(),
                     [](const Line& line) { return patterns().credit_limit.match(compact_text(line)).has_value(); });
}

// The product printed before the account number (and the word ACCOUNT), and the
// number itself, both carried by the heading's words up to the number.
void product_and_account(const Section& section, ReadIdentity& identity) {
  if (section.heading.empty()) return;
  const std::optional<LineMatch> found = search(section.heading, patterns().heading);
  if (!found) throw InvalidValue("a section heading the walk opened does not read as a heading");
  std::string product = norm(line_text(section.heading));
  // Digits printed in groups give no split: the whole heading stays the product text.
  if (const auto split = patterns().product_split.search(product)) product = product.substr(0, split->start());
  product = std::string(norm(product));
  identity.product = reader_kit::text_value(product, found->words, TEXT_RULE);
  identity.account_label = reader_kit::text_value(section.account, found->words, TEXT_RULE);
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Whether a summary's account name is the one the section's heading prints: the
// heading adds ACCOUNT and the number (or the number alone, where the summary
// prints it) to the product name.
bool names_section(const std::string& name, const Section& section) {
  if (section.heading.empty() || name.empty()) return false;
  const std::string heading = upper(norm(line_text(section.heading)));
  const std::string wanted = upper(name);
  // What follows the name is the heading's own addition: ACCOUNT, or the number itself
  // ("BUSINESS SAVINGS PLUS ACCOUNT" is no "Business Savings").
  if (heading == wanted || heading.starts_with(wanted + " ACCOUNT") ||
      (!section.account.empty() && heading.starts_with(wanted + " " + section.account))) {
    return true;
  }
  // A name ending in the account's own number.
  return !section.account.empty() && wanted.ends_with(" " + section.account);
}

// Page 1's "Summary of Your Accounts": each line an account's name, a dotted leader and
// the account's closing balance. Each is held against the one statement whose heading
// prints that name; a name no heading or more than one prints holds nothing.
void hold_summary(const WordDocument& document, const std::vector<Section>& sections,
                  std::vector<ParsedStatement>& statements) {
  if (document.pages.empty()) return;
  const std::vector<Line> lines = rows_by_y(document.pages.front().words, LINE_TOLERANCE);
  std::size_t index = 0;
  while (index < lines.size() && upper(compact_text(lines[index])) != SUMMARY_CAPTION) ++index;
  for (++index; index < lines.size(); ++index) {
    const Line& line = lines[index];
    if (leader_figures(line).empty()) break;
    const Line label(line.begin(), line.end() - 2);
    const std::string name = norm(line_text(label));
    std::optional<std::size_t> named;
    bool twice = false;
    for (std::size_t at = 0; at < sections.size(); ++at) {
      if (!names_section(name, sections[at])) continue;
      twice = twice || named.has_value();
      named = at;
    }
    if (!named || twice) continue;
    const Word& figure = line.back();
    const std::optional<reader_kit::PrintedAmount> amount = reader_kit::printed_amount(figure.text);
    if (!amount) continue;
    statements[*named].restated.push_back(
        RestatedFigure{.restates = Restates::kClosingBalance,
                       .value = MoneyValue::make({.value = amount->amount,
                                                  .words = {figure},
                                                  .rule = std::string(reader_kit::RESTATED_RULE)}),
                       .signed_print = amount->signed_print,
                       .label_words = label});
  }
}

}  // namespace

ParsedStatement statement(const Section& section, const WordDocument& document,
                          const std::optional<TextValue>& institution, const Period& period,
                          const std::vector<ReadFinding>& common, const std::vector<Exclusion>& excluded) {
  ReadIdentity identity{.institution = institution,
                        .product = std::nullopt,
                        .account_label = std::nullopt,
                        .period_start = period.first,
                        .period_end = period.second};
  product_and_account(section, identity);
  Reading reading{.findings = section.findings};
  std::vector<int> transaction_pages;
  for (const Segment& segment : section.segments) transaction_pages.push_back(segment.page);
  std::sort(transaction_pages.begin(), transaction_pages.end());
  transaction_pages.erase(std::unique(transaction_pages.begin(), transaction_pages.end()), transaction_pages.end());
  std::set<SharedText> excluded_ids;
  for (const auto& [word, rule] : excluded) excluded_ids.insert(word.word_id);
  std::vector<Exclusion> exclusions = excluded;
  const std::vector<Word> own_figures = figure_words(section_lines(section));
  const auto exclude_own = [&](std::string_view rule, const std::set<SharedText>& used) {
    for (const Word& word : own_figures) {
      if (!excluded_ids.contains(word.word_id) && !used.contains(word.word_id))
        exclusions.emplace_back(word, std::string(rule));
    }
  };
  if (refused(section)) {
    reading.findings.push_back(ReadFinding{.reason = std::string(ACCOUNT_KIND_NOT_READ)});
    exclude_own(EXCLUDE_UNREAD_SECTION, {});
  } else {
    for (std::size_t index = 0; index < section.segments.size(); ++index) {
      const Segment& segment = section.segments[index];
      read_table(segment.page, segment.columns, segment.table, period, reading, index == 0);
    }
    close(reading);
    if (!reading.findings.empty()) {
      std::set<SharedText> used;
      for (const ReadRow& row : reading.rows)
        for (const Word& word : row.words()) used.insert(word.word_id);
      for (const ReadControl& control : reading.controls) {
        std::visit([&](const auto& value) { for (const Word& word : value.words()) used.insert(word.word_id); },
                   control.value);
        for (const Word& word : control.label_words) used.insert(word.word_id);
      }
      exclude_own(EXCLUDE_UNREAD_LINE, used);
    }
  }
  std::vector<ReadFinding> findings = common;
  findings.insert(findings.end(), reading.findings.begin(), reading.findings.end());
  return ParsedStatement{.identity = std::move(identity),
                         .pages = page_numbers(document),
                         .transaction_pages = section.has_table ? transaction_pages : std::vector<int>{},
                         .rows = std::move(reading.rows),
                         .controls = std::move(reading.controls),
                         .read_findings = std::move(findings),
                         .excluded = std::move(exclusions)};
}

std::vector<ParsedStatement> read(const WordDocument& document) {
  std::vector<ReadFinding> common;
  const PageIdentity printed = page_identity(document, common);
  const Walk walk = sections(document);
  const Period period{printed.start, printed.end};
  std::vector<ReadFinding> shared = common;
  shared.insert(shared.end(), walk.loose.begin(), walk.loose.end());
  std::vector<ParsedStatement> out;
  if (walk.sections.empty()) {
    shared.push_back(ReadFinding{.reason = std::string(reader_kit::NO_TRANSACTION_PAGE)});
    out.push_back(ParsedStatement{.identity = ReadIdentity{.institution = printed.institution,
                                                           .product = std::nullopt,
                                                           .account_label = std::nullopt,
                                                           .period_start = printed.start,
                                                           .period_end = printed.end},
                                  .pages = page_numbers(document),
                                  .transaction_pages = {},
                                  .rows = {},
                                  .controls = {},
                                  .read_findings = std::move(shared)});
    return out;
  }
  std::set<SharedText> leader_ids;
  for (const auto& [word, rule] : walk.leaders) leader_ids.insert(word.word_id);
  std::vector<std::vector<Word>> figures;
  for (const Section& section : walk.sections) figures.push_back(figure_words(section_lines(section)));
  for (std::size_t index = 0; index < walk.sections.size(); ++index) {
    const Section& section = walk.sections[index];
    std::vector<Exclusion> excluded = walk.leaders;
    const std::vector<Exclusion> others = reader_kit::other_statements_figures(figures, index, [&](const Word& word) {
      return leader_ids.contains(word.word_id) || section.words.contains(word.word_id);
    });
    excluded.insert(excluded.end(), others.begin(), others.end());
    out.push_back(statement(section, document, printed.institution, period, shared, excluded));
  }
  hold_summary(document, walk.sections, out);
  return out;
}

}  // namespace cw::connectfirst_member
