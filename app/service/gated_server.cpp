/*
 * Passes accepted sockets from the transport's threads to a single epoll thread, and from there to
 * one of three thread pools. process_and_close_socket queues a socket under the mutex and wakes
 * gate_loop through an eventfd; gate_loop feeds what arrives to the connection's HeadReader and
 * either refuses it or queues a job that runs serve. serve replays the bytes already taken through
 * a GatedStream before it reads the socket itself. A socket has one owner at a time, and the last
 * owner closes it. Shutdown ends the gate thread before the pools, since the gate is what fills
 * them.
 */
#include "app/service/gated_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "app/service/http_error.h"
#include "engine/core/threads.h"

namespace cw {
namespace {

using Clock = std::chrono::steady_clock;

// A refused connection is read and discarded this long after its refusal, so
// that the client, still sending, reads the refusal instead of a reset.
constexpr std::chrono::milliseconds DRAIN_TIME{1000};
constexpr std::size_t RECEIVE_PIECE = 16384;

// The transport's own count of workers.
std::size_t worker_count() {
  // hardware_concurrency may report 0, so it is raised to 1 before the subtraction, which would
  // otherwise wrap around. With 4 hardware threads the result is 8, with 16 it is 15.
  return std::max<std::size_t>(8, std::max(1u, std::thread::hardware_concurrency()) - 1);
}

// Lists read every stored record: two at a time, the rest waiting their turn.
constexpr std::size_t LIST_WORKERS = 2;
constexpr std::array<std::string_view, 3> LIST_PATHS = {"/api/runs", "/api/documents", "/api/intake"};

// True as soon as poll reports anything, an error or hang-up included; the recv or send that
// follows then tells which. A timeout of 0 only looks and returns at once.
bool wait_ms(socket_t sock, short events, int timeout_ms) {
  pollfd entry{.fd = sock, .events = events, .revents = 0};
  for (;;) {
    const int ready = ::poll(&entry, 1, timeout_ms);
    if (ready < 0 && errno == EINTR) continue;
    return ready > 0;
  }
}

// Whole milliseconds only: 5 s and 250000 us make 5250, and a remainder under 1000 us is dropped.
bool wait_for(socket_t sock, short events, time_t seconds, time_t microseconds) {
  return wait_ms(sock, events, static_cast<int>(seconds * 1000 + microseconds / 1000));
}

// The sizes are compared first because std::equal is given no end for `wanted` and would read past
// a shorter one.
bool same_name(std::string_view name, std::string_view wanted) {
  return name.size() == wanted.size() && std::equal(name.begin(), name.end(), wanted.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

// Where a name is repeated, the first field in the order sent wins.
std::optional<std::string> field_value(const std::vector<std::pair<std::string, std::string>>& fields,
                                       std::string_view wanted) {
  for (const auto& [name, value] : fields) {
    if (same_name(name, wanted)) return value;
  }
  return std::nullopt;
}

bool has_field(const std::vector<std::pair<std::string, std::string>>& fields, std::string_view wanted) {
  return field_value(fields, wanted).has_value();
}

// The request line's method and path, without the query.
std::pair<std::string_view, std::string_view> method_and_path(std::string_view head) {
  // "GET /api/runs?limit=5 HTTP/1.1" gives "GET" and "/api/runs". Both are views into `head`, so
  // they are valid only as long as the string behind it.
  const std::string_view line = head.substr(0, head.find("\r\n"));
  const std::size_t space = line.find(' ');
  if (space == std::string_view::npos) return {line, {}};
  std::string_view target = line.substr(space + 1);
  target = target.substr(0, target.find_first_of(" ?#"));
  return {line.substr(0, space), target};
}

// Whether the request sends a body at all, however it states it.
bool carries_body(const std::vector<std::pair<std::string, std::string>>& fields) {
  return std::any_of(fields.begin(), fields.end(), [](const auto& field) {
    const auto& [name, value] = field;
    if (same_name(name, "Transfer-Encoding") || same_name(name, "Expect")) return true;
    // A length of "0", "000" or nothing at all counts as no body, while "10" counts as one.
    return same_name(name, "Content-Length") && value.find_first_not_of('0') != std::string::npos;
  });
}

// The path must match exactly: "/api/runs/7" is not a list and goes to another pool.
bool is_list(std::string_view head) {
  const auto [method, path] = method_and_path(head);
  return method == "GET" && std::find(LIST_PATHS.begin(), LIST_PATHS.end(), path) != LIST_PATHS.end();
}

void address_of(socket_t sock, bool peer, std::string& ip, int& port) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  const int got = peer ? ::getpeername(sock, reinterpret_cast<sockaddr*>(&address), &length)
                       : ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
  // On failure `ip` and `port` keep the values the caller gave them.
  if (got != 0) return;
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    const auto* in = reinterpret_cast<const sockaddr_in*>(&address);
    ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
    port = ntohs(in->sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&address);
    ::inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text);
    port = ntohs(in6->sin6_port);
  }
  ip = text;
}

// The connection as the transport reads it: first the bytes the gate already
// took, then the socket, under the transport's timeouts.
class GatedStream final : public httplib::Stream {
 public:
  // The clock for the minimum rate starts here, when a worker takes the request, so time spent
  // queued for a worker is not charged to the client.
  GatedStream(socket_t sock, std::string taken, time_t read_s, time_t read_us, time_t write_s, time_t write_us,
              std::chrono::milliseconds grace)
      : sock_(sock), taken_(std::move(taken)), read_s_(read_s), read_us_(read_us), write_s_(write_s),
        write_us_(write_us), started_(Clock::now()), grace_(grace) {}

