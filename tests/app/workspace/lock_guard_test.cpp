// The period-lock layer's pieces: which requests it guards, how it reads a small
// body ahead of the route and replays it, and the small helpers the routes share.
#include <httplib.h>

#include <gtest/gtest.h>

#include "app/service/http_error.h"
#include "app/workspace/api.h"
#include "app/workspace/lock_guard.h"
#include "app/workspace/mount.h"
#include "tests/app/workspace/workspace_fixture.h"

namespace cw::workspace {
namespace {

// Tests the lock layer's parts without a server, first the functions that classify a request and
// read its body, then LockGuard itself. For the latter, send() builds a request around a
// FakeConnection, passes it through the guard and reports whether the route ran and what it could
// read. The connection counts reads and delivered chunks, which shows whether the guard read
// ahead, replayed the body or left it alone. RUN has the id shape the guarded paths accept:
// fourteen digits, a hyphen and eight lowercase hex digits.
const std::string RUN = "20240315120000-0a1b2c3d";

// No value means the request is not guarded. Method and path count together: PATCH is guarded on a
// run's codes but not on a document batch's. The match is exact, so a trailing slash, an uppercase
// hex digit or a thirteen-digit stamp falls outside it, and a stray byte gives no value instead of
// an exception.
TEST(ClassifyTest, TellsTheGuardedActionsFromMethodAndPath) {
  struct Case {
    std::string method;
    std::string path;
    // The id is empty for a posting, whose path names no run.
    std::optional<Guarded> expected;
  };
  const std::vector<Case> cases = {
      {"PUT", "/api/runs/" + RUN + "/codes", Guarded{Action::codes, RUN}},
      {"PATCH", "/api/runs/" + RUN + "/codes", Guarded{Action::codes, RUN}},
      {"PUT", "/api/runs/" + RUN + "/client", Guarded{Action::client, RUN}},
      {"DELETE", "/api/runs/" + RUN, Guarded{Action::delete_run, RUN}},
      {"GET", "/api/runs/" + RUN + "/export", Guarded{Action::export_run, RUN}},
      {"PUT", "/api/documents/" + RUN + "/codes", Guarded{Action::batch, RUN}},
      {"DELETE", "/api/documents/" + RUN, Guarded{Action::batch_delete, RUN}},
      {"POST", "/api/quickbooks/post", Guarded{Action::post, ""}},
      {"GET", "/api/runs/" + RUN, std::nullopt},
      {"PATCH", "/api/documents/" + RUN + "/codes", std::nullopt},
      {"PATCH", "/api/runs/" + RUN + "/client", std::nullopt},
      {"GET", "/api/quickbooks/post", std::nullopt},
      {"PUT", "/api/runs/" + RUN + "/codes/", std::nullopt},
      {"PUT", "/api/runs/20240315120000-0A1B2C3D/codes", std::nullopt},
      {"PUT", "/api/runs/2024031512000-0a1b2c3d/codes", std::nullopt},
      {"POST", "/api/quickbooks/post/", std::nullopt},
      // The layer is handed the path alone; a query never reaches the pattern.
      {"PUT", "/api/runs/" + RUN + "/codes?statement=document_1", std::nullopt},
      // The router answers HEAD as GET, but a HEAD downloads nothing.
      {"HEAD", "/api/runs/" + RUN + "/export", std::nullopt},
      // Digits of another script are no run id.
      {"DELETE", "/api/runs/٢٠٢٤٠٣١٥١٢٠٠٠٠-0a1b2c3d", std::nullopt},
      {"DELETE", "/api/runs/" + RUN + "\xff", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(classify(c.method, c.path), c.expected) << c.method << " " << c.path;
  EXPECT_EQ(action_name(Action::batch_delete), "batch_delete");
  // The text differs from the enumerator here, since export is a C++ keyword and cannot name one.
  EXPECT_EQ(action_name(Action::export_run), "export");
}

TEST(JsonFieldTest, PicksOneMemberOfAnObjectOrNothing) {
  // A missing member, a null member, a body that is no object and one that does not parse all give
  // the same empty answer, so a caller cannot tell them apart.
  for (const std::string body : {"", "[]", "null", "{}", "{\"client_id\": null}", "\xff{\"client_id\": 5}",
                                 "\xEF\xBB\xBF{\"client_id\": 5}", "{\"client_id\": 5"}) {
    EXPECT_FALSE(json_field(body, "client_id")) << body;
  }
  // The member's type is not checked: a number comes back as readily as a string, and judging it
  // is left to the caller.
  EXPECT_EQ(json_field("{\"client_id\": 5}", "client_id"), Json(5));
  EXPECT_EQ(json_field("{\"client_id\": \"cl_1\"}", "client_id"), Json("cl_1"));
}

// "codes" stands for the whole new set, so a stored row it leaves out counts as changed, while
// "set" and "clear" touch only the rows they name. In the last case "codes" equals what is stored
// and adds nothing, then "clear" drops row 0, giving {0}. Clearing row 5 changes nothing because
// it holds no code, and a number in "clear" is ignored where a string is expected.
TEST(ChangedRowsTest, ARowCountsWhenItsCodeWouldDiffer) {
  const Json stored = parse_json(R"({"0": {"account": "Travel", "tax_code": null, "payee": null},
                                     "1": {"account": "Meals", "tax_code": "G", "payee": null}})");
  using Rows = std::set<std::int64_t>;
  const struct {
    const char* why;
    const char* body;
    Rows rows;
  } cases[] = {
      {"an empty whole set drops every stored row", R"({"codes": {}})", {0, 1}},
      {"a whole set equal to what is stored", R"({"codes": {"0": {"account": "Travel"},
         "1": {"account": "Meals", "tax_code": "G"}}})", {}},
      {"an empty tax code is none", R"({"codes": {"0": {"account": "Travel", "tax_code": ""},
         "1": {"account": "Meals", "tax_code": "G"}}})", {}},
      {"a whole set that adds a row", R"({"codes": {"0": {"account": "Travel"},
         "1": {"account": "Meals", "tax_code": "G"}, "2": {"account": "Rent"}}})", {2}},
      {"a leading zero names the same row", R"({"set": {"001": {"account": "Rent"}}})", {1}},
      {"a row set to what it holds", R"({"set": {"0": {"account": "Travel"}}})", {}},
      {"clearing a row with a code, and one without", R"({"clear": ["1", "5"]})", {1}},
      {"a key that is no row names nothing", R"({"set": {"x": {"account": "Rent"}}, "clear": [3]})", {}},
      {"both forms in one body are judged by all they name", R"({"codes": {"0": {"account": "Travel"},
         "1": {"account": "Meals", "tax_code": "G"}}, "clear": ["0"]})", {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(changed_rows(stored, parse_json(c.body)), c.rows);
  }
}

