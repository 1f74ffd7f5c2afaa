// The desktop client search over a real service: the kept index of a client's runs
// and batches, made, kept, remade and rebuilt as the sources and supplier book change.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/binderquill/binderquill.h"
#include "app/binderquill/constants.h"
#include "tests/app/binderquill/kit_runs.h"
#include "tests/app/service/document_batch_support.h"
#include "tests/app/store/client_runs.h"

namespace cw::service_test {
namespace {

// Searches one client's finished runs and document batches through the HTTP route and compares the
// answers with search_index.json in that client's folder. The index holds a stamp and a list of
// entries for each source, keyed "runs:" or "documents:" plus its id. A search first brings the
// sources that changed up to date and then answers, so the tests change something, search, and
// only then read the index. begin comes first in each test, because the other helpers use the
// client it creates.
const std::string REQUEST = "The request could not be read. Check it and try again.";

// The reference given here comes back as the last part of the entry's id in the search results.
Json invoice(const std::string& ref, const std::string& total, const std::string& date) {
  return wire::document(ref, "invoice", "PASS",
                        {wire::record({wire::money("total", total), wire::value("date", date)})});
}

class ClientSearchTest : public DocumentBatchFixture {
 protected:
  // The client is created through service_, so the service has to be started before it.
  void begin(const std::string& mode = "desktop") {
    start([mode](Settings& settings) { settings.mode = mode; });
    client_ = service_->clients().create("local", "Acme Renovations").id;
  }
  RunMeta stored_run() {
    return testing::finished_client_run(service_->runs(), client_, matching_kit::td_business_result());
  }
  // The full result is stored whatever the status, so a batch still "processing" is kept out of
  // the index by its status alone.
  RunMeta stored_batch(const std::string& status = "done") {
    const RunMeta meta = put_batch({"a.pdf", "b.pdf"}, status,
                                   wire::batch({invoice("document_1", "23.45", "2024-07-03"),
                                                invoice("document_2", "99.00", "2024-07-20")}));
    // The batch is tied to the client by this separate record, not by its result.
    service_->documents().save_extra(meta, "client", dumps(Json{{"client_id", client_}}));
    return meta;
  }
  // The query is passed with its leading question mark and already percent-encoded.
  Reply search(const std::string& query = "") const { return get("/api/clients/" + client_ + "/search" + query); }
  fs::path index_path() const { return service_->clients().client_path("local", client_) / "search_index.json"; }
  // Reads the file anew at each call, so a test that compares before and after keeps its own copy.
  Json index() const { return parse_json(read_text(index_path())); }
  // Saves a whole book, not a change to one, so each call passes everything the book should hold.
  void set_book(const Json& data) {
    service_->books().save_book("local", client_, binderquill::SupplierBook::from_json(data));
  }

  std::string client_;
};

TEST_F(ClientSearchTest, TheFirstSearchMakesOneSourceEachAndASecondWritesNothing) {
  begin();
  const RunMeta run = stored_run();
  const RunMeta batch = stored_batch();
  (void)stored_batch("processing");
  const Reply first = search();
  ASSERT_EQ(first.status, 200) << first.body;
  const Json stored = index();
  // Three sources were stored, but the batch still processing is not among them.
  ASSERT_EQ(stored["sources"].size(), 2u);
  // The plain "2" is the stamp of a run with no codes saved; once codes are saved, more follows
  // after a colon.
  EXPECT_EQ(stored["sources"]["runs:" + run.run_id], "2");
  EXPECT_EQ(stored["sources"]["documents:" + batch.run_id].get<std::string>().size(), 16u);
  EXPECT_EQ(stored["entries"]["documents:" + batch.run_id].size(), 2u);
  const Json body = first.json();
  EXPECT_EQ(body["client_id"], client_);
  // With no query every entry comes back: the batch's two invoices and whatever the run gave.
  EXPECT_EQ(body["results"].size(), 2u + stored["entries"]["runs:" + run.run_id].size());
  // Newest first: July 20 before July 3; no supplier is identified.
  EXPECT_EQ(body["results"][0]["date"], "2024-07-20");
  for (const Json& entry : body["results"])
    if (entry["type"] == "document") EXPECT_EQ(entry["supplier"], nullptr);

  // The bytes alone would not show a rewrite with equal content, so the time of the last write is
  // compared as well.
  const std::string bytes = read_text(index_path());
  const auto time = fs::last_write_time(index_path());
  EXPECT_EQ(search().json(), body);
  EXPECT_EQ(read_text(index_path()), bytes);
  EXPECT_EQ(fs::last_write_time(index_path()), time);

  for (const Json& entry : search("?type=statement").json()["results"]) EXPECT_EQ(entry["type"], "statement");
  const Json found = search("?q=99.00&type=document").json()["results"];
  ASSERT_EQ(found.size(), 1u);
  // An id is the source's key, a slash and the document's reference.
  EXPECT_EQ(found[0]["id"], "documents:" + batch.run_id + "/document_2");
  // Words are matched literally, never as a pattern.
  EXPECT_EQ(search("?q=.%2A").json()["results"], Json::array());
}

TEST_F(ClientSearchTest, ASupplierChangeRemakesEveryBatchSourceAndNoRun) {
  begin();
  const RunMeta run = stored_run();
  const RunMeta batch = stored_batch();
  const RunMeta other = stored_batch();
  ASSERT_EQ(search().status, 200);
  const Json before = index();
  const std::string run_key = "runs:" + run.run_id;

  // Checks both batches even when only one was touched, because a batch's stamp depends on the
  // supplier book as a whole. The run's stamp and entries must stay equal.
  const auto stamps_all_changed = [&](const Json& was, const Json& now) {
    EXPECT_EQ(now["sources"][run_key], "2");
    EXPECT_EQ(now["entries"][run_key], was["entries"][run_key]);
    for (const RunMeta* meta : {&batch, &other})
      EXPECT_NE(now["sources"]["documents:" + meta->run_id], was["sources"]["documents:" + meta->run_id]);
  };
  const Json added{{"suppliers", {{"sp_0123456789ab", {{"name", "Café Roma"}, {"registration", nullptr}}}}}};
  set_book(added);
  ASSERT_EQ(search().status, 200);
  const Json after_add = index();
  stamps_all_changed(before, after_add);

  // The assignment is added to a copy of the first book, as saving it alone would drop the
  // supplier. Its key is the batch's id, a slash and the document's reference.
  Json chosen = added;
  chosen["assignments"] = Json{{batch.run_id + "/document_1", {{"supplier_id", "sp_0123456789ab"}}}};
  set_book(chosen);
  const Json results = search("?q=Roma").json()["results"];
  const Json after_choice = index();
  stamps_all_changed(after_add, after_choice);
  // Four invoices are stored in two batches, and only the assigned one answers to the supplier's
  // name.
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]["supplier"], "Café Roma");

