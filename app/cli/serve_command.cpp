// `cobblewhistle serve`: the local service alone, on the loopback address, until
// the process is told to stop (SIGTERM or SIGINT).
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <optional>
#include <system_error>
#include <thread>

#include "app/cli/cli.h"
#include "app/service/service.h"
#include "app/service/settings.h"
#include "app/store/storage_check.h"
#include "engine/core/errors.h"
#include "engine/core/heap.h"
#include "engine/core/log.h"
#include "engine/core/threads.h"

namespace cw {
namespace {

// How long a stop waits for the work under way before the process ends without it.
constexpr std::chrono::seconds STOP_WAIT{3};

// The data folder's lock, the one the desktop takes: held by this process until it
// ends, a crash included. -1 when another process holds it.
int lock_data_folder(const std::filesystem::path& data_dir) {
  std::error_code ignored;
  if (std::filesystem::create_directories(data_dir, ignored))
    std::filesystem::permissions(data_dir, std::filesystem::perms::owner_all, ignored);
  const int fd = ::open((data_dir / std::string(DATA_FOLDER_LOCK)).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // A lock file that cannot be made is no reason not to serve.
  if (fd < 0) return 0;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
  const bool held = errno == EWOULDBLOCK;
  ::close(fd);
  return held ? -1 : 0;
}

// A run or batch still being read is not waited for, as the desktop does not wait
// for it: recorded as interrupted, and the process ends with the lock.
[[noreturn]] void abandon(Service& service) {
  service.record_interrupted();
  flush_root_writers();
  std::_Exit(0);
}

}  // namespace

int serve_command(std::ostream& out, std::ostream& err) {
  // A service reads one statement after another: what a run freed goes back.
  bound_kept_heap();
  const Settings settings = load_settings();
  if (settings.mode == MODE_SAAS) {
    // The hosted edition is not part of this build; serving its mode without it
    // would open the service on every interface with no sign-in.
    err << "QZ_MODE=saas needs the hosted edition, which this build does not include\n";
    return 1;
  }
  // Two processes working on one data folder would each take the other's runs for
  // interrupted ones, and write the same files.
  const int lock = lock_data_folder(settings.data_dir);
  if (lock < 0) {
    err << "another Cobblewhistle is using the data folder " << settings.data_dir.string() << "; stop it first\n";
    return 1;
  }
  const std::string host = settings.host;
  // The stop signals are taken by one waiting thread, never by a handler.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  std::optional<Service> made;
  // A data folder the disk will not let the service use is said as such, with a way on.
  const auto refused = [&err, &settings](const std::exception& error) {
    err << start_refusal(settings.data_dir, error)
        << " Check that the disk is connected and can be written to, or set QZ_DATA_DIR to a folder on another "
           "disk, then start again.\n";
    return 1;
  };
  try {
    made.emplace(settings);
  } catch (const IoError& error) {
    return refused(error);
  } catch (const std::system_error& error) {
    return refused(error);
  }
  Service& service = *made;
  if (service.bind(host, settings.port) < 0) {
    err << "the service could not listen on its port\n";
    return 1;
  }
  out << "Cobblewhistle on http://" << host << ":" << settings.port << "\n";
  out.flush();
  std::promise<void> served;
  std::future<void> ended = served.get_future();
  std::thread waiter = spawn_thread([&service, &ended, signals] {
    int received = 0;
    sigwait(&signals, &received);
    if (ended.wait_for(std::chrono::seconds(0)) == std::future_status::ready) return;
    service.stop();
    if (ended.wait_for(STOP_WAIT) == std::future_status::ready) return;
    abandon(service);
  });
  service.serve();
  served.set_value();
  // Wakes the waiter when serving ended on its own.
  pthread_kill(waiter.native_handle(), SIGTERM);
  waiter.join();
  if (service.workers_busy()) abandon(service);
  return 0;
}

}  // namespace cw
