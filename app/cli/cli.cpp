#include "app/cli/cli.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <variant>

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

// The arguments as the parser is to read them, or the line that refuses them. The
// parser reads "--name=" as "--name" and takes the argument after it as its value
// ("--format= --currency CAD" would read the format "--currency"), and it reads
// "--flag=1" as the flag: here "--name=" is the empty value, as "--name ''" is, a
// value on a flag is refused, and so is a "--name=value" the sub-command does not
// declare. The parser reads what follows a short flag as more flags ("-h=1" is the
// help and "-=1"): a short flag with anything joined to it is a value on a flag too.
std::variant<std::vector<std::string>, std::string> as_parsed(const CLI::App& concerned,
                                                             const std::vector<std::string>& args) {
  std::vector<std::string> spelled;
  bool positional = false;
  for (const std::string& arg : args) {
    if (!positional && arg.size() > 2 && arg[0] == '-' && arg[1] != '-') {
      const std::string name = arg.substr(0, 2);
      const CLI::Option* option = concerned.get_option_no_throw(name);
      if (option != nullptr && option->nonpositional() && option->get_items_expected_max() == 0)
        return name + ": takes no value";
    }
    const std::size_t equals = arg.find('=');
    if (positional || arg == "--" || !arg.starts_with("--") || equals == std::string::npos || equals < 3) {
      positional = positional || arg == "--";  // what follows is positional
      spelled.push_back(arg);
      continue;
    }
    const std::string name = arg.substr(0, equals);
    const CLI::Option* option = concerned.get_option_no_throw(name);
    if (option == nullptr || !option->nonpositional()) return "unknown option: " + name;
    if (option->get_items_expected_max() == 0) return name + ": takes no value";
    if (equals + 1 == arg.size()) {
      spelled.push_back(name);
      spelled.emplace_back();
    } else {
      spelled.push_back(arg);
    }
  }
  return spelled;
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

  const CLI::App* concerned = &app;
  for (const CLI::App* sub : {run, serve, qb_proof})
    if (!args.empty() && sub->get_name() == args.front()) concerned = sub;
  // The sub-command's name is none of its arguments.
  const std::vector<std::string> given(args.begin() + (concerned == &app ? 0 : 1), args.end());
  std::variant<std::vector<std::string>, std::string> spelled = as_parsed(*concerned, given);
  if (const std::string* refusal = std::get_if<std::string>(&spelled)) {
    err << concerned->help() << *refusal << "\n";
    return 2;
  }
  std::vector<std::string>& parsed = std::get<std::vector<std::string>>(spelled);
  if (concerned != &app) parsed.insert(parsed.begin(), args.front());

  std::vector<std::string> reversed(parsed.rbegin(), parsed.rend());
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
