// The Servus reader on the generated statement's words: one statement per account
// section, all claiming the group's pages, and the mutated inputs its rules notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/readers/servus/internal/servus_member.h"
#include "engine/run/shared_pages.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_servus.h"

namespace cw::servus_member {
namespace {

WordDocument words_of(const fixture::Document& document, std::string acquisition = "text_layer") {
  return fixture::to_word_document(document, fixture::WordOptions{.acquisition = std::move(acquisition)});
}

// Shown when an expectation fails: each statement's index, row count and product, then its
// findings, with a dash for an absent value. The index is the one the tests use, as in s[0].
std::string describe(const std::vector<ParsedStatement>& statements) {
  std::string text;
  for (std::size_t index = 0; index < statements.size(); ++index) {
    const ParsedStatement& statement = statements[index];
    text += "statement " + std::to_string(index) + " rows=" + std::to_string(statement.rows.size()) +
            " product=" + (statement.identity.product ? statement.identity.product->value() : "-") + "\n";
    for (const ReadFinding& finding : statement.read_findings) {
      text += "  " + finding.reason + " page=" + (finding.page ? std::to_string(*finding.page) : "-") +
              " detail=" + finding.detail.value_or("-") + "\n";
    }
  }
  return text;
}

bool has_reason(const ParsedStatement& statement, std::string_view reason) {
  return std::any_of(statement.read_findings.begin(), statement.read_findings.end(),
                     [&](const ReadFinding& finding) { return finding.reason == reason; });
}

// An exclusion pairs a word with the rule that set it aside, so this counts words, not lines.
std::size_t excluded_under(const ParsedStatement& statement, std::string_view rule) {
  return static_cast<std::size_t>(std::count_if(statement.excluded.begin(), statement.excluded.end(),
                                                [&](const Exclusion& pair) { return pair.second == rule; }));
}

// The statements come in the order chequing, shares, loan, and the loan section yields one too,
// although its rows are not read.
TEST(ServusRead, OneStatementPerSection) {
  const std::vector<ParsedStatement> statements =
      read(words_of(fixture::servus_statement(fixture::servus_ledger())));
  // The references below index into the list, so a wrong count has to stop the test here.
  ASSERT_EQ(statements.size(), 3u) << describe(statements);
  const ParsedStatement& chequing = statements[0];
  const ParsedStatement& shares = statements[1];
  const ParsedStatement& loan = statements[2];
  EXPECT_TRUE(chequing.read_findings.empty()) << describe(statements);
  EXPECT_TRUE(shares.read_findings.empty()) << describe(statements);
  ASSERT_EQ(loan.read_findings.size(), 1u) << describe(statements);
  EXPECT_EQ(loan.read_findings[0].reason, "loan_section_not_read");

  // Each statement claims both pages of the group; transaction_pages is kept apart from that
  // claim.
  for (const ParsedStatement& statement : statements) EXPECT_EQ(statement.pages, (std::vector<int>{1, 2}));
  EXPECT_EQ(chequing.transaction_pages, (std::vector<int>{1, 2}));
  EXPECT_EQ(chequing.rows.size(), 7u);
  // The row's wrapped second line is joined to its description with a bar.
  EXPECT_EQ(chequing.rows[2].description().value(), "Bill payment EPCOR | Utilities April");
  ASSERT_TRUE(chequing.identity.institution.has_value());
  EXPECT_EQ(chequing.identity.institution->value(), "Servus");
  EXPECT_EQ(chequing.identity.product->value(), "Business Chequing");
  // The label starts with the member number. A # and the number 12 complete it here, while the
  // share account has a colon and its product name.
  EXPECT_EQ(chequing.identity.account_label->value(), "123456#12");
  EXPECT_EQ(iso(chequing.identity.period_start->value()), "2025-04-01");
  EXPECT_EQ(iso(chequing.identity.period_end->value()), "2025-04-30");
  const ReadControl* closing = chequing.control(CLOSING_BALANCE);
  // control returns a pointer, null when the statement has no such control, so it is checked
  // before the locator is read.
  ASSERT_NE(closing, nullptr);
  EXPECT_EQ(closing->locator, std::optional<std::string>(LOCATOR_FINAL_BALANCE_ROW));

  // The share account closes at its opening, read from the same word.
  EXPECT_EQ(shares.identity.account_label->value(), "123456:Membership Shares");
  EXPECT_TRUE(shares.rows.empty());
  const ReadControl* opening = shares.control(OPENING_BALANCE);
  const ReadControl* share_closing = shares.control(CLOSING_BALANCE);
  ASSERT_NE(opening, nullptr);
  ASSERT_NE(share_closing, nullptr);
  // std::get throws if a control holds something other than money, so this line also fixes the
  // kind of value.
  EXPECT_EQ(std::get<MoneyValue>(share_closing->value), std::get<MoneyValue>(opening->value));
  EXPECT_EQ(share_closing->locator, std::optional<std::string>(LOCATOR_FINAL_BALANCE_ROW));

  EXPECT_EQ(excluded_under(chequing, "servus.balance_summary"), 3u);
  EXPECT_EQ(excluded_under(chequing, "servus.account_details_box"), 2u);
  EXPECT_EQ(excluded_under(chequing, "servus.cheque_image_caption"), 1u);
  EXPECT_GT(excluded_under(chequing, "servus.figure_in_notice_sentence"), 0u);
  // Words of the other sections are set aside here under a rule of their own, apart from those
  // that chequing's own rules exclude.
  EXPECT_GT(excluded_under(chequing, "other_statement_of_this_input"), 0u);
  EXPECT_GT(excluded_under(loan, "servus.loan_section_not_read"), 0u);
  // The three statements overlap on pages 1 and 2; an empty result means that the shared-page
  // check accepts this.
  EXPECT_TRUE(run::unsafely_shared(statements).empty());
}

}  // namespace
}  // namespace cw::servus_member

