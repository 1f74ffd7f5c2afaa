/*
 * Pins the defaults of an Intake built from its required fields, the keyed function that desktop
 * installations use to find duplicates, and the request bodies that are read or turned down when a
 * person chooses a route. The tests share no state.
 */
#include "app/intake/seams.h"

#include <gtest/gtest.h>

#include "app/intake/store.h"
#include "app/service/http_error.h"
#include "app/store/run_store.h"
#include "tests/app/store/store_test_support.h"

namespace cw::intake {
namespace {

// Fills the required sink member. Both calls throw, so a test that came to send something would
// fail instead of carrying on with a made-up run.
class NoSink : public Sink {
 public:
  RunMeta statements(const IntakeItem&, std::span<const Upload>) override { throw StorageError("none"); }
  RunMeta documents(const IntakeItem&, std::span<const Upload>, std::string_view) override {
    throw StorageError("none");
  }
};

TEST(IntakeSeams, AnIntakeBuiltFromItsRequiredFields) {
  testing::TempDir temp;
  const Intake intake{.store = std::make_shared<LocalIntakeStore>(temp.path() / "intake"),
                      .runs = std::make_shared<LocalRunStore>(temp.path() / "runs"),
                      .documents = std::make_shared<LocalRunStore>(temp.path() / "documents"),
                      .sink = std::make_shared<NoSink>(),
                      .submit = [](std::string_view, std::string_view) {}};
  // Nothing below was set above, so these are the defaults. duplicate_key and exported start out
  // as empty functions, so code that uses them has to test them before calling.
  EXPECT_EQ(intake.accepted, (std::set<FileKind>{FileKind::pdf, FileKind::csv, FileKind::xlsx, FileKind::docx,
                                                 FileKind::jpeg, FileKind::png}));
  EXPECT_EQ(intake.limits.min_short_side, 900);
  EXPECT_EQ(intake.limits.max_pixels, 60'000'000);
  EXPECT_EQ(intake.scanner, nullptr);
  EXPECT_FALSE(intake.duplicate_key);
  EXPECT_FALSE(intake.exported);
  // 50 * 1024 * 1024 bytes.
  EXPECT_EQ(intake.max_file, 52'428'800);
}

TEST(IntakeSeams, TheDesktopDuplicateKey) {
  Bytes installation;
  for (int i = 0; i < 32; ++i) installation.push_back(static_cast<std::uint8_t>(i));
  const DuplicateKey key = local_duplicate_key(installation);
  // An independent HMAC-SHA256 (Python's hmac) of the label and "firm-7" under these bytes.
  EXPECT_EQ(to_hex(key("firm-7")), "abe64ae23c6807dc4f45ac21d15b1f1edaaac72ad3f88156bdb9b09c80919628");
  EXPECT_EQ(key("local"), key("local"));
  EXPECT_EQ(key("local").size(), 32U);
  EXPECT_NE(key("local"), key("firm-7"));
  // Flipping one bit of the installation's bytes has to change the key. `key` was made before the
  // flip and must hold its own copy of the bytes: if it read `installation` by reference, both
  // sides would come out equal and the check would fail.
  installation[0] ^= 1;
  EXPECT_NE(local_duplicate_key(installation)("local"), key("local"));
}

TEST(IntakeSeams, RouteBodies) {
  // A kind may have 20 characters but not 21, and the count is in characters: twenty é take 40
  // bytes in UTF-8 and still pass. Whether the kind exists is not asked here, so "not-a-kind" is
  // read. Null means absent for kind and currency, but not for route. A currency is three capital
  // letters with nothing after them, so even a trailing newline is turned down, and so is a member
  // with an unknown name.
  const struct Case {
    const char* body;
    // No value means that the body must throw InvalidRequest, whether it has the wrong shape, a
    // wrong type or a bad value.
    std::optional<RouteBody> read;
  } cases[] = {
      {R"({"route": "statement"})", RouteBody{.route = "statement"}},
      {R"({"route": "document", "kind": "invoice", "currency": null})", RouteBody{.route = "document", .kind = "invoice"}},
      {R"({"route": "statement", "kind": null, "currency": "CAD"})", RouteBody{.route = "statement", .currency = "CAD"}},
      {R"({"route": "document", "kind": "aaaaaaaaaaaaaaaaaaaa"})",
       RouteBody{.route = "document", .kind = "aaaaaaaaaaaaaaaaaaaa"}},
      {R"({"route": "document", "kind": "éééééééééééééééééééé"})",
       RouteBody{.route = "document", .kind = "éééééééééééééééééééé"}},
      {R"({"route": "document", "kind": "not-a-kind"})", RouteBody{.route = "document", .kind = "not-a-kind"}},
      {R"({"route": "document", "kind": "aaaaaaaaaaaaaaaaaaaaa"})", std::nullopt},
      {R"({"route": "statement", "currency": "cad"})", std::nullopt},
      {R"({"route": "statement", "currency": "CADX"})", std::nullopt},
      {R"({"route": "statement", "currency": "CAD\n"})", std::nullopt},
      {R"({"route": "not_identified"})", std::nullopt},
      {R"({"kind": "invoice"})", std::nullopt},
      {R"({})", std::nullopt},
      {R"({"route": "statement", "note": "x"})", std::nullopt},
      {R"({"route": null})", std::nullopt},
      {R"({"route": "statement", "kind": 5})", std::nullopt},
      {R"({"route": "statement", "currency": 840})", std::nullopt},
      {R"(["statement"])", std::nullopt},
      {R"("statement")", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const Json body = parse_json(c.body);
    if (c.read) {
      EXPECT_EQ(read_route_body(body), *c.read);
    } else {
      EXPECT_THROW(read_route_body(body), InvalidRequest);
    }
  }
}

}  // namespace
}  // namespace cw::intake
