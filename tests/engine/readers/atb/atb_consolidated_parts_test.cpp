// The ATB reader's small readers of printed words: lines and sections, columns,
// figures with a detached minus, dates, the account line and the lines attached to
// an account from outside its section.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/readers/atb/internal/atb_consolidated.h"
#include "tests/engine/readers/card_words.h"

namespace cw::atb_consolidated {
namespace {

using testing::card_word;

// Words of `text` from x0 on, 5 points per letter and 3 between words.
Line words(std::string_view text, double x0 = 60.0, double y0 = 500.0, int page = 1) {
  // The pieces are placed by letter count alone: "Date Description" from 60 gives "Date" at 60 to
  // 80 and "Description" at 83 to 138. Tests that depend on exact edges set them through card_word
  // or change the word afterwards.
  Line line;
  double x = x0;
  std::size_t start = 0;
  while (start < text.size()) {
    // The last piece has no blank after it, so the minimum ends it at the end of the text.
    // Repeated blanks leave no trace in the line, which is what lets a heading typed with two
    // blanks match below.
    std::size_t stop = std::min(text.find(' ', start), text.size());
    if (stop > start) {
      const double width = 5.0 * static_cast<double>(stop - start);
      line.push_back(card_word(text.substr(start, stop - start), x, y0, width, page));
      x += width + 3.0;
    }
    start = stop + 1;
  }
  return line;
}

// The words are taken with the coordinates they come with, so a test can place them on either side
// of a margin or a line tolerance.
WordDocument document(std::vector<Word> all, std::string acquisition = "text_layer") {
  return WordDocument{.document_ref = "d",
                      .content_digest = "",
                      .acquisition = std::move(acquisition),
                      .pages = {testing::card_page(std::move(all))}};
}

TEST(AtbConsolidatedLines, MarginAndTolerancePerRoute) {
  // The left margin is tested at its edge: a word starting at 50.0 stays and one at 49.99 goes.
  // The dropped word has a height of its own, so keeping it by mistake would raise every line
  // count by one.
  std::vector<Word> all = {card_word("kept", 50.0, 500), card_word("dropped", 49.99, 480),
                           card_word("upper", 100, 400), card_word("lower", 160, 396)};
  struct Case {
    const char* acquisition;
    std::size_t lines;
  };
  // The words 4 points apart share a line on the OCR routes only.
  for (const Case& c : {Case{"text_layer", 3}, Case{"text_layer_ocr_confirmed", 3}, Case{"ocr", 2},
                        Case{"ocr_text_layer_refused", 2}}) {
    SCOPED_TRACE(c.acquisition);
    const DocLines lines = document_lines(document(all, c.acquisition));
    ASSERT_EQ(lines.size(), c.lines);
    // The highest line comes first, so "kept" at y 500 leads on every route.
    EXPECT_EQ(text(lines[0].second), "kept");
  }
}

TEST(AtbConsolidatedLines, SectionsByWholeLineHeadings) {
  // The fourth text has two blanks after "A" and must still open the deposit section, because
  // headings are compared by their words. The plural heading above it differs in its last word and
  // opens nothing.
  const DocLines lines = {
      {1, words("Consolidated Statement", 60, 700)},
      {1, words("A summary of your accounts on Jan 31, 2025", 60, 680)},
      {1, words("A summary of Deposit Accounts", 60, 660)},
      {1, words("A  summary of Deposit Account", 60, 640)},
      {1, words("Chequing - 12345678901 USD Transit# 01234-567", 60, 620)},
      {2, words("A summary of Loan Account", 60, 700)},
      {2, words("Loan 123456789012 Transit # 01234-567", 60, 680)},
  };
  const auto [found, before] = sections(lines);
  // `before` holds indexes into `lines`, not the lines themselves. Just the title, at index 0,
  // comes ahead of the first heading.
  EXPECT_EQ(before, std::vector<std::size_t>{0});
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].kind, SectionKind::overview);
  // The plural heading stays in the overview.
  EXPECT_EQ(found[0].lines.size(), 2u);
  EXPECT_EQ(found[1].kind, SectionKind::deposit);
  // The number is found although a currency code stands between it and "Transit#", and the hyphen
  // before it is not part of it.
  EXPECT_EQ(found[1].account, std::optional<std::string>("12345678901"));
  EXPECT_EQ(found[2].kind, SectionKind::loan);
  // Twelve digits are no account number.
  EXPECT_EQ(found[2].account, std::nullopt);
}

