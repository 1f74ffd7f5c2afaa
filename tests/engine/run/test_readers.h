/*
 * Makes readers whose detection score is set by the test and whose read step returns no
 * statements. The scoring function handed to scoring_reader may compute a score or throw,
 * fixed_reader builds on it with a constant, and pointers turns a list of readers into a list of
 * their addresses.
 */
#pragma once
// Readers that exist only in tests: fixed or failing scores, scripted reads.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/readers/reader.h"

namespace cw::testing {

inline Reader scoring_reader(std::string id, std::function<double(const WordDocument&)> detect,
                             std::set<Acquisition> acquisitions = {Acquisition::kTextLayer}) {
  return Reader{.id = std::move(id),
                .institution = "test",
                .doc_kind = DocKind::kBankStatement,
                .status = SupportStatus::kExperimental,
                .acquisitions = std::move(acquisitions),
                .required_controls = {},
                .page_controls = false,
                .period_join = PeriodJoin::kNextDay,
                .masthead_ocr = false,
                .detect = std::move(detect),
                .read = [](const WordDocument&) { return std::vector<ParsedStatement>{}; }};
}

inline Reader fixed_reader(std::string id, double score, std::set<Acquisition> acquisitions = {Acquisition::kTextLayer}) {
  return scoring_reader(std::move(id), [score](const WordDocument&) { return score; }, std::move(acquisitions));
}

// The pointers lead into the vector passed in, so it must outlive the list and must not grow
// meanwhile. Passing a temporary would leave them dangling once the calling expression ends.
inline std::vector<const Reader*> pointers(const std::vector<Reader>& readers) {
  std::vector<const Reader*> list;
  for (const Reader& reader : readers) list.push_back(&reader);
  return list;
}

}  // namespace cw::testing
