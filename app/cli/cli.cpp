#include "app/cli/cli.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include <CLI/CLI.hpp>

#include "engine/core/errors.h"

namespace cw {
namespace {

constexpr const char* DESCRIPTION = "`cobblewhistle`: reconcile files from the command line, or start the local service.";

// An error no handler dealt with, in words that name no file or path.
std::string error_line(const std::exception& error) {
  if (const auto* fs_error = dynamic_cast<const std::filesystem::filesystem_error*>(&error))
    return "error: " + fs_error->code().message();
  if (const auto* system_error = dynamic_cast<const std::system_error*>(&error))
    return "error: " + system_error->code().message();
  if (dynamic_cast<const Error*>(&error) != nullptr) return std::string("error: ") + error.what();
  return "error: " + std::string(exception_type_name(error));
}

// The first "--name=" with nothing after the "=". The parser would take the argument
// after it as its value ("--format= --currency CAD" would read the format
// "--currency"), so an empty value is refused before the parser sees it.
std::optional<std::string> empty_value(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") break;  // what follows is positional
    if (arg.size() > 3 && arg.starts_with("--") && arg.find('=') == arg.size() - 1) return arg.substr(0, arg.size() - 1);
  }
  return std::nullopt;
}

}  // namespace

int cli_main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CLI::App app{DESCRIPTION, "cobblewhistle"};
  app.require_subcommand(1);

  RunArgs run_args;
  std::string currency;
  CLI::App* run = app.add_subcommand("run", "reconcile files and write exports");
  run->add_option("files", run_args.files)->required();
  run->add_option("--out", run_args.out)->required();
  run->add_option("--format", run_args.format);
  CLI::Option* currency_option = run->add_option("--currency", currency);
  run->add_flag("--override", run_args.override_marked);

  CLI::App* serve = app.add_subcommand("serve", "start the local service and UI");

  ProofArgs proof;
  CLI::App* qb_proof = app.add_subcommand("qb-proof", "compare a run with the QuickBooks register");
  qb_proof->add_option("run_id", proof.run_id)->required();
  qb_proof->add_option("--company-file", proof.company_file)->required();
  qb_proof->add_option("--account", proof.account)->required();
  qb_proof->add_option("--statement", proof.statement);
  qb_proof->add_option("--books-to", proof.books_to);

  if (const std::optional<std::string> option = empty_value(args)) {
    const CLI::App* concerned = &app;
    for (const CLI::App* sub : {run, serve, qb_proof})
      if (!args.empty() && sub->get_name() == args.front()) concerned = sub;
    err << concerned->help() << *option << ": an empty value after '=' is not a value\n";
    return 2;
  }

  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(std::move(reversed));
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help, out, err);
  } catch (const CLI::CallForAllHelp& help) {
    return app.exit(help, out, err);
  } catch (const CLI::ParseError& problem) {
    const CLI::App* concerned = &app;
    for (const CLI::App* sub : {run, serve, qb_proof}) {
      if (sub->parsed()) concerned = sub;
    }
    err << concerned->help() << problem.what() << "\n";
    return 2;
  }

  try {
    if (*run) {
      if (currency_option->count() > 0) run_args.currency = currency;
      return run_command(run_args, out, err);
    }
    if (*serve) return serve_command(out, err);
    return qb_proof_command(proof, out, err);
  } catch (const std::exception& error) {
    out.flush();
    err << error_line(error) << "\n";
    return 1;
  }
}

}  // namespace cw
