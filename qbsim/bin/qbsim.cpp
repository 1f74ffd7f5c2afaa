// qbsim <socket> <command> [json]: one control command to a running qbsimd, e.g.
//   qbsim /tmp/qb.sock open '{"file": "C:\\Books\\Maple.QBW"}'
//   qbsim /tmp/qb.sock fault '{"spec": {"fault": "error_status", "on": "add", "nth": 3}}'
//   qbsim /tmp/qb.sock dump
// Prints the answer as JSON; exits 1 when the daemon refuses the command.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <iostream>

#include "engine/core/errors.h"
#include "engine/core/json.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::cerr << "usage: qbsim <socket> <command> [json]\n";
    return 2;
  }
  try {
    cw::Json command = argc == 4 ? cw::parse_json(argv[3]) : cw::Json::object();
    if (!command.is_object()) throw cw::InvalidValue("the command's arguments are not a JSON object");
    command["command"] = argv[2];
    const std::string path = argv[1];
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path)) throw cw::InvalidValue("the socket path is too long");
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
      std::cerr << "qbsim: nobody is listening on the socket\n";
      return 1;
    }
    const std::string line = cw::dumps(cw::Json{{"control", command}}) + "\n";
    if (::send(fd, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size())) return 1;
    std::string reply;
    char chunk[65536];
    while (reply.find('\n') == std::string::npos) {
      const ssize_t n = ::recv(fd, chunk, sizeof(chunk), 0);
      if (n <= 0) break;
      reply.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    const cw::Json answer = cw::parse_json(reply.substr(0, reply.find('\n')));
    if (!answer.value("ok", false)) {
      std::cerr << "qbsim: " << answer.value("error", std::string("refused")) << "\n";
      return 1;
    }
    std::cout << cw::dumps(answer["result"], {.indent = 1}) << "\n";
  } catch (const std::exception& error) {
    std::cerr << "qbsim: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
