#pragma once
// A document books service over real stores in a fresh data folder: one firm
// ("local") with one client, a run store, a batch store and an intake store.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/binderquill/binderquill.h"
#include "app/clients/store.h"
#include "app/intake/store.h"
#include "app/service/settings.h"
#include "app/store/run_store.h"
#include "tests/app/store/store_test_support.h"

namespace cw::binderquill_test {

namespace fs = std::filesystem;

inline std::string file_bytes(const fs::path& path) {
  std::ifstream stream(path, std::ios::binary);
  std::ostringstream text;
  text << stream.rdbuf();
  return text.str();
}

inline void put_bytes(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

inline Settings books_settings(const fs::path& root) {
  return Settings{.mode = "desktop",
                  .host = "127.0.0.1",
                  .port = 8765,
                  .data_dir = root / "data",
                  .frontend_dist = root / "dist",
                  .max_files = 50,
                  .max_file_bytes = 50LL << 20,
                  .max_run_bytes = 500LL << 20,
                  .default_retention = "7_days",
                  .purge_interval_s = 3600,
                  .mask = false};
}

// A clock one second on at every reading, so runs made in one test never share a
// creation time and list in a fixed order.
inline LocalRunStoreOptions ticking_store() {
  auto next = std::make_shared<LocalTime>(std::chrono::local_days{std::chrono::year{2026} / 3 / 14} + std::chrono::hours{9});
  return LocalRunStoreOptions{.clock = [next] { return *next += std::chrono::seconds{1}; }};
}

class BooksTest : public ::testing::Test {
 protected:
  BooksTest()
      : settings_(books_settings(temp_.path())),
        runs_(settings_.runs_dir(), ticking_store()),
        batches_(settings_.data_dir / "documents", ticking_store()),
        clients_(settings_.data_dir),
        intake_(settings_.data_dir / "intake"),
        client_(clients_.create("local", "Acme Renovations").id),
        books_(settings_, runs_, batches_, clients_, [](const RunMeta&) {}, &intake_) {}

  fs::path suppliers_path() const { return clients_.client_path("local", client_) / "suppliers.json"; }
  fs::path matching_path() const { return clients_.client_path("local", client_) / "matching.json"; }

  testing::TempDir temp_;
  Settings settings_;
  LocalRunStore runs_;
  LocalRunStore batches_;
  clients::ClientStore clients_;
  intake::LocalIntakeStore intake_;
  std::string client_;
  binderquill::Binderquill books_;
};

}  // namespace cw::binderquill_test
