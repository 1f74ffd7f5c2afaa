// A client's or a month's file the disk did not confirm was answered 500 "Something
// went wrong. Try again.", though the file kept its old text. It is refused 507 in words
// that say what was not kept and that nothing changed. The clients' and month-end's
// files are written on a disk that answers as each case tells.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>

#include "tests/app/workspace/routes_fixture.h"

namespace cw::service_test {
namespace {

class StateDiskTest : public RoutesFixture {
 protected:
  void SetUp() override {
    state_sync_ = [refusing = refusing_](int descriptor) {
      if (refusing->load()) return EIO;
      return ::fsync(descriptor) == 0 ? 0 : errno;
    };
    start();
  }

  std::shared_ptr<std::atomic<bool>> refusing_ = std::make_shared<std::atomic<bool>>(false);
};

TEST_F(StateDiskTest, AClientsOrAMonthsFileTheDiskDoesNotConfirmIsRefusedInWordsAndKeepsItsText) {
  const std::string client_id = new_client("Acme");
  const std::string month = "/api/workspace/clients/" + client_id + "/months/2024-04";
  ASSERT_EQ(put_json(month, R"({"set": ["due"], "due": "2024-05-10"})").status, 200);
  const std::string client_words =
      "The disk that holds the data folder did not confirm that the client's records were written, so nothing was "
      "changed. Check the disk and try again.";
  const std::string month_words =
      "The disk that holds the data folder did not confirm that the month-end records were written, so nothing was "
      "changed. Check the disk and try again.";
  struct Case {
    const char* why;
    std::function<Reply()> send;
    std::string words;
  };
  const std::vector<Case> cases = {
      {"a month's due date", [&] { return put_json(month, R"({"set": ["due"], "due": "2024-05-20"})"); }, month_words},
      {"a client's name", [&] { return put_json("/api/clients/" + client_id, R"({"name": "Acme Ltd"})"); },
       client_words},
      {"a new client", [&] { return post_json("/api/clients", R"({"name": "Birch Books"})"); }, client_words},
  };
  const auto kept = [&] {
    return std::vector<std::string>{read_text(client_file(client_id, "workspace.json")),
                                    read_text(client_file(client_id, "profile.json")), get("/api/clients").body};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::vector<std::string> before = kept();
    refusing_->store(true);
    const Reply refused = c.send();
    refusing_->store(false);
    EXPECT_EQ(refused.status, 507) << refused.body;
    EXPECT_EQ(refused.json()["detail"], c.words) << refused.body;
    EXPECT_EQ(kept(), before);
  }
  // The disk confirming again, the same change is taken.
  EXPECT_EQ(put_json(month, R"({"set": ["due"], "due": "2024-05-20"})").status, 200);
}

}  // namespace
}  // namespace cw::service_test
