// The logging facade: the logger hierarchy, what the privacy filter lets
// through, and the frames an error carries into a line.
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/errors.h"
#include "engine/core/stack.h"
#include "engine/core/threads.h"
#include "tests/support/logger_lines.h"
#include "tests/support/root_log_capture.h"

namespace cw {
namespace {

using testing::RootCapture;

// The line a frame of this file is expected at.
int raise_line = 0;

// Throws a project error whose text holds an account number, so that the log tests can look for
// those digits in the output. Kept out of line so that it has a stack frame of its own for the
// frame checks to find.
[[gnu::noinline]] void raise_invalid_value() {
  // The throw must stay on the very next line. A line put between the two would make raise_line
  // differ from the line in the stack, and the first-frame check in the line-table build would
  // fail.
  raise_line = __LINE__ + 1;
  throw InvalidValue("the customer's account 123456789");
}

// Runs the body and returns whatever it threw, of any type, still alive after the handler has
// ended. A body that throws nothing gives null.
std::exception_ptr caught(const std::function<void()>& body) {
  try {
    body();
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

// A name belongs to the application when it is a prefix itself or a prefix followed by a dot. So
// "sheafwright." passes with nothing after the dot, "sheafwrightx" does not, and letter case
// counts.
TEST(IsAppLogger, ThePrefixesAndTheirChildrenOnly) {
  const struct {
    std::string name;
    bool app;
  } cases[] = {
      {"sheafwright", true},        {"sheafwright.desktop", true}, {"cobblewhistle", true},
      {"cobblewhistle.engine", true}, {"sheafwrightx", false},     {"cobblewhistles.app", false},
      {"Sheafwright", false},       {"COBBLEWHISTLE.app", false},  {"", false},
      {"httplib", false},           {"poppler", false},            {"sheafwright.", true},
  };
  for (const auto& example : cases) EXPECT_EQ(is_app_logger(example.name), example.app) << example.name;
}

TEST(LogHierarchy, EachLoggerTakesItsNearestAncestorsLevel) {
  set_logger_level("test_tree", LogLevel::err);
  set_logger_level("test_tree.a.b", LogLevel::debug);
  // This logger has no level of its own, so it starts with the debug of test_tree.a.b. It is made
  // before the levels are taken away below, to show that an existing logger is updated too.
  const auto made_before = component_logger("test_tree.a.b.c");
  const struct {
    std::string name;
    LogLevel level;
  } cases[] = {
      {"test_tree", LogLevel::err},        {"test_tree.a", LogLevel::err},
      {"test_tree.a.b", LogLevel::debug},  {"test_tree.a.b.c", LogLevel::debug},
      {"test_tree_other", LogLevel::warn},  // not below test_tree: the root's
      {"cobblewhistle.engine", LogLevel::info}, {"sheafwright.desktop", LogLevel::info},
      {"", LogLevel::warn},
  };
  for (const auto& example : cases) EXPECT_EQ(effective_level(example.name), example.level) << example.name;
  // A logger made before a level changed follows it.
  EXPECT_EQ(made_before->level(), LogLevel::debug);
  // Passing nullopt removes a logger's own level, and the nearest ancestor that still has one
  // decides: first err from test_tree, then the root's warn. It also leaves no test_tree levels
  // behind for tests that run later in the process.
  set_logger_level("test_tree.a.b", std::nullopt);
  EXPECT_EQ(made_before->level(), LogLevel::err);
  set_logger_level("test_tree", std::nullopt);
  EXPECT_EQ(made_before->level(), LogLevel::warn);
}

// Application records keep their message and arguments. Records of other loggers are dropped below
// WARNING and otherwise reduced to "library_event". In both, an exception adds its type and frames
// but never its text.
TEST(PrivacyFilter, WhatReachesTheLineForEachKindOfRecord) {
  const std::exception_ptr own = caught(raise_invalid_value);
  // A standard exception, unlike the project's own errors, carries no stack. It is logged as
  // IndexError with nothing after "at=".
  const std::exception_ptr other = caught([] { throw std::out_of_range("row 17 of statement.pdf"); });
  const std::string frames = frames_text(log_exception_of(own).stack.get());
  // With empty frames the expected lines would end in a bare "at=" and would match a record whose
  // stack had been lost.
  ASSERT_FALSE(frames.empty());
  const struct {
    std::string what;
    LogRecord record;
    std::optional<std::string> line;  // the message written; none: not written
  } cases[] = {
      {"application, template and arguments",
       {.name = "cobblewhistle.app", .level = LogLevel::info, .msg = "run_created run=%s files=%s", .args = {"R1", "3"}},
       "run_created run=R1 files=3"},
      {"application, with an exception",
       {.name = "cobblewhistle.app", .level = LogLevel::err, .msg = "failed run=%s", .args = {"R1"},
        .exc_info = log_exception_of(own)},
       "failed run=R1 exc=InvalidValue at=" + frames},
      {"library below WARNING", {.name = "httplib", .level = LogLevel::info, .msg = "GET /statement.pdf"}, std::nullopt},
      {"library WARNING", {.name = "httplib", .level = LogLevel::warn, .msg = "GET /statement.pdf"}, "library_event"},
      {"library ERROR with an exception",
       {.name = "poppler", .level = LogLevel::err, .msg = "bad %s", .args = {"ACME Ltd"}, .exc_info = log_exception_of(own)},
       "library_event exc=InvalidValue at=" + frames},
      {"an exception of another type has no frames",
       {.name = "cobblewhistle.app", .level = LogLevel::err, .msg = "failed", .exc_info = log_exception_of(other)},
       "failed exc=IndexError at="},
      {"exception information without a type",
       {.name = "cobblewhistle.app", .level = LogLevel::err, .msg = "failed", .exc_info = LogException{},
        .exc_text = "Traceback: secret"},
       "failed"},
      {"a stack text is dropped",
       {.name = "sheafwright.desktop", .level = LogLevel::warn, .msg = "slow", .stack_info = "at secret.cpp"},
       "slow"},
      {"a percent sign in an argument stays",
       {.name = "cobblewhistle.app", .level = LogLevel::err, .msg = "rate=%s", .args = {"5%s"},
        .exc_info = log_exception_of(other)},
       "rate=5%s exc=IndexError at="},
  };
  for (const auto& example : cases) {
    SCOPED_TRACE(example.what);
    // The filter rewrites the record it is given, so it works on a copy and the table entry stays
    // available for the name and level checks.
    LogRecord record = example.record;
    const bool written = PrivacyFilter().filter(record);
    ASSERT_EQ(written, example.line.has_value());
    if (!written) continue;
    // The message is rendered only after filtering. The argument "5%s" must therefore come out as
    // it went in, even though the exception part has been added to the same record.
    EXPECT_EQ(rendered_message(record), *example.line);
    // What the exception contributes is already in the message by now. Any of these fields left
    // set could still carry the original text into the output.
    EXPECT_FALSE(record.exc_info || record.exc_text || record.stack_info);
    EXPECT_EQ(record.name, example.record.name);
    EXPECT_EQ(record.level, example.record.level);
  }
}

// Five records are logged and four lines expected, since the library's INFO record is not written.
// Each line ends in its single newline, however many frames it carries.
TEST(LogWriting, ALibraryErrorWithAnExceptionIsOneLine) {
  const RootCapture capture;
  const std::exception_ptr own = caught(raise_invalid_value);
  log_record({.name = "poppler", .level = LogLevel::info, .msg = "not made"});
  log_record({.name = "poppler", .level = LogLevel::err, .msg = "page %s", .args = {"ACME"}, .exc_info = log_exception_of(own)});
  // The id contains "%s" and has to appear literally, so field values must not be read as a
  // format. The same goes for the bare percent sign in "100% done" below.
  log_event(LogLevel::info, "cobblewhistle.app", "run_created", {{"run", LogId("20240101-ab%s")}, {"files", 2}});
  log_event(LogLevel::warn, "cobblewhistle.engine", "engine_error", {{"reader", LogId("td")}}, own);
  component_logger("cobblewhistle.workspace")->info("100% done");
  const std::vector<std::string> lines = capture.lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(std::count(lines[0].begin(), lines[0].end(), '\n'), 1);
  EXPECT_TRUE(lines[0].ends_with("\n"));
  const std::vector<std::string> tails = capture.tails();
  const std::string frames = frames_text(log_exception_of(own).stack.get());
  EXPECT_EQ(tails[0], "ERROR poppler library_event exc=InvalidValue at=" + frames);
  EXPECT_EQ(tails[1], "INFO cobblewhistle.app run_created run=20240101-ab%s files=2");
  EXPECT_EQ(tails[2], "WARNING cobblewhistle.engine engine_error reader=td exc=InvalidValue at=" + frames);
  EXPECT_EQ(tails[3], "INFO cobblewhistle.workspace 100% done");
  // The digits come from the text of the exception logged twice above; only its type and frames
  // may show.
  for (const std::string& line : lines) EXPECT_EQ(line.find("123456789"), std::string::npos) << line;
}

TEST(LogWriting, TheTimeIsLocalWithMillisecondsAfterAComma) {
  const RootCapture capture;
  log_event(LogLevel::warn, "sheafwright.desktop", "probe");
  ASSERT_EQ(capture.lines().size(), 1u);
  const std::string line = capture.lines()[0];
  const std::string shape = "dddd-dd-dd dd:dd:dd,ddd ";
  // Guards the loop below, which indexes the line at each position of the shape.
  ASSERT_GT(line.size(), shape.size());
  for (std::size_t pos = 0; pos < shape.size(); ++pos) {
    if (shape[pos] == 'd') {
      // isdigit is undefined for negative values other than EOF, which a plain char can hold,
      // hence the cast.
      EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(line[pos]))) << line;
    } else {
      EXPECT_EQ(line[pos], shape[pos]) << line;
    }
  }
}

// A test's capture comes and goes while a worker thread goes on logging: the worker
// never writes through a writer that has gone, and a capture hears its own logger only.
TEST(LogWriting, WritersAttachedAndDetachedWhileAnotherThreadLogs) {
  std::atomic<bool> stop = false;
  std::thread worker([&stop] {
    while (!stop) log_event(LogLevel::info, "cobblewhistle.intake", "tick");
  });
  for (int round = 0; round < 200; ++round) {
    // Both captures attach here and detach at the end of each round, while the worker is still
    // logging.
    const testing::LoggerLines heard("cobblewhistle.intake");
    const testing::LoggerLines other("cobblewhistle.app");
    while (heard.lines().empty()) std::this_thread::yield();
    EXPECT_EQ(heard.lines().front(), "tick");
    EXPECT_TRUE(other.lines().empty());
  }
  // The flag has to be set before the join, or the join would wait forever. The worker must be
  // finished before the next capture attaches, or its ticks would mix with the one line expected
  // there.
  stop = true;
  worker.join();
  const testing::LoggerLines after("cobblewhistle.intake");
  log_event(LogLevel::info, "cobblewhistle.intake", "alone", {{"n", 1}});
  log_event(LogLevel::debug, "cobblewhistle.intake", "below its level");
  EXPECT_EQ(after.lines(), std::vector<std::string>{"alone n=1"});
}

TEST(ErrorFrames, TheFrameThatRaisedComesFirst) {
  const std::exception_ptr own = caught(raise_invalid_value);
  const std::string frames = frames_text(log_exception_of(own).stack.get());
  // Frames are joined by " < " with the innermost first. If there is only one frame, find returns
  // npos and substr takes the whole text.
  const std::string first = frames.substr(0, frames.find(" < "));
  const std::string function = "cw::(anonymous namespace)::raise_invalid_value";
#if CW_LINE_TABLES
  // The line table names the function with or without its scopes.
  EXPECT_TRUE(first.starts_with("log_test.cpp:" + std::to_string(raise_line) + ":")) << frames;
  EXPECT_TRUE(first.ends_with(":raise_invalid_value") || first.ends_with(":" + function)) << frames;
  // Its callers follow, this test among them.
  EXPECT_NE(frames.find("log_test.cpp:"), frames.rfind("log_test.cpp:")) << frames;
#else
  // Without a line table a frame is its function alone.
  EXPECT_EQ(first, function) << frames;
  EXPECT_EQ(frames.find(":0:"), std::string::npos) << frames;
  EXPECT_NE(frames.find("ErrorFrames_TheFrameThatRaisedComesFirst_Test::TestBody"), std::string::npos) << frames;
#endif
  EXPECT_EQ(frames_text(nullptr), "");
}

// An entry drops the file's directories, the argument list and a trailing const:
// "/src/engine/a.cpp", 12 and "cw::inner(int, char)" give "a.cpp:12:cw::inner". The parentheses of
// "(anonymous namespace)" are not an argument list and stay, as do template arguments.
TEST(ErrorFrames, EachFrameAsItsFileLineAndFunction) {
  const struct {
    std::string file;
    unsigned line;
    std::string function;
    std::string module;
    std::string entry;
  } cases[] = {
      {"/src/engine/a.cpp", 12, "cw::inner(int, char)", "/bin/cobblewhistle", "a.cpp:12:cw::inner"},
      {"a.cpp", 3, "cw::(anonymous namespace)::inner(int)", "", "a.cpp:3:cw::(anonymous namespace)::inner"},
      {"a.cpp", 3, "cw::(anonymous namespace)::Reader::read() const", "",
       "a.cpp:3:cw::(anonymous namespace)::Reader::read"},
      {"b.h", 40, "std::vector<std::pair<int, int> >::push_back(std::pair<int, int>&&)", "",
       "b.h:40:std::vector<std::pair<int, int> >::push_back"},
      // No line table: no file and no line.
      {"", 0, "cw::(anonymous namespace)::inner(int)", "/bin/cobblewhistle", "cw::(anonymous namespace)::inner"},
      {"", 0, "main", "/bin/cobblewhistle", "main"},
      // Nor a name: the module.
      {"", 0, "", "/lib64/ld-linux-x86-64.so.2", "ld-linux-x86-64.so.2"},
  };
  for (const auto& example : cases) {
    EXPECT_EQ(frame_entry(example.file, example.line, example.function, example.module), example.entry)
        << example.function;
  }
}

TEST(ErrorCause, TheExceptionBeingHandledWhenMade) {
  // Rethrows the error to reach its cause and returns the cause's logged type, or an empty string
  // if it has none. The pointer must not be null, and only Error is handled; another type would
  // leave the lambda.
  const auto cause_type = [](const std::exception_ptr& error) -> std::string {
    try {
      std::rethrow_exception(error);
    } catch (const Error& made) {
      if (!made.cause()) return "";
      return log_exception_of(made.cause()).type;
    }
  };
  EXPECT_EQ(cause_type(caught([] { throw IoError("x"); })), "");
  // Callers ask for a nested cause this way; an error without one must pass.
  EXPECT_NO_THROW(std::rethrow_if_nested(IoError("x")));
  // throw_with_nested throws a type derived from IoError, so it is still caught as an Error, and
  // its cause is the out_of_range being handled.
  EXPECT_EQ(cause_type(caught([] {
              try {
                throw std::out_of_range("x");
              } catch (...) {
                std::throw_with_nested(IoError("y"));
              }
            })),
            "IndexError");
  // A plain throw inside a handler records the cause as well, with no nesting call.
  EXPECT_EQ(cause_type(caught([] {
              try {
                raise_invalid_value();
              } catch (...) {
                throw NotFound("z");
              }
            })),
            "InvalidValue");
}

// Kept out of line so that its name appears among the frames of the crash line.
[[gnu::noinline]] void thread_body_fails() { throw InvalidValue("client ACME Ltd"); }

TEST(SpawnThread, AnExceptionLeavingTheThreadIsOneCrashLine) {
  const RootCapture capture;
  // Joining first makes sure the thread has ended before the capture is read. An exception leaving
  // a plain std::thread would end the whole process instead.
  spawn_thread(thread_body_fails).join();
  const std::vector<std::string> tails = capture.tails();
  ASSERT_EQ(tails.size(), 1u);
#if CW_LINE_TABLES
  EXPECT_TRUE(tails[0].starts_with("ERROR sheafwright.desktop crash type=InvalidValue at=log_test.cpp:")) << tails[0];
#else
  EXPECT_TRUE(tails[0].starts_with("ERROR sheafwright.desktop crash type=InvalidValue at=cw::(anonymous namespace)::"))
      << tails[0];
#endif
  EXPECT_NE(tails[0].find("thread_body_fails"), std::string::npos) << tails[0];
  EXPECT_EQ(tails[0].find("ACME"), std::string::npos);
}

}  // namespace
}  // namespace cw
