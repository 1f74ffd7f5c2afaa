// The start-up over fake seams. Each start sets up the process's logging, so
// each runs in a forked child whose exit code and files tell what happened.
#include "desktop/start.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "desktop/logging.h"
#include "desktop/single_instance.h"
#include "desktop/window.h"
#include "engine/core/errors.h"
#include "engine/core/hashing.h"

namespace cw {
namespace {

namespace fs = std::filesystem;

// A file that does not exist reads as "": the failed stream inserts nothing and throws nothing, so
// a missing log or notes file shows up as a mismatch.
std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Parent and child share no memory after the fork, so what happened in the child comes back
// through files under root_ and through its exit code.
class StartTest : public ::testing::Test {
 protected:
  StartTest() : root_(fs::temp_directory_path() / ("cw-start-" + random_hex(6))) {
    fs::create_directories(root_);
  }
  // Runs in the parent alone: the child ends through std::_Exit, which calls no destructors, so it
  // does not delete the folder the parent still has to read.
  ~StartTest() override { fs::remove_all(root_); }

  // Must be the folder that desktop_main derives from the XDG_DATA_HOME set in start(). The
  // fixture does not create it, so a test that takes the lock beforehand has to.
  fs::path folder() const { return root_ / "share" / "Sheafwright"; }
  fs::path lock() const { return folder() / std::string(LOCK_NAME); }
  // Notes the seams leave for the test.
  void note(const std::string& text) const { std::ofstream(root_ / "notes", std::ios::app) << text << "\n"; }
  std::string notes() const { return read_text(root_ / "notes"); }

