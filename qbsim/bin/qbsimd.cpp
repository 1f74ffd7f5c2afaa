// qbsimd <folder> <socket>: one simulated QuickBooks Desktop with the company file
// kept in <folder>, reached on the Unix-domain socket <socket>. Calls are served one
// at a time, in the order they arrive.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <map>
#include <vector>

#include "qbsim/processor.h"

namespace {

// The handler only sets this flag; the main loop tests it before each poll, so a command in
// progress is finished first.
volatile std::sig_atomic_t stopping = 0;
void stop(int) { stopping = 1; }

// Repeats until the whole text is out, since send may accept only part of it. False means the
// connection is unusable and the caller closes it.
bool send_all(int fd, const std::string& text) {
  std::size_t sent = 0;
  while (sent < text.size()) {
    const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: qbsimd <folder> <socket>\n";
    return 2;
  }
  std::signal(SIGTERM, stop);
  std::signal(SIGINT, stop);
  std::signal(SIGPIPE, SIG_IGN);
  try {
    cw::qbsim::Simulator simulator(argv[1]);
    const std::string path = argv[2];
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The >= keeps one byte for the terminating NUL, which the copy below includes.
    if (path.size() >= sizeof(address.sun_path)) throw cw::InvalidValue("the socket path is too long");
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    ::unlink(path.c_str());
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0 || ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listener, 16) != 0) {
      throw cw::IoError(std::string("cannot listen on the socket: ") + std::strerror(errno));
    }
    // Maps each connection to the bytes received that do not yet form a complete line.
    std::map<int, std::string> clients;
    while (!stopping) {
      // Rebuilt every round with the listener at index 0. A client accepted below is therefore
      // polled from the next round on.
      std::vector<pollfd> fds{{listener, POLLIN, 0}};
      for (const auto& [fd, buffer] : clients) fds.push_back({fd, POLLIN, 0});
      // The timeout bounds the wait to half a second when a signal lands just before poll and so
      // does not interrupt it.
      if (::poll(fds.data(), fds.size(), 500) < 0) {
        if (errno == EINTR) continue;
        break;
      }
      if (fds[0].revents & POLLIN) {
        const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) clients[client] = "";
      }
      for (std::size_t i = 1; i < fds.size(); ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        const int fd = fds[i].fd;
        char chunk[65536];
        const ssize_t n = ::recv(fd, chunk, sizeof(chunk), 0);
        bool open = n > 0;
        if (open) {
          std::string& buffer = clients[fd];
          buffer.append(chunk, static_cast<std::size_t>(n));
          std::size_t end;
          // One read may hold several commands or part of one. With "A\nB\nC" buffered, A and B
          // are answered in order and C waits for its newline.
          while (open && (end = buffer.find('\n')) != std::string::npos) {
            const std::string line = buffer.substr(0, end);
            buffer.erase(0, end + 1);
            cw::Json reply;
            try {
              reply = cw::qbsim::dispatch(simulator, cw::parse_json(line));
            } catch (const std::exception& error) {
              // A malformed or refused command gets an error reply and the connection stays open.
              reply = cw::Json{{"ok", false}, {"error", error.what()}};
            }
            open = send_all(fd, cw::dumps(reply) + "\n");
          }
        }
        // Erasing is fine here because the loop walks fds, not the map. An unfinished line is
        // dropped with its client.
        if (!open) {
          ::close(fd);
          clients.erase(fd);
        }
      }
    }
    for (const auto& [fd, buffer] : clients) ::close(fd);
    ::close(listener);
    ::unlink(path.c_str());
  } catch (const std::exception& error) {
    std::cerr << "qbsimd: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
