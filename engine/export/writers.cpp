#include "engine/export/files.h"

namespace cw {
namespace {

constexpr std::string_view kNoWorkbook = "Excel workbook export is not available in this version.";
constexpr std::string_view kNoCertificate =
    "The reconciliation certificate is not available in this version, so an export that must carry it cannot be "
    "made.";
constexpr std::string_view kNoWriter = "That export format is not available in this version.";

[[noreturn]] void unavailable(std::string_view sentence) { throw WriterUnavailable(std::string(sentence)); }

}  // namespace

ExportWriters built_writers() {
  return ExportWriters{
      .workbook = [](const Run&, const std::vector<Statement>&, bool, const std::vector<Statement>&,
                     const LocalDateTime&, const Codes&) -> std::string { unavailable(kNoWorkbook); },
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
      .certificate_pdf = [](const Run&, const std::vector<Statement>&, const LocalDateTime&) -> std::string {
        unavailable(kNoCertificate);
      },
  };
}

}  // namespace cw
