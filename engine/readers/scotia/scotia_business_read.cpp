// The input into statements: each page printing the summary heading opens one, the
// pages after it belong to it. A statement's identity and summary box come from its
// first page, its rows from every page with one table header, its closing balance
// from its final row.
#include <algorithm>

#include "engine/core/unicode.h"
#include "engine/readers/kit/final_row.h"
#include "engine/readers/scotia/internal/scotia_business_account.h"

namespace cw::scotia_business {
namespace {

// Splits the document at pages with the summary heading and reads each section into one statement.
// A section's first page gives the identity and the summary box, then each page goes either to
// read_page or to other_page, depending on whether it has a table header. Their rows, controls,
// findings and excluded figures are merged in page order into one Reading, which is closed and
// frozen at the end. Sections hold pointers into the document, so it must outlive the call.
bool is_heading(const Line& line) { return line_text(line) == SUMMARY_HEADING; }

bool has_heading(const Lines& lines) { return std::any_of(lines.begin(), lines.end(), is_heading); }

std::optional<TextValue> institution(const WordDocument& document) {
  for (const Word& word : document.masthead) {
    // The first matching masthead word wins. The pattern allows one trailing non-word character,
    // so the value is the plain name while the word itself is kept as evidence.
    if (INSTITUTION().match(strip(word.text))) {
      return TextValue::make({.value = "Scotiabank", .words = {word}, .rule = std::string(OCR_MASTHEAD_RULE)});
    }
  }
  return std::nullopt;
}

bool accounts_differ(const std::optional<TextValue>& statement, const std::optional<TextValue>& page) {
  // A missing account on either side counts as a difference, since equality could not be shown.
  return !statement || !page || statement->value() != page->value();
}

ParsedStatement read_section(const WordDocument& document, const std::vector<const PageWords*>& section,
                             double tolerance) {
  const Lines first_lines = rows_by_y(section.front()->words, tolerance);
  const PageIdentity printed = page_identity(first_lines);
  ReadIdentity identity{.institution = institution(document),
                        .product = printed.product,
                        .account_label = printed.account,
                        .period_start = printed.start,
                        .period_end = printed.end};
  // Currency is set only for this product and rests on the product's own words. For any other
  // product it stays empty.
  if (printed.product && printed.product->value() == USD_PRODUCT) {
    identity.currency =
        TextValue::make({.value = "USD", .words = printed.product->words().copies(), .rule = std::string(CURRENCY_RULE)});
  }

  reader_kit::Reading reading;
  std::set<SharedText> summary_words;
  std::vector<const CaptionMap*> retained;
  const std::vector<CaptionMap> boxes = find(first_lines, BOX_CAPTION_TEXTS);
  for (const CaptionMap& map : boxes) {
    const double debits_y = caption_word(map, "No. of Debits").y0;
    const bool below_heading = std::any_of(first_lines.begin(), first_lines.end(), [&](const Line& line) {
      const double drop = line.front().y0 - debits_y;
      // The box must lie below the heading by no more than twice VALUE_LINE_GAP. This separates
      // the summary box from the page's own box, whose captions are the same.
      return is_heading(line) && drop > 0.0 && drop <= 2 * VALUE_LINE_GAP;
    });
    if (below_heading) retained.push_back(&map);
  }
  if (retained.size() == 1) {
    // Passing no page marks these controls and findings as the statement's, not one page's.
    BoxRead summary = box(first_lines, *retained.front(), std::nullopt);
    reading.controls = std::move(summary.controls);
    reading.findings = std::move(summary.findings);
    // read_page needs these ids, or it would report the summary's figures above the table as
    // unreadable lines.
    summary_words = std::move(summary.used);
  } else {
    reading.record_finding(SUMMARY_BOX_NOT_FOUND, section.front()->number);
  }

  std::vector<int> pages;
  for (std::size_t position = 0; position < section.size(); ++position) {
    const PageWords& page = *section[position];
    pages.push_back(page.number);
    const Lines lines = position == 0 ? first_lines : rows_by_y(page.words, tolerance);
    const std::vector<CaptionMap> headers = find(lines, TABLE_CAPTIONS);
    // With two headers the columns are uncertain, so the page gives one finding and no rows, and
    // is not listed as a transaction page.
    if (headers.size() > 1) {
      reading.record_finding(TABLE_HEADER_REPEATED, page.number);
      continue;
    }
    if (headers.empty()) {
      OtherPage other = other_page(lines);
      reading.excluded.insert(reading.excluded.end(), other.excluded.begin(), other.excluded.end());
      if (other.unread) reading.record_finding(PAGE_NOT_READ, page.number);
      const std::optional<TextValue> account = page_identity(lines).account;
      // A page without a table may print no account at all, so only a printed one is compared. A
      // transaction page after the first is held to more: there a missing account is a finding
      // too.
      if (account && accounts_differ(identity.account_label, account)) {
        reading.record_finding(PAGE_ACCOUNT_DIFFERS, page.number);
      }
      continue;
    }
    reading.transaction_pages.push_back(page.number);
    if (position > 0 && accounts_differ(identity.account_label, page_identity(lines).account)) {
      reading.record_finding(PAGE_ACCOUNT_DIFFERS, page.number);
    }
    // The flag stays true until a row or an opening balance has been read. If the first table page
    // yields only findings, a balance forward on the next one still becomes the statement's
    // opening.
    const bool first = reading.rows.empty() && !reading.has_control(OPENING_BALANCE);
    reader_kit::Reading read = read_page(page.number, lines, headers.front(), summary_words, first);
    reading.rows.insert(reading.rows.end(), read.rows.begin(), read.rows.end());
    reading.controls.insert(reading.controls.end(), read.controls.begin(), read.controls.end());
    reading.findings.insert(reading.findings.end(), read.findings.begin(), read.findings.end());
    reading.excluded.insert(reading.excluded.end(), read.excluded.begin(), read.excluded.end());
  }
  // A table holding nothing but its balance forward closes at that balance.
  reading.close_from_final_row(reader_kit::EmptyTables::close_at_opening);
  // Freezing consumes the reading, so it has to come after the closing balance is settled.
  return std::move(reading).freeze(std::move(identity), std::move(pages));
}

}  // namespace

std::vector<ParsedStatement> read(const WordDocument& document, double tolerance) {
  std::vector<std::vector<const PageWords*>> sections;
  std::vector<int> leading;
  for (const PageWords& page : document.pages) {
    if (has_heading(rows_by_y(page.words, tolerance))) {
      sections.push_back({&page});
    } else if (!sections.empty()) {
      // A page without the heading belongs to the latest section. Until the first heading there is
      // none, and the page is set aside as leading.
      sections.back().push_back(&page);
    } else {
      leading.push_back(page.number);
    }
  }
  // With no heading anywhere the result is still one statement, empty except for its page numbers
  // and a single finding, so the caller never gets an empty list.
  if (sections.empty()) {
    std::vector<int> pages;
    for (const PageWords& page : document.pages) pages.push_back(page.number);
    return {ParsedStatement{.identity = {},
                            .pages = std::move(pages),
                            .transaction_pages = {},
                            .rows = {},
                            .controls = {},
                            .read_findings = {ReadFinding{.reason = std::string(SUMMARY_NOT_FOUND)}}}};
  }
  std::vector<ParsedStatement> statements;
  for (const auto& section : sections) statements.push_back(read_section(document, section, tolerance));
  if (!leading.empty()) {
    ParsedStatement& first = statements.front();
    // Leading pages are never read for rows. They go in front of the first statement's pages to
    // keep document order, and each gets its own finding.
    first.pages.insert(first.pages.begin(), leading.begin(), leading.end());
    for (int page : leading) {
      first.read_findings.push_back(ReadFinding{.reason = std::string(PAGE_BEFORE_SUMMARY), .page = page});
    }
  }
  return statements;
}

}  // namespace cw::scotia_business
