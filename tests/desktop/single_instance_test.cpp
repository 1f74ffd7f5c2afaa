// The lock file: held by one process at a time, given back by the kernel when
// its holder dies, and refused to a second holder inside one process.
#include "desktop/single_instance.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/hashing.h"

namespace cw {
namespace {

namespace fs = std::filesystem;

class SingleInstanceTest : public ::testing::Test {
 protected:
  SingleInstanceTest() : root_(fs::temp_directory_path() / ("cw-single-" + random_hex(6))) {
    fs::create_directories(root_);
  }
  ~SingleInstanceTest() override { fs::remove_all(root_); }
  fs::path lock() const { return root_ / std::string(LOCK_NAME); }

  fs::path root_;
};

TEST_F(SingleInstanceTest, AnotherProcessHoldsItUntilItDies) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    SingleInstance held(lock());
    const char answer = held.acquire() ? 'y' : 'n';
    (void)!::write(ready[1], &answer, 1);
    ::pause();
    std::_Exit(0);
  }
  char answer = 0;
  ASSERT_EQ(::read(ready[0], &answer, 1), 1);
  EXPECT_EQ(answer, 'y');
  SingleInstance second(lock());
  EXPECT_FALSE(second.acquire());
  EXPECT_FALSE(second.held());
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_TRUE(second.acquire());
  EXPECT_TRUE(second.held());
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST_F(SingleInstanceTest, ASecondAcquireInOneProcessIsRefusedAndTheFirstStaysHeld) {
  SingleInstance first(lock());
  ASSERT_TRUE(first.acquire());
  EXPECT_FALSE(first.acquire());
  EXPECT_TRUE(first.held());
  SingleInstance other(lock());
  EXPECT_FALSE(other.acquire());
  first.release();
  first.release();
  EXPECT_FALSE(first.held());
  EXPECT_TRUE(other.acquire());
}

TEST_F(SingleInstanceTest, ALockFileThatCannotBeOpenedNeverStopsAStart) {
  SingleInstance nowhere(root_ / "missing" / "folder" / std::string(LOCK_NAME));
  EXPECT_TRUE(nowhere.acquire());
  EXPECT_FALSE(nowhere.held());
  nowhere.release();
}

TEST_F(SingleInstanceTest, TheLockIsNotInheritedAcrossExec) {
  SingleInstance held(lock());
  ASSERT_TRUE(held.acquire());
  // A child that runs another program while the holder lives: the program finds
  // no descriptor of the lock file among its own.
  const pid_t child = ::fork();
  if (child == 0) {
    const std::string script = "ls -l /proc/self/fd | grep -q '" + std::string(LOCK_NAME) + "' && exit 1; exit 0";
    ::execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
    std::_Exit(2);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace cw
