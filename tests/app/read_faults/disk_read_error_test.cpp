// A disk that fails to read a client's folder or its profile (EIO on stat and open) was
// answered as the client's deletion: the client, a change of its name and the whole list
// of clients answered 404 "That client does not exist.", or the list left the client
// out. Nothing was deleted: the answer says the disk failed to read it, and the list
// says which clients it could not read.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/service/http_error.h"
#include "tests/app/read_faults/read_fault.h"
#include "tests/app/service/service_fixture.h"

namespace cw::service_test {
namespace {

constexpr std::string_view CLIENT_UNREAD =
    "This client's records could not be read from the disk that holds the data folder. Check the disk, then try "
    "again.";

class DiskReadErrorTest : public ServiceFixture {};

TEST_F(DiskReadErrorTest, AClientTheDiskFailsToReadIsSaidAsTheDisksFailureNeverAsGone) {
  start();
  const std::string acme = service_->clients().create("local", "Acme").id;
  const std::string birch = service_->clients().create("local", "Birch").id;
  const fs::path folder = service_->clients().root() / "local" / acme;
  struct Case {
    const char* why;
    fs::path path;
    bool below;
  };
  const std::vector<Case> cases = {
      {"its folder", folder, true},
      {"its profile", folder / "profile.json", false},
  };
  const std::string listed = "The records of the client " + acme +
                             " could not be read from the disk that holds the data folder, so the list would leave "
                             "it out. Check the disk, then try again.";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    {
      const testing::FailingReads failing(c.path, c.below);
      struct Ask {
        const char* why;
        std::function<Reply()> send;
        std::string sentence;
      };
      const std::vector<Ask> asks = {
          {"the client", [&] { return get("/api/clients/" + acme); }, std::string(CLIENT_UNREAD)},
          {"a change of its name", [&] { return put_json("/api/clients/" + acme, R"({"name": "Acme Ltd"})"); },
           std::string(CLIENT_UNREAD)},
          {"the list of clients", [&] { return get("/api/clients"); }, listed},
      };
      for (const Ask& ask : asks) {
        SCOPED_TRACE(ask.why);
        const Reply reply = ask.send();
        EXPECT_EQ(reply.status, 507) << reply.body;
        EXPECT_EQ(reply.json()["detail"], ask.sentence) << reply.body;
      }
      // The other client reads as it is.
      EXPECT_EQ(get("/api/clients/" + birch).status, 200);
    }
    // Once the disk reads again, the client is there as it was.
    const Reply client = get("/api/clients/" + acme);
    ASSERT_EQ(client.status, 200) << client.body;
    EXPECT_EQ(client.json()["name"], "Acme");
    EXPECT_EQ(get("/api/clients").json().size(), 2u);
  }
}

TEST(UnreadSentenceTest, TheListNamesEveryClientItCouldNotRead) {
  EXPECT_EQ(clients_unread_sentence({"cl_0000000000000001", "cl_0000000000000002", "cl_0000000000000003"}),
            "The records of the clients cl_0000000000000001, cl_0000000000000002 and cl_0000000000000003 could not "
            "be read from the disk that holds the data folder, so the list would leave them out. Check the disk, "
            "then try again.");
  EXPECT_EQ(unread_sentence("/api/workspace/clients/cl_0000000000000001/months/2024-04"), CLIENT_UNREAD);
  EXPECT_EQ(unread_sentence("/api/workspace"),
            "Some records could not be read from the disk that holds the data folder. Check the disk, then try "
            "again.");
}

}  // namespace
}  // namespace cw::service_test