  bool is_readable() const override { return offset_ < taken_.size() || wait_ms(sock_, POLLIN, read_wait_ms()); }
  bool is_writable() const override { return wait_for(sock_, POLLOUT, write_s_, write_us_); }

  ssize_t read(char* ptr, size_t size) override {
    // Taken bytes are handed out before the socket is touched, and one call never mixes the two
    // sources; a short count just makes the transport read again.
    if (offset_ < taken_.size()) {
      const std::size_t count = std::min(size, taken_.size() - offset_);
      std::memcpy(ptr, taken_.data() + offset_, count);
      offset_ += count;
      return static_cast<ssize_t>(count);
    }
    const int wait = read_wait_ms();
    // Once the client has used up its allowance the wait is 0 and the read fails without polling,
    // even if bytes have just arrived.
    if (wait <= 0 || !wait_ms(sock_, POLLIN, wait)) return -1;
    for (;;) {
      const ssize_t got = ::recv(sock_, ptr, size, 0);
      if (got < 0 && errno == EINTR) continue;
      if (got > 0) received_ += static_cast<std::size_t>(got);
      return got;
    }
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return -1;
    for (;;) {
      // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
      // would by default end the whole process. Fewer bytes than asked may be sent, and the count
      // tells the transport.
      const ssize_t sent = ::send(sock_, ptr, size, MSG_NOSIGNAL);
      if (sent < 0 && errno == EINTR) continue;
      return sent;
    }
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { address_of(sock_, true, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { address_of(sock_, false, ip, port); }
  socket_t socket() const override { return sock_; }

 private:
  // The read timeout, cut short where the client falls below the minimum rate:
  // after the grace, MIN_BODY_RATE bytes a second of what it sent so far.
  int read_wait_ms() const {
    // Every 16384 bytes received buy one more second: after 163840 bytes the limit lies 10 s past
    // the grace.
    const auto allowed = started_ + grace_ + std::chrono::milliseconds(received_ * 1000 / MIN_BODY_RATE);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(allowed - Clock::now()).count();
    // With a read timeout of 5 s, 7200 ms left gives a wait of 5000, and 30 ms overdue gives 0.
    // The lower bound matters because poll takes a negative timeout as no limit.
    return static_cast<int>(std::clamp<long long>(left, 0, read_s_ * 1000 + read_us_ / 1000));
  }

  socket_t sock_;
  std::string taken_;
  // How much of taken_ has been handed out; never more than its size.
  std::size_t offset_ = 0;
  time_t read_s_, read_us_, write_s_, write_us_;
  Clock::time_point started_;
  std::chrono::milliseconds grace_;
  // Counts only what this stream received from the socket, not the bytes in taken_.
  std::size_t received_ = 0;
};

void close_connection(socket_t sock) {
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
}

}  // namespace

// Threads that serve queued requests in turn; each started by spawn_thread, so a
// fault on one is still reported. Shut down, it serves what is queued, then ends.
class WorkerPool {
 public:
  explicit WorkerPool(std::size_t count) {
    for (std::size_t index = 0; index < count; ++index) threads_.push_back(spawn_thread([this] { work(); }));
  }
  // The threads use the members below, so they are joined before any member is destroyed. An
  // earlier shutdown does no harm: joined threads are skipped.
  ~WorkerPool() { shutdown(); }

  void enqueue(std::function<void()> job) {
    {
      std::lock_guard hold(mutex_);
      jobs_.push_back(std::move(job));
    }
    ready_.notify_one();
  }

  void shutdown() {
    {
      std::lock_guard hold(mutex_);
      stopping_ = true;
    }
    ready_.notify_all();
    for (std::thread& thread : threads_) {
      if (thread.joinable()) thread.join();
    }
  }

 private:
  void work() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock hold(mutex_);
        // The predicate is checked before sleeping, so a job queued or a stop set while this
        // thread was busy is not missed.
        ready_.wait(hold, [this] { return stopping_ || !jobs_.empty(); });
        // An empty queue here means stopping_ is set; while jobs remain they are taken even during
        // shutdown.
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      // Run with the mutex released, so that the other threads can take jobs meanwhile.
      job();
    }
  }

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

// What the gate keeps for one connection, from its arrival until a worker takes it or it is
// closed. It passes through three stages: head incomplete (held_until is 0), body's first part
// awaited (held_until set), or refused (draining).
struct GatedServer::Waiting {
  explicit Waiting(const GuardPolicy& policy, Clock::time_point deadline) : head(policy), deadline(deadline) {}
  HeadReader head;
  Clock::time_point deadline;
  // Refused: what arrives is discarded until the client closes or time is up.
  bool draining = false;
  // Head complete: the bytes read so far, once this many, go to a worker.
  std::size_t held_until = 0;
};

GatedServer::GatedServer(const GuardPolicy& policy, std::chrono::milliseconds head_deadline)
    : policy_(policy), head_deadline_(head_deadline), workers_(std::make_unique<WorkerPool>(worker_count())),
      body_workers_(std::make_unique<WorkerPool>(worker_count())),
      list_workers_(std::make_unique<WorkerPool>(LIST_WORKERS)) {
  epoll_fd_ = ::epoll_create1(EPOLL_CLOEXEC);
  wake_fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (epoll_fd_ < 0 || wake_fd_ < 0) throw std::system_error(errno, std::generic_category(), "gate");
  epoll_event event{.events = EPOLLIN, .data = {.fd = wake_fd_}};
  ::epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, wake_fd_, &event);
  // The transport's own workers only hand connections to the gate.
  new_task_queue = [] { return new httplib::ThreadPool(2); };
  // Started last: gate_loop uses both descriptors and the three pools from its first pass.
  gate_thread_ = spawn_thread([this] { gate_loop(); });
}

GatedServer::~GatedServer() {
  // The gate thread must have ended before its descriptors are closed below.
  close_gate();
  ::close(epoll_fd_);
  ::close(wake_fd_);
}

void GatedServer::close_gate() {
  {
    std::lock_guard hold(mutex_);
    if (closed_) return;
    closed_ = true;
    // Set under the mutex that process_and_close_socket takes, so a socket either reaches
    // arriving_ before the gate empties it for the last time, or is closed by the thread that
    // brought it.
    closing_ = true;
  }
  const std::uint64_t one = 1;
  (void)::write(wake_fd_, &one, sizeof one);
  // The gate goes first because it queues the jobs; a job queued after a pool's threads had ended
  // would never run and its socket would stay open.
  if (gate_thread_.joinable()) gate_thread_.join();
  workers_->shutdown();
  body_workers_->shutdown();
  list_workers_->shutdown();
}

void GatedServer::widen_backlog(int backlog) {
  // Listening again on a listening socket only changes its backlog.
  const socket_t sock = svr_sock_;
  if (sock != INVALID_SOCKET) (void)::listen(sock, backlog);
}

bool GatedServer::process_and_close_socket(socket_t sock) {
  {
    std::lock_guard hold(mutex_);
    if (!closing_) {
      arriving_.push_back(sock);
      // -1 marks the socket as handed over: from here the gate owns it and this thread must not
      // touch it.
      sock = -1;
    }
  }
  if (sock >= 0) {
    close_connection(sock);
    return false;
  }
  const std::uint64_t one = 1;
  (void)::write(wake_fd_, &one, sizeof one);
  // True means handed to the gate, not that the request was served.
  return true;
}

void GatedServer::gate_loop() {
  // Touched by the gate thread alone, so it needs no lock.
  std::map<socket_t, Waiting> waiting;
  // Erasing destroys the entry, so a reference to it must not be used afterwards. The socket stays
  // open: the caller closes it or passes it to a worker.
  const auto forget = [&](socket_t sock) {
    ::epoll_ctl(epoll_fd_, EPOLL_CTL_DEL, sock, nullptr);
    waiting.erase(sock);
  };
  // The connection stays in `waiting` after its refusal; the drain deadline or the client's own
  // close removes it.
  const auto refuse = [&](socket_t sock, Waiting& entry, int status, std::string_view detail) {
    const std::string reply = refusal_reply(status, detail);
    // A few hundred bytes always fit an empty send buffer; a client that
    // filled it is not waited for.
    (void)::send(sock, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    ::shutdown(sock, SHUT_WR);
    entry.draining = true;
    entry.deadline = Clock::now() + DRAIN_TIME;
  };
  std::vector<char> piece(RECEIVE_PIECE);
  std::vector<epoll_event> events(64);
  for (;;) {
    // Sleeps until the nearest deadline, but at most about a second. The cast rounds down, so 2.7
    // ms left becomes 2, and the added 1 makes the wait end after the deadline instead of spinning
    // just before it.
    auto next = Clock::now() + std::chrono::seconds(1);
    for (const auto& [sock, entry] : waiting) next = std::min(next, entry.deadline);
    const auto pause = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
    const int ready = ::epoll_wait(epoll_fd_, events.data(), static_cast<int>(events.size()),
                                   static_cast<int>(std::max<long long>(0, pause) + 1));
    // A failed wait, such as one broken off by a signal, handles no events but still reaches the
    // deadline check below.
    for (int index = 0; index < std::max(ready, 0); ++index) {
      const socket_t sock = events[static_cast<std::size_t>(index)].data.fd;
      if (sock == wake_fd_) {
        // Reading resets the counter, or the eventfd would stay readable. Several wake-ups may
        // have merged into one, which is why the whole arriving_ list is taken.
        std::uint64_t count = 0;
        (void)::read(wake_fd_, &count, sizeof count);
        std::vector<socket_t> arrived;
        {
          std::lock_guard hold(mutex_);
          if (closing_) {
            for (socket_t left : arriving_) close_connection(left);
            arriving_.clear();
            for (auto& [held, entry] : waiting) close_connection(held);
            return;
          }
          arrived.swap(arriving_);
        }
        for (socket_t new_sock : arrived) {
          epoll_event event{.events = EPOLLIN | EPOLLRDHUP, .data = {.fd = new_sock}};
          if (::epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, new_sock, &event) != 0) {
            close_connection(new_sock);
            continue;
          }
          waiting.try_emplace(new_sock, policy_, Clock::now() + head_deadline_);
        }
        continue;
      }
      const auto found = waiting.find(sock);
      if (found == waiting.end()) continue;
      Waiting& entry = found->second;
      // One piece per event, so a fast sender cannot hold up the others; epoll is level-triggered
      // here and reports the socket again if more is waiting.
      const ssize_t got = ::recv(sock, piece.data(), piece.size(), MSG_DONTWAIT);
      if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
      if (got <= 0) {
        forget(sock);
        close_connection(sock);
        continue;
      }
      // Checked only after the recv, because unread bytes would make epoll report the socket over
      // and over.
      if (entry.draining) continue;
      // Taken before feeding, so that the judgement and the new deadline are applied once, when
      // the head completes, and not again for each piece of body.
      const bool holding = entry.held_until > 0;
      const HeadReader::State state = entry.head.feed({piece.data(), static_cast<std::size_t>(got)});
      if (state == HeadReader::State::kRefused) {
        refuse(sock, entry, entry.head.refusal()->status, entry.head.refusal()->detail);
      } else if (state == HeadReader::State::kComplete) {
        if (!holding) {
          const std::string& head = entry.head.bytes();
          const auto& fields = entry.head.fields();
          const std::size_t head_end = head.find("\r\n\r\n") + 4;
          const auto [method, path] = method_and_path(head);
          const auto length = field_value(fields, "Content-Length");
          const bool chunked = has_field(fields, "Transfer-Encoding");
          // A client that waits to be told to send is told by the worker.
          const bool held = length && !chunked && !has_field(fields, "Expect") &&
                            (!body_judge_ || body_judge_(method, path, length, chunked));
          // At most 18 digits always fit a long long, so stoll cannot overflow. A length that is
          // longer, not all digits or not to be held counts as 0, and the request goes on without
          // waiting for its body.
          const std::size_t stated =
              held && !length->empty() && length->size() <= 18 &&
                      std::all_of(length->begin(), length->end(), [](char c) { return c >= '0' && c <= '9'; })
                  ? static_cast<std::size_t>(std::stoll(*length))
                  : 0;
          // With a head of 300 bytes, a stated length of 1000 waits for 1300 bytes in all, and one
          // of 1000000 for 300 + 65536 = 65836.
          entry.held_until = head_end + std::min(stated, BODY_HOLD_BYTES);
          // The body's first part has as long again as the head had.
          entry.deadline = Clock::now() + head_deadline_;
        }
        if (entry.head.bytes().size() < entry.held_until) continue;
        // Copied out before forget destroys the entry that holds them.
        std::string bytes = entry.head.bytes();
        auto fields = entry.head.fields();
        // Must come before the job is queued: the gate would otherwise go on reading the socket
        // beside the worker and take part of the body.
        forget(sock);
        // The list test comes first, so a GET for a list goes to the list pool even if it carries
        // a body.
        WorkerPool& pool = is_list(bytes) ? *list_workers_ : carries_body(fields) ? *body_workers_ : *workers_;
        pool.enqueue([this, sock, bytes = std::move(bytes), fields = std::move(fields)]() mutable {
          serve(sock, std::move(bytes), std::move(fields));
        });
      }
    }
    // Heads not complete in time, and refused connections drained long enough.
    const auto now = Clock::now();
    // Collected first, since forget erases from the map and would invalidate the iterator of a
    // loop over it.
    std::vector<socket_t> expired;
    for (const auto& [sock, entry] : waiting) {
      if (entry.deadline <= now) expired.push_back(sock);
    }
    for (socket_t sock : expired) {
      Waiting& entry = waiting.at(sock);
      if (entry.draining) {
        forget(sock);
        close_connection(sock);
      } else {
        // Covers a late head and a late first part of the body alike; the entry then drains and is
        // closed on a later pass.
        refuse(sock, entry, 408, status_sentence(408));
      }
    }
  }
}

void GatedServer::serve(socket_t sock, std::string bytes, std::vector<std::pair<std::string, std::string>> fields) {
  GatedStream stream(sock, std::move(bytes), read_timeout_sec_, read_timeout_usec_, write_timeout_sec_,
                     write_timeout_usec_, head_deadline_);
  bool connection_closed = false;
  // The transport decodes header values; the layers read them as they were sent.
  const auto as_sent = [&](httplib::Request& request) {
    // All sent names are erased before any is added back. In a single loop, the second of two
    // fields with the same name would erase the first. The values are moved out, so this can run
    // only once per request.
    for (const auto& [name, value] : fields) request.headers.erase(name);
    for (auto& [name, value] : fields) request.headers.emplace(std::move(name), std::move(value));
  };
  (void)process_request(stream, /*close_connection=*/true, connection_closed, as_sent);
  // One request per connection: the socket is closed whatever process_request returned.
  close_connection(sock);
}

}  // namespace cw
