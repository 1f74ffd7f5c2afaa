/*
 * Offers the simulator through two doors: a RequestProcessor that calls it directly, and a
 * dispatcher that turns a JSON line into the same calls. Both leave state, sessions and faults to
 * the Simulator they are given and differ mainly in how failures come out, as
 * RequestProcessorError or as an "ok": false answer.
 */
#include "qbsim/processor.h"

namespace cw::qbsim {
namespace {

// Holds only a reference, so the Simulator must outlive the processor that in_process hands out.
class InProcess : public quickbooks::RequestProcessor {
 public:
  explicit InProcess(Simulator& simulator) : simulator_(simulator) {}

  void open_connection2(const std::string& app_id, const std::string& app_name, int connection_type) override {
    guard([&] { simulator_.open_connection2(app_id, app_name, connection_type); });
  }
  std::string begin_session(const std::string& company_file, int open_mode) override {
    std::string ticket;
    guard([&] { ticket = simulator_.begin_session(company_file, open_mode); });
    return ticket;
  }
  void end_session(const std::string& ticket) override { guard([&] { simulator_.end_session(ticket); }); }
  void close_connection() override { guard([&] { simulator_.close_connection(); }); }
  std::string get_current_company_file_name(const std::string& ticket) override {
    std::string file;
    guard([&] { file = simulator_.current_file(ticket); });
    return file;
  }
  std::string process_request(const std::string& ticket, const std::string& request) override {
    std::string answer;
    guard([&] { answer = simulator_.process_request(ticket, request); });
    return answer;
  }

 private:
  // Turns a SimFailure into the error type that callers of the interface expect; an exception of
  // another type passes through unchanged. It returns nothing, so calls with a result write it to
  // a local variable from the lambda.
  template <typename Call>
  static void guard(Call&& call) {
    try {
      call();
    } catch (const SimFailure& failure) {
      throw quickbooks::RequestProcessorError(failure.what());
    }
  }

  Simulator& simulator_;
};

// Arguments are read by position and checked before the simulator is called, so a call with a
// missing or wrongly typed one is neither counted nor recorded. Extra arguments are ignored.
std::string text_arg(const Json& args, std::size_t index) {
  if (!args.is_array() || index >= args.size() || !args[index].is_string()) throw InvalidValue("a call's argument is missing");
  return args[index].get<std::string>();
}

int int_arg(const Json& args, std::size_t index) {
  if (!args.is_array() || index >= args.size() || !args[index].is_number_integer()) {
    throw InvalidValue("a call's argument is missing");
  }
  return args[index].get<int>();
}

}  // namespace

std::unique_ptr<quickbooks::RequestProcessor> in_process(Simulator& simulator) {
  return std::make_unique<InProcess>(simulator);
}

Json dispatch(Simulator& simulator, const Json& line) {
  try {
    if (!line.is_object()) throw InvalidValue("a call line is not an object");
    // A "control" key takes precedence: a "call" in the same line is then not looked at.
    if (line.contains("control")) return Json{{"ok", true}, {"result", simulator.control(line["control"])}};
    const std::string call = line.value("call", std::string());
    const Json args = line.value("args", Json::array());
    // Calls without a result answer with null, so "result" is present in every successful answer.
    Json result = nullptr;
    if (call == "OpenConnection2") {
      simulator.open_connection2(text_arg(args, 0), text_arg(args, 1), int_arg(args, 2));
    } else if (call == "BeginSession") {
      result = simulator.begin_session(text_arg(args, 0), int_arg(args, 1));
    } else if (call == "EndSession") {
      simulator.end_session(text_arg(args, 0));
    } else if (call == "CloseConnection") {
      simulator.close_connection();
    } else if (call == "GetCurrentCompanyFileName") {
      result = simulator.current_file(text_arg(args, 0));
    } else if (call == "ProcessRequest") {
      result = simulator.process_request(text_arg(args, 0), text_arg(args, 1));
    } else {
      throw InvalidValue("no such call");
    }
    return Json{{"ok", true}, {"result", result}};
  } catch (const Error& error) {
    return Json{{"ok", false}, {"error", error.what()}};
  }
}

}  // namespace cw::qbsim
