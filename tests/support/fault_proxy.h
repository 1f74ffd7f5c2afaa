#pragma once
// A fault proxy in front of the simulated QuickBooks daemon: it listens on a
// Unix-domain socket of its own, opens one connection to the daemon for each one
// it accepts, and passes every call line through and its answer back, except that
// the nth Add request (counted over every connection) can have its answer delayed,
// held or cut off. Everything runs on threads of its own; every wait is bounded and
// the proxy stops, letting every held answer go, when it is destroyed.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace cw::fixture {

enum class ProxyFault {
  // The request reaches the file after `delay`.
  delay_request,
  // The file saves it; its answer is kept back until release() or `delay`,
  // then the connection is closed without it.
  hold_answer,
  // The file saves it; the connection is closed instead of answering.
  close_after_save,
  // The first `together` Add requests wait until all of them arrived (or `delay`),
  // then go on at once: as many posters then have read the file before any row is in it.
  gather,
};

struct ProxyRule {
  ProxyFault fault;
  // The Add request it strikes, counted from 1 over every connection; 0 strikes all.
  int nth_add = 0;
  std::chrono::milliseconds delay = std::chrono::seconds(30);
  int together = 2;
};

class FaultProxy {
 public:
  FaultProxy(std::filesystem::path upstream, std::filesystem::path socket);
  ~FaultProxy();
  FaultProxy(const FaultProxy&) = delete;
  FaultProxy& operator=(const FaultProxy&) = delete;

  const std::filesystem::path& socket() const { return socket_; }
  void add_rule(const ProxyRule& rule);
  // Add requests seen so far.
  int adds() const;
  // Whether an answer is being kept back now.
  bool holding() const;
  // Waits (at most `limit`) until an answer is kept back.
  bool wait_holding(std::chrono::milliseconds limit = std::chrono::seconds(30)) const;
  // Lets every answer kept back go (its connection closes without it).
  void release();

 private:
  void accept_loop(int listener);
  void serve(int client);
  // The rule striking this Add, counted; none applies to other calls.
  std::optional<ProxyRule> strike(const std::string& line);
  // Sleeps until `until`, a release or the stop; true when it was cut short by a release.
  bool pause(std::chrono::steady_clock::time_point until, bool released_ends);

  std::filesystem::path upstream_;
  std::filesystem::path socket_;
  mutable std::mutex lock_;
  mutable std::condition_variable changed_;
  std::vector<ProxyRule> rules_;
  int adds_ = 0;
  int holding_ = 0;
  int gathered_ = 0;
  long long releases_ = 0;
  std::atomic<bool> stopping_ = false;
  int listener_ = -1;
  std::vector<std::thread> threads_;
  std::thread acceptor_;
};

}  // namespace cw::fixture
