#include "engine/quickbooks/transport.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "engine/core/unicode.h"

namespace cw::quickbooks {
namespace {

struct ReasonEntry {
  Reason reason;
  std::string_view code;
  std::string_view sentence;
};

constexpr ReasonEntry kReasons[] = {
    {Reason::company_mismatch, "company_file_mismatch", "The company file open in QuickBooks is not the one chosen."},
    {Reason::account_missing, "account_not_in_company_file",
     "An account named here is not in the company file's chart of accounts."},
    {Reason::account_ambiguous, "account_matches_several_in_company_file",
     "This account matches more than one account in the company file."},
    {Reason::name_changes_when_sent, "name_changes_when_sent",
     "This name holds a character QuickBooks would receive differently (an accent or a symbol), so the name sent "
     "would not match the company file. Rename it in QuickBooks."},
    {Reason::payee_missing, "payee_not_in_company_file", "A payee named here is not in the company file's names list."},
    {Reason::tax_code_missing, "tax_code_not_in_company_file", "The sales tax code named is not in the company file."},
    {Reason::tax_code_taxable, "tax_code_is_taxable",
     "The sales tax code named is taxable in the company file, so QuickBooks would add tax on top of the bank's "
     "amount. Name the file's non-taxable code."},
    {Reason::overlap, "overlaps_books",
     "The books already reach into this statement. Nothing is posted until the overlap is settled."},
    {Reason::already_in_books, "row_already_in_books", "This row is already in the books, so it is not posted again."},
    {Reason::register_unreadable, "register_unreadable",
     "The account's register could not be read completely, so an overlap with the books cannot be ruled out. "
     "Nothing is posted."},
    {Reason::confirmation_mismatch, "confirmation_does_not_match_dry_run", ""},
    {Reason::period_not_read, "statement_period_not_read",
     "A statement's period was not read, so it cannot be compared with the books. Leave it out of the proof."},
    {Reason::account_wrong_kind, "posting_account_wrong_kind",
     "The account chosen is not of the statement's kind in the company file: a card statement is posted to a credit "
     "card account and a bank statement to a bank account. Choose an account of that kind."},
    {Reason::rows_in_file, "rows_already_in_company_file",
     "The company file already holds rows of this statement (the same date, amount and memo, or a transaction "
     "posted from it before), so nothing of it is posted while they are there."},
};

const ReasonEntry& entry_of(Reason reason) {
  for (const ReasonEntry& entry : kReasons) {
    if (entry.reason == reason) return entry;
  }
  throw InvalidValue("unknown reason");
}

// A query alone in its envelope, e.g. "<CompanyQueryRq/>".
std::string bare_query(std::string_view element) { return envelope("<" + std::string(element) + "/>"); }

template <typename Visit>
void each_element(const pugi::xml_node& node, Visit&& visit) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    visit(child);
    each_element(child, visit);
  }
}

struct NameList {
  std::string_view query;
  std::string_view answer;
};
constexpr NameList NAME_LISTS[] = {
    {"VendorQueryRq", "VendorRet"},
    {"CustomerQueryRq", "CustomerRet"},
    {"EmployeeQueryRq", "EmployeeRet"},
    {"OtherNameQueryRq", "OtherNameRet"},
};

}  // namespace

std::string_view code(Reason reason) { return entry_of(reason).code; }

std::optional<Reason> reason_from_code(std::string_view text) {
  for (const ReasonEntry& entry : kReasons) {
    if (entry.code == text) return entry.reason;
  }
  return std::nullopt;
}

std::optional<std::string_view> sentence(Reason reason) {
  const ReasonEntry& entry = entry_of(reason);
  if (entry.sentence.empty()) return std::nullopt;
  return entry.sentence;
}

std::optional<std::string_view> session_sentence(std::string_view reason) {
  const std::optional<Reason> found = reason_from_code(reason.substr(0, reason.find(':')));
  return found ? sentence(*found) : std::nullopt;
}

double call_time_limit() {
  const char* text = std::getenv(CALL_TIME_LIMIT_SETTING);
  if (text == nullptr || *text == '\0') return DEFAULT_CALL_TIME_LIMIT;
  char* end = nullptr;
  const double seconds = std::strtod(text, &end);
  // A setting that is no positive number of seconds leaves the default.
  if (end == text || *end != '\0' || !(seconds > 0) || seconds > 86400) return DEFAULT_CALL_TIME_LIMIT;
  return seconds;
}

ComTransport::ComTransport() {
  const char* socket = std::getenv(PROCESSOR_SOCKET_SETTING);
  if (socket == nullptr || *socket == '\0') throw QuickBooksUnavailable("the QuickBooks connection is not installed");
  std::unique_ptr<RequestProcessor> processor;
  try {
    processor = socket_processor(socket, call_time_limit());
  } catch (const std::exception&) {
    std::throw_with_nested(QuickBooksUnavailable("QuickBooks Desktop did not accept a connection"));
  }
  connect(std::move(processor));
}

