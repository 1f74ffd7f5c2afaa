// The request processor of this build: QuickBooks' calls carried as one JSON line
// each way over a Unix-domain socket to the process that stands in for it.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/json.h"
#include "engine/quickbooks/transport.h"

namespace cw::quickbooks {
namespace {

class SocketProcessor : public RequestProcessor {
 public:
  explicit SocketProcessor(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path)) throw RequestProcessorError("the processor's socket path is too long");
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) throw RequestProcessorError("no socket for the request processor");
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
      ::close(fd_);
      fd_ = -1;
      throw RequestProcessorError("the request processor did not accept a connection");
    }
  }
  ~SocketProcessor() override {
    if (fd_ >= 0) ::close(fd_);
  }
  SocketProcessor(const SocketProcessor&) = delete;
  SocketProcessor& operator=(const SocketProcessor&) = delete;

  void open_connection2(const std::string& app_id, const std::string& app_name, int connection_type) override {
    call("OpenConnection2", Json::array({app_id, app_name, connection_type}));
  }
  std::string begin_session(const std::string& company_file, int open_mode) override {
    return call("BeginSession", Json::array({company_file, open_mode}));
  }
  void end_session(const std::string& ticket) override { call("EndSession", Json::array({ticket})); }
  void close_connection() override { call("CloseConnection", Json::array()); }
  std::string get_current_company_file_name(const std::string& ticket) override {
    return call("GetCurrentCompanyFileName", Json::array({ticket}));
  }
  std::string process_request(const std::string& ticket, const std::string& request) override {
    return call("ProcessRequest", Json::array({ticket, request}));
  }

 private:
  std::string call(const char* name, Json args) {
    if (fd_ < 0) throw RequestProcessorError("the request processor's connection is broken");
    const std::string line = dumps(Json{{"call", name}, {"args", std::move(args)}}) + "\n";
    std::size_t sent = 0;
    while (sent < line.size()) {
      const ssize_t n = ::send(fd_, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) broken();
      sent += static_cast<std::size_t>(n);
    }
    std::size_t end;
    while ((end = buffer_.find('\n')) == std::string::npos) {
      char chunk[65536];
      const ssize_t n = ::recv(fd_, chunk, sizeof(chunk), 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) broken();
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
    const std::string reply = buffer_.substr(0, end);
    buffer_.erase(0, end + 1);
    Json answer;
    try {
      answer = parse_json(reply);
    } catch (const Error&) {
      throw RequestProcessorError("the request processor answered something unreadable");
    }
    if (!answer.is_object() || !answer.value("ok", false)) {
      const Json error = answer.is_object() ? answer.value("error", Json("the call failed")) : Json("the call failed");
      throw RequestProcessorError(error.is_string() ? error.get<std::string>() : "the call failed");
    }
    const Json result = answer.value("result", Json());
    return result.is_string() ? result.get<std::string>() : "";
  }

  [[noreturn]] void broken() {
    ::close(fd_);
    fd_ = -1;
    throw RequestProcessorError("the request processor's connection is broken");
  }

  int fd_ = -1;
  std::string buffer_;
};

}  // namespace

std::unique_ptr<RequestProcessor> socket_processor(const std::string& socket_path) {
  return std::make_unique<SocketProcessor>(socket_path);
}

}  // namespace cw::quickbooks
