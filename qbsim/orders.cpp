/*
 * Holds the child order that each known element must keep and checks a list of child names against
 * it. The table is built once, on first use, and both the check for known requests and the order
 * check read it. It covers order and place only: a missing or repeated child is not reported here.
 */
#include "qbsim/orders.h"

namespace cw::qbsim {
namespace {

const std::vector<std::string> kRef = {"ListID", "FullName"};
// Checks take RefNumber before TxnDate, while the card verbs below take TxnDate first. That is why
// the two lists cannot be merged.
const std::vector<std::string> kTxnHeadCheck = {
    "AccountRef", "PayeeEntityRef", "RefNumber",   "TxnDate",     "Memo",          "Address",
    "IsToBePrinted", "IsTaxIncluded", "SalesTaxCodeRef", "ExchangeRate", "ExternalGUID", "ApplyCheckToTxnAdd",
    "ExpenseLineAdd", "ItemLineAdd", "ItemGroupLineAdd"};
const std::vector<std::string> kTxnHeadCard = {
    "AccountRef", "PayeeEntityRef", "TxnDate", "RefNumber", "Memo", "IsTaxIncluded", "SalesTaxCodeRef",
    "ExchangeRate", "ExternalGUID", "ExpenseLineAdd", "ItemLineAdd", "ItemGroupLineAdd"};
const std::vector<std::string> kJournalLine = {"TxnLineID", "AccountRef", "Amount",          "TaxAmount",     "Memo",
                                               "EntityRef", "ClassRef",   "ItemSalesTaxRef", "BillableStatus"};
const std::vector<std::string> kListQuery = {"ListID", "FullName", "MaxReturned", "ActiveStatus", "FromModifiedDate",
                                             "ToModifiedDate", "NameFilter", "NameRangeFilter", "IncludeRetElement",
                                             "OwnerID"};

// Elements with the same order share a list. An element without an entry has its children left
// unchecked, so a new aggregate needs its own line here to be covered.
Orders build() {
  Orders orders;
  // Gives each Add its wrapper, for example "CheckAddRq" with the child CheckAdd; the entries
  // below describe the bodies.
  for (const char* verb : {"CheckAdd", "DepositAdd", "CreditCardChargeAdd", "CreditCardCreditAdd", "JournalEntryAdd"}) {
    orders[std::string(verb) + "Rq"] = {verb, "IncludeRetElement"};
  }
  orders["CheckAdd"] = kTxnHeadCheck;
  orders["CreditCardChargeAdd"] = kTxnHeadCard;
  orders["CreditCardCreditAdd"] = kTxnHeadCard;
  orders["DepositAdd"] = {"TxnDate",    "DepositToAccountRef", "Memo",         "CashBackInfoAdd",
                          "CurrencyRef", "ExchangeRate",       "ExternalGUID", "DepositLineAdd"};
  // Debit lines stand before credit lines, so an entry that alternates between them is refused.
  orders["JournalEntryAdd"] = {"TxnDate",     "RefNumber",    "IsAdjustment",    "IsHomeCurrencyAdjustment",
                               "IsAmountsEnteredInHomeCurrency", "CurrencyRef", "ExchangeRate", "ExternalGUID",
                               "JournalDebitLine", "JournalCreditLine"};
  orders["ExpenseLineAdd"] = {"AccountRef", "Amount",         "TaxAmount",   "Memo",   "CustomerRef",
                              "ClassRef",   "SalesTaxCodeRef", "BillableStatus", "SalesRepRef", "DataExt"};
  // Here Amount comes last, while in ExpenseLineAdd it directly follows AccountRef.
  orders["DepositLineAdd"] = {"PaymentTxnID", "PaymentTxnLineID", "OverrideMemo",     "OverrideCheckNumber",
                              "OverrideClassRef", "EntityRef",    "AccountRef",       "Memo",
                              "CheckNumber",  "PaymentMethodRef", "ClassRef",         "Amount"};
  orders["JournalDebitLine"] = kJournalLine;
  orders["JournalCreditLine"] = kJournalLine;
  for (const char* ref : {"AccountRef", "PayeeEntityRef", "DepositToAccountRef", "EntityRef", "SalesTaxCodeRef"}) {
    orders[ref] = kRef;
  }
  orders["CompanyQueryRq"] = {"IncludeRetElement", "OwnerID"};
  orders["AccountQueryRq"] = kListQuery;
  // Puts AccountType before the last two names, IncludeRetElement and OwnerID. Adding a name to
  // the end of kListQuery would move this spot.
  orders["AccountQueryRq"].insert(orders["AccountQueryRq"].end() - 2, "AccountType");
  orders["SalesTaxCodeQueryRq"] = kListQuery;
  for (const char* list : {"VendorQueryRq", "CustomerQueryRq", "EmployeeQueryRq", "OtherNameQueryRq"}) {
    orders[list] = kListQuery;
  }
  // The filters are listed although answer_query refuses them: they must pass the order check to
  // be answered with a status instead of failing the whole message.
  orders["TransactionQueryRq"] = {"TxnID",        "RefNumber",           "RefNumberCaseSensitive", "MaxReturned",
                                  "ModifiedDateRangeFilter", "TxnDateRangeFilter", "EntityFilter",
                                  "AccountFilter", "RefNumberFilter",    "RefNumberRangeFilter", "TransactionTypeFilter",
                                  "TransactionDetailLevelFilter", "TransactionPostingStatusFilter",
                                  "TransactionPaidStatusFilter", "CurrencyFilter", "IncludeRetElement"};
  orders["GeneralDetailReportQueryRq"] = {
      "GeneralDetailReportType", "DisplayReport",   "ReportPeriod",     "ReportDateMacro",
      "ReportAccountFilter",     "ReportEntityFilter", "ReportItemFilter", "ReportClassFilter",
      "ReportTxnTypeFilter",     "ReportModifiedDateRangeFilter", "ReportModifiedDateRangeMacro",
      "ReportDetailLevelFilter", "ReportPostingStatusFilter", "IncludeColumn", "IncludeAccounts",
      "ReportCalendar",          "ReportBasis"};
  orders["TxnDelRq"] = {"TxnDelType", "TxnID"};
  orders["ReportPeriod"] = {"FromReportDate", "ToReportDate"};
  orders["ReportAccountFilter"] = {"AccountTypeFilter", "ListID", "FullName", "ListIDWithChildren",
                                   "FullNameWithChildren"};
  return orders;
}

}  // namespace

// The local static is built on the first call, and the reference stays good until the program
// shuts down. The lists above are initialised at startup, so do not call this from another file's
// static initialiser.
const Orders& schema_orders() {
  static const Orders orders = build();
  return orders;
}

// The suffix test is needed because the table also holds bodies and parts such as "CheckAdd" and
// "ReportPeriod", which are not requests.
bool is_known_request(std::string_view kind) {
  return kind.ends_with("Rq") && schema_orders().find(kind) != schema_orders().end();
}

// Checks direct children only; the simulator's tree_fault calls it for each level. An element that
// is not in the table passes.
std::string order_fault(std::string_view element, const std::vector<std::string>& children) {
  const auto found = schema_orders().find(element);
  if (found == schema_orders().end()) return "";
  const std::vector<std::string>& order = found->second;
  std::size_t last = 0;
  for (const std::string& child : children) {
    std::size_t position = 0;
    while (position < order.size() && order[position] != child) ++position;
    if (position == order.size()) return child + " may not stand in " + std::string(element);
    // Equal positions pass, so a child may repeat, as expense lines do. In ReportPeriod,
    // ToReportDate has position 1 and FromReportDate 0; sent in that order, the second is reported
    // as out of order.
    if (position < last) return child + " stands out of order in " + std::string(element);
    last = position;
  }
  return "";
}

}  // namespace cw::qbsim
