/*
 * Asks a fixed chain of sources about a statement row, stops at the first that answers, and passes
 * that answer through the client's chart. The constructor filters the confirmations once and
 * rewrites their heads to the chart's printed form, so exact memory and the client model learn
 * from the same history. A row that no source answers gets a reason built from the history size
 * and the model's nearest similarity.
 */
#include "engine/categorise/suggest.h"

#include <span>

#include "engine/ledger/source.h"

namespace cw::categorise {
namespace {

std::vector<Confirmation> history_of(const std::vector<Confirmation>& confirmations, const std::optional<Chart>& chart) {
  // Only what a person confirmed or the client's own books hold may teach.
  std::vector<Confirmation> history;
  for (const Confirmation* kept : ledger_source::model_inputs(std::span<const Confirmation>(confirmations))) {
    history.push_back(*kept);
  }
  if (!chart) return history;
  // One account, one head: a head the chart names exactly once takes its printed form.
  for (Confirmation& confirmation : history) {
    const std::optional<ChartAccount> account = chart->account(std::string_view(confirmation.account));
    // A head the chart does not resolve stays in the history unchanged; in_chart turns it away if
    // it is later suggested.
    if (!account) continue;
    std::string head = account->head();
    if (head != confirmation.account) confirmation.account = std::move(head);
  }
  return history;
}

}  // namespace

Suggester::Suggester(const std::vector<Confirmation>& confirmations, std::vector<Rule> rules, std::optional<Chart> chart,
                     Policy policy, std::shared_ptr<const GeneralModel> general)
    : chart_(chart && !chart->accounts.empty() ? std::move(chart) : std::nullopt),
      rules_(std::move(rules)),
      general_(std::move(general)),
      policy_(policy) {
  // Read chart_ here, not chart, which may already have been moved from. An empty chart is held as
  // no chart, which leaves heads unchecked.
  const std::vector<Confirmation> history = history_of(confirmations, chart_);
  exact_ = std::make_unique<const ExactMemory>(history, policy_.exact);
  model_ = std::make_unique<const ClientModel>(history, policy_.model);
  history_size_ = history.size();
}

Suggestion Suggester::suggest(std::string_view description, std::optional<Direction> direction,
                              const Decimal& amount) const {
  std::optional<Suggestion> answer = rules_.suggest(description, direction, amount);
  // An answer without an account still fills the optional and ends the search, so the later
  // sources are not asked.
  if (!answer) answer = exact_->suggest(description, direction);
  if (!answer) answer = model_->suggest(description, direction);
  if (!answer && general_) answer = general_->suggest(description, direction, chart_ ? &*chart_ : nullptr);
  if (!answer) return Suggestion{std::nullopt, std::nullopt, Source::kNone, why_none(description, direction)};
  return in_chart(std::move(*answer));
}

Suggestion Suggester::in_chart(Suggestion answer) const {
  if (!chart_ || !answer.account) return answer;
  if (const std::optional<ChartAccount> account = chart_->account(std::string_view(*answer.account))) {
    answer.account = account->head();
    return answer;
  }
  // The refused head leaves the account empty but is kept in the last member, and the reason still
  // opens with the source's own words.
  return Suggestion{std::nullopt,
                    std::nullopt,
                    Source::kNone,
                    answer.why + ", but that account is not in the client's chart of accounts",
                    std::nullopt,
                    answer.uses,
                    {*answer.account}};
}

std::string Suggester::why_none(std::string_view description, std::optional<Direction> direction) const {
  if (history_size_ == 0) return "no confirmed history for this client yet";
  const std::optional<double> nearest = model_->nearest(description, direction);
  if (!nearest) return "nothing similar confirmed for this client";
  const double floor = policy_.model.min_similarity;
  if (*nearest < floor) {
    return "the closest confirmed description is " + two_places(*nearest) + " similar, below the " + two_places(floor) +
           " needed to suggest";
  }
  // Here the nearest similarity has reached the floor, so closeness alone cannot explain the
  // model's silence.
  return "similar confirmed descriptions do not agree on one account, or fewer than " +
         std::to_string(policy_.model.min_points) + " are " + two_places(floor) + " similar";
}

}  // namespace cw::categorise
