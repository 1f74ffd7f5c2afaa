/*
 * Turns a statement's checks, totals, findings and chain results into the words and figures of a
 * certificate. figures keeps decimals, choosing for each control between the figures of a check
 * and the totals of the rows read. certificate_section produces text only: check_lines expands
 * each check into table lines, chain_text words the chain findings, and notes are chosen from the
 * statement's support status, findings and disposition. Nothing is kept between calls; the only
 * shared data are constant tables.
 */
#include "engine/export/certificate_content.h"

#include <array>

#include "engine/export/text.h"
#include "engine/model/results.h"

namespace cw {
namespace {

// Reason codes with a full sentence for the reader. A code not listed here still prints, through
// the fallback in chain_words.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kChainReasons = {{
    {"duplicate_period", "the same period of the same account was supplied twice"},
    {"period_gap", "a period between two statements of this account is missing from the run"},
    {"opening_disagrees_with_predecessor_closing",
     "the opening balance does not equal the previous statement's closing balance"},
}};

constexpr std::string_view kDatesAfterPeriodTitle =
    "Every row dated inside the statement period or the declared day after it";

// An empty text counts as absent, so callers print their fallback words and not a blank.
bool present(const std::optional<std::string>& text) { return text && !text->empty(); }

std::string replace_all(std::string text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text. Replacing "," with ", " would otherwise find its
  // own comma again and never end. `from` must not be empty, as an empty text is found at every
  // position.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string text;
  for (std::size_t at = 0; at < parts.size(); ++at) {
    if (at > 0) text += separator;
    text += parts[at];
  }
  return text;
}

// Drops the decimal places by dividing the coefficient by ten once for each place: 13.00 is held
// as 1300 with scale 2, and becomes 130, then 13. Digits after the point are cut off, not rounded.
std::string whole_number(const Decimal& value) {
  Decimal::Coefficient coefficient = value.coefficient();
  for (int place = 0; place < value.scale(); ++place) coefficient /= 10;
  return Decimal::from_parts(coefficient, 0).plain();
}

std::string figure_text(const std::optional<Decimal>& value, std::string_view unit) {
  // An absent figure becomes an empty cell, which keeps it apart from a figure of zero.
  if (!value) return std::string();
  return unit == "count" ? whole_number(*value) : money_text(value);
}

std::optional<Decimal> side_total(const Statement& statement, std::string_view side) {
  const auto found = statement.row_totals.find(std::string(side));
  // A side with no entry in the totals gives none, not zero; side_count does the same.
  if (found == statement.row_totals.end()) return std::nullopt;
  return found->second.amount;
}

std::optional<Decimal> side_count(const Statement& statement, std::string_view side) {
  const auto found = statement.row_totals.find(std::string(side));
  if (found == statement.row_totals.end()) return std::nullopt;
  return Decimal::from_int(found->second.count);
}

Figure total_figure(const Statement& statement, std::string_view control_id, std::string_view side) {
  const Check* check = find_check(statement, control_check_id(control_id));
  // The check's figures are used only when it holds a printed one. Otherwise the total of the rows
  // read stands in as the computed figure with no difference, and the status is kept if the check
  // exists at all.
  if (check != nullptr && check->printed) {
    return Figure{.printed = check->printed, .computed = check->computed, .delta = check->delta, .status = check->status};
  }
  return Figure{
      .printed = std::nullopt,
      .computed = side_total(statement, side),
      .delta = std::nullopt,
      .status = check == nullptr ? std::nullopt : std::optional<std::string>(check->status),
      .note = "not printed; rows read shown",
  };
}

