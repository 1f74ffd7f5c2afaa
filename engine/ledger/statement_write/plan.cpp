/*
 * Turns one statement into the transactions that would write it to a ledger account, together with
 * the reasons it may not be written. Checks on the whole statement come first and append to a
 * shared problem list instead of stopping at the first failure. They also settle the account,
 * signed amounts, tax code and contact that the row loop needs to build its items. A token is
 * computed only if no problem is left and at least one item exists. Nothing is sent to the ledger
 * here.
 */
#include "engine/ledger/statement_write/plan.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/unicode.h"
#include "engine/export/flat/signing.h"
#include "engine/export/refusal.h"
#include "engine/ledger/statement_write/internal/gate.h"
#include "engine/ledger/statement_write/internal/shared.h"
#include "engine/wire/view.h"

namespace cw::statement_write {

namespace internal {

// An id can come back together with codes: a taxable code still lets the rows be planned and
// shown, while its problem blocks the write. The id is empty when the name is blank or does not
// pick out exactly one active code.
struct TaxResult {
  std::optional<std::string> id;
  std::vector<Code> codes;
};

// The named non-taxable code: purchases are tested whatever the rows, money in only
// where the statement has some.
TaxResult tax_problems(const std::optional<std::string>& name, const publish::Lists& lists, bool money_in) {
  if (!name || strip(*name).empty()) return {std::nullopt, {Code::kNoTaxCode}};
  const publish::TaxCode* code = nullptr;
  std::size_t count = 0;
  for (const publish::TaxCode& candidate : lists.tax_codes) {
    if (candidate.active && candidate.name == *name) {
      code = &candidate;
      ++count;
    }
  }
  // Two active codes of the same name are refused like none, as the name does not say which is
  // meant.
  if (count != 1) return {std::nullopt, {Code::kTaxCodeMissing}};
  TaxResult result{code->id, {}};
  // Anything but a definite false counts as taxable, so a rate that could not be read is refused
  // too.
  if (code->taxable != false) result.codes.push_back(Code::kTaxCodeTaxable);
  if (money_in && code->taxable_in != false) result.codes.push_back(Code::kTaxCodeTaxableIn);
  return result;
}

}  // namespace internal

namespace {

bool finer_than_a_cent(const Decimal& amount) { return amount.scale() > 2 && !amount.rescaled(2); }

bool contains(const std::vector<std::string>& texts, std::string_view text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Each month from the period's first through its last (both known), then every known
// row date's month, in the period or not.
std::vector<std::string> months_touched(const Statement& statement) {
  std::vector<std::string> months;
  if (statement.period_start && statement.period_end) {
    // Starting from the 1st keeps the step below from skipping a month: 31 January plus 32 days
    // would land in March.
    Date day = statement.period_start->year() / statement.period_start->month() / std::chrono::day(1);
    while (day <= *statement.period_end) {
      months.push_back(iso_month(day));
      // From the 1st, 32 days lands early in the next month whatever the month's length: 1 January
      // gives 2 February, which is then set back to 1 February.
      const Date later = add_days(day, 32);
      day = later.year() / later.month() / std::chrono::day(1);
    }
  }
  for (const Row& row : statement.rows) {
    if (row.date) months.push_back(iso_month(*row.date));
  }
  return months;
}

// A missing value becomes null, so it keeps its place in the token's array and differs from a text
// that is present but empty.
Json optional_text(const std::optional<std::string>& value) { return value ? Json(*value) : Json(nullptr); }
Json optional_amount(const std::optional<Decimal>& value) { return value ? Json(value->plain()) : Json(nullptr); }

}  // namespace

WritePlan plan_statement_write(std::string_view connection_id, std::string_view run_id, const Statement& statement,
                               std::string_view account_id, const publish::Lists& lists,
                               const std::optional<books_check::LedgerAccount>& ledger, const WriteRequest& request) {
  const std::string& ref = statement.ref;
  const Written written = request.written.value_or(Written{});
  std::vector<Problem> problems;
  // The recorder holds a reference to the list, so problems found inside ledger_gate land here
  // too, in the order of the checks.
  const internal::Recorder problem(problems);
  const WriteOptions& options = request.options;

  // The whole statement.
  if (options.override) problem(Code::kOverride);
  // A dry run needs no confirmation, so it can be writable and carry a token before an owner has
  // confirmed.
  if (request.writing) {
    if (!request.confirmation) {
      problem(Code::kNotConfirmed);
    } else if (request.confirmation->role != OWNER) {
      problem(Code::kNotOwner);
    }
  }
  if (request.unsettled != 0) problem(Code::kUnsettled);
  if (request.unsettled_elsewhere != 0) problem(Code::kUnsettledElsewhere);
  if (!reconciled(statement)) problem(Code::kNotReconciled);
  const publish::Account* account = nullptr;
  for (const publish::Account& candidate : lists.accounts) {
    if (candidate.id == account_id && candidate.active &&
        (candidate.kind == publish::BANK || candidate.kind == publish::CREDIT_CARD)) {
      account = &candidate;
      break;
    }
  }
  if (!account) problem(Code::kAccountNotFound);
  std::optional<std::string> kind;
  try {
    kind = require_kind(statement);
  } catch (const ExportRefused&) {
    // Without a kind the ledger gate is skipped and no amount gets a sign, so no row can be
    // planned. Other exceptions pass through to the caller.
    problem(Code::kKindNotEstablished);
  }
  if (account && kind) {
    const bool card = *kind == CARD_STATEMENT;
    if (card != (account->kind == publish::CREDIT_CARD)) problem(Code::kAccountKind);
  }
  if (ledger) {
    const auto unread = [](const std::optional<std::string>& currency) { return !currency || currency->empty(); };
    // An empty currency counts as unread; otherwise two empty texts would compare as equal.
    if (unread(statement.currency) || unread(ledger->currency)) {
      problem(Code::kCurrencyNotRead);
    } else if (*statement.currency != *ledger->currency) {
      problem(Code::kCurrencyDiffers);
    }
  }
  if (!statement.period_start || !statement.period_end) problem(Code::kPeriodNotRead);
  if (statement.rows.empty()) problem(Code::kNoRows);
  const std::optional<Marking>& marking = request.marking;
  // A marking of another account counts as no marking.
  if (!marking || marking->account_id != account_id) {
    problem(Code::kNotImportManaged);
  } else if (statement.period_start && !marking_covers(*marking, *statement.period_start)) {
    problem(Code::kMarkedLate);
  }
  const std::vector<std::string> months = months_touched(statement);
  if (std::any_of(months.begin(), months.end(),
                  [&](const std::string& month) { return contains(request.locked_months, month); })) {
    problem(Code::kMonthLocked);
  }

  // The ledger gate.
  Gate gate{marking, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
  if (!ledger) {
    problem(Code::kBooksCheckNotRun);
  } else if (statement.period_start && statement.period_end && kind) {
    // ledger_gate throws without the period dates, so it runs only once they and the kind are
    // known. When it is skipped for lack of them, their own problems are already listed.
    gate = internal::ledger_gate(statement, *ledger, written, request.opening_accounts, request.policy, problem,
                                 marking);
  }

  // Signed amounts and money in.
  std::unordered_map<std::int64_t, Decimal> signed_amounts;
  bool money_in = false;
  if (kind) {
    for (const Row& row : statement.rows) {
      const Decimal amount = signed_amount(statement, row);
      signed_amounts.insert_or_assign(row.index, amount);
      if (amount > Decimal()) money_in = true;
    }
  }

  const internal::TaxResult tax = internal::tax_problems(options.no_tax_code, lists, money_in);
  for (const Code code : tax.codes) problem(code, std::string(STATEMENT), options.no_tax_code);

  // The contact.
  const publish::Vendor* contact = nullptr;
  std::vector<std::string> new_contacts;
  if (request.needs_contact) {
    const std::string chosen(options.contact ? strip(*options.contact) : std::string_view());
    if (chosen.empty()) {
      problem(Code::kNoContact);
    } else {
      const publish::Resolved<publish::Vendor> resolved = publish::resolve_vendor(
          chosen, lists.vendors, request.contact_mapping.value_or(publish::VendorMapping{}));
      contact = publish::found(resolved);
      if (!contact) {
        const publish::Code code = std::get<publish::Code>(resolved);
        // Any code other than a new or ambiguous vendor is recorded as stale.
        const Code recorded = code == publish::Code::kNewVendor        ? Code::kNewContact
                              : code == publish::Code::kVendorAmbiguous ? Code::kContactAmbiguous
                                                                         : Code::kContactStale;
        problem(recorded, std::string(STATEMENT), chosen);
        // A new name is a problem as well as an entry in new_contacts, so the plan stays
        // unwritable until the name resolves to a contact.
        if (recorded == Code::kNewContact) new_contacts.push_back(chosen);
      }
    }
  }

  // The rows: one that cannot be written refuses the statement, never drops out.
  std::vector<Planned> items;
  for (const Row& row : statement.rows) {
    const std::string source = ref + "#" + std::to_string(row.index);
    const std::size_t before = problems.size();
    const auto code_at = request.codes.find(row.index);
    const RowCode* code = code_at == request.codes.end() ? nullptr : &code_at->second;
    const auto amount_at = signed_amounts.find(row.index);
    const std::optional<Decimal> amount =
        amount_at == signed_amounts.end() ? std::nullopt : std::optional<Decimal>(amount_at->second);

    if (!row.date) problem(Code::kRowUndated, source);
    const bool coded = code && !strip(code->account).empty();
    if (!coded) problem(Code::kRowUncoded, source);
    const bool tax_coded = coded && code->tax_code && !code->tax_code->empty();
    if (tax_coded) problem(Code::kRowTaxCoded, source);
    if (amount && finer_than_a_cent(*amount)) {
      problem(Code::kRowSubCent, source);
    } else if (amount && amount->is_zero()) {
      problem(Code::kRowZero, source);
    }
    const publish::Account* line_account = nullptr;
    if (coded && !tax_coded) {
      std::optional<std::string> name = code->account;
      if (request.names) {
        const auto entry = request.names->find(code->account);
        if (entry == request.names->end()) {
          problem(Code::kRowHeadNotInChart, source, code->account);
          // Clearing the name stops the lookup, so the row gets this one problem and not a second
          // for an unknown account.
          name.reset();
        } else {
          name = entry->second;
        }
      }
      if (name) {
        const publish::Resolved<publish::Account> resolved = publish::resolve_account(*name, lists.accounts);
        line_account = publish::found(resolved);
        if (!line_account) {
          problem(std::get<publish::Code>(resolved) == publish::Code::kAccountAmbiguous ? Code::kRowAccountAmbiguous
                                                                                         : Code::kRowAccount,
                  source, *name);
        }
      }
    }
    // The size comparison covers the row's own problems; the other tests cover values an item is
    // built from. A missing contact is not among them, so items are still planned without one,
    // though the contact problem refuses the write.
    if (problems.size() != before || !account || !line_account || !amount || !row.date || !tax.id) continue;

    const std::string key = item_key(run_id, ref, row.index);
    const Decimal magnitude = amount->abs();
    // The direction lives in the kind and the amounts are positive: -25.00 becomes a spend of
    // 25.00. Zero never arrives here, since it drew a problem above.
    items.push_back(Planned{key,
                            std::to_string(row.index),
                            std::string(*amount > Decimal() ? RECEIVE : SPEND),
                            contact ? contact->name : std::string(),
                            contact ? std::optional<std::string>(contact->id) : std::nullopt,
                            *row.date,
                            "",
                            {publish::Line{line_account->id, line_account->full_name, magnitude, row.description,
                                           *tax.id, line_account->code}},
                            magnitude,
                            request.source_name + " " + publish::reference(key),
                            false,
                            account->id,
                            account->kind});
  }

  // An exact repeat is listed once, at its first place.
  std::vector<Problem> listed;
  for (Problem& p : problems) {
    // Equal codes on different rows are not repeats, because their sources differ, as in S1#4 and
    // S1#5.
    if (std::find(listed.begin(), listed.end(), p) == listed.end()) listed.push_back(std::move(p));
  }
  WritePlan plan{std::move(items), std::move(listed), std::move(gate), {}, std::move(new_contacts), ""};
  // Rows already written are not left out of the items; this list tells them apart.
  for (const auto& [index, id] : written) plan.written.push_back(index);
  if (!plan.writable()) return plan;

  Json pairs = Json::array();
  // Written is an ordered map, so the pairs come out by row index and the token does not depend on
  // the order of insertion.
  for (const auto& [index, id] : written) pairs.push_back(Json::array({index, id}));
  // The token covers what may change between a dry run and the write, such as the marking time,
  // the ledger balance or the rows already written. Neither the confirmation nor the writing flag
  // is in it, so both calls get the same token from equal inputs.
  const Json parts = Json::array({
      std::string(connection_id),
      std::string(run_id),
      ref,
      std::string(account_id),
      marking ? Json(marking->marked_at.iso()) : Json(nullptr),
      optional_text(plan.gate.opening_entry),
      optional_amount(plan.gate.walk_from),
      optional_amount(plan.gate.ledger_before),
      pairs,
      contact ? Json(contact->id) : Json(nullptr),
  });
  plan.token = internal::token(parts, plan.items);
  return plan;
}

}  // namespace cw::statement_write
