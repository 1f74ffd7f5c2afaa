// Clients that try to wear the service down or slip past its guard: heads sent
// a line at a time, heads of many megabytes, header values the transport would
// have cut short or decoded, and a service killed mid-upload.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <set>

#include "app/service/gated_server.h"
#include "app/service/head_gate.h"
#include "tests/app/service/service_fixture.h"

namespace cw::service_test {
namespace {

using State = HeadReader::State;

// Two names for the same service. Host and Origin are each checked against their own list: a
// numeric host with a localhost origin is admitted in the cases below.
GuardPolicy own_policy() {
  return GuardPolicy{.hosts = {"127.0.0.1:8765", "localhost:8765"},
                     .origins = {"http://127.0.0.1:8765", "http://localhost:8765"}};
}

TEST(HeadReader, JudgesEachLineAsItArrives) {
  const std::string ok_host = "Host: 127.0.0.1:8765\r\n";
  const std::string start = "GET /api/health HTTP/1.1\r\n";
  struct Case {
    const char* why;
    std::string head;
    State state;
    // Zero means that the case expects no refusal, and the status check is skipped.
    int status = 0;
  };
  // Strings with a NUL inside are built with an explicit length, as a plain literal would end at
  // the NUL. In the cap cases "X-Fill: " takes 8 bytes and the closing line ends 4, which makes
  // the 12 subtracted: that head is exactly MAX_HEAD_BYTES long, and with 11 subtracted it is one
  // byte longer and gets 431.
  const std::vector<Case> cases = {
      {"own host", start + ok_host + "\r\n", State::kComplete},
      {"own host and origin", start + ok_host + "Origin: http://localhost:8765\r\n\r\n", State::kComplete},
      {"spaces around a value are not part of it", start + "Host: \t127.0.0.1:8765 \r\n\r\n", State::kComplete},
      {"a foreign host, refused before the head ends", start + "Host: evil.example\r\nX-A: b\r\n", State::kRefused,
       403},
      {"no host at all", start + "\r\n", State::kRefused, 403},
      {"a NUL inside the host", start + std::string("Host: 127.0.0.1:8765\0evil.example\r\n\r\n", 38),
       State::kRefused, 400},
      {"a host that decodes to the own one", start + "Host: 127.0.0.1%3A8765\r\n\r\n", State::kRefused, 403},
      {"two hosts", start + ok_host + ok_host + "\r\n", State::kRefused, 400},
      {"two hosts in other cases", start + ok_host + "HOST: 127.0.0.1:8765\r\n\r\n", State::kRefused, 400},
      {"an empty origin", start + ok_host + "Origin:\r\n\r\n", State::kRefused, 403},
      {"a blank origin", start + ok_host + "Origin:   \r\n\r\n", State::kRefused, 403},
      {"a foreign origin", start + ok_host + "Origin: http://evil.example\r\n\r\n", State::kRefused, 403},
      {"two origins", start + ok_host + "Origin: http://localhost:8765\r\nOrigin: http://localhost:8765\r\n\r\n",
       State::kRefused, 400},
      {"a control character in another header", start + ok_host + "X-A: b\x01" "c\r\n\r\n", State::kRefused, 400},
      {"a tab inside a value is allowed", start + ok_host + "X-A: b\tc\r\n\r\n", State::kComplete},
      {"a line ended by LF alone", start + "Host: evil.example\n" + ok_host + "\r\n", State::kRefused, 400},
      {"space before the colon", start + "Host : evil.example\r\n" + ok_host + "\r\n", State::kRefused, 400},
      {"a folded line", start + ok_host + " folded\r\n\r\n", State::kRefused, 400},
      {"a head one byte within the cap",
       start + ok_host + "X-Fill: " + std::string(MAX_HEAD_BYTES - start.size() - ok_host.size() - 12, 'a') +
           "\r\n\r\n",
       State::kComplete},
      {"a head one byte over the cap",
       start + ok_host + "X-Fill: " + std::string(MAX_HEAD_BYTES - start.size() - ok_host.size() - 11, 'a') +
           "\r\n\r\n",
       State::kRefused, 431},
      {"a line that never ends", start + ok_host + "X-Fill: " + std::string(MAX_HEAD_BYTES, 'a'), State::kRefused,
       431},
  };
  const GuardPolicy policy = own_policy();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.why);
    // Fed a byte at a time and all at once, the verdict is the same.
    HeadReader whole(policy);
    HeadReader bytewise(policy);
    EXPECT_EQ(whole.feed(test.head), test.state);
    // Feeding goes on after a refusal, for example through the X-A line that follows the foreign
    // host. The verdict must therefore stand once it is given, whatever arrives later.
    for (const char c : test.head) bytewise.feed({&c, 1});
    EXPECT_EQ(bytewise.state(), test.state);
    if (test.status != 0) {
      ASSERT_TRUE(whole.refusal());
      EXPECT_EQ(whole.refusal()->status, test.status);
    }
  }
}

