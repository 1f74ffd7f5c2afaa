// `cobblewhistle serve` in the command-line program: the service is linked into
// cobblewhistle_serve beside it, which this process becomes. The command line never
// links the HTTP transport, so `run` never pays for loading it and starting TLS.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/cli/cli.h"

namespace cw {

int serve_command(std::ostream& out, std::ostream& err) {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    err << "the service could not be started: this program cannot be found: " << error.message() << "\n";
    return 1;
  }
  const std::string server = (program.parent_path() / "cobblewhistle_serve").string();
  std::string command = "serve";
  char* const argv[] = {const_cast<char*>(server.c_str()), command.data(), nullptr};
  out.flush();
  err.flush();
  // The same process, its environment and its standard streams carried over.
  ::execv(server.c_str(), argv);
  err << "the service could not be started: " << server << ": " << std::strerror(errno) << "\n";
  return 1;
}

}  // namespace cw
