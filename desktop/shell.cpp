/*
 * `run` hands its choices to the service as environment variables, reads them back through
 * load_settings, then builds and binds the service on the calling thread. A second thread serves
 * it while the window's loop holds the first. The secret from launch_secret goes two ways, into
 * the SessionGuard and into the query of the window's address, so the first request can be
 * matched. ServiceThread refers to a Service that `run` owns, so the thread or the whole process
 * must end before that object is destroyed. Clock, window, message boxes and abrupt exit are
 * reached through RunSeams.
 */
#include "desktop/shell.h"

#include <openssl/evp.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "app/store/storage_check.h"
#include "desktop/desktop_routes.h"
#include "desktop/logging.h"
#include "desktop/session_guard.h"
#include "desktop/test_sender.h"
#include "desktop/version.h"
#include "engine/core/hashing.h"
#include "engine/core/log.h"
#include "engine/core/threads.h"

namespace cw {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t SECRET_BYTES = 32;

const std::string NOT_STARTED =
    std::string(PRODUCT) + " could not start its local service. Restart the computer and try again.";

// The last argument, 1, replaces a value already present. setenv copies both strings, so callers
// may pass temporaries.
void set_variable(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }

class ServiceThread final : public ServerRun {
 public:
  explicit ServiceThread(Service& service) : service_(service) {
    // Started in the constructor's body, when mutex_, changed_ and ended_ are already initialised,
    // since the new thread may use them at once.
    thread_ = spawn_thread([this] {
      // Marked ended however serving ends, a crash included.
      struct Ended {
        ServiceThread* self;
        ~Ended() { self->mark_ended(); }
      } ended{this};
      service_.serve();
    });
  }
  ~ServiceThread() override {
    // `run` leaves only an ended thread behind; a failure that escapes it stops
    // the service first, since nothing may outlive the service it serves.
    if (!thread_.joinable() || wait(std::chrono::milliseconds(0))) return;
    // Reached only with the thread still running. Letting the destructor finish then would destroy
    // a joinable std::thread, which terminates the program, so the thread gets SHUTDOWN_WAIT to
    // end and after that the process goes.
    service_.stop();
    if (wait(SHUTDOWN_WAIT)) return;
    // _Exit runs no destructors or exit handlers, so the log has to be flushed by hand first.
    flush_root_writers();
    std::_Exit(1);
  }

  bool started() const override { return service_.is_serving(); }
  bool running() const override {
    std::lock_guard hold(mutex_);
    return !ended_;
  }
  void request_exit() override { service_.stop(); }
  bool wait(std::chrono::milliseconds limit) override {
    std::unique_lock hold(mutex_);
    if (!ended_of(hold, limit)) return false;
    hold.unlock();
    // ended_ is set shortly before the thread is really gone, as mark_ended still has to notify on
    // this object; the join closes that gap. A later call finds the thread no longer joinable and
    // returns true at once.
    if (thread_.joinable()) thread_.join();
    return true;
  }

 private:
  bool ended_of(std::unique_lock<std::mutex>& hold, std::chrono::milliseconds limit) {
    // With a predicate, wait_for returns ended_ itself: a spurious wake-up does not count, and a
    // limit of 0 is a plain check.
    return changed_.wait_for(hold, limit, [this] { return ended_; });
  }
  void mark_ended() {
    {
      std::lock_guard hold(mutex_);
      ended_ = true;
    }
    changed_.notify_all();
  }

  Service& service_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool ended_ = false;
  std::thread thread_;
};

fs::path repo_root() {
#ifdef CW_REPO_ROOT
  // A variable that is set but empty counts as unset.
  if (const char* source = std::getenv("CW_SOURCE_DIR"); source != nullptr && *source != '\0') return source;
  return CW_REPO_ROOT;
#else
  return service_program_root();
#endif
}

}  // namespace

fs::path frontend_dist() {
#ifdef CW_COMPILED
  return service_program_root() / "frontend_dist";
#else
  return repo_root() / "frontend" / "dist";
#endif
}

std::string launch_secret() {
  const Bytes drawn = random_bytes(SECRET_BYTES);
  // Base64 turns each started group of 3 bytes into 4 characters: (32 + 2) / 3 = 11 groups, 44
  // characters, the last one padding. EVP_EncodeBlock also writes a closing NUL, which falls on
  // the string's own terminator and is not in the returned length.
  std::string encoded(4 * ((drawn.size() + 2) / 3), '\0');
  const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()), drawn.data(),
                                     static_cast<int>(drawn.size()));
  encoded.resize(static_cast<std::size_t>(length));
  while (!encoded.empty() && encoded.back() == '=') encoded.pop_back();
  // The secret is put into a query unescaped, where a "+" would be read as a space and no longer
  // match.
  for (char& c : encoded) {
    if (c == '+') c = '-';
    if (c == '/') c = '_';
  }
  return encoded;
}

RunSeams real_run_seams() {
  return RunSeams{
      .runtime = system_reader,
      .now = [] { return std::chrono::steady_clock::now(); },
      .sleep = [](std::chrono::steady_clock::duration pause) { std::this_thread::sleep_for(pause); },
      .serve = [](Service& service) -> std::unique_ptr<ServerRun> { return std::make_unique<ServiceThread>(service); },
      .open_window = open_gtk_window,
      .message_box = [](std::string_view text, int icon) { message_box(text, icon); },
      .abandon =
          [](int code) {
            flush_root_writers();
            std::_Exit(code);
          },
  };
}

