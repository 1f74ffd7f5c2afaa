// Every route of the service over a store damaged one file at a time, and over bad
// input: each request answers a 4xx with its sentence or serves what still reads,
// never a 5xx.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>

#include "tests/app/workspace/routes_fixture.h"
#include "tests/app/workspace/workspace_fixture.h"

namespace cw::service_test {
namespace {

// Kept an aggregate so that requests can be written as plain brace lists or with designated
// members. A body or form that is left out stays empty.
struct Request {
  std::string method;
  std::string path;
  std::string body = {};
  // Empty: a JSON body. Otherwise the multipart form's parts.
  std::vector<Part> form = {};
};

// Identifies the request in a failure message. Form parts are not included, so an upload shows
// only its method and path.
std::string describe(const Request& request) { return request.method + " " + request.path + " " + request.body; }

// A store file's object, or an empty one where the file holds none.
Json stored_object(const std::string& bytes) {
  // Two ways lead to the empty object: bytes that do not parse, where the exception is dropped,
  // and JSON that is not an object, such as a list. For those files the two member damages below
  // write an object without members.
  try {
    Json data = parse_json(bytes);
    if (data.is_object()) return data;
  } catch (const std::exception&) {
  }
  return Json::object();
}

// What a damaged file holds instead of its own bytes.
struct Damage {
  // The name goes into the failure message; the function gets the file's original bytes and
  // returns what to write in their place. Most entries ignore the original.
  const char* name;
  std::function<std::string(const std::string&)> of;
};

// Each stored file goes through these nine one at a time. Truncation keeps the first half, so 101
// bytes become 50, and an empty file stays empty.
const Damage DAMAGES[] = {
    {"truncated", [](const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); }},
    {"not JSON", [](const std::string&) { return std::string("not json at all"); }},
    {"a list", [](const std::string&) { return std::string("[1, 2]"); }},
    {"a number", [](const std::string&) { return std::string("42"); }},
    {"a non-empty string", [](const std::string&) { return std::string("\"text\""); }},
    {"null", [](const std::string&) { return std::string("null"); }},
    {"not UTF-8", [](const std::string&) { return std::string("{\"name\": \"\xff\xfe\"}"); }},
    // Each member of an object with a value of another type.
    {"members of the wrong type",
     [](const std::string& bytes) {
       Json data = stored_object(bytes);
       // Iterates by reference, so the assignments change data itself. The keys stay, which gets a
       // reader past its check for a missing member and on to the value's type.
       for (auto& [key, value] : data.items()) {
         // A string becomes 7, an object becomes "text" and anything else becomes an object. So
         // {"name": "Acme", "months": {}, "n": 3} turns into {"name": 7, "months": "text", "n":
         // {"x": 1}}.
         value = value.is_string() ? Json(7) : value.is_object() ? Json("text") : Json({{"x", 1}});
       }
       return dumps(data);
     }},
    // One level down as well: a store's maps of records hold objects.
    {"inner members of the wrong type",
     [](const std::string& bytes) {
       Json data = stored_object(bytes);
       for (auto& [key, value] : data.items()) {
         // Members that are neither object nor array are left as they are, so the outer shape
         // still looks right and the fault sits one level in.
         if (value.is_object()) {
           // A string becomes the list [1] and anything else "text": {"a": {"name": "Acme", "n":
           // 3}} turns into {"a": {"name": [1], "n": "text"}}.
           for (auto& [inner_key, inner] : value.items()) inner = inner.is_string() ? Json(Json::array({1})) : Json("text");
         } else if (value.is_array()) {
           // Entries of a list change the same way: an object becomes "text" and anything else an
           // object, so [{}, 1] turns into ["text", {"x": 1}].
           for (auto& inner : value) inner = inner.is_object() ? Json("text") : Json({{"x", 1}});
         }
       }
       return dumps(data);
     }},
};

// A test runs start(), populate() and keep() in that order, then sends its rounds of requests with
// put_back() between them. populate() fills the ids that requests() builds its paths from, and
// keep() takes the copy that put_back() restores.
class NoServerErrorTest : public RoutesFixture {
 protected:
  Reply send(const Request& request) const {
    // A new client for each request, so no connection state carries over from one to the next.
    httplib::Client made = client();
    const char* path = request.path.c_str();
    // The form is looked at before the method: a request with parts goes out as multipart, by PUT
    // if it says so and otherwise by POST, and its body is not sent.
    if (!request.form.empty()) {
      if (request.method == "PUT") return from_result(made.Put(path, form(request.form)));
      return from_result(made.Post(path, form(request.form)));
    }
    if (request.method == "GET") return from_result(made.Get(path));
    if (request.method == "DELETE") return from_result(made.Delete(path, request.body, "application/json"));
    if (request.method == "PUT") return from_result(made.Put(path, request.body, "application/json"));
    if (request.method == "PATCH") return from_result(made.Patch(path, request.body, "application/json"));
    // What is left is sent as a POST, so a method not named above would go out as one too.
    return from_result(made.Post(path, request.body, "application/json"));
  }

