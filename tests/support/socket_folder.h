#pragma once
// A private folder for a test's Unix-domain sockets, removed with the object. A
// socket's whole path must fit the 108 bytes of its address, which a long TMPDIR
// leaves no room for: the folder is made there only when a socket path still fits,
// and otherwise under /tmp.
#include <filesystem>
#include <string_view>

namespace cw::fixture {

class SocketFolder {
 public:
  SocketFolder();
  ~SocketFolder();
  SocketFolder(const SocketFolder&) = delete;
  SocketFolder& operator=(const SocketFolder&) = delete;

  // The path of a socket named `name` (at most kLongestName bytes) in the folder.
  std::filesystem::path socket(std::string_view name) const;
  const std::filesystem::path& path() const { return path_; }

  static constexpr std::size_t kLongestName = 32;

 private:
  std::filesystem::path path_;
};

}  // namespace cw::fixture
