#pragma once
// Batches of invoices for the document books tests: wire objects from the small
// builder, stored straight into the batch store with their client, intake items
// stored through the real intake store, and a short summary of a duplicate state.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/binderquill/constants.h"
#include "app/intake/records.h"
#include "app/service/http_error.h"
#include "tests/app/binderquill/books_fixture.h"
#include "tests/app/binderquill/workspace_double.h"
#include "tests/engine/documents/wire_builder.h"

namespace cw::binderquill_test {

namespace wire = documents::wire_test;

inline const Principal kLocal{.id = "local"};

// The head line a supplier's name is printed on.
inline Json head_line(std::string text, int page = 1, int line = 0, std::optional<bool> confirmed = std::nullopt) {
  Json entry{{"page", page}, {"line", line}, {"text", std::move(text)}};
  if (confirmed) entry["confirmed"] = *confirmed;
  return entry;
}

struct Invoice {
  std::string ref = "document_1";
  std::string supplier = "Maple Hardware Ltd";  // the first head line
  std::optional<std::string> number = "INV-100";
  std::optional<std::string> total = "113.00";
  std::optional<std::string> date = "2026-04-02";
  std::optional<std::string> registration = std::nullopt;
  bool registration_confirmed = true;
  std::vector<Json> pairs = {};  // the batch's own photo-and-native pairs
};

inline Json invoice(const Invoice& made) {
  std::vector<Json> values;
  if (made.number) values.push_back(wire::value("invoice_number", *made.number));
  if (made.total) values.push_back(wire::money("total", *made.total));
  if (made.date) values.push_back(wire::value("date", *made.date));
  if (made.registration)
    values.push_back(wire::value("registration_number", *made.registration, false, made.registration_confirmed));
  Json document = wire::document(made.ref, "invoice", "PASS", {wire::record(values, {}, {}, made.pairs)});
  document["head_lines"] = Json::array({head_line(made.supplier)});
  return document;
}

class BatchesTest : public BooksTest {
 protected:
  BatchesTest() { books_.workspace = unlocked_; }

  // A finished batch (or one in `status`) holding `documents`, of `client` when given.
  RunMeta put(const std::vector<Json>& documents, const std::optional<std::string>& client,
              const std::string& status = "done") {
    const Upload uploads[] = {testing::upload_of("a.pdf", "%PDF-1.7\n")};
    RunMeta meta = batches_.create("local", uploads, 1 << 20, 1 << 20);
    meta.status = status;
    batches_.update(meta);
    batches_.save_result(meta, dumps(wire::batch(documents)));
    if (client) batches_.save_extra(meta, "client", dumps(Json{{"client_id", *client}}));
    return meta;
  }

  // An intake item of `client` with the same-bytes key `content`, whose latest
  // attempt went to `target` as `run_id`/`file_id`.
  void intake_item(const std::optional<std::string>& client, const std::string& content, const std::string& target,
                   const std::string& run_id, const std::string& file_id = "document_1",
                   std::vector<intake::Attempt> earlier = {}) {
    intake::IntakeItem stored = intake_.add(
        intake::NewItem{.tenant = "local", .owner = "local", .arrival_id = "ar_1", .client_id = client},
        intake::Offered{.name = "a.pdf", .stream = testing::pieces_stream({"%PDF-1.7\n" + std::string(200, 'p')})},
        intake::DEFAULT_MAX_FILE, intake::BASE_KINDS);
    stored.content_key = content;
    stored.attempts = std::move(earlier);
    stored.attempts.push_back(intake::Attempt{.n = static_cast<std::int64_t>(stored.attempts.size()) + 1,
                                              .route = "auto",
                                              .kind = "invoice",
                                              .source = "engine",
                                              .at = "2026-03-14T10:00:00Z",
                                              .target = target,
                                              .run_id = run_id,
                                              .file_id = file_id});
    intake_.update(stored);
  }

  void add_supplier(const std::string& id, const std::string& name,
                    const std::optional<std::string>& registration = std::nullopt,
                    const std::optional<std::string>& client = std::nullopt) {
    const std::string owner = client.value_or(client_);
    binderquill::SupplierBook book = books_.book("local", owner);
    book.suppliers.set(id, Json{{"id", id}, {"name", name}, {"registration", registration ? Json(*registration) : Json()}});
    books_.save_book("local", owner, book);
  }

  Json state_of(const RunMeta& meta, const std::string& ref = "document_1") {
    return books_.duplicate_states(kLocal, meta).at(ref);
  }

  std::shared_ptr<WorkspaceDouble> unlocked_ = std::make_shared<WorkspaceDouble>(/*broken=*/false);
};

// "state", then each flag as source:kind with its partner count (and "*" when the
// suppliers were not compared), then how many are open and the settlement's outcome.
inline std::string summary(const Json& state) {
  std::string text = state.at("state").get<std::string>();
  for (const Json& flag : state.at("flags")) {
    text += " " + flag.at("source").get<std::string>() + ":" + flag.at("kind").get<std::string>() + "/" +
            std::to_string(flag.at("partners").size());
    if (flag.at("why").get<std::string>().ends_with(documents::SUPPLIERS_NOT_COMPARED)) text += "*";
  }
  text += " open=" + std::to_string(state.at("open_flags").size());
  text += " settled=" + (state.at("settled").is_null() ? std::string("-") : state.at("settled").at("outcome").get<std::string>());
  return text;
}

// The status and sentence of an ApiError `action` raises; {0, ""} when none.
template <typename Action>
std::pair<int, std::string> refusal(Action&& action) {
  try {
    action();
  } catch (const ApiError& error) {
    return {error.status(), error.detail().value_or("")};
  }
  return {0, ""};
}

}  // namespace cw::binderquill_test
