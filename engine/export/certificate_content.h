#pragma once
// The words of a reconciliation certificate, built once and rendered both as the
// certificate PDF and as the workbook's Certificate sheet, so the two forms of
// one certificate cannot claim different things. Every value is already text.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/decimal.h"
#include "engine/wire/view.h"

namespace cw {

inline constexpr std::string_view ASSURANCE_STATEMENT =
    "Assurance is control-level. A PASS means the rows read agree with the printed controls named in this "
    "certificate, and only those. It does not mean that every row is correct: some errors preserve every control "
    "checked. Checks that did not run or did not apply are listed with the reason. The chain across periods is a "
    "separate axis and is reported separately.";
inline constexpr std::string_view EXPERIMENTAL_NOTE =
    "Read under a layout marked EXPERIMENTAL: the reading rules have no independent real-corpus acceptance evidence "
    "yet.";
inline constexpr std::string_view MARKED_STATEMENT =
    "This statement did not pass. Its rows are exported for review only, marked in the first column, and must not "
    "be posted as reconciled.";
// "{findings}" is filled with chain_text of the statement.
inline constexpr std::string_view CHAIN_MARKED_STATEMENT =
    "This statement's own checks passed, but the chain across periods did not: {findings}. Its rows are exported "
    "for review only, marked in the first column, and must not be posted as reconciled until the chain is settled.";

// One printed control against what was computed from the rows.
struct Figure {
  std::optional<Decimal> printed;
  std::optional<Decimal> computed;
  std::optional<Decimal> delta;
  std::optional<std::string> status;
  std::optional<std::string> note = std::nullopt;
  bool operator==(const Figure&) const = default;
};

// The six figures of a statement, in the order a summary shows them.
struct Figures {
  Figure opening;
  Figure closing;
  Figure credits;
  Figure debits;
  Figure credit_count;
  Figure debit_count;
  bool operator==(const Figures&) const = default;
};

// One line of a certificate's check table; a comparison line's title starts with
// two spaces and its status is empty.
struct CheckLine {
  std::string check_id;
  std::string title;
  std::string status;
  std::string printed;
  std::string computed;
  std::string difference;
  std::string reason;
  bool operator==(const CheckLine&) const = default;
};

struct CertificateSection {
  std::string title;
  std::vector<std::pair<std::string, std::string>> facts;
  std::vector<CheckLine> checks;
  std::vector<std::string> findings;
  std::vector<std::string> notes;
  bool operator==(const CertificateSection&) const = default;
};

Figures figures(const Statement& statement);
// "running_balance FAIL; integrity.coverage NOT_RUN"; "" when all passed or did not apply.
std::string not_passed(const Statement& statement);
std::vector<CheckLine> check_lines(const Check& check);
CertificateSection certificate_section(const Statement& statement);
// The run is not consulted: each section depends on its statement alone.
std::vector<CertificateSection> certificate_sections(const Run& run, const std::vector<Statement>& statements);
std::string chain_text(const Statement& statement);
std::vector<std::string> run_notes(const Run& run);

}  // namespace cw