ComTransport::ComTransport(std::unique_ptr<RequestProcessor> processor) { connect(std::move(processor)); }

void ComTransport::connect(std::unique_ptr<RequestProcessor> processor) {
  try {
    processor->open_connection2("", std::string(APP_NAME), 1);
  } catch (const std::exception&) {
    std::throw_with_nested(QuickBooksUnavailable("QuickBooks Desktop did not accept a connection"));
  }
  rp_ = std::move(processor);
  ticket_.reset();
}

void ComTransport::begin(const std::string& company_file) {
  try {
    ticket_ = rp_->begin_session(company_file, 2);
  } catch (const std::exception&) {
    ticket_.reset();
    std::throw_with_nested(QuickBooksUnavailable("QuickBooks Desktop did not open a session"));
  }
}

std::string ComTransport::current_file() { return rp_->get_current_company_file_name(ticket_.value_or("")); }

std::string ComTransport::process(const std::string& request) {
  return rp_->process_request(ticket_.value_or(""), request);
}

void ComTransport::close() {
  // Nothing is caught: a failing EndSession reaches the caller before CloseConnection.
  if (ticket_) {
    rp_->end_session(*ticket_);
    ticket_.reset();
  }
  rp_->close_connection();
}

Answer::Answer(std::string_view response) {
  const pugi::xml_parse_result parsed =
      document_.load_buffer(response.data(), response.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) throw XmlParseError(std::string("the answer is not well-formed XML: ") + parsed.description());
}

std::vector<pugi::xml_node> Answer::rets(std::string_view tag) const {
  each_element(document_, [](const pugi::xml_node& element) {
    const std::string_view name = element.name();
    if (!name.ends_with("Rs") || name == "QBXMLMsgsRs") return;
    const pugi::xml_attribute status = element.attribute("statusCode");
    const std::string_view value = status ? status.value() : "0";
    if (value != "0" && value != "1") {
      throw QuickBooksUnavailable("QuickBooks refused a query (status " + std::string(value) + ")");
    }
  });
  std::vector<pugi::xml_node> found;
  each_element(document_, [&](const pugi::xml_node& element) {
    if (element.name() == tag) found.push_back(element);
  });
  return found;
}

std::optional<Decimal> money_of(const pugi::xml_node& element) {
  if (!element) return std::nullopt;
  const std::string_view value = element.text().get();
  if (value.empty()) return std::nullopt;
  return Decimal::parse_number(value);
}

std::string child_text(const pugi::xml_node& element, const char* name) {
  return element.child(name).text().get();
}

Company company(Transport& transport) {
  const Answer answer(transport.process(bare_query("CompanyQueryRq")));
  const std::vector<pugi::xml_node> rets = answer.rets("CompanyRet");
  std::string name = rets.empty() ? "" : child_text(rets.front(), "CompanyName");
  return Company{.name = std::move(name), .file = transport.current_file()};
}

std::vector<Account> accounts(Transport& transport) {
  const Answer answer(transport.process(bare_query("AccountQueryRq")));
  std::vector<Account> out;
  for (const pugi::xml_node& ret : answer.rets("AccountRet")) {
    const std::string number(strip(child_text(ret, "AccountNumber")));
    out.push_back(Account{.full_name = child_text(ret, "FullName"),
                          .account_type = child_text(ret, "AccountType"),
                          .balance = money_of(ret.child("Balance")),
                          .number = number.empty() ? std::nullopt : std::optional<std::string>(number)});
  }
  return out;
}

TaxCodes tax_codes(Transport& transport) {
  const Answer answer(transport.process(bare_query("SalesTaxCodeQueryRq")));
  TaxCodes out;
  for (const pugi::xml_node& ret : answer.rets("SalesTaxCodeRet")) {
    const std::string flag = to_lower(strip(child_text(ret, "IsTaxable")));
    const std::optional<bool> taxable =
        flag == "true" ? std::optional<bool>(true) : flag == "false" ? std::optional<bool>(false) : std::nullopt;
    const std::string name = child_text(ret, "Name");
    const auto same = std::find_if(out.begin(), out.end(), [&](const auto& code) { return code.first == name; });
    if (same == out.end()) {
      out.emplace_back(name, taxable);
    } else {
      same->second = taxable;
    }
  }
  return out;
}

std::set<std::string> names(Transport& transport) {
  std::set<std::string> out;
  for (const NameList& list : NAME_LISTS) {
    const Answer answer(transport.process(bare_query(list.query)));
    for (const pugi::xml_node& ret : answer.rets(list.answer)) {
      std::string name = child_text(ret, "FullName");
      if (name.empty()) name = child_text(ret, "Name");
      if (!name.empty()) out.insert(std::move(name));
    }
  }
  return out;
}

}  // namespace cw::quickbooks
