// `cobblewhistle run`: one engine run over the named files, one verdict line per
// file, the chosen exports written into the output folder.
#include <filesystem>
#include <fstream>

#include "app/cli/cli.h"
#include "app/cli/process_end.h"
#include "app/service/engine_step.h"
#include "app/service/paths.h"
#include "app/service/settings.h"
#include "app/store/installation_key.h"
#include "engine/core/errors.h"
#include "engine/core/heap.h"
#include "engine/core/unicode.h"
#include "engine/export/dispatch.h"
#include "engine/model/vocabulary.h"
#include "engine/pdfwrite/layout.h"
#include "engine/run/parse_run.h"
#include "engine/wire/wire.h"

namespace cw {
namespace {

namespace fs = std::filesystem;

std::string joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
  return text;
}

std::vector<std::string> format_keys(const std::string& format) {
  std::vector<std::string> keys;
  std::size_t start = 0;
  while (start <= format.size()) {
    const auto comma = format.find(',', start);
    const auto end = comma == std::string::npos ? format.size() : comma;
    const std::string key(strip(std::string_view(format).substr(start, end - start)));
    if (!key.empty()) keys.push_back(key);
    start = end + 1;
  }
  return keys;
}

fs::path resolved(const fs::path& path) { return fs::weakly_canonical(fs::absolute(path)); }

// Writes the bundle's files that land inside the folder; returns how many.
std::size_t write_files(const ExportBundle& bundle, const fs::path& folder) {
  const fs::path root = resolved(folder);
  std::size_t written = 0;
  for (const ExportFile& file : bundle.files) {
    const fs::path target = resolved(root / file.name);
    // A name that climbs out of the folder is never written.
    if (!is_below(target, root)) continue;
    fs::create_directories(target.parent_path());
    std::ofstream stream(target, std::ios::binary | std::ios::trunc);
    stream.write(file.content.data(), static_cast<std::streamsize>(file.content.size()));
    stream.close();
    if (!stream) throw IoError("an export file could not be written");
    ++written;
  }
  return written;
}

// About 30 pages of a dense text-layer statement.
constexpr std::uintmax_t kPrepareFontsUpToBytes = 512 * 1024;

std::uintmax_t input_bytes(const std::vector<std::string>& files) {
  std::uintmax_t total = 0;
  for (const std::string& file : files) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    if (!error) total += size;
  }
  return total;
}

}  // namespace

Verdicts verdicts(const RunResult& result, std::size_t count) {
  Verdicts verdict{.lines = {}, .clean = true};
  for (std::size_t position = 1; position <= count; ++position) {
    const std::string ref = "document_" + std::to_string(position);
    const std::string prefix = "file " + std::to_string(position) + ": ";
    const auto input = std::find_if(result.inputs.begin(), result.inputs.end(),
                                    [&ref](const InputResult& entry) { return entry.document_ref == ref; });
    if (input == result.inputs.end() || !input->accepted) {
      const std::string reason =
          input != result.inputs.end() && input->reason && !input->reason->empty() ? *input->reason : "no reason";
      verdict.lines.push_back(prefix + "NOT READ (" + reason + ")");
      verdict.clean = false;
      continue;
    }
    std::vector<std::string> dispositions;
    for (const StatementResult& statement : result.statements) {
      if (statement.document_ref == ref || statement.document_ref.starts_with(ref + "."))
        dispositions.push_back(statement.disposition);
    }
    if (dispositions.empty()) {
      verdict.lines.push_back(prefix + "NO STATEMENT");
      verdict.clean = false;
      continue;
    }
    verdict.lines.push_back(prefix + joined(dispositions));
    if (std::any_of(dispositions.begin(), dispositions.end(), [](const std::string& d) { return d != DISPOSITION_PASS; }))
      verdict.clean = false;
  }
  return verdict;
}

int run_command(const RunArgs& args, std::ostream& out, std::ostream& err) {
  const std::vector<std::string> keys = format_keys(args.format);
  std::vector<std::string> unknown;
  for (const std::string& key : keys) {
    if (std::find(FORMATS.begin(), FORMATS.end(), key) == FORMATS.end()) unknown.push_back(key);
  }
  if (!unknown.empty()) {
    err << "unknown format: " << joined(unknown)
        << " (choose from xlsx, csv, qbo, iif, qbcsv, xero_csv, xero_ofx, certificate)\n";
    return 2;
  }

  std::vector<std::string> missing;
  for (std::size_t index = 0; index < args.files.size(); ++index) {
    std::error_code error;
    if (!fs::is_regular_file(args.files[index], error)) missing.push_back(std::to_string(index + 1));
  }
  if (!missing.empty()) {
    err << "not a file: argument(s) " << joined(missing) << "\n";
    return 2;
  }

  std::vector<InputDocument> inputs;
  for (const std::string& file : args.files) {
    const fs::path path(file);
    // A file name is bytes; the name shown in results and exports must be text.
    const std::string display_name = from_code_points(to_code_points(path.filename().string()));
    auto document = InputDocument::create(
        {.path = path, .display_name = display_name, .currency_assertion = args.currency});
    if (!document) {
      err << "--currency must be a three-letter code in capitals, such as CAD\n";
      return 2;
    }
    inputs.push_back(std::move(document).value());
  }

  // A run asked for its certificate loads the PDF writer and its fonts on a thread of
  // their own while the inputs are read, so the certificate need not wait for them at
  // the end. Any other run loads them only if it writes one: started early, the load
  // slows the parse beside it by about what it saves a run not reconciled, and costs a
  // run that writes no PDF a third of its time. A long run does without: a second
  // thread from the start puts the allocations of its whole parse on their locking
  // path, which costs more than the wait saved.
  const bool certificate_asked = std::find(keys.begin(), keys.end(), "certificate") != keys.end();
  if (certificate_asked && input_bytes(args.files) <= kPrepareFontsUpToBytes) pdf::prepare_fonts();
  const Settings settings = load_settings();
  const Bytes key = installation_key(settings.data_dir);

  // The run result is given back while its wire is made, and each statement's wire
  // once its view is read: no two of them are held whole at once. The view reads
  // values only, so its wire leaves the rows' evidence out (most of a long
  // statement's wire). In the program what is left of the wire goes with the
  // process's end instead, which is faster than freeing it.
  Verdicts verdict;
  Json wire;
  {
    RunResult result = parse_run(inputs);
    verdict = verdicts(result, inputs.size());
    for (const std::string& line : verdict.lines) out << line << "\n";
    out.flush();
    wire = to_view_wire(std::move(result), engine_wire_directory(), inputs, key);
  }

  fs::create_directories(args.out);
  // One export view serves every format asked for.
  const Run view = from_run(std::move(wire));
  discard(std::move(wire));
  // What the parse freed goes back to the system before the exports load the
  // certificate's fonts, so the process never holds both at once.
  return_free_heap();
  for (const std::string& key_name : keys) {
    ExportBundle bundle;
    try {
      bundle = export_view(view, key_name,
                           ExportRequest{.inputs = inputs,
                                         .override_marked = args.override_marked,
                                         .options = settings.export_options,
                                         .account_key = key});
    } catch (const ExportRefused& refusal) {
      out << key_name << ": not written - " << refusal.what() << "\n";
      continue;
    }
    const std::size_t written = write_files(bundle, args.out);
    out << key_name << ": " << written << " file(s) written" << (bundle.marked ? " (includes marked files)" : "")
        << "\n";
  }
  return verdict.clean ? 0 : 1;
}

}  // namespace cw