  // A client with a chart, rules, a seeded history and a month's state; a harvested
  // run and document batch under it; an inbox item.
  void populate() {
    // The steps build on each other: the chart and rules need the client, the run and batch are
    // harvested under it, and the month comes from the harvested statements. A fatal failure
    // leaves only this method, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    client_ = new_client("Acme");
    ASSERT_EQ(put_json("/api/clients/" + client_ + "/chart",
                       R"({"accounts": [{"name": "Fuel", "qb_type": "Expense"}, {"name": "Sales", "qb_type": "Income"}]})")
                  .status,
              200);
    // The rule points at the account "Fuel", so the chart that holds it is stored first.
    ASSERT_EQ(put_json("/api/clients/" + client_ + "/rules",
                       R"({"rules": [{"pattern": "SHELL", "account": "Fuel"}]})")
                  .status,
              200);
    const Reply seeded = send({.method = "POST",
                               .path = "/api/clients/" + client_ + "/seed",
                               .form = {{"file", "Date,Description,Account,Amount\n2024-01-05,SHELL 12,Fuel,-20.00\n2024-01-09,ESSO 4,Fuel,-31.50\n", "history.csv"}}});
    ASSERT_EQ(seeded.status, 200) << seeded.body;
    const RunMeta run = harvested_run(client_);
    run_ = run.run_id;
    // The links of a run read again and of the run it reads, here the same run.
    service_->runs().save_extra(
        run, "again",
        R"({"read_from": {"run_id": ")" + run_ + R"(", "files": []}, "read_again": [{"run_id": ")" + run_ + R"(", "files": []}]})");
    batch_ = harvested_batch(client_, {"2024-03-05", ""}).run_id;
    // A statement record may have no month, so those are passed over. If several have one, the
    // last stays.
    for (const auto& record : ws().statements("local", client_)) {
      if (record.month()) month_ = *record.month();
    }
    // month_path() puts the month into the address, so with an empty one the month requests would
    // miss their routes without saying so.
    ASSERT_FALSE(month_.empty());
    ASSERT_EQ(put_json(month_path(""), R"({"set": ["due"], "due": "2024-05-10"})").status, 200);
    ASSERT_EQ(post_json(client_path(client_, "/records/set-aside"),
                        R"({"record_id": ")" + run_ + R"(/document_2", "reason": "copy"})")
                  .status,
              200);
    ASSERT_EQ(put_json("/api/workspace/filters", R"({"filters": [{"name": "Mine", "query": {"status": "all"}}]})").status, 200);
    // Just enough of a PDF to be taken in: the header and the end marker.
    const Reply item = send({.method = "POST", .path = "/api/intake", .form = {{"files", "%PDF-1.4\n%%EOF\n", "scan.pdf"}}});
    ASSERT_LT(item.status, 300) << item.body;
    // The store is kept only once the item's arrival is written.
    const Json items = settled_inbox(std::chrono::seconds(60));
    // A failure reported while waiting ends the setup here, before the item list is used.
    ASSERT_FALSE(HasFailure());
    // An inbox without items is accepted. The id then stays empty and requests() puts a
    // placeholder in its place.
    if (!items.empty()) item_ = items[0].value("item_id", "");
  }
  // The tail brings its own slash, as in "/pack"; an empty tail addresses the month itself.
  std::string month_path(const std::string& tail) const {
    return "/api/workspace/clients/" + client_ + "/months/" + month_ + tail;
  }

