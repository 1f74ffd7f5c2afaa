#pragma once
// The command line run in-process on generated statements, in a data folder and
// an output folder of the test's own; and the built program started as a process.
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/cli/cli.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"

extern char** environ;

namespace cw::cli_test {

namespace fs = std::filesystem;

inline std::string text_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The built program started with `args`, its standard output and error written to the
// two files, its environment `extra` before this process's own; -1 if it did not start.
inline pid_t spawn_program(const std::vector<std::string>& args, const std::vector<std::string>& extra,
                           const fs::path& out_file, const fs::path& err_file) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::string path = CW_COBBLEWHISTLE;
  std::vector<std::string> words = {path};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<std::string> variables(extra);
  for (char** variable = environ; *variable != nullptr; ++variable) variables.emplace_back(*variable);
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, path.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? child : -1;
}

struct Outcome {
  int code;
  std::string out;
  std::string err;
};

class CliFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::temp_directory_path() /
            ("cw-cli-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    for (const char* name : {"QZ_MODE", "QZ_RETENTION", "QZ_PORT", "QZ_MAX_FILES", "QZ_IIF_DATE_FORMAT",
                             "QZ_QBO_INTU_BID", "QZ_MASK", "QZ_FRONTEND_DIST"})
      ::unsetenv(name);
    ::setenv("QZ_DATA_DIR", (root_ / "data").c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("QZ_DATA_DIR");
    ::unsetenv("QZ_PORT");
    fs::remove_all(root_);
  }

  Outcome cli(const std::vector<std::string>& args) const {
    std::ostringstream out;
    std::ostringstream err;
    const int code = cli_main(args, out, err);
    return {code, out.str(), err.str()};
  }

  // A TD Visa statement as a text-layer PDF, under a name that carries client data.
  std::string statement_pdf(const std::string& name, bool one_cent_off = false) const {
    fixture::Document document = fixture::td_visa_statement(fixture::default_td_visa_ledger());
    if (one_cent_off) {
      const auto& words = document.pages[0].words;
      for (std::size_t index = 0; index < words.size(); ++index) {
        if (words[index].text == "84.12") {
          document = fixture::with_text(document, 0, index, "84.13");
          break;
        }
      }
    }
    const fs::path path = root_ / name;
    fixture::write_bytes(path, fixture::to_pdf(document));
    return path.string();
  }

  // A table no registered reader reads.
  std::string unread_table() const {
    const fs::path path = root_ / "ledger.csv";
    std::ofstream(path) << "date,description,amount\n2024-01-05,Deposit,150.00\n";
    return path.string();
  }

  std::string out_dir() const { return (root_ / "out").string(); }

  fs::path root_;
};

}  // namespace cw::cli_test
