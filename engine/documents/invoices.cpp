#include "engine/documents/invoices.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/date.h"
#include "engine/core/unicode.h"
#include "engine/documents/card_tail.h"
#include "engine/documents/registration.h"

namespace cw::documents::invoices {
namespace {

constexpr std::string_view TOTAL_CHECK = "invoice.total";
constexpr std::string_view TAX_CHECK = "invoice.tax";
constexpr std::string_view ARITHMETIC_CHECK = "invoice.arithmetic";
constexpr std::string_view CARD_END_DIGITS = "card_end_digits";

DocCheck not_run(std::string_view id, std::string_view reason, std::optional<std::string> detail = std::nullopt) {
  return DocCheck{.check_id = std::string(id),
                  .status = CheckStatus::kNotRun,
                  .reason = std::string(reason),
                  .detail = std::move(detail)};
}

// Names sorted by code point and joined by "+".
std::string joined_sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  std::string text;
  for (const std::string& name : names) {
    if (!text.empty()) text += "+";
    text += name;
  }
  return text;
}

bool not_a_cost(DocumentClass doc_class) {
  return std::find(NOT_A_COST.begin(), NOT_A_COST.end(), doc_class) != NOT_A_COST.end();
}

// The card tails of every line: each distinct group of digits in order of first
// appearance, with the last line that printed it.
std::vector<std::pair<std::string, const Line*>> card_tails_of(const std::vector<Line>& lines) {
  std::vector<std::pair<std::string, const Line*>> tails;
  for (const Line& line : lines) {
    for (const CardTail& tail : card_tails(line.text)) {
      const auto seen =
          std::find_if(tails.begin(), tails.end(), [&tail](const auto& entry) { return entry.first == tail.digits; });
      if (seen == tails.end()) {
        tails.emplace_back(tail.digits, &line);
      } else {
        seen->second = &line;
      }
    }
  }
  return tails;
}

// Whether the first page is titled a credit note: a line above its first figure, or the
// line printing it, that begins with the title. A line below the figures about a credit
// applied, on account or to follow leaves a cost a cost.
bool credit_note_titled(const std::vector<const Line*>& page_one) {
  for (const Line* line : page_one) {
    if (credit_note().search(line->text)) return true;
    if (!amounts(line->text).empty()) return false;
  }
  return false;
}

// The last line ending in the figure, as printed.
std::optional<Bound> last_ending_in(const std::vector<Line>& lines, const Decimal& value) {
  for (std::size_t i = lines.size(); i-- > 0;) {
    const std::vector<MoneyValue> figures = amounts(lines[i].text);
    if (figures.empty() || figures.back().value != value) continue;
    return Bound{.value = figures.back().value,
                 .line = lines[i],
                 .raw = std::string(strip(figures.back().match.text())),
                 .position = i};
  }
  return std::nullopt;
}

// The printed total that is what one document bills, where its money after its close was
// read: the last total printing that figure.
std::optional<Bound> billed_total(const std::vector<Line>& lines, bool account, const DocumentStarts& starts) {
  if (!starts.billed || starts.several) return std::nullopt;
  std::optional<Bound> found;
  for (const auto& [rank, bound] : printed_totals(lines, account)) {
    if (bound.value == *starts.billed) found = bound;
  }
  if (found || starts.billed_extra.is_zero()) return found;
  // The amount then due under words no total's label holds ("Amount now due 130.00").
  return last_ending_in(lines, *starts.billed);
}

}  // namespace

const Regex& balance_forward() {
  static const Regex pattern(R"((?i)\bprevious\s+balance\b|\bbalance\s+(?:brought\s+)?forward\b)");
  return pattern;
}

const Regex& credit_note() {
  static const Regex pattern(
      R"((?i)^\W*(?:credit\s*(?:note|memo)|note\s+de\s+cr[eé]dit)\b|^\W*refund(?:\s+(?:receipt|slip))?\W*$)");
  return pattern;
}

const Regex& tax_word() {
  static const Regex pattern(
      R"((?i)\b[gphq]\.?s\.?t\.?\b|\bt\.?v\.?q\.?\b|\bt\.?p\.?s\.?\b|\btax(?:es)?\b(?!\s+(?:invoice|receipt)))");
  return pattern;
}

