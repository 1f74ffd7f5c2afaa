#pragma once
// One statement while its pages are read: the rows, controls, findings and excluded
// words gathered so far, frozen into a parsed statement at the end. Every reader
// gathers into this one record.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/words.h"
#include "engine/readers/contract.h"
#include "engine/readers/kit/final_row.h"

namespace cw::reader_kit {

// How a continuation line's text is joined to the row it continues.
inline constexpr std::string_view CONTINUATION_JOINER = " | ";

struct Reading {
  std::vector<ReadRow> rows = {};
  std::vector<ReadControl> controls = {};
  std::vector<ReadFinding> findings = {};
  std::vector<Exclusion> excluded = {};
  std::vector<int> transaction_pages = {};

  void record_finding(std::string_view reason, std::optional<int> page = std::nullopt,
                      std::optional<std::string> detail = std::nullopt);
  // Each word set apart under the rule, in order.
  void exclude(const std::vector<Word>& words, std::string_view rule);
  // The line's money-shaped words set apart, except those a control accounts for.
  void exclude_money_words(const std::vector<Word>& line, std::string_view rule,
                           const std::set<SharedText>& used_ids = {});
  // The last row with the continuation's words added and its text joined by `joiner`
  // (" | " unless the layout says otherwise). The caller makes sure there is a last row.
  void continue_last_row(const std::vector<Word>& words, std::string_view text, std::string_view text_rule,
                         std::string_view joiner = CONTINUATION_JOINER);
  // The closing balance from the final row's printed balance (see final_row.h).
  void close_from_final_row(EmptyTables empty = EmptyTables::no_closing);
  bool has_control(std::string_view control_id) const;

  ParsedStatement freeze(ReadIdentity identity, std::vector<int> pages) &&;
};

}  // namespace cw::reader_kit