TEST(HeadReader, BytesAfterTheHeadAreKeptForTheRequest) {
  const GuardPolicy policy = own_policy();
  HeadReader head(policy);
  // The two body bytes come in the same piece as the head. They must stay in bytes(), because they
  // have already been taken off the connection and could not be read from it again.
  const std::string text = "POST /api/settings HTTP/1.1\r\nHost: 127.0.0.1:8765\r\nContent-Length: 2\r\n\r\n{}";
  EXPECT_EQ(head.feed(text), State::kComplete);
  EXPECT_EQ(head.bytes(), text);
  EXPECT_EQ(head.host(), "127.0.0.1:8765");
  EXPECT_EQ(head.origin(), std::nullopt);
}

class HostileClients : public ServiceFixture {
 protected:
  // Shortens the time a head may take to two seconds. It must be set before start(), which brings
  // the service up.
  void SetUp() override {
    head_deadline_ = std::chrono::milliseconds(2000);
    start();
  }
};

// Sends the cases over a real connection, so the whole path from socket to reply is checked and
// not just HeadReader.
TEST_F(HostileClients, GuardCasesTheTransportWouldHaveAdmitted) {
  const std::string host_line = "Host: " + host();
  struct Case {
    const char* why;
    std::vector<std::string> lines;
    int status;
  };
  // The length 17 counts the NUL and the 16 characters after it; without it the appended text
  // would be empty and the case would be an ordinary valid host.
  const std::vector<Case> cases = {
      {"a NUL inside the host", {host_line + std::string("\0attacker.example", 17)}, 400},
      {"a host that decodes to the own one", {"Host: 127.0.0.1%3A" + std::to_string(port_)}, 403},
      {"an empty origin on a GET", {host_line, "Origin:"}, 403},
      {"a blank origin on a HEAD", {host_line, "Origin:    "}, 403},
      {"two hosts, the first the own one", {host_line, "Host: attacker.example"}, 400},
      {"two origins, the first the own one", {host_line, "Origin: " + origin(), "Origin: http://attacker.example"},
       400},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.why);
    // The label chooses the method: a case whose text contains "HEAD" is sent as HEAD and the
    // others as GET. Rewording a label can therefore change the request.
    std::string text = std::string(test.why).find("HEAD") != std::string::npos ? "HEAD" : "GET";
    text += " /api/health HTTP/1.1\r\n";
    for (const std::string& line : test.lines) text += line + "\r\n";
    const Reply reply = raw_request(port_, text + "\r\n");
    EXPECT_EQ(reply.status, test.status);
    EXPECT_EQ(reply.header("x-frame-options"), "DENY");
    // A reply to HEAD has no body to parse, so the detail is compared only where there is one.
    if (test.status == 403 && !reply.body.empty()) {
      EXPECT_EQ(reply.json()["detail"], "Not available.");
    }
  }
}

// Opens a loopback connection and returns the socket, which the caller must close, or -1 when the
// connection fails.
int connect_to(int port) {
  const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(sock);
    return -1;
  }
  return sock;
}