// "debits=13/14;credits=2/2" (rows read / printed, per side), as the counts check
// states a disagreement: the printed count of one side, or none.
std::optional<Decimal> printed_in_detail(const std::optional<std::string>& detail, std::string_view side) {
  if (!detail) return std::nullopt;
  const std::string key = std::string(side) + "s=";
  const std::size_t at = detail->find(key);
  // The key must open the text or follow a ";", so the tail of a longer key is not taken for this
  // side.
  if (at == std::string::npos || (at > 0 && (*detail)[at - 1] != ';')) return std::nullopt;
  const std::size_t slash = detail->find('/', at);
  // The last side has no ";" after it; find then gives npos and the text's length becomes the end.
  // In "debits=13/14;credits=2/2" the debit side has its slash at 9 and its end at 12, which
  // leaves "14".
  const std::size_t end = std::min(detail->find(';', at), detail->size());
  // A slash past the end belongs to the next side. In "debits=13;credits=2/2" the debit side ends
  // at 9 but the first slash is at 19, so it has no printed count.
  if (slash == std::string::npos || slash > end) return std::nullopt;
  const std::string digits = detail->substr(slash + 1, end - slash - 1);
  // Only plain digits go on to from_text; a sign, a space or an empty count gives none.
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return Decimal::from_text(digits);
}

// Tries the sources in order: a comparison that names this control, then the check's detail or its
// pass, and last the rows read alone, noted as not printed.
Figure count_figure(const Statement& statement, std::string_view control_id, std::string_view side) {
  if (const Check* counts = find_check(statement, COUNTS_CHECK)) {
    for (const Comparison& comparison : counts->comparisons) {
      if (comparison.control_id != control_id) continue;
      const Decimal printed = Decimal::from_text(comparison.printed);
      const Decimal computed = Decimal::from_text(comparison.compared);
      // The difference is computed less printed, so 13 rows read against 14 printed gives -1. The
      // status is that of the whole check, not of this side.
      return Figure{.printed = printed, .computed = computed, .delta = computed - printed, .status = counts->status};
    }
    // The check compares both printed counts at once, so its own comparison names
    // no side. Each side's printed count is where the check states it: in its
    // detail when they disagree, and equal to the rows read on that side when it
    // passed, as it passes only then.
    const std::optional<Decimal> read = side_count(statement, side);
    std::optional<Decimal> printed;
    if (counts->status == FAIL) printed = printed_in_detail(counts->detail, side);
    // A pass counts only when the check holds both of its own figures and they are equal. The
    // printed count is then the rows read, and the difference below comes out as zero.
    if (counts->status == PASS && counts->printed && counts->computed && *counts->printed == *counts->computed) printed = read;
    // Both counts are needed for a difference. If either is missing, the figure falls through to
    // "not printed" and carries no status, even though the check exists.
    if (printed && read) return Figure{.printed = printed, .computed = read, .delta = *read - *printed, .status = counts->status};
  }
  return Figure{.printed = std::nullopt, .computed = side_count(statement, side), .delta = std::nullopt,
                .status = std::nullopt, .note = "not printed"};
}

std::string chain_words(const std::optional<std::string>& reason) {
  if (!present(reason)) return "no reason";
  for (const auto& [known, words] : kChainReasons) {
    if (known == *reason) return std::string(words);
  }
  // An unlisted code is made readable by turning its underscores into spaces.
  return replace_all(*reason, "_", " ");
}

std::string comparison_figure(const std::string& text, std::string_view unit) {
  // A count stays as the text it was stored as; any other unit is parsed as a decimal and
  // formatted as money.
  return unit == "count" ? text : money_text(Decimal::from_text(text));
}

}  // namespace

Figures figures(const Statement& statement) {
  const Check* value = find_check(statement, VALUE_CHECK);
  Figure closing{.printed = statement.closing, .computed = std::nullopt, .delta = std::nullopt, .status = std::nullopt};
  if (value != nullptr) {
    // The statement's own closing balance fills in when the check holds no printed figure. The
    // opening balance below is not tied to a check, so it has neither status nor difference.
    closing = Figure{.printed = value->printed ? value->printed : statement.closing,
                     .computed = value->computed,
                     .delta = value->delta,
                     .status = value->status};
  }
  return Figures{
      .opening = Figure{.printed = statement.opening, .computed = std::nullopt, .delta = std::nullopt,
                        .status = std::nullopt},
      .closing = closing,
      .credits = total_figure(statement, TOTAL_CREDITS, CREDIT),
      .debits = total_figure(statement, TOTAL_DEBITS, DEBIT),
      .credit_count = count_figure(statement, CREDIT_COUNT, CREDIT),
      .debit_count = count_figure(statement, DEBIT_COUNT, DEBIT),
  };
}

