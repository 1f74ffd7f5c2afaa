/*
 * Fixes the exact text of the month-end pack: the readiness summary and the exceptions, chain,
 * books and lock files. A shared March scenario is built from records, documents and expected
 * accounts, run through month_readiness, and compared byte for byte. The summary and exceptions
 * come from the resulting Readiness, while the chain and books files are written from the records
 * and the lock file from its log. Smaller tests then cover unmeasured counts, lock states, empty
 * input and row order.
 */
#include "engine/readiness/packs/packs.h"

#include <gtest/gtest.h>

namespace cw::readiness {
namespace {

// Builds a record from an id that must be a four-character run id, a slash and a ref: "run1/s1"
// splits into "run1" and "s1". A null start or end leaves that date unset. The disposition follows
// the reconciled flag, so a test wanting another pairing must overwrite it afterwards.
StatementRecord statement(const char* record_id, const char* institution, const char* product, const char* key_id,
                          const char* start, const char* end, bool reconciled) {
  StatementRecord record;
  record.record_id = record_id;
  record.run_id = std::string(record_id).substr(0, 4);
  record.ref = std::string(record_id).substr(5);
  record.account = Account{institution, product, "CAD", key_id, std::string("****") + key_id};
  if (start) record.period_start = start;
  if (end) record.period_end = end;
  record.disposition = reconciled ? "PASS" : "FAILED";
  record.reconciled = reconciled;
  record.harvested_at = "2024-04-02T09:00:00";
  return record;
}

// All documents share one batch and harvest time, so tests vary only the outcome, the date and the
// number of duplicate flags.
DocumentRecord document(const char* id, const char* disposition, const char* date, std::int64_t flags) {
  DocumentRecord record;
  record.record_id = std::string("batch1/") + id;
  record.batch_id = "batch1";
  record.ref = id;
  record.disposition = disposition;
  record.date = date;
  record.duplicate_flags = flags;
  record.harvested_at = "2024-04-02T09:00:00";
  return record;
}

// One March holding a reconciled, exported and posted chequing statement, a card
// statement that failed two checks, a later statement whose chain gap covers March, a
// set-aside duplicate, two documents and a lock log.
struct March {
  std::vector<StatementRecord> records;
  Readiness r;
  std::vector<Json> log;
};

March march() {
  StatementRecord chequing = statement("run1/s1", "TD", "Chequing", "1111", "2024-03-01", "2024-03-31", true);
  chequing.chain_status = "PASS";
  chequing.uncoded = 3;
  chequing.events = {Event{"export", "2024-04-03T10:00:00", "qbo", "ana", std::nullopt},
                     Event{"post", "2024-04-04T11:00:00", "qbd", "ana", 12}};
  chequing.books_check = BooksCheck{"nothing_to_review", 0, "2024-04-05T08:00:00", std::nullopt};
  // This period starts in February but ends on 15 March, which is why it counts as a March
  // statement.
  StatementRecord visa = statement("run1/s2", "RBC", "Visa", "2222", "2024-02-16", "2024-03-15", false);
  visa.chain_status = "NOT_ASSESSED";
  // Two failures on one statement, so the exceptions file must write two rows for it. The "=cmd"
  // reason has to be marked as a formula there, while the difference "-12.30" is a number and
  // stays bare.
  visa.failures = {Failure{"check", "running_balance", "FAIL", "mismatch", std::nullopt, "-12.30"},
                   Failure{"finding", "coverage", "FAIL", "=cmd", "c1", std::nullopt}};
  // This period lies wholly in April; it reaches March only through its gap from 29 February to 1
  // April. It therefore adds a missing period to March but is not one of its two statements, and
  // its account does not appear as unexpected.
  StatementRecord card = statement("run2/s1", "BMO", "Mastercard", "3333", "2024-04-01", "2024-04-30", false);
  card.disposition = "PASS";
  card.chain_status = "FAIL";
  card.chain_reason = "period_gap";
  card.gap = Gap{"2024-02-29", "2024-04-01"};
  card.events = {Event{"bulk_export", "2024-05-02T08:00:00", "xlsx", "ben", std::nullopt}};
  // Copied after the chequing record is complete, so it brings the same events, uncoded rows and
  // books check. If set_aside were ignored, the statement, coding and books counts would all rise.
  StatementRecord duplicate = chequing;
  duplicate.record_id = "run3/s1";
  duplicate.set_aside = SetAside{"ana", "2024-04-03T09:00:00", "uploaded twice"};
  const std::vector<StatementRecord> records = {chequing, visa, card, duplicate};
  // The first two accounts are linked by the keys of real records. The third has no key, so it is
  // reported as not linked instead of not received: 3 expected is 2 received, 0 not received and 1
  // not linked.
  const std::vector<ExpectedAccount> expected = {
      ExpectedAccount{.id = "ea_1", .label = "Chequing", .account_key = chequing.account.key()},
      ExpectedAccount{.id = "ea_2", .label = "Visa", .account_key = visa.account.key()},
      ExpectedAccount{.id = "ea_3", .label = "Savings"},
  };
  const Readiness r = month_readiness("client-7", "2024-03", records,
                                      {document("d1", "PASS", "2024-03-05", 0), document("d2", "FAILED", "2024-03-06", 2)},
                                      expected);
  // The entries give the reason as null, as text and not at all; null and absent must both end as
  // an empty cell. The extra expected_at_lock key must not reach the file.
  const std::vector<Json> log = {
      Json{{"action", "lock"}, {"by", "ana"}, {"at", "2024-04-05T09:00:00"}, {"reason", nullptr}},
      Json{{"action", "reopen"}, {"by", "ben"}, {"at", "2024-04-06T10:00:00"}, {"reason", "late statement, Visa"},
           {"expected_at_lock", Json::array()}},
      Json{{"action", "lock"}, {"by", "ana"}, {"at", "2024-04-07T08:00:00"}},
  };
  return March{records, r, log};
}

// Used twice: as the expected result of sentence() and as the second paragraph of the readiness
// text, so the two cannot drift apart.
constexpr const char* kMarchSentence =
    "Not ready to close: 2 of 3 expected accounts received, 1 of 2 statements reconciled, 1 missing periods found by "
    "the chain, 1 of 2 documents reconciled or with nothing to check against, 2 duplicate flags, 3 rows without a "
    "confirmed head, 1 of 1 reconciled statements exported or posted. Receipt matching is not measured yet. Books "
    "check recorded on 1 of 1 reconciled statements: 1 with nothing to review, 0 items to review, 0 not run or "
    "unreadable.";

TEST(MonthPackFiles, GoldenBytesOfTheFiveFiles) {
  const March m = march();
  // An assertion that stops the test, because a wrong sentence would also break the larger text
  // comparison below and bury the cause.
  ASSERT_EQ(m.r.sentence(), kMarchSentence);
  EXPECT_EQ(m.r.blocking(), 7);
  EXPECT_EQ(readiness_text("Maple & Co", m.r, Json{{"locked", true}, {"by", "ana"}}),
            std::string("Month-end readiness: Maple & Co, 2024-03\r\n"
                        "\r\n") +
                kMarchSentence +
                "\r\n"
                "\r\n"
                "Statements\r\n"
                "  expected accounts: 3\r\n"
                "  accounts received: 2\r\n"
                "  statements: 2, reconciled: 1\r\n"
                "  doesn't reconcile: 1\r\n"
                "  missing periods found by the chain: 1\r\n"
                "  not received: 0\r\n"
                "  from accounts not on the expected list: 0\r\n"
                "  expected accounts not linked to a statement account: 1\r\n"
                "  same period counted more than once: 0\r\n"
                "Documents\r\n"
                "  received: 2, reconciled: 1, nothing to check against: 0, other: 1, duplicate flags: 2\r\n"
                "Coding\r\n"
                "  rows without a confirmed head: 3\r\n"
                "Receipts\r\n"
                "  rows without a matched document: not measured\r\n"
                "Books\r\n"
                "  reconciled statements exported or posted: 1 of 1\r\n"
                "  posted: 1\r\n"
                "  books check recorded on 1 of 1, nothing to review: 1, items to review: 0, not run or unreadable: 0\r\n"
                "\r\n"
                "Locked: yes\r\n"
                "\r\n"
                "Readiness counts results the engine already produced. It does not check any figure again, and a count "
                "marked 'not measured' is not zero.\r\n");
  // The chain row shows the gap's own dates, not those of the statement that revealed it. Totals
  // without an account, such as the 2 duplicate flags, fill only the last column.
  EXPECT_EQ(exceptions_csv(m.r),
            "\xEF\xBB\xBF"
            "exception,account,from,to,disposition,check,status,control,reason,difference or count\r\n"
            "doesn't reconcile,RBC Visa ****2222,16/02/2024,15/03/2024,FAILED,running_balance,FAIL,,mismatch,-12.30\r\n"
            "doesn't reconcile,RBC Visa ****2222,16/02/2024,15/03/2024,FAILED,coverage,FAIL,c1,'=cmd,\r\n"
            "missing period (chain),BMO Mastercard ****3333,29/02/2024,01/04/2024,,chain,FAIL,,period_gap,\r\n"
            "expected account not linked,Savings,,,,,,,,\r\n"
            "documents not reconciled,,,,,,,,,1\r\n"
            "duplicate flags,,,,,,,,,2\r\n"
            "rows without a confirmed head,,,,,,,,,3\r\n");
  // Rows are sorted by account label, not left in record order, and the set-aside copy is absent.
  // The April card is listed because this file takes the records as given and does not filter by
  // month.
  EXPECT_EQ(chain_csv(m.records),
            "\xEF\xBB\xBF"
            "account,period from,period to,statement,chain status,chain reason\r\n"
            "BMO Mastercard ****3333,01/04/2024,30/04/2024,PASS,FAIL,period_gap\r\n"
            "RBC Visa ****2222,16/02/2024,15/03/2024,FAILED,NOT_ASSESSED,\r\n"
            "TD Chequing ****1111,01/03/2024,31/03/2024,PASS,PASS,\r\n");
  // Each event gets its own row, so the Visa statement without events has none. "marked" is yes
  // for the card because it was exported without being reconciled. Event times stay in their
  // stored form, unlike the period dates.
  EXPECT_EQ(books_csv(m.records),
            "\xEF\xBB\xBF"
            "account,period from,period to,event,format,at,posted,marked\r\n"
            "BMO Mastercard ****3333,01/04/2024,30/04/2024,bulk_export,xlsx,2024-05-02T08:00:00,,yes\r\n"
            "TD Chequing ****1111,01/03/2024,31/03/2024,export,qbo,2024-04-03T10:00:00,,no\r\n"
            "TD Chequing ****1111,01/03/2024,31/03/2024,post,qbd,2024-04-04T11:00:00,12,no\r\n");
  // Rows keep the order of the log, since the history of locking and reopening depends on it.
  EXPECT_EQ(lock_csv(m.log),
            "\xEF\xBB\xBF"
            "action,by,at,reason\r\n"
            "lock,ana,2024-04-05T09:00:00,\r\n"
            "reopen,ben,2024-04-06T10:00:00,\"late statement, Visa\"\r\n"
            "lock,ana,2024-04-07T08:00:00,\r\n");
  // An empty log still gives a file with its header, so a reader can tell "no entries" from a file
  // that was not made.
  EXPECT_EQ(lock_csv({}), "\xEF\xBB\xBF" "action,by,at,reason\r\n");
}

TEST(ReadinessText, UnmeasuredCountsAndLockStates) {
  // The expected-account count is left unset and must read "not measured", whereas
  // receipts_unmatched is set to 0 and must print as 0. The pair shows that an unset count and a
  // zero are kept apart.
  Readiness unconfirmed{.client_id = "c", .month = "2024-03"};
  unconfirmed.receipts_unmatched = 0;
  unconfirmed.books = BooksLine{.exported = 3, .reconciled = 3, .checked = 2, .nothing_to_review = 1, .to_review = 1};
  const std::string text = readiness_text("Client", unconfirmed, nullptr);
  EXPECT_NE(text.find("\r\n  expected accounts: not measured\r\n  accounts received: not measured\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("\r\n  rows without a matched document: 0\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n  books check recorded on 2 of 3, nothing to review: 1, items to review: 1, not run or "
                      "unreadable: 0\r\n"),
            std::string::npos);
  EXPECT_EQ(text.substr(0, 3), "Mon");  // no byte-order mark

  // With default values no books check is recorded, and the line says "not run" instead of showing
  // a row of zeros.
  const Readiness plain{.client_id = "c", .month = "2024-03"};
  EXPECT_NE(readiness_text("Client", plain, nullptr).find("\r\n  rows without a matched document: not measured\r\n"),
            std::string::npos);
  EXPECT_NE(readiness_text("Client", plain, nullptr).find("\r\n  books check: not run\r\n"), std::string::npos);
  // This closing note ends the text in each case below, so the lock line can be checked by
  // comparing the end of the text.
  const std::string note =
      "\r\n\r\nReadiness counts results the engine already produced. It does not check any figure again, and a count "
      "marked 'not measured' is not zero.\r\n";
  // A null or empty state prints no lock line at all. Any other state prints one: true gives yes,
  // false or an absent key gives no, and a key present with null gives "could not be checked". An
  // absent key and a null value must therefore not be treated alike.
  const struct {
    const char* name;
    Json lock;
    const char* tail;
  } cases[] = {
      {"no state", nullptr, "\r\n  books check: not run"},
      {"an empty state", Json::object(), "\r\n  books check: not run"},
      {"locked", {{"locked", true}}, "\r\n  books check: not run\r\n\r\nLocked: yes"},
      {"reopened", {{"locked", false}, {"log", Json::array()}}, "\r\n  books check: not run\r\n\r\nLocked: no"},
      {"no lock key", {{"assignee", "ana"}}, "\r\n  books check: not run\r\n\r\nLocked: no"},
      // A state that could not be read: the lock is unknown, never "no".
      {"lock not read", {{"locked", nullptr}}, "\r\n  books check: not run\r\n\r\nLocked: could not be checked"},
  };
  for (const auto& c : cases) {
    const std::string got = readiness_text("Client", plain, c.lock);
    const std::string want = std::string(c.tail) + note;
    // Must stop the test when it fails: the sizes are unsigned, so the subtraction below would
    // wrap round to a huge position and substr would throw.
    ASSERT_GE(got.size(), want.size()) << c.name;
    // The expected ending starts at the books line, so a stray lock line between it and the note
    // would be caught too.
    EXPECT_EQ(got.substr(got.size() - want.size()), want) << c.name;
  }
}

TEST(ExceptionsCsv, EntriesWithoutFailuresAndKindsInTheirOrder) {
  Readiness r{.client_id = "c", .month = "2024-03"};
  r.statements.expected = 1;
  r.statements.received = 0;
  // No failures are listed, yet the statement must still appear: it gets one row with the check
  // columns blank. Its unset start date becomes an empty cell, and the comma in the label forces
  // quotes.
  r.statements.not_reconciled = {NotReconciled{"run1/s1", "run1", "s1", "Card, business", std::nullopt, "2024-03-31",
                                               "UNIDENTIFIED", {}}};
  // Filled in a different order from the expected rows, which run not received, unexpected,
  // repeated. The order comes from the writer and not from the order of assignment.
  r.statements.repeated = {"Chequing"};
  r.statements.unexpected = {"Loan"};
  r.statements.not_received = {"Savings"};
  // A count of zero is not an exception, so no row for documents is expected.
  r.documents.other = 0;
  EXPECT_EQ(exceptions_csv(r),
            "\xEF\xBB\xBF"
            "exception,account,from,to,disposition,check,status,control,reason,difference or count\r\n"
            "doesn't reconcile,\"Card, business\",,31/03/2024,UNIDENTIFIED,,,,,\r\n"
            "not received,Savings,,,,,,,,\r\n"
            "not on the expected list,Loan,,,,,,,,\r\n"
            "same period counted twice,Chequing,,,,,,,,\r\n");
  // Counts that were not measured add no rows either, leaving only the header.
  EXPECT_EQ(exceptions_csv(Readiness{.client_id = "c", .month = "2024-03"}),
            "\xEF\xBB\xBF"
            "exception,account,from,to,disposition,check,status,control,reason,difference or count\r\n");
}

TEST(ChainAndEventsFiles, CountedRecordsByLabelThenPeriodStart) {
  StatementRecord b = statement("run1/s1", "B", "Card", "1", "2024-01-01", "2024-01-31", true);
  // These events must keep their order within the statement, export, post, then bulk_export, while
  // the statements themselves are sorted.
  b.events = {Event{"export", "t1", "csv", std::nullopt, std::nullopt}, Event{"post", "t2", "qbd", std::nullopt, 4},
              Event{"bulk_export", "t3", "xlsx", std::nullopt, std::nullopt}};
  StatementRecord a_late = statement("run1/s2", "A", "Card", "2", "2024-02-01", "2024-02-29", true);
  // With no period start, this record must sort ahead of the same account's February statement,
  // and its first date cell stays empty.
  StatementRecord a_no_start = statement("run1/s3", "A", "Card", "2", nullptr, "2024-01-31", false);
  a_no_start.events = {Event{"export", "t4", "qbo", std::nullopt, std::nullopt}};
  StatementRecord a_aside = statement("run1/s4", "A", "Card", "2", "2024-01-01", "2024-01-31", true);
  // Given an event of its own so that leaving out set-aside records is tested in the books file as
  // well; "t5" must not appear there.
  a_aside.events = {Event{"export", "t5", "qbo", std::nullopt, std::nullopt}};
  a_aside.set_aside = SetAside{"ana", "t", "wrong client"};
  // The input order differs from both expected outputs, so a writer that failed to sort by label
  // and then by start would be noticed.
  const std::vector<StatementRecord> records = {b, a_late, a_aside, a_no_start};
  EXPECT_EQ(chain_csv(records),
            "\xEF\xBB\xBF"
            "account,period from,period to,statement,chain status,chain reason\r\n"
            "A Card ****2,,31/01/2024,FAILED,,\r\n"
            "A Card ****2,01/02/2024,29/02/2024,PASS,,\r\n"
            "B Card ****1,01/01/2024,31/01/2024,PASS,,\r\n");
  // A's export is marked because that statement is not reconciled, while all three of B's events
  // are unmarked because B is. A's February statement appears in the chain file but not here,
  // having no events.
  EXPECT_EQ(books_csv(records),
            "\xEF\xBB\xBF"
            "account,period from,period to,event,format,at,posted,marked\r\n"
            "A Card ****2,,31/01/2024,export,qbo,t4,,yes\r\n"
            "B Card ****1,01/01/2024,31/01/2024,export,csv,t1,,no\r\n"
            "B Card ****1,01/01/2024,31/01/2024,post,qbd,t2,4,no\r\n"
            "B Card ****1,01/01/2024,31/01/2024,bulk_export,xlsx,t3,,no\r\n");
}

}  // namespace
}  // namespace cw::readiness
