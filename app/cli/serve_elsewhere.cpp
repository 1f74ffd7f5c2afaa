// `cobblewhistle serve` in the command-line program: the service is linked into
// cobblewhistle_serve beside it, which this process becomes. The command line never
// links the HTTP transport, so `run` never pays for loading it and starting TLS.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "app/cli/cli.h"
#include "engine/core/modules.h"

namespace cw {

int serve_command(std::ostream& out, std::ostream& err) {
  std::error_code error;
  const std::string server = beside_program("cobblewhistle_serve", error).string();
  if (error) {
    err << "the service could not be started: this program cannot be found: " << error.message() << "\n";
    return 1;
  }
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
