/*
 * Checks when an expected account is due in a month, how its entry is stored and read back, and
 * which candidates are offered for the list. Candidates join three inputs: the mapping leads from
 * an account's key id to a chart head, the chart gives that head its name, and a harvested record
 * supplies the full account key. An account without a key cannot be joined this way, so candidates
 * passes over it and unlinked_accounts lists it instead.
 */
#include "engine/readiness/readiness/expected.h"

#include <gtest/gtest.h>

namespace cw::readiness {
namespace {

// The key id goes in without a null check, so the tests build their accounts without a key by
// hand. Product and currency are fixed, which leaves institution, key id and masked number to tell
// accounts apart.
Account keyed(const char* institution, const char* key_id, const char* masked) {
  return Account{institution, "Chequing", "CAD", key_id, masked};
}

StatementRecord record_of(const char* id, const Account& account, const char* harvested_at) {
  StatementRecord record;
  record.record_id = id;
  record.run_id = "run";
  record.ref = id;
  record.account = account;
  record.disposition = "PASS";
  record.harvested_at = harvested_at;
  return record;
}

// An account is expected unless it closed on or before the first day of the month. Closed from
// 2024-03-15, it is still due in March, because the 15th is later than 2024-03-01, and no longer
// due in April.
TEST(ExpectedAccount, ExpectedInComparesTheClosingDayWithTheMonthsFirstDay) {
  const struct {
    const char* name;
    const char* closed_from;  // nullptr: open
    const char* month;
    bool expected;
  } cases[] = {
      {"open account", nullptr, "1999-01", true},
      {"open account, far month", nullptr, "2099-12", true},
      {"closed from the 1st: that month", "2024-03-01", "2024-03", false},
      {"closed from the 1st: the month before", "2024-03-01", "2024-02", true},
      {"closed from the 1st: a later month", "2024-03-01", "2024-07", false},
      {"closed from the 15th: that month", "2024-03-15", "2024-03", true},
      {"closed from the 15th: the next month", "2024-03-15", "2024-04", false},
      {"closed from the 15th across a year", "2024-12-15", "2025-01", false},
  };
  for (const auto& c : cases) {
    ExpectedAccount entry{.id = "ea_1", .label = "Chequing"};
    // An unset closing day means open, so a null pointer must leave the field alone rather than be
    // assigned.
    if (c.closed_from) entry.closed_from = c.closed_from;
    EXPECT_EQ(entry.expected_in(c.month), c.expected) << c.name;
  }
}

TEST(ExpectedAccount, StoredFormHoldsAllFiveKeysAndReadsBack) {
  const ExpectedAccount bare{.id = "ea_0123456789ab", .label = "Visa card"};
  const Json stored = bare.to_json();
  // Compared as text, so the order of the keys counts too, and an unset field has to be written as
  // null rather than dropped.
  EXPECT_EQ(dumps(stored), R"({"id": "ea_0123456789ab", "label": "Visa card", "chart_head": null, "account_key": null, "closed_from": null})");
  EXPECT_EQ(ExpectedAccount::from_json(stored), bare);

  // Filled by position: id, label, chart head, account key, closing day. Moving a member of the
  // struct would shift these values without a compile error, since they are all text.
  const ExpectedAccount full{"ea_1", "Chequing", "1000 Bank", "TD|Chequing|CAD|k1", "2024-05-01"};
  EXPECT_EQ(ExpectedAccount::from_json(full.to_json()), full);
  // Absent optional keys read as none; unknown keys are ignored.
  EXPECT_EQ(ExpectedAccount::from_json(Json{{"id", "ea_1"}, {"label", "Visa card"}, {"extra", 3}}),
            (ExpectedAccount{.id = "ea_1", .label = "Visa card"}));
  // A damaged id or label is taken in its JSON text form.
  EXPECT_EQ(ExpectedAccount::from_json(Json{{"id", 7}, {"label", Json::array({"a"})}}),
            (ExpectedAccount{.id = "7", .label = R"(["a"])"}));
}

TEST(ExpectedAccount, FromJsonRefusesWhatItCannotRead) {
  const struct {
    const char* name;
    // A braced list of pairs that each start with a string becomes a JSON object. The array case
    // is therefore spelled out with Json::array.
    Json data;
  } cases[] = {
      {"no label", {{"id", "ea_1"}}},
      {"no id", {{"label", "Chequing"}}},
      {"not an object", Json::array({"ea_1", "Chequing"})},
      {"null", nullptr},
      {"head a number", {{"id", "ea_1"}, {"label", "Chequing"}, {"chart_head", 1000}}},
      {"key an object", {{"id", "ea_1"}, {"label", "Chequing"}, {"account_key", Json::object()}}},
      {"closing day a number", {{"id", "ea_1"}, {"label", "Chequing"}, {"closed_from", 20240301}}},
  };
  // A wrong type in an optional field raises the same MissingKey as an absent id or label. The two
  // required fields are more lenient about type: the test above shows a number or an array taken
  // as text.
  for (const auto& c : cases) EXPECT_THROW(ExpectedAccount::from_json(c.data), MissingKey) << c.name;
}

TEST(Candidates, ChartFirstThenStatementAccountsByLatestHarvest) {
  const Account a = keyed("TD", "K1", "A ****1111");
  const Account b = keyed("RBC", "K2", "B ****2222");
  const Account c = keyed("BMO", "K3", "C ****3333");
  const Account a_other = keyed("CIBC", "K1", "A2 ****4444");  // shares key id K1 with a
  const Account unkeyed{std::nullopt, std::nullopt, std::nullopt, std::nullopt, "****9999"};
  // Harvest order: a, then b (latest first).
  const std::vector<StatementRecord> seen_ab = {record_of("r/b", b, "2024-04-01T00:00:00"),
                                                record_of("r/a", a, "2024-05-01T00:00:00")};
  // Each entry is a head and its name. The order matters, since chart candidates come out in chart
  // order.
  const ChartBanks chequing_visa = {{"1000", "Chequing"}, {"2100", "Visa card"}};
  using S = CandidateSource;
  // In the second case K1 maps to 1000 and a record carries K1, so Chequing takes that account's
  // key. K9 maps to 2100 but no record carries K9, so Visa card stays a chart entry. Account b has
  // no mapping and follows at the end.
  const struct {
    const char* name;
    ChartBanks chart;
    BankMapping mapping;
    std::vector<StatementRecord> records;
    // The fields are label, chart head, account key and source. A linked candidate shows the
    // chart's name, not the label of the statement account.
    std::vector<Candidate> expected;
  } cases[] = {
      {"nothing at all", {}, {}, {}, {}},
      {"the Chequing, Visa card and B example",
       chequing_visa,
       {{"K1", "1000"}, {"K9", "2100"}},
       seen_ab,
       {{"Chequing", "1000", *a.key(), S::kChartAndStatements},
        {"Visa card", "2100", std::nullopt, S::kChart},
        {b.label(), std::nullopt, *b.key(), S::kStatements}}},
      {"one head listed twice gives two linked candidates",
       {{"1000", "Chequing"}, {"1000", "Chequing again"}},
       {{"K1", "1000"}},
       seen_ab,
       {{"Chequing", "1000", *a.key(), S::kChartAndStatements},
        {"Chequing again", "1000", *a.key(), S::kChartAndStatements},
        {b.label(), std::nullopt, *b.key(), S::kStatements}}},
      {"a head outside the chart leaves its account on its own",
       chequing_visa,
       {{"K2", "3000"}},
       seen_ab,
       {{"Chequing", "1000", std::nullopt, S::kChart},
        {"Visa card", "2100", std::nullopt, S::kChart},
        {a.label(), std::nullopt, *a.key(), S::kStatements},
        {b.label(), std::nullopt, *b.key(), S::kStatements}}},
      {"two mapping entries for one head: the later one links",
       chequing_visa,
       {{"K1", "1000"}, {"K2", "1000"}},
       seen_ab,
       {{"Chequing", "1000", *b.key(), S::kChartAndStatements},
        {"Visa card", "2100", std::nullopt, S::kChart},
        {a.label(), std::nullopt, *a.key(), S::kStatements}}},
      {"two seen accounts sharing a key id: the later in harvest order links",
       chequing_visa,
       {{"K1", "1000"}},
       {record_of("r/a", a, "2024-05-01T00:00:00"), record_of("r/a2", a_other, "2024-03-01T00:00:00"),
        record_of("r/c", c, "2024-04-01T00:00:00")},
       {{"Chequing", "1000", *a_other.key(), S::kChartAndStatements},
        {"Visa card", "2100", std::nullopt, S::kChart},
        {a.label(), std::nullopt, *a.key(), S::kStatements},
        {c.label(), std::nullopt, *c.key(), S::kStatements}}},
      {"an account without a key is never offered",
       {},
       {},
       {record_of("r/u", unkeyed, "2024-06-01T00:00:00"), record_of("r/c", c, "2024-04-01T00:00:00")},
       {{c.label(), std::nullopt, *c.key(), S::kStatements}}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    // For the shared key id the harvest order is a (May), c (April), a_other (March). The mapping
    // knows K1 but not the institution, so both a and a_other fit and the last one, a_other,
    // links. Account a is then offered by itself, because what removes an account from the
    // statement part is its full key, not its key id.
    EXPECT_EQ(candidates(test.chart, test.mapping, test.records), test.expected);
  }
  EXPECT_EQ(to_name(S::kChartAndStatements), "chart and statements");
  EXPECT_EQ(to_name(S::kChart), "chart");
  EXPECT_EQ(to_name(S::kStatements), "statements");
}

TEST(UnlinkedAccounts, ListsEachUnkeyedRecordsAccountRepeatsIncluded) {
  const Account u1{std::nullopt, std::nullopt, std::nullopt, std::nullopt, "****1111"};
  const Account u2{"TD", std::nullopt, std::nullopt, "", "****2222"};  // empty key id: no key
  const Account k = keyed("TD", "K1", "****3333");
  const std::vector<StatementRecord> records = {record_of("r/1", u1, "t"), record_of("r/2", k, "t"),
                                                record_of("r/3", u2, "t"), record_of("r/4", u1, "t")};
  // The second record has a key and drops out. The other three keep the order of the records, and
  // u1 shows up twice because it is listed per record, not per account.
  EXPECT_EQ(unlinked_accounts(records), (std::vector<Account>{u1, u2, u1}));
  EXPECT_TRUE(unlinked_accounts({}).empty());
}

}  // namespace
}  // namespace cw::readiness
