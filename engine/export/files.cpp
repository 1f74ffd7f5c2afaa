/*
 * Names and fills the files of an export and packs them for download. format_files asks the
 * requested format's writer for each content: xlsx, csv and iif give at most two files, one per
 * group of statements, while the other formats give files per statement. Marked statements carry
 * MARKED_SUFFIX in their file or folder name. download works on the finished bundle, and
 * media_type maps a file name to its type.
 */
#include "engine/export/files.h"

#include "engine/core/unicode.h"
#include "engine/export/internal/zip_archive.h"
#include "engine/export/marked.h"
#include "engine/export/text.h"

namespace cw {
namespace {

std::string suffix_of(const Statement& statement) { return reconciled(statement) ? "" : std::string(MARKED_SUFFIX); }

}  // namespace

std::string media_type(const ExportFile& file) {
  const std::size_t dot = file.name.rfind('.');
  const std::string extension = to_lower(dot == std::string::npos ? file.name : file.name.substr(dot + 1));
  for (const auto& [known, type] : MEDIA_TYPES) {
    if (known == extension) return std::string(type);
  }
  return "application/octet-stream";
}

ExportFile download(const ExportBundle& bundle) {
  // An empty bundle does not match either, so it takes the zip path with no entries.
  if (bundle.files.size() == 1) return bundle.files.front();
  std::vector<std::pair<std::string, std::string>> entries;
  for (const ExportFile& file : bundle.files) entries.emplace_back(file.name, file.content);
  return ExportFile{.name = bundle.stem + "_" + bundle.fmt + ".zip", .content = zip_archive(entries, bundle.generated)};
}

std::vector<ExportFile> format_files(const Run& run, std::string_view fmt, const std::vector<Statement>& scope,
                                     const std::vector<Statement>& clean, const std::vector<Statement>& marked,
                                     const std::vector<Statement>& readable, const std::string& stem,
                                     const LocalDateTime& when, const ExportOptions& options, const Codes& codes,
                                     const ExportWriters& writers) {
  std::vector<ExportFile> files;
  const std::string marked_stem = stem + std::string(MARKED_SUFFIX);
  // The run-level formats never mix clean and marked statements in one file.
  auto run_level = [&](const std::string& extension, const auto& write) {
    // An empty group gets no file, so a selection with only reconciled statements yields just the
    // unsuffixed one.
    if (!clean.empty()) files.push_back(ExportFile{.name = stem + extension, .content = write(clean, false)});
    if (!marked.empty()) files.push_back(ExportFile{.name = marked_stem + extension, .content = write(marked, true)});
  };
  if (fmt == "xlsx") {
    run_level(".xlsx", [&](const std::vector<Statement>& statements, bool is_marked) {
      // Each workbook receives the whole scope beside its own statements, including those that
      // were not read or belong to the other file.
      return writers.workbook(run, statements, is_marked, scope, when, codes);
    });
  } else if (fmt == "csv") {
    run_level(".csv", [&](const std::vector<Statement>& statements, bool is_marked) {
      return writers.csv_file(statements, is_marked, codes);
    });
  } else if (fmt == "iif") {
    run_level(".iif", [&](const std::vector<Statement>& statements, bool is_marked) {
      return writers.iif_file(statements, is_marked, options, codes);
    });
  } else if (fmt == "qbo" || fmt == "xero_csv" || fmt == "xero_ofx") {
    // Names can repeat here when two statements share a stem; make_bundle settles that later for
    // the whole bundle.
    for (const Statement& statement : readable) {
      const bool is_marked = !reconciled(statement);
      const std::string base = statement_stem(statement) + suffix_of(statement);
      if (fmt == "qbo") {
        files.push_back(ExportFile{.name = base + ".qbo", .content = writers.qbo_file(statement, is_marked, when, options)});
      } else if (fmt == "xero_csv") {
        files.push_back(ExportFile{.name = base + "_xero.csv", .content = writers.xero_bank_csv(statement, is_marked)});
      } else {
        files.push_back(ExportFile{.name = base + ".ofx", .content = writers.xero_ofx(statement, is_marked, when)});
      }
    }
  } else if (fmt == "qbcsv") {
    std::vector<std::string> folders;
    for (const Statement& statement : readable) folders.push_back(statement_stem(statement) + suffix_of(statement));
    // Made unique before use, since two statements with the same stem would otherwise mix their
    // packs in one folder. folders[at] must stay in step with readable[at].
    folders = unique(folders);
    for (std::size_t at = 0; at < readable.size(); ++at) {
      const Statement& statement = readable[at];
      for (auto& [name, content] : writers.qb_pack(statement, !reconciled(statement), options, codes)) {
        files.push_back(ExportFile{.name = folders[at] + "/" + name, .content = std::move(content)});
      }
    }
  }
  // A format that no branch matches gives an empty list, not an error.
  return files;
}

}  // namespace cw
