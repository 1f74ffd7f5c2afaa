/*
 * Checks the memory that answers a new bank line from a client's own earlier confirmations of the
 * same description. Confirmations are grouped under a cleaned description, then filtered by
 * direction, and the accounts in the group are weighed against each other. The result is a firm
 * answer, an answer resting on recent agreement, an inconsistent result listing the accounts, or
 * nothing. Each case builds a fresh memory from a short history, so list position matters wherever
 * dates don't decide.
 */
#include "engine/categorise/memory.h"

#include <gtest/gtest.h>

namespace cw::categorise {
namespace {

// One confirmation in short form; the defaults let {"A"} stand for an account with no direction,
// date or tax code.
struct Coded {
  const char* account;
  std::optional<Direction> direction = std::nullopt;
  std::optional<Date> when = std::nullopt;
  std::optional<std::string> tax = std::nullopt;
};

// Gives every row the same description, so they all fall under one key and compete with each
// other.
std::vector<Confirmation> history(const std::vector<Coded>& coded, const char* description = "NORTH HARDWARE 12") {
  std::vector<Confirmation> out;
  for (const Coded& c : coded) {
    out.push_back({.description = description, .account = c.account, .tax_code = c.tax, .direction = c.direction, .when = c.when});
  }
  return out;
}

std::vector<Coded> repeat(const char* account, int times) { return std::vector<Coded>(static_cast<std::size_t>(times), {account}); }

// Takes the first list by value, so appending leaves the caller's list alone. The order is a then
// b, which makes b the more recent when no dates are given.
std::vector<Coded> join(std::vector<Coded> a, const std::vector<Coded>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A day in January 2024; n must be 1 to 31, because the optional date is dereferenced unchecked.
Date day(int n) { return *make_date(2024, 1, static_cast<unsigned>(n)); }

TEST(ExactMemoryTest, Answers) {
  struct Case {
    const char* name;
    std::vector<Coded> coded;
    std::optional<Direction> asked;
    std::optional<Suggestion> expected;
  };
  // The undated B rows come last in the list, yet the expected answer is A: dated rows count as
  // more recent than undated ones.
  std::vector<Coded> dated_then_undated;
  for (int n = 1; n <= 5; ++n) dated_then_undated.push_back({"A", std::nullopt, day(n)});
  for (int n = 1; n <= 5; ++n) dated_then_undated.push_back({"B"});
  // 9 of 10 (0.90) is enough for a plain answer, while 8 of 9 (about 0.89) is not and needs the
  // last five to agree. With the odd row oldest they do, and B is kept as the alternative; with it
  // third from the end they don't, so no account is offered. In "one date twice" day 3 alone holds
  // both A and B, so the newest five can't agree. In the merge cases, asking for money out puts
  // the two B rows marked out ahead of the undirected A rows, and asking for money in leaves just
  // the two A rows.
  const Case cases[] = {
      {"once", {{"A", std::nullopt, std::nullopt, "G"}}, std::nullopt,
       Suggestion{"A", "G", Source::kExact, "confirmed 1 time for this client", std::nullopt, 1}},
      {"three", repeat("A", 3), std::nullopt, Suggestion{"A", std::nullopt, Source::kExact, "confirmed 3 times for this client", std::nullopt, 3}},
      {"9 of 10", join(repeat("A", 9), repeat("B", 1)), std::nullopt,
       Suggestion{"A", std::nullopt, Source::kExact, "confirmed 9 of 10 times for this client", std::nullopt, 10}},
      {"8 and 1, odd one oldest", join(repeat("B", 1), repeat("A", 8)), std::nullopt,
       Suggestion{"A", std::nullopt, Source::kExact,
                  "the last 5 confirmations for this client agree (coded 2 ways over 9 rows)", std::nullopt, 9, {"B"}}},
      {"8 and 1, odd one recent", join(join(repeat("A", 6), repeat("B", 1)), repeat("A", 2)), std::nullopt,
       Suggestion{std::nullopt, std::nullopt, Source::kInconsistent,
                  "coded to 2 different accounts for this client before; choose one", std::nullopt, 9, {"A", "B"}}},
      {"4", join(repeat("A", 3), repeat("B", 1)), std::nullopt,
       Suggestion{std::nullopt, std::nullopt, Source::kInconsistent,
                  "coded to 2 different accounts for this client before; choose one", std::nullopt, 4, {"A", "B"}}},
      {"6 then 5", join(repeat("A", 6), {{"B", {}, {}, "X"}, {"B", {}, {}, "Y"}, {"B", {}, {}, "Y"}, {"B"}, {"B", {}, {}, "X"}}),
       std::nullopt, std::nullopt},
      {"dated then undated", dated_then_undated, std::nullopt,
       Suggestion{"A", std::nullopt, Source::kExact,
                  "the last 5 confirmations for this client agree (coded 2 ways over 10 rows)", std::nullopt, 10, {"B"}}},
      {"one date twice", {{"A", {}, day(3)}, {"A", {}, day(1)}, {"A", {}, day(1)}, {"A", {}, day(2)}, {"A", {}, day(2)}, {"B", {}, day(3)},
                          {"B", {}, day(2)}, {"B", {}, day(2)}, {"B", {}, day(3)}},
       std::nullopt,
       Suggestion{std::nullopt, std::nullopt, Source::kInconsistent,
                  "coded to 2 different accounts for this client before; choose one", std::nullopt, 9, {"A", "B"}}},
      {"in asked out", {{"A", Direction::kIn}, {"A", Direction::kIn}, {"A", Direction::kIn}}, Direction::kOut, std::nullopt},
      {"in asked in", {{"A", Direction::kIn}, {"A", Direction::kIn}, {"A", Direction::kIn}}, Direction::kIn,
       Suggestion{"A", std::nullopt, Source::kExact, "confirmed 3 times for this client", std::nullopt, 3}},
      {"merge B B A A", {{"A"}, {"B", Direction::kOut}, {"A"}, {"B", Direction::kOut}}, Direction::kOut,
       Suggestion{std::nullopt, std::nullopt, Source::kInconsistent,
                  "coded to 2 different accounts for this client before; choose one", std::nullopt, 4, {"B", "A"}}},
      {"merge A B", {{"A"}, {"B", Direction::kOut}, {"A"}, {"B", Direction::kOut}}, std::nullopt,
       Suggestion{std::nullopt, std::nullopt, Source::kInconsistent,
                  "coded to 2 different accounts for this client before; choose one", std::nullopt, 4, {"A", "B"}}},
      {"merge in", {{"A"}, {"B", Direction::kOut}, {"A"}, {"B", Direction::kOut}}, Direction::kIn,
       Suggestion{"A", std::nullopt, Source::kExact, "confirmed 2 times for this client", std::nullopt, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ExactMemory memory(history(c.coded), ExactPolicy{});
    // The lookup differs from the stored text in case and number, so each answer also shows that
    // both are ignored in the key.
    const std::optional<Suggestion> found = memory.suggest("North Hardware 99", c.asked);
    // This row's expected value in the table is only a filler, so it is checked here and must skip
    // the general comparison.
    if (std::string_view(c.name) == "6 then 5") {
      // The recent answer B, its tax code over all five confirmations to B (X twice, Y twice: X).
      ASSERT_TRUE(found.has_value());
      EXPECT_EQ(*found, (Suggestion{"B", "X", Source::kExact,
                                    "the last 5 confirmations for this client agree (coded 2 ways over 11 rows)", std::nullopt, 11, {"A"}}));
      continue;
    }
    EXPECT_EQ(found, c.expected);
  }
}

TEST(ExactMemoryTest, TaxCodesTravelWithTheirHead) {
  struct Case {
    std::vector<Coded> coded;
    std::optional<std::string> tax;
  };
  // Counts decide first: X twice beats Y once. In the Y, X tie the answer is X, so the code seen
  // first does not win. An empty code counts as none, and the Z confirmed with B must not be
  // attached to A, even though A has no code of its own.
  const Case cases[] = {
      {{{"A", {}, {}, "X"}, {"A", {}, {}, "X"}, {"A", {}, {}, "Y"}, {"A"}}, "X"},
      {{{"A", {}, {}, "Y"}, {"A", {}, {}, "X"}}, "X"},
      {{{"A"}, {"A", {}, {}, ""}}, std::nullopt},
      {join(repeat("A", 9), {{"B", {}, {}, "Z"}}), std::nullopt},
  };
  for (const Case& c : cases) {
    const ExactMemory memory(history(c.coded), ExactPolicy{});
    // Dereferenced without a check, so a case added to the table must produce a suggestion.
    EXPECT_EQ(memory.suggest("NORTH HARDWARE", std::nullopt)->tax_code, c.tax);
  }
}

TEST(ExactMemoryTest, KeysAndSkippedConfirmations) {
  // The first three are skipped: two leave no words to use as a key and one has no account. The
  // last two clean down to the same key, because the number, punctuation, extra space and leading
  // INTERAC are dropped.
  const std::vector<Confirmation> confirmations = {
      {.description = "123-456", .account = "A"},
      {.description = "", .account = "A"},
      {.description = "NORTH HARDWARE", .account = ""},
      {.description = "North  Hardware #12", .account = "A"},
      {.description = "INTERAC NORTH-HARDWARE 7", .account = "A"},
  };
  const ExactMemory memory(confirmations, ExactPolicy{});
  // Counts distinct keys, not confirmations; the two kept rows show up in `uses` instead.
  EXPECT_EQ(memory.size(), 1u);
  EXPECT_EQ(memory.suggest("north hardware", std::nullopt)->uses, 2);
  EXPECT_EQ(memory.suggest("", std::nullopt), std::nullopt);
  // A description made only of digits has no key, so it finds nothing rather than matching the
  // skipped "123-456" row.
  EXPECT_EQ(memory.suggest("99-99", std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace cw::categorise