  // desktop_main in a child with this test's data folder; its exit code.
  int start(const std::vector<std::string>& args, const MainSeams& seams) const {
    const pid_t child = ::fork();
    if (child == 0) {
      ::unsetenv("LOCALAPPDATA");
      ::setenv("XDG_DATA_HOME", (root_ / "share").c_str(), 1);
      int code = 0;
      // An exception must not leave the child's branch, or the forked copy of the test program
      // would carry on as a second test run. Its type goes into the notes and the exit code
      // becomes 1.
      try {
        code = desktop_main(args, seams);
      } catch (const std::exception& error) {
        note(std::string("escaped ") + std::string(exception_type_name(error)));
        code = 1;
      }
      // Whether the lock is free once the start-up is over.
      SingleInstance after(lock());
      note(after.acquire() ? "lock free" : "lock held");
      // No stream is flushed here. The notes are already in their file, because each one is
      // written through a temporary stream that closes at the end of its statement.
      std::_Exit(code);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal gives -1, which no ordinary exit code can equal, as those lie
    // between 0 and 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  MainSeams noting_seams() const {
    return MainSeams{.run =
                         [this](const fs::path& folder) {
                           // The probe is a second holder of the same file, so its refusal shows
                           // that the lock is taken while run is going.
                           SingleInstance other(lock());
                           note(other.acquire() ? "run without the lock" : "run with the lock");
                           return 0;
                         },
                     .self_test =
                         [this](const fs::path& folder) {
                           note("self-test in " + folder.filename().string());
                           // Differs from the 0 of run and the 1 of an escaped exception, so an
                           // exit code of 7 can be traced to this seam.
                           return 7;
                         },
                     .message_box =
                         [this](std::string_view text, int icon) {
                           note("box " + std::to_string(icon) + " " + std::string(text));
                         }};
  }

  fs::path root_;
};

TEST(WantsSelfTest, OnlyTheExactSwitchAfterTheProgramsName) {
  const struct {
    std::vector<std::string> args;
    bool wanted;
  } cases[] = {
      {{"sheafwright", "--self-test"}, true},
      {{"sheafwright", "a", "--self-test"}, true},
      {{"sheafwright", "--self-test=1"}, false},
      {{"sheafwright", "--SELF-TEST"}, false},
      {{"--self-test"}, false},
      {{}, false},
  };
  // The first argument counts as the program's name, so the switch standing there alone is not
  // wanted, and an empty list gives false.
  for (const auto& example : cases) {
    EXPECT_EQ(wants_self_test(example.args), example.wanted) << ::testing::PrintToString(example.args);
  }
}

TEST_F(StartTest, TheSwitchAsThirdArgumentRunsTheSelfTestWithoutTheLock) {
  fs::create_directories(folder());
  // The folder has to exist first: where a lock file cannot be opened, acquire() answers true but
  // holds nothing, and there would be no open copy to meet.
  SingleInstance open_copy(lock());
  ASSERT_TRUE(open_copy.acquire());
  EXPECT_EQ(start({"sheafwright", "x", "--self-test"}, noting_seams()), 7);
  EXPECT_EQ(notes(), "self-test in Sheafwright\nlock held\n");
  const std::string log = read_text(log_path(folder()));
  EXPECT_NE(log.find(" INFO sheafwright.desktop start version=0.1.2 build=dev built=dev compiled=False\n"),
            std::string::npos)
      << log;
}

TEST_F(StartTest, ASwitchWithAValueGoesOnToTheWindowUnderTheLock) {
  EXPECT_EQ(start({"sheafwright", "--self-test=1"}, noting_seams()), 0);
  EXPECT_EQ(notes(), "run with the lock\nlock free\n");
}

TEST_F(StartTest, ASecondStartShowsTheBoxAndEndsWithZero) {
  fs::create_directories(folder());
  SingleInstance open_copy(lock());
  ASSERT_TRUE(open_copy.acquire());
  EXPECT_EQ(start({"sheafwright"}, noting_seams()), 0);
  // There is no line from run, so the start ended at the box. The lock still held afterwards is
  // the parent's own.
  EXPECT_EQ(notes(), "box 64 Sheafwright is already open.\nlock held\n");
  // Its own start line is in the shared log.
  EXPECT_NE(read_text(log_path(folder())).find("start version="), std::string::npos);
}

TEST_F(StartTest, AFailureInRunReleasesTheLockBeforeItPassesOn) {
  MainSeams seams = noting_seams();
  seams.run = [](const fs::path&) -> int { throw InvalidValue("QZ_RETENTION must be on_close, 7_days or 30_days"); };
  EXPECT_EQ(start({"sheafwright"}, seams), 1);
  EXPECT_EQ(notes(), "escaped InvalidValue\nlock free\n");
}

TEST(DataDir, TheServicesFolderUnderThePerUserDataFolder) {
  // Copies the value, because a later setenv may invalidate the pointer from getenv, and keeps an
  // unset variable (nullopt) apart from an empty one.
  const auto keep = [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    return value == nullptr ? std::nullopt : std::optional<std::string>(value);
  };
  const auto local = keep("LOCALAPPDATA");
  const auto xdg = keep("XDG_DATA_HOME");
  const auto home = keep("HOME");
  const struct {
    std::optional<std::string> local;
    std::optional<std::string> xdg;
    fs::path expected;
  } cases[] = {
      {"/srv/local", "/srv/xdg", "/srv/local/Sheafwright"},
      {"", "/srv/xdg", "/srv/xdg/Sheafwright"},
      {std::nullopt, "", "/home/someone/.local/share/Sheafwright"},
  };
  ::setenv("HOME", "/home/someone", 1);
  for (const auto& example : cases) {
    // An empty variable is passed over like an unset one: "" for the first falls to the second,
    // and "" for the second falls to HOME.
    if (example.local) ::setenv("LOCALAPPDATA", example.local->c_str(), 1); else ::unsetenv("LOCALAPPDATA");
    if (example.xdg) ::setenv("XDG_DATA_HOME", example.xdg->c_str(), 1); else ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(data_dir(), example.expected);
  }
  const auto restore = [](const char* name, const std::optional<std::string>& value) {
    if (value) ::setenv(name, value->c_str(), 1); else ::unsetenv(name);
  };
  // These cases change the environment of the test process itself, not of a child, so later tests
  // would see the made-up folders without this.
  restore("LOCALAPPDATA", local);
  restore("XDG_DATA_HOME", xdg);
  restore("HOME", home);
}

}  // namespace
}  // namespace cw
