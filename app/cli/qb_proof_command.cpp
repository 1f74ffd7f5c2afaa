// `cobblewhistle qb-proof`: a stored run's statements proven against the account's
// register read back from the company file open in QuickBooks Desktop. Read only;
// prints statement references, counts and fixed words, never a name or a figure.
#include <map>

#include "app/cli/cli.h"
#include "app/quickbooks_api/quickbooks_api.h"
#include "app/service/auth.h"
#include "app/service/settings.h"
#include "app/store/run_store.h"
#include "engine/core/date.h"
#include "engine/quickbooks/proof.h"
#include "engine/wire/wire_reader.h"

namespace cw {
namespace {

namespace qb = quickbooks;

constexpr const char* UNREACHABLE = "QuickBooks Desktop is not reachable from this computer";

// A whole ISO 8601 date: calendar, basic or week form.
std::optional<Date> books_to_date(const std::string& text) {
  // A prefix counts only when it spans the whole text, so "2025-12-31x" gives no date.
  for (const DatePrefix& prefix : iso8601_date_prefixes(text))
    if (prefix.length == text.size()) return prefix.date;
  return std::nullopt;
}

}  // namespace

int qb_proof_command(const ProofArgs& args, std::ostream& out, std::ostream& err) {
  std::optional<Date> books_to;
  // An empty value means no limit was asked for. A malformed one ends the command before the run
  // is read or QuickBooks is contacted.
  if (!args.books_to.empty()) {
    books_to = books_to_date(args.books_to);
    if (!books_to) {
      err << "--books-to must be a date such as 2025-12-31\n";
      return 2;
    }
  }
  const Settings settings = load_settings();
  LocalRunStore runs(settings.runs_dir());
  const std::optional<RunMeta> meta = runs.meta(LocalNoAuth::LOCAL.id, args.run_id);
  std::optional<Json> stored;
  // Only a finished run's result is read. An unknown run, an unfinished one and one without a
  // result all end in the same message and exit code 2.
  if (meta && meta->status == STATUS_DONE) stored = runs.result(*meta);
  if (!stored) {
    err << "that run is not available on this computer\n";
    return 2;
  }
  const Run run = from_wire(*stored);
  std::vector<Statement> statements;
  if (args.statement.empty()) {
    statements = run.statements;
  } else {
    for (const std::string& ref : args.statement) {
      const Statement* statement = find_statement(run, ref);
      if (statement == nullptr) {
        // One unknown reference empties the whole selection, so the check below refuses the
        // command instead of proving only the statements that were found.
        statements.clear();
        break;
      }
      statements.push_back(*statement);
    }
  }
  if (statements.empty()) {
    err << "a statement named is not part of this run\n";
    return 2;
  }

  std::unique_ptr<qb::Transport> transport;
  try {
    transport = quickbooks_api::com_transport_factory()();
  } catch (const qb::QuickBooksUnavailable&) {
    // No transport exists yet at this point, so there is nothing to close.
    err << UNREACHABLE << "\n";
    return 3;
  }
  qb::Proof proof;
  std::optional<std::string> refused;
  // From here each way out closes the transport once. The unreachable and catch-all handlers close
  // it themselves before leaving; the two refusal handlers only keep the reason and fall through
  // to the close after the block.
  try {
    transport->begin("");
    proof = qb::proof_against_books(*transport, statements, args.company_file, args.account, books_to);
  } catch (const qb::QuickBooksUnavailable&) {
    transport->close();
    err << UNREACHABLE << "\n";
    return 3;
  } catch (const qb::ProofRefused& error) {
    refused = error.what();
  } catch (const qb::RegisterUnreadable&) {
    refused = std::string(qb::code(qb::Reason::register_unreadable));
  } catch (...) {
    transport->close();
    throw;
  }
  transport->close();
  if (refused) {
    // A reason without a sentence of its own is printed as it stands.
    err << "proof not run: " << quickbooks_api::sentence(*refused).value_or(*refused) << "\n";
    return 1;
  }

  // The map sorts by status name, which keeps the output order stable. A status that no line has
  // is not printed, while the books-only count is printed even at 0.
  std::map<std::string, int> counts;
  for (const qb::ProofLine& line : proof.lines) ++counts[std::string(qb::name(line.status))];
  for (const Statement& statement : statements)
    out << "statement " << statement.ref << ": " << result_text(statement) << "\n";
  for (const auto& [status, count] : counts) out << status << ": " << count << "\n";
  out << qb::BOOKS_ONLY << ": " << proof.books_only.size() << "\n";
  out << (proof.passed() ? "proof: all rows matched and cleared" : "proof: NOT MATCHED") << "\n";
  // Rows that fail to match give exit code 1, the same as a proof that was refused; only the
  // printed text tells them apart.
  return proof.passed() ? 0 : 1;
}

}  // namespace cw