  // The name changes under the same supplier id, so the assignment still holds and the entry is
  // found by the new name.
  Json renamed = chosen;
  renamed["suppliers"]["sp_0123456789ab"]["name"] = "Roma Bakery";
  set_book(renamed);
  EXPECT_EQ(search("?q=Bakery").json()["results"].size(), 1u);
  stamps_all_changed(after_choice, index());
}

TEST_F(ClientSearchTest, SourcesComeAndGoAndADamagedIndexIsRebuilt) {
  begin();
  const RunMeta run = stored_run();
  RunMeta later = stored_batch("processing");
  ASSERT_EQ(search().status, 200);
  EXPECT_FALSE(index()["sources"].contains("documents:" + later.run_id));
  later.status = "done";
  service_->documents().update(later);
  ASSERT_EQ(search().status, 200);
  EXPECT_TRUE(index()["sources"].contains("documents:" + later.run_id));

  // The run's folder is removed from under the service, so the search has to notice by itself that
  // the source is gone.
  fs::remove_all(settings_.runs_dir() / run.run_id);
  ASSERT_EQ(search().status, 200);
  // The expected stamp is taken from the index itself, so this checks that the batch is the only
  // source left.
  EXPECT_EQ(index()["sources"], Json({{"documents:" + later.run_id, index()["sources"]["documents:" + later.run_id]}}));
  EXPECT_FALSE(index()["entries"].contains("runs:" + run.run_id));

  const Json whole = index();
  // The damaged texts are a missing file, JSON cut short, a list where an object belongs, and an
  // object whose sources have the wrong type. Each must give back an index equal to the whole one.
  for (const std::string damaged : {"", "{\"sources\": ", "[]", R"({"sources": [], "entries": {}})"}) {
    if (damaged.empty())
      fs::remove(index_path());
    else
      std::ofstream(index_path(), std::ios::binary) << damaged;
    const Reply reply = search();
    EXPECT_EQ(reply.status, 200) << damaged;
    EXPECT_EQ(index(), whole) << damaged;
  }

  // Taken before the supplier book is damaged, to show that the refused search leaves the index
  // alone.
  const std::string bytes = read_text(index_path());
  const fs::path book = service_->clients().client_path("local", client_) / "suppliers.json";
  // A damaged index is made again from its sources, but an unreadable supplier book stops the
  // search with 409.
  std::ofstream(book, std::ios::binary) << "{";
  const Reply refused = search();
  EXPECT_EQ(refused.status, 409);
  EXPECT_EQ(refused.json()["detail"], std::string(binderquill::UNREADABLE));
  EXPECT_EQ(read_text(index_path()), bytes);
}

