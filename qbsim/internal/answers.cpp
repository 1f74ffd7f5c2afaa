/*
 * Builds the simulator's answers to single qbXML requests: list and transaction queries, the
 * TxnDetailByAccount report, and Adds. Queries and the report read CompanyState and assemble XML
 * text from small string builders, while answer_add checks a request first and only then appends
 * to state.transactions. Bad references, dates and amounts come back as a Reply with an Error
 * status. Nothing here writes to disk, so the caller of answer_add has to look at Reply.saved and
 * store the state itself. The report shows amounts signed, whereas a transaction query shows
 * absolute values except for journal lines.
 */
#include "qbsim/internal/answers.h"

#include <algorithm>
#include <map>
#include <numeric>

#include "engine/core/errors.h"
#include "qbsim/internal/xml_text.h"

namespace cw::qbsim {
namespace {

constexpr std::string_view kNothingFound = "A query request did not find a matching object in QuickBooks";

// pugixml hands back empty text for a missing child, so code that must tell absent from empty has
// to test the child itself, as answer_add does for RefNumber.
std::string child_text(const pugi::xml_node& node, const char* name) { return node.child(name).text().get(); }
std::string ref_name(const pugi::xml_node& node, const char* ref) {
  return node.child(ref).child("FullName").text().get();
}

// Names are paths with a colon between levels: "Travel:Meals" gives "Meals" here and 1 from
// sublevel, while "Travel" comes back whole with sublevel 0.
std::string last_segment(const std::string& name) {
  const std::size_t colon = name.rfind(':');
  return colon == std::string::npos ? name : name.substr(colon + 1);
}

std::string sublevel(const std::string& name) {
  return std::to_string(std::count(name.begin(), name.end(), ':'));
}

// An empty body means that no object matched. That is status 1 with severity Info, not Error, so a
// message sent with stopOnError runs on past it.
Reply found(std::string body) {
  if (body.empty()) return Reply{.code = "1", .severity = "Info", .message = std::string(kNothingFound)};
  return Reply{.body = std::move(body)};
}

// Rounds to cents with halves going away from zero, in integer arithmetic on the coefficient. For
// 0.5050 the coefficient is 5050 and the divisor 100, so the quotient is 50 and the rest 50; twice
// the rest reaches the divisor and the result is 0.51. Division truncates toward zero, which is
// why the correction for a negative value is -1: -1.235 becomes -1.24.
Decimal cents_half_up(const Decimal& value) {
  if (value.scale() <= 2) return *value.rescaled(2);
  Decimal::Coefficient divisor = 1;
  for (int i = 2; i < value.scale(); ++i) divisor *= 10;
  Decimal::Coefficient quotient = value.coefficient() / divisor;
  const Decimal::Coefficient rest = value.coefficient() % divisor;
  if ((rest < 0 ? -rest : rest) * 2 >= divisor) quotient += value.is_negative() ? -1 : 1;
  return Decimal::from_parts(quotient, 2);
}

std::string ret_name(const std::string& type) {
  return type == "JournalEntry" ? "JournalEntryRet" : type + "Ret";
}

// The ListID comes from the account's position in the list, so the first account gets
// 80000001-1700000000. Inserting or removing an account shifts the ids of those after it.
std::string accounts_body(const CompanyState& state) {
  std::string body;
  int list_id = 1;
  for (const SimAccount& account : state.accounts) {
    body += "<AccountRet>" + element("ListID", std::to_string(80000000 + list_id++) + "-1700000000") +
            element("Name", last_segment(account.name)) + element("FullName", account.name) +
            element("IsActive", "true") + element("Sublevel", sublevel(account.name)) +
            element("AccountType", account.type);
    if (account.number) body += element("AccountNumber", *account.number);
    // A balance stored on the account wins over the one computed from the transactions. Without
    // states_balance the element is left out altogether, which a reader can tell apart from a zero
    // balance.
    if (account.states_balance) {
      body += element("Balance", account.balance ? account.balance->plain() : computed_balance(state, account).plain());
    }
    body += "</AccountRet>";
  }
  return body;
}

// With full_names the names are treated as colon paths and FullName and Sublevel are added;
// answer_query asks for that only for customers. Otherwise a colon in a name has no meaning and
// Name carries the whole text.
std::string names_body(const std::vector<std::string>& names, const char* ret, bool full_names) {
  std::string body;
  for (const std::string& name : names) {
    body += std::string("<") + ret + ">" + element("Name", full_names ? last_segment(name) : name);
    if (full_names) body += element("FullName", name) + element("Sublevel", sublevel(name));
    body += element("IsActive", "true") + "</" + ret + ">";
  }
  return body;
}

// The optional parts are left out when they have no value, instead of being written as empty
// elements. An empty memo counts as no memo.
std::string transaction_ret(const std::string& type, const std::string& id, const std::string& date,
                            const std::string& account, const std::optional<std::string>& amount,
                            const std::optional<std::string>& ref_number, const std::string& memo) {
  std::string out = "<TransactionRet>" + element("TxnType", type) + element("TxnID", id) + element("TxnDate", date) +
                    full_name_ref("AccountRef", account);
  if (ref_number) out += element("RefNumber", *ref_number);
  if (amount) out += element("Amount", *amount);
  if (!memo.empty()) out += element("Memo", memo);
  return out + "</TransactionRet>";
}

std::string transactions_body(const CompanyState& state, const std::optional<OddTxn>& odd) {
  std::string body;
  for (const SimTxn& txn : state.transactions) {
    if (txn.type == "JournalEntry") {
      // One entry per line, each signed as its account sees it.
      for (const SimLine& line : txn.lines) {
        // Voiding through the simulator's control command zeroes the transaction's amount but
        // leaves its lines as they were, so the zero for a voided journal line has to be put in
        // here.
        const Decimal amount = txn.voided ? Decimal::from_int(0, 2) : line.amount;
        body += transaction_ret(txn.type, txn.id, iso(txn.when), line.account, amount.plain(), txn.ref_number,
                                line.memo);
      }
      continue;
    }
    // The stored amount is signed for the register, but this answer drops the sign: a check kept
    // as -25.00 is shown as 25.00, and only TxnType tells the direction.
    body += transaction_ret(txn.type, txn.id, iso(txn.when), txn.account, txn.amount.abs().plain(), txn.ref_number,
                            txn.memo);
  }
  // The made-up entry comes after the real ones and is added even when the company has no
  // transactions, so the answer is then not "nothing found". Month 13 makes the date unreadable on
  // purpose, and a missing amount drops the whole Amount element.
  if (odd) {
    body += transaction_ret("Check", "ODD-1", odd->bad_date ? "2025-13-01" : "2025-01-15", odd->account,
                            odd->without_amount ? std::nullopt : std::optional<std::string>("1.00"), std::nullopt, "");
  }
  return body;
}

}  // namespace

// Chooses the answer by the request element's name. The list queries do not read their filters: a
// NameFilter or MaxReturned that passes the order table leaves the list as long as before. `odd`
// matters only to TransactionQueryRq.
Reply answer_query(const CompanyState& state, const pugi::xml_node& request, const std::optional<OddTxn>& odd) {
  const std::string kind = request.name();
  if (kind == "CompanyQueryRq") {
    return Reply{.body = "<CompanyRet>" + element("IsSampleCompany", "false") + element("CompanyName", state.company) +
                         element("LegalCompanyName", state.company) + "</CompanyRet>"};
  }
  if (kind == "AccountQueryRq") return found(accounts_body(state));
  if (kind == "SalesTaxCodeQueryRq") {
    std::string body;
    for (const SimTaxCode& code : state.tax_codes) {
      body += "<SalesTaxCodeRet>" + element("Name", code.name) + element("IsActive", "true");
      // The element is written only when the code states whether it is taxable, so a reader may
      // meet a tax code without IsTaxable.
      if (code.taxable) body += element("IsTaxable", *code.taxable);
      body += "</SalesTaxCodeRet>";
    }
    return found(body);
  }
  if (kind == "VendorQueryRq") return found(names_body(state.vendors, "VendorRet", false));
  if (kind == "CustomerQueryRq") return found(names_body(state.customers, "CustomerRet", true));
  if (kind == "EmployeeQueryRq") return found(names_body(state.employees, "EmployeeRet", false));
  if (kind == "OtherNameQueryRq") return found(names_body(state.other_names, "OtherNameRet", false));
  if (kind == "TransactionQueryRq") {
    // QuickBooks Canada rejects this query's filters.
    if (request.find_child([](const pugi::xml_node& child) {
          return child.type() == pugi::node_element && std::string_view(child.name()) != "IncludeRetElement";
        })) {
      // The refusal is a status inside the answer, so the message as a whole still succeeds.
      // IncludeRetElement on its own is let through, but it does not trim the fields that come
      // back.
      return error_reply("3000", "The filters of this transaction query are not supported by this edition");
    }
    return found(transactions_body(state, odd));
  }
  // Deletions and reports are routed elsewhere before this call. A new query kind in the order
  // table needs a branch above, or it ends here with an exception instead of a status.
  throw InvalidValue("not a query this simulator answers");
}

Reply answer_report(const CompanyState& state, const pugi::xml_node& request, bool empty_amount_row) {
  if (child_text(request, "GeneralDetailReportType") != "TxnDetailByAccount") {
    return error_reply("3020", "This report type is not answered here");
  }
  // A missing period, or one with a single date, leaves the range open on the side that has no
  // date.
  const pugi::xml_node period = request.child("ReportPeriod");
  const std::optional<Date> from = period ? parse_iso_date(child_text(period, "FromReportDate")) : std::nullopt;
  const std::optional<Date> to = period ? parse_iso_date(child_text(period, "ToReportDate")) : std::nullopt;
  const std::string filter = request.child("ReportAccountFilter").child("FullName").text().get();
  // Taken from the element's presence, not from its text. A filter without a FullName is thus
  // looked up under an empty name and does not widen the report to all accounts.
  const bool filtered = static_cast<bool>(request.child("ReportAccountFilter"));
  if (filtered && find_account(state, filter) == nullptr) {
    return error_reply("3140", "There is an invalid reference to QuickBooks Account \"" + filter + "\" in the report");
  }
  std::vector<std::string> columns;
  for (const pugi::xml_node& column : request.children("IncludeColumn")) columns.push_back(column.text().get());
  // Column ids are handed out in a shuffled order, so readers must go by the declared type.
  // The step is prime to the column count, so no two columns share an id.
  std::size_t step = 3;
  while (!columns.empty() && std::gcd(step, columns.size()) != 1) step += 2;
  std::map<std::string, std::string> ids;
  // With six columns, 3 and 6 share a factor, so the step becomes 5 and the ids run 3, 2, 1, 6, 5,
  // 4. The +1 makes the ids start at 1.
  for (std::size_t i = 0; i < columns.size(); ++i) ids[columns[i]] = std::to_string((i * step + 2) % columns.size() + 1);

  std::string body = "<ReportRet>" + element("ReportTitle", "Transaction Detail By Account") +
                     element("ReportBasis", "Accrual") + element("NumColumns", std::to_string(columns.size()));
  // Descriptions go out last column first, while the cells in a row follow the request's order, so
  // position cannot stand in for the id either. Testing k before lowering it ends the loop at zero
  // without wrapping the unsigned index.
  for (std::size_t k = columns.size(); k-- > 0;) {
    const std::string& column = columns[k];
    body += "<ColDesc colID=\"" + ids[column] + "\" dataType=\"STRTYPE\"><ColTitle titleRow=\"1\" value=\"" +
            esc(column) + "\"/>" + element("ColType", column) + "</ColDesc>";
  }
  body += "<ReportData>";
  int row_number = 1;
  body += "<TextRow rowNumber=\"" + std::to_string(row_number++) + "\" value=\"" + esc(filter) + "\"/>";
  Decimal total = Decimal::from_int(0, 2);
  // Writes one row with only the requested columns. A column missing from `values` gets no cell at
  // all, while one with an empty value gets a cell with value="". All row kinds share row_number,
  // so the numbering runs on from the text row to the total row.
  auto data_row = [&](const std::map<std::string, std::string>& values) {
    body += "<DataRow rowNumber=\"" + std::to_string(row_number++) + "\"><RowData rowType=\"account\" value=\"" +
            esc(filter) + "\"/>";
    for (const std::string& column : columns) {
      const auto value = values.find(column);
      if (value == values.end()) continue;
      body += "<ColData colID=\"" + ids[column] + "\" value=\"" + esc(value->second) + "\"/>";
    }
    body += "</DataRow>";
  };
  for (const SimTxn& txn : state.transactions) {
    // Both dates belong to the range: a transaction dated on the first or last day is reported.
    if ((from && txn.when < *from) || (to && txn.when > *to)) continue;
    std::vector<Decimal> amounts;
    std::vector<std::string> others;
    if (txn.type == "JournalEntry") {
      // Under a filter, a journal entry gives one row for each of its lines on that account, and
      // its remaining lines name the other side. Without a filter every line becomes a row and the
      // split account stays empty.
      for (const SimLine& line : txn.lines) {
        if (!filtered || line.account == filter) {
          amounts.push_back(line.amount);
        } else {
          others.push_back(line.account);
        }
      }
    } else if (!filtered || txn.account == filter) {
      // Other types give a single row, matched on the transaction's own account and not on its
      // lines, whose accounts serve only as the split.
      amounts.push_back(txn.amount);
      for (const SimLine& line : txn.lines) others.push_back(line.account);
    }
    // std::unique removes only neighbouring duplicates, so the sort must come first. Two lines on
    // "Office" then name "Office" as the split account, while "Office" and "Rent" give "-SPLIT-".
    std::sort(others.begin(), others.end());
    others.erase(std::unique(others.begin(), others.end()), others.end());
    for (const Decimal& raw : amounts) {
      const Decimal amount = txn.voided ? Decimal::from_int(0, 2) : raw;
      total += amount;
      data_row({{"TxnID", txn.id},
                {"TxnType", txn.type},
                {"Date", iso(txn.when)},
                {"Name", txn.payee.value_or("")},
                {"Memo", txn.memo},
                {"SplitAccount", others.size() == 1 ? others.front() : others.empty() ? "" : "-SPLIT-"},
                {"ClearedStatus", txn.cleared},
                {"Amount", amount.plain()}});
    }
  }
  // This row has an Amount cell with empty text and is left out of the total.
  if (empty_amount_row) {
    data_row({{"TxnID", "ODD-2"}, {"TxnType", "Check"}, {"Date", "2025-01-15"}, {"ClearedStatus", "NotCleared"},
              {"Amount", ""}});
  }
  body += "<TotalRow rowNumber=\"" + std::to_string(row_number++) + "\">";
  // Testing with count first matters because ids[...] would insert an empty id for a column that
  // was not requested.
  if (ids.count("Amount")) body += "<ColData colID=\"" + ids["Amount"] + "\" value=\"" + total.plain() + "\"/>";
  body += "</TotalRow></ReportData></ReportRet>";
  return Reply{.body = body};
}

// Validation comes first and the change to `state` last, so a refused Add leaves no transaction
// behind and uses up no number. The references are compared with the names known to `state`, and
// the first problem met is the one reported.
Reply answer_add(CompanyState& state, const pugi::xml_node& request, bool with_txn_id) {
  const pugi::xml_node body = request.first_child();
  const std::string verb = body.name();
  const std::string type = verb.substr(0, verb.size() - 3);  // "CheckAdd" -> "Check"
  const std::optional<Date> when = parse_iso_date(child_text(body, "TxnDate"));
  if (!when) return error_reply("3020", "There was an error when converting the date value");
  auto invalid_reference = [](std::string_view what, std::string_view name) {
    return error_reply("3140", "There is an invalid reference to QuickBooks " + std::string(what) + " \"" +
                                   std::string(name) + "\" in the transaction.");
  };
  // Gives the amount at two decimals, or nothing when the text is no number, is negative or cannot
  // be brought to whole cents. Direction comes from the verb or the line's tag, so a sign in the
  // request is refused.
  auto amount_of = [](const pugi::xml_node& line) -> std::optional<Decimal> {
    const std::optional<Decimal> amount = Decimal::parse(line.child("Amount").text().get());
    if (!amount || amount->is_negative() || !amount->rescaled(2)) return std::nullopt;
    return *amount->rescaled(2);
  };

  SimTxn txn{.id = "", .type = type, .when = *when, .account = "", .payee = std::nullopt, .ref_number = std::nullopt,
             .memo = child_text(body, "Memo"), .lines = {}, .amount = Decimal::from_int(0, 2)};
  // An element that is present but empty is kept as an empty number, which differs from having
  // none.
  if (body.child("RefNumber")) txn.ref_number = child_text(body, "RefNumber");

  if (verb == "JournalEntryAdd") {
    Decimal sum = Decimal::from_int(0, 2);
    for (const pugi::xml_node& line : body.children()) {
      const std::string_view tag = line.name();
      if (tag != "JournalDebitLine" && tag != "JournalCreditLine") continue;
      const std::string account = ref_name(line, "AccountRef");
      if (find_account(state, account) == nullptr) return invalid_reference("Account", account);
      const std::optional<Decimal> amount = amount_of(line);
      if (!amount) return error_reply("3020", "An amount is not a positive whole number of cents");
      // Debits count as positive and credits as negative, so a balanced entry sums to zero: a
      // debit of 40.00 against credits of 25.00 and 15.00. The transaction's own account stays
      // empty and its amount 0.00, because the lines carry everything.
      const Decimal signed_amount = tag == "JournalDebitLine" ? *amount : -*amount;
      sum += signed_amount;
      txn.lines.push_back(SimLine{.account = account, .amount = signed_amount, .memo = child_text(line, "Memo")});
    }
    if (txn.lines.empty()) return error_reply("3020", "A journal entry needs lines");
    if (!sum.is_zero()) return error_reply("3020", "Transaction not in balance");
  } else {
    const bool deposit = verb == "DepositAdd";
    txn.account = ref_name(body, deposit ? "DepositToAccountRef" : "AccountRef");
    const SimAccount* account = find_account(state, txn.account);
    if (account == nullptr) return invalid_reference("Account", txn.account);
    // Checks and deposits need a Bank account, the two card verbs a CreditCard account.
    const bool bank_verb = verb == "CheckAdd" || deposit;
    if (account->type != (bank_verb ? "Bank" : "CreditCard")) {
      return error_reply("3250", "The account \"" + txn.account + "\" cannot be used with a " + type);
    }
    if (body.child("PayeeEntityRef")) {
      txn.payee = ref_name(body, "PayeeEntityRef");
      if (!has_name(state, *txn.payee)) return invalid_reference("Entity", *txn.payee);
    }
    Decimal total = Decimal::from_int(0, 2);
    for (const pugi::xml_node& line : body.children(deposit ? "DepositLineAdd" : "ExpenseLineAdd")) {
      SimLine entry{.account = ref_name(line, "AccountRef"), .amount = {}, .memo = child_text(line, "Memo"),
                    .tax_code = std::nullopt, .tax = Decimal::from_int(0, 2)};
      const SimAccount* line_account = find_account(state, entry.account);
      if (line_account == nullptr) return invalid_reference("Account", entry.account);
      if (line.child("EntityRef")) {
        const std::string entity = ref_name(line, "EntityRef");
        if (!has_name(state, entity)) return invalid_reference("Entity", entity);
        // The payee belongs to the whole transaction, so among several lines with an EntityRef the
        // last one stays.
        txn.payee = entity;
      }
      const std::optional<Decimal> amount = amount_of(line);
      if (!amount) return error_reply("3020", "An amount is not a positive whole number of cents");
      entry.amount = *amount;
      if (!deposit) {
        const SimTaxCode* code = nullptr;
        // A code named on the line wins over the account's default code. An unknown code on the
        // line refuses the Add, while an unknown default just means no tax. Deposits skip tax
        // completely.
        if (line.child("SalesTaxCodeRef")) {
          entry.tax_code = ref_name(line, "SalesTaxCodeRef");
          code = find_tax_code(state, *entry.tax_code);
          if (code == nullptr) return invalid_reference("SalesTaxCode", *entry.tax_code);
        } else if (line_account->tax_code) {
          code = find_tax_code(state, *line_account->tax_code);
        }
        // A taxable code adds tax on top, so the register differs from the bank's amount.
        if (code != nullptr && is_taxable(*code)) entry.tax = cents_half_up(entry.amount * code->rate);
      }
      total += entry.amount + entry.tax;
      txn.lines.push_back(std::move(entry));
    }
    if (txn.lines.empty()) return error_reply("3020", "A transaction needs at least one line");
    // Card signs depend on the company. With card_charges_negative a charge of 20.00 is stored as
    // -20.00 and a credit as 20.00; without it the two are swapped. Checks are stored negative and
    // deposits positive in either case.
    const bool money_in = deposit || (verb == "CreditCardCreditAdd") == state.card_charges_negative;
    txn.amount = verb == "CheckAdd" ? -total : deposit ? total : money_in ? total : -total;
  }

  // From here on nothing can refuse the Add. The id joins the number in hex to an offset in
  // decimal: 10000 becomes "2710-1700010000".
  const long long number = state.next_id++;
  std::string hex = "0123456789ABCDEF";
  std::string prefix;
  for (long long n = number; n > 0; n /= 16) prefix.insert(prefix.begin(), hex[n % 16]);
  txn.id = prefix + "-" + std::to_string(1700000000 + number);
  state.transactions.push_back(txn);

  std::string ret = "<" + ret_name(type) + ">";
  // Leaving the id out changes only the answer; the transaction is stored with its id all the
  // same.
  if (with_txn_id) ret += element("TxnID", txn.id);
  ret += element("TxnNumber", std::to_string(number)) + element("TxnDate", iso(txn.when));
  if (!txn.account.empty()) ret += full_name_ref("AccountRef", txn.account);
  ret += element("Amount", txn.amount.abs().plain()) + "</" + ret_name(type) + ">";
  // This is the only reply marked as saved, and the mark is what makes the simulator write the
  // company file.
  return Reply{.body = ret, .saved = true};
}

}  // namespace cw::qbsim
