// The layout and the instances live in one file so the instances, which read the
// layout when they are built, are built after it.
#include "engine/readers/rbc/rbc_card.h"

#include "engine/readers/rbc/internal/rbc_card.h"
#include "engine/readers/reader.h"

namespace cw::rbc_card {

const card::CardLayout RBC_CARD_LAYOUT{
    .institution = "rbc",
    .product = Regex(R"(^([A-Z][A-Za-z]+ )?RBC\b.*\b(Visa|Mastercard|MasterCard)\b.*$)"),
    .institution_token = Regex("^RBC$"),
    .period = rbc_period,
    .account = rbc_account,
    .opening_label = Regex(R"(^Previous (Statement|Account) Balance\b)"),
    .payments_label = Regex(R"(^Payments & credits\b)"),
    .closing_label = Regex(R"(^(NEW|CREDIT) BALANCE\b)"),
    .components = Regex(R"(^(Purchases & debits|Cash advances|Interest|Fees|Total Account Balance)\b)"),
    .table_closing = Regex(R"(^(NEW BALANCE|CREDIT BALANCE|TOTAL ACCOUNT BALANCE)\b)"),
    .subtotal = Regex(R"(^SUBTOTAL OF MONTHLY ACTIVITY\b)"),
    // RBC's subtotal is one line.
    .subtotal_tail = std::nullopt,
    // Matches only an empty line: no RBC table line is skipped.
    .ignorable = Regex("^$"),
    .rule_prefix = "rbc_card",
    .period_rule = "date.rbc_card_from_to",
    // The table opens and closes on the balances again, the stub prints the new balance
    // under its caption, each card's activity ends on its subtotal, and the box's
    // charges less its credits are the table's. The table's opening line prints either
    // spelling of the previous balance.
    .restatements = {{.label = "PREVIOUS (?:STATEMENT|ACCOUNT) ?BALANCE", .restates = Restates::kOpeningBalance},
                     {.label = "TOTAL ACCOUNT BALANCE", .restates = Restates::kClosingBalance},
                     {.label = "NEW BALANCE", .restates = Restates::kClosingBalance},
                     {.label = R"(\bNEW BALANCE\b)", .restates = Restates::kClosingBalance, .below = true},
                     {.label = "Payments & credits", .restates = Restates::kCreditPart, .first_page = true},
                     {.label = "Purchases & debits|Cash advances|Interest|Fees",
                      .restates = Restates::kDebitPart,
                      .first_page = true},
                     // A card's section opens under its holder's name and masked number,
                     // so an idle first card's subtotal is its section's zero even where
                     // the table prints no opening line the walk knows.
                     {.label = "SUBTOTAL OF MONTHLY ACTIVITY",
                      .restates = Restates::kSectionNet,
                      .opens = "\\bPREVIOUS (?:STATEMENT|ACCOUNT) ?BALANCE\\b|\\b\\d{4} ?\\d{2}\\*\\* ?\\*{4} ?\\d{4}\\b"}},
};

const card::CardStatement READER{"rbc-business-card-statement-text-g1", RBC_CARD_LAYOUT,
                                 {Acquisition::kTextLayer, Acquisition::kTextLayerOcrConfirmed},
                                 SupportStatus::kSupported};
const card::CardStatement OCR_READER{"rbc-business-card-statement-ocr-g1", RBC_CARD_LAYOUT, {Acquisition::kOcr},
                                     SupportStatus::kExperimental};
const card::CardStatement ROUTE_READER{"rbc-business-card-statement-refused-text-ocr-g1", RBC_CARD_LAYOUT,
                                       {Acquisition::kOcrTextLayerRefused}, SupportStatus::kExperimental};

}  // namespace cw::rbc_card
