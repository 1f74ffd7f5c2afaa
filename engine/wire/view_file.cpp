/*
 * Turns a Run into lines of JSON arrays and back. write_view emits a head line, then for each
 * statement its own line followed by one line for each row; read_view takes them in the same order
 * through Lines, guided by the counts that the head and the statement lines carry. Fields have no
 * names in the file: a value is known by its position alone, so each writing function and its
 * reading partner must agree on the order. Text that does not fit ends in InvalidValue with one
 * fixed message.
 */
#include "engine/wire/view_file.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/json.h"

namespace cw {
namespace {

// Used for every failure found here, so the message carries none of the file's contents.
constexpr std::string_view kDamaged = "the stored export view is damaged";

// Absent becomes null while an empty text stays "", so the two are still distinct after reading
// and a run compares equal to the one written.
Json text_or_null(const std::optional<std::string>& value) { return value ? Json(*value) : Json(nullptr); }
Json text_or_null(const std::optional<Decimal>& value) { return value ? Json(value->plain()) : Json(nullptr); }
Json text_or_null(const std::optional<Date>& value) { return value ? Json(iso(*value)) : Json(nullptr); }

std::optional<std::string> optional_text(const Json& value) {
  if (value.is_null()) return std::nullopt;
  return value.get<std::string>();
}

// Amounts are stored as JSON text, so they do not pass through floating point. A JSON number here
// makes get_ref throw Json::exception, which read_view turns into InvalidValue; text that is no
// decimal throws InvalidValue directly.
Decimal decimal_of(const Json& value) {
  std::optional<Decimal> parsed = Decimal::parse(value.get_ref<const std::string&>());
  if (!parsed) throw InvalidValue(std::string(kDamaged));
  return *parsed;
}

std::optional<Decimal> optional_decimal(const Json& value) {
  if (value.is_null()) return std::nullopt;
  return decimal_of(value);
}

// Null means no date was held. Text that is present but does not parse is damage and throws, so it
// cannot pass for an absent date.
std::optional<Date> optional_date(const Json& value) {
  if (value.is_null()) return std::nullopt;
  std::optional<Date> parsed = parse_iso_date(value.get_ref<const std::string&>());
  if (!parsed) throw InvalidValue(std::string(kDamaged));
  return parsed;
}

// Gives an array of ten values despite the name, with the comparisons nested last at position 9.
// check_of reads the same positions. Swapping two neighbours of one kind, such as printed and
// computed, on one side only would raise no error and exchange their values.
Json check_object(const Check& check) {
  Json comparisons = Json::array();
  for (const Comparison& entry : check.comparisons) {
    comparisons.push_back(Json::array({entry.control_id, entry.unit, entry.printed, entry.basis, entry.compared,
                                       text_or_null(entry.difference)}));
  }
  return Json::array({check.check_id, check.status, text_or_null(check.reason), text_or_null(check.control_id),
                      text_or_null(check.printed), text_or_null(check.computed), text_or_null(check.delta),
                      text_or_null(check.detail), check.integrity, std::move(comparisons)});
}

Check check_of(const Json& line) {
  Check check{.check_id = line.at(0).get<std::string>(),
              .status = line.at(1).get<std::string>(),
              .reason = optional_text(line.at(2)),
              .control_id = optional_text(line.at(3)),
              .printed = optional_decimal(line.at(4)),
              .computed = optional_decimal(line.at(5)),
              .delta = optional_decimal(line.at(6)),
              .detail = optional_text(line.at(7)),
              .integrity = line.at(8).get<bool>(),
              .comparisons = {}};
  // Each comparison is six texts, of which only the last, the difference, may be null. A null in
  // one of the others makes get throw, so the whole file is refused.
  for (const Json& entry : line.at(9)) {
    check.comparisons.push_back(Comparison{.control_id = entry.at(0).get<std::string>(),
                                           .unit = entry.at(1).get<std::string>(),
                                           .printed = entry.at(2).get<std::string>(),
                                           .basis = entry.at(3).get<std::string>(),
                                           .compared = entry.at(4).get<std::string>(),
                                           .difference = optional_text(entry.at(5))});
  }
  return check;
}

// Builds the 29 positions, 0 to 28, that statement_of reads. The rows themselves are not here:
// position 18 holds only their count, and write_view puts their lines directly after this one.
Json statement_line(const Statement& statement) {
  Json checks = Json::array();
  for (const Check& check : statement.checks) checks.push_back(check_object(check));
  Json findings = Json::array();
  for (const StatementFinding& finding : statement.findings) {
    findings.push_back(Json::array({finding.check_id, finding.reason, text_or_null(finding.detail)}));
  }
  Json totals = Json::array();
  // The map iterates in key order, so the totals come out sorted by direction and equal statements
  // give equal lines.
  for (const auto& [direction, total] : statement.row_totals) {
    totals.push_back(Json::array({direction, total.count, total.amount.plain()}));
  }
  Json chain_findings = Json::array();
  for (const ChainFinding& finding : statement.chain_findings) {
    chain_findings.push_back(Json::array({finding.status, text_or_null(finding.reason), text_or_null(finding.other_ref)}));
  }
  return Json::array({statement.ref,
                      statement.input_ref,
                      text_or_null(statement.source_name),
                      statement.disposition,
                      text_or_null(statement.support_status),
                      text_or_null(statement.document_kind),
                      text_or_null(statement.institution),
                      text_or_null(statement.detected_institution),
                      text_or_null(statement.product),
                      text_or_null(statement.account_masked),
                      text_or_null(statement.account_key_id),
                      text_or_null(statement.currency),
                      text_or_null(statement.currency_note),
                      text_or_null(statement.currency_source),
                      text_or_null(statement.period_start),
                      text_or_null(statement.period_end),
                      statement.page_count,
                      text_or_null(statement.acquisition_mode),
                      statement.rows.size(),
                      statement.unreadable_count,
                      text_or_null(statement.opening),
                      text_or_null(statement.closing),
                      std::move(checks),
                      std::move(findings),
                      text_or_null(statement.chain_status),
                      text_or_null(statement.chain_reason),
                      std::move(totals),
                      std::move(chain_findings),
                      text_or_null(statement.predecessor_ref)});
}

// Fills the plain fields by position first; the nested lists at 22, 23, 26 and 27 start empty and
// are filled below. Position 18, the row count, is skipped because only read_view can fetch the
// row lines that follow. at() throws when a line is too short, which read_view reports as damage.
Statement statement_of(const Json& line) {
  Statement statement{.ref = line.at(0).get<std::string>(),
                      .input_ref = line.at(1).get<std::string>(),
                      .source_name = optional_text(line.at(2)),
                      .disposition = line.at(3).get<std::string>(),
                      .support_status = optional_text(line.at(4)),
                      .document_kind = optional_text(line.at(5)),
                      .institution = optional_text(line.at(6)),
                      .detected_institution = optional_text(line.at(7)),
                      .product = optional_text(line.at(8)),
                      .account_masked = optional_text(line.at(9)),
                      .account_key_id = optional_text(line.at(10)),
                      .currency = optional_text(line.at(11)),
                      .currency_note = optional_text(line.at(12)),
                      .currency_source = optional_text(line.at(13)),
                      .period_start = optional_date(line.at(14)),
                      .period_end = optional_date(line.at(15)),
                      .page_count = line.at(16).get<std::int64_t>(),
                      .acquisition_mode = optional_text(line.at(17)),
                      .rows = {},
                      .unreadable_count = line.at(19).get<std::int64_t>(),
                      .opening = optional_decimal(line.at(20)),
                      .closing = optional_decimal(line.at(21)),
                      .checks = {},
                      .findings = {},
                      .chain_status = optional_text(line.at(24)),
                      .chain_reason = optional_text(line.at(25)),
                      .row_totals = {},
                      .chain_findings = {},
                      .predecessor_ref = optional_text(line.at(28))};
  for (const Json& entry : line.at(22)) statement.checks.push_back(check_of(entry));
  for (const Json& entry : line.at(23)) {
    statement.findings.push_back(StatementFinding{.check_id = entry.at(0).get<std::string>(),
                                                  .reason = entry.at(1).get<std::string>(),
                                                  .detail = optional_text(entry.at(2))});
  }
  for (const Json& entry : line.at(26)) {
    // emplace keeps the first entry when a direction repeats. write_view cannot produce a repeat,
    // since it writes from a map keyed by direction.
    statement.row_totals.emplace(entry.at(0).get<std::string>(),
                                 RowTotal{.count = entry.at(1).get<std::int64_t>(), .amount = decimal_of(entry.at(2))});
  }
  for (const Json& entry : line.at(27)) {
    statement.chain_findings.push_back(ChainFinding{.status = entry.at(0).get<std::string>(),
                                                    .reason = optional_text(entry.at(1)),
                                                    .other_ref = optional_text(entry.at(2))});
  }
  return statement;
}

// Nine values in the order row_of reads them. Only the date and the balance may be null; date_text
// goes along separately, so the text survives when no date was held. The flags are a nested array
// of texts.
Json row_line(const Row& row) {
  return Json::array({row.index, row.page, text_or_null(row.date), row.date_text, row.description, row.amount.plain(),
                      row.direction, text_or_null(row.balance), row.flags});
}

Row row_of(const Json& line) {
  return Row{.index = line.at(0).get<std::int64_t>(),
             .page = line.at(1).get<std::int64_t>(),
             .date = optional_date(line.at(2)),
             .date_text = line.at(3).get<std::string>(),
             .description = line.at(4).get<std::string>(),
             .amount = decimal_of(line.at(5)),
             .direction = line.at(6).get<std::string>(),
             .balance = optional_decimal(line.at(7)),
             .flags = line.at(8).get<std::vector<std::string>>()};
}

// One line of compact JSON; a newline inside a text is escaped, so lines never split.
void write_line(const Json& line, const TextSink& sink) {
  // Without an indent the whole value stays on one line, and non-ASCII letters are written as they
  // are. The newline is added to the last line too, because Lines::next refuses a line that has
  // none. The sink receives each line in one call.
  std::string text = dumps(line, JsonStyle{.ensure_ascii = false, .item_separator = ",", .key_separator = ":"});
  text += '\n';
  sink(text);
}

// The lines of a text, one at a time.
class Lines {
 public:
  // Keeps only a view of the text, so the characters must outlive this object.
  explicit Lines(std::string_view text) : text_(text) {}
  Json next() {
    const std::size_t end = text_.find('\n', at_);
    // A line counts only when its newline is there, so a file cut off in the middle of a line is
    // refused. The same test catches reading past the end: in "a\nb\n", two calls move at_ to 2
    // and then 4, the size, and a third call finds no newline and throws.
    if (end == std::string_view::npos) throw InvalidValue(std::string(kDamaged));
    const std::string_view line = text_.substr(at_, end - at_);
    at_ = end + 1;
    return parse_json(line);
  }
  // True only when at_ stands just behind the last newline, so any leftover character, even a
  // blank line, makes it false.
  bool done() const { return at_ == text_.size(); }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

void write_view(const Run& run, const TextSink& sink) {
  Json refused = Json::array();
  for (const RefusedInput& input : run.refused) {
    refused.push_back(Json::array({input.ref, text_or_null(input.source_name), text_or_null(input.reason)}));
  }
  // The head has five positions: format name, parser version, inventory flag, refused inputs and
  // statement count. The count tells read_view how many statement blocks to expect.
  write_line(Json::array({VIEW_FILE_FORMAT, run.parser_version, run.inventory_complete, std::move(refused),
                          run.statements.size()}),
             sink);
  for (const Statement& statement : run.statements) {
    write_line(statement_line(statement), sink);
    // Exactly rows.size() lines must follow, the number already written at position 18 of the
    // statement line. A run with two statements of 3 and 0 rows gives 1 + (1 + 3) + (1 + 0) = 6
    // lines.
    for (const Row& row : statement.rows) write_line(row_line(row), sink);
  }
}

Run read_view(std::string_view text) {
  try {
    Lines lines(text);
    const Json head = lines.next();
    // The format name is compared before any other position is read, so a file with another layout
    // name is refused and not read by the wrong positions.
    if (!head.is_array() || head.empty() || head.at(0) != VIEW_FILE_FORMAT) throw InvalidValue(std::string(kDamaged));
    Run run{.parser_version = head.at(1).get<std::string>(),
            .statements = {},
            .refused = {},
            .inventory_complete = head.at(2).get<bool>()};
    for (const Json& entry : head.at(3)) {
      run.refused.push_back(RefusedInput{.ref = entry.at(0).get<std::string>(),
                                         .source_name = optional_text(entry.at(1)),
                                         .reason = optional_text(entry.at(2))});
    }
    const std::size_t statement_count = head.at(4).get<std::size_t>();
    for (std::size_t index = 0; index < statement_count; ++index) {
      // The parsed line is kept, because the row count is taken from it after statement_of has
      // read the other fields.
      const Json line = lines.next();
      Statement statement = statement_of(line);
      const std::size_t row_count = line.at(18).get<std::size_t>();
      std::vector<Row> rows;
      rows.reserve(row_count);
      // Row lines carry no mark of their own and are told from statement lines only by this count.
      // If the count is too high, the next statement's line is read as a row and fails, since its
      // first value is a text and not a number.
      for (std::size_t row = 0; row < row_count; ++row) rows.push_back(row_of(lines.next()));
      statement.rows = StatementRows(std::move(rows));
      run.statements.push_back(std::move(statement));
    }
    // Catches counts that are too low: once every announced statement and row has been read, lines
    // still left over mean that the file and its counts disagree.
    if (!lines.done()) throw InvalidValue(std::string(kDamaged));
    return run;
  } catch (const Json::exception&) {
    // A value of the wrong kind or a missing one: not what write_view wrote.
    throw InvalidValue(std::string(kDamaged));
  }
}

}  // namespace cw
