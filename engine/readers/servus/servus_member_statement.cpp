/*
 * Turns one section into a ParsedStatement. statement() takes the product and account from the
 * section's heading, then runs read_table over the segments in order, all into one Reading, so an
 * opening balance or closing flag met in one segment still counts in the next. close() settles the
 * closing balance once the last segment is in. Figures that were not read are listed as
 * exclusions, under a rule that says why.
 */
#include "engine/readers/servus/internal/servus_member.h"

#include <set>
#include <variant>

#include "engine/core/unicode.h"
#include "engine/readers/kit/identity.h"

namespace cw::servus_member {
namespace {

std::set<SharedText> ids_of(const std::vector<Exclusion>& excluded) {
  std::set<SharedText> ids;
  for (const auto& [word, rule] : excluded) ids.insert(word.word_id);
  return ids;
}

// The words a reading used: every word of its rows, each control's value and label.
std::set<SharedText> read_ids(const Reading& reading) {
  std::set<SharedText> ids;
  for (const ReadRow& row : reading.rows) {
    for (const Word& word : row.printed_words()) ids.insert(word.word_id);
  }
  for (const ReadControl& control : reading.controls) {
    std::visit([&](const auto& value) { for (const Word& word : value.words()) ids.insert(word.word_id); },
               control.value);
    for (const Word& word : control.label_words) ids.insert(word.word_id);
  }
  return ids;
}

// `skip` carries the ids already excluded or read, so that a word used by a row or control is not
// also named as excluded.
void exclude_section_figures(const Section& section, const std::set<SharedText>& skip, std::string_view rule,
                             std::vector<Exclusion>& excluded) {
  for (const Word& word : figure_words(section_lines(section))) {
    if (!skip.contains(word.word_id)) excluded.emplace_back(word, std::string(rule));
  }
}

}  // namespace

std::vector<Line> section_lines(const Section& section) {
  std::vector<Line> lines = {section.heading};
  lines.insert(lines.end(), section.details.begin(), section.details.end());
  for (const Segment& segment : section.segments) lines.insert(lines.end(), segment.lines.begin(), segment.lines.end());
  return lines;
}

void close(Reading& reading) {
  // A printed Closing Balance line has already given its control; deriving another here would
  // state the closing balance twice.
  if (reading.closing_labelled) return;
  if (!reading.rows.empty()) {
    const ReadRow& last = reading.rows.back();
    // Only the very last row counts. If it has no balance, a finding is recorded rather than an
    // earlier row's balance, which would leave out the movements after it.
    if (last.balance()) {
      reading.controls.push_back(ReadControl{.control_id = std::string(CLOSING_BALANCE),
                                             .value = *last.balance(),
                                             .locator = std::string(LOCATOR_FINAL_BALANCE_ROW)});
    } else {
      reading.findings.push_back(ReadFinding{.reason = "closing_balance_not_printed_on_final_row"});
    }
    return;
  }
  // Only the Opening Balance line was printed: it is the final line, read from the same word.
  if (reading.opening) {
    reading.controls.push_back(ReadControl{.control_id = std::string(CLOSING_BALANCE),
                                           .value = *reading.opening,
                                           .locator = std::string(LOCATOR_FINAL_BALANCE_ROW)});
  }
}

ParsedStatement statement(const Section& section, const WordDocument& document,
                          const std::optional<TextValue>& institution, const std::optional<TextValue>& member,
                          const std::optional<DateValue>& period_end, const std::vector<ReadFinding>& common,
                          const std::vector<Exclusion>& excluded) {
  std::vector<Word> heading;
  for (const Word& word : section.heading) {
    if (word.text != CONTINUED) heading.push_back(word);
  }
  std::optional<TextValue> product;
  std::optional<TextValue> account;
  if (!heading.empty()) {
    std::string text = norm(line_text(heading, " "));
    // A marker joined to the word before it passes the whole-word filter above, so it is also cut
    // from the end of the text.
    if (text.ends_with(CONTINUED)) text = std::string(strip(text.substr(0, text.size() - CONTINUED.size())));
    const std::optional<Match> suffix = SUFFIX().search(text);
    const std::string name = suffix ? std::string(strip(SUFFIX().replace(text, ""))) : text;
    product = reader_kit::text_value(name, heading, TEXT_RULE);
    if (member) {
      std::vector<Word> words = member->words().copies();
      words.insert(words.end(), heading.begin(), heading.end());
      // With member "1234", a suffix capturing "7" gives "1234#7"; a heading "Savings" without a
      // suffix gives "1234:Savings". Without a member there is no account label, though the
      // product is still set.
      const std::string label = member->value() + (suffix ? "#" + suffix->str(1) : ":" + name);
      account = reader_kit::text_value(label, std::move(words), TEXT_RULE);
    }
  }

  // The section's own findings go in first, so they too trigger the unread-figure pass below.
  Reading reading{.findings = section.findings};
  std::set<int> transaction_pages;
  for (const Segment& segment : section.segments) transaction_pages.insert(segment.page);
  std::set<SharedText> collected = ids_of(excluded);
  std::vector<Exclusion> all = excluded;
  if (section.kind == TableKind::loan) {
    reading.findings.push_back(ReadFinding{.reason = "loan_section_not_read"});
    exclude_section_figures(section, collected, EXCLUDE_LOAN, all);
  } else {
    for (const Segment& segment : section.segments) {
      read_table(segment.page, segment.columns, segment.lines, period_end, reading);
    }
    // Must follow the last segment: before that, the final row and any Closing Balance line are
    // not yet known.
    close(reading);
    for (const Word& word : reading.total_balance) {
      // The insert both skips a word already excluded and marks this one, so the unread-line pass
      // below does not name it again.
      if (collected.insert(word.word_id).second) all.emplace_back(word, std::string(EXCLUDE_TOTAL_BALANCE));
    }
    // Runs after close() so that a missing final balance counts as well. The `common` findings are
    // merged later and do not set it off.
    if (!reading.findings.empty()) {
      std::set<SharedText> skip = read_ids(reading);
      skip.insert(collected.begin(), collected.end());
      exclude_section_figures(section, skip, EXCLUDE_UNREAD_LINE, all);
    }
  }

  // Lists every page of the document, while transaction_pages holds only those with a segment of
  // this section, ascending and without repeats.
  std::vector<int> pages;
  for (const PageWords& page : document.pages) pages.push_back(page.number);
  std::vector<ReadFinding> findings = common;
  findings.insert(findings.end(), reading.findings.begin(), reading.findings.end());
  return ParsedStatement{.identity = ReadIdentity{.institution = institution,
                                                  .product = std::move(product),
                                                  .account_label = std::move(account),
                                                  .period_start = reading.opening_date,
                                                  .period_end = period_end},
                         .pages = std::move(pages),
                         .transaction_pages = {transaction_pages.begin(), transaction_pages.end()},
                         .rows = std::move(reading.rows),
                         .controls = std::move(reading.controls),
                         .read_findings = std::move(findings),
                         .excluded = std::move(all)};
}

}  // namespace cw::servus_member
