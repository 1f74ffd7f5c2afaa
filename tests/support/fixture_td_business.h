#pragma once
// A TD Business Chequing "Statement of Account" generated from a ledger: a header
// line, BALANCE FORWARD and a Credits/Debits control box on every transaction page,
// the balance printed on each day's last row, cheque images on a last page, a
// barcode down the left margin. Every figure printed is a row's, a control's, or one
// the reader sets apart by name, so the default statement passes.
#include <string>
#include <utility>
#include <vector>

#include "tests/support/fixture_account_statement.h"
#include "tests/support/fixture_document.h"

namespace cw::fixture {

using TdBusinessEntry = AccountEntry;
using TdBusinessCheque = AccountCheque;

// The ledger and what this layout prints differently from one statement to the next.
struct TdBusinessLedger : AccountLedger {
  // As printed under the title: "JUN28/24 - JUL31/24".
  std::string period = "JUN28/24 - JUL31/24";
  bool page_markers = true;
  // The bank numbers only the statement's transaction pages ("Page 1 of 1" over one),
  // and the page of cheque images after them prints no marker.
  bool unnumbered_cheque_page = false;
  // OCR-shaped boxes: the bank's name printed on page 1, a caption, a cheque count or
  // the balance-forward caption as one box each, the barcode as tall boxes.
  bool ocr_boxes = false;
  // "Credits 7" printed as one box (with ocr_boxes).
  bool merged_credit_label = false;
  // The logo's "TD" drawn as text in the masthead band, for a real OCR of the band.
  bool logo_text = false;
  // The scanned shape of a statement printed as the layout prints it (with ocr_boxes):
  // the barcode down the left margin as one digit per printed line, on the row's
  // baseline just left of the description, and the bank's name only in the logo, the
  // "TD" mark with "Canada Trust" beside it, in place of a name printed over it.
  bool printed_margin = false;
  // Where each cheque's caption is printed: below its image, just above it as one
  // line ("CHEQUE # 101" and the amount), or just above it as an account line over
  // "Cheque #000000000101 $250.00".
  enum class ChequeCaption { kBelow, kAbove, kAccountLineAbove };
  ChequeCaption cheque_captions = ChequeCaption::kBelow;
  // How far left of where the layout prints them the control box's "Credits" and
  // "Debits" labels stand, in points.
  double control_label_shift = 0.0;
};

// The layout's description for this ledger's printing options.
// The layout's hooks refer to the ledger, which must outlive the layout.
AccountLayout td_business_layout(const TdBusinessLedger& ledger);
// Two transaction pages and a page of two cheque images: 3 pages.
TdBusinessLedger td_business_ledger();
// The same statement as a scan would be read: October dates with "0CT5", a credit
// glued to its date, a merged "Credits 7", the second page shifted sideways.
TdBusinessLedger td_business_ocr_ledger();
// That statement printed with its margin barcode digits and its logo mark as the layout
// prints them (printed_margin).
TdBusinessLedger td_business_printed_margin_ledger();
Document td_business_statement(const TdBusinessLedger& ledger);

// The index of the first word of page `page` (0-based) whose text is `text`; throws
// NotFound when there is none.
std::size_t td_business_word(const Document& document, std::size_t page, const std::string& text);

}  // namespace cw::fixture