TEST(JsonReplyTest, WritesTheDetailAsPythonDoes) {
  httplib::Response response;
  // The wrapper {"detail": "..."} takes 14 characters, including the space after the colon, so 46
  // more make the 60 checked below.
  const std::string sentence(46, 'a');
  json_detail_reply(response, 409, sentence);
  EXPECT_EQ(response.status, 409);
  EXPECT_EQ(response.body, "{\"detail\": \"" + sentence + "\"}");
  EXPECT_EQ(response.body.size(), 60u);
  EXPECT_EQ(response.get_header_value("Content-Type"), "application/json");
  json_detail_reply(response, 409, "caf\xC3\xA9");
  EXPECT_EQ(response.body, "{\"detail\": \"caf\\u00e9\"}");
}

TEST(SharedHelpersTest, MonthArithmeticAndReasons) {
  EXPECT_EQ(months_back("2024-03", 2), "2024-01");
  EXPECT_EQ(months_back("2024-02", 2), "2023-12");
  // Fourteen months is a year and two months: 2024-01 goes to 2023-01, then to 2022-11.
  EXPECT_EQ(months_back("2024-01", 14), "2022-11");
  EXPECT_EQ(months_back("2024-05", 0), "2024-05");
  // No year 0 and none before it: nothing is written that a month check would have to refuse.
  EXPECT_EQ(months_back("0001-03", 2), "0001-01");
  EXPECT_EQ(months_back("0001-02", 2), std::nullopt);
  EXPECT_EQ(months_back("0000-01", 2), std::nullopt);
  // The length is measured after trimming, so six characters shrink to two and are refused; three
  // are enough.
  EXPECT_THROW(checked_reason("  ab  "), std::invalid_argument);
  // Two letters of two bytes each are still too short, so characters are counted, not bytes.
  EXPECT_THROW(checked_reason("  \xC3\xA9\xC3\xA9  "), std::invalid_argument);
  EXPECT_EQ(checked_reason("  abc  "), "abc");
}

// A connection that hands the body over in the chunks given, then either ends
// the body or drops.
struct FakeConnection {
  std::vector<std::string> chunks;
  bool drops = false;
  // Kept between reads, so a second read goes on where the first stopped, as on a real connection.
  int delivered = 0;
  int reads = 0;
  httplib::ContentReader reader() {
    return httplib::ContentReader(
        [this](httplib::ContentReceiver receiver) {
          ++reads;
          while (delivered < static_cast<int>(chunks.size())) {
            // The chunk is counted before the receiver judges it, so a chunk that gets refused is
            // included in delivered.
            const std::string& chunk = chunks[delivered++];
            if (!receiver(chunk.data(), chunk.size())) return false;
          }
          // False tells the reader's caller that the body did not arrive whole.
          return !drops;
        },
        [](httplib::MultipartContentHeader, httplib::ContentReceiver) { return false; });
  }
};

