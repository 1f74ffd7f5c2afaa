#pragma once
// The dry run of writing one reconciled statement's printed rows into one bank or card
// account of an online ledger: one planned transaction per writable row, every reason
// against the write (a row that cannot be written refuses the whole statement), what
// the ledger gate found, and a token only for a plan that may be written. Pure.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/export/flat/options.h"
#include "engine/ledger/books_check.h"
#include "engine/ledger/publish/records.h"
#include "engine/ledger/publish/resolve.h"
#include "engine/ledger/statement_write/records.h"

namespace cw::statement_write {

// The write's named arguments beyond the statement, the account and the ledger.
struct WriteRequest {
  // Row index to the head a person confirmed.
  std::map<std::int64_t, RowCode> codes;
  WriteOptions options;
  std::optional<Marking> marking;
  // A head as confirmed to the account's name in the ledger (the client's chart); none:
  // the head is the name.
  std::optional<std::map<std::string, std::string>> names = std::nullopt;
  // The ledger ids of the opening-balance equity account.
  std::vector<std::string> opening_accounts = {};
  std::optional<Written> written = std::nullopt;
  // Items of this write that wait for a person, and unanswered ones of other writes
  // into the same account.
  std::int64_t unsettled = 0;
  std::int64_t unsettled_elsewhere = 0;
  // The client's locked months as YYYY-MM.
  std::vector<std::string> locked_months = {};
  std::optional<publish::VendorMapping> contact_mapping = std::nullopt;
  // The ledger records every spend and receive money against a contact (Xero).
  bool needs_contact = false;
  std::optional<Confirmation> confirmation = std::nullopt;
  // The write itself rather than the dry run shown before it.
  bool writing = false;
  books_check::Policy policy = books_check::DEFAULT_POLICY;
  std::string source_name = "Sheafwright";
};

// Raises nothing for any refusal; an error of an operation it calls (other than the
// kind's refusal) ends the call.
WritePlan plan_statement_write(std::string_view connection_id, std::string_view run_id, const Statement& statement,
                               std::string_view account_id, const publish::Lists& lists,
                               const std::optional<books_check::LedgerAccount>& ledger, const WriteRequest& request);

}  // namespace cw::statement_write
