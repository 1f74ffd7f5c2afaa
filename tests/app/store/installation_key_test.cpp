/*
 * These tests run installation_key against temporary folders and then look at the key file itself:
 * its size, mode and bytes. They cover creation, later reads, refusal of a malformed file, a
 * folder in the file's place, and callers racing to be first.
 */
#include "app/store/installation_key.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <thread>

#include "store_test_support.h"

namespace cw {
namespace {

namespace fs = std::filesystem;

// The stream closes when the function returns, so the bytes are in the file before the test goes
// on; binary mode keeps them as given.
void write_bytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

TEST(InstallationKey, FirstCallCreatesAnOwnerOnlyKeyThatLaterCallsRead) {
  testing::TempDir temp;
  // The test creates neither a nor b, so the call has to make the folders as well as the key.
  const fs::path data = temp.path() / "a" / "b";
  const Bytes key = installation_key(data);
  EXPECT_EQ(key.size(), 32u);
  EXPECT_EQ(fs::file_size(data / "installation.key"), 32u);
  EXPECT_EQ(read_file(data / "installation.key"), std::string(key.begin(), key.end()));
  struct stat info {};
  ASSERT_EQ(::stat((data / "installation.key").c_str(), &info), 0);
  // The mask drops the file type bits, leaving the permissions: read and write for the owner,
  // nothing for others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(installation_key(data), key);
  // Removing the file draws a new key.
  fs::remove(data / "installation.key");
  const Bytes fresh = installation_key(data);
  EXPECT_EQ(fresh.size(), 32u);
  EXPECT_NE(fresh, key);
}

TEST(InstallationKey, AWrongLengthIsRefusedWithoutItsBytesAndNeverRepaired) {
  // 31 and 33 sit on either side of the valid length of 32, and 0 is an empty file.
  for (const std::size_t length : {std::size_t{0}, std::size_t{31}, std::size_t{33}, std::size_t{4096}}) {
    SCOPED_TRACE(length);
    testing::TempDir temp;
    const std::string content(length, 'Q');
    write_bytes(temp.path() / "installation.key", content);
    try {
      installation_key(temp.path());
      // This records a failure without throwing, so the content check below still runs.
      ADD_FAILURE() << "accepted";
    } catch (const InstallKeyError& refusal) {
      EXPECT_EQ(std::string(refusal.what()), "installation.key in the data directory is not a valid key");
    }
    EXPECT_EQ(read_file(temp.path() / "installation.key"), content);
  }
}

TEST(InstallationKey, AFolderInItsPlaceIsAFileSystemError) {
  testing::TempDir temp;
  fs::create_directory(temp.path() / "installation.key");
  EXPECT_THROW(installation_key(temp.path()), IoError);
}

TEST(InstallationKey, ConcurrentFirstCallsDrawOneKey) {
  testing::TempDir temp;
  constexpr int kCallers = 8;
  // One slot per thread, sized up front, so the threads write separate elements and need no lock.
  std::vector<std::optional<Bytes>> keys(kCallers);
  std::vector<std::thread> callers;
  for (int caller = 0; caller < kCallers; ++caller) {
    // The loop variable is captured by value because it changes while the threads run.
    callers.emplace_back([&, caller] {
      try {
        keys[caller] = installation_key(temp.path());
      } catch (const InstallKeyError&) {
        // Read before the creator's bytes were in: allowed.
      }
    });
  }
  for (auto& caller : callers) caller.join();
  const Bytes stored = installation_key(temp.path());
  for (const auto& key : keys) {
    if (key) { EXPECT_EQ(*key, stored); }
  }
}

}  // namespace
}  // namespace cw