namespace cw::servus_member {
namespace {

using Ledger = fixture::ServusLedger;

// The April ledger moved to May: the period end, the month and the first three letters of each
// chequing date, so "Apr 12" becomes "May 12". This relies on dates that begin with a three-letter
// month. Days and amounts are left as they were.
fixture::ServusLedger may_ledger() {
  Ledger ledger = fixture::servus_ledger();
  ledger.period_end = "May 31, 2025";
  ledger.month = "May";
  for (auto& page : ledger.chequing) {
    for (fixture::AccountEntry& entry : page) entry.date.replace(0, 3, "May");
  }
  return ledger;
}

// The words of `page` whose line holds the word `anchor`, moved so that the anchor's
// bottom edge lies at `y0`; with `whole_page`, every word of the page above the footer.
WordDocument moved(WordDocument document, int page, std::string_view anchor, double y0, bool whole_page = false) {
  // Pages count from 1, the vector from 0.
  PageWords& sheet = document.pages.at(static_cast<std::size_t>(page - 1));
  const auto found = std::find_if(sheet.words.begin(), sheet.words.end(),
                                  [&](const Word& word) { return word.text == anchor; });
  EXPECT_NE(found, sheet.words.end()) << anchor;
  // Both numbers are taken before the loop, because found points to a word that the loop itself
  // moves.
  const double mid = found->mid_y();
  const double delta = y0 - found->y0;
  for (Word& word : sheet.words) {
    // Words belong to one line when their middles lie within 1 point, so words of different
    // heights still move together.
    const bool on_line = std::abs(word.mid_y() - mid) <= 1.0;
    // Moving the whole page keeps the distances between its table lines, so the cases at 80.0 and
    // 79.9 points test the footer limit and not the 30-point gap rule. Words at 60 or lower stay
    // in place.
    if (on_line || (whole_page && word.y0 > 60.0)) {
      word.y0 += delta;
      word.y1 += delta;
    }
  }
  // The document came in by value, so the caller's copy is unchanged and can serve the next
  // variant.
  return document;
}

// The result refers into document, which must outlive it. The text must be a whole word on that
// page, since the search result is dereferenced at once; the first match counts.
const Word& word_on(const WordDocument& document, int page, std::string_view text) {
  const PageWords& sheet = document.pages.at(static_cast<std::size_t>(page - 1));
  return *std::find_if(sheet.words.begin(), sheet.words.end(), [&](const Word& word) { return word.text == text; });
}

// A mutated input and what read must make of it. The input is a function, so its document is built
// when its turn comes.
struct Variant {
  const char* why;
  std::function<WordDocument()> input;
  std::function<void(const std::vector<ParsedStatement>&)> expect;
};

WordDocument of(const Ledger& ledger, std::string acquisition = "text_layer") {
  return words_of(fixture::servus_statement(ledger), std::move(acquisition));
}

TEST(ServusVariants, EachRuleNoticesItsMutation) {
  const WordDocument plain = of(fixture::servus_ledger());
  // The bottom of the wrapped line "Utilities", from which the gap cases measure. They put the
  // "Apr 12" row 30.0 or 30.1 points lower: at 30.0 all 7 rows are read, at 30.1 the table ends
  // before that row and 6 remain.
  const double wrapped_y0 = word_on(plain, 1, "Utilities").y0;
  const Variant variants[] = {
      {"a Total line that also prints the balance",
       [] {
         Ledger ledger = fixture::servus_ledger();
         ledger.total_balance = true;
         return of(ledger);
       },
       [](const auto& s) {
         // A balance on the Total line is expected and gives no finding; its one word is excluded
         // under a rule of its own.
         EXPECT_TRUE(s[0].read_findings.empty()) << describe(s);
         EXPECT_EQ(excluded_under(s[0], "servus.total_line_balance"), 1u);
       }},
      {"two bound months, read from the text layer",
       [] {
         // Each month gives three statements. May follows April's two pages, so its statements are
         // 3 to 5 and its pages 3 and 4.
         return words_of(fixture::bound({fixture::servus_statement(fixture::servus_ledger()),
                                         fixture::servus_statement(may_ledger())}));
       },
       [](const auto& s) {
         // A failed ASSERT returns from this lambda alone; the loop then goes on to the next
         // variant.
         ASSERT_EQ(s.size(), 6u) << describe(s);
         EXPECT_TRUE(s[0].identity.institution.has_value());
         EXPECT_EQ(iso(s[3].identity.period_end->value()), "2025-05-31");
         EXPECT_EQ(s[3].pages, (std::vector<int>{3, 4}));
         // Only the group on page 1 gets the logo words: the second has no institution.
         for (std::size_t index = 3; index < 6; ++index) EXPECT_FALSE(s[index].identity.institution.has_value());
       }},
      {"two bound months on the declared route: each group's top tenth",
       [] {
         Ledger april = fixture::servus_ledger();
         Ledger may = may_ledger();
         // Both months print the logo as words. On this route the second group gets its
         // institution from them, where the text-layer case above leaves it without one.
         april.logo_text = may.logo_text = true;
         return words_of(fixture::bound({fixture::servus_statement(april), fixture::servus_statement(may)}),
                         "ocr_text_layer_refused");
       },
       [](const auto& s) {
         ASSERT_EQ(s.size(), 6u) << describe(s);
         ASSERT_TRUE(s[3].identity.institution.has_value());
         EXPECT_EQ(s[3].identity.institution->value(), "Servus");
         EXPECT_EQ(s[3].identity.institution->rule(), "text.ocr_masthead");
       }},
      {"a withdrawal split into (1 and 5.00)",
       [] {
         Ledger ledger = fixture::servus_ledger();
         ledger.split_withdrawal = true;
         return of(ledger);
       },
       [](const auto& s) {
         // Neither piece may pass as the amount: the row gives one finding, and both words must
         // turn up among those the statement did not read.
         ASSERT_EQ(s[0].read_findings.size(), 1u) << describe(s);
         EXPECT_EQ(s[0].read_findings[0],
                   (ReadFinding{.reason = "row_figure_unreadable", .page = 1, .detail = "amount_zone_word_not_a_figure"}));
         std::vector<std::string> unread;
         for (const auto& [word, rule] : s[0].excluded) {
           if (rule == "servus.line_this_statement_did_not_read") unread.push_back(word.text);
         }
         EXPECT_NE(std::find(unread.begin(), unread.end(), "(1"), unread.end());
         EXPECT_NE(std::find(unread.begin(), unread.end(), "5.00)"), unread.end());
       }},
      {"T and otal is a Total line",
       [] {
         Ledger ledger = fixture::servus_ledger();
         ledger.split_total_label = true;
         return of(ledger);
       },
       [](const auto& s) { EXPECT_TRUE(s[0].read_findings.empty()) << describe(s); }},
      {"TOTAL is not",
       [] {
         Ledger ledger = fixture::servus_ledger();
         ledger.total_label = "TOTAL";
         return of(ledger);
       },
       [](const auto& s) {
         // The label's case matters. With no Total line recognised the section stays unclosed and
         // there is no TOTAL_DEBITS control, so the pointer is null.
         EXPECT_TRUE(has_reason(s[0], "section_not_closed")) << describe(s);
         EXPECT_FALSE(s[0].control(TOTAL_DEBITS));
       }},
      {"a table gap of 30.0 points keeps the row",
       [&] { return moved(plain, 1, "Apr 12", wrapped_y0 - 30.0); },
       [](const auto& s) { EXPECT_EQ(s[0].rows.size(), 7u) << describe(s); }},
      {"a table gap of 30.1 points ends the table",
       [&] { return moved(plain, 1, "Apr 12", wrapped_y0 - 30.1); },
       [](const auto& s) { EXPECT_EQ(s[0].rows.size(), 6u) << describe(s); }},
      {"a row at 80.0 points is in the table",
       [&] { return moved(plain, 1, "Apr 12", 80.0, true); },
       [](const auto& s) { EXPECT_EQ(s[0].rows.size(), 7u) << describe(s); }},
      {"a row at 79.9 points is footer",
       [&] { return moved(plain, 1, "Apr 12", 79.9, true); },
       [](const auto& s) { EXPECT_EQ(s[0].rows.size(), 6u) << describe(s); }},
      {"a continued heading with no open section",
       [] {
         Ledger ledger = fixture::servus_ledger();
         ledger.shares_continued = true;
         return of(ledger);
       },
       [](const auto& s) {
         // The finding goes to each statement of the input, not just to the shares whose heading
         // caused it.
         for (const ParsedStatement& statement : s) {
           EXPECT_TRUE(has_reason(statement, "continuation_without_section")) << describe(s);
         }
       }},
  };
  for (const Variant& variant : variants) {
    SCOPED_TRACE(variant.why);
    const std::vector<ParsedStatement> statements = read(variant.input());
    // The expectations index into the list, so the three sections must be there first. Unlike an
    // ASSERT inside expect, this one ends the whole test.
    ASSERT_GE(statements.size(), 3u) << describe(statements);
    variant.expect(statements);
  }
}

}  // namespace
}  // namespace cw::servus_member
