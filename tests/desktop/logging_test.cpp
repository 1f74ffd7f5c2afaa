// The desktop's log: the rotated file, what reaches it, the crash lines and the
// native crash record. What sets up process-wide state (the root's writer, the
// hooks, the fault handler) runs in a forked child, so each case starts clean.
#include "desktop/logging.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <vector>

#include <spdlog/pattern_formatter.h>

#include "desktop/rotating_file_sink.h"
#include "engine/core/errors.h"
#include "engine/core/hashing.h"
#include "engine/core/log.h"
#include "engine/core/threads.h"

namespace cw {
namespace {

namespace fs = std::filesystem;

// The constructor just picks a name, so the set-up under test has to make the folders itself. The
// parent reads the files after the child has ended.
class LogFolder : public ::testing::Test {
 protected:
  LogFolder() : root_(fs::temp_directory_path() / ("cw-log-" + random_hex(6))) {}
  ~LogFolder() override { fs::remove_all(root_); }

  // Gives an empty string for a file that is missing as well as for one that is empty.
  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The log's lines without their time stamps; each time stamp checked for its form.
  std::vector<std::string> messages(const fs::path& data_dir) const {
    std::vector<std::string> out;
    std::istringstream lines(read(log_path(data_dir)));
    // A "d" stands for a digit and any other character for itself: 24 characters in all, with the
    // space before the level.
    const std::string shape = "dddd-dd-dd dd:dd:dd,ddd ";
    for (std::string line; std::getline(lines, line);) {
      // A line must be longer than the stamp, so a stamp with no message fails too. A bad line is
      // reported and kept whole, and reading goes on.
      bool stamped = line.size() > shape.size();
      for (std::size_t pos = 0; stamped && pos < shape.size(); ++pos) {
        // isdigit is undefined for negative values, which a plain char from a damaged line could
        // have.
        stamped = shape[pos] == 'd' ? std::isdigit(static_cast<unsigned char>(line[pos])) != 0 : line[pos] == shape[pos];
      }
      EXPECT_TRUE(stamped) << line;
      out.push_back(stamped ? line.substr(shape.size()) : line);
    }
    return out;
  }

  // Runs `body` in a forked child and returns its wait status.
  static int in_child(const std::function<void()>& body) {
    // The child has a copy of the test's memory, and what it changes there is lost to the parent.
    // Results come back through the exit status and the files, so a test assertion inside the body
    // would go unnoticed.
    const pid_t child = ::fork();
    if (child == 0) {
      body();
      // _Exit flushes nothing, so the log is flushed by hand. It also skips destructors and exit
      // handlers, which keeps the child from deleting the folder the parent is about to read.
      flush_root_writers();
      std::_Exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
  }

  fs::path root_;
};

// Not inlined, so the throw has a frame of its own for the log to name. The message plays the part
// of client text, which must not reach the log.
[[gnu::noinline]] void fail_with_client_text() { throw InvalidValue("ACME Ltd paid 1234.56"); }

// How the frame that threw begins: its file where the build has line tables,
// else its function.
#if CW_LINE_TABLES
const std::string THROWN_AT = "logging_test.cpp:";
#else
const std::string THROWN_AT = "cw::(anonymous namespace)::fail_with_client_text";
#endif

TEST_F(LogFolder, SetupMakesTheFoldersAndTheApplicationsLinesReachTheFileUnchanged) {
  // Two levels are missing, so the set-up has to make parents too.
  const fs::path data_dir = root_ / "not" / "there";
  const int status = in_child([&] {
    setup_logging(data_dir);
    log_event(LogLevel::info, "cobblewhistle.app", "run_created", {{"run", LogId("20240301-0a1b2c3d")}, {"files", 2}});
    // This debug event and the library's info record below must both be dropped: six calls leave
    // four lines.
    log_event(LogLevel::debug, "cobblewhistle.app", "not_made");
    log_record({.name = "httplib", .level = LogLevel::info, .msg = "GET /statement.pdf"});
    // A library's warning keeps its level and logger name, but its text is replaced by
    // "library_event".
    log_record({.name = "httplib.error", .level = LogLevel::warn, .msg = "ACME Ltd"});
    try {
      fail_with_client_text();
    } catch (...) {
      // Of the exception, the type and the place of the throw are logged; its message is not.
      log_record({.name = "poppler", .level = LogLevel::err, .msg = "ACME Ltd",
                  .exc_info = log_exception_of(std::current_exception())});
    }
    component_logger("cobblewhistle.engine")->warn("reader_error reader=td");
  });
  // The log is read only if the child ended normally with 0; otherwise missing lines would hide
  // the real failure.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(fs::is_regular_file(native_crash_path(data_dir)));
  const std::vector<std::string> lines = messages(data_dir);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "INFO cobblewhistle.app run_created run=20240301-0a1b2c3d files=2");
  EXPECT_EQ(lines[1], "WARNING httplib.error library_event");
  EXPECT_TRUE(lines[2].starts_with("ERROR poppler library_event exc=InvalidValue at=" + THROWN_AT)) << lines[2];
  EXPECT_NE(lines[2].find("fail_with_client_text"), std::string::npos) << lines[2];
  EXPECT_EQ(lines[3], "WARNING cobblewhistle.engine reader_error reader=td");
  // Searches the raw file, so client text would be found anywhere in it, not just in the lines
  // compared above.
  EXPECT_EQ(read(log_path(data_dir)).find("ACME"), std::string::npos);

