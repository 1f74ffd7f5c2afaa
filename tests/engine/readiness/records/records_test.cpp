/*
 * Checks the stored statement record and the small values it is built from: months, timestamps,
 * reasons, books checks, accounts and gaps. The tests start with those parts and go on to the
 * whole record, using one builder with nearly everything filled in and one with only the members
 * needed for reading. Two ways of handling bad input run through them: a damaged statement record
 * is refused with DamagedRecord, while a damaged books check becomes a report_unreadable value and
 * the record around it survives. Stored forms go through text and back, so writing and reading
 * must change together.
 */
#include "engine/readiness/records/records.h"

#include <gtest/gtest.h>

#include "engine/core/json.h"

namespace cw::readiness {
namespace {

TEST(MonthOf, ReadsIsoDatesFromTheFirstTenCharacters) {
  // Only the first ten characters are read, so trailing text does no harm. Week dates resolve to a
  // calendar day, Monday when none is given: 2020-W01-1 is 30 December 2019 and so falls in
  // 2019-12, while 2024W053 is Wednesday 31 January. 2021 has no week 53, and 2024-03 has no day,
  // so both give none.
  const struct {
    const char* text;
    const char* month;  // nullptr: none
  } cases[] = {
      {"2024-03-15T10:00:00", "2024-03"}, {"20240315T10:00:00", "2024-03"}, {"20240315", "2024-03"},
      {"2024-03-15 and text", "2024-03"}, {"2020-W01-1", "2019-12"},         {"2024W053", "2024-01"},
      {"2024-W05", "2024-01"},            {"2020-W53", "2020-12"},           {"2021-W53", nullptr},
      {"2024-02-30", nullptr},            {"2024-13-01", nullptr},           {"2024-03", nullptr},
      {"15/03/2024", nullptr},            {"", nullptr},
  };
  for (const auto& c : cases) {
    const auto got = month_of(std::string(c.text));
    if (c.month) {
      EXPECT_EQ(got, std::optional<std::string>(c.month)) << c.text;
    } else {
      EXPECT_FALSE(got) << c.text << " gave " << got.value_or("");
    }
  }
  EXPECT_FALSE(month_of(std::nullopt));
}

TEST(WhenAndReason, KeepOnlyTimestampsAndNotRunReasons) {
  // A text longer than 32 characters is dropped even when it is a well-formed time. The hour may
  // stand alone but needs two digits, so "2024-03-15 10" is kept and "2024-03-15T1" is not.
  const struct {
    Json value;
    bool kept;
  } whens[] = {
      {"2024-03-15T10:00:00.123456+05:00", true},   // 32 characters
      {"2024-03-15T10:00:00.1234567+05:00", false},  // 33
      {"2024-03-15", true},
      {"2024-03-15 10", true},
      {"2024-03-15T10:00Z", true},
      {"20240315T100000", true},
      {"2024-03-15T1", false},
      {"yesterday", false},
      {"", false},
      {12, false},
      {nullptr, false},
  };
  for (const auto& c : whens) {
    EXPECT_EQ(when_of(c.value).has_value(), c.kept) << c.value.dump();
    // A kept time is returned exactly as written, not brought into one common format.
    if (c.kept) { EXPECT_EQ(*when_of(c.value), c.value.get<std::string>()); }
  }
  // A reason survives only if it is a known one and the status is not_run; either condition
  // failing gives none.
  EXPECT_EQ(reason_of("ledger_read_incomplete", "not_run"), std::optional<std::string>("ledger_read_incomplete"));
  EXPECT_FALSE(reason_of("ledger_read_incomplete", "items_to_review"));
  EXPECT_FALSE(reason_of("no_such_reason", "not_run"));
  EXPECT_FALSE(reason_of(3, "not_run"));
}

TEST(BooksCheckFromJson, HoldsStoredReportsToTheCheckRules) {
  const char* at = "2024-04-02T09:00:00";
  // An unknown status, a count that is not a whole non-negative integer, or a reason that does not
  // fit turns the whole report into report_unreadable with a count of 0. Even 1.0 is refused,
  // because it is stored as a floating-point number. A bad time is milder: only the time is
  // dropped, and the status and count stay. A good time is kept even on an unreadable report, and
  // extra members are ignored.
  const struct {
    const char* name;
    Json data;
    const char* status;
    std::int64_t to_review;
    bool keeps_at;
    const char* reason;
  } cases[] = {
      {"null", nullptr, "report_unreadable", 0, false, nullptr},
      {"text", "items_to_review", "report_unreadable", 0, false, nullptr},
      {"array", Json::array(), "report_unreadable", 0, false, nullptr},
      {"empty object", Json::object(), "report_unreadable", 0, false, nullptr},
      {"nothing with items", {{"status", "nothing_to_review"}, {"to_review", 2}, {"at", at}}, "report_unreadable", 0, true, nullptr},
      {"nothing with none", {{"status", "nothing_to_review"}, {"to_review", 0}}, "nothing_to_review", 0, false, nullptr},
      {"capitals", {{"status", "NOT_RUN"}, {"to_review", 0}}, "report_unreadable", 0, false, nullptr},
      {"unreadable status", {{"status", "report_unreadable"}, {"to_review", 0}, {"at", at}}, "report_unreadable", 0, true, nullptr},
      {"array status", {{"status", Json::array({"not_run"})}, {"to_review", 0}}, "report_unreadable", 0, false, nullptr},
      {"count true", {{"status", "items_to_review"}, {"to_review", true}}, "report_unreadable", 0, false, nullptr},
      {"count 1.5", {{"status", "items_to_review"}, {"to_review", 1.5}}, "report_unreadable", 0, false, nullptr},
      {"count 1.0", {{"status", "items_to_review"}, {"to_review", 1.0}}, "report_unreadable", 0, false, nullptr},
      {"count text", {{"status", "items_to_review"}, {"to_review", "3"}}, "report_unreadable", 0, false, nullptr},
      {"count negative", {{"status", "items_to_review"}, {"to_review", -1}}, "report_unreadable", 0, false, nullptr},
      {"items", {{"status", "items_to_review"}, {"to_review", 3}, {"at", at}, {"extra", 1}}, "items_to_review", 3, true, nullptr},
      {"not run with reason", {{"status", "not_run"}, {"to_review", 0}, {"reason", "ledger_read_incomplete"}}, "not_run", 0, false, "ledger_read_incomplete"},
      {"reason beside items", {{"status", "items_to_review"}, {"to_review", 1}, {"reason", "ledger_read_incomplete"}}, "report_unreadable", 0, false, nullptr},
      {"unknown reason", {{"status", "not_run"}, {"to_review", 0}, {"reason", "tired"}}, "report_unreadable", 0, false, nullptr},
      {"long at", {{"status", "items_to_review"}, {"to_review", 1}, {"at", "2024-03-15T10:00:00.1234567+05:00"}}, "items_to_review", 1, false, nullptr},
      {"at not a time", {{"status", "items_to_review"}, {"to_review", 1}, {"at", "soon"}}, "items_to_review", 1, false, nullptr},
  };
  for (const auto& c : cases) {
    const BooksCheck got = BooksCheck::from_json(c.data);
    EXPECT_EQ(got.status, c.status) << c.name;
    EXPECT_EQ(got.to_review, c.to_review) << c.name;
    EXPECT_EQ(got.at.has_value(), c.keeps_at) << c.name;
    // A null reason in the table means that none may be kept.
    EXPECT_EQ(got.reason, c.reason ? std::optional<std::string>(c.reason) : std::nullopt) << c.name;
  }
  // An unreadable report must survive its own stored form with its time, or saving and loading a
  // record would change it.
  const BooksCheck unreadable{"report_unreadable", 0, at};
  EXPECT_EQ(BooksCheck::from_json(unreadable.to_json()), unreadable);
  EXPECT_FALSE(unreadable.compared());
  // The extra parentheses are needed because the macro would otherwise split its argument at the
  // comma inside the braces.
  EXPECT_TRUE((BooksCheck{"items_to_review", 0}.compared()));
  EXPECT_TRUE((BooksCheck{"nothing_to_review", 0}.nothing_to_review()));
}

TEST(Account, KeysAndLabels) {
  // The key joins institution, product, currency and key_id with bars, and a missing product
  // leaves its place empty, as in TD||CAD|k1. Without an institution or a key_id there is no key,
  // and an empty institution counts as missing. The label joins the institution, product and
  // masked number that are present, and falls back to a fixed phrase when there are none.
  const struct {
    const char* name;
    Account account;
    std::optional<std::string> key;
    std::string label;
  } cases[] = {
      {"no product", {"TD", std::nullopt, "CAD", "k1", "****12"}, "TD||CAD|k1", "TD ****12"},
      {"full", {"TD", "Visa", "CAD", "k1", std::nullopt}, "TD|Visa|CAD|k1", "TD Visa"},
      {"no key id", {"TD", "Visa", "CAD", std::nullopt, std::nullopt}, std::nullopt, "TD Visa"},
      {"no institution", {std::nullopt, "Visa", "CAD", "k1", std::nullopt}, std::nullopt, "Visa"},
      {"empty institution", {"", "Visa", "CAD", "k1", std::nullopt}, std::nullopt, "Visa"},
      {"masked only", {std::nullopt, std::nullopt, "CAD", std::nullopt, "****12"}, std::nullopt, "****12"},
      {"nothing", {std::nullopt, std::nullopt, "CAD", "k1", std::nullopt}, std::nullopt, "Account not identified"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.account.key(), c.key) << c.name;
    EXPECT_EQ(c.account.label(), c.label) << c.name;
  }
}

TEST(Gap, MonthsStrictlyBetween) {
  using Months = std::vector<std::string>;
  // Neither end month is counted: from 2024-01-31 to 2024-04-01 gives February and March. Reversed
  // dates, equal dates and an unreadable date give an empty list, not an error.
  const struct {
    const char* after;
    const char* before;
    Months months;
  } cases[] = {
      {"2024-01-31", "2024-04-01", {"2024-02", "2024-03"}},
      {"2024-01-31", "2024-02-01", {}},
      {"2023-11-30", "2024-02-01", {"2023-12", "2024-01"}},
      {"2024-04-01", "2024-01-31", {}},
      {"2024-01-31", "soon", {}},
      {"2024-01-31", "2024-01-31", {}},
      // In the last month there is: nothing after it is ever counted.
      {"9999-12-05", "9999-12-20", {}},
      {"9999-10-31", "9999-12-01", {"9999-11"}},
  };
  for (const auto& c : cases) EXPECT_EQ((Gap{c.after, c.before}.months()), c.months) << c.after << " " << c.before;
}

StatementRecord full_record() {
  // Positional values, so the member order of StatementRecord and its parts matters here. The
  // period starts in March and ends in April, and the gap spans February, which lets the tests
  // tell apart which date gives which month. The second failure leaves out its optional members so
  // that both shapes are stored.
  return StatementRecord{"run1/s1", "run1", "s1",
                         Account{"TD", "Visa", "CAD", "k1", "****12"},
                         "2024-03-02", "2024-04-01", "PASS", false, "FAIL", "period_gap",
                         {Failure{"check", "balance", "FAIL", "mismatch", "closing", "-12.50"},
                          Failure{"chain", "chain", "FAIL", "period_gap"}},
                         Gap{"2024-01-31", "2024-03-02"}, 14, 3, "2024-04-05T10:00:00",
                         {Event{"export", "2024-04-06T10:00:00", "xlsx", "ann", std::nullopt},
                          Event{"post", "2024-04-07T10:00:00", "qbd", "ann", 11}},
                         SetAside{"bob", "2024-04-08", "uploaded twice"},
                         BooksCheck{"not_run", 0, "2024-04-09T10:00:00", "foreign_currency"}};
}

TEST(StatementRecord, DerivedValues) {
  StatementRecord record = full_record();
  // The month comes from the end of the period, not its start.
  EXPECT_EQ(record.month(), std::optional<std::string>("2024-04"));
  // February comes from the gap between 2024-01-31 and 2024-03-02, and April from the period's
  // end. March, where the period starts, is not included.
  EXPECT_EQ(record.affected_months(), (std::set<std::string>{"2024-02", "2024-04"}));
  EXPECT_EQ(record.account_id(), "TD|Visa|CAD|k1");
  EXPECT_TRUE(record.exported());
  EXPECT_TRUE(record.posted());

  // These changes build on one another: dropping the end date leaves only the gap's month, and
  // dropping the gap as well leaves no months.
  record.period_end = std::nullopt;
  EXPECT_EQ(record.affected_months(), (std::set<std::string>{"2024-02"}));
  record.gap = std::nullopt;
  EXPECT_TRUE(record.affected_months().empty());
  // With no key_id the account has no key, so the record's own id stands in for it. Statements of
  // unidentified accounts are thus not merged under one shared id.
  record.account.key_id = std::nullopt;
  EXPECT_EQ(record.account_id(), "run1/s1");

  // A post counts as an export too, while an export of either kind does not count as a post.
  const struct {
    const char* name;
    std::vector<Event> events;
    bool exported;
    bool posted;
  } events[] = {
      {"post only", {Event{"post", "t"}}, true, true},
      {"bulk export only", {Event{"bulk_export", "t"}}, true, false},
      {"none", {}, false, false},
  };
  for (const auto& c : events) {
    record.events = c.events;
    EXPECT_EQ(record.exported(), c.exported) << c.name;
    EXPECT_EQ(record.posted(), c.posted) << c.name;
  }
}

Json minimal_stored() {
  // The account lists all its members, using null for unknown ones, because a missing account
  // member is refused. Optional members of the record itself, such as gap and events, can simply
  // be left out.
  return Json{{"record_id", "run1/s1"}, {"run_id", "run1"}, {"ref", "s1"},
              {"account", {{"institution", "TD"}, {"product", nullptr}, {"currency", "CAD"}, {"key_id", "k"}, {"masked", nullptr}}},
              {"disposition", "PASS"}, {"reconciled", true}, {"rows", 12}, {"uncoded", 0},
              {"harvested_at", "2024-04-05T10:00:00"}};
}

TEST(StatementRecord, RoundTripWritesEveryFieldInOrder) {
  const StatementRecord record = full_record();
  const Json stored = record.to_json();
  // Collected by iterating, so the comparison covers order as well as presence. held_after_lock is
  // not in the list because it is written only when it has months.
  std::vector<std::string> keys;
  for (auto it = stored.begin(); it != stored.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"record_id", "run_id", "ref", "account", "period_start", "period_end",
                                             "disposition", "reconciled", "chain_status", "chain_reason", "failures",
                                             "gap", "rows", "uncoded", "harvested_at", "events", "set_aside",
                                             "books_check"}));
  // Goes through dumped text and the parser, not just the JSON value, so anything lost in writing
  // would show.
  EXPECT_EQ(StatementRecord::from_json(parse_json(dumps(stored))), record);

