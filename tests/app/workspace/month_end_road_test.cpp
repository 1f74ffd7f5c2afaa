// A month's close on a real service: statements and a document that reach a month
// after it was locked (dropped into the inbox, or sent to statements by a person's
// route choice) are kept and shown, but the month's counts, its export and its pack
// stay as they were locked; once the month is reopened they count.
#include <chrono>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "app/intake/store.h"
#include "app/workspace/api.h"
#include "tests/app/workspace/downloads_fixture.h"
#include "tests/app/workspace/routes_fixture.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_emitters.h"

namespace cw::service_test {
namespace {

// The golden run's reconciled statement ends in April 2024.
constexpr const char* APRIL = "2024-04";
const std::string kPdf = "%PDF-1.7\n" + std::string(200, 'p');

ByteStream bytes_of(std::string bytes) {
  auto left = std::make_shared<std::string>(std::move(bytes));
  return [left](std::size_t max_bytes) {
    std::string piece = left->substr(0, max_bytes);
    left->erase(0, piece.size());
    return piece;
  };
}

// The text files of a pack; certificates carry the time they were made.
ZipItems text_entries(const ZipItems& items) {
  ZipItems texts;
  for (const auto& [name, content] : items)
    if (!name.starts_with("certificates/")) texts.emplace_back(name, content);
  return texts;
}

class MonthEndRoad : public RoutesFixture {
 protected:
  std::string path(const std::string& tail) const { return client_path(client_id_, std::string("/months/") + APRIL + tail); }
  Json cell() const {
    const Json grid = get(std::string("/api/workspace?from=") + APRIL + "&to=" + APRIL).json();
    for (const Json& row : grid["clients"])
      if (row["client_id"] == client_id_) return row["cells"][0];
    ADD_FAILURE() << "no row";
    return {};
  }
  Json readiness() const { return get(path("")).json()["readiness"]; }
  ZipItems pack() const {
    const Reply reply = get(path("/pack"));
    EXPECT_EQ(reply.status, 200);
    return text_entries(read_zip(reply.body));
  }
  ZipItems month_export() const {
    const Reply reply = post_json(path("/export?fmt=csv"), "");
    EXPECT_EQ(reply.status, 200) << reply.body;
    return read_zip(reply.body);
  }
  // A PDF the inbox could not identify, for the client, sent to statements by a
  // person; answers the run it was read into, once read.
  std::string chosen_statement() {
    intake::LocalIntakeStore& store = service_->intake_store();
    intake::IntakeItem item =
        store.add(intake::NewItem{.tenant = "local", .owner = "local", .arrival_id = intake::new_arrival_id(),
                                  .client_id = client_id_},
                  intake::Offered{.name = "april.pdf", .stream = bytes_of(kPdf)}, intake::DEFAULT_MAX_FILE,
                  intake::BASE_KINDS);
    item.state = std::string(intake::state_name(intake::State::not_identified));
    store.update(item);
    const Reply chosen = post_json("/api/intake/" + item.item_id + "/route", R"({"route": "statement"})");
    EXPECT_EQ(chosen.status, 200) << chosen.body;
    const std::optional<intake::Attempt> attempt = store.read(item.item_id)->latest();
    EXPECT_TRUE(attempt && attempt->run_id);
    const std::string run_id = attempt && attempt->run_id ? *attempt->run_id : std::string();
    EXPECT_EQ(wait_for_run(run_id)["status"], "done");
    return run_id;
  }

