/*
 * SetUp and TearDown run round each test, so each one begins with an empty folder and its own
 * store, and its files are removed afterwards. Tests use dir_ to reach behind the store and store_
 * to go through it.
 */
#pragma once
// A client store on a fresh temporary data folder, with helpers to write raw files
// and to read a refusal's sentence.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/clients/store.h"
#include "engine/core/hashing.h"

namespace cw::clients {

namespace fs = std::filesystem;

class ClientStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("cw_clients_" + random_hex(6));
    fs::create_directories(dir_);
    store_ = std::make_unique<ClientStore>(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static void write(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const ClientProfile& profile : store_->list_clients("local")) out.push_back(profile.name);
    return out;
  }
  std::vector<std::string> files(const fs::path& folder) const {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(folder)) out.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order, so the names are sorted to compare with a literal
    // list.
    std::sort(out.begin(), out.end());
    return out;
  }
  // Only ClientError becomes a sentence; an exception of another type leaves and fails the test.
  template <typename Call>
  static std::string refusal(Call call) {
    try {
      call();
    } catch (const ClientError& error) {
      return error.what();
    }
    return "accepted";
  }

  fs::path dir_;
  std::unique_ptr<ClientStore> store_;
};

}  // namespace cw::clients
