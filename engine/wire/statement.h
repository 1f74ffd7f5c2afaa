#pragma once
// One statement result as its wire object, with the totals of the rows read, the
// institution detection named for an unread layout and the reader's document kind.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/hashing.h"
#include "engine/core/json.h"
#include "engine/model/results.h"
#include "engine/wire/values.h"

namespace cw {

// What the wire needs to know of the reader registry and of detection. Handed in by
// the layer that links them, so the projection does not depend on the readers it
// describes (bind the registry's doc_kind_for and detection's
// institution_from_description).
struct WireDirectory {
  // The document kind declared by the first registered reader with exactly this id;
  // none when no reader has it.
  std::function<std::optional<DocKind>(const std::optional<std::string>& profile_id)> reader_doc_kind;
  // The institution key a detect finding's detail names when that key is
  // registered, else none.
  std::function<std::optional<std::string>(const std::optional<std::string>& description)> institution_from_description;
};

// The document kind of the reader that read a statement; none for no profile id.
std::optional<DocKind> document_kind(const std::optional<std::string>& profile_id, const WireDirectory& directory);

namespace wire {

inline constexpr std::string_view DETECT_FINDING = to_name(CheckId::kDetect);

Json statement(const StatementResult& statement, const std::optional<Bytes>& account_key, const WireDirectory& directory,
               RowEvidence evidence = RowEvidence::kWritten);
// The same, giving back each row once its object is made: a long statement's rows and
// their wire are then never both held whole. `statement` is left with its rows emptied.
Json statement(StatementResult&& statement, const std::optional<Bytes>& account_key, const WireDirectory& directory,
               RowEvidence evidence = RowEvidence::kWritten);
// The statement object written straight to the stream; handed over, each row is given
// back once written.
void write_statement(JsonStream& out, const StatementResult& statement, const std::optional<Bytes>& account_key,
                     const WireDirectory& directory, RowEvidence evidence = RowEvidence::kWritten);
void write_statement(JsonStream& out, StatementResult&& statement, const std::optional<Bytes>& account_key,
                     const WireDirectory& directory, RowEvidence evidence = RowEvidence::kWritten);
Json row_totals(const StatementResult& statement);
// Read from the first detect finding only, even when it names nothing.
std::optional<std::string> detected_institution(const StatementResult& statement, const WireDirectory& directory);

}  // namespace wire
}  // namespace cw