  const StatementRecord minimal = StatementRecord::from_json(minimal_stored());
  EXPECT_EQ(StatementRecord::from_json(minimal.to_json()), minimal);
  // Members absent on reading are written out in full: an empty list for failures and null for the
  // books check.
  EXPECT_EQ(dumps(minimal.to_json()["failures"]), "[]");
  EXPECT_TRUE(minimal.to_json()["books_check"].is_null());
}

TEST(StatementRecord, AMonthHeldApartIsStoredOnlyWhenThereIsOne) {
  StatementRecord record = StatementRecord::from_json(minimal_stored());
  // The key is left out, not written as an empty list, so a record without held months keeps the
  // plain set of keys.
  EXPECT_FALSE(record.to_json().contains("held_after_lock"));
  record.held_after_lock = {"2024-01", "2024-02"};
  const Json stored = record.to_json();
  EXPECT_EQ(dumps(stored["held_after_lock"]), "[\"2024-01\", \"2024-02\"]");
  const StatementRecord read = StatementRecord::from_json(parse_json(dumps(stored)));
  EXPECT_EQ(read, record);
  EXPECT_TRUE(read.held_in("2024-02"));
  EXPECT_FALSE(read.held_in("2024-03"));
  Json bad = minimal_stored();
  // A month in this list must be text; one number refuses the whole record.
  bad["held_after_lock"] = Json::array({1});
  EXPECT_THROW(StatementRecord::from_json(bad), DamagedRecord);
}

