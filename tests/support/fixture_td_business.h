#pragma once
// A TD Business Chequing "Statement of Account" generated from a ledger: a header
// line, BALANCE FORWARD and a Credits/Debits control box on every transaction page,
// the balance printed on each day's last row, cheque images on a last page, a
// barcode down the left margin. Every figure printed is a row's, a control's, or one
// the reader sets apart by name, so the default statement passes.
#include <string>
#include <utility>
#include <vector>

#include "tests/support/fixture_document.h"

namespace cw::fixture {

struct TdBusinessEntry {
  // The row date as printed: "JUL03" (or "0CT5" as a scan may read it).
  std::string date;
  std::string description;
  // The figure as printed, without sign: "1,234.56".
  std::string amount;
  bool credit = false;
  // A second description line below the row; empty for none.
  std::string continuation = "";
  // A credit printed against its date, read by OCR as one box ("83.15JUL31").
  bool glued_date = false;
};

struct TdBusinessCheque {
  std::string number;
  std::string amount;
};

struct TdBusinessLedger {
  // As printed under the title: "JUN28/24 - JUL31/24".
  std::string period = "JUN28/24 - JUL31/24";
  std::string opening = "5,000.00";
  // The rows of each transaction page.
  std::vector<std::vector<TdBusinessEntry>> pages;
  // Cheque images on one page after the transaction pages; none: no such page.
  std::vector<TdBusinessCheque> cheques = {};
  // False: the final row prints no balance.
  bool final_balance = true;
  bool page_markers = true;
  // OCR-shaped boxes: the bank's name printed on page 1, a caption, a cheque count or
  // the balance-forward caption as one box each, the barcode as tall boxes.
  bool ocr_boxes = false;
  // "Credits 7" printed as one box (with ocr_boxes).
  bool merged_credit_label = false;
  // Each page moved sideways by this many points (missing entries: 0).
  std::vector<double> shifts = {};
  // The logo's "TD" drawn as text in the masthead band, for a real OCR of the band.
  bool logo_text = false;
};

// Two transaction pages and a page of two cheque images: 3 pages.
TdBusinessLedger td_business_ledger();
// The same statement as a scan would be read: October dates with "0CT5", a credit
// glued to its date, a merged "Credits 7", the second page shifted sideways.
TdBusinessLedger td_business_ocr_ledger();
Document td_business_statement(const TdBusinessLedger& ledger);

// The index of the first word of page `page` (0-based) whose text is `text`; throws
// NotFound when there is none.
std::size_t td_business_word(const Document& document, std::size_t page, const std::string& text);

}  // namespace cw::fixture
