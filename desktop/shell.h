#pragma once
// The life of the desktop application after start-up: the web engine check,
// the local service on a free loopback port behind a per-launch secret, the
// window at the launch address, and the service's stop when the window has
// closed. Its result is the process's exit code: 0, 4 or 5.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/service/service.h"
#include "desktop/runtime_check.h"
#include "desktop/window.h"

namespace cw {

inline constexpr std::chrono::seconds STARTUP_TIMEOUT_S{30};
inline constexpr std::chrono::milliseconds STARTUP_POLL{50};
// Connections that may wait on the loopback socket: the window is its only
// client.
inline constexpr int LISTEN_BACKLOG = 64;
inline constexpr std::chrono::seconds SHUTDOWN_WAIT{10};
// The port QZ_PORT holds until the bound one is known.
inline constexpr std::string_view PROVISIONAL_PORT = "8765";
inline constexpr int EXIT_NOT_STARTED = 4;
inline constexpr int EXIT_WINDOW = 5;

// The service served on a thread of its own.
class ServerRun {
 public:
  virtual ~ServerRun() = default;
  // The service answers requests.
  virtual bool started() const = 0;
  // Its thread has not ended.
  virtual bool running() const = 0;
  // Asks the service to stop serving; from any thread.
  virtual void request_exit() = 0;
  // Waits up to `limit` for the thread to end; whether it did.
  virtual bool wait(std::chrono::milliseconds limit) = 0;
};

// What `run` reaches the outside world through.
struct RunSeams {
  Reader runtime = system_reader;
  std::function<std::chrono::steady_clock::time_point()> now;
  std::function<void(std::chrono::steady_clock::duration)> sleep;
  std::function<std::unique_ptr<ServerRun>(Service&)> serve;
  std::function<std::unique_ptr<Window>(WindowSpec)> open_window;
  std::function<void(std::string_view text, int icon)> message_box;
  // Ends the process with the code while the server's thread still runs, the
  // log flushed: nothing may outlive the service it serves.
  std::function<void(int code)> abandon;
};

RunSeams real_run_seams();

// The interface folder: frontend_dist beside the packaged program; in a
// developer's build frontend/dist under the source tree (CW_SOURCE_DIR when set).
std::filesystem::path frontend_dist();

// 32 random bytes in URL-safe Base64 without padding: 43 characters.
std::string launch_secret();

int run(const std::filesystem::path& folder, const RunSeams& seams = real_run_seams());

}  // namespace cw
