/*
 * Turns words, rows and controls as read into records that carry their evidence. The field
 * template calls token_refs and origin for one value; row and bound call field in turn, so tokens
 * and origins are made the same way wherever a value is bound. One Context supplies the shared
 * strings and both origins, and it must outlive the references that origin returns.
 */
#include "engine/checks/binding.h"

#include <algorithm>
#include <compare>

namespace cw::statement_checks {

namespace {

// One body serves both word containers, which need only size() and iteration. No word is skipped
// or merged, so a reference's position matches its word's position.
template <typename Words>
std::vector<TokenRef> refs_of(const Words& words) {
  std::vector<TokenRef> refs;
  refs.reserve(words.size());
  for (const Word& word : words) {
    refs.push_back(TokenRef{.token_id = word.word_id,
                            .raw_text = word.text,
                            .box = BoundingBox{word.x0, word.y0, word.x1, word.y1},
                            .page_number = word.page});
  }
  return refs;
}

}  // namespace

std::vector<TokenRef> token_refs(const std::vector<Word>& words) { return refs_of(words); }

std::vector<TokenRef> token_refs(const ValueWords& words) { return refs_of(words); }

const std::shared_ptr<const FieldOrigin>& origin(const ValueWords& words, const Context& ctx) {
  // One word from another source is enough to lose the OCR origin: two OCR words and one other
  // word give read_origin.
  const bool all_ocr =
      std::all_of(words.begin(), words.end(), [](const Word& word) { return word.source == WordSource::kOcr; });
  // std::all_of is true for an empty range, so without the empty() test a value with no words
  // would be marked as read by OCR.
  return all_ocr && !words.empty() ? ctx.ocr_origin : ctx.read_origin;
}

// The row must hold at least one printed word, because its region takes the first and last entries
// of the baseline list.
ParsedRow row(int index, const ReadRow& read_row, const Context& ctx) {
  const std::vector<const Word*> words = read_row.printed_word_views();
  std::vector<double> baselines;
  baselines.reserve(words.size());
  for (const Word* word : words) baselines.push_back(word->y0);
  // The top of the page first: y grows upward. A total order, so a NaN coordinate from a
  // broken page cannot break the sort.
  std::sort(baselines.begin(), baselines.end(),
            [](double above, double below) { return std::strong_order(above, below) > 0; });
  // std::unique removes only neighbouring duplicates, so it relies on the sort above. Words at
  // 700, 688 and 700 become 700, 688: top baseline 700, bottom baseline 688.
  baselines.erase(std::unique(baselines.begin(), baselines.end()), baselines.end());

  const MoneyValue& amount = read_row.amount();
  ParsedField<Decimal> amount_field = field(amount, "amount", ctx);
  const std::string direction(read_row.is_debit() ? DIRECTION_DEBIT : DIRECTION_CREDIT);
  // The direction is the column the amount was printed in; its evidence is the amount's
  // words, so it holds the amount's own references to them rather than copies.
  const FieldProvenance& read_from = amount_field.provenance;
  // The rule joins the strategy and its outcome with a colon, so the record shows which side was
  // chosen as well as how.
  const std::string rule = std::string(DIRECTION_COLUMN) + ":" + direction;
  ParsedField<std::string> direction_field{
      .value = direction,
      .provenance = FieldProvenance{.field_name = SharedText::named("direction"),
                                    .raw_text = read_from.raw_text,
                                    .tokens = read_from.tokens,
                                    .normalisation_rule = SharedText::named(rule),
                                    .page_number = read_from.page_number,
                                    .origin = read_from.origin}};
  // Every printed word's id is kept here in reading order, including those whose baseline was
  // dropped as a duplicate.
  std::vector<SharedText> consumed;
  consumed.reserve(words.size());
  for (const Word* word : words) consumed.push_back(word->word_id);

  // Members are initialised in the order written. The region reads the baselines before the
  // association moves them away, and direction_field was completed before amount_field is moved,
  // since read_from refers into the latter.
  return ParsedRow{
      .row_index = index,
      .page_number = read_row.page(),
      .region =
          RowRegion{
              .page_number = read_row.page(), .top_baseline = baselines.front(), .bottom_baseline = baselines.back()},
      .txn_date = field(read_row.date(), "txn_date", ctx),
      .description = field(read_row.description(), "description", ctx),
      .amount = std::move(amount_field),
      .direction = std::move(direction_field),
      .running_balance =
          read_row.balance() ? std::optional(field(*read_row.balance(), "running_balance", ctx)) : std::nullopt,
      .association = AssociationEvidence{.assembly_rule = ctx.parser_name,
                                         .anchor_baseline = amount.words().front().y0,
                                         .baseline_tolerance = 0.0,
                                         .continuation_max_gap = 0.0,
                                         .page_number = read_row.page(),
                                         .member_baselines = std::move(baselines)},
      .consumed_token_ids = std::move(consumed),
  };
}

std::string control_key(const ReadControl& control) {
  // The page prefix keeps the same control id on two pages apart: pages 1 and 2 give keys starting
  // "page_1." and "page_2.".
  if (!control.page) return control.control_id;
  return "page_" + std::to_string(*control.page) + "." + control.control_id;
}

BoundControl bound(const ReadControl& control, const Reader& reader, const Context& ctx) {
  const std::string key = control_key(control);
  // The reader's declared roles are consulted only for a control without a page.
  const bool required = control.page.has_value() || is_required(reader, control.control_id);
  std::vector<SharedText> consumed;
  for (const Word& word : control.label_words) consumed.push_back(word.word_id);
  // A count stays an integer; a balance or total stays an exact decimal.
  ControlValue value =
      std::visit([&](const auto& read) -> ControlValue { return field(read, key, ctx); }, control.value);
  // The figure's words follow the label's words in the consumed list. The visitor is generic
  // because the value may be a count or a sum of money, and both offer words().
  std::visit(
      [&](const auto& read) {
        for (const Word& word : read.words()) consumed.push_back(word.word_id);
      },
      control.value);
  return BoundControl{.control_id = key,
                      .role = std::string(to_name(required ? ControlRole::kRequired : ControlRole::kConditional)),
                      .presence = std::string(PRESENT_BOUND),
                      .value = std::move(value),
                      .consumed_token_ids = std::move(consumed)};
}

}  // namespace cw::statement_checks
