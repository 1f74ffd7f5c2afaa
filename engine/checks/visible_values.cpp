/*
 * Reports bound values that rest on words a viewer cannot see. The words not shown on the
 * statement's pages are first indexed by id, then each bound value's words are tested in the order
 * rows, controls, identity. A value gives at most one finding, because the test stops at its first
 * unseen word. Findings therefore come out in that same order.
 */
#include "engine/checks/visible_values.h"

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/checks/control_helpers.h"
#include "engine/checks/vocabulary.h"

namespace cw::statement_checks {
namespace {

// Holds a reference to the document and map keys that do not own their text, so it must not
// outlive the document; it is built and dropped within one call.
class Seeing {
 public:
  Seeing(const ParsedStatement& parsed, const WordDocument& document) : document_(document) {
    for (const int page : parsed.pages) {
      if (!document.has_page(page)) continue;
      for (const Word& word : document.page(page).words) {
        // Only words that are not shown are stored, which keeps the map small; absence from it
        // means shown only once the word is known to be in the document.
        if (word.sight != Sight::kShown) settled_.emplace(word.word_id.str(), word.sight);
      }
    }
  }

  // The first word of `words` that is not shown, and why; none when all are.
  std::optional<Sight> unseen(const ValueWords& words) const {
    for (const Word& word : words) {
      if (word.sight == Sight::kShown) continue;
      Sight sight = word.sight;
      // Only a doubtful word is looked up; any other hidden sight stands as the word itself
      // records it. A doubtful word takes the sight stored for its id, which may still be
      // doubtful, and it also stays doubtful when the document does not know the id.
      if (sight == Sight::kDoubtful) {
        const auto found = settled_.find(word.word_id.str());
        // A doubtful word the document holds as shown was settled so by rendering.
        sight = found == settled_.end() && document_.word(word.word_id.str()) != nullptr ? Sight::kShown
                : found == settled_.end()                                                ? Sight::kDoubtful
                                                                                         : found->second;
      }
      if (sight != Sight::kShown) return sight;
    }
    return std::nullopt;
  }

 private:
  const WordDocument& document_;
  std::unordered_map<std::string_view, Sight> settled_;
};

}  // namespace

std::vector<Finding> unseen_values(const ParsedStatement& parsed, const WordDocument& document) {
  const Seeing seeing(parsed, document);
  std::vector<Finding> findings;
  const auto note = [&](const ValueWords& words, std::string_view value, std::optional<int> row) {
    // A value without words gives no sight and so no finding; past the return there is at least
    // one word, which makes front() below valid.
    const std::optional<Sight> sight = seeing.unseen(words);
    if (!sight) return;
    std::string detail = "page=" + std::to_string(words.front().page) + ";value=" + std::string(value);
    if (row) detail += ";row=" + std::to_string(*row);
    detail += ";seen=" + std::string(to_name(*sight));
    findings.push_back(Finding{.check_id = std::string(VISIBLE_WORDS),
                               .reason = std::string(VALUE_WORD_NOT_VISIBLE),
                               .detail = std::move(detail)});
  };
  for (std::size_t index = 0; index < parsed.rows.size(); ++index) {
    const ReadRow& row = parsed.rows[index];
    // Row numbers in the detail count from zero over the whole statement, not per page: the amount
    // of the first row reads value=row_amount;row=0.
    const int at = static_cast<int>(index);
    note(row.date().words(), "row_date", at);
    note(row.description().words(), "row_description", at);
    note(row.amount().words(), "row_amount", at);
    if (row.balance()) note(row.balance()->words(), "row_balance", at);
  }
  // Controls and identity parts belong to no row, so their detail leaves the row out; a control is
  // named by its own id.
  for (const ReadControl& control : parsed.controls) note(control_words(control), control.control_id, std::nullopt);
  const ReadIdentity& identity = parsed.identity;
  if (identity.institution) note(identity.institution->words(), "institution", std::nullopt);
  if (identity.product) note(identity.product->words(), "product", std::nullopt);
  if (identity.account_label) note(identity.account_label->words(), "account_label", std::nullopt);
  if (identity.period_start) note(identity.period_start->words(), "period_start", std::nullopt);
  if (identity.period_end) note(identity.period_end->words(), "period_end", std::nullopt);
  if (identity.currency) note(identity.currency->words(), "currency", std::nullopt);
  return findings;
}

}  // namespace cw::statement_checks