int run(const fs::path& folder, const RunSeams& seams) {
  const std::string logger(DESKTOP_LOGGER);
  if (!runtime_available(seams.runtime)) {
    log_event(LogLevel::err, logger, "webview2_missing");
    seams.message_box(MISSING, MB_ICONERROR);
    return EXIT_WINDOW;
  }

  // Whatever the environment held: the service sees desktop mode, this data
  // folder and, once bound, the port it actually listens on.
  set_variable("QZ_MODE", std::string(MODE_DESKTOP));
  set_variable("QZ_DATA_DIR", folder.string());
  set_variable("QZ_FRONTEND_DIST", frontend_dist().string());
  set_variable("QZ_PORT", std::string(PROVISIONAL_PORT));
  // Has to follow the four variables above, or the settings would hold whatever the environment
  // held before.
  const Settings settings = load_settings();

  const DiagnosticsSender deliver = test_sender_from_environment();
  const std::string secret = launch_secret();
  ServiceOptions options;
  guard_service(options, std::make_shared<SessionGuard>(secret));
  // Optional so that construction can sit inside the try while the service lives until `run`
  // returns. Declared before `server`, it is destroyed after it.
  std::optional<Service> made;
  // A data folder the disk will not let the service use is said as such: a restart
  // would not mend it.
  const auto refused = [&](const std::exception& error) {
    log_event(LogLevel::err, logger, "data_folder_refused", {{"type", LogId(exception_type_name(error))}});
    seams.message_box(start_refusal(settings.data_dir, error) + " Check that the disk is connected and can be " +
                          "written to, then start " + std::string(PRODUCT) + " again.",
                      MB_ICONERROR);
    return EXIT_NOT_STARTED;
  };
  try {
    made.emplace(settings, std::move(options));
  } catch (const IoError& error) {
    return refused(error);
  } catch (const std::system_error& error) {
    return refused(error);
  }
  Service& service = *made;
  // The routes are mounted before the serving thread starts, so no request can arrive ahead of
  // them. An absent sender stays an empty function instead of being wrapped into a callable one.
  mount_desktop(service, DesktopContext{.data_dir = folder,
                                        .version = std::string(APP_VERSION),
                                        .send_diagnostics = deliver ? marking_sender(deliver) : DiagnosticsSender{},
                                        .channel = this_build().channel});
  // Port 0 lets the system choose a free port; the result is the port actually bound.
  const int port = service.bind(std::string(LOOPBACK_HOST), 0, LISTEN_BACKLOG);
  if (port <= 0) throw IoError("the loopback socket could not be bound");
  set_variable("QZ_PORT", std::to_string(port));

  const std::unique_ptr<ServerRun> server = seams.serve(service);
  // The wait ends at the first of three events: the service answers, 30 seconds pass, or the
  // thread ends, so a crash at start is reported without waiting out the limit.
  const auto deadline = seams.now() + STARTUP_TIMEOUT_S;
  while (!server->started() && seams.now() < deadline && server->running()) seams.sleep(STARTUP_POLL);
  if (!server->started()) {
    log_event(LogLevel::err, logger, "service_not_started");
    seams.message_box(NOT_STARTED, MB_ICONERROR);
    // Returning with the thread alive would make the destructor of `server` wait once more for it
    // to stop.
    if (server->running()) seams.abandon(EXIT_NOT_STARTED);
    return EXIT_NOT_STARTED;
  }

  const std::string base = "http://" + std::string(LOOPBACK_HOST) + ":" + std::to_string(port);
  // The menu is part of the spec and so exists before the window does. Its actions therefore hold
  // this vector by reference and do nothing while it is empty.
  std::vector<std::unique_ptr<Window>> windows;
  const auto go = [&windows, &base](std::string_view path) {
    if (!windows.empty()) windows.front()->load(base + std::string(path));
  };
  windows.push_back(seams.open_window(WindowSpec{
      .title = std::string(PRODUCT),
      .address = base + std::string(LAUNCH_PATH) + "?k=" + secret,
      .width = 1360,
      .height = 880,
      .min_width = 900,
      .min_height = 600,
      .menu_title = std::string(PRODUCT),
      .menu = {MenuItem{.label = "Reconciliations", .act = [go] { go("/"); }},
               MenuItem{.label = ""},
               MenuItem{.label = "Quit",
                        .act =
                            [&windows] {
                              if (!windows.empty()) windows.front()->close();
                            }}},
  }));

  // A failure is only noted here, because the service has to be stopped on this path too.
  bool window_failed = false;
  const std::string* failed_box = &WINDOW_FAILED;
  try {
    windows.front()->run();
  } catch (const std::exception& failure) {
    window_failed = true;
    // Without a display the web engine is not to blame: say so.
    if (dynamic_cast<const NoDisplayError*>(&failure) != nullptr) failed_box = &NO_DISPLAY;
    // The type alone: a message may carry what the page showed.
    log_event(LogLevel::err, logger, "window_failed", {{"type", LogId(exception_type_name(failure))}});
  }

  // Asked before the failure box appears, so the service does not go on serving while the box
  // waits for its button.
  server->request_exit();
  const bool ended = server->wait(SHUTDOWN_WAIT);
  log_event(LogLevel::info, logger, "stop");
  const int code = window_failed ? EXIT_WINDOW : 0;
  if (window_failed) seams.message_box(*failed_box, MB_ICONERROR);
  // A run or batch still being read is abandoned, never waited for: the next start
  // records it failed as interrupted, and the single-instance lock goes with the process.
  if (!ended || service.workers_busy()) seams.abandon(code);
  return code;
}

}  // namespace cw