  // A second launch appends; an existing logs folder is used as it is.
  ASSERT_EQ(in_child([&] {
              setup_logging(data_dir);
              log_event(LogLevel::info, "sheafwright.desktop", "started");
            }),
            0);
  const std::vector<std::string> again = messages(data_dir);
  ASSERT_EQ(again.size(), 5u);
  EXPECT_EQ(again[4], "INFO sheafwright.desktop started");
}

TEST_F(LogFolder, AThreadThatThrowsWritesOneCrashLineAndTheProcessLives) {
  const int status = in_child([&] {
    setup_logging(root_);
    // An exception that leaves a plain std::thread ends the process, so the wrapper has to catch
    // and log it. The join puts the crash line ahead of the next event.
    spawn_thread(fail_with_client_text).join();
    log_event(LogLevel::info, "sheafwright.desktop", "still_here");
  });
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const std::vector<std::string> lines = messages(root_);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].starts_with("ERROR sheafwright.desktop crash type=InvalidValue at=" + THROWN_AT)) << lines[0];
  EXPECT_NE(lines[0].find("fail_with_client_text"), std::string::npos);
  EXPECT_EQ(lines[1], "INFO sheafwright.desktop still_here");
  EXPECT_EQ(read(log_path(root_)).find("ACME"), std::string::npos);
}

TEST_F(LogFolder, AnExceptionNothingCaughtOnTheMainThreadEndsTheProcessWithOne) {
  const int status = in_child([&] {
    setup_logging(root_);
    // Leaving a noexcept function, it reaches no handler.
    [&]() noexcept { fail_with_client_text(); }();
  });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  // The default for an uncaught exception is an abort signal. Here the process must write its line
  // and then exit with 1.
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::vector<std::string> lines = messages(root_);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].starts_with("ERROR sheafwright.desktop crash type=InvalidValue at=" + THROWN_AT)) << lines[0];
}

TEST_F(LogFolder, ANullDereferenceAppendsTheFaultAndItsFramesToTheNativeCrashFile) {
  fs::create_directories(root_ / "logs");
  // The earlier text shows that the crash file is opened for appending and not emptied at set-up.
  std::ofstream(native_crash_path(root_)) << "earlier crash\n";
  const int status = in_child([&] {
    setup_logging(root_);
    // The pointer is volatile so the compiler cannot assume it is null, and the target is volatile
    // so the write is not dropped. Without both, the fault might not happen.
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
  });
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  // After writing its record the handler must still let the process die of the original signal, so
  // the parent sees a crash and not an exit.
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  const std::string crash = read(native_crash_path(root_));
  EXPECT_TRUE(crash.starts_with("earlier crash\nFatal native fault: SIGSEGV")) << crash;
  // Frames are written as the binary's name and an address.
  EXPECT_NE(crash.find("desktop_tests:0x"), std::string::npos) << crash;
  // The log itself holds nothing of it.
  EXPECT_EQ(read(log_path(root_)), "");
}