std::string not_passed(const Statement& statement) {
  std::vector<std::string> items;
  for (const Check& check : failed_checks(statement)) items.push_back(check.check_id + " " + check.status);
  return join(items, "; ");
}

std::vector<CheckLine> check_lines(const Check& check) {
  // This unit governs the check's own line only; each comparison below brings its own.
  const std::string_view unit = check.check_id == COUNTS_CHECK ? "count" : "money";
  std::vector<std::string> reasons;
  // The order here is the order in the Reason column: reason, control, detail, with absent or
  // empty parts left out so that no stray "; " appears.
  for (const std::optional<std::string>& part : {check.reason, check.control_id, check.detail}) {
    if (present(part)) reasons.push_back(*part);
  }
  std::string title = check_title(check.check_id);
  // When the detail reports a row dated after the period, the title changes to wording that also
  // covers the declared day after it.
  if (check.check_id == to_name(CheckId::kDatesInPeriod) && check.detail &&
      check.detail->find("row_dated_after_period") != std::string::npos) {
    title = std::string(kDatesAfterPeriodTitle);
  }
  std::vector<CheckLine> lines{CheckLine{
      .check_id = check.check_id,
      .title = title,
      .status = check.status,
      .printed = figure_text(check.printed, unit),
      .computed = figure_text(check.computed, unit),
      .difference = figure_text(check.delta, unit),
      .reason = join(reasons, "; "),
  }};
  // The check's own printed figure already stands on its first line.
  const std::string own_control = present(check.control_id) ? *check.control_id : check.check_id;
  for (const Comparison& comparison : check.comparisons) {
    // The comparison for the check's own control is skipped only if the first line shows a printed
    // figure. Without one, this comparison is the only place the figure would appear, so it stays.
    if (comparison.control_id == own_control && check.printed) continue;
    // A comparison that records no difference shows zero, not a blank.
    const std::string difference = present(comparison.difference) ? *comparison.difference : "0";
    // The two leading spaces are more than indentation: checks_table in the PDF recognises a
    // comparison line by them.
    lines.push_back(CheckLine{
        .check_id = check.check_id,
        .title = "  " + comparison.control_id,
        .status = "",
        .printed = comparison_figure(comparison.printed, comparison.unit),
        .computed = comparison_figure(comparison.compared, comparison.unit),
        .difference = comparison_figure(difference, comparison.unit),
        .reason = "compared with " + replace_all(comparison.basis, "_", " "),
    });
  }
  return lines;
}

std::string chain_text(const Statement& statement) {
  std::vector<std::string> items;
  for (const ChainFinding& finding : statement.chain_findings) {
    // Gives the code first and then its wording: status FAIL with period_gap reads "chain FAIL
    // period_gap - a period between two statements of this account is missing from the run".
    // Without a reason both halves say "no reason".
    std::string item = "chain " + finding.status + " " + (present(finding.reason) ? *finding.reason : "no reason") +
                       " - " + chain_words(finding.reason);
    if (present(finding.other_ref)) item += " (with statement " + *finding.other_ref + ")";
    items.push_back(item);
  }
  return join(items, "; ");
}

