/*
 * Decides for each statement whether it follows on from an earlier one of the same account.
 * assess_chains gathers the statements that have an identity, then gives each statement one
 * outcome; only those whose reader has a declared join go on to joined_chain, which tests dates
 * before balances. latest_earlier supplies the predecessor for that test and for results left
 * unassessed because no join is declared. The helpers dereference identity without checking it, so
 * only identified statements may be passed to them.
 */
#include "engine/run/chain.h"

#include <optional>
#include <variant>

#include "engine/core/date.h"
#include "engine/core/decimal.h"

namespace cw {
namespace {

// A statement-level balance as printed; a page-keyed control never counts.
std::optional<Decimal> printed(const StatementResult& statement, std::string_view control_id) {
  const BoundControl* control = statement.control(control_id);
  if (control == nullptr || !control->value) return std::nullopt;
  // Money is returned as it is; the other case, a whole number, becomes a Decimal so that the two
  // kinds can be compared.
  if (const auto* money = std::get_if<ParsedField<Decimal>>(&*control->value)) return money->value;
  return Decimal::from_int(std::get<ParsedField<std::int64_t>>(*control->value).value);
}

Date start_of(const StatementResult& statement) { return statement.identity->period_start.value; }

bool same_account(const StatementResult& a, const StatementResult& b) {
  return a.identity->chain_key() == b.identity->chain_key();
}

// The others of the account starting strictly earlier; latest start wins, the first
// in run order among equal starts.
const StatementResult* latest_earlier(const StatementResult& statement,
                                      const std::vector<const StatementResult*>& identified) {
  const StatementResult* chosen = nullptr;
  for (const StatementResult* other : identified) {
    if (other->document_ref == statement.document_ref || !same_account(*other, statement)) continue;
    // Only starts are compared, so a statement whose period overlaps this one is still a
    // candidate.
    if (!(start_of(*other) < start_of(statement))) continue;
    if (chosen == nullptr || start_of(*chosen) < start_of(*other)) chosen = other;
  }
  return chosen;
}

ChainResult joined_chain(const StatementResult& statement, const std::vector<const StatementResult*>& identified,
                         PeriodJoin join) {
  const auto result = [&](std::string_view status, std::string_view reason, const StatementResult* predecessor) {
    return ChainResult{
        .document_ref = statement.document_ref,
        .status = std::string(status),
        .reason = std::string(reason),
        .predecessor_document_ref =
            predecessor ? std::optional<std::string>(predecessor->document_ref) : std::nullopt,
    };
  };
  // Duplicates must be looked for first: a statement with the same period has an equal start, so
  // latest_earlier would pass over it. Each of two duplicates fails and names the other.
  for (const StatementResult* other : identified) {
    if (other->document_ref == statement.document_ref || !same_account(*other, statement)) continue;
    if (other->identity->period() == statement.identity->period()) return result(FAIL, DUPLICATE_PERIOD, other);
  }
  const StatementResult* predecessor = latest_earlier(statement, identified);
  if (predecessor == nullptr) return result(NOT_ASSESSED, NO_PREDECESSOR_IN_RUN, nullptr);
  const Date predecessor_end = predecessor->identity->period_end.value;
  // With kNextDay, a predecessor ending 31 January expects a start of 1 February; otherwise the
  // start must be 31 January itself. A later start and an overlapping earlier one both count as
  // PERIOD_GAP.
  const Date expected = join == PeriodJoin::kNextDay ? add_days(predecessor_end, 1) : predecessor_end;
  if (start_of(statement) != expected) return result(FAIL, PERIOD_GAP, predecessor);
  const std::optional<Decimal> closing = printed(*predecessor, CLOSING_BALANCE);
  const std::optional<Decimal> opening = printed(statement, OPENING_BALANCE);
  // A missing balance leaves the join unassessed instead of failed, but a date mismatch has
  // already been reported by then.
  if (!closing || !opening) return result(NOT_ASSESSED, CONTROL_NOT_AVAILABLE, predecessor);
  if (*closing != *opening) return result(FAIL, OPENING_DISAGREES, predecessor);
  return result(PASS, JOINS_PREDECESSOR, predecessor);
}

}  // namespace

std::vector<ChainResult> assess_chains(const std::vector<StatementResult>& statements, bool inventory_complete,
                                       const PeriodJoins& joins) {
  // These pointers refer into the caller's vector and are used only during this call.
  std::vector<const StatementResult*> identified;
  for (const StatementResult& statement : statements) {
    if (statement.identity) identified.push_back(&statement);
  }
  std::vector<ChainResult> chains;
  chains.reserve(statements.size());
  for (const StatementResult& statement : statements) {
    const auto not_assessed = [&](std::string_view reason, const StatementResult* predecessor = nullptr) {
      return ChainResult{
          .document_ref = statement.document_ref,
          .status = std::string(NOT_ASSESSED),
          .reason = std::string(reason),
          .predecessor_document_ref =
              predecessor ? std::optional<std::string>(predecessor->document_ref) : std::nullopt,
      };
    };
    if (!statement.identity) {
      chains.push_back(not_assessed(IDENTITY_NOT_ESTABLISHED));
    } else if (!inventory_complete) {
      // This comes before any comparison, so an incomplete inventory hides even a visible
      // duplicate or gap.
      chains.push_back(not_assessed(CHAIN_INVENTORY_INCOMPLETE));
    } else if (auto join = statement.profile_id ? joins.find(*statement.profile_id) : joins.end();
               join != joins.end()) {
      chains.push_back(joined_chain(statement, identified, join->second));
    } else if (const StatementResult* predecessor = latest_earlier(statement, identified)) {
      // Without a declared join there is no expected start to test, so the predecessor is named
      // but not compared.
      chains.push_back(not_assessed(CADENCE_NOT_ESTABLISHED, predecessor));
    } else {
      chains.push_back(not_assessed(NO_PREDECESSOR_IN_RUN));
    }
  }
  return chains;
}

}  // namespace cw
