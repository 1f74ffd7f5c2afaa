#pragma once
// One simulated QuickBooks Desktop with one company file: the request processor's
// six calls, served one at a time, the state kept in <folder>/company.json after
// every change, and a transcript of one JSON line per call in
// <folder>/transcript.jsonl. Faults set by control commands make chosen calls fail
// or answer oddly, so every refusal and error path of the posting can be reached.
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/json.h"
#include "qbsim/company.h"

namespace cw::qbsim {

// A call the simulated request processor fails (the SDK's own error).
class SimFailure : public Error {
 public:
  using Error::Error;
  std::string_view type_name() const override { return "SimFailure"; }
};

enum class Fault {
  refuse_connection,   // OpenConnection2 fails
  fail_end_session,    // EndSession fails
  error_status,        // an error status (code, default 3180); nothing saved
  warning_status,      // a warning status (code, default 530); saved
  no_txn_id,           // status "0" with no TxnID; saved
  fail_before_save,    // ProcessRequest fails; nothing saved
  fail_after_save,     // saved, then ProcessRequest fails
  no_response,         // an answer without response element; saved
  not_xml,             // an answer that is not XML; saved
  extra_response_500,  // a second response element with status 500
  bad_txn_date,        // the transaction query answers a transaction dated 2025-13-01
  txn_without_amount,  // the transaction query answers a transaction without Amount
  empty_report_amount, // the report answers a row with an empty Amount
  rename_company,      // after the call, the company's name is `name`
  move_file,           // after the call, the file's path is `name`
};
std::string_view fault_name(Fault fault);
std::optional<Fault> fault_from_name(std::string_view name);

// A fault and the call it strikes: `on` is a call name ("EndSession"), a request
// kind ("CheckAddRq") or "add" (any Add); `nth` counts those from 1, 0 strikes all.
struct FaultSpec {
  Fault fault;
  std::string on;
  int nth = 0;
  std::optional<std::string> code = std::nullopt;
  // The new name or path, or the account a made-up transaction is on.
  std::string name = {};
};
FaultSpec fault_from_json(const Json& value);

class Simulator {
 public:
  // Reads <folder>/company.json when it is there; otherwise no file is open.
  explicit Simulator(std::filesystem::path folder);

  void open_connection2(const std::string& app_id, const std::string& app_name, int connection_type);
  std::string begin_session(const std::string& company_file, int open_mode);
  void end_session(const std::string& ticket);
  void close_connection();
  std::string current_file(const std::string& ticket);
  std::string process_request(const std::string& ticket, const std::string& request);

  // Control commands: {"command": "setup"|"open"|"close"|"rename"|"move"|"add"|"delete"|
  // "clear"|"void"|"fault"|"clear_faults"|"card_sign"|"dump"|"transcript", ...}. Answers JSON;
  // throws InvalidValue for a command it does not know or cannot do.
  Json control(const Json& command);

  CompanyState state() const;
  std::vector<Json> transcript() const;

 private:
  void record(Json line);
  void save();
  bool strikes(const FaultSpec& spec, const std::string& kind);
  std::optional<FaultSpec> take_fault(std::initializer_list<Fault> faults, const std::string& kind);
  void after_call(const std::string& kind);
  std::string answer_request(const std::string& message);

  mutable std::mutex mutex_;
  std::filesystem::path folder_;
  CompanyState state_;
  std::set<std::string> tickets_;
  long long next_ticket_ = 1;
  std::vector<FaultSpec> faults_;
  std::map<std::string, int, std::less<>> seen_;
  std::vector<Json> transcript_;
};

}  // namespace cw::qbsim
