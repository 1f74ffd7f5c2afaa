/*
 * Gives the workspace tests a private folder tree, the stores opened on it and helpers that put
 * runs and client files there. Runs go in through the run store and are tied to a client by an
 * extra record. The client's state files can then be read back straight from disk, past the
 * workspace's own reading code. The two-statement result does not depend on the fixture and is one
 * string shared by the whole process.
 */
#pragma once
// A workspace over real stores in a fresh data folder, and runs whose stored
// result the real engine wrote from generated TD Visa statements.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/clients/store.h"
#include "app/store/run_store.h"
#include "app/workspace/workspace.h"
#include "engine/core/date.h"
#include "engine/core/json.h"
#include "engine/readers/registry.h"
#include "engine/run/detect.h"
#include "engine/run/parse_run.h"
#include "engine/wire/wire.h"
#include "tests/engine/run/log_capture.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/wire_runs.h"

namespace cw::workspace_test {

namespace fs = std::filesystem;

// A path that cannot be opened gives an empty string, so a missing file and an empty one look
// alike here. Binary mode keeps the bytes as stored.
inline std::string file_text(const fs::path& path) {
  std::ifstream stream(path, std::ios::binary);
  std::ostringstream text;
  text << stream.rdbuf();
  return text.str();
}

// Makes the parent folders first and replaces any earlier content. The unnamed stream closes at
// the end of its statement, so the text is in the file on return.
inline void write_text(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Sets a file's modification time to the nanosecond.
inline void set_mtime(const fs::path& path, std::int64_t ns) {
  // UTIME_OMIT leaves the access time as it was. The count is split into seconds and the rest, so
  // 1'000'000'000 becomes 1 s and 0 ns; a negative rest would be refused by utimensat.
  const timespec times[2] = {{.tv_sec = 0, .tv_nsec = UTIME_OMIT},
                             {.tv_sec = ns / 1'000'000'000, .tv_nsec = ns % 1'000'000'000}};
  // A fatal assertion in a helper leaves just the helper: the calling test is marked failed but
  // runs on.
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// The run result the engine and the wire wrote for two TD Visa statements of
// one card, a month apart; built once per process.
inline const std::string& two_statement_result() {
  static const std::string text = [] {
    const fixture::CardLedger first = fixture::default_td_visa_ledger();
    fixture::CardLedger second = fixture::month_after(first);
    second.due_date = "April 10, 2024";
    return cw::testing::wire_of_run({{"a.pdf", fixture::to_pdf(fixture::td_visa_statement(first))},
                                     {"b.pdf", fixture::to_pdf(fixture::td_visa_statement(second))}});
  }();
  return text;
}

class WorkspaceFixture : public ::testing::Test {
 protected:
  // The process id keeps test processes that run side by side apart. Clearing the folder first
  // removes what a killed process with the same id and test name left behind.
  WorkspaceFixture()
      : root_(fs::temp_directory_path() / ("cw-workspace-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(root_);
    fs::create_directories(root_ / "data");
    runs_ = std::make_unique<LocalRunStore>(root_ / "data" / "runs");
    documents_ = std::make_unique<LocalRunStore>(root_ / "data" / "documents");
    clients_ = std::make_unique<clients::ClientStore>(root_ / "data");
    workspace_ = std::make_unique<workspace::Workspace>(*runs_, *documents_, *clients_);
  }
  ~WorkspaceFixture() override { fs::remove_all(root_); }

  // A run of the local user holding the result text, in the status given.
  RunMeta stored_run(const std::string& result, std::string_view status = STATUS_DONE) {
    // No uploads are needed, since the result is handed in ready-made instead of being read from
    // documents.
    const std::vector<Upload> uploads = {};
    RunMeta meta = runs_->create(LOCAL_OWNER, uploads, 1 << 20, 1 << 20);
    // The result is stored before the status changes, so the run is not marked done while it has
    // no result.
    runs_->save_result(meta, result);
    meta.status = std::string(status);
    runs_->update(meta);
    return meta;
  }
  void assign(const RunMeta& meta, const std::string& client_id) {
    runs_->save_extra(meta, "client", dumps(Json{{"client_id", client_id}}));
  }
  fs::path run_file(const RunMeta& meta, const std::string& name) const { return runs_->root() / meta.run_id / name; }

  std::string client(const std::string& name, const std::string& firm = "local") {
    return clients_->create(firm, name).id;
  }
  fs::path periods_path(const std::string& client_id, const std::string& firm = "local") const {
    return clients_->root() / firm / client_id / "periods.json";
  }
  fs::path index_path(const std::string& firm = "local") const {
    return clients_->root() / firm / "workspace_index.json";
  }
  // Reads the default firm's file without the workspace's repairs; text that is no JSON is an
  // error here.
  Json periods(const std::string& client_id) const { return parse_json(file_text(periods_path(client_id))); }
  Json index() const { return parse_json(file_text(index_path())); }

  // Members are destroyed in reverse order, so the workspace goes before the stores it was built
  // from.
  fs::path root_;
  std::unique_ptr<LocalRunStore> runs_;
  std::unique_ptr<LocalRunStore> documents_;
  std::unique_ptr<clients::ClientStore> clients_;
  std::unique_ptr<workspace::Workspace> workspace_;
};

}  // namespace cw::workspace_test
