#include "engine/export/files.h"

#include "engine/export/certificate/certificate_pdf.h"
#include "engine/export/xlsx/workbook.h"

namespace cw {
namespace {

constexpr std::string_view kNoWriter = "That export format is not available in this version.";

[[noreturn]] void unavailable(std::string_view sentence) { throw WriterUnavailable(std::string(sentence)); }

}  // namespace

ExportWriters built_writers() {
  return ExportWriters{
      .workbook = [](const Run& run, const std::vector<Statement>& statements, bool marked,
                     const std::vector<Statement>& summary_scope, const LocalDateTime& generated,
                     const Codes& codes) { return workbook(run, statements, marked, summary_scope, generated, &codes); },
      .csv_file = [](const std::vector<Statement>&, bool, const Codes&) -> std::string { unavailable(kNoWriter); },
      .iif_file = [](const std::vector<Statement>&, bool, const ExportOptions&, const Codes&) -> std::string {
        unavailable(kNoWriter);
      },
      .qbo_file = [](const Statement&, bool, const LocalDateTime&, const ExportOptions&) -> std::string {
        unavailable(kNoWriter);
      },
      .qb_pack = [](const Statement&, bool, const ExportOptions&,
                    const Codes&) -> std::vector<std::pair<std::string, std::string>> { unavailable(kNoWriter); },
      .xero_bank_csv = [](const Statement&, bool) -> std::string { unavailable(kNoWriter); },
      .xero_ofx = [](const Statement&, bool, const LocalDateTime&) -> std::string { unavailable(kNoWriter); },
      .certificate_pdf = certificate_pdf,
  };
}

}  // namespace cw
