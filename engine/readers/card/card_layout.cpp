#include "engine/readers/card/card_layout.h"

namespace cw::card {

std::string CardLayout::rule(std::string_view name) const { return rule_prefix + "." + std::string(name); }

void exclude(Reading& reading, const CardLayout& layout, const std::vector<Word>& words, std::string_view name) {
  const std::string rule_name = layout.rule(name);
  for (const Word& word : words) reading.excluded.emplace_back(word, rule_name);
}

}  // namespace cw::card
