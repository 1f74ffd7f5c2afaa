#pragma once
// Possible duplicates across a batch: a photographed receipt and a supplier's own
// document printing the same total in the same group. A person decides; nothing is
// removed or changed.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/decimal.h"
#include "engine/documents/model.h"

namespace cw {
namespace documents {

enum class DuplicateGrade : int { kStrong = 0, kGood = 1, kAmbiguous = 2 };

}  // namespace documents

template <>
struct NameTable<documents::DuplicateGrade> {
  static constexpr std::array<std::pair<documents::DuplicateGrade, std::string_view>, 3> entries = {{
      {documents::DuplicateGrade::kStrong, "STRONG"},
      {documents::DuplicateGrade::kGood, "GOOD"},
      {documents::DuplicateGrade::kAmbiguous, "AMBIGUOUS"},
  }};
};

namespace documents {

// One invoice record as the duplicate check sees it.
struct Candidate {
  std::string document_ref;
  std::string group;
  Decimal total;
  std::optional<std::string> date;  // ISO text
  std::optional<AcquisitionMode> acquisition_mode;

  // A page read by OCR (a photograph or a scan); every other route is a native document.
  bool is_photo() const { return acquisition_mode == AcquisitionMode::kOcr; }
  bool operator==(const Candidate&) const = default;
};

struct DuplicateFlag {
  std::string document_ref;
  std::vector<std::string> partners;
  DuplicateGrade grade;
  std::string why;
  bool operator==(const DuplicateFlag&) const = default;
};

// Candidates grouped by group and total (by value: 10.0 meets 10.00), buckets in the
// order of their first candidate; a bucket flags only when it mixes photos and native
// documents. Totals of zero or below are ignored.
std::vector<DuplicateFlag> flag_duplicates(const std::vector<Candidate>& candidates);

}  // namespace documents
}  // namespace cw