TEST(AtbConsolidatedColumns, CaptionLines) {
  // Here each caption is a single word, "($)" included, with chosen left edges so that the column
  // limits checked at the end can be worked out by hand.
  const Line one_word = {card_word("Date", 60, 500, 16), card_word("Description", 110, 500, 40),
                         card_word("account ($)", 330, 500, 40), card_word("account ($)", 410, 500, 40),
                         card_word("Balance ($)", 500, 500, 40)};
  const Line split = words("Date Description account ($) account ($) Balance ($)");
  // This is the upper half of the foreign-currency caption: it holds the money captions, while the
  // line below it holds the date captions and the codes.
  const Line upper = words("account ($) account ($) Balance ($)", 330, 510);
  struct Case {
    const char* why;
    Line line;
    const Line* previous;
    bool columns;
    std::size_t codes;
  };
  // The refused cases each break one condition: the order of the captions, their exact spelling,
  // the number of money captions, or the line above that the codes depend on. The last case shows
  // that a complete caption line does not look at the line above, so it reports no codes.
  const Case cases[] = {
      {"captions as one word each", one_word, nullptr, true, 0},
      {"captions with their ($) split off", split, nullptr, true, 0},
      {"Description before Date", words("Description Date account account Balance"), nullptr, false, 0},
      {"Date: with a colon", words("Date: Description account account Balance"), nullptr, false, 0},
      {"three money captions", words("Date Description account account account Balance"), nullptr, false, 0},
      {"two balance captions", words("Date Description account account Balance Balance"), nullptr, false, 0},
      {"the foreign-currency form", words("Date Description USD USD USD"), &upper, true, 3},
      {"two codes", words("Date Description USD USD"), &upper, false, 0},
      {"a code in mixed case", words("Date Description USD Usd USD"), &upper, false, 0},
      {"codes with no line above", words("Date Description USD USD USD"), nullptr, false, 0},
      {"captions on the line itself leave the codes out", one_word, &upper, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const auto found = columns(c.line, c.previous);
    ASSERT_EQ(found.has_value(), c.columns);
    if (found) { EXPECT_EQ(found->second.size(), c.codes); }
  }
  const auto found = columns(one_word, nullptr);
  // The two amount columns begin 10 points left of their captions, 330 - 10 = 320 and 410 - 10 =
  // 400, while the balance column begins right at its caption, at 500.
  EXPECT_EQ(found->first.debit_x0, 320.0);
  EXPECT_EQ(found->first.credit_x0, 400.0);
  EXPECT_EQ(found->first.balance_x0, 500.0);
}

TEST(AtbConsolidatedFigures, DetachedMinus) {
  struct Case {
    const char* why;
    double gap;
    std::size_t figure_words;
    const char* balance;
    std::size_t balance_words;
  };
  // The limit is 6.0 points and includes 6.0 itself. Beyond it the figure is read alone and as
  // positive, so 6.5 points turn -1234.56 into 1234.56. A slight overlap, where the gap is
  // negative, still counts as attached.
  const Case cases[] = {{"3 points apart", 3.0, 2, "-1234.56", 2},
                        {"6.0 points apart", 6.0, 2, "-1234.56", 2},
                        {"6.5 points apart", 6.5, 1, "1234.56", 1},
                        {"overlapping by half a point", -0.5, 2, "-1234.56", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Word figure = card_word("1,234.56", 500, 500, 40);
    // The minus is 3 points wide and its right edge lies `gap` points before the figure: a gap of
    // 6.0 puts it at 491 to 494, with the figure starting at 500.
    const Word minus = card_word("-", 500 - c.gap - 3.0, 500, 3.0);
    const Line line = {card_word("Service", 100, 500, 35), minus, figure};
    EXPECT_EQ(figure_words(line).size(), c.figure_words);
    // `used` names the words the value was read from. It must include the detached minus, or that
    // word would be left over as if nobody had read it.
    const auto [value, used] = balance(line, line.back());
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->value(), Decimal::from_text(c.balance));
    EXPECT_EQ(used.size(), c.balance_words);
  }
  // A minus before a figure printed with its own minus reads nothing, its words kept.
  const Line doubled = {card_word("-", 494, 500, 3.0), card_word("-1,234.56", 500, 500, 40)};
  const auto [value, used] = balance(doubled, doubled.back());
  EXPECT_FALSE(value.has_value());
  EXPECT_EQ(used.size(), 2u);
}

TEST(AtbConsolidatedDates, RowDatesInThePeriod) {
  const Date start = *make_date(2024, 12, 15);
  const Date end = *make_date(2025, 1, 14);
  struct Case {
    const char* month;
    const char* day;
    std::optional<Date> date;
    std::string_view reason;
  };
  // Rows print no year, so it is taken from the period: Dec 30 falls in 2024 and Jan 3 in 2025.
  // Month names must match in spelling and case. "Apr 31" has a readable month and day but gives
  // no date inside the period, hence its different reason.
  const Case cases[] = {{"Dec", "30", make_date(2024, 12, 30), ""},
                        {"Jan", "3", make_date(2025, 1, 3), ""},
                        {"Jan", "05,", make_date(2025, 1, 5), ""},
                        {"Apr", "31", std::nullopt, "row_date_outside_period"},
                        {"JAN", "3", std::nullopt, "row_date_unreadable"},
                        {"Sept", "3", std::nullopt, "row_date_unreadable"},
                        {"Jan", "105", std::nullopt, "row_date_unreadable"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.month) + " " + c.day);
    const auto [date, reason] = row_date(c.month, c.day, start, end);
    EXPECT_EQ(date, c.date);
    EXPECT_EQ(reason, c.reason);
  }
  // The period runs from Jan 1, 2024 to Jan 5, 2025, so Jan 3 lies inside it in both years and
  // neither may be chosen.
  const auto [ambiguous, why] = row_date("Jan", "3", *make_date(2024, 1, 1), *make_date(2025, 1, 5));
  EXPECT_EQ(why, "row_year_ambiguous");
}