// The status of whatever reply the connection carries, 0 when it closes without one.
int reply_status(int sock, int timeout_ms) {
  std::string received;
  char buffer[4096];
  pollfd entry{.fd = sock, .events = POLLIN, .revents = 0};
  // The timeout starts anew before each read, so it limits the silence between pieces, not the
  // whole wait. Reading goes on until the peer closes, which means a connection left open costs
  // one full timeout after its reply.
  while (::poll(&entry, 1, timeout_ms) > 0) {
    const ssize_t got = ::recv(sock, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    received.append(buffer, static_cast<std::size_t>(got));
  }
  // "HTTP/1.1 " is 9 characters and the status 3, hence the minimum of 12: "HTTP/1.1 408" gives
  // 408. Anything shorter or different gives 0.
  return received.size() >= 12 && received.starts_with("HTTP/1.1 ") ? std::stoi(received.substr(9, 3)) : 0;
}

TEST_F(HostileClients, TricklingHeadsHoldNoWorkerAndAreClosedAtTheDeadline) {
  std::vector<int> slow;
  for (int index = 0; index < 100; ++index) {
    const int sock = connect_to(port_);
    ASSERT_GE(sock, 0);
    // Ends after the Host line without the blank line that would finish the head, so the service
    // has to go on waiting for more.
    const std::string start = "GET /api/health HTTP/1.1\r\nHost: " + host() + "\r\n";
    ASSERT_EQ(::send(sock, start.data(), start.size(), MSG_NOSIGNAL), static_cast<ssize_t>(start.size()));
    slow.push_back(sock);
  }
  std::atomic<bool> trickling = true;
  std::thread trickler([&] {
    while (trickling) {
      // The service closes these sockets while the loop still writes. MSG_NOSIGNAL keeps such a
      // write from ending the test process with SIGPIPE, MSG_DONTWAIT keeps one full buffer from
      // holding up the others, and the results are ignored because failures are expected.
      for (const int sock : slow) (void)::send(sock, "X-Slow: 1\r\n", 11, MSG_NOSIGNAL | MSG_DONTWAIT);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  httplib::Client health("127.0.0.1", port_);
  health.set_connection_timeout(1);
  // One second is less than the two-second head deadline, so an answer in time cannot be owed to
  // the slow connections having been dropped first.
  health.set_read_timeout(1);
  const auto answer = health.Get("/api/health");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  // Every trickler is told it took too long and is closed, however it goes on.
  for (const int sock : slow) EXPECT_EQ(reply_status(sock, 5000), 408);
  trickling = false;
  // The thread must be finished before the sockets are closed; otherwise it could write to a
  // descriptor number that has since been given to another connection.
  trickler.join();
  for (const int sock : slow) ::close(sock);
}

// Whether the service closes the connection (after a reply or without one) within `timeout_ms`.
bool closed_within(int sock, int timeout_ms) {
  char buffer[4096];
  // One deadline for the whole wait, unlike reply_status: data that keeps arriving does not extend
  // it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd entry{.fd = sock, .events = POLLIN, .revents = 0};
    if (::poll(&entry, 1, static_cast<int>(left.count())) <= 0) return false;
    // Bytes that arrive are thrown away and the loop goes on. Zero is an orderly close and a
    // negative result a reset, and both count as closed.
    if (::recv(sock, buffer, sizeof buffer, MSG_DONTWAIT) <= 0) return true;
  }
}

// Health asked `times` times by a client that waits two seconds at most; the statuses.
std::vector<int> health_statuses(int port, int times) {
  std::vector<int> statuses;
  for (int index = 0; index < times; ++index) {
    // A new client for each question, so each one needs a connection of its own to be accepted,
    // passed on and served.
    httplib::Client health("127.0.0.1", port);
    health.set_connection_timeout(2);
    health.set_read_timeout(2);
    const auto answer = health.Get("/api/health");
    // No answer within the limits is recorded as 0, which fails the comparison with 200.
    statuses.push_back(answer ? answer->status : 0);
  }
  return statuses;
}

// Bodies sent a byte at a time held a worker each until the 30-second read timeout:
// fifteen of them left health unanswered. The gate holds a body's first part as it
// holds heads, and a worker cuts off a body that falls below the minimum rate.
TEST_F(HostileClients, TricklingBodiesHoldNoWorkerAndAreClosed) {
  // Announces 60000 bytes but sends one. At one more byte every 200 ms the body would need over
  // three hours, so these connections end only if the service ends them.
  const std::string settings_head = "PUT /api/settings HTTP/1.1\r\nHost: " + host() + "\r\nOrigin: " + origin() +
                                    "\r\nContent-Type: application/json\r\nContent-Length: 60000\r\n\r\n{";
  // Its first part whole, then nothing: past the gate, on a worker.
  const std::string upload_head = "POST /api/runs HTTP/1.1\r\nHost: " + host() + "\r\nOrigin: " + origin() +
                                  "\r\nContent-Type: multipart/form-data; boundary=XyZ\r\nContent-Length: 1000000\r\n\r\n" +
                                  std::string(BODY_HOLD_BYTES + 100, 'x');
  // The two groups stop at different places: the 200 small bodies are held at the gate, while the
  // 20 uploads are past it and occupy workers until they are cut off.
  std::vector<int> trickling_bodies;
  std::vector<int> stalled_uploads;
  for (int index = 0; index < 200; ++index) {
    const int sock = connect_to(port_);
    ASSERT_GE(sock, 0);
    ASSERT_EQ(::send(sock, settings_head.data(), settings_head.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(settings_head.size()));
    trickling_bodies.push_back(sock);
  }
  for (int index = 0; index < 20; ++index) {
    const int sock = connect_to(port_);
    ASSERT_GE(sock, 0);
    ASSERT_EQ(::send(sock, upload_head.data(), upload_head.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(upload_head.size()));
    stalled_uploads.push_back(sock);
  }
  std::atomic<bool> trickling = true;
  std::thread trickler([&] {
    while (trickling) {
      for (const int sock : trickling_bodies) (void)::send(sock, " ", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  });
  // Asked while both groups are still open. The parentheses give five entries of 200, one for each
  // question.
  EXPECT_EQ(health_statuses(port_, 5), std::vector<int>(5, 200));
  // An ordinary upload must still get through, so it is not enough that health alone is answered.
  EXPECT_EQ(upload({{"files", "%PDF-1.4 a client's statement", "march.pdf"}}).status, 201);
  // Each is told it took too long, or cut off, well before the read timeout.
  for (const int sock : trickling_bodies) EXPECT_EQ(reply_status(sock, 10000), 408);
  // An upload may be closed without a reply, so only the close is checked here, not a status.
  for (const int sock : stalled_uploads) EXPECT_TRUE(closed_within(sock, 15000));
  trickling = false;
  trickler.join();
  for (const int sock : trickling_bodies) ::close(sock);
  for (const int sock : stalled_uploads) ::close(sock);
  // A last question after all slow connections are gone. The braces make a vector with the single
  // entry 200, not one of 200 entries.
  EXPECT_EQ(health_statuses(port_, 1), std::vector<int>{200});
}

class RunListBurst : public ServiceFixture {};

// A thousand run lists at once, each reading every stored run, queued health behind
// them for half a minute. Lists are served by workers of their own.
TEST_F(RunListBurst, HealthIsAnsweredWhileAThousandListsWait) {
  start();
  // Forty stored runs give each list real work; with an empty store the burst could be over before
  // health is asked.
  for (int index = 0; index < 40; ++index) {
    ASSERT_EQ(upload({{"files", "%PDF-1.4 statement " + std::to_string(index), "march.pdf"}}).status, 201);
  }
  const std::string list = "GET /api/runs HTTP/1.1\r\nHost: " + host() + "\r\nOrigin: " + origin() + "\r\n\r\n";
  std::vector<int> lists;
  for (int index = 0; index < 1000; ++index) {
    const int sock = connect_to(port_);
    ASSERT_GE(sock, 0);
    // All the lists are sent before a single reply is read, so they pile up in the service.
    ASSERT_EQ(::send(sock, list.data(), list.size(), MSG_NOSIGNAL), static_cast<ssize_t>(list.size()));
    lists.push_back(sock);
  }
  // Must come before the loop that collects the replies, because afterwards no list would be
  // waiting any more.
  EXPECT_EQ(health_statuses(port_, 5), std::vector<int>(5, 200));
  int answered = 0;
  for (const int sock : lists) {
    answered += reply_status(sock, 60000) == 200 ? 1 : 0;
    ::close(sock);
  }
  // The lists may wait but may not be dropped: each of the thousand has to end in a 200.
  EXPECT_EQ(answered, 1000);
}

// The second number in statm is the resident size in pages, so it is multiplied by the page size.
// It covers the whole test process, the service and the flooding clients alike.
long resident_bytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0;
  long resident = 0;
  statm >> size >> resident;
  return resident * ::sysconf(_SC_PAGESIZE);
}

// Sends header lines after `head` until the server answers or `total` bytes went;
// returns the reply's status.
int flood(int port, const std::string& head, std::size_t total) {
  const int sock = connect_to(port);
  // -1 tells a failed connection apart from 0, a connection that closed without a reply.
  if (sock < 0) return -1;
  (void)::send(sock, head.data(), head.size(), MSG_NOSIGNAL);
  const std::string line = "X-Fill: " + std::string(8000, 'a') + "\r\n";
  std::size_t sent = 0;
  while (sent < total) {
    pollfd entry{.fd = sock, .events = POLLIN | POLLOUT, .revents = 0};
    // Stops as soon as there is something to read, since that is the refusal or the close, and
    // also on an error or when nothing moves for five seconds. Without the check for input it
    // would go on sending after the answer had arrived.
    if (::poll(&entry, 1, 5000) <= 0 || (entry.revents & (POLLIN | POLLERR | POLLHUP)) != 0) break;
    const ssize_t wrote = ::send(sock, line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    // EAGAIN only means that the buffer is full just now, so the loop returns to poll; other
    // errors end the flood.
    if (wrote < 0 && errno != EAGAIN) break;
    if (wrote > 0) sent += static_cast<std::size_t>(wrote);
  }
  const int status = reply_status(sock, 5000);
  ::close(sock);
  return status;
}

TEST_F(HostileClients, HeadFloodsAreRefusedWithoutBeingHeld) {
  // Taken once the service is up, so that only growth during the floods is measured.
  const long before = resident_bytes();
  std::atomic<long> peak = before;
  std::atomic<bool> flooding = true;
  std::thread sampler([&] {
    while (flooding) {
      // Sampled every 5 ms because memory taken for a head may be given back before the flood
      // ends; a single reading afterwards would miss it.
      peak = std::max(peak.load(), resident_bytes());
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  const std::vector<std::string> heads = {
      "GET / HTTP/1.1\r\nHost: attacker.example\r\n",
      "GET / HTTP/1.1\r\nHost: attacker.example\r\n",
      "GET / HTTP/1.1\r\nHost: " + host() + "\r\n",
      "GET / HTTP/1.1\r\nHost: " + host() + "\r\n",
  };
  // Each thread writes only its own element and the vector is not resized, so no lock is needed.
  // The joins below come before the values are read.
  std::vector<int> statuses(heads.size());
  std::vector<std::thread> clients;
  for (std::size_t index = 0; index < heads.size(); ++index)
    clients.emplace_back([&, index] { statuses[index] = flood(port_, heads[index], 50u << 20); });
  for (std::thread& client : clients) client.join();
  flooding = false;
  sampler.join();
  // A foreign host is refused with 403 from its Host line. With the own host the lines are
  // accepted until the head passes its cap, which gives 431.
  EXPECT_EQ(statuses, (std::vector<int>{403, 403, 431, 431}));
  // The four clients offer up to 50 MB each, 200 MB in all, so growth below 50 MB shows that the
  // heads are not kept in memory.
  EXPECT_LT(peak - before, 50L << 20);
  // The service goes on answering.
  EXPECT_EQ(get("/api/health").status, 200);
}

// Folders and files under the root, itself included, that others may read.
std::vector<std::string> open_to_others(const fs::path& root) {
  std::vector<std::string> open;
  const auto check = [&](const fs::path& path) {
    struct stat info {};
    // The mask 077 covers all group and other bits, not only reading: 0600 and 0700 pass, while
    // 0640 leaves 040 and is listed. lstat looks at a link itself instead of its target.
    if (::lstat(path.c_str(), &info) == 0 && (info.st_mode & 077) != 0) open.push_back(path.string());
  };
  check(root);
  for (const auto& entry : fs::recursive_directory_iterator(root)) check(entry.path());
  return open;
}

class ClientFiles : public ServiceFixture {};

TEST_F(ClientFiles, EverythingUnderTheDataFolderIsOwnerOnly) {
  start();
  const Reply created = upload({{"files", "%PDF-1.4 a client's statement", "march.pdf"}});
  ASSERT_EQ(created.status, 201);
  // Waits for the end of the run, so that files written while it is processed are checked too.
  EXPECT_EQ(wait_for_run(created.json()["run_id"])["status"], "done");
  ASSERT_EQ(put_json("/api/settings", R"({"retention":"30_days"})").status, 200);
  // Compared with an empty list rather than counted, so a failure prints the paths concerned.
  EXPECT_EQ(open_to_others(settings_.data_dir), std::vector<std::string>{});
}

// An upload of `size` bytes to the service on `port`, sent whole or cut after `cut` bytes.
void send_upload(int port, std::size_t size, std::size_t cut) {
  const std::string body = "--XyZ\r\nContent-Disposition: form-data; name=\"files\"; filename=\"march.pdf\"\r\n"
                           "Content-Type: application/pdf\r\n\r\n" +
                           std::string(size, 'x') + "\r\n--XyZ--\r\n";
  // Content-Length states the full body even when the sending is cut, so the service goes on
  // expecting the rest.
  const std::string text = "POST /api/runs HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                           "\r\nOrigin: http://127.0.0.1:" + std::to_string(port) +
                           "\r\nContent-Type: multipart/form-data; boundary=XyZ\r\nContent-Length: " +
                           std::to_string(body.size()) + "\r\n\r\n" + body;
  const int sock = connect_to(port);
  if (sock < 0) return;
  std::size_t sent = 0;
  // `cut` counts from the first byte of the head, not of the body. With npos the minimum is the
  // full length, so everything is sent.
  const std::size_t until = std::min(cut, text.size());
  while (sent < until) {
    // A send may take only part of the data, so the loop continues from what has gone; it stops
    // when the service no longer accepts any.
    const ssize_t wrote = ::send(sock, text.data() + sent, until - sent, MSG_NOSIGNAL);
    if (wrote <= 0) break;
    sent += static_cast<std::size_t>(wrote);
  }
  // The connection stays open until the service dies.
  std::thread([sock] {
    (void)reply_status(sock, 3000);
    ::close(sock);
  }).detach();
}

TEST_F(ClientFiles, AKillAtAnyPointOfAnUploadLeavesNoUnlistedFilesAfterTheRestart) {
  // The child and the restart use the same folder, so the restart finds just what the killed
  // service left.
  const Settings settings = test_settings(folder_.path());
  // Cut mid-body, or sent whole and killed while it is spooled, stored or read.
  const struct {
    std::size_t cut;
    // The time between sending and the kill. The steps from 0 to 120 ms spread the kills over the
    // later stages; the first cycle sends 4 MB of an 8 MB upload.
    int wait_ms;
  } cycles[] = {{4u << 20, 20}, {std::string::npos, 0}, {std::string::npos, 5}, {std::string::npos, 15},
                {std::string::npos, 30}, {std::string::npos, 60}, {std::string::npos, 120}};
  for (const auto& cycle : cycles) {
    SCOPED_TRACE(cycle.wait_ms);
    // Carries the port from the child to the test, as the system picks the number only when the
    // child binds.
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      // Built after the fork, because threads started before it would not exist in the child.
      Service service(settings, ServiceOptions{.engine = golden_engine});
      const int port = service.bind("127.0.0.1", 0);
      (void)::write(pipe_ends[1], &port, sizeof port);
      service.serve();
      ::_exit(0);
    }
    ::close(pipe_ends[1]);
    int port = 0;
    // Blocks until the child has written its port. The write end is closed on this side first, so
    // a child that dies early gives end of file and `told` is false instead of a wait without end.
    const bool told = ::read(pipe_ends[0], &port, sizeof port) == sizeof port;
    ::close(pipe_ends[0]);
    if (told) {
      // Until it serves, a connection waits in the backlog.
      send_upload(port, 8u << 20, cycle.cut);
      std::this_thread::sleep_for(std::chrono::milliseconds(cycle.wait_ms));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // Checked only after the kill and the wait, so a failure here does not leave a child process
    // running.
    ASSERT_TRUE(told);

    // The restart's start steps run before it serves.
    start();
    std::set<std::string> listed;
    // An upload that was fully stored before the kill may remain. What may not remain is a folder
    // in the runs directory that no listed run accounts for.
    for (const RunMeta& meta : service_->runs().all_runs()) listed.insert(meta.run_id);
    for (const auto& entry : fs::directory_iterator(settings_.runs_dir()))
      EXPECT_TRUE(listed.contains(entry.path().filename().string())) << entry.path();
    for (const auto& entry : fs::recursive_directory_iterator(settings_.data_dir))
      EXPECT_FALSE(entry.path().extension() == ".tmp") << entry.path();
    // Uploads are spooled in the staging folder, so a leftover one would hold client data that
    // belongs to no run.
    EXPECT_FALSE(fs::exists(settings_.data_dir / "staging"));
    EXPECT_EQ(open_to_others(settings_.data_dir), std::vector<std::string>{});
    // The restarted service must be gone before the next cycle, whose child opens the same data
    // folder.
    stop();
    service_.reset();
  }
}

}  // namespace
}  // namespace cw::service_test