// Stands for a provider that cannot name the caller, which it reports by throwing.
class NoCaller final : public AuthProvider {
 public:
  Principal principal(const httplib::Request&) const override { throw std::runtime_error("nobody"); }
};

class LockLayerTest : public workspace_test::WorkspaceFixture {
 protected:
  struct Outcome {
    int status = 0;
    std::string reply;
    bool route_ran = false;
    // Stays empty when the route did not run or its read failed; an empty string means a body of
    // no bytes was read.
    std::optional<std::string> route_read;
  };
  // One request through the layer alone; the route reads its body whole.
  Outcome send(const std::string& method, const std::string& path, FakeConnection& connection,
               const AuthProvider& auth = LocalNoAuth()) {
    httplib::Request request;
    request.method = method;
    request.path = path;
    request.target = path;
    httplib::Response response;
    const httplib::ContentReader reader = connection.reader();
    // This limit of 1,048,576 bytes is far above the guard's own 65,536, so a 413 in these tests
    // comes from the guard. The context holds a pointer to the reader, which therefore has to live
    // until handle() returns.
    RequestContext context{.request = request, .response = response, .body = &reader, .body_limit = 1 << 20};
    LockGuard guard(auth, *workspace_);
    Outcome outcome;
    guard.handle(context, [&](RequestContext& inner) {
      outcome.route_ran = true;
      try {
        // A dropped connection makes this throw InvalidRequest; catching it lets the test see that
        // the route ran but read nothing.
        outcome.route_read = read_body(inner);
      } catch (const InvalidRequest&) {
      }
      inner.response.status = 200;
    });
    outcome.status = response.status;
    outcome.reply = response.body;
    return outcome;
  }
  const std::string client_path = "/api/runs/" + RUN + "/client";
};

TEST_F(LockLayerTest, AClientBodyUpToTheLimitReachesTheRouteWhole) {
  // 40,000 and 25,536 bytes make exactly 65,536, the largest body the guard takes in.
  FakeConnection connection{.chunks = {std::string(40000, 'a'), std::string(25536, 'b')}};
  const Outcome outcome = send("PUT", client_path, connection);
  ASSERT_TRUE(outcome.route_ran);
  EXPECT_EQ(outcome.route_read, std::string(40000, 'a') + std::string(25536, 'b'));
  // One read in all: the route got its bytes from the replay, not from the connection.
  EXPECT_EQ(connection.reads, 1);
}

TEST_F(LockLayerTest, ABodyPastTheLimitIsRefusedAndLeftUnread) {
  FakeConnection one_more{.chunks = {std::string(65537, 'a')}};
  const Outcome refused = send("POST", "/api/quickbooks/post", one_more);
  EXPECT_FALSE(refused.route_ran);
  EXPECT_EQ(refused.status, 413);
  EXPECT_EQ(refused.reply, "{\"detail\": \"That request is larger than this action takes.\"}");

  FakeConnection chunked;
  // Nine chunks make 63,000 bytes and the tenth makes 70,000, which passes the limit, so ten of
  // the twenty are never asked for.
  for (int chunk = 0; chunk < 20; ++chunk) chunked.chunks.push_back(std::string(7000, 'c'));
  EXPECT_EQ(send("PUT", client_path, chunked).status, 413);
  EXPECT_EQ(chunked.delivered, 10);

  // Not a body the check needs: it streams to the route untouched.
  FakeConnection codes{.chunks = {std::string(65537, 'a')}};
  const Outcome passed = send("PUT", "/api/runs/" + RUN + "/codes", codes);
  EXPECT_TRUE(passed.route_ran);
  EXPECT_EQ(passed.route_read->size(), 65537u);
}

TEST_F(LockLayerTest, AnEmptyBodyAndADropBeforeAnyChunkReplayAsRead) {
  FakeConnection empty;
  const Outcome outcome = send("PUT", client_path, empty);
  EXPECT_EQ(outcome.route_read, "");
  EXPECT_EQ(empty.reads, 1);

  // The route gets nothing, then reads on from the connection, which has dropped.
  FakeConnection dropped{.drops = true};
  const Outcome cut = send("PUT", client_path, dropped);
  EXPECT_TRUE(cut.route_ran);
  EXPECT_FALSE(cut.route_read);
  EXPECT_EQ(dropped.reads, 2);
}

TEST_F(LockLayerTest, ARequestWithoutACallerPassesUntouched) {
  // With a caller this size would be refused with 413. Without one the guard steps aside before
  // reading, and the request is the route's to answer.
  FakeConnection big{.chunks = {std::string(70000, 'a')}};
  const Outcome outcome = send("PUT", client_path, big, NoCaller());
  EXPECT_TRUE(outcome.route_ran);
  EXPECT_EQ(outcome.route_read->size(), 70000u);
}

}  // namespace
}  // namespace cw::workspace
