/*
 * Checks what is gathered for matching: statement rows from the client's stored runs on one side,
 * receipts from its documents batches on the other. One large test stores a run or document for
 * each reason to keep or drop something, gathers once, and then judges the result in a table of
 * named cases. The smaller tests pin the readers of amounts, dates and row months, and what
 * happens when a stored result is no run. Rows come from the run store, but months that cannot be
 * measured are known only through the workspace, so its harvest has to come before runs are
 * deleted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/binderquill/kept_files.h"
#include "app/service/http_error.h"
#include "tests/app/binderquill/matching_fixture.h"

namespace cw::binderquill_test {
namespace {

using binderquill::DocView;
using binderquill::NoSuchRow;
using binderquill::RowMonth;
using binderquill::RowView;

// The result text with each statement's member changed.
std::string with_statement_member(const std::string& result, const Json::json_pointer& member, const Json& value) {
  Json data = parse_json(result);
  // The pointer can reach a nested member, such as the masked label inside the identity, and every
  // statement of the result gets the same value.
  for (Json& statement : data["statements"]) statement[member] = value;
  return dumps(data);
}

// The order is kept, so comparing the keys checks the sorting as well as the selection.
std::vector<std::string> keys_of(const std::vector<DocView>& docs) {
  std::vector<std::string> keys;
  for (const DocView& doc : docs) keys.push_back(doc.receipt.key);
  return keys;
}

// The pointer leads into the given vector and is valid only as long as that is; it is null when no
// document has the key.
const DocView* doc_of(const std::vector<DocView>& docs, const std::string& key) {
  const auto found = std::find_if(docs.begin(), docs.end(), [&](const DocView& d) { return d.receipt.key == key; });
  return found == docs.end() ? nullptr : &*found;
}

// One client with every kind of statement and document the gathering meets.
TEST_F(MatchingTest, RowsAndReceiptsOfOneClient) {
  const std::string other = clients_.create("local", "Other Client").id;
  // The order in which the runs are stored matters: newest first has to give visa, stars, failed,
  // business, with the aside and gone runs dropping out between them.
  const RunMeta business = stored_run(matching_kit::td_business_result(), client_);
  const RunMeta failed = stored_run(with_statement_member(matching_kit::td_business_result(), Json::json_pointer("/disposition"), "FAILED"),
                                    client_);
  const RunMeta aside = stored_run(matching_kit::td_business_result(), client_);
  const RunMeta gone = stored_run(matching_kit::td_visa_result(), client_);
  const RunMeta aside_gone = stored_run(matching_kit::td_business_result(), client_);
  const RunMeta stars = stored_run(with_statement_member(matching_kit::td_visa_result(), Json::json_pointer("/identity/account_label_masked"), "****"),
                                   client_);
  const RunMeta visa = stored_run(matching_kit::td_visa_result(), client_);
  (void)stored_run(matching_kit::td_visa_result(), other);
  // All runs must be stored by now and none deleted yet, because the records set aside below and
  // the month of the gone run come from this harvest.
  workspace_.harvest_for(who_);
  // A person set one statement aside in month-end; the retention sweep took another run.
  Json periods = workspace_.periods("local", client_);
  for (Json& record : periods["statements"])
    if (record["run_id"] == aside.run_id || record["run_id"] == aside_gone.run_id)
      record["set_aside"] = readiness::SetAside{.by = "local", .at = "2026-03-14T09:00:00-04:00", .reason = "dup"}.to_json();
  workspace_.save_periods("local", client_, periods);
  fs::remove_all(runs_.root() / gone.run_id);
  // This run is both set aside and deleted. Its month must not become unmeasured, since a
  // statement set aside no longer needs its rows.
  fs::remove_all(runs_.root() / aside_gone.run_id);

  const Json duplicate = [] {
    Json document = invoice("document_6", "70.15", "2024-03-10");
    document["records"][0]["duplicates"] = Json::array({wire::duplicate_pair({"document_1"})});
    return document;
  }();
  // Built like document_6 with the same kind of flag but never settled, so the two together show
  // that the settlement, not the flag, removes a receipt.
  Json open_flag = invoice("document_10", "71.15", "2024-03-10");
  open_flag["records"][0]["duplicates"] = Json::array({wire::duplicate_pair({"document_1"})});
  // Of these ten documents four are kept: 1, 7, 9 and 10. The others drop out as a paystub (2),
  // two records (3), split (4), merged (5), a settled duplicate (6) and not a cost without being a
  // credit note (8).
  const RunMeta older = stored_batch(
      wire::batch({invoice("document_1", "-45.00", "2024-03-15T10:30:00", {},
                           {wire::value("card_end_digits", "3456", false, false)}),
                   wire::document("document_2", "paystub", "PASS",
                                  {wire::record({wire::money("total", "10.00"), wire::value("date", "2024-03-01")})}),
                   wire::document("document_3", "invoice", "PASS",
                                  {wire::record({wire::money("total", "12.00")}),
                                   wire::record({wire::money("total", "13.00")}, {}, {}, {}, 1)}),
                   invoice("document_4", "20.00", "2024-03-02"), invoice("document_5", "21.00", "2024-03-02"), duplicate,
                   invoice("document_7", "17.89", "2024-02-25", {"credit_note", "not_a_cost"}),
                   invoice("document_8", "5.00", "2024-02-25", {"not_a_cost"}),
                   invoice("document_9", "abc", "15/03/2024", {}, {wire::value("card_end_digits", "56")}, "FAILED"),
                   open_flag}),
      {"one.pdf", "pay.pdf", "two.pdf", "split.pdf", "merged.jpg", "dup.pdf", "credit.pdf", "gift.pdf", "failed.pdf"},
      client_);
  // This has to come before the settlement, which loads the stored books and adds to them; the
  // other way round this save would write them without it.
  batches_.save_extra(older, "books",
                      dumps(Json{{"split", {{"document_4", {{"batch_id", "x"}}}}},
                                 {"merged", {{"document_5", {{"batch_id", "y"}}}}}}));
  // The settlement lists the ids of the flags the document has now, and these are worked out with
  // the batch's id, so the batch must exist first.
  settle_duplicate(older, duplicate);
  // It uses the ref document_1 a second time, so receipts can be told apart only by keys that
  // carry the batch id. It also has no file names, which the last case needs.
  const RunMeta newer = stored_batch(wire::batch({invoice("document_1", "23.45", "2024-02-28")}), {}, client_);
  binderquill::SupplierBook book;
  book.suppliers.set("sp_aaaaaaaaaaaa", Json{{"id", "sp_aaaaaaaaaaaa"}, {"name", "Harbour Office Supply"}});
  // The book is only handed to the gathering and never saved; an assignment is found by batch id
  // and document ref.
  book.assignments.set(older.run_id + "/document_1", Json{{"supplier_id", "sp_aaaaaaaaaaaa"}});

  const binderquill::ClientRows gathered = books_.rows(who_, client_);
  const std::vector<DocView> docs = books_.receipts(who_, client_, book);
  const auto rows_of = [&](const RunMeta& meta) {
    std::vector<RowView> rows;
    for (const RowView& row : gathered.rows)
      if (row.run_id == meta.run_id) rows.push_back(row);
    return rows;
  };
  const std::vector<RowView> visa_rows = rows_of(visa);
  const std::vector<RowView> business_rows = rows_of(business);
  // The cases below take the first row of both lists, so an empty one has to stop the test here.
  ASSERT_FALSE(visa_rows.empty());
  ASSERT_FALSE(business_rows.empty());
  const std::string d1 = older.run_id + "/document_1";

  // Each check is a function that runs in the loop at the end, so one failing case is reported by
  // name and the rest still run.
  struct Case {
    std::string name;
    std::function<bool()> holds;
  };
  const std::vector<Case> cases = {
      {"runs newest first, statements and rows in printed order",
       [&] {
         std::vector<std::string> runs;
         // A run is added only when it differs from the one before, so rows of a run that were not
         // together would list it twice and fail the comparison.
         for (const RowView& row : gathered.rows)
           if (runs.empty() || runs.back() != row.run_id) runs.push_back(row.run_id);
         const std::string first_key = visa.run_id + "/" + visa_rows.front().statement + "/";
         return runs == std::vector<std::string>{visa.run_id, stars.run_id, failed.run_id, business.run_id} &&
                visa_rows.front().row.key.starts_with(first_key) &&
                std::is_sorted(visa_rows.begin(), visa_rows.end(), [](const RowView& a, const RowView& b) {
                  // The last part of the key is compared as a number, because as text "10" would
                  // sort before "2".
                  return std::stoi(a.row.key.substr(a.row.key.rfind('/') + 1)) <
                         std::stoi(b.row.key.substr(b.row.key.rfind('/') + 1));
                });
       }},
      {"the other client's run gives nothing", [&] { return gathered.rows.size() == 2 * visa_rows.size() + 2 * business_rows.size(); }},
      {"an unreconciled statement still gives its rows", [&] { return rows_of(failed).size() == business_rows.size(); }},
      {"a set-aside statement gives no rows and its month stays measured, its run kept or gone",
       [&] { return rows_of(aside).empty() && !gathered.unkept.contains("2024-07"); }},
      {"a run gone from the store: no rows, its month not measured",
       [&] { return rows_of(gone).empty() && gathered.unkept == std::set<std::string>{"2024-03"}; }},
      {"a card tail from the masked account",
       [&] {
         return std::all_of(visa_rows.begin(), visa_rows.end(),
                            [](const RowView& r) { return r.row.card_tail == "56"; });
       }},
      {"asterisks only give no tail",
       [&] {
         const std::vector<RowView> rows = rows_of(stars);
         // The check for an empty list is needed because all_of holds for no rows at all.
         return !rows.empty() && std::all_of(rows.begin(), rows.end(), [](const RowView& r) { return !r.row.card_tail; });
       }},
      {"bank rows have no tail, money moves both ways",
       [&] {
         return std::all_of(business_rows.begin(), business_rows.end(),
                            [](const RowView& r) { return !r.row.card_tail && r.row.direction; }) &&
                std::any_of(business_rows.begin(), business_rows.end(),
                            [](const RowView& r) { return r.row.direction == matching::Direction::kIn; });
       }},
      {"a row's month, label and unsigned amount",
       [&] {
         // The amount carries no sign, as the direction tells money in from money out.
         const RowView& r = business_rows.front();
         return r.month == "2024-07" && r.month == iso_month(*r.row.date) && !r.row.amount.is_negative() &&
                r.description.starts_with("DEPOSIT") && visa_rows.front().account == "td TD Business Travel Visa ****56";
       }},
      {"documents batches newest first; other kinds, two records, split, merged and settled duplicates left out, "
       "an open duplicate flag kept",
       [&] {
         // Inside a batch the receipts keep the order of the documents; sorted as text,
         // document_10 would come before document_7.
         return keys_of(docs) == std::vector<std::string>{newer.run_id + "/document_1", d1,
                                                          older.run_id + "/document_7", older.run_id + "/document_9",
                                                          older.run_id + "/document_10"};
       }},
      {"a credit note flagged not_a_cost is kept as money in",
       [&] { return doc_of(docs, older.run_id + "/document_7")->receipt.direction == matching::Direction::kIn; }},
      {"a receipt's total without sign, date with a time of day, name and supplier",
       [&] {
         // The printed total is -45.00 and the receipt holds 45.00 as money out, so a minus sign
         // alone does not turn a receipt into money in.
         const DocView& d = *doc_of(docs, d1);
         return d.receipt.amount == Decimal::from_text("45.00") && d.receipt.date == *make_date(2024, 3, 15) &&
                d.name == "one.pdf" && d.supplier == "Harbour Office Supply" && d.disposition == "PASS" &&
                d.receipt.direction == matching::Direction::kOut;
       }},
      {"unconfirmed card digits give no tail, confirmed ones do",
       [&] {
         return !doc_of(docs, d1)->receipt.card_tail &&
                doc_of(docs, older.run_id + "/document_9")->receipt.card_tail == "56";
       }},
      {"a failed invoice is still a receipt, its unreadable figures none",
       [&] {
         // The total "abc" and the date "15/03/2024" leave amount and date empty, but the document
         // itself stays in the list.
         const DocView& d = *doc_of(docs, older.run_id + "/document_9");
         return d.disposition == "FAILED" && !d.receipt.amount && !d.receipt.date && !d.supplier;
       }},
      {"a batch that lists no file for the ref gives no name", [&] { return !docs.front().name; }},
  };
  for (const Case& c : cases) EXPECT_TRUE(c.holds()) << c.name;
}

TEST_F(MatchingTest, TheReaders) {
  struct Money {
    Json value;
    std::optional<std::string> amount;
  };
  // Words, NaN, an extreme exponent, empty text and null all give no amount, while a plain JSON
  // number is read. The minus sign survives here, so it is the gathering of receipts that drops
  // it.
  for (const Money& c : std::vector<Money>{{"-45.00", "-45.00"},
                                           {"abc", std::nullopt},
                                           {"NaN", std::nullopt},
                                           {"1E+999999999", std::nullopt},
                                           {"", std::nullopt},
                                           {nullptr, std::nullopt},
                                           {12.5, "12.5"}}) {
    const std::optional<Decimal> read = binderquill::read_money(c.value);
    // The amounts are compared as text so that the printed decimals count: "-45.00" must not come
    // back as "-45".
    EXPECT_EQ(read ? std::optional<std::string>(read->to_string()) : std::nullopt, c.amount) << dumps(c.value);
  }
  struct Day {
    Json value;
    std::optional<Date> day;
  };
  // A time after the day is ignored, and a date with slashes is not guessed at but gives no day.
  for (const Day& c : std::vector<Day>{{"2024-03-15T10:30:00", *make_date(2024, 3, 15)},
                                       {"15/03/2024", std::nullopt},
                                       {"", std::nullopt},
                                       {nullptr, std::nullopt}})
    EXPECT_EQ(binderquill::day_of(c.value), c.day) << dumps(c.value);

  binderquill::SupplierBook book;
  book.suppliers.set("sp_aaaaaaaaaaaa", Json{{"name", "No number"}, {"registration", ""}});
  book.suppliers.set("sp_bbbbbbbbbbbb", Json{{"name", "First"}, {"registration", "123456782RT0001"}});
  book.suppliers.set("sp_cccccccccccc", Json{{"name", "Second"}, {"registration", "123456782RT0001"}});
  // Two suppliers share this number and the one that stands first in the book is taken.
  EXPECT_EQ(binderquill::number_owner(book, "123456782RT0001"), "sp_bbbbbbbbbbbb");
  EXPECT_EQ(binderquill::number_owner(book, "987654321RT0001"), std::nullopt);

  const Json document = wire::document("document_1", "invoice", "PASS",
                                       {wire::record({wire::value("date", "")}),
                                        wire::record({wire::value("date", "2024-03-02")}, {}, {}, {}, 1)});
  // The first record has an empty date, which counts as none, so the search goes on to the second
  // record.
  EXPECT_EQ(binderquill::printed_date(document), "2024-03-02");

  // A dated row, an undated one (its date taken off in the stored result) and a key of no row.
  Json undated = parse_json(matching_kit::td_business_result());
  // This refers into the parsed result, so clearing the date changes what is stored below.
  Json& first = undated["statements"][0]["rows"][0];
  first["txn_date"] = nullptr;
  const RunMeta run = stored_run(dumps(undated), client_);
  const binderquill::ClientRows gathered = books_.rows(who_, client_);
  ASSERT_GE(gathered.rows.size(), 2u);
  EXPECT_FALSE(gathered.rows[0].month);
  EXPECT_FALSE(gathered.rows[0].row.date);
  // A row month has three outcomes that must stay apart: a row with a month, a row without one,
  // and no such row.
  EXPECT_EQ(binderquill::row_month(books_, who_, client_, gathered.rows[0].row.key), RowMonth(std::nullopt));
  EXPECT_EQ(binderquill::row_month(books_, who_, client_, gathered.rows[1].row.key),
            RowMonth(std::optional<std::string>("2024-07")));
  // The run exists but has no row with this number, so the answer is NoSuchRow and not an undated
  // row.
  EXPECT_EQ(binderquill::row_month(books_, who_, client_, run.run_id + "/document_1/999999"), RowMonth(NoSuchRow{}));
}

// A stored result that is not a run result gives no rows; one that is not JSON at
// all reaches the caller.
TEST_F(MatchingTest, AResultThatCannotBeReadAsARun) {
  const RunMeta foreign = stored_run(R"({"schema": "something else"})", client_);
  // The text is valid JSON without being a run, so it is passed over without an error.
  EXPECT_TRUE(books_.rows(who_, client_).rows.empty());
  put_bytes(runs_.root() / foreign.run_id / "result.json", "not json");
  // Only the fact that an error comes out is fixed here, not its type.
  EXPECT_ANY_THROW(books_.rows(who_, client_));
}

}  // namespace
}  // namespace cw::binderquill_test
