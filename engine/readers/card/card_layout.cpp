/*
 * Names exclusions under the layout's own prefix: prefix "bank" and name "box" give the rule
 * "bank.box".
 */
#include "engine/readers/card/card_layout.h"

namespace cw::card {

std::string CardLayout::rule(std::string_view name) const { return rule_prefix + "." + std::string(name); }

void exclude(Reading& reading, const CardLayout& layout, const std::vector<Word>& words, std::string_view name) {
  reading.exclude(words, layout.rule(name));
}

}  // namespace cw::card
