/*
 * Turns one run and a format name into a bundle of named files, or refuses with a sentence. The
 * public entry points check the format, obtain a Run and meet in view_files, which narrows the run
 * to its scope, refuses what may not be written and hands the rest to format_files. The refusals
 * come in a fixed order: unknown format, unknown statement, sub-cent money, nothing read, nothing
 * to post, then statements blocked for want of the override.
 */
#include "engine/export/dispatch.h"

#include <algorithm>
#include <exception>
#include <functional>

#include "engine/export/text.h"

namespace cw {
namespace {

constexpr std::string_view kNoFormat = "That export format is not available.";
constexpr std::string_view kNoStatement = "That statement is not part of this run.";
constexpr std::string_view kNothingRead =
    "Nothing in this selection was read, so there are no rows to export. The certificate is still available.";
constexpr std::string_view kNothingToPost = "No statement in this selection has transactions to post.";
constexpr std::string_view kSubCentWhileWriting =
    "A money value finer than a cent was found while writing the file. It is not rounded into an export; check the "
    "statement.";

bool is_format(std::string_view fmt) { return std::find(FORMATS.begin(), FORMATS.end(), fmt) != FORMATS.end(); }

// With a ref the result holds exactly one statement or the call throws, so view_files may take
// front() of it. Without one it is the whole run, which may be empty.
std::vector<Statement> scope_of(const Run& run, const std::optional<std::string>& ref) {
  if (!ref) return run.statements;
  const Statement* statement = find_statement(run, *ref);
  if (statement == nullptr) throw ExportRefused(std::string(kNoStatement));
  return {*statement};
}

[[noreturn]] void refuse_sub_cent(const Statement& statement, const std::string& row) {
  throw SubCentRefused(statement_label(statement) + " holds a money value finer than a cent (row " + row +
                       "). It is not rounded into an export; check the statement.");
}

// The first value finer than a cent, in scan order, refuses the export.
void scan_sub_cent(const std::vector<Statement>& statements) {
  for (const Statement& statement : statements) {
    for (const Row& row : statement.rows) {
      if (has_sub_cent(row.amount) || has_sub_cent(row.balance)) refuse_sub_cent(statement, std::to_string(row.index + 1));
    }
    // A balance has no row, so these words fill the row slot and the sentence reads "(row none, a
    // balance)". A bad row of the same statement is reported first.
    if (has_sub_cent(statement.opening) || has_sub_cent(statement.closing)) refuse_sub_cent(statement, "none, a balance");
  }
}

std::string blocked_sentence(std::string_view fmt, const std::vector<Statement>& marked) {
  // The caller passes statements that failed reconciled(), so one whose own disposition is a pass
  // was held back by the chain. Three marked statements, one of them such, give "3 statement(s)"
  // and "1 of them".
  const auto chained = std::count_if(marked.begin(), marked.end(),
                                     [](const Statement& statement) { return statement.disposition == DISPOSITION_PASS; });
  // The prefix picks the product name and the field that carries the mark, so a new Xero format
  // must start with xero_ to get the right words.
  const bool xero = fmt.starts_with("xero_");
  std::string sentence = std::to_string(marked.size()) + " statement(s) in this selection did not pass";
  if (chained > 0) {
    sentence += " (" + std::to_string(chained) + " of them passed their own checks, but the chain across periods did not)";
  }
  sentence += std::string(". ") + (xero ? "Xero" : "QuickBooks") +
              " files of a statement that did not pass are exported only if you tick the override; each transaction's " +
              (xero ? "description" : "memo") + " is then marked NOT RECONCILED.";
  return sentence;
}

ExportBundle make_bundle(std::vector<ExportFile> files, bool marked, const std::string& stem, std::string_view fmt,
                         const LocalDateTime& when) {
  std::vector<std::string> names;
  for (const ExportFile& file : files) names.push_back(file.name);
  // unique must give one name per file in the same order, because the loop below pairs names and
  // files by index.
  names = unique(names);
  std::vector<ExportFile> renamed;
  for (std::size_t at = 0; at < files.size(); ++at) {
    renamed.push_back(ExportFile{.name = names[at], .content = std::move(files[at].content)});
  }
  return ExportBundle{.files = std::move(renamed), .marked = marked, .stem = stem, .fmt = std::string(fmt),
                      .generated = when};
}

ExportBundle view_files(const Run& run, std::string_view fmt, const ExportRequest& request,
                        const ExportWriters& writers) {
  const ExportOptions options = request.options.value_or(ExportOptions());
  const LocalDateTime when = request.generated.value_or(local_now());
  const std::vector<Statement> scope = scope_of(run, request.statement);
  const std::string stem =
      request.statement ? statement_stem(scope.front()) : "cobblewhistle_" + request.run_label;
  // Taken over the whole scope, before unread or rowless statements are dropped, so a statement
  // that yields no file can still mark the bundle and bring the certificate along.
  const bool any_unclean =
      std::any_of(scope.begin(), scope.end(), [](const Statement& statement) { return !reconciled(statement); });
  const std::string certificate_name = stem + "_certificate.pdf";

  // Returns ahead of every refusal about rows or money, so a certificate can be had for a
  // selection where nothing was read.
  if (fmt == "certificate") {
    std::vector<ExportFile> files{ExportFile{.name = certificate_name, .content = writers.certificate_pdf(run, scope, when)}};
    return make_bundle(std::move(files), any_unclean, stem, fmt, when);
  }

  std::vector<Statement> readable;
  std::copy_if(scope.begin(), scope.end(), std::back_inserter(readable), was_read);
  // Runs before rowless statements are dropped for posting, so their balances are tested too, and
  // before the writers, so the refusal can name the statement and row.
  scan_sub_cent(readable);
  if (readable.empty()) throw NothingToExport(std::string(kNothingRead));
  const bool posting = is_posting_format(fmt);
  if (posting) {
    std::erase_if(readable, [](const Statement& statement) { return statement.rows.empty(); });
    if (readable.empty()) throw NothingToExport(std::string(kNothingToPost));
  }
  std::vector<Statement> clean;
  std::vector<Statement> marked;
  for (const Statement& statement : readable) (reconciled(statement) ? clean : marked).push_back(statement);
  // One marked statement blocks the whole posting export, reconciled ones included; xlsx and csv
  // need no override.
  if (posting && !marked.empty() && !request.override_marked) throw ExportBlocked(blocked_sentence(fmt, marked));

  const Codes codes = request.codes.value_or(Codes{});
  std::vector<ExportFile> files;
  try {
    files = format_files(run, fmt, scope, clean, marked, readable, stem, when, options, codes, writers);
  } catch (const SubCentAmount&) {
    // Must be called inside the handler: it nests the SubCentAmount being handled in the new
    // refusal, so the cause stays reachable.
    std::throw_with_nested(SubCentRefused(std::string(kSubCentWhileWriting)));
  }
  if (any_unclean) {
    files.push_back(ExportFile{.name = certificate_name, .content = writers.certificate_pdf(run, scope, when)});
  }
  return make_bundle(std::move(files), any_unclean, stem, fmt, when);
}

}  // namespace

bool is_posting_format(std::string_view fmt) {
  return std::find(POSTING_FORMATS.begin(), POSTING_FORMATS.end(), fmt) != POSTING_FORMATS.end();
}

ExportBundle export_run(const Json& result, std::string_view fmt, const ExportRequest& request,
                        const ExportWriters& writers) {
  // Tested before from_run, so an unknown format is refused without reading the run.
  if (!is_format(fmt)) throw ExportRefused(std::string(kNoFormat));
  return view_files(from_run(result), fmt, request, writers);
}

ExportBundle export_run(const RunResult& result, const ToWire& to_wire, std::string_view fmt,
                        const ExportRequest& request, const ExportWriters& writers) {
  if (!is_format(fmt)) throw ExportRefused(std::string(kNoFormat));
  return view_files(from_run(result, to_wire, request.inputs, request.account_key), fmt, request, writers);
}

ExportBundle export_view(const Run& run, std::string_view fmt, const ExportRequest& request,
                         const ExportWriters& writers) {
  if (!is_format(fmt)) throw ExportRefused(std::string(kNoFormat));
  return view_files(run, fmt, request, writers);
}

}  // namespace cw