// The search resumes one character further on, so overlapping matches count too: "aa" is found
// twice in "aaa".
std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST_F(LogFolder, AFaultRecordsTheStackOfEveryThread) {
  const int status = in_child([&] {
    setup_logging(root_);
    // Two threads that wait for ever, then a fault on this one.
    int ready[2];
    // Exit code 3 is no signal, so a failed pipe makes the check for SIGSEGV below fail instead of
    // passing unnoticed.
    if (::pipe(ready) != 0) std::_Exit(3);
    std::vector<std::thread> waiting;
    for (int index = 0; index < 2; ++index) {
      // Each thread reports with one byte that it is running and then sleeps. They are not joined:
      // the fault ends the process before the vector could be destroyed with live threads in it.
      waiting.emplace_back([&ready] {
        const char one = 1;
        (void)::write(ready[1], &one, 1);
        while (true) ::pause();
      });
    }
    char got = 0;
    // Each read blocks until a byte arrives, so both threads are running before the fault. Without
    // this wait the record could lack one of them.
    for (int index = 0; index < 2; ++index) (void)::read(ready[0], &got, 1);
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
  });
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  const std::string crash = read(native_crash_path(root_));
  EXPECT_TRUE(crash.starts_with("Fatal native fault: SIGSEGV")) << crash;
  // The faulting thread first, then the two others, each with its frames
  // (the logging set-up may add threads of its own).
  EXPECT_GE(count_of(crash, "\nThread "), 3u) << crash;
  // Each thread has to deliver its own stack; this text would mark one that failed to.
  EXPECT_EQ(count_of(crash, "did not answer"), 0u) << crash;
  EXPECT_GE(count_of(crash, "libc.so"), 3u) << crash;
}

// Uses at least 4 KiB of stack a level, so 8 MiB would last for about two thousand. The sum after
// the call keeps it from becoming a loop, and the volatile array keeps the frame from being
// optimised away.
[[gnu::noinline]] int exhaust(int depth) {
  volatile char frame[4096];
  frame[0] = static_cast<char>(depth);
  return depth >= 0 ? exhaust(depth + 1) + frame[0] : frame[0];
}

// A worker's stack exhausted (a page tree read a level a frame) left the crash file
// empty: the handler had no stack to run on.
TEST_F(LogFolder, AStackExhaustedOnAWorkerThreadLeavesItsCrashRecord) {
  const int status = in_child([&] {
    setup_logging(root_);
    // An alternate signal stack belongs to a single thread, so one set up for the main thread
    // would not serve this worker once its own stack is full.
    spawn_thread([] { (void)exhaust(0); }).join();
  });
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  const std::string crash = read(native_crash_path(root_));
  EXPECT_TRUE(crash.starts_with("Fatal native fault: SIGSEGV")) << crash;
  EXPECT_NE(crash.find("\nThread "), std::string::npos) << crash;
}

