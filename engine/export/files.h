#pragma once
// The files of an export by format, and the download: one file unchanged, or a
// zip of several dated by the export's moment.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/export/flat/options.h"
#include "engine/export/moment.h"
#include "engine/export/refusal.h"
#include "engine/wire/view.h"

namespace cw {

inline constexpr std::array<std::pair<std::string_view, std::string_view>, 7> MEDIA_TYPES = {{
    {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    {"csv", "text/csv; charset=utf-8"},
    {"qbo", "application/vnd.intu.qbo"},
    {"ofx", "application/x-ofx"},
    {"iif", "application/octet-stream"},
    {"pdf", "application/pdf"},
    {"zip", "application/zip"},
}};

struct ExportFile {
  // A posting-pack file's name has one folder part: folder + "/" + file name.
  std::string name;
  std::string content;
  bool operator==(const ExportFile&) const = default;
};

// By the extension after the last "." (the whole name without one), any case;
// "application/octet-stream" for an extension the table lacks.
std::string media_type(const ExportFile& file);

struct ExportBundle {
  std::vector<ExportFile> files;
  bool marked;
  std::string stem;
  std::string fmt;
  LocalDateTime generated;
  bool operator==(const ExportBundle&) const = default;
};

// The single file unchanged, or a zip named stem + "_" + fmt + ".zip".
ExportFile download(const ExportBundle& bundle);

// The file writers an export calls, one per format, plus the certificate PDF.
struct ExportWriters {
  std::function<std::string(const Run& run, const std::vector<Statement>& statements, bool marked,
                            const std::vector<Statement>& summary_scope, const LocalDateTime& generated,
                            const Codes& codes)>
      workbook;
  std::function<std::string(const std::vector<Statement>& statements, bool marked, const Codes& codes)> csv_file;
  std::function<std::string(const std::vector<Statement>& statements, bool marked, const ExportOptions& options,
                            const Codes& codes)>
      iif_file;
  std::function<std::string(const Statement& statement, bool marked, const LocalDateTime& generated,
                            const ExportOptions& options)>
      qbo_file;
  // (file name, bytes) in the pack's own order.
  std::function<std::vector<std::pair<std::string, std::string>>(const Statement& statement, bool marked,
                                                                  const ExportOptions& options, const Codes& codes)>
      qb_pack;
  std::function<std::string(const Statement& statement, bool marked)> xero_bank_csv;
  std::function<std::string(const Statement& statement, bool marked, const LocalDateTime& generated)> xero_ofx;
  std::function<std::string(const Run& run, const std::vector<Statement>& statements, const LocalDateTime& generated)>
      certificate_pdf;
};

// The writers of this build.
ExportWriters built_writers();

// Every file of one format, clean and marked statements apart, named; never
// called for "certificate". Only the posting pack's folders are made unique here.
std::vector<ExportFile> format_files(const Run& run, std::string_view fmt, const std::vector<Statement>& scope,
                                     const std::vector<Statement>& clean, const std::vector<Statement>& marked,
                                     const std::vector<Statement>& readable, const std::string& stem,
                                     const LocalDateTime& when, const ExportOptions& options, const Codes& codes,
                                     const ExportWriters& writers);

}  // namespace cw
