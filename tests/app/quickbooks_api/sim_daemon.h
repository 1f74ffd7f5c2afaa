#pragma once
// The simulator's daemon run as its own program on a company folder and a socket,
// stopped with the object.
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace cw::qb_api_test {

class Daemon {
 public:
  Daemon(std::filesystem::path folder, std::filesystem::path socket)
      : folder_(std::move(folder)), socket_(std::move(socket)) {
    std::filesystem::remove(socket_);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::execl(QBSIMD_PATH, QBSIMD_PATH, folder_.c_str(), socket_.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // Ready once it listens; the wait is for start-up, not a measure of anything.
    while (!listening()) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) != 0) {
        ADD_FAILURE() << "qbsimd exited";
        pid_ = -1;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  ~Daemon() { stop(); }
  void stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  // One control command through the qbsim program.
  void control(const std::string& command) {
    const std::string line = std::string(QBSIM_PATH) + " '" + socket_.string() + "' " + command + " '{}' > /dev/null";
    EXPECT_EQ(std::system(line.c_str()), 0) << line;
  }

 private:
  bool listening() const {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", socket_.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool accepted = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return accepted;
  }
  std::filesystem::path folder_;
  std::filesystem::path socket_;
  pid_t pid_ = -1;
};

}  // namespace cw::qb_api_test
