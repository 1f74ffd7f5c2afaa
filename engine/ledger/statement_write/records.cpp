/*
 * Holds the wording of each refusal and the small rules that the write's planning and gate share.
 * A problem stores a code's short text, which code_text reads from the table by position and
 * sentence turns back into the full wording by search. The key functions give each row a stable
 * name, the marking rule decides which periods a marked account may take, and the token condenses
 * a plan's inputs and items. Results depend only on the arguments and constant tables.
 */
#include "engine/ledger/statement_write/records.h"

#include "engine/core/hashing.h"
#include "engine/ledger/statement_write/internal/shared.h"

namespace cw::statement_write {

// The order must be that of the Code enum, because code_text uses the enum value as the index:
// kNotImportManaged is 0 and comes first, kContactStale is 39 and comes last. An entry out of
// place would give a problem another code's text, and the compiler would not notice. A new code
// needs its enum value, its entry at the same position and a larger array size here and in the
// header. Texts must stay unique, since sentence returns the first match.
const std::array<CodeEntry, 40> SENTENCES = {{
    {Code::kNotImportManaged, "account_not_import_managed",
     "This ledger account is not marked as import-managed (no bank feed). Statement lines are written only into an "
     "account the firm marked that way before the statement's period."},
    {Code::kMarkedLate, "import_managed_marked_after_period",
     "This ledger account was marked as import-managed during or after this statement's period, or the day before "
     "it. Marking it later never makes an earlier period eligible: export the file instead."},
    {Code::kLedgerHoldsPeriod, "ledger_holds_transactions_in_period",
     "The ledger account already holds transactions dated in this statement's period (other than an allowed "
     "opening entry), so writing the statement could enter rows twice. Use the books check, or export the file."},
    {Code::kLedgerBalanceMoves, "ledger_balance_moves_in_period",
     "The ledger account's balance moves during this period by something not shown as a transaction (for example "
     "a Xero conversion balance dated in the period), so nothing is written."},
    {Code::kLedgerBalanceUnread, "ledger_balance_not_read",
     "The ledger's balance for this account before the period could not be read, so the statement cannot be "
     "walked against it. A missing balance is never taken as zero."},
    {Code::kRowInLedger, "row_paired_with_ledger_transaction",
     "A row of this statement pairs with a ledger transaction dated just outside the period: the ledger may "
     "already hold it under another date. Check the books check first."},
    {Code::kWrittenRowDiffers, "written_row_not_in_ledger_as_printed",
     "A row this write already created is not in the ledger as printed: its date or amount differs there, it is "
     "gone, or two rows name one transaction. Correct an edited one in the ledger to the printed row; if one was "
     "deleted, enter the rest of this statement from the file export. Nothing else is written meanwhile."},
    {Code::kBooksCheckNotRun, "books_check_did_not_run",
     "The books check of this statement against the ledger account did not run, so nothing is written."},
    {Code::kBooksCheckReview, "books_check_has_items_to_review",
     "The books check lists ambiguous, split or unsupported items for this statement and account. They are "
     "settled in the ledger first; nothing is written while any remains."},
    {Code::kOverlapDisagrees, "overlap_walk_disagrees",
     "Walking the statement from its printed opening balance does not meet the ledger: the ledger's balance "
     "before the period (with any allowed opening entry) is not the printed opening, or the ledger reaches into "
     "the period."},
    {Code::kNotConfirmed, "owner_confirmation_missing",
     "An account owner confirms writing these transactions before anything is sent."},
    {Code::kNotOwner, "only_an_owner_confirms",
     "Only an account owner can confirm writing a statement's transactions into a ledger."},
    {Code::kOverride, "override_never_writes",
     "An override never writes into a ledger. It allows a marked file export only; written transactions come only "
     "from a statement that reconciled."},
    {Code::kNotReconciled, "statement_not_reconciled",
     "Only a statement that reconciled to its printed controls, and that its chain across periods does not mark, "
     "is written into a ledger."},
    {Code::kCurrencyNotRead, "currency_not_established",
     "The statement's currency or the ledger account's currency was not read, so they cannot be compared."},
    {Code::kCurrencyDiffers, "statement_currency_differs_from_ledger",
     "The statement's currency is not the ledger account's currency."},
    {Code::kMonthLocked, "statement_month_locked",
     "A month of this statement is locked for this client. Reopen it with a reason before writing."},
    {Code::kNoRows, "statement_has_no_rows", "This statement has no transactions to write."},
    {Code::kPeriodNotRead, "statement_period_not_read",
     "The statement's period was not read, so it cannot be compared with the ledger."},
    {Code::kKindNotEstablished, "account_type_not_established",
     "Whether this is a bank or a card statement was not established, so signs cannot be set."},
    {Code::kAccountNotFound, "ledger_account_not_found", "The ledger has no active bank or card account with that id."},
    {Code::kAccountKind, "ledger_account_kind_differs",
     "A bank statement is written into a bank account and a card statement into a credit card account."},
    {Code::kUnsettled, "write_has_unsettled_item",
     "A transaction this write sent earlier was never answered. Check the ledger for its reference and record what "
     "you found before anything else is written."},
    {Code::kUnsettledElsewhere, "account_has_unsettled_write",
     "Another statement write into this ledger account has a transaction without a finished answer: it may still "
     "land in the ledger. Finish or check that write first; nothing is written into the account until it is "
     "settled."},
    {Code::kRowUndated, "row_date_not_read", "This row's date was not read, so it is not written."},
    {Code::kRowUncoded, "row_not_coded", "This row has no confirmed account, so it is not written."},
    {Code::kRowTaxCoded, "row_tax_coded",
     "This row is coded with a sales tax code. A ledger may add tax to the bank's amount, so tax-coded rows are not "
     "written; remove the tax code or export the file."},
    {Code::kRowZero, "row_amount_zero",
     "This row is 0.00. It is not written, and the statement is not written while it holds one."},
    {Code::kRowSubCent, "value_finer_than_a_cent",
     "This row holds a money value finer than a cent. It is not rounded."},
    {Code::kRowAccount, "row_account_not_in_ledger", "The ledger has no account with this row's confirmed name."},
    {Code::kRowHeadNotInChart, "row_head_not_in_chart",
     "This row's confirmed account is no longer in the client's chart, so its name in the ledger is not known. "
     "Code the row again."},
    {Code::kRowAccountAmbiguous, "row_account_name_ambiguous",
     "Several ledger accounts carry this row's account name; use the full name."},
    {Code::kNoTaxCode, "non_taxable_code_not_named",
     "Name the ledger's non-taxable tax code. Without it the ledger applies a default code and may add tax to the "
     "bank's amount."},
    {Code::kTaxCodeMissing, "tax_code_not_in_ledger", "The ledger has no tax code with this exact name."},
    {Code::kTaxCodeTaxable, "tax_code_is_taxable",
     "This tax code adds tax on purchases (or its rate could not be read). Money out, and a card's payment or "
     "refund in QuickBooks Online, are written as purchases: name a code that adds nothing."},
    {Code::kTaxCodeTaxableIn, "tax_code_is_taxable_on_money_in",
     "This tax code adds tax to money in, cannot be used on money in, or its rate could not be read; name one that "
     "adds nothing either way."},
    {Code::kNoContact, "contact_not_named",
     "Xero records every spend and receive money against a contact: name the contact to use."},
    {Code::kNewContact, "new_contact_to_create", "New contact to create. Confirm it, or choose an existing contact."},
    {Code::kContactAmbiguous, "contact_name_ambiguous", "Several Xero contacts carry exactly this name; choose one."},
    {Code::kContactStale, "contact_mapping_not_in_ledger",
     "The contact chosen before is no longer in the ledger. Choose again."},
}};

// These are the first 16 values of Code in the same order; kMonthLocked and those after it are
// left out. The list is kept by hand, so a code added to that part of the enum must be added and
// counted here too.
const std::array<Code, 16> GATE = {
    Code::kNotImportManaged, Code::kMarkedLate,       Code::kLedgerHoldsPeriod, Code::kLedgerBalanceMoves,
    Code::kLedgerBalanceUnread, Code::kRowInLedger,   Code::kWrittenRowDiffers, Code::kBooksCheckNotRun,
    Code::kBooksCheckReview, Code::kOverlapDisagrees, Code::kNotConfirmed,      Code::kNotOwner,
    Code::kOverride,         Code::kNotReconciled,    Code::kCurrencyNotRead,   Code::kCurrencyDiffers,
};

// The value is used as an index without a range check, so it must be one of the enum's own:
// kMarkedLate is 1 and gives import_managed_marked_after_period. The view points to a string
// literal and stays valid for the whole run.
std::string_view code_text(Code code) { return SENTENCES[static_cast<std::size_t>(code)].text; }

// Searches by text, because a problem keeps only the text and not the Code it came from. The empty
// result lets a caller tell a reason of some other origin from one in this table.
std::string_view sentence(std::string_view reason) {
  for (const auto& entry : SENTENCES) {
    if (entry.text == reason) return entry.sentence;
  }
  return {};
}

// The same run, statement and row give the same key each time: run r7, statement S1 and row 4 give
// stmt|r7|S1|4. The plan derives the transaction's reference from this key, so the format must
// stay stable.
std::string item_key(std::string_view run_id, std::string_view statement_ref, std::int64_t row_index) {
  return write_prefix(run_id, statement_ref) + std::to_string(row_index);
}

// The closing bar keeps one statement's prefix from matching another's keys: stmt|r7|S1| does not
// begin stmt|r7|S10|3, but stmt|r7|S1 would.
std::string write_prefix(std::string_view run_id, std::string_view statement_ref) {
  std::string prefix = "stmt|";
  prefix += run_id;
  prefix += '|';
  prefix += statement_ref;
  prefix += '|';
  return prefix;
}

// The search runs from the end, so only the last part is kept: Purchase:145 gives 145, a:b:9 gives
// 9, and a plain 145 comes back whole. An id ending in a colon gives an empty text.
std::string ledger_key(std::string_view txn_id) {
  const std::size_t colon = txn_id.rfind(':');
  return std::string(colon == std::string_view::npos ? txn_id : txn_id.substr(colon + 1));
}

// With a lead of two days, a marking dated 30 January covers a period that starts on 1 February,
// while one dated 31 January does not. The time of day plays no part. A local date runs at most
// one day ahead of the UTC date, so a covered marking still falls before the period on the firm's
// own calendar.
bool marking_covers(const Marking& marking, const Date& period_start) {
  return add_days(marking.marked_at.date(), MARK_LEAD.count()) <= period_start;
}

namespace internal {

std::optional<Decimal> holder(const Statement& statement, const std::optional<Decimal>& value) {
  // A missing figure stays missing, so it cannot be mistaken for a zero balance.
  if (!value) return std::nullopt;
  // A card's printed 250.00 owed becomes -250.00, the sign it has in the holder's books. Any other
  // kind, even one not established, passes unchanged.
  if (statement.document_kind == CARD_STATEMENT) return -*value;
  return value;
}

std::string token(const Json& parts, const std::vector<Planned>& items) {
  // Sorted keys make the text independent of the order in which an object's fields were added.
  const JsonStyle canonical{.sort_keys = true};
  std::string text = dumps(parts, canonical);
  // Items are joined in plan order, so the same items in another order give another token.
  for (const Planned& item : items) text += dumps(item.to_json(), canonical);
  // 24 hex digits keep 96 of the hash's 256 bits.
  return sha256_hex(text).substr(0, 24);
}

}  // namespace internal

}  // namespace cw::statement_write
