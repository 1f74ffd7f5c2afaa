/*
 * Plays the part of QuickBooks with one company file, handling connection, session and request
 * calls and a side channel of control commands. Each public call takes the mutex; the session and
 * request calls then count themselves in seen_, write the transcript, look for an armed fault, do
 * their work and finish with after_call. A request message is checked as a whole before its
 * requests run one by one against state_. The private helpers do not lock, so they must be called
 * with the mutex held. Changes to the company are written to company.json, while tickets, counters
 * and faults live only in memory.
 */
#include "qbsim/simulator.h"

#include <algorithm>
#include <fstream>

#include <pugixml.hpp>

#include "engine/core/atomic_file.h"
#include "qbsim/internal/answers.h"
#include "qbsim/internal/xml_text.h"
#include "qbsim/orders.h"

namespace cw::qbsim {
namespace {

struct FaultEntry {
  Fault fault;
  std::string_view name;
};
// Read in both directions, by fault_name and fault_from_name. A fault without a row here has an
// empty name and cannot be armed through JSON.
constexpr FaultEntry kFaults[] = {
    {Fault::refuse_connection, "refuse_connection"},
    {Fault::fail_end_session, "fail_end_session"},
    {Fault::error_status, "error_status"},
    {Fault::warning_status, "warning_status"},
    {Fault::no_txn_id, "no_txn_id"},
    {Fault::fail_before_save, "fail_before_save"},
    {Fault::fail_after_save, "fail_after_save"},
    {Fault::no_response, "no_response"},
    {Fault::not_xml, "not_xml"},
    {Fault::extra_response_500, "extra_response_500"},
    {Fault::bad_txn_date, "bad_txn_date"},
    {Fault::txn_without_amount, "txn_without_amount"},
    {Fault::empty_report_amount, "empty_report_amount"},
    {Fault::rename_company, "rename_company"},
    {Fault::move_file, "move_file"},
};

bool is_add(std::string_view kind) { return kind.ends_with("AddRq"); }

// Text and processing instructions are skipped, so only elements take part in the order check.
std::vector<std::string> child_names(const pugi::xml_node& node) {
  std::vector<std::string> names;
  for (const pugi::xml_node& child : node.children()) {
    if (child.type() == pugi::node_element) names.emplace_back(child.name());
  }
  return names;
}

// The first element below `node` (itself included) that breaks the order table.
std::string tree_fault(const pugi::xml_node& node) {
  // The element itself is checked before its children, so the outermost break is the one reported.
  std::string fault = order_fault(node.name(), child_names(node));
  if (!fault.empty()) return fault;
  for (const pugi::xml_node& child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    fault = tree_fault(child);
    if (!fault.empty()) return fault;
  }
  return "";
}

// Needs a kind that ends in "Rq": "CheckAddRq" is answered by "CheckAddRs". The body goes in as it
// stands because it is markup already, while the status texts are escaped.
std::string response_element(const std::string& kind, const Reply& reply) {
  const std::string rs = kind.substr(0, kind.size() - 2) + "Rs";
  return "<" + rs + " statusCode=\"" + esc(reply.code) + "\" statusSeverity=\"" + esc(reply.severity) +
         "\" statusMessage=\"" + esc(reply.message) + "\">" + reply.body + "</" + rs + ">";
}

}  // namespace

std::string_view fault_name(Fault fault) {
  for (const FaultEntry& entry : kFaults) {
    if (entry.fault == fault) return entry.name;
  }
  return "";
}

std::optional<Fault> fault_from_name(std::string_view name) {
  for (const FaultEntry& entry : kFaults) {
    if (entry.name == name) return entry.fault;
  }
  return std::nullopt;
}

FaultSpec fault_from_json(const Json& value) {
  if (!value.is_object() || !value.contains("fault") || !value["fault"].is_string()) {
    throw InvalidValue("a fault needs its name");
  }
  const std::optional<Fault> fault = fault_from_name(value["fault"].get<std::string>());
  if (!fault) throw InvalidValue("no such fault");
  // Without further keys a fault strikes on ProcessRequest, and nth 0 means each time. Faults that
  // are looked up only while single requests are answered, such as error_status, need "on" to be a
  // request kind like "CheckAddRq", or "add" for any Add.
  FaultSpec spec{.fault = *fault, .on = value.value("on", std::string("ProcessRequest")), .nth = value.value("nth", 0)};
  if (value.contains("code") && value["code"].is_string()) spec.code = value["code"].get<std::string>();
  spec.name = value.value("name", std::string());
  return spec;
}

// Picks up the company left by an earlier run in the same folder; without the file the default
// state is used.
Simulator::Simulator(std::filesystem::path folder) : folder_(std::move(folder)) {
  std::filesystem::create_directories(folder_);
  const std::filesystem::path file = folder_ / "company.json";
  if (std::filesystem::exists(file)) state_ = company_from_json(parse_json(read_file(file)));
}

// Callers record before they look for faults, so a call that is made to fail still appears. The
// file is appended to across runs, while transcript_ holds this run only.
void Simulator::record(Json line) {
  std::ofstream out(folder_ / "transcript.jsonl", std::ios::app | std::ios::binary);
  out << dumps(line) << "\n";
  transcript_.push_back(std::move(line));
}

void Simulator::save() { write_file_atomic(folder_ / "company.json", dumps(to_json(state_), {.indent = 1})); }

// Counters must be raised before this is asked. For "add" the count runs over all kinds of Add:
// with nth 2, a CheckAddRq followed by a DepositAddRq strikes on the deposit. Counting starts with
// the simulator and not when the fault is armed, and clear_faults does not reset it.
bool Simulator::strikes(const FaultSpec& spec, const std::string& kind) {
  const bool matches = spec.on == kind || (spec.on == "add" && is_add(kind));
  if (!matches) return false;
  return spec.nth == 0 || seen_[spec.on] == spec.nth;
}

// Returns a copy of the first armed fault that fits, in the order they were armed. The fault stays
// in the list, so one with nth 0 strikes again until clear_faults.
std::optional<FaultSpec> Simulator::take_fault(std::initializer_list<Fault> faults, const std::string& kind) {
  for (const FaultSpec& spec : faults_) {
    for (const Fault fault : faults) {
      if (spec.fault == fault && strikes(spec, kind)) return spec;
    }
  }
  return std::nullopt;
}

// Changes the company name or file behind the caller's back once a call has done its work. That
// call still answers with the old values and the next one sees the new ones.
void Simulator::after_call(const std::string& kind) {
  bool changed = false;
  for (const FaultSpec& spec : faults_) {
    if (!strikes(spec, kind)) continue;
    if (spec.fault == Fault::rename_company) state_.company = spec.name, changed = true;
    if (spec.fault == Fault::move_file) state_.file = spec.name, changed = true;
  }
  if (changed) save();
}

void Simulator::open_connection2(const std::string& app_id, const std::string& app_name, int connection_type) {
  const std::lock_guard lock(mutex_);
  const std::string kind = "OpenConnection2";
  ++seen_[kind];
  record(Json{{"call", kind}, {"args", Json::array({app_id, app_name, connection_type})}});
  if (take_fault({Fault::refuse_connection}, kind)) throw SimFailure("QuickBooks refused the connection");
  after_call(kind);
}

std::string Simulator::begin_session(const std::string& company_file, int open_mode) {
  const std::lock_guard lock(mutex_);
  const std::string kind = "BeginSession";
  ++seen_[kind];
  record(Json{{"call", kind}, {"args", Json::array({company_file, open_mode})}});
  if (!state_.open) throw SimFailure("no company file is open in QuickBooks");
  // An empty name means whichever file is open; otherwise the text must match exactly.
  if (!company_file.empty() && company_file != state_.file) throw SimFailure("another company file is open");
  const std::string ticket = "{sim-ticket-" + std::to_string(next_ticket_++) + "}";
  tickets_.insert(ticket);
  after_call(kind);
  return ticket;
}

void Simulator::end_session(const std::string& ticket) {
  const std::lock_guard lock(mutex_);
  const std::string kind = "EndSession";
  ++seen_[kind];
  record(Json{{"call", kind}, {"ticket", ticket}});
  // Thrown before the ticket is erased, so the session stays open and a later EndSession can still
  // succeed.
  if (take_fault({Fault::fail_end_session}, kind)) throw SimFailure("the session could not be ended");
  if (tickets_.erase(ticket) == 0) throw SimFailure("no such session");
  after_call(kind);
}

void Simulator::close_connection() {
  const std::lock_guard lock(mutex_);
  const std::string kind = "CloseConnection";
  ++seen_[kind];
  record(Json{{"call", kind}});
  after_call(kind);
}

std::string Simulator::current_file(const std::string& ticket) {
  const std::lock_guard lock(mutex_);
  const std::string kind = "GetCurrentCompanyFileName";
  ++seen_[kind];
  record(Json{{"call", kind}, {"ticket", ticket}});
  if (!tickets_.contains(ticket)) throw SimFailure("no such session");
  // Copied before after_call, which may move the file.
  const std::string file = state_.file;
  after_call(kind);
  return file;
}

// Faults set on "ProcessRequest" strike here, around the whole message; those set on a request
// kind strike inside answer_request.
std::string Simulator::process_request(const std::string& ticket, const std::string& request) {
  const std::lock_guard lock(mutex_);
  const std::string kind = "ProcessRequest";
  ++seen_[kind];
  record(Json{{"call", kind}, {"ticket", ticket}, {"request", request}});
  if (!tickets_.contains(ticket)) throw SimFailure("no such session");
  // Thrown before the message is read, so the company is unchanged. The fault after answer_request
  // looks the same to the caller, but by then its Adds and deletions are stored.
  if (take_fault({Fault::fail_before_save}, kind)) throw SimFailure("the request processor failed");
  std::string answer = answer_request(request);
  if (take_fault({Fault::fail_after_save}, kind)) throw SimFailure("the request processor failed");
  if (take_fault({Fault::not_xml}, kind)) answer = "QuickBooks <stopped";
  after_call(kind);
  return answer;
}

std::string Simulator::answer_request(const std::string& message) {
  pugi::xml_document document;
  // Processing instructions are not part of pugixml's default parsing, so parse_pi is needed to
  // see the qbxml version line.
  if (!document.load_buffer(message.data(), message.size(), pugi::parse_default | pugi::parse_pi, pugi::encoding_utf8)) {
    throw SimFailure("the request is not well-formed XML");
  }
  bool declared = false;
  for (const pugi::xml_node& node : document.children()) {
    if (node.type() == pugi::node_pi && std::string_view(node.name()) == "qbxml") {
      // A plain text match: the version must be written with double quotes and no spaces around
      // the equals sign.
      declared = std::string_view(node.value()).find("version=\"13.0\"") != std::string_view::npos;
    }
  }
  const pugi::xml_node root = document.document_element();
  const pugi::xml_node messages = root.child("QBXMLMsgsRq");
  const std::string on_error = messages.attribute("onError").value();
  if (!declared || std::string_view(root.name()) != "QBXML" || !messages || child_names(root).size() != 1 ||
      (on_error != "stopOnError" && on_error != "continueOnError")) {
    throw SimFailure("the request is not a qbXML 13.0 message");
  }
  // Every request is checked before the first one runs, so a malformed third request cannot leave
  // the first two stored. The nodes are handles into `document` and are valid only while it lives.
  std::vector<pugi::xml_node> requests;
  for (const pugi::xml_node& request : messages.children()) {
    if (request.type() != pugi::node_element) continue;
    if (!is_known_request(request.name())) throw SimFailure(std::string("unknown request ") + request.name());
    const std::string fault = tree_fault(request);
    if (!fault.empty()) throw SimFailure("the request breaks the schema: " + fault);
    requests.push_back(request);
  }

  std::string responses;
  for (const pugi::xml_node& request : requests) {
    const std::string kind = request.name();
    // An Add raises two counters, its own kind and the shared "add", to match the two ways a fault
    // can name it.
    ++seen_[kind];
    if (is_add(kind)) ++seen_["add"];
    // Throwing here loses the answers collected so far, but what earlier requests of the same
    // message stored remains.
    if (take_fault({Fault::fail_before_save}, kind)) throw SimFailure("the request processor failed");
    Reply reply;
    // The request is not carried out at all, so an Add that meets this fault stores nothing.
    if (const std::optional<FaultSpec> fault = take_fault({Fault::error_status}, kind)) {
      reply = error_reply(fault->code.value_or(kind == "GeneralDetailReportQueryRq" ? "3120" : "3180"),
                          "The request failed as the simulator was told");
    } else if (is_add(kind)) {
      reply = answer_add(state_, request, !take_fault({Fault::no_txn_id}, kind));
      if (reply.saved) {
        save();
        // The transaction is already on disk at this point. The warning replaces only the status,
        // and the body with the transaction's details stays in the answer.
        if (const std::optional<FaultSpec> warning = take_fault({Fault::warning_status}, kind)) {
          reply.code = warning->code.value_or("530");
          reply.severity = "Warn";
          reply.message = "The transaction was saved with a warning";
        }
      }
    } else if (kind == "TxnDelRq") {
      const std::string type = request.child("TxnDelType").text().get();
      const std::string id = request.child("TxnID").text().get();
      // Id and type must both match: the right id with the wrong type is answered as not found.
      const auto found = std::find_if(state_.transactions.begin(), state_.transactions.end(),
                                      [&](const SimTxn& txn) { return txn.id == id && txn.type == type; });
      if (found == state_.transactions.end()) {
        reply = error_reply("3120", "There is no transaction of that type and id");
      } else {
        state_.transactions.erase(found);
        save();
        reply.body = "<TxnDelType>" + esc(type) + "</TxnDelType><TxnID>" + esc(id) + "</TxnID>";
      }
    } else if (kind == "GeneralDetailReportQueryRq") {
      reply = answer_report(state_, request, take_fault({Fault::empty_report_amount}, kind).has_value());
    } else {
      std::optional<OddTxn> odd;
      if (const auto fault = take_fault({Fault::bad_txn_date, Fault::txn_without_amount}, kind)) {
        // The fault's name serves as the account of the made-up transaction, so it has to be set
        // when the fault is armed for the entry to carry one.
        odd = OddTxn{.account = fault->name,
                     .bad_date = fault->fault == Fault::bad_txn_date,
                     .without_amount = fault->fault == Fault::txn_without_amount};
      }
      reply = answer_query(state_, request, odd);
    }
    // By now an Add or deletion has been stored, yet the caller gets a failure and no answer, so
    // it cannot tell from the call whether the change was made.
    if (take_fault({Fault::fail_after_save}, kind)) throw SimFailure("the request processor failed");
    // The request has been carried out; only its response element is missing.
    if (!take_fault({Fault::no_response}, kind)) responses += response_element(kind, reply);
    if (take_fault({Fault::extra_response_500}, kind)) {
      responses += response_element(kind, error_reply("500", "The query failed on a second look"));
    }
    // Returns at once, so later requests in the message do not run and after_call is skipped for
    // this one.
    if (take_fault({Fault::not_xml}, kind)) return "QuickBooks <stopped";
    after_call(kind);
    // Only an Error stops the message; a Warn or "nothing found" does not. The requests after it
    // are not run and get no response element. The extra 500 response leaves `reply` alone and so
    // does not stop anything.
    if (reply.severity == "Error" && on_error == "stopOnError") break;
  }
  return "<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs>" + responses + "</QBXMLMsgsRs></QBXML>";
}

// Commands are neither counted nor written to the transcript. The first four return early because
// they leave the company as it is; the rest change state_ and run on to the save at the end.
Json Simulator::control(const Json& command) {
  const std::lock_guard lock(mutex_);
  if (!command.is_object() || !command.contains("command") || !command["command"].is_string()) {
    throw InvalidValue("a control command needs its name");
  }
  const std::string name = command["command"].get<std::string>();
  auto text = [&](const char* key) {
    if (!command.contains(key) || !command[key].is_string()) throw InvalidValue(std::string("the command needs ") + key);
    return command[key].get<std::string>();
  };
  if (name == "dump") return to_json(state_);
  if (name == "transcript") return Json(transcript_);
  if (name == "fault") {
    faults_.push_back(fault_from_json(command.value("spec", Json())));
    return Json{{"faults", faults_.size()}};
  }
  if (name == "clear_faults") {
    faults_.clear();
    return Json::object();
  }
  Json result = Json::object();
  if (name == "setup") {
    state_ = company_from_json(command.value("state", Json()));
  } else if (name == "open") {
    state_.file = text("file");
    // The company name is optional here; without it the previous name stays.
    if (command.contains("company")) state_.company = text("company");
    state_.open = true;
  } else if (name == "close") {
    state_.open = false;
  } else if (name == "rename") {
    state_.company = text("company");
  } else if (name == "move") {
    state_.file = text("file");
  } else if (name == "card_sign") {
    // Affects how later card Adds are signed; amounts already stored keep their sign.
    state_.card_charges_negative = command.value("negative", true);
  } else if (name == "add") {
    SimTxn txn = txn_from_json(command.value("transaction", Json()));
    // This path does not go through answer_add. An id in the command is kept; otherwise one is
    // made from the counter that Adds use too.
    if (txn.id.empty()) txn.id = "SIM-" + std::to_string(state_.next_id++);
    result["id"] = txn.id;
    state_.transactions.push_back(std::move(txn));
  } else if (name == "delete") {
    // As a person deleting a transaction in QuickBooks: it is gone from every register.
    const std::string id = text("id");
    // The id alone decides here, unlike TxnDelRq, which asks for the type as well.
    const auto found = std::find_if(state_.transactions.begin(), state_.transactions.end(),
                                    [&](const SimTxn& txn) { return txn.id == id; });
    if (found == state_.transactions.end()) throw InvalidValue("no such transaction");
    state_.transactions.erase(found);
  } else if (name == "clear" || name == "void") {
    const std::string id = command.value("id", std::string());
    int touched = 0;
    for (SimTxn& txn : state_.transactions) {
      // Without an id the command applies to every transaction.
      if (!id.empty() && txn.id != id) continue;
      ++touched;
      if (name == "clear") {
        txn.cleared = command.value("status", std::string("Cleared"));
      } else {
        txn.voided = true;
        // The lines keep their amounts, so code that reads lines has to look at `voided` as well.
        txn.amount = Decimal::from_int(0, 2);
      }
    }
    if (touched == 0) throw InvalidValue("no such transaction");
  } else {
    // Leaves before the save, so an unknown command does not rewrite the file.
    throw InvalidValue("no such command");
  }
  save();
  return result;
}

// Returns a copy made under the lock, so the caller can read it while other calls go on.
CompanyState Simulator::state() const {
  const std::lock_guard lock(mutex_);
  return state_;
}

std::vector<Json> Simulator::transcript() const {
  const std::lock_guard lock(mutex_);
  return transcript_;
}

}  // namespace cw::qbsim
