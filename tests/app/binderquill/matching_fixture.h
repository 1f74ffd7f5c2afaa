#pragma once
// The document books service over real stores with the real month-end workspace
// attached: kit runs and documents batches of one client, and its matching file.
#include <memory>
#include <string>
#include <vector>

#include "app/binderquill/books_workspace.h"
#include "app/binderquill/matching_routes.h"
#include "app/workspace/workspace.h"
#include "engine/documents/flags.h"
#include "tests/app/binderquill/books_fixture.h"
#include "tests/app/binderquill/kit_runs.h"
#include "tests/app/store/client_runs.h"
#include "tests/engine/documents/wire_builder.h"

namespace cw::binderquill_test {

namespace wire = documents::wire_test;

inline Upload named_upload(const std::string& name) {
  auto left = std::make_shared<std::string>("bytes of " + name);
  return Upload{.name = name,
                .stream =
                    [left](std::size_t max_bytes) {
                      std::string piece = left->substr(0, max_bytes);
                      left->erase(0, piece.size());
                      return piece;
                    },
                .extension = ".pdf"};
}

// An invoice with one record: total, date and any further values, and its flags.
inline Json invoice(const std::string& ref, const std::string& total, const std::string& date,
                    std::vector<std::string> flags = {}, std::vector<Json> more = {},
                    const std::string& disposition = "PASS") {
  std::vector<Json> values = {wire::money("total", total), wire::value("date", date)};
  for (Json& value : more) values.push_back(std::move(value));
  return wire::document(ref, "invoice", disposition, {wire::record(std::move(values), {}, std::move(flags))});
}

class MatchingTest : public BooksTest {
 protected:
  MatchingTest() : workspace_(runs_, batches_, clients_) { books_.workspace = binderquill::over_workspace(workspace_); }

  // A finished run of the local user holding the result, given to the client.
  RunMeta stored_run(const std::string& result, const std::string& client) {
    return testing::finished_client_run(runs_, client, result);
  }
  // A finished documents batch of the local user, its files named as given.
  RunMeta stored_batch(const Json& result, const std::vector<std::string>& names, const std::string& client) {
    std::vector<Upload> uploads;
    for (const std::string& name : names) uploads.push_back(named_upload(name));
    RunMeta meta = batches_.create(LOCAL_OWNER, uploads, 1 << 20, 1 << 22);
    batches_.save_result(meta, dumps(result));
    meta.status = std::string(STATUS_DONE);
    batches_.update(meta);
    batches_.save_extra(meta, "client", dumps(Json{{"client_id", client}}));
    return meta;
  }
  // A person's settlement of the document's current flags as the duplicate.
  void settle_duplicate(const RunMeta& batch, const Json& document) {
    const std::string ref = document.at("document_ref").get<std::string>();
    Json ids = Json::array();
    for (const documents::Flag& flag : documents::batch_flags(document, batch.run_id)) ids.push_back(flag.id());
    Json books = batches_.extra(batch, "books").value_or(Json::object());
    books["duplicates"][ref] = Json{{"outcome", "duplicate"}, {"by", "local"}, {"at", "2026-03-14T09:00:00-04:00"},
                                    {"flags", ids}};
    batches_.save_extra(batch, "books", dumps(books));
  }
  // Sets a person's receipts-expected setting.
  void expect_receipts(const std::string& client, bool on = true) {
    Json data = books_.matching("local", client);
    data["receipts_expected"] = Json{{"on", on}, {"by", "local"}, {"at", "2026-03-14T09:00:00-04:00"}};
    data["receipts"] = Json::object();
    books_.save_matching("local", client, data);
  }
  fs::path matching_of(const std::string& client) const {
    return clients_.client_path("local", client) / "matching.json";
  }

  const Principal who_ = LocalNoAuth::LOCAL;
  workspace::Workspace workspace_;
};

}  // namespace cw::binderquill_test
