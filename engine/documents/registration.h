#pragma once
// A supplier's GST/HST registration number as printed: format-tested, check
// digit tested, bound exactly as printed and never completed or corrected. Two
// text forms: nine digits, program and reference joined (15 characters), or the
// nine digits alone where no program was printed; compared only with
// `same_registration`.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/model/vocabulary.h"

namespace cw {
namespace documents {

// Why a registration number did not bind, or bound without its program.
enum class RegistrationFinding : int { kCheckDigitFails = 0, kAmbiguousNumber = 1, kOtherProgram = 2, kNoProgram = 3 };

}  // namespace documents

template <>
struct NameTable<documents::RegistrationFinding> {
  static constexpr std::array<std::pair<documents::RegistrationFinding, std::string_view>, 4> entries = {{
      {documents::RegistrationFinding::kCheckDigitFails, "registration_number_check_digit_fails"},
      {documents::RegistrationFinding::kAmbiguousNumber, "registration_number_ambiguous"},
      {documents::RegistrationFinding::kOtherProgram, "business_number_other_program"},
      {documents::RegistrationFinding::kNoProgram, "registration_number_without_program"},
  }};
};

namespace documents {

// `line_index` and `raw` are set exactly when `number` is.
struct NumberRead {
  std::optional<std::string> number;
  std::optional<std::size_t> line_index;
  std::optional<std::string> raw;
  std::vector<RegistrationFinding> findings;  // each once, in order of first occurrence
  bool operator==(const NumberRead&) const = default;
};

// The one registration number the lines print, or the findings why none binds.
NumberRead read_registration(const std::vector<std::string>& lines);
// Whether the text is a non-empty run of decimal digits (any script) passing
// the Luhn check.
bool luhn_valid(std::string_view digits);
// The first nine characters, or the whole text when shorter.
std::string business_number(std::string_view number);
// Whether two numbers in the stored forms are one registration.
bool same_registration(std::string_view a, std::string_view b);
// Every GST/HST registration number the lines print, in the stored forms and in order of
// first printing, whether or not its check digit holds: a number printed otherwise is
// another supplier's mark. A full number of another program is none.
std::vector<std::string> printed_registrations(const std::vector<std::string>& lines);

}  // namespace documents
}  // namespace cw
