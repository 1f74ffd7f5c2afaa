// Page 1's summary and account panel, one line part at a time.
#include <gtest/gtest.h>

#include "engine/readers/grammar.h"
#include "engine/readers/scotia/internal/scotia_visa.h"
#include "tests/support/word_at.h"

namespace cw::scotia_visa {
namespace {

using testing::word_at;

// Each text becomes a word of its own, all at height 600. Starts are 34 apart and widths 30, which
// leaves gaps of 4: four texts start at 380, 414, 448 and 482.
std::vector<Word> part(const std::vector<std::string>& texts) {
  std::vector<Word> words;
  double x = 380;
  for (const std::string& text : texts) {
    words.push_back(word_at(text, x, 600, 30));
    x += 34;
  }
  return words;
}

// Each member has a default, so a case can stop after the last one that matters; {false} means a
// line not taken, with nothing recorded.
struct Outcome {
  bool taken = false;
  std::vector<std::string> controls = {};  // "id=value"
  std::vector<std::string> excluded = {};
  std::vector<std::string> findings = {};
};

// The controls come in by value, so a test can hand over those already read and find its own list
// unchanged afterwards.
Outcome summary_of(const std::vector<std::string>& texts, const SummaryTable& summary,
                   std::vector<ReadControl> controls = {}) {
  Outcome outcome;
  std::vector<Exclusion> excluded;
  std::vector<ReadFinding> findings;
  // Remembers how many controls were passed in, so that the outcome lists just those this line
  // added. With one passed in and a repeat refused, the list is empty.
  const std::size_t before = controls.size();
  outcome.taken = summary_line(part(texts), summary, controls, excluded, findings);
  for (std::size_t index = before; index < controls.size(); ++index) {
    outcome.controls.push_back(controls[index].control_id + "=" +
                               std::get<MoneyValue>(controls[index].value).value().to_string());
  }
  for (const auto& [word, rule] : excluded) outcome.excluded.push_back(rule);
  for (const ReadFinding& finding : findings) outcome.findings.push_back(finding.reason + "@" + std::to_string(*finding.page));
  return outcome;
}

// Three endings are told apart: a line that is not a summary line is not taken, a taken line with
// a usable figure gives a control or an exclusion, and a taken line with an unusable figure gives
// a finding.
TEST(ScotiaVisaPanel, SummaryLines) {
  struct Case {
    const char* why;
    std::vector<std::string> texts;
    bool route;
    Outcome outcome;
  };
  const std::string component = "scotia_visa.summary_component_not_bound";
  // A label with a bad figure is still taken, so "$1234,56" or "$1.00CR" ends as a finding and not
  // as a value. New balance accepts a minus at either end and gives -5.00, whereas payments
  // refuses one at either end. The recognised table does without the operator and allows a
  // detached comma, but the figure must still be a word apart from its label.
  const Case cases[] = {
      {"new balance", {"New", "balance", "=", "$1,234.56"}, false, {true, {"closing_balance=1234.56"}}},
      {"new balance without its operator", {"New", "balance", "$1,234.56"}, false, {false}},
      {"new balance without its operator, recognised", {"New", "balance", "$1,234.56"}, true,
       {true, {"closing_balance=1234.56"}}},
      {"previous balance with its date", {"Previous", "balance,", "Jan", "5/24", "$1,234.56"}, false,
       {true, {"opening_balance=1234.56"}}},
      {"previous balance, the comma a word of its own", {"Previous", "balance", ",", "Jan", "5/24", "$1,234.56"}, true,
       {true, {"opening_balance=1234.56"}}},
      {"payments", {"Payments/credits", "-", "$500.00"}, false, {true, {"printed_debit_total=500.00"}}},
      {"payments printed with a minus", {"Payments/credits", "-", "$500.00-"}, false, {true, {}, {}, {"summary_line_unreadable@1"}}},
      {"payments printed with a leading minus", {"Payments/credits", "-", "-500.00"}, false,
       {true, {}, {}, {"summary_line_unreadable@1"}}},
      {"a negative new balance", {"New", "balance", "=", "-$5.00"}, false, {true, {"closing_balance=-5.00"}}},
      {"a negative new balance, sign last", {"New", "balance", "=", "$5.00-"}, false, {true, {"closing_balance=-5.00"}}},
      {"two figures", {"New", "balance", "=", "$1.00", "$2.00"}, false, {true, {}, {}, {"summary_line_unreadable@1"}}},
      {"interest", {"Interest", "+", "$0.00"}, false, {true, {}, {component}}},
      {"purchases", {"Purchases/charges", "+", "$567.52"}, false, {true, {}, {component}}},
      {"a comma for the point", {"New", "balance", "=", "$1234,56"}, false, {true, {}, {}, {"summary_line_unreadable@1"}}},
      {"a CR suffix", {"New", "balance", "=", "$1.00CR"}, false, {true, {}, {}, {"summary_line_unreadable@1"}}},
      {"the whole line one recognised box", {"New balance = $1,234.56"}, true, {false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Outcome outcome = summary_of(c.texts, c.route ? SUMMARY_OCR() : SUMMARY());
    EXPECT_EQ(outcome.taken, c.outcome.taken);
    EXPECT_EQ(outcome.controls, c.outcome.controls);
    EXPECT_EQ(outcome.excluded, c.outcome.excluded);
    EXPECT_EQ(outcome.findings, c.outcome.findings);
  }
  // A second new balance line leaves the first standing.
  const std::vector<Word> first = part({"New", "balance", "=", "$1.00"});
  std::vector<ReadControl> controls;
  std::vector<Exclusion> excluded;
  std::vector<ReadFinding> findings;
  // Asserted because the next line reads controls[0], which exists only if the line was taken and
  // bound.
  ASSERT_TRUE(summary_line(first, SUMMARY(), controls, excluded, findings));
  // The label's words include the "=" operator; everything on the line except the figure counts as
  // label.
  EXPECT_EQ(controls[0].label_words, std::vector<Word>(first.begin(), first.end() - 1));
  // The list passed in already holds a closing balance of 1.00, so the 2.00 is reported as a
  // repeat and adds no control.
  const Outcome repeated = summary_of({"New", "balance", "=", "$2.00"}, SUMMARY(), controls);
  EXPECT_EQ(repeated.findings, std::vector<std::string>{"summary_line_repeated@1"});
  EXPECT_TRUE(repeated.controls.empty());
}

TEST(ScotiaVisaPanel, PanelLines) {
  struct Case {
    const char* why;
    std::vector<std::string> texts;
    int page;
    std::vector<std::string> excluded;
    std::vector<std::string> findings;
  };
  // The page number decides: a credit limit is set apart on page 1 but is a figure not read on
  // page 2, and there a summary label does not help either. A rate is known by the "%" after it.
  // Three unlabelled figures give one finding for the line, not three.
  const Case cases[] = {
      {"credit limit on page 1", {"Credit", "limit", "$5,000.00"}, 1, {"scotia_visa.account_panel"}, {}},
      {"credit limit on page 2", {"Credit", "limit", "$5,000.00"}, 2, {}, {"figure_not_read"}},
      {"a rate", {"Purchases", "19.99", "%"}, 2, {"scotia_visa.interest_rate_or_points"}, {}},
      {"three unlabelled figures", {"1.00", "2.00", "3.00"}, 1, {}, {"figure_not_read"}},
      {"a summary label on page 2", {"New", "balance", "=", "$1.00"}, 2, {}, {"figure_not_read"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::vector<Word> line = part(c.texts);
    std::vector<Word> figures;
    // panel_line takes the line's figures from its caller, so the test picks them out by the money
    // shape first, which keeps labels and the "%" out of that list.
    for (const Word& word : line) {
      if (is_money_shaped(word.text)) figures.push_back(word);
    }
    std::vector<Exclusion> excluded;
    std::vector<ReadFinding> findings;
    panel_line(line, figures, c.page, excluded, findings);
    std::vector<std::string> rules;
    for (const auto& [word, rule] : excluded) rules.push_back(rule);
    EXPECT_EQ(rules, c.excluded);
    std::vector<std::string> reasons;
    for (const ReadFinding& finding : findings) {
      reasons.push_back(finding.reason);
      // The page is optional, and comparing it with a number also fails when the finding carries
      // none.
      EXPECT_EQ(finding.page, c.page);
    }
    EXPECT_EQ(reasons, c.findings);
  }
}

}  // namespace
}  // namespace cw::scotia_visa
