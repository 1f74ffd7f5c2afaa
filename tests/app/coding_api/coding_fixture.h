/*
 * Starts a service for each test and wraps the coding routes in short request helpers, which
 * return replies for the test to judge. Tests usually go in one order: done_run uploads and waits
 * for a finished run, client_with_chart makes a client, tie joins the two, and only then can
 * put_codes or patch_codes succeed. Other helpers look behind the routes, at the run's files on
 * disk and at the history held by the service, under the user "local".
 */
#pragma once
// A real service for the coding routes, with the requests they take.
#include <string>
#include <vector>

#include "tests/app/service/service_fixture.h"

namespace cw::coding_test {

using service_test::Part;
using service_test::Reply;

inline constexpr std::string_view NOT_READ_DETAIL = "The request could not be read. Check it and try again.";

class CodingFixture : public service_test::ServiceFixture {
 protected:
  // A derived fixture may override this to start the service differently, as CodingRoad does to
  // run the real engine.
  void SetUp() override { start(); }

  Reply post_json(const std::string& path, const std::string& body) const {
    return service_test::from_result(client().Post(path.c_str(), body, "application/json"));
  }
  Reply post_empty(const std::string& path) const { return post_json(path, ""); }
  // Sends a multipart form with a single part named "file"; the file name goes along with the
  // content.
  Reply post_file(const std::string& path, const std::string& content, const std::string& filename) const {
    return service_test::from_result(
        client().Post(path.c_str(), service_test::form({Part{.name = "file", .content = content, .filename = filename}})));
  }
  // A new client's id.
  std::string new_client(const std::string& body = R"({"name": "Harbour Bakery"})") const {
    // EXPECT is used because gtest's ASSERT macros return void and cannot stand in a function that
    // returns a string. After a failed creation the id is missing, and the conversion below
    // throws.
    const Reply reply = post_json("/api/clients", body);
    EXPECT_EQ(reply.status, 200) << reply.body;
    return reply.json()["id"].get<std::string>();
  }
  // A processed run of the golden result: document_1 (three rows: a credit
  // "D\u00e9p\u00f4t au comptoir", debits "Cheque 101" and "Service fee") and document_2
  // (one credit), both bank statements of one account.
  std::string done_run() const {
    const Reply reply = upload({{"files", "%PDF-1.4 statement", "march.pdf"}});
    EXPECT_EQ(reply.status, 201) << reply.body;
    const std::string run_id = reply.json()["run_id"].get<std::string>();
    // Waiting here means callers get a run whose statements and rows already exist, so codes can
    // be checked against them at once.
    EXPECT_EQ(wait_for_run(run_id)["status"], "done");
    return run_id;
  }
  Reply tie(const std::string& run_id, const std::string& client_id) const {
    // The id is pasted into the JSON as it is, which suits ids the service made itself.
    return put_json("/api/runs/" + run_id + "/client", R"({"client_id": ")" + client_id + "\"}");
  }
  // A client whose chart numbers Fuel 6060 and holds two accounts numbered 6200.
  std::string client_with_chart(const std::string& body = R"({"name": "Harbour Bakery", "province": "AB"})") const {
    const std::string client_id = new_client(body);
    // The shared number lets tests tell an ambiguous head ("6200") from a missing one ("Travel")
    // and from one that matches once ("6100", Meals).
    const Reply chart = put_json(client_path(client_id, "/chart"), R"({"accounts": [
        {"name": "Chequing", "qb_type": "Bank", "number": "1000"},
        {"name": "Fuel", "qb_type": "Expense", "number": "6060"},
        {"name": "Meals", "qb_type": "Expense", "number": "6100"},
        {"name": "Office", "qb_type": "Expense", "number": "6200"},
        {"name": "Supplies", "qb_type": "Expense", "number": "6200"}]})");
    EXPECT_EQ(chart.status, 200);
    return client_id;
  }
  Reply put_codes(const std::string& run_id, const std::string& body) const {
    return put_json("/api/runs/" + run_id + "/codes", body);
  }
  Reply patch_codes(const std::string& run_id, const std::string& body) const {
    return service_test::from_result(
        client().Patch(("/api/runs/" + run_id + "/codes").c_str(), body, "application/json"));
  }
  std::filesystem::path run_file(const std::string& run_id, const std::string& name) const {
    return settings_.runs_dir() / run_id / name;
  }
  // The client's history, key to entry.
  Json history_of(const std::string& client_id) const {
    // The profile export is the way in to the history, since the client answer does not carry it.
    return service_->clients().export_profile("local", client_id)["history"];
  }
  static std::string client_path(const std::string& client_id, const std::string& tail = "") {
    return "/api/clients/" + client_id + tail;
  }
  static bool is_not_read(const Reply& reply) {
    // Searches the whole body, so it holds whatever JSON surrounds the sentence.
    return reply.status == 400 && reply.body.find(NOT_READ_DETAIL) != std::string::npos;
  }
  static std::string detail(const Reply& reply) {
    // A body that is not JSON, or whose detail is not a string, gives a marker instead of an
    // exception, so the caller's comparison fails with readable text.
    try {
      return reply.json()["detail"].get<std::string>();
    } catch (const std::exception&) {
      return "<no detail>";
    }
  }
};

}  // namespace cw::coding_test
