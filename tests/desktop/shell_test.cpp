// `run` over fake seams: a clock that moves only when slept on, a server whose
// start and end the test decides, a window that runs a script instead of an
// event loop, and message boxes and log lines recorded in one sequence.
#include "desktop/shell.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>

#include <spdlog/sinks/base_sink.h>

#include "desktop/logging.h"
#include "engine/core/hashing.h"
#include "engine/core/log.h"

namespace cw {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The log lines and the boxes, in the order they happened.
struct Events {
  std::mutex mutex;
  std::vector<std::string> seen;
  // Takes its own lock because lines come both from the log sink and straight from the fakes. One
  // list for both is what lets a test check that a log line came before a box.
  void add(std::string event) {
    std::lock_guard hold(mutex);
    seen.push_back(std::move(event));
  }
};

// Records the bare message, without the time or level a formatted line would have, so tests can
// compare whole strings.
class EventSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  explicit EventSink(Events& events) : events_(events) {}

 protected:
  void sink_it_(const spdlog::details::log_msg& message) override {
    // The payload is only a view during the call, so it is copied into a string.
    events_.add(std::string(message.payload.data(), message.payload.size()));
  }
  void flush_() override {}

 private:
  // Not owned. The fixture must take this sink out of the log before its events go away.
  Events& events_;
};

