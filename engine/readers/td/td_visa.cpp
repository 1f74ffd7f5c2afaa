// The layout and the instances live in one file so the instances, which read the
// layout when they are built, are built after it.
#include "engine/readers/td/td_visa.h"

#include "engine/model/words.h"
#include "engine/readers/reader.h"

namespace cw::td_visa {
namespace {

std::set<std::string> acquisitions(std::initializer_list<std::string_view> labels) {
  std::set<std::string> set;
  for (std::string_view label : labels) set.emplace(label);
  return set;
}

}  // namespace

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
};

const card::CardStatement READER{"td-visa-statement-text-g1", TD_VISA_LAYOUT,
                                 acquisitions({ACQUISITION_TEXT_LAYER, ACQUISITION_TEXT_LAYER_OCR_CONFIRMED}),
                                 std::string(SUPPORTED)};
const card::CardStatement OCR_READER{"td-visa-statement-ocr-g1", TD_VISA_LAYOUT, acquisitions({ACQUISITION_OCR}),
                                     std::string(EXPERIMENTAL)};
const card::CardStatement ROUTE_READER{"td-visa-statement-refused-text-ocr-g1", TD_VISA_LAYOUT,
                                       acquisitions({ACQUISITION_OCR_TEXT_REFUSED}), std::string(EXPERIMENTAL)};

}  // namespace cw::td_visa
