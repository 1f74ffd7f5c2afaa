/*
 * Makes a uniquely named folder short enough in path to hold sockets, and deletes it on
 * destruction. The constructor picks the parent by length, and socket() refuses names longer than
 * that choice allowed for.
 */
#include "tests/support/socket_folder.h"

#include <stdlib.h>
#include <sys/un.h>

#include <stdexcept>
#include <string>

namespace cw::fixture {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTemplate = "cw-sock-XXXXXX";

// Whether a socket in a folder made under `parent` fits the address.
bool fits_under(const fs::path& parent) {
  const std::size_t longest = parent.string().size() + 1 + kTemplate.size() + 1 + SocketFolder::kLongestName;
  // Strictly less, to leave a byte for the closing NUL: slashes, template and name take 48 bytes,
  // so with 108 a parent of 59 fits and one of 60 does not.
  return longest < sizeof(sockaddr_un{}.sun_path);
}

fs::path parent_folder() {
  std::error_code error;
  const fs::path temp = fs::temp_directory_path(error);
  if (!error && fits_under(temp)) return temp;
  return "/tmp";
}

}  // namespace

SocketFolder::SocketFolder() {
  // mkdtemp writes the chosen name over the X's, so it needs a writable string.
  std::string pattern = (parent_folder() / std::string(kTemplate)).string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a folder for test sockets");
  path_ = pattern;
}

SocketFolder::~SocketFolder() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

fs::path SocketFolder::socket(std::string_view name) const {
  if (name.size() > kLongestName) throw std::invalid_argument("a test socket's name is too long");
  return path_ / std::string(name);
}

}  // namespace cw::fixture
