#include "engine/export/files.h"

#include "engine/export/certificate/certificate_pdf.h"
#include "engine/export/flat/csv_file.h"
#include "engine/export/flat/iif_file.h"
#include "engine/export/flat/qb_pack.h"
#include "engine/export/flat/qbo_file.h"
#include "engine/export/xero/xero.h"
#include "engine/export/xlsx/workbook.h"

namespace cw {

ExportWriters built_writers() {
  return ExportWriters{
      .workbook = [](const Run& run, const std::vector<Statement>& statements, bool marked,
                     const std::vector<Statement>& summary_scope, const LocalDateTime& generated,
                     const Codes& codes) { return workbook(run, statements, marked, summary_scope, generated, &codes); },
      .csv_file = [](const std::vector<Statement>& statements, bool marked,
                     const Codes& codes) { return csv_file(statements, marked, codes); },
      .iif_file = [](const std::vector<Statement>& statements, bool marked, const ExportOptions& options,
                     const Codes& codes) { return iif_file(statements, marked, options, codes); },
      .qbo_file = [](const Statement& statement, bool marked, const LocalDateTime& generated,
                     const ExportOptions& options) { return qbo_file(statement, marked, generated, options); },
      .qb_pack = [](const Statement& statement, bool marked, const ExportOptions& options,
                    const Codes& codes) { return qb_pack(statement, marked, options, codes); },
      .xero_bank_csv = [](const Statement& statement, bool marked) { return xero_bank_csv(statement, marked); },
      .xero_ofx = [](const Statement& statement, bool marked,
                     const LocalDateTime& generated) { return xero_ofx(statement, marked, generated); },
      .certificate_pdf = certificate_pdf,
  };
}

}  // namespace cw
