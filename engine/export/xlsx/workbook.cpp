#include "engine/export/xlsx/workbook.h"

#include <cstdio>
#include <set>
#include <variant>

#include "engine/export/certificate_content.h"
#include "engine/export/text.h"
#include "engine/export/xlsx/statement_sheet.h"

namespace cw {

const std::vector<std::string> SUMMARY_COLUMNS = {
    "Statement",          "Source file",           "Institution",          "Product",
    "Account",            "Currency",              "Currency source",      "Period start",
    "Period end",         "Result",                "Layout support",       "Rows read",
    "Opening (printed)",  "Closing (printed)",     "Closing (calculated)", "Closing difference",
    "Credits (printed)",  "Credits (rows read)",   "Credits difference",   "Debits (printed)",
    "Debits (rows read)", "Debits difference",     "Credit count (printed)", "Credit count (rows read)",
    "Debit count (printed)", "Debit count (rows read)", "Page totals",      "Checks not passed",
    "Chain",              "In this file"};

const std::vector<std::string> CERTIFICATE_COLUMNS = {"Statement", "Check",    "Description", "Status",
                                                      "Printed",   "Computed", "Difference",  "Reason"};

namespace {

constexpr double kSummaryWidth = 16.0;
constexpr double kCertificateWidths[] = {44.0, 36.0, 44.0, 14.0, 16.0, 16.0, 16.0, 60.0};

using SummaryValue = std::variant<std::monostate, std::string, Decimal, Date, std::int64_t>;

// The integer part, cut toward zero as an integer conversion does.
std::int64_t whole_part(const Decimal& value) {
  Decimal::Coefficient coefficient = value.coefficient();
  for (int place = 0; place < value.scale(); ++place) coefficient /= 10;
  return static_cast<std::int64_t>(coefficient);
}

// An empty text leaves the cell without a value.
void put_text(xlsx::Worksheet& sheet, int row, int column, const std::string& text) {
  if (!text.empty()) sheet.set_text(row, column, text);
}

SummaryValue text_or_empty(const std::optional<std::string>& text) {
  return text ? SummaryValue(*text) : SummaryValue();
}
SummaryValue decimal_or_empty(const std::optional<Decimal>& value) {
  return value ? SummaryValue(*value) : SummaryValue();
}

std::vector<SummaryValue> summary_values(const Statement& s, const std::set<std::string>& exported) {
  const Figures f = figures(s);
  const Check* page_controls = find_check(s, PAGE_CONTROLS_CHECK);
  std::optional<std::string> institution = institution_name(s.institution);
  if (!institution) institution = institution_name(s.detected_institution);
  return {
      s.ref,
      s.source_name.value_or(s.input_ref),
      text_or_empty(institution),
      text_or_empty(s.product),
      text_or_empty(s.account_masked),
      text_or_empty(s.currency),
      text_or_empty(s.currency_note),
      s.period_start ? SummaryValue(*s.period_start) : SummaryValue(),
      s.period_end ? SummaryValue(*s.period_end) : SummaryValue(),
      result_text(s),
      text_or_empty(s.support_status),
      static_cast<std::int64_t>(s.rows.size()),
      decimal_or_empty(f.opening.printed),
      decimal_or_empty(f.closing.printed),
      decimal_or_empty(f.closing.computed),
      decimal_or_empty(f.closing.delta),
      decimal_or_empty(f.credits.printed),
      decimal_or_empty(f.credits.computed),
      decimal_or_empty(f.credits.delta),
      decimal_or_empty(f.debits.printed),
      decimal_or_empty(f.debits.computed),
      decimal_or_empty(f.debits.delta),
      decimal_or_empty(f.credit_count.printed),
      decimal_or_empty(f.credit_count.computed),
      decimal_or_empty(f.debit_count.printed),
      decimal_or_empty(f.debit_count.computed),
      page_controls ? SummaryValue(page_controls->status) : SummaryValue(),
      not_passed(s),
      text_or_empty(s.chain_status),
      std::string(exported.contains(s.ref) ? "yes" : "no"),
  };
}

void summary_sheet(xlsx::Worksheet& sheet, const Run& run, const std::vector<Statement>& statements,
                   const std::set<std::string>& exported) {
  const int columns = static_cast<int>(SUMMARY_COLUMNS.size());
  for (int column = 1; column <= columns; ++column) sheet.set_text(1, column, SUMMARY_COLUMNS[column - 1]);
  int row = 2;
  for (const Statement& statement : statements) {
    const auto values = summary_values(statement, exported);
    for (int column = 1; column <= columns; ++column) {
      const SummaryValue& value = values[static_cast<std::size_t>(column - 1)];
      const std::string& header = SUMMARY_COLUMNS[static_cast<std::size_t>(column - 1)];
      if (const auto* decimal = std::get_if<Decimal>(&value)) {
        if (header.starts_with("Credit count") || header.starts_with("Debit count")) {
          // Counts are whole numbers: the integer part, no format.
          sheet.set_integer(row, column, whole_part(*decimal));
        } else {
          sheet.set_money(row, column, *decimal);
        }
      } else if (const auto* text = std::get_if<std::string>(&value)) {
        put_text(sheet, row, column, *text);
      } else if (const auto* date = std::get_if<Date>(&value)) {
        sheet.set_date(row, column, *date);
      } else if (const auto* number = std::get_if<std::int64_t>(&value)) {
        sheet.set_integer(row, column, *number);
      }
    }
    ++row;
  }
  int notes_row = static_cast<int>(statements.size()) + 3;
  put_text(sheet, notes_row++, 1, std::string(ASSURANCE_STATEMENT));
  for (const std::string& note : run_notes(run)) put_text(sheet, notes_row++, 1, note);
  for (int column = 1; column <= columns; ++column) sheet.set_column_width(column, kSummaryWidth);
  sheet.set_auto_filter(1, 1, statements.empty() ? 2 : static_cast<int>(statements.size()) + 1, columns);
}

void certificate_sheet(xlsx::Worksheet& sheet, const Run& run, const std::vector<Statement>& statements,
                       const std::string& stamp) {
  put_text(sheet, 1, 1, "Reconciliation certificate");
  put_text(sheet, 2, 1, std::string(ASSURANCE_STATEMENT));
  put_text(sheet, 3, 1, "Generated " + stamp);
  int row = 5;
  for (const CertificateSection& section : certificate_sections(run, statements)) {
    put_text(sheet, row++, 1, section.title);
    for (const auto& [label, value] : section.facts) {
      put_text(sheet, row, 1, label);
      put_text(sheet, row++, 2, value);
    }
    for (const std::string& note : section.notes) put_text(sheet, row++, 1, note);
    for (std::size_t i = 0; i < CERTIFICATE_COLUMNS.size(); ++i) {
      sheet.set_text(row, static_cast<int>(i) + 1, CERTIFICATE_COLUMNS[i]);
    }
    ++row;
    for (const CheckLine& line : section.checks) {
      const std::string cells[] = {section.title, line.check_id, line.title,      line.status,
                                   line.printed,  line.computed, line.difference, line.reason};
      for (int column = 1; column <= 8; ++column) put_text(sheet, row, column, cells[column - 1]);
      ++row;
    }
    for (const std::string& finding : section.findings) {
      put_text(sheet, row, 1, "Finding");
      put_text(sheet, row++, 2, finding);
    }
    ++row;
  }
  for (const std::string& note : run_notes(run)) put_text(sheet, row++, 1, note);
  for (int column = 1; column <= 8; ++column) sheet.set_column_width(column, kCertificateWidths[column - 1]);
}

std::string stamp_of(const LocalDateTime& generated) {
  const DateTimeParts parts = parts_of(generated);
  char time[8];
  std::snprintf(time, sizeof(time), "%02d:%02d", parts.hour, parts.minute);
  return ddmmyyyy(parts.date) + " " + time;
}

}  // namespace

std::string workbook(const Run& run, const std::vector<Statement>& statements, bool marked,
                     const std::vector<Statement>& summary_scope, const LocalDateTime& generated, const Codes* codes) {
  xlsx::Workbook book;
  xlsx::Worksheet& summary = book.add_sheet("Summary");
  std::set<std::string> exported;
  for (const Statement& statement : statements) exported.insert(statement.ref);
  summary_sheet(summary, run, summary_scope, exported);
  std::set<std::string> taken = {"summary", "certificate"};
  for (const Statement& statement : statements) {
    xlsx::Worksheet& sheet = book.add_sheet(sheet_title(statement_stem(statement), taken));
    statement_sheet(sheet, statement, marked, codes);
  }
  certificate_sheet(book.add_sheet("Certificate"), run, summary_scope, stamp_of(generated));
  return book.save();
}

}  // namespace cw
