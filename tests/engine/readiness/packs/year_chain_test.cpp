/*
 * Pins the exact CSV text that year_chain_csv builds from statement records, a list of months and
 * a map of printed balances. A helper makes each record, a test changes what its case needs, and
 * the whole output is compared as one string, so a change in column order, quoting, row order or
 * line ending fails here. The balance map is keyed by the account's key(), so each test takes the
 * key from a record and the two cannot drift apart.
 */
#include <gtest/gtest.h>

#include "engine/readiness/packs/packs.h"
#include "engine/readiness/readiness/months.h"

namespace cw::readiness {
namespace {

// A null key_id, start or end leaves that field unset; the checks are needed because building a
// string from a null pointer is undefined. The product and the masked number are passed on
// unchecked and must not be null.
StatementRecord statement(const char* record_id, const char* product, const char* key_id, const char* masked,
                          const char* start, const char* end) {
  StatementRecord record;
  record.record_id = record_id;
  record.run_id = "run1";
  record.ref = record_id;
  record.account = Account{"TD", product, "CAD", key_id ? Text(key_id) : std::nullopt, masked};
  if (start) record.period_start = start;
  if (end) record.period_end = end;
  record.disposition = "PASS";
  record.reconciled = true;
  record.harvested_at = "2024-04-02T09:00:00";
  return record;
}

// The text is split after the byte order mark because a hex escape swallows each hex digit that
// follows it: joined up, the "acc" of "account" would be read as part of \xBF.
constexpr const char* kHeader = "\xEF\xBB\xBF" "account,month,period from,period to,statement,chain,printed balance\r\n";

TEST(YearChainCsv, OneBlockPerAccountOverTheMonthsGiven) {
  const std::vector<std::string> year = year_months("2024-01");
  // The period runs from 16 February to 15 March, and the expected text shows it under 2024-03
  // while 2024-02 reads "no statement": the month of the period end picks the row.
  StatementRecord march = statement("run1/s1", "Visa", "K1", "****1111", "2024-02-16", "2024-03-15");
  march.chain_status = "FAIL";
  march.chain_reason = "period_gap";
  // The opening holds a comma and so is quoted, while -88.00 is not. ISO dates come out day first,
  // 2024-02-16 as 16/02/2024, and rows without a value still carry all six commas.
  EXPECT_EQ(year_chain_csv({march}, year, {{*march.account.key(), Opening{"1,204.10", "-88.00"}}}),
            std::string(kHeader) +
                "TD Visa ****1111,printed opening of the first statement,,,,,\"1,204.10\"\r\n"
                "TD Visa ****1111,2024-01,,,no statement,,\r\n"
                "TD Visa ****1111,2024-02,,,no statement,,\r\n"
                "TD Visa ****1111,2024-03,16/02/2024,15/03/2024,PASS,FAIL period_gap,\r\n"
                "TD Visa ****1111,2024-04,,,no statement,,\r\n"
                "TD Visa ****1111,2024-05,,,no statement,,\r\n"
                "TD Visa ****1111,2024-06,,,no statement,,\r\n"
                "TD Visa ****1111,2024-07,,,no statement,,\r\n"
                "TD Visa ****1111,2024-08,,,no statement,,\r\n"
                "TD Visa ****1111,2024-09,,,no statement,,\r\n"
                "TD Visa ****1111,2024-10,,,no statement,,\r\n"
                "TD Visa ****1111,2024-11,,,no statement,,\r\n"
                "TD Visa ****1111,2024-12,,,no statement,,\r\n"
                "TD Visa ****1111,printed closing of the last statement,,,,,-88.00\r\n");
}

TEST(YearChainCsv, GroupingOrderAndWhatIsLeftOut) {
  // Two accounts printing the same label stay apart, ordered by account id.
  const StatementRecord second_id = statement("run1/b", "Chequing", "K9", "****5", "2024-02-01", "2024-02-29");
  // Card with K3 comes out ahead of Chequing with K2, so the label is compared before the id.
  const StatementRecord first_id = statement("run1/a", "Chequing", "K2", "****5", "2024-01-01", "2024-01-31");
  // One account, two statements ending in February, given later start first.
  StatementRecord feb_late = statement("run1/c", "Card", "K3", "****7", "2024-02-15", "2024-02-28");
  feb_late.chain_status = "PASS";
  StatementRecord feb_early = statement("run1/d", "Card", "K3", "****7", "2024-02-01", "2024-02-14");
  // The status and the reason share one column. With one of them unset the other is printed
  // without a stray space.
  feb_early.chain_reason = "period_gap";  // a reason without a status
  // Left out: set aside, outside the months, no period end.
  StatementRecord aside = statement("run1/e", "Aside", "K4", "****8", "2024-01-01", "2024-01-31");
  // Its period ends in a wanted month, so the set-aside mark is what keeps the "Aside" block out
  // of the output.
  aside.set_aside = SetAside{"ana", "t", "duplicate"};
  const StatementRecord outside = statement("run1/f", "Card", "K3", "****7", "2023-12-01", "2023-12-31");
  // The January row of Card reads "no statement", so a period start does not stand in for a
  // missing end.
  const StatementRecord no_end = statement("run1/g", "Card", "K3", "****7", "2024-01-01", nullptr);
  const std::vector<std::string> months = {"2024-02", "2024-01"};  // not calendar order
  // An empty opening and an unset closing both print as "not available", and so does K9, which has
  // no entry in the map.
  const std::map<std::string, Opening> ends = {{*first_id.account.key(), Opening{"", std::nullopt}},
                                               {*feb_late.account.key(), Opening{"10.00", "20.00"}}};
  EXPECT_EQ(year_chain_csv({second_id, feb_late, aside, first_id, outside, feb_early, no_end}, months, ends),
            std::string(kHeader) +
                "TD Card ****7,printed opening of the first statement,,,,,10.00\r\n"
                "TD Card ****7,2024-02,01/02/2024,14/02/2024,PASS,period_gap,\r\n"
                "TD Card ****7,2024-02,15/02/2024,28/02/2024,PASS,PASS,\r\n"
                "TD Card ****7,2024-01,,,no statement,,\r\n"
                "TD Card ****7,printed closing of the last statement,,,,,20.00\r\n"
                "TD Chequing ****5,printed opening of the first statement,,,,,not available\r\n"
                "TD Chequing ****5,2024-02,,,no statement,,\r\n"
                "TD Chequing ****5,2024-01,01/01/2024,31/01/2024,PASS,,\r\n"
                "TD Chequing ****5,printed closing of the last statement,,,,,not available\r\n"
                "TD Chequing ****5,printed opening of the first statement,,,,,not available\r\n"
                "TD Chequing ****5,2024-02,01/02/2024,29/02/2024,PASS,,\r\n"
                "TD Chequing ****5,2024-01,,,no statement,,\r\n"
                "TD Chequing ****5,printed closing of the last statement,,,,,not available\r\n");
  // K3 is in the input here, but its one statement ends outside the months, so it gets no block
  // and the header stands by itself.
  EXPECT_EQ(year_chain_csv({aside, outside}, months, {}), kHeader);
}

}  // namespace
}  // namespace cw::readiness