// The data and log folders followed the umask: 0755, and 0777 under umask 000.
TEST_F(LogFolder, TheDataAndLogFoldersAreOwnerOnlyWhateverTheUmask) {
  for (const mode_t mask : {mode_t{000}, mode_t{022}}) {
    SCOPED_TRACE(mask);
    // Static, so the lambda can use them without a capture; the child inherits the values set just
    // before the fork. Its umask call does not change the parent's mask.
    static mode_t mask_set;
    mask_set = mask;
    static fs::path fresh;
    // The number is written in decimal, so the octal mask 022 gives the folder "fresh-18".
    fresh = root_ / ("fresh-" + std::to_string(mask));
    const int status = in_child([] {
      ::umask(mask_set);
      setup_logging(fresh);
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    for (const fs::path& folder : {fresh, fresh / "logs"}) {
      // Of the nine permission bits exactly the owner's three must be set, which is 0700. The logs
      // folder is checked by itself, as it does not inherit the mode of its parent.
      EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all) << folder;
    }
  }
}

TEST_F(LogFolder, AFatalGlibErrorLeavesACrashRecord) {
  const int status = in_child([&] {
    setup_logging(root_);
    // g_error ends the process by a signal. Which one is left open, so the test asks just that a
    // signal ended it.
    g_error("a fatal library error");
  });
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  const std::string crash = read(native_crash_path(root_));
  EXPECT_TRUE(crash.starts_with("Fatal native fault: ")) << crash;
  EXPECT_NE(crash.find("\nThread "), std::string::npos) << crash;
  // The library's message could hold client text, so the record has the signal and the stacks but
  // not the message.
  EXPECT_EQ(crash.find("a fatal library error"), std::string::npos) << crash;
}

TEST_F(LogFolder, ACrashFileThatCannotBeOpenedLeavesTheLogWorking) {
  // A folder in the place of the file makes opening it fail even for root, which a permission bit
  // would not.
  fs::create_directories(native_crash_path(root_));
  const int status = in_child([&] {
    setup_logging(root_);
    log_event(LogLevel::info, "sheafwright.desktop", "started");
  });
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(messages(root_), std::vector<std::string>{"INFO sheafwright.desktop started"});
}

TEST_F(LogFolder, ALogThatCannotBeOpenedIsAnError) {
  // The same obstacle as for the crash file, but here the set-up must throw: without its log it
  // does not go on.
  fs::create_directories(log_path(root_));
  // A raw wait status keeps the exit code in its second byte, so exit 3 reads as 3 << 8, or 768.
  // If nothing were thrown, the child would end with 0.
  EXPECT_EQ(in_child([&] {
              try {
                setup_logging(root_);
              } catch (const IoError&) {
                std::_Exit(3);
              }
            }),
            3 << 8);
}

// The sink alone, writing bare messages, so sizes are exact.
class Rotation : public LogFolder {
 protected:
  // Hands the message straight to the sink, with no logger in between to filter or change it.
  void write(RotatingFileSink& sink, const std::string& message) {
    spdlog::details::log_msg line(spdlog::source_loc{}, "x", LogLevel::info, message);
    sink.log(line);
  }
  std::shared_ptr<RotatingFileSink> sink() {
    // The path is taken when the sink is made, so a test has to set path_ first.
    auto sink = std::make_shared<RotatingFileSink>(path_, MAX_BYTES, BACKUPS);
    // The pattern is the bare message and one line end, so a message of n characters takes n + 1
    // bytes.
    sink->set_formatter(std::make_unique<spdlog::pattern_formatter>("%v", spdlog::pattern_time_type::local, "\n"));
    return sink;
  }
  // The number is added after the full name, as in "sheafwright.log.1".
  fs::path generation(int number) const { return path_.string() + "." + std::to_string(number); }
  fs::path path_;
};

TEST_F(Rotation, ALineThatWouldReachTheLimitGoesToANewFile) {
  path_ = root_ / "sheafwright.log";
  // Rotation comes when present and line together reach MAX_BYTES: 1000 + (MAX_BYTES - 1000) is
  // the limit and rotates, one byte less stays. An empty file is not rotated, as that would push
  // out an old generation to save nothing.
  const struct {
    std::string what;
    std::size_t present;
    std::size_t line;  // with its line end
    bool rotates;
  } cases[] = {
      {"exactly the limit", 1000, MAX_BYTES - 1000, true},
      {"one byte less", 1000, MAX_BYTES - 1001, false},
      {"past the limit", MAX_BYTES - 10, 20, true},
      {"an empty file takes a line longer than the limit whole", 0, MAX_BYTES + 5, false},
  };
  for (const auto& example : cases) {
    SCOPED_TRACE(example.what);
    fs::remove_all(root_);
    fs::create_directories(root_);
    std::ofstream(path_, std::ios::binary) << std::string(example.present, 'o');
    // Each old file holds its own number, so the checks can tell where it moved to and which one
    // was lost.
    for (int number = 1; number <= 5; ++number) std::ofstream(generation(number)) << "g" << number;
    {
      // The inner scope destroys the sink, and so closes the file, before anything is read back.
      const auto file = sink();
      write(*file, std::string(example.line - 1, 'n'));
    }
    const std::string current = read(path_);
    const std::string kept = example.rotates ? std::string() : std::string(example.present, 'o');
    EXPECT_EQ(current, kept + std::string(example.line - 1, 'n') + "\n") << current.size();
    if (example.rotates) {
      EXPECT_EQ(read(generation(1)), std::string(example.present, 'o'));
      // Each generation moves up by one: g1 is now in file 2 and g4 in file 5, while g5 is gone.
      for (int number = 2; number <= 5; ++number) EXPECT_EQ(read(generation(number)), "g" + std::to_string(number - 1));
    } else {
      EXPECT_EQ(read(generation(1)), "g1");
      EXPECT_EQ(read(generation(5)), "g5");
    }
    EXPECT_FALSE(fs::exists(generation(6)));
    // The current file and five generations; a sixth generation or a leftover temporary file would
    // raise the count.
    EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 6);
  }
}

TEST_F(Rotation, GenerationsAppearOneByOneAndNeverPassFive) {
  path_ = root_ / "sheafwright.log";
  fs::create_directories(root_);
  const auto file = sink();
  // With its line end, half the limit is a little over half, so two lines cannot share a file.
  // Nine writes rotate eight times, and of the eight old files five remain.
  const std::string half(MAX_BYTES / 2, 'h');
  for (int line = 0; line < 9; ++line) write(*file, half);
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 6);
  EXPECT_EQ(read(path_), half + "\n");
  // The sink is still open here, so each line must reach the file without waiting for it to close.
  for (int number = 1; number <= 5; ++number) EXPECT_EQ(read(generation(number)), half + "\n");
}

}  // namespace
}  // namespace cw