  // Every route, with the populated ids and bodies a caller would send.
  std::vector<Request> requests() const {
    const std::string client = "/api/clients/" + client_;
    const std::string run = "/api/runs/" + run_;
    const std::string batch = "/api/documents/" + batch_;
    const std::string ws = "/api/workspace/clients/" + client_;
    // The placeholder keeps the intake routes in the round even without a stored item; they are
    // then asked about an id made of zeros.
    const std::string item = "/api/intake/" + (item_.empty() ? std::string("it_0000000000000000") : item_);
    // A statement's id is the run id, a slash and the statement's reference. The matching requests
    // add "/0" to it to name a row.
    const std::string record = run_ + "/document_2";
    // Order matters within a round, since the requests share one store: a confirmation, a
    // set-aside and a lock each come before the request that undoes them. A new route that removes
    // something belongs at the end with the other removals.
    return {
        {"GET", "/api/health"},
        {"GET", "/api/settings"},
        {"PUT", "/api/settings", R"({"retention": "7_days"})"},
        {"GET", "/api/runs"},
        {"GET", run},
        {"GET", run + "/progress"},
        {"GET", run + "/export?fmt=csv"},
        {"GET", run + "/export?fmt=iif&override=1"},
        {"GET", run + "/files/document_1/pdf"},
        {"POST", run + "/again", ""},
        {"GET", run + "/again"},
        {"GET", run + "/cheques?statement=document_2"},
        {"GET", run + "/gst"},
        {"GET", run + "/suggestions?statement=document_2"},
        {"GET", run + "/client"},
        {"PUT", run + "/client", R"({"client_id": ")" + client_ + R"("})"},
        {"GET", run + "/codes"},
        {"PUT", run + "/codes", R"({"statement": "document_2", "codes": {"0": {"account": "Fuel"}}})"},
        {"PATCH", run + "/codes", R"({"statement": "document_2", "set": {"1": {"account": "Fuel"}}, "clear": []})"},
        {"GET", "/api/documents"},
        {"GET", batch},
        {"GET", batch + "/progress"},
        {"GET", batch + "/files/document_1"},
        {"GET", batch + "/export?fmt=csv"},
        {"PUT", batch + "/codes", R"({"codes": {}})"},
        {"PUT", batch + "/client", R"({"client_id": ")" + client_ + R"("})"},
        {"POST", batch + "/supplier", R"({"document_ref": "document_1", "supplier_id": "sup_0000000000000000"})"},
        {"DELETE", batch + "/supplier?document_ref=document_1"},
        {"POST", batch + "/duplicates", R"({"document_ref": "document_1", "outcome": "duplicate"})"},
        {"DELETE", batch + "/duplicates?document_ref=document_1"},
        {"POST", batch + "/split", R"({"document_ref": "document_1", "after_pages": [1]})"},
        {"POST", batch + "/merge", R"({"document_refs": ["document_1", "document_2"]})"},
        {"GET", "/api/clients"},
        {"GET", client},
        {"PUT", client, R"({"name": "Acme Two"})"},
        {"GET", client + "/export"},
        {"GET", client + "/chart"},
        {"PUT", client + "/chart", R"({"accounts": [{"name": "Fuel", "qb_type": "Expense"}]})"},
        {"POST", client + "/chart/file", "", {{"file", "Account,Type\nFuel,Expense\n", "chart.csv"}}},
        {"POST", client + "/chart/starter", "{}"},
        {"GET", client + "/rules"},
        {"PUT", client + "/rules", R"({"rules": []})"},
        {"POST", client + "/seed", "", {{"file", "Date,Description,Account,Amount\n2024-02-05,SHELL 9,Fuel,-12.00\n", "more.csv"}}},
        {"DELETE", client + "/seed/imp_0000000000000000"},
        {"GET", client + "/suppliers"},
        {"DELETE", client + "/suppliers/Shell"},
        {"POST", client + "/suppliers/Shell/rule", R"({"batch_id": ")" + batch_ + R"(", "document_ref": "document_1"})"},
        {"DELETE", client + "/suppliers/Shell/rule"},
        {"GET", client + "/matching"},
        {"PUT", client + "/matching/settings", R"({"receipts_expected": true})"},
        {"POST", client + "/matching/confirm", R"({"matches": [{"row": ")" + record + R"(/0", "documents": [")" + batch_ + R"(/document_1"]}]})"},
        {"DELETE", client + "/matching/confirm?row=" + record + "/0"},
        {"POST", client + "/matching/set-aside", R"({"row": ")" + record + R"(/0", "reason": "copy"})"},
        {"DELETE", client + "/matching/set-aside?row=" + record + "/0"},
        {"GET", client + "/search?q=shell"},
        {"GET", "/api/workspace"},
        {"GET", "/api/workspace?from=" + month_ + "&to=" + month_},
        {"GET", "/api/workspace/filters"},
        {"PUT", "/api/workspace/filters", R"({"filters": []})"},
        {"GET", ws},
        {"GET", ws + "/accounts"},
        {"PUT", ws + "/accounts", R"({"accounts": [{"label": "Visa"}]})"},
        {"GET", month_path("")},
        {"PUT", month_path(""), R"({"set": ["due"], "due": "2024-05-11"})"},
        {"GET", month_path("/pack")},
        {"GET", ws + "/years/2024-01/pack"},
        {"POST", month_path("/export?fmt=csv"), ""},
        {"POST", month_path("/lock"), ""},
        {"POST", month_path("/reopen"), R"({"reason": "a wrong month"})"},
        {"POST", ws + "/records/set-aside", R"({"record_id": ")" + record + R"(", "reason": "copy"})"},
        {"DELETE", ws + "/records/set-aside?record_id=" + record},
        {"GET", "/api/intake"},
        {"GET", item},
        {"POST", item + "/route", R"({"route": "statement"})"},
        {"POST", item + "/retry", ""},
        {"GET", "/api/quickbooks/status"},
        {"POST", "/api/quickbooks/dryrun", R"({"run_id": ")" + run_ + R"(", "statement": "document_2"})"},
        {"POST", "/api/quickbooks/proof", R"({"run_id": ")" + run_ + R"(", "statement": "document_2"})"},
        {"POST", "/api/quickbooks/books-check", R"({"run_id": ")" + run_ + R"(", "statement": "document_2"})"},
        {"GET", "/api/quickbooks/runs/" + run_ + "/books-check"},
        // Removals last: each round starts again from the populated store.
        {"DELETE", item},
        {"DELETE", batch},
        {"DELETE", run},
        {"DELETE", client},
    };
  }

