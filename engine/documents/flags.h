#pragma once
// The duplicate state of a document: every duplicate flag on it, from each source,
// and whether a person settled them. A flag only proposes; nothing here takes a
// document out of a total, an export or a count.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/json.h"
#include "engine/documents/wire_members.h"
#include "engine/model/vocabulary.h"

namespace cw {
namespace documents {

enum class FlagSource : int { kBatch = 0, kIntake = 1, kClient = 2 };
enum class DuplicateState : int { kNone = 0, kOpen = 1, kNotDuplicate = 2, kDuplicate = 3 };
// What a person may settle a document as.
enum class SettlementOutcome : int { kNotDuplicate = 0, kDuplicate = 1 };

}  // namespace documents

template <>
struct NameTable<documents::FlagSource> {
  static constexpr std::array<std::pair<documents::FlagSource, std::string_view>, 3> entries = {{
      {documents::FlagSource::kBatch, "batch"},
      {documents::FlagSource::kIntake, "intake"},
      {documents::FlagSource::kClient, "client"},
  }};
};

template <>
struct NameTable<documents::DuplicateState> {
  static constexpr std::array<std::pair<documents::DuplicateState, std::string_view>, 4> entries = {{
      {documents::DuplicateState::kNone, "none"},
      {documents::DuplicateState::kOpen, "open"},
      {documents::DuplicateState::kNotDuplicate, "not_duplicate"},
      {documents::DuplicateState::kDuplicate, "duplicate"},
  }};
};

template <>
struct NameTable<documents::SettlementOutcome> {
  static constexpr std::array<std::pair<documents::SettlementOutcome, std::string_view>, 2> entries = {{
      {documents::SettlementOutcome::kNotDuplicate, to_name(documents::DuplicateState::kNotDuplicate)},
      {documents::SettlementOutcome::kDuplicate, to_name(documents::DuplicateState::kDuplicate)},
  }};
};

namespace documents {

// What each source found.
inline constexpr std::string_view PHOTO_AND_NATIVE = "photo_and_native";
inline constexpr std::string_view SAME_BYTES = "same_bytes";
inline constexpr std::string_view SAME_NUMBER_AND_TOTAL_KIND = "same_number_and_total";

inline constexpr std::string_view SAME_NUMBER_AND_TOTAL =
    "the same printed invoice number and total is on another document of this client";
inline constexpr std::string_view SUPPLIERS_NOT_COMPARED =
    " (suppliers not compared: at least one supplier is not identified)";

// A document is held back from publishing while it is open or settled as the duplicate.
constexpr bool blocks_publishing(DuplicateState state) {
  return state == DuplicateState::kOpen || state == DuplicateState::kDuplicate;
}

// One duplicate flag on one document. Partners are document keys: the batch id,
// "/" and the document's ref.
struct Flag {
  FlagSource source;
  std::string kind;
  std::vector<std::string> partners;
  std::string why;
  std::optional<std::string> grade = std::nullopt;

  // Source, kind and the partners in code-point order: a grade or sentence that
  // changes keeps the id, a partner gained or lost makes a new one.
  std::string id() const;
  Json to_json() const;
  bool operator==(const Flag&) const = default;
};

// The stored settlement names an outcome no person can choose.
class UnknownSettlement : public InvalidValue {
 public:
  UnknownSettlement() : InvalidValue("unknown settlement") {}
  std::string_view type_name() const override { return "UnknownSettlement"; }
};

// A person's settlement of one document's flags: the ids of the flags present
// when it was made.
struct Settlement {
  SettlementOutcome outcome;
  Json by;  // who settled, as stored; null when nobody is named
  std::string at;
  std::vector<std::string> flags;

  Json to_json() const;
  // Throws WrongType when `data` is not an object, MissingMember when "outcome"
  // or "at" is absent and UnknownSettlement for an outcome outside the two; the
  // outcome is judged before "at" is looked for.
  static Settlement from_json(const Json& data);
  bool operator==(const Settlement&) const = default;
};

// The invoice number as upper-case letters and digits, and the total in plain
// notation without trailing zeros: two documents with equal pairs match.
struct NumberAndTotal {
  std::string number;
  std::string total;
  bool operator==(const NumberAndTotal&) const = default;
};

// One document of a client as the client-wide comparison sees it.
struct ClientDocument {
  std::string key;
  std::optional<NumberAndTotal> number_and_total;
  std::optional<std::string> supplier_id;
};

// Flags by document key, keys in the order their first flag was made.
using KeyedFlags = std::vector<std::pair<std::string, std::vector<Flag>>>;

// The batch's photo-and-native flags as the documents serializer wrote them on the
// document's records, partners made document keys under `batch_id`. Throws
// MissingMember for an entry without "why".
std::vector<Flag> batch_flags(const Json& document, std::string_view batch_id);

// The number-and-total of an invoice document holding exactly one record, or none.
// A total that does not read as a number gives none; throws MissingMember for a
// value without "name" or "value".
std::optional<NumberAndTotal> number_and_total(const Json& document);

// Documents of one client sharing a number-and-total flag each other, unless both
// suppliers are identified and differ.
KeyedFlags client_flags(const std::vector<ClientDocument>& documents);

// The state object: "state", "open", "blocks_publishing", "flags", "open_flags"
// and "settled". Only the current flags are looked up in the settlement.
Json state(const std::vector<Flag>& flags, const std::optional<Settlement>& settlement);

}  // namespace documents
}  // namespace cw
