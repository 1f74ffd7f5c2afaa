// The desktop routes on a real service with an interface folder: they answer
// ahead of the catch-all for the interface files, and the send maps the
// sender's failures.
#include "desktop/desktop_routes.h"

#include "desktop/diagnostics_report.h"
#include "tests/app/service/service_fixture.h"

namespace cw::service_test {
namespace {

// A test calls serve_with once, before its first request. The sender passed there decides how the
// send route answers.
class DesktopRoutes : public ServiceFixture {
 protected:
  void serve_with(DiagnosticsSender sender) {
    fs::create_directories(folder_.path() / "dist");
    std::ofstream(folder_.path() / "dist" / "index.html") << "<!doctype html><title>app</title>";
    // The sender is copied into the hook because the parameter is gone once serve_with returns.
    // The hook has to be in place before start, and it reads the data folder when it runs, not
    // when it is set.
    before_serve_ = [this, sender](Service& service) {
      mount_desktop(service, DesktopContext{.data_dir = settings_.data_dir,
                                            .version = "1.2.3",
                                            .send_diagnostics = sender,
                                            .channel = "store"});
    };
    start();
  }
  Reply send_report() const { return from_result(client().Post("/__desktop/api/diagnostics", "", "text/plain")); }
};

TEST_F(DesktopRoutes, AboutAndPreviewAnswerJsonAheadOfTheInterfaceFiles) {
  // An empty sender stands for a build that cannot send, which gives the 409 below.
  serve_with({});
  const Reply about = get("/__desktop/api/about");
  EXPECT_EQ(about.status, 200);
  EXPECT_EQ(about.json(), (Json{{"version", "1.2.3"}, {"channel", "store"}}));
  const Reply preview = get("/__desktop/api/diagnostics/preview");
  EXPECT_EQ(preview.status, 200);
  EXPECT_EQ(preview.json()["app_version"], "1.2.3");
  // The single line is the head with the report id; no log lines follow it.
  EXPECT_EQ(preview.json()["log_tail"].size(), 1u);
  // Without a sender nothing is built or sent.
  const Reply refused = send_report();
  EXPECT_EQ(refused.status, 409);
  EXPECT_EQ(refused.json()["detail"], "Diagnostics cannot be sent from this build.");
  // The interface files still answer everything else.
  EXPECT_EQ(get("/__desktop/api/other").header("content-type").substr(0, 9), "text/html");
}

TEST_F(DesktopRoutes, BothSenderFailuresAre502AndKeepTheId) {
  // The first call throws ServerUnreachable and the second ServerRefused, so each turn of the loop
  // below meets one of the two.
  int calls = 0;
  serve_with(marking_sender([&calls](const Json&) {
    if (++calls == 1) throw ServerUnreachable("no route");
    throw ServerRefused("refused");
  }));
  const std::string id = get("/__desktop/api/diagnostics/preview").json()["log_tail"][0];
  for (int attempt = 0; attempt < 2; ++attempt) {
    const Reply failed = send_report();
    EXPECT_EQ(failed.status, 502);
    EXPECT_EQ(failed.json()["detail"], "The diagnostics could not be sent. Try again later.");
  }
  // A failed send must not use up the id, so that a retry carries the one already shown in the
  // preview.
  EXPECT_EQ(get("/__desktop/api/diagnostics/preview").json()["log_tail"][0], id);
}

TEST_F(DesktopRoutes, ASuccessfulSendAnswersItsIdAndMovesOn) {
  Json delivered;
  serve_with(marking_sender([&delivered](const Json& report) { delivered = report; }));
  // The whole head line is kept, prefix included. Asking again must show the same one, since a
  // preview does not use up the id.
  const std::string head = get("/__desktop/api/diagnostics/preview").json()["log_tail"][0];
  EXPECT_EQ(get("/__desktop/api/diagnostics/preview").json()["log_tail"][0], head);
  const Reply sent = send_report();
  EXPECT_EQ(sent.status, 200);
  // "report_id=" is 10 characters long, so the rest of the head line is the bare id.
  EXPECT_EQ(sent.json(), (Json{{"sent", true}, {"report_id", head.substr(10)}}));
  // What was sent carries the id that was previewed; after the success the next preview must show
  // a new one.
  EXPECT_EQ(delivered["log_tail"][0], head);
  EXPECT_NE(get("/__desktop/api/diagnostics/preview").json()["log_tail"][0], head);
}

TEST(SentReportId, TakesTheTextAfterTheFirstEqualsOfTheHeadLine) {
  // In "report_id=AB=CD" the cut falls at the first equals sign, which leaves "AB=CD". Only the
  // head line counts: in the third case it has no equals sign, so the id on the second line is
  // ignored.
  const struct {
    Json tail;
    std::string id;
  } cases[] = {
      {Json::array({"report_id=AB=CD", "x"}), "AB=CD"},
      {Json::array(), ""},
      {Json::array({"2026-01-01 line", "report_id=X"}), ""},
      {Json::array({"report_id="}), ""},
  };
  for (const auto& example : cases) {
    EXPECT_EQ(sent_report_id(Json{{"log_tail", example.tail}}), example.id) << example.tail.dump();
  }
}

}  // namespace
}  // namespace cw::service_test