  // Every stored file a route may read: the data folder's JSON files.
  std::vector<fs::path> stored_files() const {
    // Paths are gathered before anything is damaged, because the rounds delete and rewrite the
    // very folder this walks.
    std::vector<fs::path> out;
    for (const auto& entry : fs::recursive_directory_iterator(settings_.data_dir)) {
      if (!entry.is_regular_file()) continue;
      const std::string name = entry.path().filename().string();
      if (name.ends_with(".json") || name.ends_with(".jsonl")) out.push_back(entry.path());
    }
    // The order of a directory walk is unspecified; sorting makes the rounds run in the same order
    // each time.
    std::sort(out.begin(), out.end());
    return out;
  }

  // The data folder as populated, put back between rounds.
  void keep() {
    // Waits for the service's work to end, so the copy does not catch a file half written.
    settle();
    kept_ = folder_.path() / "kept";
    // Without an overwrite option the copy throws if a file is already there, so this is meant to
    // be called once in a test.
    fs::copy(settings_.data_dir, kept_, fs::copy_options::recursive);
  }
  // Only once the service's work is done: a run it is still writing would write into
  // the folder while it is being put back.
  void put_back() {
    settle();
    // Empties the folder but keeps the folder itself. This also removes files that requests have
    // created, which copying over the old ones would leave behind.
    for (const auto& entry : fs::directory_iterator(settings_.data_dir)) fs::remove_all(entry.path());
    fs::copy(kept_, settings_.data_dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }

  // The QuickBooks routes too, over a company file that never answers.
  void SetUp() override { quickbooks_routes_ = true; }

  void expect_no_server_error(const std::string& why) {
    // These are EXPECT checks, so one bad answer does not end the round and the remaining routes
    // are still asked.
    for (const Request& request : requests()) {
      const Reply reply = send(request);
      // A status of 0 would pass the check for less than 500, so it is ruled out separately.
      EXPECT_GT(reply.status, 0) << why << ": " << describe(request);
      EXPECT_LT(reply.status, 500) << why << ": " << describe(request) << " answered " << reply.body;
    }
  }

  // These ids are set once by populate(). They stay valid over the rounds because put_back()
  // restores the same files under the same names.
  std::string client_;
  std::string run_;
  std::string batch_;
  std::string month_;
  std::string item_;
  fs::path kept_;
};

TEST_F(NoServerErrorTest, EveryRouteOverEachDamagedStoredFile) {
  start();
  ASSERT_NO_FATAL_FAILURE(populate());
  keep();
  // A round over the undamaged store comes first. If this one fails, the failures in later rounds
  // are not down to the damage.
  expect_no_server_error("the store as populated");
  // The round ended with removals, so the store has to be restored before its files are listed.
  put_back();
  for (const fs::path& file : stored_files()) {
    // Read while the store is as populated, so each damage starts from the good bytes and not from
    // the one before it.
    const std::string original = read_text(file);
    for (const Damage& damage : DAMAGES) {
      const std::string why = fs::relative(file, settings_.data_dir).string() + " " + damage.name;
      // The file changes under the running service, which is not restarted between rounds, so
      // anything it holds in memory meets the damaged file as well.
      workspace_test::write_text(file, damage.of(original));
      expect_no_server_error(why);
      // Undoes both the damage and whatever the round's own requests changed or removed.
      put_back();
    }
  }
}

TEST_F(NoServerErrorTest, EveryRouteOverBadInput) {
  start();
  ASSERT_NO_FATAL_FAILURE(populate());
  keep();
  // Bodies of the wrong kind, and each member of a good body given another type.
  const std::vector<std::string> bodies = {"", "not json", "[]", "\"text\"", "42", "null", "{}",
                                           "{\"a\": 1e400}", "\xff\xfe{}", "{\"name\": \"\xff\"}"};
  // Covers each JSON type, with extremes: a negative, a very large integer and float, an empty and
  // a very long string, a string that is not UTF-8, and empty and filled containers.
  const std::vector<Json> values = {nullptr, true, -1, 123456789012345678, Json(1e300), "", "\xc3\x28",
                                    std::string(5000, 'x'), Json::array(), Json::array({1}), Json::object(),
                                    Json{{"x", 1}}};
  for (const Request& good : requests()) {
    // Only requests with a JSON body are varied here, so reads, removals and uploads are passed
    // over.
    if (good.method == "GET" || good.method == "DELETE" || !good.form.empty()) continue;
    std::vector<Request> bad;
    for (const std::string& body : bodies) bad.push_back({good.method, good.path, body});
    Json parsed;
    try {
      parsed = parse_json(good.body);
    } catch (const std::exception&) {
      // A good body that is empty, such as that of the lock request, does not parse. It counts as
      // an object without members, so only the fixed bodies above are tried on it.
      parsed = Json::object();
    }
    if (parsed.is_object()) {
      for (const auto& [key, value] : parsed.items()) {
        // Works on a copy, so each variant differs from the good body in just one member. A body
        // with one member gives 10 fixed bodies, 1 without the member and 12 with another value:
        // 23 requests.
        Json without = parsed;
        without.erase(key);
        bad.push_back({good.method, good.path, dumps(without)});
        for (const Json& other : values) {
          Json changed = parsed;
          changed[key] = other;
          bad.push_back({good.method, good.path, dumps(changed, JsonStyle{.ensure_ascii = false})});
        }
      }
    }
    for (const Request& request : bad) {
      const Reply reply = send(request);
      EXPECT_LT(reply.status, 500) << describe(request) << " answered " << reply.body;
    }
    // Restores once for each route, not for each variant. Variants of one route therefore meet
    // what the earlier ones stored, but the next route starts from the populated store.
    put_back();
  }
  // Query values and ids that are no UTF-8, huge or of the wrong shape.
  for (const std::string value : {"%FF", "%C3%28", "99999999999999999999999", "-1", "%00", "a%2Fb", ""}) {
    // The value goes into the address unescaped, since the list already holds it percent-encoded.
    // An empty value leaves a path with a trailing slash, such as "/api/runs/", or a parameter
    // with nothing after the equals sign.
    const std::vector<Request> queries = {
        {"GET", "/api/runs/" + value},
        {"GET", "/api/runs/" + run_ + "/export?fmt=" + value},
        {"GET", "/api/runs/" + run_ + "/export?fmt=csv&override=" + value},
        {"GET", "/api/runs/" + run_ + "/files/" + value + "/pdf"},
        {"GET", "/api/runs/" + run_ + "/cheques/" + value + "/" + value},
        {"GET", "/api/documents/" + value},
        {"GET", "/api/documents/" + batch_ + "/files/" + value},
        {"GET", "/api/documents/" + batch_ + "/export?fmt=" + value},
        {"GET", "/api/clients/" + value},
        {"GET", "/api/clients/" + client_ + "/search?q=" + value},
        {"GET", "/api/clients/" + client_ + "/search?q=" + value + "&kind=" + value + "&from=" + value},
        {"GET", "/api/workspace?from=" + value + "&to=" + value},
        {"GET", "/api/workspace?from=" + month_ + "&to=" + month_ + "&status=" + value + "&client=" + value},
        {"GET", "/api/workspace/clients/" + client_ + "/months/" + value},
        {"GET", "/api/workspace/clients/" + client_ + "/months/" + value + "/pack"},
        {"GET", "/api/workspace/clients/" + client_ + "/years/" + value + "/pack"},
        {"DELETE", "/api/workspace/clients/" + client_ + "/records/set-aside?record_id=" + value},
        {"DELETE", "/api/clients/" + client_ + "/matching/confirm?record_id=" + value},
        {"DELETE", "/api/documents/" + batch_ + "/duplicates?document_ref=" + value},
        {"GET", "/api/intake/" + value},
        {"GET", "/api/quickbooks/runs/" + value + "/books-check"},
        {"GET", "/api/runs?limit=" + value + "&offset=" + value},
    };
    for (const Request& request : queries) {
      const Reply reply = send(request);
      EXPECT_LT(reply.status, 500) << describe(request) << " answered " << reply.body;
    }
  }
}

}  // namespace
}  // namespace cw::service_test
