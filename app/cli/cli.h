#pragma once
// The command line `cobblewhistle`: `run` reconciles statement files into export
// files without the service, `serve` starts the local service alone. Inputs are
// named only by their position, never by a file name or a path.
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/model/results.h"

namespace cw {

struct RunArgs {
  std::vector<std::string> files;
  std::string out;
  std::string format = "xlsx";
  std::optional<std::string> currency = std::nullopt;
  bool override_marked = false;
};

struct ProofArgs {
  std::string run_id;
  std::string company_file;
  std::string account;
  // None: every statement of the run.
  std::vector<std::string> statement;
  // Empty: no books-to date.
  std::string books_to;
};

struct Verdicts {
  std::vector<std::string> lines;
  bool clean;
};

// Parses the arguments (without the program name) and runs the sub-command;
// returns the process's exit code: 0 success, 1 a result that is not clean or an
// unhandled error, 2 a usage error.
int cli_main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

int run_command(const RunArgs& args, std::ostream& out, std::ostream& err);
int serve_command(std::ostream& out, std::ostream& err);
// Exit codes: 0 passed, 1 not passed or not run, 2 a bad date, run or statement,
// 3 QuickBooks Desktop not reachable.
int qb_proof_command(const ProofArgs& args, std::ostream& out, std::ostream& err);

// One line per input position, and whether every input was read and every
// statement passed.
Verdicts verdicts(const RunResult& result, std::size_t count);

}  // namespace cw