TEST(StatementRecord, FromJsonReadsOrRefusesAsAWhole) {
  const StatementRecord minimal = StatementRecord::from_json(minimal_stored());
  EXPECT_TRUE(minimal.events.empty());
  EXPECT_TRUE(minimal.failures.empty());
  EXPECT_FALSE(minimal.set_aside);
  EXPECT_FALSE(minimal.gap);
  EXPECT_FALSE(minimal.books_check);
  EXPECT_FALSE(minimal.period_start);
  EXPECT_FALSE(minimal.chain_reason);

  // Each call alters one member of a fresh minimal record, so a refusal can only come from that
  // member.
  auto with = [](const char* key, Json value) {
    Json data = minimal_stored();
    data[key] = std::move(value);
    return data;
  };
  auto without = [](const char* key) {
    Json data = minimal_stored();
    data.erase(key);
    return data;
  };
  // The nested parts are strict: an unknown member in an account, failure or event is damage, as
  // is a missing one that is required. A null events member is damage too, although leaving it out
  // is fine. Text for rows must be a whole number, so "12.5" is refused even though the number
  // 12.9 is accepted further down.
  const struct {
    const char* name;
    Json data;
  } damaged[] = {
      {"not an object", Json::array()},
      {"no record id", without("record_id")},
      {"no account", without("account")},
      {"no rows", without("rows")},
      {"extra member in account", with("account", {{"institution", nullptr}, {"product", nullptr}, {"currency", nullptr}, {"key_id", nullptr}, {"masked", nullptr}, {"colour", "red"}})},
      {"account lacks a member", with("account", {{"institution", nullptr}})},
      {"extra member in a failure", with("failures", {{{"source", "check"}, {"check_id", "c"}, {"status", "FAIL"}, {"x", 1}}})},
      {"failure not an object", with("failures", {"FAIL"})},
      {"extra member in an event", with("events", {{{"kind", "export"}, {"at", "t"}, {"x", 1}}})},
      {"event fmt 5", with("events", {{{"kind", "export"}, {"at", "t"}, {"fmt", 5}}})},
      {"event count 1.5", with("events", {{{"kind", "export"}, {"at", "t"}, {"count", 1.5}}})},
      {"events null", with("events", nullptr)},
      {"failures a number", with("failures", 3)},
      {"gap text", with("gap", "2024-01")},
      {"set aside lacks reason", with("set_aside", {{"by", "a"}, {"at", "b"}})},
      {"rows 12.5 text", with("rows", "12.5")},
      {"rows null", with("rows", nullptr)},
      {"uncoded array", with("uncoded", Json::array({1}))},
  };
  for (const auto& c : damaged) EXPECT_THROW(StatementRecord::from_json(c.data), DamagedRecord) << c.name;

  // At the top level an unknown member is ignored, unlike inside the nested parts.
  EXPECT_EQ(StatementRecord::from_json(with("extra", 1)), minimal);
  // Empty values of the wrong type, such as an empty object or empty text, read as nothing there.
  // Non-empty ones like the gap text "2024-01" above are refused.
  EXPECT_FALSE(StatementRecord::from_json(with("gap", Json::object())).gap);
  EXPECT_FALSE(StatementRecord::from_json(with("set_aside", "")).set_aside);
  EXPECT_TRUE(StatementRecord::from_json(with("events", "")).events.empty());
  EXPECT_TRUE(StatementRecord::from_json(with("failures", Json::object())).failures.empty());
  // An empty object is the exception: for a books check it means a report that cannot be read, not
  // that there is none, and the record still loads.
  EXPECT_EQ(StatementRecord::from_json(with("books_check", Json::object())).books_check,
            (BooksCheck{"report_unreadable", 0}));
  // A number is turned into its text where a reference is wanted.
  EXPECT_EQ(StatementRecord::from_json(with("ref", 7)).ref, "7");
  // Any type is accepted here and judged by whether it is empty or zero. The text "no" is
  // therefore true, because it is not empty.
  EXPECT_FALSE(StatementRecord::from_json(with("reconciled", Json::array())).reconciled);
  EXPECT_FALSE(StatementRecord::from_json(with("reconciled", 0)).reconciled);
  EXPECT_TRUE(StatementRecord::from_json(with("reconciled", "no")).reconciled);

  // Fractions are cut towards zero, so 12.9 gives 12 and -2.5 gives -2 and not -3. Booleans count
  // as 1 and 0, and text may have spaces around it or underscores between digits.
  const struct {
    Json rows;
    std::int64_t read;
  } rows[] = {{12.9, 12}, {"12", 12}, {-2.5, -2}, {true, 1}, {false, 0}, {" 12 ", 12}, {"1_000", 1000}};
  for (const auto& c : rows) EXPECT_EQ(StatementRecord::from_json(with("rows", c.rows)).rows, c.read) << c.rows.dump();
}

}  // namespace
}  // namespace cw::readiness