CertificateSection certificate_section(const Statement& statement) {
  std::string currency = "not established";
  if (present(statement.currency)) {
    currency = present(statement.currency_note) ? *statement.currency + " - " + *statement.currency_note
                                                : *statement.currency;
  }
  std::vector<std::pair<std::string, std::string>> facts = {
      {"Result", result_text(statement)},
      {"Layout support", present(statement.support_status) ? *statement.support_status : "none"},
      {"Currency", currency},
      {"Source file", present(statement.source_name) ? *statement.source_name : statement.input_ref},
      {"Statement reference", statement.ref},
      {"Pages", std::to_string(statement.page_count)},
      {"Read from",
       replace_all(present(statement.acquisition_mode) ? *statement.acquisition_mode : "not read", "_", " ")},
      {"Rows read", std::to_string(statement.rows.size())},
      {"Unreadable printed lines", std::to_string(statement.unreadable_count)},
      {"Chain across periods", (present(statement.chain_status) ? *statement.chain_status : std::string(NOT_ASSESSED)) + " (" +
                                   (present(statement.chain_reason) ? *statement.chain_reason : "no reason") + ")"},
  };
  // This row is added only when there are findings, so the number of facts differs between
  // statements.
  if (!statement.chain_findings.empty()) facts.emplace_back("Chain findings naming this statement", chain_text(statement));

  std::vector<CheckLine> lines;
  for (const Check& check : statement.checks) {
    // The lines can be moved out because check_lines returns a fresh vector that lives until this
    // loop ends.
    for (CheckLine& line : check_lines(check)) lines.push_back(std::move(line));
  }
  std::vector<std::string> findings;
  for (const StatementFinding& finding : statement.findings) {
    std::string text = finding.check_id + ": " + finding.reason;
    if (present(finding.detail)) text += " (" + *finding.detail + ")";
    findings.push_back(text);
  }

  std::vector<std::string> notes;
  if (statement.support_status == to_name(SupportStatus::kExperimental)) notes.emplace_back(EXPERIMENTAL_NOTE);
  for (const StatementFinding& finding : statement.findings) {
    if (finding.reason != READ_BY_OCR_ROUTE) continue;
    std::string reasons = finding.detail.value_or("");
    // The prefix "reasons=" is eight characters long. A detail of "reasons=low_text,bad_map" loses
    // it, then becomes "low_text, bad_map" and at last "low text, bad map".
    if (reasons.starts_with("reasons=")) reasons.erase(0, 8);
    reasons = replace_all(replace_all(reasons, ",", ", "), "_", " ");
    notes.push_back("Read by OCR: the text layer was refused (" + reasons +
                    "). A figure the two OCR readings did not read the same stops this statement from passing.");
    // One OCR note is enough, so the search stops at the first such finding.
    break;
  }
  // The chain case is tested first because the general note says the statement did not pass, which
  // would be untrue where its own checks passed and only the chain has findings. At most one of
  // the two notes is added.
  if (!statement.chain_findings.empty() && statement.disposition == DISPOSITION_PASS) {
    notes.push_back(replace_all(std::string(CHAIN_MARKED_STATEMENT), "{findings}", chain_text(statement)));
  } else if (!reconciled(statement)) {
    notes.emplace_back(MARKED_STATEMENT);
  }
  if (statement.disposition == DISPOSITION_UNSUPPORTED) {
    // The note names the bank when one was recognised, and otherwise speaks of the layout alone.
    // It comes in addition to any note chosen above.
    const std::optional<std::string> bank = institution_name(statement.detected_institution);
    notes.push_back(bank ? *bank + " statement: layout not supported yet. Nothing was read or reconciled."
                         : "Layout not supported yet. Nothing was read or reconciled.");
  }
  return CertificateSection{.title = statement_label(statement),
                            .facts = std::move(facts),
                            .checks = std::move(lines),
                            .findings = std::move(findings),
                            .notes = std::move(notes)};
}

std::vector<CertificateSection> certificate_sections(const Run& run, const std::vector<Statement>& statements) {
  std::vector<CertificateSection> sections;
  // One section for each statement, in the order given, so a section's position matches its
  // statement's.
  for (const Statement& statement : statements) sections.push_back(certificate_section(statement));
  return sections;
}

std::vector<std::string> run_notes(const Run& run) {
  // The version line is unconditional, so the closing block has at least one line.
  std::vector<std::string> notes{"Engine version: " + run.parser_version};
  if (!run.inventory_complete) {
    notes.emplace_back(
        "Run inventory incomplete: at least one file or page was not read, so no statement's predecessor can be "
        "called absent.");
  }
  for (const RefusedInput& input : run.refused) {
    // A refused file goes by its source name, or by its reference when the name is absent or
    // empty.
    notes.push_back("File not read: " + (present(input.source_name) ? *input.source_name : input.ref) + " (" +
                    (present(input.reason) ? *input.reason : "no reason") + ")");
  }
  return notes;
}

}  // namespace cw
