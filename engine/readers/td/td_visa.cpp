// The layout and the instances live in one file so the instances, which read the
// layout when they are built, are built after it.
#include "engine/readers/td/internal/td_visa.h"

#include "engine/model/words.h"
#include "engine/readers/reader.h"

namespace cw::td_visa {

const card::CardLayout TD_VISA_LAYOUT{
    .institution = "td",
    .product = Regex(R"((?i)^TD\b.*\bVisa\b.*$)"),
    .institution_token = Regex("^TD$"),
    .period = td_period,
    .account = td_account,
    .opening_label = Regex(R"(^Previous Balance\b)"),
    .payments_label = Regex(R"(^Payments & Credits\b)"),
    .closing_label = Regex(R"(^NEW BALANCE\b)"),
    .components = Regex(R"(^(Purchases & Other Charges|Cash Advances|Interest|Fees|Sub-total)\b)"),
    .table_closing = Regex(R"(^TOTAL NEW BALANCE\b)"),
    .subtotal = Regex(R"(^NET AMOUNT OF MONTHLY\b)"),
    // TD prints NET AMOUNT OF MONTHLY ACTIVITY over two lines.
    .subtotal_tail = Regex("^ACTIVITY$"),
    // TD ends page 1 with this word where the table runs on.
    .ignorable = Regex("^Continued$"),
    .rule_prefix = "td_visa",
    .period_rule = "date.td_statement_period",
    // The table opens and closes on the balances again, the stub prints the new balance
    // under its caption, and the box's charges together are the table's charges. The
    // box's own lines are read from the box alone: a rate chart on the table's page
    // prints "Cash Advances" and "Purchases" rows too. Its sub-total and new balance are
    // held by the box's arithmetic.
    .restatements = {{.label = "PREVIOUS STATEMENT BALANCE", .restates = Restates::kOpeningBalance},
                     {.label = "TOTAL NEW BALANCE", .restates = Restates::kClosingBalance},
                     {.label = "NEW BALANCE",
                      .restates = Restates::kSummaryBalance,
                      .first_page = true,
                      .region = std::string(CLOSING_BALANCE)},
                     {.label = "NEW BALANCE", .restates = Restates::kClosingBalance},
                     {.label = R"((?<!TOTAL )\bNEW BALANCE\b)", .restates = Restates::kClosingBalance, .below = true},
                     {.label = "Payments & Credits",
                      .restates = Restates::kCreditPart,
                      .first_page = true,
                      .region = std::string(TOTAL_DEBITS)},
                     {.label = "Purchases & Other Charges|Cash Advances|Interest|Fees",
                      .restates = Restates::kDebitPart,
                      .first_page = true,
                      .region = "td_visa.balance_box_component"},
                     {.label = "Sub-total",
                      .restates = Restates::kSummaryBalance,
                      .first_page = true,
                      .region = "td_visa.balance_box_component"},
                     {.label = "NET AMOUNT OF MONTHLY",
                      .restates = Restates::kSectionNet,
                      .opens = "\\bPREVIOUS STATEMENT BALANCE\\b"}},
};

const card::CardStatement READER{"td-visa-statement-text-g1", TD_VISA_LAYOUT,
                                 {Acquisition::kTextLayer, Acquisition::kTextLayerOcrConfirmed},
                                 SupportStatus::kSupported};
const card::CardStatement OCR_READER{"td-visa-statement-ocr-g1", TD_VISA_LAYOUT, {Acquisition::kOcr},
                                     SupportStatus::kExperimental};
const card::CardStatement ROUTE_READER{"td-visa-statement-refused-text-ocr-g1", TD_VISA_LAYOUT,
                                       {Acquisition::kOcrTextLayerRefused}, SupportStatus::kExperimental};

}  // namespace cw::td_visa
