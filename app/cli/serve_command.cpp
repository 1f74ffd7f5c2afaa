// `cobblewhistle serve`: the local service alone, on the loopback address, until
// the process is told to stop (SIGTERM or SIGINT).
#include <csignal>
#include <pthread.h>
#include <thread>

#include "app/cli/cli.h"
#include "app/service/service.h"
#include "app/service/settings.h"
#include "engine/core/threads.h"

namespace cw {

int serve_command(std::ostream& out, std::ostream& err) {
  const Settings settings = load_settings();
  if (settings.mode == MODE_SAAS) {
    // The hosted edition is not part of this build; serving its mode without it
    // would open the service on every interface with no sign-in.
    err << "QZ_MODE=saas needs the hosted edition, which this build does not include\n";
    return 1;
  }
  const std::string host = settings.host;
  // The stop signals are taken by one waiting thread, never by a handler.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  Service service(settings);
  if (service.bind(host, settings.port) < 0) {
    err << "the service could not listen on its port\n";
    return 1;
  }
  out << "Cobblewhistle on http://" << host << ":" << settings.port << "\n";
  out.flush();
  std::thread waiter = spawn_thread([&service, signals] {
    int received = 0;
    sigwait(&signals, &received);
    service.stop();
  });
  service.serve();
  // Wakes the waiter when serving ended on its own.
  pthread_kill(waiter.native_handle(), SIGTERM);
  waiter.join();
  return 0;
}

}  // namespace cw
