#pragma once
// Which of a client's supplier records a stored document is from, and on what
// evidence: the printed registration number outranks a name, names are compared only
// as whole words in one key form, and two candidates are always a person's choice.
// Also the name rules the supplier service applies when a person picks a name.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/json.h"
#include "engine/documents/model.h"
#include "engine/model/vocabulary.h"

namespace cw {
namespace documents {

enum class IdentificationBasis : int { kRegistrationNumber = 0, kName = 1, kPerson = 2, kAmbiguous = 3, kNone = 4 };

enum class IdentificationNote : int {
  kRegistrationNumberNotConfirmed = 0,
  kNameMatchesOtherSupplier = 1,
  kRegistrationNumberDiffers = 2,
  kRegistrationNumberNotOnRecord = 3,
};

}  // namespace documents

template <>
struct NameTable<documents::IdentificationBasis> {
  static constexpr std::array<std::pair<documents::IdentificationBasis, std::string_view>, 5> entries = {{
      {documents::IdentificationBasis::kRegistrationNumber, "registration_number"},
      {documents::IdentificationBasis::kName, "name"},
      {documents::IdentificationBasis::kPerson, "person"},
      {documents::IdentificationBasis::kAmbiguous, "ambiguous"},
      {documents::IdentificationBasis::kNone, "none"},
  }};
};

template <>
struct NameTable<documents::IdentificationNote> {
  static constexpr std::array<std::pair<documents::IdentificationNote, std::string_view>, 4> entries = {{
      {documents::IdentificationNote::kRegistrationNumberNotConfirmed, "registration_number_not_confirmed"},
      {documents::IdentificationNote::kNameMatchesOtherSupplier, "name_matches_other_supplier"},
      {documents::IdentificationNote::kRegistrationNumberDiffers, "registration_number_differs"},
      {documents::IdentificationNote::kRegistrationNumberNotOnRecord, "registration_number_not_on_record"},
  }};
};

namespace documents {

inline constexpr std::size_t MIN_NAME_CHARACTERS = 3;
inline constexpr std::size_t MAX_NAME_LENGTH = 100;

struct Supplier {
  std::string id;
  std::string name;                         // as printed, chosen by a person
  std::optional<std::string> registration;  // in the stored registration forms
  bool operator==(const Supplier&) const = default;
};

struct Identification {
  std::optional<std::string> supplier_id;
  IdentificationBasis basis;
  std::vector<std::string> candidates = {};     // in the order of the records given
  std::optional<HeadLine> line = std::nullopt;  // basis name only
  std::vector<IdentificationNote> notes = {};
  bool operator==(const Identification&) const = default;
};

struct PrintedNumber {
  std::optional<std::string> number;
  bool confirmed = false;
  bool operator==(const PrintedNumber&) const = default;
};

// The supplier record one stored document object is from. Throws InvalidValue when the
// object breaks the wire format where identification reads it.
Identification identify(const Json& document, const std::vector<Supplier>& suppliers);
// The first non-empty "registration_number" value of the document and whether its
// words were confirmed.
PrintedNumber printed_number(const Json& document);
// The document's head lines; none for an object stored without them.
std::vector<HeadLine> head_lines(const Json& document);
// The key form names are compared in: A to Z, 0 to 9 and single inner spaces.
std::string name_key(std::string_view text);
bool usable_name(std::string_view text);
// Whether the name is printed on the line as a whole run of words.
bool name_on_line(std::string_view name, std::string_view line_text);

}  // namespace documents
}  // namespace cw
