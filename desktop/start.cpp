#include "desktop/start.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "app/service/settings.h"
#include "desktop/logging.h"
#include "desktop/self_test.h"
#include "desktop/shell.h"
#include "desktop/single_instance.h"
#include "desktop/stop_signals.h"
#include "desktop/version.h"
#include "desktop/window.h"
#include "engine/core/log.h"

namespace cw {
namespace {

namespace fs = std::filesystem;

#ifdef CW_COMPILED
constexpr bool COMPILED = true;
#else
constexpr bool COMPILED = false;
#endif

// A process started without standard output or error gets the null device
// there, so libraries that write progress keep working.
void null_streams() {
  for (const int stream : {STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(stream, F_GETFD) != -1) continue;
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) continue;
    if (null != stream) {
      ::dup2(null, stream);
      ::close(null);
    } else {
      ::fcntl(stream, F_SETFD, 0);
    }
  }
}

// A value already in the environment wins, even an empty one.
void default_variable(const char* name, const fs::path& value) { ::setenv(name, value.c_str(), 0); }

}  // namespace

MainSeams real_main_seams() {
  return MainSeams{.run = [](const fs::path& folder) { return run(folder); },
                   .self_test = [](const fs::path& folder) { return run_self_test(folder); },
                   .message_box = [](std::string_view text, int icon) { message_box(text, icon); }};
}

bool wants_self_test(const std::vector<std::string>& args) {
  return std::find(args.begin() + std::min<std::size_t>(1, args.size()), args.end(), "--self-test") != args.end();
}

fs::path data_dir() { return settings_detail::default_data_dir(); }

int desktop_main(const std::vector<std::string>& args, const MainSeams& seams) {
  null_streams();
  if (COMPILED) {
    // The OCR models the packaged program carries beside itself.
    default_variable("ONNXTR_CACHE_DIR", service_program_root() / "onnxtr_cache");
    default_variable("CW_MODELS_DIR", service_program_root() / "ocr_models");
  }
  const fs::path folder = data_dir();
  setup_logging(folder);
  const BuildIdentity& build = this_build();
  log_record(LogRecord{.name = std::string(DESKTOP_LOGGER),
                       .level = LogLevel::info,
                       .msg = "start version=%s build=%s built=%s compiled=%s",
                       .args = {std::string(APP_VERSION), build.build_commit, build.build_time,
                                COMPILED ? "True" : "False"}});
  if (wants_self_test(args)) return seams.self_test(folder);

  SingleInstance instance(folder / std::string(LOCK_NAME));
  if (!instance.acquire()) {
    // Nothing has started: a stop while the box waits ends the process.
    end_on_stop_signals();
    seams.message_box(std::string(PRODUCT) + " is already open.", MB_ICONINFO);
    return 0;
  }
  // The lock's destructor gives it back on a failure too.
  const int code = seams.run(folder);
  instance.release();
  return code;
}

}  // namespace cw
