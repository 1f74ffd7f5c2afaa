/*
 * Turns a document batch into one table and writes it as CSV or as a workbook, so both files hold
 * the same rows. document_table collects the value names of the whole batch as columns, then
 * builds the rows, taking status, failed checks and duplicate text from the helpers above it.
 * Money stays a Decimal in its cell until a writer prints it. The status and sub-cent rules stand
 * apart from the table, and xero_bills_csv calls both.
 */
#include "engine/documents/exports/tables.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/date.h"
#include "engine/documents/exports/internal/invoice_values.h"
#include "engine/documents/one_document.h"
#include "engine/documents/wire_members.h"
#include "engine/export/flat/csv_text.h"
#include "engine/export/marked.h"
#include "engine/export/refusal.h"
#include "engine/export/text.h"
#include "engine/xlsx/workbook_writer.h"

namespace cw::documents {
namespace {

// Spreadsheet programs take these three bytes at the start of a file as the sign that the text is
// UTF-8.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Empty for a null or empty value, else its text.
std::string text_or_empty(const Json& value) { return value.is_null() ? std::string() : text_of(value); }

// The separator goes between texts only, so an empty list gives an empty string and a single text
// comes back as it is.
std::string joined(const std::vector<std::string>& texts, std::string_view separator) {
  std::string out;
  for (std::size_t at = 0; at < texts.size(); ++at) {
    if (at > 0) out += separator;
    out += texts[at];
  }
  return out;
}

// Makes a stored code readable: "same_file" becomes "same file".
std::string blanks_for_underscores(std::string text) {
  for (char& c : text) {
    if (c == '_') c = ' ';
  }
  return text;
}

// Partners named in full before the rest are counted.
constexpr std::size_t kPartnersNamed = 3;

// A partner as a person reads it: its file's name (its place in its batch where the file
// gave none), its batch's date and its total: "westbrook.pdf (batch of 2027-01-02, total
// 1047.69)".
std::string partner_words(const Json& described, BatchDateForm dates) {
  std::string name = text_or_empty(optional_member(described, "name"));
  // The place is required only when there is no file name; place 4 gives "Document 4 of its
  // batch".
  if (name.empty()) name = "Document " + text_of(required_member(described, "place")) + " of its batch";
  std::string date = text_of(required_member(described, "batch_date"));
  if (dates == BatchDateForm::kDayMonthYear) {
    // A date that does not parse is printed as it was stored, so an odd date does not stop the
    // export.
    if (const std::optional<Date> parsed = parse_iso_date(date)) date = ddmmyyyy(parsed);
  }
  std::string words = name + " (batch of " + date;
  const std::string total = text_or_empty(optional_member(described, "total"));
  if (!total.empty()) words += ", total " + total;
  return words + ")";
}

// A flag's partners, each by what the document's books view describes it with (its
// document key where nothing describes it), the first few and how many more.
std::string partners_text(const Json& document, const Json& holder, BatchDateForm dates) {
  // The descriptions belong to the document while the partner keys belong to the holder, which is
  // a flag or a record's duplicate pair. The two are matched by key.
  const Json& described = list_member(document, "duplicate_partners");
  const Json& partners = list_member(holder, "partners");
  std::vector<std::string> named;
  for (const Json& partner : partners) {
    if (named.size() == kPartnersNamed) break;
    const auto found = std::find_if(described.begin(), described.end(),
                                    [&partner](const Json& entry) { return optional_member(entry, "key") == partner; });
    named.push_back(found != described.end() ? partner_words(*found, dates) : text_of(partner));
  }
  std::string text = joined(named, ", ");
  // The rest is counted from what was actually named: five partners give three names and " and 2
  // more", while three partners give no such ending.
  if (partners.size() > named.size()) text += " and " + std::to_string(partners.size() - named.size()) + " more";
  return text;
}

// Any status other than these two counts as not passed, so a new status word shows up as a failure
// until it is added here.
bool passes_or_does_not_apply(const Json& check) {
  const Json& status = optional_member(check, "status");
  return status == "PASS" || status == "NOT_APPLICABLE";
}

std::string checks_not_passed(const Json& document, const Json& record) {
  std::vector<std::string> texts;
  // The record's own checks come first, then those of the whole document, so a failed document
  // check is repeated on the row of each of its records.
  for (const Json* checks : {&list_member(record, "checks"), &list_member(document, "checks")}) {
    for (const Json& check : *checks) {
      if (passes_or_does_not_apply(check)) continue;
      std::string reason = text_or_empty(optional_member(check, "reason"));
      // A failed check without a reason shows its status instead, so the text after the colon
      // still says something: a check "sum" with status FAIL reads "sum:FAIL".
      if (reason.empty()) reason = text_of(required_member(check, "status"));
      texts.push_back(text_of(required_member(check, "check_id")) + ":" + reason);
    }
  }
  return joined(texts, "; ");
}

std::string possible_duplicate(const Json& document, const Json& record) {
  // With a duplicate state object the cell describes the whole document and is the same for each
  // of its records. Without one it lists only the grades of this record's own pairs.
  if (optional_member(document, "duplicate").is_object()) return joined(duplicate_text(document), "; ");
  std::vector<std::string> grades;
  for (const Json& pair : list_member(record, "duplicates"))
    grades.push_back(text_or_empty(optional_member(pair, "grade")));
  return joined(grades, ", ");
}

}  // namespace

bool record_passed(const Json& record) {
  bool any_pass = false;
  for (const Json& check : list_member(record, "checks")) {
    if (!passes_or_does_not_apply(check)) return false;
    any_pass = any_pass || optional_member(check, "status") == "PASS";
  }
  // A record with no checks, or with only NOT_APPLICABLE ones, reaches this line with false:
  // nothing failed, but nothing was shown to hold either.
  return any_pass;
}

std::string record_status(const Json& document, const Json& record) {
  const Json& disposition = optional_member(document, "disposition");
  // Both the document and the record must pass. In a document marked PASS, a record with a failed
  // check falls through to "NOT PASSED".
  if (disposition == "PASS" && record_passed(record)) return "PASS";
  if (disposition == "NO_CONTROLS") return "NO CONTROLS";
  return "NOT PASSED";
}

std::vector<std::string> duplicate_text(const Json& document, BatchDateForm dates) {
  std::vector<std::string> texts;
  const Json& state = optional_member(document, "duplicate");
  // The service's flags replace the pairs on the records: once the key is there, an empty list
  // gives no text and the records are not read. The closing state line is added only after at
  // least one flag.
  if (state.is_object() && state.contains("flags")) {
    for (const Json& flag : list_member(state, "flags")) {
      std::string name = text_or_empty(optional_member(flag, "grade"));
      if (name.empty()) name = blanks_for_underscores(text_or_empty(optional_member(flag, "kind")));
      texts.push_back(name + " with " + partners_text(document, flag, dates));
    }
    if (!texts.empty())
      texts.push_back("state: " + blanks_for_underscores(text_or_empty(optional_member(state, "state"))));
    return texts;
  }
  for (const Json& record : list_member(document, "records")) {
    for (const Json& pair : list_member(record, "duplicates")) {
      texts.push_back(text_or_empty(optional_member(pair, "grade")) + " with " + partners_text(document, pair, dates));
    }
  }
  return texts;
}

std::string answer_note(const Json& document) {
  return read_as_one_by_answer(document) ? std::string(READ_AS_ONE_BY_ANSWER) : std::string();
}

// Works in two passes, because the columns depend on the values of all documents and must be known
// before the first row. A row has five base cells, one per value name and four trailing cells, so
// three names make twelve cells. The cells are placed by position, so a change to BASE_COLUMNS or
// TRAILING_COLUMNS needs the same change in both row builders below.
DocumentTable document_table(const Json& wire) {
  const Json& documents = list_member(wire, "documents");
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;
  for (const Json& document : documents) {
    for (const Json& record : list_member(document, "records")) {
      for (const Json& value : list_member(record, "values")) {
        std::string name = text_of(required_member(value, "name"));
        // Columns keep the order in which names are first met. The insert copies the name, so it
        // can still be moved into the list afterwards.
        if (seen.insert(name).second) names.push_back(std::move(name));
      }
    }
  }
  DocumentTable table;
  for (std::string_view title : BASE_COLUMNS) table.header.emplace_back(title);
  table.header.insert(table.header.end(), names.begin(), names.end());
  for (std::string_view title : TRAILING_COLUMNS) table.header.emplace_back(title);

  for (const Json& document : documents) {
    const std::string name = internal::document_name(document);
    const std::string kind = text_or_empty(optional_member(document, "kind"));
    const Json& records = list_member(document, "records");
    // A document without records still gets one row, so it does not vanish from the table. Its
    // status is the stored disposition, and its reason goes under "Checks not passed".
    if (records.empty()) {
      std::vector<TableCell> row = {text_or_empty(required_member(document, "disposition")), name, kind, std::string(),
                                    std::string()};
      // Fills the value columns with empty text so that the trailing cells land under their
      // titles.
      row.resize(row.size() + names.size(), std::string());
      row.push_back(text_or_empty(optional_member(document, "reason")));
      row.push_back(std::string());
      row.push_back(std::string());
      row.push_back(answer_note(document));
      table.rows.push_back(std::move(row));
      continue;
    }
    for (const Json& record : records) {
      // The stored index counts from 0 and the Record column from 1, so index 0 is printed as 1.
      std::vector<TableCell> row = {record_status(document, record), name, kind,
                                    std::to_string(required_member(record, "index").get<long long>() + 1),
                                    text_of(required_member(record, "page"))};
      const internal::NamedValues values(record);
      for (const std::string& column : names) {
        const Json* value = values.find(column);
        // A name that another record brought into the header is left blank here, which keeps the
        // row aligned.
        if (value == nullptr) {
          row.emplace_back(std::string());
        } else if (optional_member(*value, "money") == true) {
          row.emplace_back(internal::money_value(*value));
        } else {
          row.emplace_back(text_of(required_member(*value, "value")));
        }
      }
      std::vector<std::string> flags;
      for (const Json& flag : list_member(record, "flags")) flags.push_back(text_of(flag));
      row.push_back(checks_not_passed(document, record));
      row.push_back(joined(flags, ", "));
      row.push_back(possible_duplicate(document, record));
      row.push_back(answer_note(document));
      table.rows.push_back(std::move(row));
    }
  }
  return table;
}

std::string documents_csv(const Json& wire) {
  const DocumentTable table = document_table(wire);
  std::string out(kByteOrderMark);
  out += csv_record(table.header);
  for (const std::vector<TableCell>& row : table.rows) {
    std::vector<std::string> fields;
    for (const TableCell& cell : row) {
      // A Decimal is printed by its own to_string; only text cells go through neutralise.
      if (const Decimal* number = std::get_if<Decimal>(&cell)) {
        fields.push_back(number->to_string());
      } else {
        fields.push_back(neutralise(std::get<std::string>(cell)));
      }
    }
    out += csv_record(fields);
  }
  return out;
}

std::string documents_xlsx(const Json& wire) {
  const DocumentTable table = document_table(wire);
  xlsx::Workbook book;
  xlsx::Worksheet& sheet = book.add_sheet("Documents");
  for (std::size_t column = 0; column < table.header.size(); ++column) {
    sheet.set_bold_text(1, static_cast<int>(column) + 1, table.header[column]);
  }
  for (std::size_t row = 0; row < table.rows.size(); ++row) {
    for (std::size_t column = 0; column < table.rows[row].size(); ++column) {
      const TableCell& cell = table.rows[row][column];
      // Sheet rows and columns count from 1 and row 1 holds the header, so table row 0 goes to
      // sheet row 2.
      const int at_row = static_cast<int>(row) + 2;
      const int at_column = static_cast<int>(column) + 1;
      if (const Decimal* number = std::get_if<Decimal>(&cell)) {
        sheet.set_money(at_row, at_column, *number);
      } else {
        sheet.set_text(at_row, at_column, neutralise(std::get<std::string>(cell)));
      }
    }
  }
  return book.save();
}

// An empty batch gives false, so its file stem carries no mark.
bool any_not_passed(const Json& wire) {
  for (const Json& document : list_member(wire, "documents")) {
    if (optional_member(document, "disposition") != "PASS") return true;
  }
  return false;
}

std::string file_stem(std::string_view batch_id, const Json& wire) {
  return "documents_" + std::string(batch_id) + (any_not_passed(wire) ? std::string(MARKED_SUFFIX) : std::string());
}

// The writers above do not call this, so a caller that needs the rule must run it before
// exporting. An amount such as 12.345 stops the whole export, and the sentence names the file, or
// the document ref where the file has no name.
void refuse_sub_cent(const Json& wire) {
  for (const Json& document : list_member(wire, "documents")) {
    for (const Json& record : list_member(document, "records")) {
      for (const Json& value : list_member(record, "values")) {
        // Values not marked as money are passed over, so a quantity with three decimals is no
        // reason to refuse.
        if (optional_member(value, "money") != true) continue;
        if (!has_sub_cent(internal::money_value(value))) continue;
        std::string label = internal::document_name(document);
        if (label.empty()) label = text_of(required_member(document, "document_ref"));
        throw ExportRefused(label +
                            " holds a money value finer than a cent. It is not rounded into an export; check the "
                            "document.");
      }
    }
  }
}

}  // namespace cw::documents
