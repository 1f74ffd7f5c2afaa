/*
 * Checks client rules from construction to use: which transactions a rule matches, which
 * specifications it refuses, how it describes itself, how it passes through JSON, and how a
 * RuleBook picks among several. The helpers build small rules and turn a RuleError into its
 * sentence, so refusals compare as plain text. A Rule is validated when it is constructed, and
 * from_json goes through the same checks after reading its own fields. A book tries its rules in
 * the order given, which makes that order part of the result.
 */
#include "engine/categorise/rules.h"

#include <gtest/gtest.h>

namespace cw::categorise {
namespace {

// The parse result is dereferenced unchecked, so the text must be a valid number.
Decimal d(const char* text) { return *Decimal::parse_number(text); }

Rule rule(const char* pattern, const char* match, std::optional<Direction> direction = std::nullopt,
          std::optional<Decimal> min = std::nullopt, std::optional<Decimal> max = std::nullopt) {
  return Rule({.id = "r1", .pattern = pattern, .match = match, .account = "Fuel", .direction = direction,
               .min_amount = min, .max_amount = max});
}

// Returns the sentence of a RuleError, or "built" when nothing was thrown. Any other exception
// passes through and fails the test that called it.
template <typename Build>
std::string refusal(Build build) {
  try {
    build();
  } catch (const RuleError& error) {
    return error.what();
  }
  return "built";
}

TEST(ClientRulesTest, Matching) {
  struct Case {
    const char* pattern;
    const char* match;
    const char* description;
    bool matches;
  };
  // Case and white space are ignored on both sides. "city of" and "CITYOF" therefore match each
  // other, and "BC" is found in "AB CD" because that compares as "ABCD". The sharp s folds to
  // "ss", so it matches "STRASSE".
  const Case cases[] = {
      {"shell", "contains", "SHELL CANADA 1234", true},
      {"SHELL", "starts_with", "shell", true},
      {"SHELL", "starts_with", "PETRO SHELL", false},
      {"city of", "starts_with", "CITY\tOF  CALGARY", true},
      {"city of", "starts_with", "CITYOF CALGARY", true},
      {"CITYOF", "contains", "CITY OF CALGARY", true},
      {"BC", "contains", "AB CD", true},
      {"stra\u00dfe", "contains", "STRASSE 4", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " / " + c.description);
    EXPECT_EQ(rule(c.pattern, c.match).matches(c.description, std::nullopt, d("1")), c.matches);
  }
  // A rule with a direction needs a transaction known to go that way; an unknown direction is not
  // taken as a match.
  const Rule out = rule("shell", "contains", Direction::kOut);
  EXPECT_TRUE(out.matches("SHELL", Direction::kOut, d("1")));
  EXPECT_FALSE(out.matches("SHELL", Direction::kIn, d("1")));
  EXPECT_FALSE(out.matches("SHELL", std::nullopt, d("1")));
  for (const auto side : {std::optional<Direction>(Direction::kIn), std::optional<Direction>(Direction::kOut),
                          std::optional<Direction>()}) {
    EXPECT_TRUE(rule("shell", "contains").matches("SHELL", side, d("1")));
  }
  // Both bounds are inclusive, and the amount is compared with its sign: -15 fails although its
  // size lies between 10 and 20.
  const Rule bounded = rule("shell", "contains", std::nullopt, d("10"), d("20"));
  for (const char* amount : {"10", "20", "15.5"}) EXPECT_TRUE(bounded.matches("SHELL", std::nullopt, d(amount))) << amount;
  for (const char* amount : {"9.99", "20.01", "-15"}) EXPECT_FALSE(bounded.matches("SHELL", std::nullopt, d(amount))) << amount;
}

TEST(ClientRulesTest, RefusalsInTheirOrder) {
  // Pattern, match and account are all wrong here, and the pattern is the one reported. Spaces
  // alone count as no text.
  EXPECT_EQ(refusal([] { Rule({.id = "r", .pattern = "   ", .match = "Contains", .account = " "}); }),
            "A rule needs some text to look for.");
  // The match word is case-sensitive, so "Contains" is refused.
  EXPECT_EQ(refusal([] { rule("x", "Contains"); }), "A rule matches with 'contains' or 'starts with'.");
  EXPECT_EQ(refusal([] { Rule({.id = "r", .pattern = "x", .match = "contains", .account = " \t"}); }), "A rule needs an account.");
  EXPECT_EQ(refusal([] { rule("x", "contains", std::nullopt, d("20"), d("10")); }),
            "The rule's smallest amount is larger than its largest.");
  // Bounds compare by value, so 15 and 15.00 are equal and the range holds a single amount.
  EXPECT_EQ(refusal([] { rule("x", "contains", std::nullopt, d("15"), d("15.00")); }), "built");
  // Caught through the base type InvalidValue, the error must still give its own type name.
  try {
    rule("x", "bad");
  } catch (const InvalidValue& error) {
    EXPECT_EQ(error.type_name(), "RuleError");
  }
}

TEST(ClientRulesTest, DescribeWritesPlainAmounts) {
  struct Case {
    Rule rule;
    const char* text;
  };
  // The pattern is shown in capitals with runs of spaces reduced to one, and an open end of the
  // range reads "any". Amounts are written without an exponent, so 1E+2 becomes 100 and 1E-7
  // becomes 0.0000001, while the zeros of 100.00 stay.
  const Case cases[] = {
      {rule("Shell", "contains", Direction::kOut, std::nullopt, d("100.00")), "contains SHELL, money out, amount any to 100.00"},
      {rule("city  of", "starts_with"), "starts with CITY OF"},
      {rule("x", "contains", Direction::kIn, d("50")), "contains X, money in, amount 50 to any"},
      {rule("x", "contains", std::nullopt, d("100"), d("1E+2")), "contains X, amount 100 to 100"},
      {rule("x", "contains", std::nullopt, d("-5"), d("1E-7")), "contains X, amount -5 to 0.0000001"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.rule.describe(), c.text);
}

TEST(ClientRulesTest, JsonReadAndWritten) {
  const Rule written = rule("Shell", "contains", Direction::kOut, std::nullopt, d("100.00"));
  // The whole text is compared, so key order matters, absent values must be written as null, and
  // amounts are strings, which keeps "100.00" from turning into 100.0 or 100.
  EXPECT_EQ(dumps(written.to_json()),
            R"({"id": "r1", "pattern": "Shell", "match": "contains", "account": "Fuel", "direction": "out", )"
            R"("min_amount": null, "max_amount": "100.00", "tax_code": null})");
  const Rule back = Rule::from_json(written.to_json());
  EXPECT_EQ(back, written);
  EXPECT_EQ(back.max_amount()->plain(), "100.00");

  // Reading is lenient for optional fields: the unknown direction "IN" and the empty strings
  // become absent instead of being refused. A rule whose direction is dropped this way applies to
  // both sides. An amount may also be a bare JSON number, so 1e2 reads as 100.
  const Rule loose = Rule::from_json(parse_json(
      R"({"id": "r2", "pattern": "x", "match": "contains", "account": "Fuel", "direction": "IN", "min_amount": "",)"
      R"( "max_amount": 1e2, "tax_code": ""})"));
  EXPECT_EQ(loose.direction(), std::nullopt);
  EXPECT_EQ(loose.min_amount(), std::nullopt);
  EXPECT_EQ(loose.max_amount(), d("100"));
  EXPECT_EQ(loose.tax_code(), std::nullopt);

  struct Refused {
    const char* json;
    const char* sentence;
  };
  // Amounts are parsed before the rule is built, so in the third case the bad amount is reported
  // ahead of the empty pattern. A missing match is treated like a wrong one, and the number 0 as a
  // pattern counts as no text.
  const Refused refused[] = {
      {R"({"id": "r", "pattern": "x", "account": "Fuel"})", "A rule matches with 'contains' or 'starts with'."},
      {R"({"id": "r", "pattern": "x", "match": "contains", "account": "Fuel", "min_amount": "ten"})", "A rule's amount is not a number."},
      {R"({"id": "r", "pattern": "", "match": "contains", "account": "Fuel", "min_amount": "ten"})", "A rule's amount is not a number."},
      {R"({"id": "r", "pattern": "x", "match": "contains", "account": "Fuel", "max_amount": "NaN"})", "A rule's amount is not a number."},
      {R"({"id": "r", "pattern": 0, "match": "contains", "account": "Fuel"})", "A rule needs some text to look for."},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.json);
    EXPECT_EQ(refusal([&] { Rule::from_json(parse_json(r.json)); }), r.sentence);
  }
  // A missing id is its own failure, before anything else, and no RuleError.
  try {
    // The pattern, match and amount are wrong as well, so only an id lookup that comes first can
    // give NotFound. The RuleError handler stands first to catch the wrong outcome.
    Rule::from_json(parse_json(R"({"pattern": "", "match": "bad", "min_amount": "ten"})"));
    ADD_FAILURE() << "read";
  } catch (const RuleError&) {
    ADD_FAILURE() << "a RuleError";
  } catch (const NotFound&) {
  }
}

TEST(ClientRulesTest, BookTakesTheFirstMatch) {
  const RuleBook empty;
  EXPECT_EQ(empty.suggest("SHELL", std::nullopt, d("1")), std::nullopt);
  // Two rules here accept "SHELL 44" going out, and the earlier one answers.
  const RuleBook book({rule("petro", "contains"), Rule({.id = "a", .pattern = "shell", .match = "contains", .account = "Fuel",
                                                         .direction = Direction::kOut, .tax_code = "G"}),
                       Rule({.id = "b", .pattern = "shell", .match = "contains", .account = "Other"})});
  const std::optional<Suggestion> found = book.suggest("SHELL 44", Direction::kOut, d("12"));
  ASSERT_TRUE(found.has_value());
  // The number in the sentence is the rule's place in the book counted from 1, including rules
  // that did not match: "petro" is 1, so the answering rule is 2.
  EXPECT_EQ(*found, (Suggestion{"Fuel", "G", Source::kRule, "client rule 2: contains SHELL, money out"}));
  EXPECT_TRUE(found->bulk());
  // For money in, the second rule fails on direction and the search goes on to the third.
  EXPECT_EQ(book.suggest("SHELL 44", Direction::kIn, d("12"))->why, "client rule 3: contains SHELL");
}

}  // namespace
}  // namespace cw::categorise
