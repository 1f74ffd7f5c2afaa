/*
 * Sets up finished runs by hand, with no engine involved, for tests that read them back through
 * the intake. The three stores lie in one temporary folder, and the intake is built from the same
 * store pointers, so what a test saves through a store is there for code handed the intake. A
 * finished run's ids then go into an attempt, which ties an inbox item to it.
 */
#pragma once
// Finished runs and batches made by hand in temporary stores, for the inbox's views.
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/intake/seams.h"
#include "app/intake/store.h"
#include "engine/core/json.h"
#include "tests/app/store/store_test_support.h"

namespace cw::intake::testing {

// The item's file inside the run or batch: the first.
inline const std::string kRef = "document_1";

inline Json json(const char* text) { return parse_json(text); }

class FinishedRuns {
 public:
  // A run (or batch) of one file, "done", with `result` stored when it is an object
  // and the side files given as JSON texts.
  RunMeta finished(RunStore& store, const Json& result, const std::string& client = "",
                   const std::string& codes = "", const std::string& owner = "local") {
    Upload upload = cw::testing::upload_of("a.pdf", "%PDF-1.7 x");
    // The span points at the local upload, without copying it, so the upload has to stay alive
    // through this call.
    RunMeta meta = store.create(owner, std::span<const Upload>(&upload, 1), 1 << 20, 1 << 20);
    if (!result.is_null()) store.save_result(meta, dumps(result));
    if (!client.empty()) store.save_extra(meta, "client", client);
    if (!codes.empty()) store.save_extra(meta, "codes", codes);
    // Changes only the local copy; the update below hands the new status to the store.
    meta.status = std::string(STATUS_DONE);
    store.update(meta);
    return meta;
  }
  static Attempt attempt_into(const RunMeta& meta, Target target, const std::string& file_id = kRef) {
    return Attempt{.n = 1,
                   .route = target == Target::runs ? "statement" : "document",
                   .kind = target == Target::runs ? std::nullopt : std::optional<std::string>("invoice"),
                   .source = "engine",
                   .at = "2025-03-10T09:00:00Z",
                   .target = std::string(target_name(target)),
                   .run_id = meta.run_id,
                   .file_id = file_id};
  }

  // Must stay first: the stores below take their paths from it, and members are destroyed in
  // reverse, so the folder outlives them.
  cw::testing::TempDir temp;
  std::shared_ptr<LocalIntakeStore> store = std::make_shared<LocalIntakeStore>(temp.path() / "intake");
  std::shared_ptr<LocalRunStore> runs = std::make_shared<LocalRunStore>(temp.path() / "runs");
  std::shared_ptr<LocalRunStore> documents = std::make_shared<LocalRunStore>(temp.path() / "documents");
  Intake intake{.store = store, .runs = runs, .documents = documents};
  IntakeItem item{.item_id = "it_00000000000000000001",
                  .arrival_id = "ar_00000000000000000001",
                  .tenant = "local",
                  .owner = "local",
                  .client_id = std::nullopt,
                  .channel = "upload",
                  .received_at = "2025-03-10T09:00:00Z",
                  .name = "march.pdf",
                  .kind = "pdf",
                  .size = 10};
};

// A file that cannot be opened gives the same empty text as an empty one.
inline std::string read_file_text(const std::string& path) {
  std::ifstream stream(path, std::ios::binary);
  std::ostringstream text;
  text << stream.rdbuf();
  return text.str();
}

}  // namespace cw::intake::testing
