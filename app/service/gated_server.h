#pragma once
// The transport with a gate in front: each accepted connection is handed to
// one thread that reads its request head (HeadReader) under a deadline and a
// size cap, without holding a worker; only a complete head that passed goes on
// to a worker, which serves the request from the bytes already read. A body's
// first BODY_HOLD_BYTES are read by the gate too, under the same deadline again,
// and the rest by the worker at no less than MIN_BODY_RATE: a body sent a byte
// at a time holds no worker for long. Requests with a body, run lists and the
// rest are served by workers of their own, so neither uploads nor a burst of
// lists keep a cheap request waiting.
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <httplib.h>

#include "app/service/guards.h"
#include "app/service/head_gate.h"

namespace cw {

// Bytes of a body the gate reads before a worker takes the request: more than any
// request but an upload carries.
inline constexpr std::size_t BODY_HOLD_BYTES = 65536;
// What a worker reads of the rest, in bytes a second, once the deadline's grace is spent.
inline constexpr std::size_t MIN_BODY_RATE = 16384;

class WorkerPool;

class GatedServer final : public httplib::Server {
 public:
  // `policy` is read for each new connection; it must be fixed before the
  // first one and outlive the server.
  GatedServer(const GuardPolicy& policy, std::chrono::milliseconds head_deadline = HEAD_DEADLINE);
  ~GatedServer() override;

  // Whether the gate may read a body's first part before a worker takes the
  // request; a body whose stated length is refused is not waited for. Set once,
  // before the first connection.
  using BodyJudge = std::function<bool(std::string_view method, std::string_view path,
                                       const std::optional<std::string>& content_length, bool has_transfer_encoding)>;
  void set_body_judge(BodyJudge judge) { body_judge_ = std::move(judge); }

  // Lets `backlog` connections queue for the gate while it takes them in:
  // the transport listens with a backlog of five. Once bound.
  void widen_backlog(int backlog);
  // Closes every connection still waiting for its head and waits for the
  // requests being served; once listening has ended.
  void close_gate();

 private:
  struct Waiting;
  bool process_and_close_socket(socket_t sock) override;
  void gate_loop();
  // A complete head that passed, served on a worker.
  void serve(socket_t sock, std::string bytes, std::vector<std::pair<std::string, std::string>> fields);

  const GuardPolicy& policy_;
  std::chrono::milliseconds head_deadline_;
  BodyJudge body_judge_;
  int epoll_fd_ = -1;
  int wake_fd_ = -1;
  std::mutex mutex_;
  std::vector<socket_t> arriving_;
  bool closing_ = false;
  std::thread gate_thread_;
  // Requests without a body; with one; the run, document and inbox lists.
  std::unique_ptr<WorkerPool> workers_;
  std::unique_ptr<WorkerPool> body_workers_;
  std::unique_ptr<WorkerPool> list_workers_;
  bool closed_ = false;
};

}  // namespace cw
