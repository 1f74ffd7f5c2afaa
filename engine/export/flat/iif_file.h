#pragma once
// The IIF file: one TRNS, SPL and ENDTRNS group per row, posted from the client's
// bank or card account against the confirmed head's account. Windows-1252,
// TAB-separated, CR LF. It never declares an account.
#include <string>
#include <vector>

#include "engine/export/flat/options.h"
#include "engine/wire/view.h"

namespace cw {

// A row's date in the chosen IIF layout ("MM/DD/YYYY" or "DD/MM/YYYY").
std::string iif_date(const Date& date, const std::string& layout);
// Refuses by sentence what it cannot write exactly; rows left without an
// account are counted over the whole file and refused once at the end.
std::string iif_file(const std::vector<Statement>& statements, bool marked, const ExportOptions& options,
                     const Codes& codes = {});

}  // namespace cw