namespace {

// The figures an added tip or charge was read from: on its own line where the reading knows
// it, else the last line ending in it; none unless every one is found and they add up to
// what was added.
std::vector<Bound> added_figures(const std::vector<Line>& lines, const std::vector<AddedFigure>& added,
                                 const Decimal& billed_extra) {
  std::vector<Bound> found;
  Decimal sum;
  for (const AddedFigure& figure : added) {
    std::optional<Bound> bound;
    for (std::size_t i = 0; i < lines.size() && figure.line && !bound; ++i) {
      if (lines[i].page != figure.line->first || lines[i].index != figure.line->second) continue;
      for (const MoneyValue& printed : amounts(lines[i].text)) {
        if (printed.value.abs() != figure.value) continue;
        bound = Bound{.value = figure.value,
                      .line = lines[i],
                      .raw = std::string(strip(printed.match.text())),
                      .position = i};
      }
    }
    if (!bound) bound = last_ending_in(lines, figure.value);
    if (!bound) return {};
    sum += bound->value;
    found.push_back(*std::move(bound));
  }
  if (sum != billed_extra) return {};
  return found;
}

// Whether a document printing a previous balance is a bill all the same: it closed its own
// totals block (a subtotal or a tax) before the amount it says is due, and brings the
// balance forward only after it (its stub's summary).
bool bill_forwarding_after_close(const std::vector<Line>& lines) {
  const std::vector<std::pair<int, Bound>> totals_printed = printed_totals(lines, false);
  std::size_t first_due = totals_printed.empty() ? lines.size() : totals_printed.front().second.position;
  for (std::size_t i = 0; i < first_due; ++i) {
    if (account_due().search(lines[i].text)) first_due = i;
  }
  const auto before_due = [&](const auto& holds) {
    return std::any_of(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(first_due), holds);
  };
  const bool forward_before = before_due([](const Line& line) { return balance_forward().search(line.text).has_value(); });
  const bool block_before = before_due([](const Line& line) {
    return subtotal_label().search(line.text).has_value() ||
           (!gst_regno().search(line.text) && tax_word().search(line.text).has_value() && !amounts(line.text).empty());
  });
  return !forward_before && block_before;
}

}  // namespace

const Regex& terms() {
  static const Regex pattern(
      R"((?i)\bpayment\s+terms\b|\bterms\s*:\s*\S|\bterms\s+net\b|\bnet\s*(?:7|10|15|20|30|45|60|90)(?:\s*days)?\b(?![.,]\d)|\bdue\s+(?:on|upon)\s+receipt\b)");
  return pattern;
}

Value value_of(std::string_view name, const Bound& bound) {
  return Value{std::string(name), bound.value, bound.line.evidence(bound.raw)};
}

DocumentResult read(const Acquired& acquired, const std::string& document_ref) {
  return read(acquired, document_ref, ReadOptions{});
}