  // A TD Visa statement dropped into the inbox for the client; answers the run
  // the worker read it into, once read.
  std::string uploaded_statement() {
    const std::string pdf = fixture::to_pdf(fixture::td_visa_statement(fixture::default_td_visa_ledger()));
    const Reply created = from_result(client().Post(
        "/api/intake", form({{"files", pdf, "visa.pdf"}, {"client_id", client_id_}, {"currency", "CAD"}})));
    EXPECT_EQ(created.status, 201) << created.body;
    const std::string item_id = created.json()["items"][0]["item_id"];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      const auto item = service_->intake_store().read(item_id);
      const auto attempt = item ? item->latest() : std::nullopt;
      if (attempt && attempt->run_id) {
        EXPECT_EQ(wait_for_run(*attempt->run_id)["status"], "done");
        return *attempt->run_id;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ADD_FAILURE() << "the inbox read nothing into a run";
    return {};
  }

  std::string client_id_;
};

TEST_F(MonthEndRoad, WhatArrivesAfterTheLockIsHeldApartUntilTheMonthIsReopened) {
  start();
  client_id_ = new_client("Maple Plumbing");
  const RunMeta first = harvested_run(client_id_);
  (void)harvested_batch(client_id_, {"2024-04-10"});
  ASSERT_EQ(get("/api/runs/" + first.run_id + "/export?fmt=csv&override=1").status, 200);
  const Reply locked = post_json(path("/lock"), "");
  ASSERT_EQ(locked.status, 200) << locked.body;

  const ZipItems exported = month_export();
  const ZipItems packed = pack();
  const Json counted = readiness();
  const Json shown = cell();
  ASSERT_EQ(counted["statements"]["statements"], 1);
  ASSERT_EQ(counted["documents"]["received"], 1);

  // The same statement again through the inbox, twice (a drop the inbox reads
  // and a file a person sends to statements), and another invoice of April.
  const std::string second = uploaded_statement();
  const std::string third = chosen_statement();
  const RunMeta batch = harvested_batch(client_id_, {"2024-04-20"});

  EXPECT_EQ(readiness(), counted);
  EXPECT_EQ(cell(), shown);
  EXPECT_EQ(pack(), packed);
  EXPECT_EQ(month_export(), exported);
  const Json detail = get(path("")).json();
  ASSERT_EQ(detail["records"].size(), 1u);
  EXPECT_EQ(detail["records"][0]["run_id"], first.run_id);
  ASSERT_EQ(detail["documents"].size(), 1u);
  const Json& held = detail["arrived_after_lock"];
  ASSERT_EQ(held["records"].size(), 2u);
  std::set<std::string> held_runs;
  for (const Json& entry : held["records"]) {
    held_runs.insert(entry["run_id"].get<std::string>());
    EXPECT_EQ(entry["note"], std::string(workspace::ARRIVED_AFTER_LOCK));
  }
  EXPECT_EQ(held_runs, (std::set<std::string>{second, third}));
  ASSERT_EQ(held["documents"].size(), 1u);
  EXPECT_EQ(held["documents"][0]["batch_id"], batch.run_id);

  // Reopened, the month counts the three statements and both invoices.
  ASSERT_EQ(post_json(path("/reopen"), R"({"reason": "second copy came in"})").status, 200);
  const Json reopened = readiness();
  EXPECT_EQ(reopened["statements"]["statements"], 3);
  EXPECT_EQ(reopened["statements"]["repeated"].size(), 1u);
  EXPECT_EQ(reopened["documents"]["received"], 2);
  const Json after = get(path("")).json();
  EXPECT_EQ(after["records"].size(), 3u);
  EXPECT_TRUE(after["arrived_after_lock"]["records"].empty());
  EXPECT_TRUE(after["arrived_after_lock"]["documents"].empty());
  EXPECT_NE(pack(), packed);
}

TEST_F(MonthEndRoad, AnInboxItemKeptApartFromALockedMonthSaysSoAndNamesTheMonth) {
  start();
  client_id_ = new_client("Maple Plumbing");
  const RunMeta first = harvested_run(client_id_);
  // The month of the statement an inbox file of the same run reads as.
  std::string month;
  for (const auto& record : service_->workspace().statements("local", client_id_))
    if (record.ref == "document_1") month = record.month().value_or("");
  ASSERT_EQ(month, "2024-03");
  const std::string month_path = client_path(client_id_, "/months/" + month);
  ASSERT_EQ(get("/api/runs/" + first.run_id + "/export?fmt=csv&override=1").status, 200);
  ASSERT_EQ(post_json(month_path + "/lock", "").status, 200);

  const std::string late = uploaded_statement();
  const auto inbox_item = [&] {
    const Json inbox = get("/api/intake").json();
    for (const Json& item : inbox["items"])
      if (item["run"].is_object() && item["run"]["id"] == late) return item;
    ADD_FAILURE() << "no inbox item of " << late;
    return Json::object();
  };
  const std::string kept = "Kept apart from March 2024, which is locked: it counts there once the month is reopened.";
  const Json held = inbox_item();
  EXPECT_EQ(held["held_apart"], (Json{{"months", {month}}, {"text", kept}})) << held.dump();
  // Never "ready" for a month it does not count in yet.
  EXPECT_NE(held["status"], "ready");
  if (held["reason"].is_object() && held["reason"]["code"] == "kept_apart") EXPECT_EQ(held["reason"]["text"], kept);

  ASSERT_EQ(post_json(month_path + "/reopen", R"({"reason": "late statement"})").status, 200);
  EXPECT_FALSE(inbox_item().contains("held_apart"));
}

}  // namespace
}  // namespace cw::service_test
