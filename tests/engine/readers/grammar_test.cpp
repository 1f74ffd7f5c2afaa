/*
 * Runs printed text through the grammar rules and checks both what they read and how they refuse.
 * Most of the work is table-driven: a rule's name decides whether its text goes to the money or
 * the count parser, and the result is compared as text or the error by its exact message. The
 * remaining tests fix the order and lookup of the rule registry, the difference between a refused
 * text and a rule used for the wrong kind of value, the side reported for a figure beside a zero,
 * and the looser test for words that merely look like money. The tables are constant, so the tests
 * do not depend on each other's order.
 */
#include "engine/readers/grammar.h"

#include <gtest/gtest.h>

#include <string>

namespace cw {
namespace {

// The kind is taken from the name alone. A count rule named without this prefix would be sent to
// parse_money, and the resulting GrammarKindMismatch is not caught by the table test's handler.
bool is_count_rule(std::string_view rule) { return rule.starts_with("count."); }

// One text under one rule. An empty refusal means the text must be read, so a case fills either
// value or refusal and leaves the other empty. The views point at string literals, which live for
// the whole run.
struct GrammarCase {
  std::string_view rule;
  std::string_view text;
  // The value as printed text (money with its two places), or empty when refused.
  std::string_view value;
  // The refusal's message, or empty when read.
  std::string_view refusal;
};

// Messages are compared in full, so rewording one in the engine breaks the cases that use it. A
// refusal can name a different rule from the one asked for: the rule that drops trailing zeros
// refuses with this signed_suffix message, and the magnitude rule with the spaced_sign one.
constexpr std::string_view kSigned = "not a money figure under money.signed_suffix";
constexpr std::string_view kCount = "not a count under count.integer";
constexpr std::string_view kSole = "not exactly one figure under money.sole_figure_in_text";
constexpr std::string_view kSpacedSign = "not a figure under money.spaced_sign";
constexpr std::string_view kOperator = "not a figure under money.total_after_operator";
constexpr std::string_view kParenCount = "not exactly one count under count.parenthesised_in_text";
constexpr std::string_view kItems = "not a count under count.parenthesised_items";
// Shared by the signed and the magnitude form of the parenthesis rule, as the CR and spaced-symbol
// messages below are by theirs.
constexpr std::string_view kParens = "not a figure under money.parenthesised_negative";
constexpr std::string_view kBeforeDate = "not a figure and a date under money.figure_before_date";
constexpr std::string_view kAfterLabel = "not a count under count.after_label";
constexpr std::string_view kCr = "not a figure under money.cr_suffix_credit_balance";
constexpr std::string_view kSymbol = "not a figure under money.spaced_currency_symbol";
// The pair rule refuses in two ways. This message is for text that is not two dollar figures, such
// as "$12.34" alone; the next is for two good figures where both or neither are zero, such as
// "$1.00 $2.00".
constexpr std::string_view kPair = "not a figure under money.figure_beside_zero";
constexpr std::string_view kPairZero = "money.figure_beside_zero needs exactly one zero";

// The same text can differ by rule: "-12.34" is -12.34 under the spaced sign rule but 12.34 under
// the operator rule, and "1,2,3" is the count 123 but no amount once zeros may be dropped, because
// commas then have to group by three. Some literals are split, as in "\xFF" "12.34", because a hex
// escape takes in all hex digits that follow it and would swallow the 12.
constexpr GrammarCase kCases[] = {
    // Signs before and after the figure; commas are never position-checked.
    {MONEY_SIGNED_SUFFIX, "1,234.56", "1234.56", ""},
    {MONEY_SIGNED_SUFFIX, "-$1,234.56", "-1234.56", ""},
    {MONEY_SIGNED_SUFFIX, "1,234.56-", "-1234.56", ""},
    {MONEY_SIGNED_SUFFIX, "1,234.56OD", "-1234.56", ""},
    {MONEY_SIGNED_SUFFIX, "-1,234.56-", "-1234.56", ""},  // two signs negate once
    {MONEY_SIGNED_SUFFIX, "1,2,3.45", "123.45", ""},
    {MONEY_SIGNED_SUFFIX, "12,.34", "12.34", ""},
    {MONEY_SIGNED_SUFFIX, "007.50", "7.50", ""},
    {MONEY_SIGNED_SUFFIX, "0.00-", "0.00", ""},  // no negative zero
    {MONEY_SIGNED_SUFFIX, "  12.34  ", "12.34", ""},
    {MONEY_SIGNED_SUFFIX, "\t12.34\n", "12.34", ""},
    {MONEY_SIGNED_SUFFIX, "$-1,234.56", "", kSigned},
    {MONEY_SIGNED_SUFFIX, "1,234.56od", "", kSigned},
    {MONEY_SIGNED_SUFFIX, "12.34 OD", "", kSigned},  // the suffix must touch
    {MONEY_SIGNED_SUFFIX, "$ 12.34", "", kSigned},
    {MONEY_SIGNED_SUFFIX, "12.3", "", kSigned},
    {MONEY_SIGNED_SUFFIX, "12.345", "", kSigned},  // finer than a cent is never rounded
    {MONEY_SIGNED_SUFFIX, "12", "", kSigned},
    {MONEY_SIGNED_SUFFIX, ".50", "", kSigned},
    {MONEY_SIGNED_SUFFIX, ",12.34", "", kSigned},
    {MONEY_SIGNED_SUFFIX, "12.34CR", "", kSigned},
    {MONEY_SIGNED_SUFFIX, "(12.34)", "", kSigned},
    {MONEY_SIGNED_SUFFIX, "", "", kSigned},
    {MONEY_SIGNED_SUFFIX, "   ", "", kSigned},
    {MONEY_SIGNED_SUFFIX, "12\xE2\x80\x93", "", kSigned},  // an en dash is no minus
    {MONEY_SIGNED_SUFFIX, "\xD9\xA1\xD9\xA2.\xD9\xA3\xD9\xA4", "12.34", ""},  // Arabic-Indic digits by value
    {MONEY_SIGNED_SUFFIX, "\xFF" "12.34", "", kSigned},  // not UTF-8
    {MONEY_SIGNED_SUFFIX, "123456789012345678901234567890123456789012.00", "", kSigned},  // too large to hold

    {COUNT_INTEGER, "1,234", "1234", ""},
    {COUNT_INTEGER, "1,2,3", "123", ""},
    {COUNT_INTEGER, "12,", "12", ""},
    {COUNT_INTEGER, "007", "7", ""},
    {COUNT_INTEGER, "-3", "", kCount},
    {COUNT_INTEGER, "3.0", "", kCount},
    {COUNT_INTEGER, "", "", kCount},
    {COUNT_INTEGER, "99999999999999999999999", "", kCount},  // wider than a count holds

    {MONEY_SOLE_FIGURE, "Total 1,234.56- due", "-1234.56", ""},
    {MONEY_SOLE_FIGURE, "Jan 05 12.34 Feb 06", "12.34", ""},
    {MONEY_SOLE_FIGURE, "- 12.34", "12.34", ""},  // a detached minus is just another word
    {MONEY_SOLE_FIGURE, "12.34 56.78", "", kSole},
    {MONEY_SOLE_FIGURE, "Balance", "", kSole},
    {MONEY_SOLE_FIGURE, "", "", kSole},

    {MONEY_SPACED_SIGN, "- 12.34", "-12.34", ""},
    {MONEY_SPACED_SIGN, "- $12.34", "-12.34", ""},
    {MONEY_SPACED_SIGN, "-12.34", "-12.34", ""},
    {MONEY_SPACED_SIGN, "12.34", "12.34", ""},
    {MONEY_SPACED_SIGN, "- -12.34", "", kSpacedSign},
    {MONEY_SPACED_SIGN, "+ 12.34", "", kSpacedSign},
    {MONEY_SPACED_SIGN, "12.34 -", "", kSpacedSign},
    {MONEY_SPACED_SIGN, "- 12.34 x", "", kSpacedSign},
    {MONEY_SPACED_SIGN, "- 12", "", kSigned},  // the figure word's own refusal
    {MONEY_SPACED_SIGN, "", "", kSpacedSign},

    {MONEY_MAGNITUDE, "- 12.34", "12.34", ""},
    {MONEY_MAGNITUDE, "12.34-", "12.34", ""},
    {MONEY_MAGNITUDE, "", "", kSpacedSign},

    {MONEY_OPERATOR_TOTAL, "= 1,234.56", "1234.56", ""},
    {MONEY_OPERATOR_TOTAL, "=$1,234.56", "1234.56", ""},
    {MONEY_OPERATOR_TOTAL, "+12.34", "12.34", ""},
    {MONEY_OPERATOR_TOTAL, ": 12.34", "12.34", ""},
    {MONEY_OPERATOR_TOTAL, "-12.34", "12.34", ""},  // a leading minus is an operator here
    {MONEY_OPERATOR_TOTAL, "- 12.34", "12.34", ""},
    {MONEY_OPERATOR_TOTAL, "12.34", "12.34", ""},
    {MONEY_OPERATOR_TOTAL, "--12.34", "", kOperator},
    {MONEY_OPERATOR_TOTAL, "= -12.34", "", kOperator},
    {MONEY_OPERATOR_TOTAL, "12.34-", "", kOperator},
    {MONEY_OPERATOR_TOTAL, "= 12.34OD", "", kOperator},
    {MONEY_OPERATOR_TOTAL, "==12.34", "", kOperator},
    {MONEY_OPERATOR_TOTAL, "*12.34", "", kOperator},
    {MONEY_OPERATOR_TOTAL, "= $ 12.34", "", kOperator},
    {MONEY_OPERATOR_TOTAL, "=", "", kOperator},
    {MONEY_OPERATOR_TOTAL, "", "", kOperator},

    {COUNT_PARENTHESISED, "Deposits (12)", "12", ""},
    {COUNT_PARENTHESISED, "(007)", "7", ""},
    {COUNT_PARENTHESISED, "(1,234)", "", kParenCount},
    {COUNT_PARENTHESISED, "(12) (3)", "", kParenCount},
    {COUNT_PARENTHESISED, "( 12 )", "", kParenCount},
    {COUNT_PARENTHESISED, "Deposits(12)", "", kParenCount},
    {COUNT_PARENTHESISED, "", "", kParenCount},

    {MONEY_ZEROS_DROPPED, "1,234", "1234.00", ""},
    {MONEY_ZEROS_DROPPED, "1234.5", "1234.50", ""},
    {MONEY_ZEROS_DROPPED, "-$1,234", "-1234.00", ""},
    {MONEY_ZEROS_DROPPED, "5-", "-5.00", ""},
    {MONEY_ZEROS_DROPPED, "5OD", "-5.00", ""},
    {MONEY_ZEROS_DROPPED, "0", "0.00", ""},
    {MONEY_ZEROS_DROPPED, "1,23.45", "123.45", ""},  // two decimals: read as signed_suffix reads it
    {MONEY_ZEROS_DROPPED, "1,2,3", "", kSigned},
    {MONEY_ZEROS_DROPPED, "1234,567", "", kSigned},
    {MONEY_ZEROS_DROPPED, "12.", "", kSigned},
    {MONEY_ZEROS_DROPPED, "12,34", "", kSigned},
    {MONEY_ZEROS_DROPPED, "1,234.567", "", kSigned},
    {MONEY_ZEROS_DROPPED, "", "", kSigned},

    {COUNT_ITEMS, "(12 items)", "12", ""},
    {COUNT_ITEMS, "(1 item)", "1", ""},
    {COUNT_ITEMS, "(1,234 items)", "1234", ""},
    {COUNT_ITEMS, "(12   items)", "12", ""},
    {COUNT_ITEMS, "(12\nitems)", "12", ""},
    {COUNT_ITEMS, "( 12 items)", "", kItems},
    {COUNT_ITEMS, "(12 Items)", "", kItems},
    {COUNT_ITEMS, "12 items", "", kItems},
    {COUNT_ITEMS, "", "", kItems},

    {MONEY_PARENS_NEGATIVE, "($1,234.56)", "-1234.56", ""},
    {MONEY_PARENS_NEGATIVE, "1,234.56", "1234.56", ""},
    {MONEY_PARENS_NEGATIVE, "(1,234.56", "", kParens},
    {MONEY_PARENS_NEGATIVE, "1,234.56)", "", kParens},
    {MONEY_PARENS_NEGATIVE, "$(1,234.56)", "", kParens},
    {MONEY_PARENS_NEGATIVE, "-1,234.56", "", kParens},
    {MONEY_PARENS_NEGATIVE, "( 12.34 )", "", kParens},
    {MONEY_PARENS_NEGATIVE, "", "", kParens},

    {MONEY_PARENS_MAGNITUDE, "(12.34)", "12.34", ""},
    {MONEY_PARENS_MAGNITUDE, "(12.34", "", kParens},

    {MONEY_BEFORE_DATE, "1,234.56 JAN 5", "1234.56", ""},
    {MONEY_BEFORE_DATE, "12.34 l FEB 28", "12.34", ""},
    {MONEY_BEFORE_DATE, "12.34/0CT 1", "12.34", ""},
    {MONEY_BEFORE_DATE, "12.34JAN5", "12.34", ""},
    {MONEY_BEFORE_DATE, "$1,234.56|JAN05", "1234.56", ""},
    {MONEY_BEFORE_DATE, "12.345612", "12.34", ""},  // 561 and the day 2 are the date part
    {MONEY_BEFORE_DATE, "12.34 || JAN 5", "", kBeforeDate},
    {MONEY_BEFORE_DATE, "12.34 Jan 5", "", kBeforeDate},
    {MONEY_BEFORE_DATE, "12.34 JAN 2024", "", kBeforeDate},
    {MONEY_BEFORE_DATE, "-12.34 JAN 5", "", kBeforeDate},
    {MONEY_BEFORE_DATE, "12.34", "", kBeforeDate},
    {MONEY_BEFORE_DATE, "", "", kBeforeDate},

    {COUNT_AFTER_LABEL, "Deposits 12", "12", ""},
    {COUNT_AFTER_LABEL, "Deposits|12", "12", ""},
    {COUNT_AFTER_LABEL, "Deposits | 1,234", "1234", ""},
    {COUNT_AFTER_LABEL, "Items  12", "12", ""},
    {COUNT_AFTER_LABEL, "Total deposits 12", "", kAfterLabel},
    {COUNT_AFTER_LABEL, "Items: 12", "", kAfterLabel},
    {COUNT_AFTER_LABEL, "12", "", kAfterLabel},
    {COUNT_AFTER_LABEL, "D\xC3\xA9p\xC3\xB4ts 12", "", kAfterLabel},  // letters outside A to Z
    {COUNT_AFTER_LABEL, "", "", kAfterLabel},

    {MONEY_CR_SUFFIX, "1,234.56 CR", "-1234.56", ""},
    {MONEY_CR_SUFFIX, "1,234.56CR", "-1234.56", ""},
    {MONEY_CR_SUFFIX, "1,234.56   CR", "-1234.56", ""},
    {MONEY_CR_SUFFIX, "1,234.56\nCR", "-1234.56", ""},
    {MONEY_CR_SUFFIX, "1,234.56", "1234.56", ""},
    {MONEY_CR_SUFFIX, "1,234.56 cr", "", kCr},
    {MONEY_CR_SUFFIX, "1,234.56 DR", "", kCr},
    {MONEY_CR_SUFFIX, "-1,234.56", "", kCr},
    {MONEY_CR_SUFFIX, "$ 12.34 CR", "", kCr},
    {MONEY_CR_SUFFIX, "", "", kCr},

    {MONEY_CR_MAGNITUDE, "12.34 CR", "12.34", ""},
    {MONEY_CR_MAGNITUDE, "", "", kCr},

    {MONEY_SPACED_SYMBOL, "$ 1,234.56", "1234.56", ""},
    {MONEY_SPACED_SYMBOL, "$1,234.56", "1234.56", ""},
    {MONEY_SPACED_SYMBOL, "-$ 1,234.56", "-1234.56", ""},
    {MONEY_SPACED_SYMBOL, "1,234.56", "", kSymbol},
    {MONEY_SPACED_SYMBOL, "- $12.34", "", kSymbol},
    {MONEY_SPACED_SYMBOL, "$  12.34", "", kSymbol},  // two spaces
    {MONEY_SPACED_SYMBOL, "$\xC2\xA0" "12.34", "", kSymbol},  // a no-break space
    {MONEY_SPACED_SYMBOL, "", "", kSymbol},

    {MONEY_SPACED_SYMBOL_MAGNITUDE, "-$12.34", "12.34", ""},
    {MONEY_SPACED_SYMBOL_MAGNITUDE, "", "", kSymbol},

    {MONEY_ZERO_PAIR, "$0.00 $12.34", "12.34", ""},
    {MONEY_ZERO_PAIR, "$12.34 $0.00", "12.34", ""},
    {MONEY_ZERO_PAIR, "$ 0.00   $ 12.34", "12.34", ""},
    {MONEY_ZERO_PAIR, "$0.00 $0.00", "", kPairZero},
    {MONEY_ZERO_PAIR, "$1.00 $2.00", "", kPairZero},
    {MONEY_ZERO_PAIR, "0.00 12.34", "", kPair},
    {MONEY_ZERO_PAIR, "-$0.00 $12.34", "", kPair},
    {MONEY_ZERO_PAIR, "$12.34", "", kPair},
    {MONEY_ZERO_PAIR, "$0.00 $0.00 $1.00", "", kPair},
    {MONEY_ZERO_PAIR, "", "", kPair},
};

TEST(GrammarTest, EveryRuleReadsOrRefusesAsPrinted) {
  for (const GrammarCase& example : kCases) {
    // The square brackets make leading and trailing blanks, or an empty text, visible in a failure
    // message.
    SCOPED_TRACE(std::string(example.rule) + " on [" + std::string(example.text) + "]");
    const bool count = is_count_rule(example.rule);
    // Comparing printed text fixes the number of decimals as well as the value: "5-" must give
    // "-5.00" and not "-5", and the count "007" must give "7". A refusal thrown here is not
    // caught, so it ends the whole test and the cases after it do not run.
    if (example.refusal.empty()) {
      const std::string read = count ? std::to_string(parse_count(example.rule, example.text))
                                     : parse_money(example.rule, example.text).to_string();
      EXPECT_EQ(read, example.value);
      continue;
    }
    try {
      if (count) {
        (void)parse_count(example.rule, example.text);
      } else {
        (void)parse_money(example.rule, example.text);
      }
      // Reached only when the parser returned normally. The failure is not fatal, so the remaining
      // cases still run.
      ADD_FAILURE() << "read instead of refused";
    } catch (const GrammarError& error) {
      // Only GrammarError is handled. A kind mismatch would pass this handler and fail the test,
      // which keeps the two errors from being confused.
      EXPECT_EQ(std::string(error.what()), example.refusal);
    }
  }
}

// Both the names and their positions are fixed. Adding, renaming or moving a rule has to be
// repeated in this list.
TEST(GrammarTest, RulesHoldTheEighteenNamesInOrder) {
  constexpr std::string_view kNames[] = {
      "money.signed_suffix", "count.integer", "money.sole_figure_in_text", "money.spaced_sign",
      "money.total_after_operator", "money.magnitude_sign_is_side", "count.parenthesised_in_text",
      "money.signed_suffix_trailing_zeros_dropped", "count.parenthesised_items", "money.parenthesised_negative",
      "money.parenthesised_magnitude", "money.figure_before_date", "count.after_label",
      "money.cr_suffix_credit_balance", "money.cr_suffix_magnitude", "money.spaced_currency_symbol",
      "money.spaced_currency_symbol_magnitude", "money.figure_beside_zero"};
  // Fatal, because the loop indexes kNames by the size of RULES and a longer registry would run
  // past its end.
  ASSERT_EQ(RULES.size(), std::size(kNames));
  for (std::size_t index = 0; index < RULES.size(); ++index) {
    EXPECT_EQ(RULES[index].name, kNames[index]);
    // Compares addresses: the lookup must return the entry inside RULES itself, not a copy of it.
    EXPECT_EQ(find_rule(kNames[index]), &RULES[index]);
  }
  // Lookup is exact, so one capital letter is enough to miss, and a miss gives a null pointer
  // rather than an error.
  EXPECT_EQ(find_rule("Money.signed_suffix"), nullptr);
}

TEST(GrammarTest, UnregisteredRuleIsRefusedBeforeTheTextIsRead) {
  // A misspelling, a change of case and an empty name. The texts passed with them would read under
  // a valid rule, so only the name can cause the refusal.
  for (std::string_view rule : {"money.signed_sufix", "MONEY.SIGNED_SUFFIX", ""}) {
    SCOPED_TRACE(std::string(rule));
    try {
      (void)parse_money(rule, "12.34");
      ADD_FAILURE() << "read under an unregistered rule";
    } catch (const GrammarError& error) {
      EXPECT_STREQ(error.what(), "not a registered grammar");
    }
    EXPECT_THROW((void)parse_count(rule, "12"), GrammarError);
  }
}

// Two kinds of error stay apart. GrammarError says that the text or the rule name is bad, which
// input can cause; GrammarKindMismatch says that the caller asked for money from a count rule or
// the reverse, which no text can put right.
TEST(GrammarTest, KindMismatchIsADefectNotARefusal) {
  // A count rule asked for an amount reads its text first: a bad text is still a refusal.
  EXPECT_THROW((void)parse_money(COUNT_INTEGER, "12"), GrammarKindMismatch);
  // The kind is wrong here as well, but "abc" fails as a count first, so the refusal wins. With
  // "12" the text reads and the mismatch is what remains.
  try {
    (void)parse_money(COUNT_INTEGER, "abc");
    ADD_FAILURE();
  } catch (const GrammarError& error) {
    EXPECT_STREQ(error.what(), "not a count under count.integer");
  }
  // The same holds the other way round: a well-formed amount does not become a count.
  EXPECT_THROW((void)parse_count(MONEY_SIGNED_SUFFIX, "12.34"), GrammarKindMismatch);
  // The mismatch is outside the engine's error family, so refusal handlers never swallow it.
  try {
    (void)parse_money(COUNT_INTEGER, "12");
  } catch (const Error&) {
    // Handlers are tried in order, so if GrammarKindMismatch were ever derived from Error, it
    // would land here before reaching its own handler.
    ADD_FAILURE() << "a kind mismatch must not be an engine error";
  } catch (const GrammarKindMismatch&) {
  }
}

// The second value is the position of the figure that is not zero, 0 for the first and 1 for the
// second. parse_money gives 12.34 for both texts, so a caller that needs to know which side the
// amount stood on has to use zero_pair.
TEST(GrammarTest, ZeroPairGivesTheFigureAndItsSide) {
  EXPECT_EQ(zero_pair("$0.00 $12.34"), (std::pair{Decimal::from_text("12.34"), 1}));
  EXPECT_EQ(zero_pair("$12.34 $0.00"), (std::pair{Decimal::from_text("12.34"), 0}));
}

// A text and whether at least one of its words looks like a money figure.
struct ShapeCase {
  std::string_view text;
  bool shaped;
};

// The shape is wider than the reading rules, so a figure that is printed badly is still noticed as
// one: "5,00", "(12.34" and "--12.34" all count. "12.34 OD" passes on its first word alone, though
// signed_suffix refuses it. It is narrower in one respect: "1,234" has no cents and does not
// count, although the rule for dropped zeros reads it as 1234.00. A word must fit as a whole, so
// "Total:12.34" fails where "Total 1,234.56" passes.
constexpr ShapeCase kShapes[] = {
    {"1,234.56", true},
    {"Total 1,234.56", true},  // any word suffices
    {"Total\t1,234.56", true},
    {"Total\u00a01,234.56", true},  // a no-break space parts words too
    {"\u00e912.34", false},
    {"12.34 OD", true},
    {"$12.34 CR", true},
    {"(12.34)", true},
    {"(12.34", true},  // unbalanced parentheses still look like a figure
    {"12.34).", true},
    {"$-5.00", true},
    {"-$5.00", true},
    {"--12.34", true},
    {"5,00", true},  // a decimal comma
    {"1,23", true},
    {"12.34CR", true},
    {"12.34DR", true},
    {"12.34OD", true},
    {"12.34.", true},
    {"12.3", false},
    {"12", false},
    {"12.345", false},
    {"1,234", false},
    {"1.234,56", false},
    {"12.34,", false},
    {"Total:12.34", false},
    {"12.34cr", false},
    {"(-$12.34)", false},
    {"-", false},
    {"", false},
    {"   ", false},
};

TEST(GrammarTest, MoneyShapeTellsFiguresFromOtherWords) {
  for (const ShapeCase& example : kShapes) {
    SCOPED_TRACE(std::string(example.text));
    EXPECT_EQ(is_money_shaped(example.text), example.shaped);
  }
  // The pattern can also be used directly, and it must match a plain figure from end to end.
  EXPECT_TRUE(MONEY_SHAPE().fullmatch("1,234.56").has_value());
}

}  // namespace
}  // namespace cw
