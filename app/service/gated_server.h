#pragma once
// The transport with a gate in front: each accepted connection is handed to
// one thread that reads its request head (HeadReader) under a deadline and a
// size cap, without holding a worker; only a complete head that passed goes on
// to a worker, which serves the request from the bytes already read.
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <httplib.h>

#include "app/service/guards.h"
#include "app/service/head_gate.h"

namespace cw {

class GatedServer final : public httplib::Server {
 public:
  // `policy` is read for each new connection; it must be fixed before the
  // first one and outlive the server.
  GatedServer(const GuardPolicy& policy, std::chrono::milliseconds head_deadline = HEAD_DEADLINE);
  ~GatedServer() override;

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
  int epoll_fd_ = -1;
  int wake_fd_ = -1;
  std::mutex mutex_;
  std::vector<socket_t> arriving_;
  bool closing_ = false;
  std::thread gate_thread_;
  std::unique_ptr<httplib::ThreadPool> workers_;
  bool closed_ = false;
};

}  // namespace cw