DocumentResult read(const Acquired& acquired, const std::string& document_ref, const ReadOptions& options) {
  // Inputs, class and flags.
  const std::vector<Line>& lines = acquired.lines;
  const std::string text = acquired.text();
  std::vector<Value> values;
  std::vector<DocCheck> checks;
  std::vector<Derived> derived;
  std::vector<std::string> flags;
  std::vector<std::string> findings = acquired.findings;

  DocumentClass doc_class = classify(lines);
  const Evidence class_evidence = lines.empty()
                                      ? Evidence{.page = 1, .line = 0, .raw_text = "", .source = DocSource::kNone}
                                      : lines.front().evidence();
  values.push_back(Value{"document_class", std::string(to_name(doc_class)), class_evidence});

  int first_page = 1;
  if (!lines.empty()) {
    first_page = std::min_element(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
                   return a.page < b.page;
                 })->page;
  }
  std::vector<const Line*> page_one;
  for (const Line& line : lines) {
    if (line.page == first_page) page_one.push_back(&line);
  }

  if (credit_note_titled(page_one)) {
    doc_class = DocumentClass::kCreditNote;
    values.front() = Value{"document_class", std::string(to_name(doc_class)), class_evidence};
    flags.emplace_back("credit_note");
  }
  if (not_a_cost(doc_class)) flags.emplace_back("not_a_cost");
  if (doc_class == DocumentClass::kInsurance) flags.emplace_back("tax_exempt_likely");

  // A statement of account brings a previous balance forward; a bill that closed its own
  // totals block (its subtotal and tax) before the amount due, and prints a previous balance
  // only after it (its stub's summary), is a bill.
  const bool account = balance_forward().search(text).has_value() && !bill_forwarding_after_close(lines);
  if (account) findings.emplace_back("statement_of_account");

  // The total.
  Binding found = find_total(lines, account);
  std::optional<Bound> total;
  std::string basis = "label";
  std::optional<Bound> subtotal;
  std::vector<Bound> sections;
  Taxes taxes;
  std::size_t start = 0;
  std::optional<std::size_t> stop;
  std::vector<int> split;

  DocumentStarts starts = document_starts(lines, acquired.page_count, account, options);
  Decimal billed_extra;  // the charges and tips the bound total bills after the totals block
  bool billed_bound = false;  // the total was bound as what the document bills
  std::optional<HeadLine> foreign;
  std::vector<FurtherCause> further;
  const TailCause foreign_cause = starts.foreign_cause;
  if (options.one_document) findings.emplace_back(ONE_DOCUMENT_BY_ANSWER);
  // A scanned page's lines, read by OCR, stand among the document's in page order and are
  // judged as any page's: a change of route is no change of document.
  const std::vector<int>& scanned = acquired.scanned_pages;
  if (starts.several) {
    checks.push_back(not_run(TOTAL_CHECK, MULTI_DOCUMENT));
    split = std::move(starts.split_after);
    // Where only what follows a close made the file several, a person may answer that its
    // pages are all this document's: the line that was not read as its own is what they
    // are asked about. Where its money or a page's mark decides, nothing is asked.
    if (starts.foreign_line && !options.one_document) {
      ReadOptions answered = options;
      answered.one_document = true;
      if (!document_starts(lines, acquired.page_count, account, answered).several) {
        const auto head = [](const Line& line) {
          return HeadLine{.page = line.page, .line = line.index, .text = line.text, .confirmed = line.confirmed()};
        };
        foreign = head(*starts.foreign_line);
        for (const TailFound& found : starts.further) {
          further.push_back(FurtherCause{.line = head(found.line), .cause = found.cause, .figure = found.figure});
        }
      }
    }
  } else if (starts.billed_unread) {
    // Read as one by a person's answer, its money after the total bills what no sum says.
    checks.push_back(not_run(TOTAL_CHECK, Ambiguous::text, std::string("money_after_total_not_read")));
  } else if (const std::optional<Bound> billed = billed_total(lines, account, starts)) {
    // What the document bills, as its money after its close was read: its totals block's
    // total with the charges and tips its print adds, never less what was applied to it.
    total = billed;
    billed_bound = true;
    billed_extra = starts.billed_extra;
    if (!billed_extra.is_zero()) basis += ";added_after_total";
  } else if (is_ambiguous(found)) {
    checks.push_back(not_run(TOTAL_CHECK, Ambiguous::text));
  } else if (const Bound* labelled = bound_of(found)) {
    total = *labelled;
  }

  if (total) {
    // A labelled total.
    const std::vector<std::pair<Bound, std::size_t>> subtotals = find_subtotals(lines, total->value);
    if (!subtotals.empty()) {
      start = subtotals.front().second;
      if (total->position >= start) stop = total->position;
      const bool one_value = std::all_of(subtotals.begin(), subtotals.end(), [&subtotals](const auto& pair) {
        return pair.first.value == subtotals.front().first.value;
      });
      if (one_value) {
        subtotal = subtotals.front().first;
      } else {
        for (const auto& pair : subtotals) sections.push_back(pair.first);
      }
    }
    taxes = find_taxes(lines, total->value, start, stop);
    for (const TaxName name : taxes.ambiguous) {
      checks.push_back(not_run(TAX_CHECK, Ambiguous::text, "tax=" + std::string(to_name(name)) + ";figures>1"));
    }
    const std::optional<BlockFigures> block = adapters().at(std::string(UNLABELLED_TOTALS_BLOCK))(lines);
    if (block && block->total.value + billed_extra != total->value) {
      checks.push_back(
          not_run(TOTAL_CHECK, Ambiguous::text, std::string("labelled_total_disagrees_with_unlabelled_block")));
    }
  } else if (checks.empty()) {
    // No labelled total: a block printed without labels can only refuse it by name.
    for (const auto& [name, reader] : adapters()) {
      if (reader(lines)) {
        checks.push_back(
            not_run(TOTAL_CHECK, TOTAL_NOT_LABELLED, std::string("unlabelled_block_balances_at_a_declared_rate")));
        findings.push_back("adapter:" + name);
        break;
      }
    }
  }

  // The figures and the arithmetic check.
  if (total) {
    values.push_back(value_of("total", *total));
    // What money applied left to pay, beside what the document bills.
    if (billed_bound && starts.balance_left) {
      if (const std::optional<Bound> balance = last_ending_in(lines, *starts.balance_left)) {
        values.push_back(value_of("balance_due", *balance));
      }
    }
    if (subtotal) values.push_back(value_of("subtotal", *subtotal));
    // The tips and charges it bills after its totals block, each by the line it was read
    // from: with them its printed parts add up to what it bills, in its exports too.
    if (billed_bound && !billed_extra.is_zero()) {
      const std::vector<Bound> added = added_figures(lines, starts.added, billed_extra);
      for (std::size_t n = 0; n < added.size(); ++n) {
        values.push_back(value_of(std::string(ADDED_AFTER_TOTAL) + std::to_string(n + 1), added[n]));
      }
    }
    std::vector<std::string> section_names;
    for (std::size_t n = 1; n <= sections.size(); ++n) {
      section_names.push_back("section_subtotal_" + std::to_string(n));
      values.push_back(value_of(section_names.back(), sections[n - 1]));
    }
    std::optional<Decimal> base;
    if (subtotal) base = subtotal->value;
    if (!sections.empty()) {
      Decimal sum = Decimal::from_int(0, 2);
      for (const Bound& section : sections) sum += section.value;
      base = sum;
      std::string formula;
      for (const std::string& name : section_names) formula += (formula.empty() ? "" : " + ") + name;
      derived.push_back(Derived{"sections_sum", sum, formula, section_names});
      basis += ";sections=" + std::to_string(sections.size());
    }
    std::vector<std::string> tax_names;
    for (const auto& [name, bound] : taxes.bound) {
      values.push_back(value_of(to_name(name), bound));
      tax_names.emplace_back(to_name(name));
    }

    const bool subtotal_printed = std::any_of(
        lines.begin(), lines.end(), [](const Line& line) { return subtotal_label().search(line.text).has_value(); });
    bool tax_printed = false;
    const std::size_t end = stop ? std::min(*stop + 1, lines.size()) : lines.size();
    for (std::size_t i = start; i < end; ++i) {
      if (!gst_regno().search(lines[i].text) && tax_word().search(lines[i].text)) {
        tax_printed = true;
        break;
      }
    }

    if (base && !taxes.unread.empty()) {
      std::vector<std::string> unread;
      for (const TaxName name : taxes.unread) unread.emplace_back(to_name(name));
      checks.push_back(not_run(ARITHMETIC_CHECK, PART_NOT_READ, "missing=" + joined_sorted(unread)));
    } else if (base && (!taxes.bound.empty() || !tax_printed)) {
      Decimal computed = *base;
      for (const auto& [name, bound] : taxes.bound) computed += bound.value;
      // The charges and tips billed after the totals block are in what it bills.
      computed += billed_extra;
      const bool equal = computed == total->value;
      checks.push_back(DocCheck{
          .check_id = std::string(ARITHMETIC_CHECK),
          .status = equal ? CheckStatus::kPass : CheckStatus::kFail,
          .reason = equal ? std::nullopt : std::optional<std::string>("difference"),
          .printed = total->value,
          .computed = computed,
          .detail = "basis=" + basis + ";taxes=" + (tax_names.empty() ? "none_printed" : joined_sorted(tax_names))});
    } else if (!base && !subtotal_printed && (!taxes.bound.empty() || !tax_printed)) {
      checks.push_back(DocCheck{.check_id = std::string(ARITHMETIC_CHECK),
                                .status = CheckStatus::kNotApplicable,
                                .reason = std::string(NOTHING_PRINTED_TO_CHECK),
                                .detail = taxes.bound.empty() ? "missing=subtotal_and_tax" : "missing=subtotal"});
    } else {
      const std::string missing = subtotal_printed && !base ? "subtotal" : "tax";
      checks.push_back(not_run(ARITHMETIC_CHECK, PART_NOT_READ, "missing=" + missing));
    }
  } else if (checks.empty()) {
    checks.push_back(not_run(TOTAL_CHECK, "total_not_found"));
  }

  // What else is read for the books.
  if (const std::optional<std::string> number = find_invoice_no(text)) {
    const auto line = std::find_if(lines.begin(), lines.end(), [&number](const Line& candidate) {
      return candidate.text.find(*number) != std::string::npos;
    });
    if (line != lines.end()) values.push_back(Value{"invoice_number", *number, line->evidence()});
  }

  const InvoiceDate date = find_date(lines);
  if (date.date && date.line && date.basis) {
    const Evidence evidence = date.line->evidence();
    values.push_back(Value{"date", iso(*date.date), evidence});
    values.push_back(Value{"date_basis", std::string(to_name(*date.basis)), evidence});
  } else {
    findings.emplace_back(to_name(date.missing.value_or(DateMissing::kDateNotFound)));
  }

  std::vector<std::string> texts;
  texts.reserve(lines.size());
  for (const Line& line : lines) texts.push_back(line.text);
  const NumberRead registration = read_registration(texts);
  if (registration.number && registration.line_index && *registration.line_index < lines.size()) {
    values.push_back(Value{"registration_number", *registration.number,
                           lines[*registration.line_index].evidence(registration.raw.value_or(""))});
  }
  for (const RegistrationFinding finding : registration.findings) findings.emplace_back(to_name(finding));

  const auto terms_line =
      std::find_if(lines.begin(), lines.end(), [](const Line& line) { return terms().search(line.text).has_value(); });
  if (terms_line != lines.end()) {
    values.push_back(Value{"payment_terms", std::string(strip(terms_line->text)), terms_line->evidence()});
  }

  const std::vector<std::pair<std::string, const Line*>> tails = card_tails_of(lines);
  if (tails.size() == 1) {
    values.push_back(
        Value{std::string(CARD_END_DIGITS), tails.front().first, tails.front().second->evidence(tails.front().first)});
  } else if (tails.size() > 1) {
    findings.emplace_back("card_end_digits_ambiguous");
  }

  const bool by_ocr = acquired.mode == AcquisitionMode::kOcr;
  if (by_ocr) findings.emplace_back("read_by_ocr");

  // The record and the result.
  Record record{.index = 0,
                .page = 1,
                .values = std::move(values),
                .checks = std::move(checks),
                .derived = std::move(derived),
                .flags = std::move(flags)};
  const DispositionResult decided = disposition(record.checks);

  std::vector<HeadLine> heads;
  for (std::size_t i = 0; i < page_one.size() && i < HEAD_LINES; ++i) {
    const Line& line = *page_one[i];
    const bool confirmed = line.confirmed() || (by_ocr && acquired.second_read_agrees_across(line.evidence()));
    // A column's gap stays in the text, as a tab: a label printed in a cell of its own
    // beside a name is told from a name that begins with a label's word.
    heads.push_back(HeadLine{.page = line.page, .line = line.index, .text = gapped_text(line), .confirmed = confirmed});
  }

  const std::optional<Decimal> foreign_figure = foreign ? starts.foreign_figure : std::nullopt;
  return DocumentResult{.document_ref = document_ref,
                        .kind = KIND,
                        .disposition = decided.disposition,
                        .reason = decided.reason,
                        .acquisition_mode = acquired.mode,
                        .page_count = acquired.page_count,
                        .records = {std::move(record)},
                        .findings = std::move(findings),
                        .head_lines = std::move(heads),
                        .split_after = std::move(split),
                        .foreign_line = std::move(foreign),
                        .foreign_cause = foreign_cause,
                        .foreign_figure = foreign_figure,
                        .further_causes = std::move(further),
                        .scanned_pages = scanned};
}

}  // namespace cw::documents::invoices
