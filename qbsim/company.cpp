/*
 * Converts a company's state to JSON and back, and answers questions about it: lookups by name,
 * whether a tax code is taxable, and an account's balance. Reading goes through a few small
 * helpers that decide what a missing, null or wrongly typed field means, while writing puts out
 * every field, with null for an absent optional. The keys written and read must stay in step,
 * because a renamed key would be read back as its default without an error. Balances are worked
 * out from the transactions on each call.
 */
#include "qbsim/company.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/unicode.h"

namespace cw::qbsim {
namespace {

Json optional_text(const std::optional<std::string>& value) { return value ? Json(*value) : Json(nullptr); }

// Treats a missing key and a null alike, which is what lets optional_text's null come back as
// none. A value of another kind throws InvalidValue naming the key.
std::optional<std::string> text_or_none(const Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return std::nullopt;
  if (!found->is_string()) throw InvalidValue(std::string("\"") + key + "\" is not text");
  return found->get<std::string>();
}

// The fallback replaces only a missing or null value; an empty string in the document stays empty.
std::string text_of(const Json& object, const char* key, std::string fallback = "") {
  return text_or_none(object, key).value_or(std::move(fallback));
}

// Amounts travel as text so that their exact digits survive: "12.50" is read, while a bare JSON
// number 12.5 throws InvalidValue. A missing amount counts as zero.
Decimal decimal_of(const Json& object, const char* key) {
  const std::optional<std::string> text = text_or_none(object, key);
  if (!text) return Decimal::from_int(0, 2);
  return Decimal::from_text(*text);
}

std::vector<std::string> texts(const Json& object, const char* key) {
  std::vector<std::string> out;
  const auto found = object.find(key);
  if (found == object.end()) return out;
  // An item that is not text throws a Json exception here, not InvalidValue; company_from_json
  // translates it.
  for (const Json& item : *found) out.push_back(item.get<std::string>());
  return out;
}

}  // namespace

// Line amounts and their tax are written separately, since computed_balance needs both.
Json to_json(const SimTxn& txn) {
  Json lines = Json::array();
  for (const SimLine& line : txn.lines) {
    lines.push_back(Json{{"account", line.account},
                         {"amount", line.amount.plain()},
                         {"memo", line.memo},
                         {"tax_code", optional_text(line.tax_code)},
                         {"tax", line.tax.plain()}});
  }
  return Json{{"id", txn.id},         {"type", txn.type},       {"date", iso(txn.when)},
              {"account", txn.account}, {"payee", optional_text(txn.payee)}, {"ref_number", optional_text(txn.ref_number)},
              {"memo", txn.memo},     {"lines", lines},         {"amount", txn.amount.plain()},
              {"cleared", txn.cleared}, {"voided", txn.voided}};
}

SimTxn txn_from_json(const Json& value) {
  if (!value.is_object()) throw InvalidValue("a transaction is not an object");
  // The date has no usable default, so one that does not parse refuses the transaction; the other
  // fields may be left out.
  const std::optional<Date> when = parse_iso_date(text_of(value, "date"));
  if (!when) throw InvalidValue("a transaction without a valid date");
  // Designated initializers must follow the order in which SimTxn declares its members. The lines
  // start empty and are filled below.
  SimTxn txn{.id = text_of(value, "id"),
             .type = text_of(value, "type", "Check"),
             .when = *when,
             .account = text_of(value, "account"),
             .payee = text_or_none(value, "payee"),
             .ref_number = text_or_none(value, "ref_number"),
             .memo = text_of(value, "memo"),
             .lines = {},
             .amount = decimal_of(value, "amount"),
             .cleared = text_of(value, "cleared", "NotCleared"),
             .voided = value.value("voided", false)};
  if (const auto lines = value.find("lines"); lines != value.end()) {
    for (const Json& line : *lines) {
      txn.lines.push_back(SimLine{.account = text_of(line, "account"),
                                  .amount = decimal_of(line, "amount"),
                                  .memo = text_of(line, "memo"),
                                  .tax_code = text_or_none(line, "tax_code"),
                                  .tax = decimal_of(line, "tax")});
    }
  }
  return txn;
}

Json to_json(const CompanyState& state) {
  Json accounts = Json::array();
  for (const SimAccount& account : state.accounts) {
    accounts.push_back(Json{{"name", account.name},
                            {"type", account.type},
                            {"number", optional_text(account.number)},
                            {"opening", account.opening.plain()},
                            {"tax_code", optional_text(account.tax_code)},
                            {"balance", account.balance ? Json(account.balance->plain()) : Json(nullptr)},
                            {"states_balance", account.states_balance}});
  }
  Json codes = Json::array();
  for (const SimTaxCode& code : state.tax_codes) {
    codes.push_back(Json{{"name", code.name}, {"taxable", optional_text(code.taxable)}, {"rate", code.rate.plain()}});
  }
  Json transactions = Json::array();
  for (const SimTxn& txn : state.transactions) transactions.push_back(to_json(txn));
  return Json{{"company", state.company},
              {"file", state.file},
              {"open", state.open},
              {"card_charges_negative", state.card_charges_negative},
              {"next_id", state.next_id},
              {"accounts", accounts},
              {"tax_codes", codes},
              {"vendors", state.vendors},
              {"customers", state.customers},
              {"employees", state.employees},
              {"other_names", state.other_names},
              {"transactions", transactions}};
}

CompanyState company_from_json(const Json& value) {
  if (!value.is_object()) throw InvalidValue("a company state is not an object");
  try {
    // Unlike the text helpers, value() falls back only when the key is absent: a null flag or
    // next_id throws. The LL suffix makes next_id read as long long, not int.
    CompanyState state{.company = text_of(value, "company"),
                       .file = text_of(value, "file"),
                       .open = value.value("open", false),
                       .card_charges_negative = value.value("card_charges_negative", true),
                       .next_id = value.value("next_id", 1LL)};
    if (const auto found = value.find("accounts"); found != value.end()) {
      for (const Json& item : *found) {
        // Read ahead of the account because it must be text before it can become a Decimal; "0.00"
        // gives an override of zero, null gives none.
        const std::optional<std::string> balance = text_or_none(item, "balance");
        state.accounts.push_back(SimAccount{.name = text_of(item, "name"),
                                            .type = text_of(item, "type"),
                                            .number = text_or_none(item, "number"),
                                            .opening = decimal_of(item, "opening"),
                                            .tax_code = text_or_none(item, "tax_code"),
                                            .balance = balance ? std::optional(Decimal::from_text(*balance)) : std::nullopt,
                                            .states_balance = item.value("states_balance", true)});
      }
    }
    if (const auto found = value.find("tax_codes"); found != value.end()) {
      for (const Json& item : *found) {
        state.tax_codes.push_back(SimTaxCode{.name = text_of(item, "name"),
                                             .taxable = text_or_none(item, "taxable"),
                                             .rate = decimal_of(item, "rate")});
      }
    }
    state.vendors = texts(value, "vendors");
    state.customers = texts(value, "customers");
    state.employees = texts(value, "employees");
    state.other_names = texts(value, "other_names");
    if (const auto found = value.find("transactions"); found != value.end()) {
      for (const Json& item : *found) state.transactions.push_back(txn_from_json(item));
    }
    return state;
  } catch (const Json::exception& error) {
    // Callers need to handle only InvalidValue for a field of the wrong kind, including one inside
    // a nested transaction.
    throw InvalidValue(std::string("a company state with a value of the wrong kind: ") + error.what());
  }
}

// The match is exact, case included, and the first of two equal names wins. The pointer refers
// into state.accounts, so it is lost once that vector grows or the state goes away. Null means no
// such account.
const SimAccount* find_account(const CompanyState& state, std::string_view name) {
  for (const SimAccount& account : state.accounts) {
    if (account.name == name) return &account;
  }
  return nullptr;
}

// Matches and returns on the same terms as find_account, with the pointer going into
// state.tax_codes.
const SimTaxCode* find_tax_code(const CompanyState& state, std::string_view name) {
  for (const SimTaxCode& code : state.tax_codes) {
    if (code.name == name) return &code;
  }
  return nullptr;
}

// Searches the four name lists, not the accounts. Full names must match whole: "Acme" is not found
// when only "Acme:Kitchen" is listed. The loop goes over pointers so that no list is copied.
bool has_name(const CompanyState& state, std::string_view name) {
  for (const auto* list : {&state.vendors, &state.customers, &state.employees, &state.other_names}) {
    if (std::find(list->begin(), list->end(), name) != list->end()) return true;
  }
  return false;
}

// The file's own spelling is kept in the code, so it is normalised here: "TRUE" counts as taxable,
// while "yes", "1" or no value at all does not.
bool is_taxable(const SimTaxCode& code) { return code.taxable && to_lower(strip(*code.taxable)) == "true"; }

// Leaves the account's balance override out of account. With an opening of 1000.00 on the bank, a
// check of -113.00 whose expense line holds 100.00 plus 13.00 tax takes the bank to 887.00 and
// adds 113.00 to the expense account.
Decimal computed_balance(const CompanyState& state, const SimAccount& account) {
  Decimal balance = account.opening;
  for (const SimTxn& txn : state.transactions) {
    // The whole transaction is skipped because a zero header amount alone would still leave its
    // lines counting.
    if (txn.voided) continue;
    if (txn.account == account.name) balance += txn.amount;
    // Checked as well as the header, not instead of it: a journal entry has no header account and
    // reaches balances only through its lines, and several lines on one account each count.
    for (const SimLine& line : txn.lines) {
      if (line.account != account.name) continue;
      // Journal lines carry their own side; expense and deposit lines add up on theirs.
      balance += line.amount + line.tax;
    }
  }
  return balance;
}

}  // namespace cw::qbsim
