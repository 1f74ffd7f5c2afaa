#pragma once
// The CSV and one-sheet workbook of a document batch, one row per record, and the
// rules every document export shares: the Status word of a record, the readable
// duplicate text of a document, the marked file stem and the refusal of money
// finer than a cent. Pure functions of the documents wire object.
#include <array>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/decimal.h"
#include "engine/core/json.h"

namespace cw::documents {

inline constexpr std::array<std::string_view, 5> BASE_COLUMNS = {"Status", "Document", "Kind", "Record", "Page"};
inline constexpr std::array<std::string_view, 4> TRAILING_COLUMNS = {"Checks not passed", "Flags",
                                                                     "Possible duplicate", "Notes"};

// A cell is text or an exact decimal (money).
using TableCell = std::variant<std::string, Decimal>;

struct DocumentTable {
  std::vector<std::string> header;
  std::vector<std::vector<TableCell>> rows;
};

// The header and rows both table files write.
DocumentTable document_table(const Json& wire);
// Every check of the record PASS or NOT_APPLICABLE, and at least one PASS.
bool record_passed(const Json& record);
// "PASS", "NO CONTROLS" or "NOT PASSED".
std::string record_status(const Json& document, const Json& record);
// How a partner's batch date is written: as the files write dates ("2027-01-02"), or as
// the certificate writes its own ("02/01/2027").
enum class BatchDateForm : int { kIso = 0, kDayMonthYear = 1 };

// The document's duplicate flags for a person to read, with its state where known: each
// partner by its file's name, its batch's date and its total where the document's
// "duplicate_partners" describe it, the first few and how many more.
std::vector<std::string> duplicate_text(const Json& document, BatchDateForm dates = BatchDateForm::kIso);
// What a person's answer made of the document, in words; empty where it was given none.
std::string answer_note(const Json& document);

// UTF-8 with a byte-order mark, CR LF after every row.
std::string documents_csv(const Json& wire);
// One sheet "Documents", a bold header row, money as numbers in "#,##0.00".
std::string documents_xlsx(const Json& wire);
// Any document whose disposition is not PASS.
bool any_not_passed(const Json& wire);
// "documents_<batch>", marked when any document did not pass.
std::string file_stem(std::string_view batch_id, const Json& wire);
// Throws ExportRefused naming the first document holding a money value finer than a cent.
void refuse_sub_cent(const Json& wire);

}  // namespace cw::documents
