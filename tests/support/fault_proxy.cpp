#include "tests/support/fault_proxy.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/errors.h"
#include "engine/core/json.h"

namespace cw::fixture {
namespace {

using Clock = std::chrono::steady_clock;

sockaddr_un address_of(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.string().size() >= sizeof(address.sun_path)) throw InvalidValue("the proxy's socket path is too long");
  std::memcpy(address.sun_path, path.c_str(), path.string().size() + 1);
  return address;
}

bool send_all(int fd, const std::string& text) {
  std::size_t sent = 0;
  while (sent < text.size()) {
    const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// One line from `fd` into `line`; false when the peer closed or the proxy stops.
bool read_line(int fd, std::string& buffer, std::string& line, const std::atomic<bool>& stopping) {
  std::size_t end;
  while ((end = buffer.find('\n')) == std::string::npos) {
    if (stopping) return false;
    pollfd ready{fd, POLLIN, 0};
    const int n = ::poll(&ready, 1, 100);
    if (n < 0 && errno != EINTR) return false;
    if (n <= 0) continue;
    char chunk[65536];
    const ssize_t got = ::recv(fd, chunk, sizeof(chunk), 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    buffer.append(chunk, static_cast<std::size_t>(got));
  }
  line = buffer.substr(0, end + 1);
  buffer.erase(0, end + 1);
  return true;
}

}  // namespace

FaultProxy::FaultProxy(std::filesystem::path upstream, std::filesystem::path socket)
    : upstream_(std::move(upstream)), socket_(std::move(socket)) {
  std::filesystem::remove(socket_);
  const sockaddr_un address = address_of(socket_);
  listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
      ::listen(listener_, 16) != 0) {
    throw IoError(std::string("the proxy cannot listen: ") + std::strerror(errno));
  }
  acceptor_ = std::thread([this] { accept_loop(listener_); });
}

FaultProxy::~FaultProxy() {
  stopping_ = true;
  {
    std::lock_guard hold(lock_);
    changed_.notify_all();
  }
  if (acceptor_.joinable()) acceptor_.join();
  for (std::thread& thread : threads_) thread.join();
  ::close(listener_);
  std::error_code ignored;
  std::filesystem::remove(socket_, ignored);
}

void FaultProxy::add_rule(const ProxyRule& rule) {
  std::lock_guard hold(lock_);
  rules_.push_back(rule);
}

int FaultProxy::adds() const {
  std::lock_guard hold(lock_);
  return adds_;
}

bool FaultProxy::holding() const {
  std::lock_guard hold(lock_);
  return holding_ > 0;
}

bool FaultProxy::wait_holding(std::chrono::milliseconds limit) const {
  std::unique_lock hold(lock_);
  return changed_.wait_for(hold, limit, [this] { return holding_ > 0; });
}

void FaultProxy::release() {
  std::lock_guard hold(lock_);
  ++releases_;
  changed_.notify_all();
}

void FaultProxy::accept_loop(int listener) {
  while (!stopping_) {
    pollfd ready{listener, POLLIN, 0};
    if (::poll(&ready, 1, 100) <= 0) continue;
    const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    threads_.emplace_back([this, client] { serve(client); });
  }
}

std::optional<ProxyRule> FaultProxy::strike(const std::string& line) {
  Json call;
  try {
    call = parse_json(line);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (!call.is_object() || call.value("call", "") != "ProcessRequest") return std::nullopt;
  const Json& args = call["args"];
  if (!args.is_array() || args.size() < 2 || !args[1].is_string()) return std::nullopt;
  if (args[1].get_ref<const std::string&>().find("AddRq>") == std::string::npos) return std::nullopt;
  std::lock_guard hold(lock_);
  ++adds_;
  for (const ProxyRule& rule : rules_) {
    if (rule.fault == ProxyFault::gather) {
      if (adds_ <= rule.together) return rule;
      continue;
    }
    if (rule.nth_add == 0 || rule.nth_add == adds_) return rule;
  }
  return std::nullopt;
}

bool FaultProxy::pause(Clock::time_point until, bool released_ends) {
  std::unique_lock hold(lock_);
  const long long seen = releases_;
  return changed_.wait_until(hold, until, [&] { return stopping_ || (released_ends && releases_ != seen); }) &&
         !stopping_;
}

void FaultProxy::serve(int client) {
  const sockaddr_un address = address_of(upstream_);
  const int upstream = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (upstream < 0 || ::connect(upstream, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
    if (upstream >= 0) ::close(upstream);
    ::close(client);
    return;
  }
  std::string from_client;
  std::string from_upstream;
  std::string line;
  std::string answer;
  while (read_line(client, from_client, line, stopping_)) {
    const std::optional<ProxyRule> rule = strike(line);
    if (rule && rule->fault == ProxyFault::delay_request) (void)pause(Clock::now() + rule->delay, false);
    if (rule && rule->fault == ProxyFault::gather) {
      std::unique_lock hold(lock_);
      ++gathered_;
      changed_.notify_all();
      changed_.wait_until(hold, Clock::now() + rule->delay,
                          [&] { return stopping_ || gathered_ >= rule->together; });
    }
    if (!send_all(upstream, line) || !read_line(upstream, from_upstream, answer, stopping_)) break;
    if (rule && rule->fault == ProxyFault::hold_answer) {
      {
        std::lock_guard hold(lock_);
        ++holding_;
        changed_.notify_all();
      }
      (void)pause(Clock::now() + rule->delay, true);
      {
        std::lock_guard hold(lock_);
        --holding_;
      }
      break;
    }
    if (rule && rule->fault == ProxyFault::close_after_save) break;
    if (!send_all(client, answer)) break;
  }
  ::close(upstream);
  ::close(client);
}

}  // namespace cw::fixture