TEST(AtbConsolidatedAccount, AccountLineValues) {
  struct Case {
    const char* why;
    DocLines lines;
    std::optional<std::string> account;
    std::optional<std::string> product;
    std::optional<std::string> currency;
  };
  const Line heading = words("A summary of Deposit Account", 60, 700);
  // The account value puts the transit number first, although it is printed last. A product may
  // stand before the number or on the line above, but the section heading is never taken for one.
  // A number of twelve digits leaves all three values empty, even with a readable transit number.
  const Case cases[] = {
      {"product, hyphen, number, transit",
       {{1, heading}, {1, words("Business Account - 12345678901 Transit # 01234-567", 60, 680)}},
       "01234-567 12345678901", "Business Account", std::nullopt},
      {"a currency code before Transit",
       {{1, heading}, {1, words("US Account - 12345678901 USD Transit #01234-567", 60, 680)}},
       "01234-567 12345678901", "US Account", "USD"},
      {"number first, product on the line above",
       {{1, heading}, {1, words("Savings Plus", 60, 680)}, {1, words("12345678901 Transit # 01234-567", 60, 668)}},
       "01234-567 12345678901", "Savings Plus", std::nullopt},
      {"number first right under the heading",
       {{1, heading}, {1, words("12345678901 Transit # 01234-567", 60, 680)}},
       "01234-567 12345678901", std::nullopt, std::nullopt},
      {"product of hyphens only",
       {{1, heading}, {1, words("- - 12345678901 Transit # 01234-567", 60, 680)}},
       "01234-567 12345678901", std::nullopt, std::nullopt},
      {"twelve digits", {{1, heading}, {1, words("Loan 123456789012 Transit # 01234-567", 60, 680)}},
       std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const auto [account, product, currency] = account_value(c.lines);
    // Both sides become optional strings, so a value that should be absent is compared in the same
    // way as one that should be present.
    EXPECT_EQ(account ? std::optional(account->value()) : std::nullopt, c.account);
    EXPECT_EQ(product ? std::optional(product->value()) : std::nullopt, c.product);
    EXPECT_EQ(currency ? std::optional(currency->value()) : std::nullopt, c.currency);
  }
  const DocLines hyphen = {{1, heading}, {1, words("Business Account - 12345678901 Transit # 01234-567", 60, 680)}};
  const auto [account, product, currency] = account_value(hyphen);
  // The product value keeps the hyphen word it was read with.
  EXPECT_EQ(product->words().size(), 3u);
  // The line prints seven words. Three go to the product, and four fit the number, "Transit", "#"
  // and the transit number.
  EXPECT_EQ(account->words().size(), 4u);
}

TEST(AtbConsolidatedAccount, AttachedLinesByTheirTag) {
  const Section section{.kind = SectionKind::deposit, .lines = {{1, words("A summary of Deposit Account", 60, 700)}}};
  Line overview = words("Chequing 12345678901 - 1,000.00 2.00", 60, 600);
  // The minus is moved to end 2 points before "1,000.00", near enough to be its sign. That is why
  // it appears in the exclusions as a word of its own, ahead of its figure.
  overview[2].x0 = overview[3].x0 - 4.0;
  overview[2].x1 = overview[3].x0 - 2.0;
  const Line cheques = words("Cheque #1 $5.00 Cheque #2 $6.00", 60, 300, 5);
  const Line odd_cheque = words("Cheque 1 $5.00", 60, 280, 5);
  const Line before = words("Fee 3.00", 60, 750);
  const Line quiet = words("Nothing to read", 60, 590);
  Tags tags;
  // Tags are kept per word, by word id, so every word of a line gets the tag of that line. The
  // section's own heading is left without one.
  for (const auto& [line, tag] : std::vector<std::pair<const Line*, std::string_view>>{
           {&overview, TAG_OVERVIEW}, {&quiet, TAG_OVERVIEW}, {&cheques, TAG_CHEQUE},
           {&odd_cheque, TAG_CHEQUE}, {&before, TAG_BEFORE}}) {
    for (const Word& word : *line) tags.emplace(word.word_id, std::string(tag));
  }
  const DocLines own = {section.lines[0], {1, before}, {1, overview}, {1, quiet}, {5, cheques}, {5, odd_cheque}};
  const auto [excluded, findings] = attached(section, own, tags);
  // Three words come from the overview line, the minus and two amounts, and two from the cheque
  // captions. The account number in the overview is not among them, nor is the amount of the
  // caption printed without "#", nor the 3.00 of the line tagged as before the sections.
  ASSERT_EQ(excluded.size(), 5u);
  EXPECT_EQ(excluded[0].first.text, "-");
  EXPECT_EQ(excluded[0].second, "atb.accounts_overview");
  EXPECT_EQ(excluded[2].second, "atb.accounts_overview");
  EXPECT_EQ(excluded[3].second, "atb.cheque_image_caption");
  EXPECT_EQ(excluded[4].second, "atb.cheque_image_caption");
  ASSERT_EQ(findings.size(), 2u);
  // A tagged line that yields no figure in the expected form is reported with its page: the
  // overview line without figures on page 1 and the cheque caption without "#" on page 5.
  EXPECT_EQ(findings[0], (ReadFinding{.reason = "unreadable_line", .page = 1}));
  EXPECT_EQ(findings[1], (ReadFinding{.reason = "unreadable_line", .page = 5}));
}

}  // namespace
}  // namespace cw::atb_consolidated
