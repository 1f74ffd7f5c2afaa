/*
 * Builds an ExportWriters whose members return short descriptive strings instead of file bytes.
 * Apart from the pack, a string starts with its format, then lists the refs of the statements it
 * was given and, where the writer takes a marked flag, how that flag was set. A test can so read
 * from the output which writer ran and on what.
 */
#pragma once
// Writers that name what they were given, so the file step and the dispatch can
// be tested apart from the real file formats.
#include <string>
#include <vector>

#include "engine/export/files.h"

namespace cw::testing {

// Ends every ref with a semicolon, so number and order both show: document_1 and document_2 give
// "document_1;document_2;", and no statements give an empty string.
inline std::string refs_of(const std::vector<Statement>& statements) {
  std::string refs;
  for (const Statement& statement : statements) refs += statement.ref + ";";
  return refs;
}

inline ExportWriters fake_writers() {
  // The writers copy this lambda through [=], because they are called after fake_writers() has
  // returned and its locals are gone.
  auto flag = [](bool marked) { return marked ? std::string(":marked") : std::string(":clean"); };
  return ExportWriters{
      .workbook = [=](const Run&, const std::vector<Statement>& statements, bool marked,
                      const std::vector<Statement>& scope, const LocalDateTime&,
                      const Codes&) { return "xlsx:" + refs_of(statements) + flag(marked) + ":scope=" + refs_of(scope); },
      .csv_file = [=](const std::vector<Statement>& statements, bool marked,
                      const Codes&) { return "csv:" + refs_of(statements) + flag(marked); },
      .iif_file = [=](const std::vector<Statement>& statements, bool marked, const ExportOptions&,
                      const Codes&) { return "iif:" + refs_of(statements) + flag(marked); },
      .qbo_file = [=](const Statement& statement, bool marked, const LocalDateTime&,
                      const ExportOptions&) { return "qbo:" + statement.ref + flag(marked); },
      .qb_pack =
          [=](const Statement& statement, bool marked, const ExportOptions&, const Codes&) {
            std::vector<std::pair<std::string, std::string>> pack;
            // The five entries carry the same text, so their names and order alone tell them
            // apart.
            for (const char* name : {"checks.csv", "deposits.csv", "ccharges.csv", "ccredits.csv", "journal.csv"}) {
              pack.emplace_back(name, statement.ref + flag(marked));
            }
            return pack;
          },
      .xero_bank_csv = [=](const Statement& statement,
                           bool marked) { return "xero_csv:" + statement.ref + flag(marked); },
      .xero_ofx = [=](const Statement& statement, bool marked,
                      const LocalDateTime&) { return "xero_ofx:" + statement.ref + flag(marked); },
      .certificate_pdf = [](const Run&, const std::vector<Statement>& statements,
                            const LocalDateTime&) { return "pdf:" + refs_of(statements); },
  };
}

}  // namespace cw::testing