// The backlog of the IPv4 socket listening on 127.0.0.1:`port`, as the kernel
// reports it (the Send-Q that `ss -ltn` shows); none when there is none.
std::optional<unsigned> listen_backlog(int port) {
  const int link = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
  if (link < 0) return std::nullopt;
  struct {
    nlmsghdr head;
    inet_diag_req_v2 ask;
  } request{};
  // The length covers both the header and the question behind it, as netlink expects.
  request.head.nlmsg_len = sizeof request;
  request.head.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  // A dump asks for every matching socket rather than one; the answer is a series of messages
  // closed by NLMSG_DONE.
  request.head.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
  request.ask.sdiag_family = AF_INET;
  request.ask.sdiag_protocol = IPPROTO_TCP;
  // The field is a bit mask with one bit for each TCP state, and listening is state 10.
  request.ask.idiag_states = 1u << 10;  // listening
  std::optional<unsigned> found;
  if (::send(link, &request, sizeof request, 0) == static_cast<ssize_t>(sizeof request)) {
    // Aligned because the bytes are read in place as message headers.
    alignas(nlmsghdr) char buffer[16384];
    bool done = false;
    // A dump may be spread over several reads, each holding several messages. NLMSG_NEXT lowers
    // `left` as it steps, which ends the inner loop.
    while (!done) {
      const ssize_t got = ::recv(link, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      int left = static_cast<int>(got);
      for (auto* head = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(head, left); head = NLMSG_NEXT(head, left)) {
        // An error ends the reading just as the closing message does; another recv could then
        // block with nothing more to come.
        if (head->nlmsg_type == NLMSG_DONE || head->nlmsg_type == NLMSG_ERROR) {
          done = true;
          break;
        }
        const auto* socket = static_cast<const inet_diag_msg*>(NLMSG_DATA(head));
        // The kernel gives the port and address in network byte order, so the port is converted
        // before comparing and the loopback constant is converted the other way.
        if (ntohs(socket->id.idiag_sport) == port && socket->id.idiag_src[0] == htonl(INADDR_LOOPBACK)) {
          // For a listening socket this field holds the backlog limit, not the bytes waiting to be
          // sent.
          found = socket->idiag_wqueue;
        }
      }
    }
  }
  ::close(link);
  return found;
}

// The defaults describe an ordinary run: a web engine that is new enough, a server that is up at
// time zero and ends when asked, and a window that closes at once. A test changes only what it is
// about.
struct Script {
  // When the server reports started (none: never), and whether its thread
  // ends at once or when asked to exit.
  std::optional<milliseconds> starts_at = milliseconds(0);
  bool ends_at_once = false;
  bool ends_when_asked = true;
  std::string runtime = "2.50.0";
  // What the window does while its loop runs.
  std::function<void(const WindowSpec&)> in_loop = [](const WindowSpec&) {};
};

// Acts as the server thread without having one. It holds references to the script and to the
// fixture's clock, so a pause taken by `run` can be what makes started() turn true.
class FakeServer final : public ServerRun {
 public:
  FakeServer(const Script& script, const Clock::time_point& now, Events& events)
      : script_(script), now_(now), events_(events), alive_(!script.ends_at_once) {}
  bool started() const override {
    // The fake clock begins at its epoch, so the time since the epoch is the time since the test
    // began. With no start time this stays false.
    return script_.starts_at && now_.time_since_epoch() >= *script_.starts_at;
  }
  bool running() const override { return alive_; }
  void request_exit() override {
    events_.add("exit requested");
    if (script_.ends_when_asked) alive_ = false;
  }
  // Returns at once and does not move the clock; it records the limit and tells whether the server
  // has ended. With ends_when_asked false it gives the false of a wait that timed out.
  bool wait(milliseconds limit) override {
    events_.add("waited " + std::to_string(limit.count()) + " ms");
    return !alive_;
  }

 private:
  const Script& script_;
  const Clock::time_point& now_;
  Events& events_;
  bool alive_;
};

// The script runs inside run(), so returning from it is the window being closed, and an exception
// it throws comes out where a real event loop's failure would.
class FakeWindow final : public Window {
 public:
  FakeWindow(WindowSpec spec, const Script& script, Events& events)
      : spec_(std::move(spec)), script_(script), events_(events) {}
  void run() override { script_.in_loop(spec_); }
  void load(const std::string& address) override { events_.add("load " + address); }
  void close() override { events_.add("close"); }

 private:
  WindowSpec spec_;
  const Script& script_;
  Events& events_;
};

// Replaces every seam `run` takes and keeps what they were given. Values that stay empty are
// evidence too: no served settings means the server was never begun, and no spec means no window
// was opened.
class RunTest : public ::testing::Test {
 protected:
  RunTest() : root_(fs::temp_directory_path() / ("cw-run-" + random_hex(6))) {
    // Only the root is made. The data folder is left to `run`, which lets one test put a plain
    // file in its place.
    fs::create_directories(root_);
    set_root_writers({std::make_shared<LogWriter>(std::make_shared<EventSink>(events_))});
    set_logger_level("sheafwright", LogLevel::info);
  }
  ~RunTest() override {
    // The sink refers to events_, so it is taken out of the log before the members are destroyed.
    set_root_writers({stderr_writer()});
    fs::remove_all(root_);
  }

  // The lambdas hold `script` and the fixture by reference, which is enough because the seams live
  // only as long as this call.
  int run_with(const Script& script) {
    const RunSeams seams{
        .runtime = [&script](std::string_view place) -> std::optional<std::string> {
          if (place == PLACE_MACHINE) return script.runtime;
          return std::nullopt;
        },
        .now = [this] { return now_; },
        .sleep =
            [this](Clock::duration pause) {
              // Nothing else moves the clock, so the time passed is exactly the sum of the pauses
              // and no test really waits.
              now_ += pause;
              ++sleeps_;
            },
        .serve = [this, &script](Service& service) -> std::unique_ptr<ServerRun> {
          served_settings_ = service.settings();
          // Measured while the server is being handed over: the socket must already be listening
          // by then, and it may be closed once `run` returns.
          served_backlog_ = listen_backlog(service.settings().port);
          return std::make_unique<FakeServer>(script, now_, events_);
        },
        .open_window = [this, &script](WindowSpec spec) -> std::unique_ptr<Window> {
          // Copied before the window takes the spec by move, so the test can still read it
          // afterwards.
          spec_ = spec;
          return std::make_unique<FakeWindow>(std::move(spec), script, events_);
        },
        .message_box = [this](std::string_view text, int icon) {
          // Recorded in the same list as the log lines, with the icon's number in front of the
          // text.
          events_.add("box " + std::to_string(icon) + " " + std::string(text));
        },
        .abandon = [this](int code) { events_.add("abandon " + std::to_string(code)); },
    };
    // The fake abandon returns instead of ending the process, so `run` goes on to its own return
    // and the test sees both codes.
    return run(folder(), seams);
  }
  fs::path folder() const { return root_ / "data"; }
  std::vector<std::string> events() {
    std::lock_guard hold(events_.mutex);
    return events_.seen;
  }

  fs::path root_;
  Events events_;
  Clock::time_point now_{};
  int sleeps_ = 0;
  std::optional<Settings> served_settings_;
  std::optional<unsigned> served_backlog_;
  std::optional<WindowSpec> spec_;
};

const std::string NOT_STARTED_BOX =
    "box 16 Sheafwright could not start its local service. Restart the computer and try again.";

TEST_F(RunTest, ATooOldWebEngineShowsMissingAndStartsNothing) {
  Script script;
  // Below the 2.40.0 minimum at the second number, 38 against 40. The user's place answers
  // nothing, so it cannot make up for it.
  script.runtime = "2.38.4";
  EXPECT_EQ(run_with(script), 5);
  EXPECT_EQ(events(), (std::vector<std::string>{"webview2_missing", "box 16 " + MISSING}));
  EXPECT_FALSE(served_settings_);
}

TEST_F(RunTest, AServerThreadThatEndsAtOnceEndsTheWaitAtOnce) {
  Script script;
  script.starts_at = std::nullopt;
  script.ends_at_once = true;
  EXPECT_EQ(run_with(script), 4);
  // The wait must look at whether the thread still runs, not only at whether it has started, and
  // must do so before the first pause. Otherwise the user would sit through the whole limit for a
  // server that is already gone.
  EXPECT_EQ(sleeps_, 0);
  // The thread has ended, so nothing is left to abandon.
  EXPECT_EQ(events(), (std::vector<std::string>{"service_not_started", NOT_STARTED_BOX}));
  EXPECT_FALSE(spec_);
}

// A data folder the disk would not let the service use (a FAT disk's refused
// permissions, a folder that cannot be made) was told "Restart the computer and try
// again.", which mends nothing: the box names the folder, what the disk refused and
// what to do.
TEST_F(RunTest, ADataFolderTheDiskRefusesIsNamedWithWhatToDo) {
  // A plain file in the folder's place makes creating `runs` below it fail with "Not a directory".
  // Unlike a folder without write permission, this also fails for a root user.
  std::ofstream(folder()) << "a file where the data folder goes";
  Script script;
  EXPECT_EQ(run_with(script), 4);
  const std::string runs = (folder() / "runs").string();
  // Only the last event is compared, so the test leaves open what is logged before the box.
  EXPECT_EQ(events().back(), "box 16 The data folder " + folder().string() +
                                 " could not be used: the disk refused to create the folder " + runs +
                                 " (Not a directory). Check that the disk is connected and can be written to, then "
                                 "start Sheafwright again.");
  EXPECT_FALSE(served_settings_);
}

TEST_F(RunTest, AServiceThatNeverStartsIsGivenUpAfterThirtySeconds) {
  Script script;
  script.starts_at = std::nullopt;
  EXPECT_EQ(run_with(script), 4);
  EXPECT_EQ(now_.time_since_epoch(), std::chrono::seconds(30));
  // 30 seconds in 600 pauses makes each pause 50 ms. With the clock at exactly 30 seconds, the
  // wait neither stops early nor overruns its limit.
  EXPECT_EQ(sleeps_, 600);
  EXPECT_EQ(events(), (std::vector<std::string>{"service_not_started", NOT_STARTED_BOX, "abandon 4"}));
}

TEST_F(RunTest, AStartJustBeforeTheDeadlineStillOpensTheWindow) {
  Script script;
  // 29950 ms is 599 pauses of 50 ms, the last look before the deadline; one pause more would reach
  // the 30 seconds at which the wait gives up.
  script.starts_at = milliseconds(29950);
  EXPECT_EQ(run_with(script), 0);
  EXPECT_EQ(sleeps_, 599);
  ASSERT_TRUE(spec_);
  EXPECT_EQ(events(), (std::vector<std::string>{"exit requested", "waited 10000 ms", "stop"}));
}

TEST_F(RunTest, TheWindowOpensAtTheLaunchAddressAndItsMenuActs) {
  Script script;
  script.in_loop = [](const WindowSpec& spec) {
    for (const MenuItem& item : spec.menu) {
      // The separator between the two entries has an empty label and no action, and calling an
      // empty std::function would throw.
      if (item.act) item.act();
    }
  };
  EXPECT_EQ(run_with(script), 0);
  ASSERT_TRUE(spec_);
  ASSERT_TRUE(served_settings_);
  const std::string base = "http://127.0.0.1:" + std::to_string(served_settings_->port);
  const std::string launch = base + "/__desktop/launch?k=";
  // Asserted, not just expected: the secret is cut off by the prefix's length, which means nothing
  // if the prefix is different.
  ASSERT_TRUE(spec_->address.starts_with(launch)) << spec_->address;
  const std::string secret = spec_->address.substr(launch.size());
  EXPECT_EQ(secret.size(), 43u);
  EXPECT_EQ(secret.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
            std::string::npos);
  EXPECT_EQ(spec_->title, "Sheafwright");
  EXPECT_EQ(spec_->menu_title, "Sheafwright");
  // Compared as one list, in the order width, height, smallest width, smallest height.
  EXPECT_EQ((std::vector<int>{spec_->width, spec_->height, spec_->min_width, spec_->min_height}),
            (std::vector<int>{1360, 880, 900, 600}));
  ASSERT_EQ(spec_->menu.size(), 3u);
  EXPECT_EQ(spec_->menu[0].label, "Reconciliations");
  EXPECT_EQ(spec_->menu[1].label, "");
  EXPECT_EQ(spec_->menu[2].label, "Quit");
  // "Reconciliations" carries no secret: the cookie admits it.
  EXPECT_EQ(events(), (std::vector<std::string>{"load " + base + "/", "close", "exit requested", "waited 10000 ms",
                                                "stop"}));
}

// The failure is logged first, then the server is asked to exit and waited for, and the box comes
// after "stop", so the service is shut down before the user is shown anything. The log line
// carries the error's type but not its message.
TEST_F(RunTest, AWindowFailureIsLoggedBeforeStopAndItsBoxComesLast) {
  Script script;
  script.in_loop = [](const WindowSpec&) { throw WindowError("the web process ended"); };
  EXPECT_EQ(run_with(script), 5);
  EXPECT_EQ(events(), (std::vector<std::string>{"window_failed type=WindowError", "exit requested", "waited 10000 ms",
                                                "stop", "box 16 " + WINDOW_FAILED}));
}

// Ends with the same code 5 and the same order of events as other window failures, so only the
// logged type and the box tell them apart. The window code must therefore keep NoDisplayError
// distinct from a plain WindowError.
TEST_F(RunTest, AWindowWithoutADisplaySaysSoAndBlamesNoWebEngine) {
  Script script;
  script.in_loop = [](const WindowSpec&) { throw NoDisplayError("the display could not be opened"); };
  EXPECT_EQ(run_with(script), 5);
  EXPECT_EQ(events(), (std::vector<std::string>{"window_failed type=NoDisplayError", "exit requested",
                                                "waited 10000 ms", "stop", "box 16 " + NO_DISPLAY}));
  EXPECT_EQ(NO_DISPLAY.find("WebKitGTK"), std::string::npos);
}

// The window closed normally, so the code handed to abandon is 0, the same one `run` would have
// returned. The server is still asked to exit and waited for before it is given up, and "stop" is
// logged before that.
TEST_F(RunTest, AServerThatOutlivesTheShutdownWaitIsAbandonedWithTheExitCode) {
  Script script;
  script.ends_when_asked = false;
  EXPECT_EQ(run_with(script), 0);
  EXPECT_EQ(events(), (std::vector<std::string>{"exit requested", "waited 10000 ms", "stop", "abandon 0"}));
}

TEST_F(RunTest, TheLoopbackSocketListensWithABacklogOfSixtyFour) {
  Script script;
  EXPECT_EQ(run_with(script), 0);
  ASSERT_TRUE(served_settings_);
  EXPECT_EQ(served_backlog_, std::optional<unsigned>(64u));
}

TEST_F(RunTest, TheEnvironmentBeforeStartIsOverwritten) {
  ::setenv("QZ_MODE", "saas", 1);
  ::setenv("QZ_PORT", "1", 1);
  ::setenv("QZ_DATA_DIR", (root_ / "elsewhere").c_str(), 1);
  ::setenv("QZ_FRONTEND_DIST", (root_ / "other-dist").c_str(), 1);
  // Each of the four variables set above holds a value that would show in the settings if it were
  // left standing, such as port 1 or another data folder.
  Script script;
  EXPECT_EQ(run_with(script), 0);
  ASSERT_TRUE(served_settings_);
  EXPECT_EQ(served_settings_->mode, "desktop");
  EXPECT_GE(served_settings_->port, 1024);
  // The environment itself is rewritten to match the settings, so code that reads the variable
  // later finds the port really in use.
  EXPECT_STREQ(std::getenv("QZ_PORT"), std::to_string(served_settings_->port).c_str());
  // Put in canonical form because the temporary folder's path may go through symbolic links.
  EXPECT_EQ(served_settings_->data_dir, fs::weakly_canonical(folder()));
  EXPECT_EQ(served_settings_->frontend_dist, frontend_dist());
  // The set is compared whole: only the two loopback names with the chosen port are accepted as
  // hosts.
  EXPECT_EQ(served_settings_->hosts(),
            (std::set<std::string>{"127.0.0.1:" + std::to_string(served_settings_->port),
                                   "localhost:" + std::to_string(served_settings_->port)}));
  // `run` leaves the variables set in this process, so they are cleared for the tests that follow.
  for (const char* name : {"QZ_MODE", "QZ_PORT", "QZ_DATA_DIR", "QZ_FRONTEND_DIST"}) ::unsetenv(name);
}

// The three characters looked for are those of ordinary base64 that would need escaping in a
// query; without them the secret can go into the launch address as it is. At 6 bits a character,
// 43 characters can hold 32 random bytes without padding.
TEST(LaunchSecret, FortyThreeUrlSafeCharactersEachTime) {
  const std::string first = launch_secret();
  EXPECT_EQ(first.size(), 43u);
  EXPECT_EQ(first.find_first_of("+/="), std::string::npos);
  EXPECT_NE(launch_secret(), first);
}

// The scheme decides, whatever its letter case, and an address without one is refused along with
// every scheme other than the two web ones. Handing over other schemes would let a page open local
// files or start whatever program is registered for them.
TEST(OpensInBrowser, OnlyWebAddressesLeaveForTheBrowser) {
  const struct {
    const char* address;
    bool opens;
  } cases[] = {
      {"https://example.com/help", true},
      {"HTTP://example.com/", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"sheafwright-helper:run?x=1", false},
      {"mailto:someone@example.com", false},
      {"about:blank", false},
      {"/relative/path", false},
      {"", false},
  };
  for (const auto& example : cases) {
    EXPECT_EQ(opens_in_browser(example.address), example.opens) << example.address;
  }
}

}  // namespace
}  // namespace cw
