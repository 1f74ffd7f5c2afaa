// A control box: four captions side by side, one figure under each. A figure is one
// word under its caption's grammar; anything else is a finding for that caption alone.
#include "engine/readers/grammar.h"
#include "engine/readers/scotia/internal/scotia_business_account.h"

namespace cw::scotia_business {

// Reads one matched caption row into control figures, handing the caller controls, findings and
// the ids of the words it consumed. The captions are put in BOX_CAPTIONS order, the line below is
// split among them, and each share is parsed as a count or as money. A caption that fails adds a
// finding and the loop goes on, so one bad figure leaves the others standing. The map must hold
// every caption in BOX_CAPTIONS, because caption_word throws on a missing one.
BoxRead box(const Lines& lines, const CaptionMap& captions, std::optional<int> page) {
  CaptionMap box_captions;
  for (const auto& [caption, control_id] : BOX_CAPTIONS) {
    box_captions.emplace_back(std::string(caption), caption_word(captions, caption));
  }
  // values_under answers in the order of the map it is given, so one index serves BOX_CAPTIONS,
  // box_captions and values alike.
  const ValuesMap values = values_under(lines, box_captions);
  BoxRead read;
  for (const auto& [caption, word] : captions) read.used.insert(word.word_id);
  for (std::size_t index = 0; index < BOX_CAPTIONS.size(); ++index) {
    const std::string_view control_id = BOX_CAPTIONS[index].second;
    const std::vector<Word>& words = values[index].second;
    // Words are marked used before they are parsed, so an unreadable figure still belongs to the
    // box and is not reported again as a stray.
    for (const Word& word : words) read.used.insert(word.word_id);
    const auto unreadable = [&] {
      read.findings.push_back(ReadFinding{
          .reason = std::string(CONTROL_UNREADABLE), .page = page, .detail = "control=" + std::string(control_id)});
    };
    if (words.size() != 1) {
      unreadable();
      continue;
    }
    const Word& figure = words.front();
    const bool count = control_id == DEBIT_COUNT || control_id == CREDIT_COUNT;
    try {
      ControlFigure value =
          count ? ControlFigure(CountValue::make({.value = parse_count(COUNT_INTEGER, figure.text),
                                                  .words = {figure},
                                                  .rule = std::string(COUNT_INTEGER)}))
                : ControlFigure(MoneyValue::make({.value = parse_money(MONEY_SIGNED_SUFFIX, figure.text),
                                                  .words = {figure},
                                                  .rule = std::string(MONEY_SIGNED_SUFFIX)}));
      read.controls.push_back(ReadControl{.control_id = std::string(control_id),
                                          .value = std::move(value),
                                          .page = page,
                                          .label_words = {box_captions[index].second}});
    } catch (const GrammarError&) {
      unreadable();
    }
  }
  return read;
}

}  // namespace cw::scotia_business
