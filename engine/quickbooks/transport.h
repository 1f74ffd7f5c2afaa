#pragma once
// The QuickBooks Desktop connection (Transport), its request-processor
// implementation (ComTransport), the read-only list queries over it, and the
// session's shared vocabulary: records, error types and reason codes.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/decimal.h"
#include "engine/core/errors.h"
#include "engine/quickbooks/qbxml.h"

namespace cw::quickbooks {

inline constexpr std::string_view APP_NAME = "Cobblewhistle";
// The platform setting naming the request processor's socket on this build.
inline constexpr const char* PROCESSOR_SOCKET_SETTING = "COBBLEWHISTLE_QB_SIM";
// The platform setting giving, in seconds (a fraction allowed), how long one call
// to QuickBooks may take before the connection is given up.
inline constexpr const char* CALL_TIME_LIMIT_SETTING = "COBBLEWHISTLE_QB_TIME_LIMIT";
// A company file busy with a large add answers within seconds; a minute without
// an answer is a hung file.
inline constexpr double DEFAULT_CALL_TIME_LIMIT = 60.0;

// QuickBooks or its request processor cannot be reached, or refused a query.
class QuickBooksUnavailable : public Error {
 public:
  using Error::Error;
  std::string_view type_name() const override { return "QuickBooksUnavailable"; }
};

// The account's register could not be read whole.
class RegisterUnreadable : public InvalidValue {
 public:
  using InvalidValue::InvalidValue;
  std::string_view type_name() const override { return "RegisterUnreadable"; }
};

// The proof or the books read cannot run; the message is a reason code.
class ProofRefused : public InvalidValue {
 public:
  using InvalidValue::InvalidValue;
  std::string_view type_name() const override { return "ProofRefused"; }
};

// The request processor's own failure (a call it failed, a broken connection),
// passed on unconverted.
class RequestProcessorError : public Error {
 public:
  using Error::Error;
  std::string_view type_name() const override { return "RequestProcessorError"; }
};

// A call that got no whole answer within its time limit: the connection is given
// up, and whether QuickBooks did what was asked is not known.
class CallTimedOut : public RequestProcessorError {
 public:
  using RequestProcessorError::RequestProcessorError;
  std::string_view type_name() const override { return "CallTimedOut"; }
};

enum class Reason {
  company_mismatch,
  account_missing,
  account_ambiguous,
  name_changes_when_sent,
  payee_missing,
  tax_code_missing,
  tax_code_taxable,
  overlap,
  already_in_books,
  register_unreadable,
  confirmation_mismatch,
  period_not_read,
  rows_in_file,
  account_wrong_kind,
};
inline constexpr Reason REASONS[] = {
    Reason::company_mismatch,   Reason::account_missing,  Reason::account_ambiguous,   Reason::name_changes_when_sent,
    Reason::payee_missing,      Reason::tax_code_missing, Reason::tax_code_taxable,    Reason::overlap,
    Reason::already_in_books,   Reason::register_unreadable, Reason::confirmation_mismatch, Reason::period_not_read,
    Reason::rows_in_file,       Reason::account_wrong_kind,
};
// The lower-case code ("company_file_mismatch").
std::string_view code(Reason reason);
std::optional<Reason> reason_from_code(std::string_view code);
// The sentence a person is shown; none for confirmation_mismatch.
std::optional<std::string_view> sentence(Reason reason);
// SENTENCES looked up by a problem's reason: the part before its first colon.
std::optional<std::string_view> session_sentence(std::string_view reason);

struct Company {
  std::string name;
  std::string file;
  bool operator==(const Company&) const = default;
};

struct Account {
  std::string full_name;
  std::string account_type;
  std::optional<Decimal> balance;
  std::optional<std::string> number = std::nullopt;
  bool operator==(const Account&) const = default;
};

// Code name -> taxable flag (none: the file does not say), in the answer's order.
using TaxCodes = std::vector<std::pair<std::string, std::optional<bool>>>;

class Transport {
 public:
  virtual ~Transport() = default;
  // Opens a session; the empty text attaches to the file already open.
  virtual void begin(const std::string& company_file) = 0;
  virtual std::string current_file() = 0;
  // One round trip; the answer comes back unchanged.
  virtual std::string process(const std::string& request) = 0;
  // Ends the session when one was begun, then closes the connection.
  virtual void close() = 0;
};

// The SDK request processor's six calls. Every failure is a RequestProcessorError.
class RequestProcessor {
 public:
  virtual ~RequestProcessor() = default;
  virtual void open_connection2(const std::string& app_id, const std::string& app_name, int connection_type) = 0;
  virtual std::string begin_session(const std::string& company_file, int open_mode) = 0;
  virtual void end_session(const std::string& ticket) = 0;
  virtual void close_connection() = 0;
  virtual std::string get_current_company_file_name(const std::string& ticket) = 0;
  virtual std::string process_request(const std::string& ticket, const std::string& request) = 0;
};

// A client of the request processor served on a Unix-domain socket. Throws
// RequestProcessorError when nobody accepts there. A call that has no whole answer
// within `time_limit` seconds throws CallTimedOut and breaks the connection.
std::unique_ptr<RequestProcessor> socket_processor(const std::string& socket_path,
                                                   double time_limit = DEFAULT_CALL_TIME_LIMIT);
// CALL_TIME_LIMIT_SETTING when it holds a positive number of seconds, else the default.
double call_time_limit();

class ComTransport : public Transport {
 public:
  // Reaches the processor this build has: the socket named by
  // COBBLEWHISTLE_QB_SIM, each call bounded by call_time_limit(); unset means
  // the connection is not installed.
  ComTransport();
  // Over a given processor (opened here with OpenConnection2).
  explicit ComTransport(std::unique_ptr<RequestProcessor> processor);

  void begin(const std::string& company_file) override;
  std::string current_file() override;
  std::string process(const std::string& request) override;
  void close() override;

 private:
  void connect(std::unique_ptr<RequestProcessor> processor);

  std::unique_ptr<RequestProcessor> rp_;
  std::optional<std::string> ticket_;
};

// One parsed answer; elements taken from it live as long as it does.
class Answer {
 public:
  // Throws XmlParseError for text that is not well-formed XML.
  explicit Answer(std::string_view response);
  // Every element named `tag`, in document order, once every response element
  // passed its status check ("0" or "1", exactly); else QuickBooksUnavailable.
  std::vector<pugi::xml_node> rets(std::string_view tag) const;
  const pugi::xml_document& document() const { return document_; }

 private:
  pugi::xml_document document_;
};

// An amount element's text as an exact decimal; none when absent, empty or not a number.
std::optional<Decimal> money_of(const pugi::xml_node& element);
// The text of a direct child; empty when absent.
std::string child_text(const pugi::xml_node& element, const char* name);

Company company(Transport& transport);
std::vector<Account> accounts(Transport& transport);
TaxCodes tax_codes(Transport& transport);
std::set<std::string> names(Transport& transport);

}  // namespace cw::quickbooks
