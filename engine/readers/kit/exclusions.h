#pragma once
// Money-shaped words set apart by a named rule, line by line and left to right,
// except the words a control already accounts for.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/words.h"
#include "engine/readers/contract.h"

namespace cw::reader_kit {

void exclude_money_words(const std::vector<Word>& line, std::string_view rule, const std::set<SharedText>& used_ids,
                         std::vector<Exclusion>& excluded);

}  // namespace cw::reader_kit