// A statement is found by a word of a row's description and by the payee a person
// confirmed for the row, and the answer names the rows found. An index kept before
// rows were kept is made again, losing nothing; a payee confirmed later remakes the
// run's entries; codes that do not read leave the descriptions to find.
TEST_F(ClientSearchTest, RowsAreFoundByDescriptionAndConfirmedPayee) {
  begin();
  const RunMeta run = stored_run();
  const std::string key = "runs:" + run.run_id;
  ASSERT_EQ(search().status, 200);
  // Turns the current index into one of the older form: no rows in the run's entries, and the
  // stamp "1". The stamp no longer matches, so the next search makes these entries again and
  // brings the rows back.
  Json old_index = index();
  for (Json& entry : old_index["entries"][key]) entry.erase("rows");
  old_index["sources"][key] = "1";
  std::ofstream(index_path(), std::ios::binary) << dumps(old_index);

  const Json hydro = search("?q=hydro").json()["results"];
  ASSERT_EQ(hydro.size(), 1u);
  EXPECT_EQ(hydro[0]["type"], "statement");
  ASSERT_EQ(hydro[0]["rows"].size(), 1u);
  EXPECT_EQ(hydro[0]["rows"][0]["description"], "HYDRO BILL");
  EXPECT_EQ(hydro[0]["rows"][0]["payee"], nullptr);
  EXPECT_EQ(index()["sources"][key], "2");
  EXPECT_EQ(search("?q=gravel").json()["results"], Json::array());

  const std::string ref = hydro[0]["ref"];
  // Codes are kept under the row's index as text, since JSON object keys are strings.
  const std::string row = std::to_string(hydro[0]["rows"][0]["index"].get<std::int64_t>());
  service_->runs().save_extra(
      run, "codes",
      dumps(Json{{"statements", {{ref, {{row, {{"account", "Utilities"}, {"payee", "Northgate Power"}}}}}}}}));
  // One word stands only in the payee and the other only in the description, so a row matches when
  // its words are found across both. "bill" also finds "BILL", so case does not count.
  const Json both = search("?q=Northgate%20bill").json()["results"];
  ASSERT_EQ(both.size(), 1u);
  ASSERT_EQ(both[0]["rows"].size(), 1u);
  EXPECT_EQ(both[0]["rows"][0]["payee"], "Northgate Power");
  EXPECT_EQ(both[0]["rows"][0]["description"], "HYDRO BILL");
  const std::string coded_stamp = index()["sources"][key];
  EXPECT_TRUE(coded_stamp.starts_with("2:")) << coded_stamp;

  // Codes that do not parse count as none: the payee is no longer found and the stamp goes back to
  // the plain "2".
  service_->runs().save_extra(run, "codes", "{");
  EXPECT_EQ(search("?q=Northgate").json()["results"], Json::array());
  EXPECT_EQ(search("?q=hydro").json()["results"].size(), 1u);
  EXPECT_EQ(index()["sources"][key], "2");
}

// A batch whose stored result lacks what a document needs is no source of entries;
// the search still answers from the others.
TEST_F(ClientSearchTest, ABatchResultMissingAMemberIsPassedOver) {
  begin();
  const RunMeta whole = stored_batch();
  // This document has a disposition and nothing else, neither a reference nor records.
  const RunMeta damaged = put_batch({"c.pdf"}, "done", wire::batch({Json{{"disposition", "PASS"}}}));
  service_->documents().save_extra(damaged, "client", dumps(Json{{"client_id", client_}}));
  const Reply reply = search("?q=23.45");
  ASSERT_EQ(reply.status, 200) << reply.body;
  EXPECT_NE(reply.body.find(whole.run_id), std::string::npos);
  // The damaged batch keeps a place in the index with an empty list, which differs from having no
  // entry at all.
  EXPECT_EQ(index()["entries"]["documents:" + damaged.run_id], Json::array());
}

TEST_F(ClientSearchTest, TheQueryIsChecked) {
  begin();
  const std::string theirs = service_->clients().create("other-firm", "Theirs").id;
  // 200 characters is the longest query accepted; 201 is refused below.
  EXPECT_EQ(search("?q=" + std::string(200, 'a')).status, 200);
  // An empty type is refused, although leaving the type out is allowed.
  for (const std::string query : {"?q=" + std::string(201, 'a'), std::string("?type=documents"), std::string("?type=")}) {
    const Reply reply = search(query);
    EXPECT_EQ(reply.status, 400) << query;
    EXPECT_EQ(reply.json()["detail"], REQUEST) << query;
  }
  // Another owner's client is answered as one that does not exist, so the reply does not tell that
  // it is there.
  const Reply other = get("/api/clients/" + theirs + "/search");
  EXPECT_EQ(other.status, 404);
  EXPECT_EQ(other.json()["detail"], "That client does not exist.");
}

TEST_F(ClientSearchTest, NoSearchRouteOutsideTheDesktop) {
  // The client is still created in this mode, so the 404 comes from the absent route; a missing
  // client would be answered with a different sentence.
  begin("saas");
  const Reply reply = search();
  EXPECT_EQ(reply.status, 404) << reply.body;
  EXPECT_EQ(reply.json()["detail"], "Not found.");
  EXPECT_FALSE(fs::exists(index_path()));
}

}  // namespace
}  // namespace cw::service_test
