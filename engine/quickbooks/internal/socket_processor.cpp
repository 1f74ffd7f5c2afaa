// The request processor of this build: QuickBooks' calls carried as one JSON line
// each way over a Unix-domain socket to the process that stands in for it.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "engine/core/json.h"
#include "engine/quickbooks/transport.h"

namespace cw::quickbooks {
namespace {

// Keeps one call in flight at a time: the public methods hand a name and arguments to call(),
// which writes a line and then reads until a newline. fd_ is owned here, and -1 marks a connection
// that is gone. Nothing reconnects, so after a break or a timeout a new processor has to be made.
// There is no lock, so callers on several threads must take turns.
class SocketProcessor : public RequestProcessor {
 public:
  SocketProcessor(const std::string& path, double time_limit)
      : time_limit_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(time_limit))) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The terminating NUL is copied as well, so a path exactly as long as sun_path is refused: a
    // 108-byte field takes at most 107 characters.
    if (path.size() >= sizeof(address.sun_path)) throw RequestProcessorError("the processor's socket path is too long");
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) throw RequestProcessorError("no socket for the request processor");
    // A constructor that throws gets no destructor call, so the descriptor is closed here or it
    // would leak.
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
  using Clock = std::chrono::steady_clock;

  // Waits until the socket is ready for `events` or the call's time is up.
  void ready(short events, Clock::time_point deadline) {
    while (true) {
      // Rounding up keeps a remainder of 0.4 ms as a 1 ms wait; cut down to 0 it would count as
      // time up too early.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) timed_out();
      pollfd fd{fd_, events, 0};
      // The cap keeps a long limit within poll's int argument. When poll returns 0 the loop goes
      // round and measures the time again, so the cap shortens one wait and not the limit.
      const int n = ::poll(&fd, 1, static_cast<int>(std::min<long long>(left, 1'000'000'000)));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) broken();
      // revents is not examined: a hangup or socket error also counts as ready, and the send or
      // recv that follows reports it.
      if (n > 0) return;
    }
  }

  std::string call(const char* name, Json args) {
    if (fd_ < 0) throw RequestProcessorError("the request processor's connection is broken");
    // Sending and reading share this one deadline, so a slow send leaves less time for the answer.
    const Clock::time_point deadline = Clock::now() + time_limit_;
    const std::string line = dumps(Json{{"call", name}, {"args", std::move(args)}}) + "\n";
    std::size_t sent = 0;
    while (sent < line.size()) {
      ready(POLLOUT, deadline);
      // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE, and
      // MSG_DONTWAIT keeps a send from blocking past the deadline. A short send is normal; the
      // loop carries on from sent.
      const ssize_t n = ::send(fd_, line.data() + sent, line.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
      if (n <= 0) broken();
      sent += static_cast<std::size_t>(n);
    }
    std::size_t end;
    while ((end = buffer_.find('\n')) == std::string::npos) {
      ready(POLLIN, deadline);
      char chunk[65536];
      const ssize_t n = ::recv(fd_, chunk, sizeof(chunk), MSG_DONTWAIT);
      if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
      // Zero bytes means the peer closed before finishing its line, which ends the connection just
      // as an error does.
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
    // An answer without ok counts as a failure. Its line was read whole, so the connection stays
    // open for the next call.
    if (!answer.is_object() || !answer.value("ok", false)) {
      const Json error = answer.is_object() ? answer.value("error", Json("the call failed")) : Json("the call failed");
      throw RequestProcessorError(error.is_string() ? error.get<std::string>() : "the call failed");
    }
    const Json result = answer.value("result", Json());
    // A missing or non-text result becomes an empty string; calls such as EndSession discard it
    // anyway.
    return result.is_string() ? result.get<std::string>() : "";
  }

  [[noreturn]] void broken() {
    ::close(fd_);
    fd_ = -1;
    throw RequestProcessorError("the request processor's connection is broken");
  }

  // A late answer must never be read as the next call's: the connection goes.
  [[noreturn]] void timed_out() {
    ::close(fd_);
    fd_ = -1;
    throw CallTimedOut("QuickBooks did not answer within the time limit");
  }

  Clock::duration time_limit_;
  int fd_ = -1;
  std::string buffer_;
};

}  // namespace

std::unique_ptr<RequestProcessor> socket_processor(const std::string& socket_path, double time_limit) {
  return std::make_unique<SocketProcessor>(socket_path, time_limit);
}

}  // namespace cw::quickbooks
