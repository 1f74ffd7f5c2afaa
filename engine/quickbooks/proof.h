#pragma once
// Posted statements proven against the register read back from the company file:
// every row matched to one register transaction of its signed amount inside its own
// period (same date preferred) and cleared, and whatever the books hold inside the
// statements' span that no row took listed.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ledger/books_check.h"
#include "engine/quickbooks/register.h"
#include "engine/quickbooks/transport.h"
#include "engine/wire/view.h"

namespace cw::quickbooks {

enum class ProofStatus { matched, matched_not_cleared, not_in_books, after_books };
// "matched", "matched_not_cleared", "not_in_quickbooks", "after_books_to".
std::string_view name(ProofStatus status);
inline constexpr std::string_view BOOKS_ONLY = "in_quickbooks_not_on_statement";

struct ProofLine {
  std::string source;
  ProofStatus status;
  std::optional<std::string> txn_id = std::nullopt;
  bool operator==(const ProofLine&) const = default;
};

struct Proof {
  std::vector<ProofLine> lines;
  std::vector<std::string> books_only;
  // The company file whose register was read, as QuickBooks named it; none where the
  // register's lines were given.
  std::optional<Company> company = std::nullopt;
  bool operator==(const Proof&) const = default;
  bool passed() const;
};

// Throws the signing refusal for a statement whose account kind was not established.
Proof prove(const std::vector<Statement>& statements, const std::vector<RegisterLine>& register_lines,
            const std::optional<Date>& books_to = std::nullopt);

// Guards the open file and the posting account, reads the register over the
// statements' span and proves them. Throws ProofRefused with a reason code.
Proof proof_against_books(Transport& transport, const std::vector<Statement>& statements,
                          const std::string& expected_file, std::string_view posting_account,
                          const std::optional<Date>& books_to = std::nullopt);
// The books check's ledger read of the posting account, the period widened by
// `margin_days` on both sides.
books_check::LedgerAccount books_account(Transport& transport, const Statement& statement, const std::string& expected_file,
                            std::string_view posting_account, int margin_days);

}  // namespace cw::quickbooks
