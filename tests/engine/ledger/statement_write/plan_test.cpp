/*
 * Checks how a statement, a ledger read and a request become a write plan. The first test pins the
 * items and token of a clean write and shows that its dry run yields the same. The table then
 * starts from that clean input, lets a case change one or more parts of it, and compares the
 * problems in order and the rows still planned. Problems of the statement as a whole come before
 * those of single rows, and many of them leave the rows planned while still making the plan
 * unwritable.
 */
#include "engine/ledger/statement_write/plan.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/ledger/statement_write/write_fixture.h"

namespace cw::statement_write {
namespace {

using namespace testing;

// A dry run that passes: the rows are coded, a non-taxable code is named and the account is marked
// before the period. It carries no confirmation, so a case that turns on `writing` has to add one.
WriteRequest clean_request(const Statement& statement) {
  WriteRequest request{.codes = coded(statement), .options = WriteOptions{"Exempt"}, .marking = marked()};
  return request;
}

// Fixes the first two arguments and the lists, so the tokens of two calls differ only through the
// statement, the account, the ledger read and the request.
WritePlan plan(const Statement& statement, const std::optional<LedgerAccount>& read, const WriteRequest& request,
               std::string_view account_id = "BANK1") {
  return plan_statement_write("c1", "R", statement, account_id, write_lists(), read, request);
}

// Puts the name in quotes, which keeps blanks visible: 'Exempt ' and 'Exempt' are different texts.
std::vector<std::string> shown(const std::vector<Problem>& problems) {
  std::vector<std::string> texts;
  for (const Problem& p : problems) texts.push_back(p.source + " " + p.reason + (p.name ? " '" + *p.name + "'" : ""));
  return texts;
}

TEST(PlanStatementWrite, ACleanWriteAndItsDryRunAgree) {
  const Statement statement = march();
  WriteRequest writing = clean_request(statement);
  writing.writing = true;
  // A write needs an owner's confirmation. Neither this nor the `writing` flag enters the token,
  // which is why the dry run further down can match it.
  writing.confirmation = Confirmation{"owner-1", "owner"};
  const WritePlan written = plan(statement, clean_ledger(), writing);
  EXPECT_EQ(shown(written.problems), std::vector<std::string>{});
  ASSERT_EQ(written.items.size(), 3u);
  EXPECT_TRUE(written.writable());
  EXPECT_EQ(written.token.size(), 24u);
  // The token is 24 lowercase hex digits; `npos` means that no other character was found.
  EXPECT_EQ(written.token.find_first_not_of("0123456789abcdef"), std::string::npos);

  const WritePlan dry = plan(statement, clean_ledger(), clean_request(statement));
  EXPECT_EQ(dry.items, written.items);
  EXPECT_EQ(dry.token, written.token);

  const Planned& deposit = written.items[0];
  EXPECT_EQ(deposit.item_key, "stmt|R|document_1|1");
  EXPECT_EQ(deposit.document_ref, "1");
  EXPECT_EQ(deposit.kind, "receive");
  EXPECT_EQ(deposit.vendor_name, "");
  EXPECT_FALSE(deposit.vendor_id.has_value());
  EXPECT_EQ(deposit.number, "");
  EXPECT_EQ(deposit.total.plain(), "200.00");
  // The memo is derived from the item key, so the same row of the same statement gets the same
  // memo in a later plan.
  EXPECT_EQ(deposit.memo, "Sheafwright " + publish::reference("stmt|R|document_1|1"));
  EXPECT_FALSE(deposit.marked);
  EXPECT_EQ(deposit.payment_account_id, "BANK1");
  EXPECT_EQ(deposit.payment_kind, "bank");
  ASSERT_EQ(deposit.lines.size(), 1u);
  // The line joins several sources: the head "Office Supplies" resolves to EXP1 and its number
  // 6100, the code "Exempt" to T0, and the amount and text come from the row.
  EXPECT_EQ(deposit.lines[0], (publish::Line{"EXP1", "Office Supplies", money("200.00"), "DEPOSIT", "T0", "6100"}));
  EXPECT_EQ(written.items[1].kind, "spend");
  // Totals carry no sign. The direction is in the kind, so a debit of 50.00 is a spend of 50.00.
  EXPECT_EQ(written.items[1].total.plain(), "50.00");

  // Every part of the write enters the token.
  WriteRequest later_marking = clean_request(statement);
  // Marked on 21 instead of 20 February. Both dates are early enough for a March statement, but
  // the token changes all the same.
  later_marking.marking = marked("BANK1", "2025-02-21");
  for (const std::string& other : {
           plan_statement_write("c2", "R", statement, "BANK1", write_lists(), clean_ledger(), clean_request(statement)).token,
           plan_statement_write("c1", "R2", statement, "BANK1", write_lists(), clean_ledger(), clean_request(statement)).token,
           plan(statement, clean_ledger(), later_marking).token}) {
    EXPECT_EQ(other.size(), 24u);
    EXPECT_NE(other, written.token);
  }
}

// One change to the clean input and its expected plan. `adjust` gets the statement, ledger read,
// request and account id by reference and may replace them whole. `check` looks at further details
// of the plan and may be left out.
struct Case {
  std::string label;
  std::function<void(Statement&, std::optional<LedgerAccount>&, WriteRequest&, std::string&)> adjust;
  std::vector<std::string> problems;
  std::vector<std::string> planned;  // the row indices planned
  std::function<void(const WritePlan&)> check = nullptr;
};

const std::vector<std::string> kAll = {"1", "2", "3"};

std::vector<Case> cases() {
  using S = Statement;
  using L = std::optional<LedgerAccount>;
  using W = WriteRequest;
  using A = std::string;
  // Cases that are not about the ledger often drop the read with `l.reset()`. That costs one known
  // problem, `books_check_did_not_run`, and avoids the extra ones that changed rows would raise in
  // the gate.
  return {
      {"the override: one problem, every row planned", [](S&, L&, W& w, A&) { w.options.override = true; },
       {"statement override_never_writes"}, kAll},
      {"writing without a confirmation",
       [](S&, L&, W& w, A&) { w.writing = true; },
       {"statement owner_confirmation_missing"}, kAll},
      {"writing confirmed by a member",
       [](S&, L&, W& w, A&) {
         w.writing = true;
         // The role decides, not the presence of a confirmation: a member's is refused with a
         // problem other than the one for a missing confirmation.
         w.confirmation = Confirmation{"m-1", "member"};
       },
       {"statement only_an_owner_confirms"}, kAll},
      {"a dry run reads no confirmation",
       [](S&, L&, W& w, A&) { w.confirmation = Confirmation{"m-1", "member"}; }, {}, kAll},
      {"both unsettled counts",
       [](S&, L&, W& w, A&) {
         // The two counts are tested separately, so both problems appear, the one for this write
         // first.
         w.unsettled = 1;
         w.unsettled_elsewhere = 1;
       },
       {"statement write_has_unsettled_item", "statement account_has_unsettled_write"}, kAll},
      {"an inactive account", [](S&, L&, W& w, A& a) { a = "OLD1"; w.marking = marked("OLD1"); },
       {"statement ledger_account_not_found"}, {}},
      {"an account that is no bank or card", [](S&, L&, W& w, A& a) { a = "EXP1"; w.marking = marked("EXP1"); },
       {"statement ledger_account_not_found"}, {}},
      {"a card statement into a bank account",
       [](S& s, L& l, W&, A&) {
         s = card_march();
         // The ledger holds the card's 250.00 owing as -250.00. With the clean 1000.00 the overlap
         // walk would disagree as well and hide that only the account kind is wrong.
         l = clean_ledger("-250.00");
       },
       {"statement ledger_account_kind_differs"}, kAll},
      {"a bank statement into a card account", [](S&, L&, W& w, A& a) { a = "CARD1"; w.marking = marked("CARD1"); },
       {"statement ledger_account_kind_differs"}, kAll},
      {"no kind established: no sign, no kind mismatch, no row",
       [](S& s, L&, W&, A&) { s.document_kind.reset(); },
       {"statement account_type_not_established"}, {},
       [](const WritePlan& p) {
         // Without a kind the sign of the figures is unknown, so nothing is compared and no row is
         // planned. The marking does not depend on the sign and is still reported.
         EXPECT_FALSE(p.gate.books_check.has_value());
         EXPECT_TRUE(p.gate.marking.has_value());
       }},
      {"no ledger read", [](S&, L& l, W&, A&) { l.reset(); }, {"statement books_check_did_not_run"}, kAll,
       [](const WritePlan& p) {
         // The marking comes from the request, so it survives a missing ledger read; the gate's
         // other results need the read and stay empty.
         EXPECT_TRUE(p.gate.marking.has_value());
         EXPECT_FALSE(p.gate.books_check.has_value());
         EXPECT_FALSE(p.gate.overlap.has_value());
         EXPECT_FALSE(p.gate.ledger_end.has_value());
       }},
      {"a ledger read without its currency", [](S&, L& l, W&, A&) { l->currency.reset(); },
       {"statement currency_not_established"}, kAll},
      {"CAD against USD",
       [](S&, L& l, W&, A&) { l->currency = "USD"; },
       // The books check does not compare two currencies either.
       {"statement statement_currency_differs_from_ledger", "statement books_check_did_not_run"}, kAll},
      {"a period from the 15th to the 3rd of the month after next",
       [](S& s, L& l, W& w, A&) {
         // February holds neither the first nor the last day of this period, 15 January to 3
         // March. Testing only the months of the two ends would miss the lock.
         s.period_start = day("2025-01-15");
         s.period_end = day("2025-03-03");
         l.reset();
         w.locked_months = {"2025-02"};
         // The usual marking of 20 February falls inside this longer period and would add a
         // problem of its own.
         w.marking = marked("BANK1", "2025-01-01");
       },
       {"statement statement_month_locked", "statement books_check_did_not_run"}, kAll},
      {"a locked month reached only by a row date",
       [](S& s, L& l, W& w, A&) {
         // The period does not reach April, but row 3 would be booked there, so the months of the
         // row dates count towards the lock too.
         s.rows.edit()[2].date = day("2025-04-02");
         l.reset();
         w.locked_months = {"2025-04"};
       },
       {"statement statement_month_locked", "statement books_check_did_not_run"}, kAll},
      {"no period", [](S& s, L&, W&, A&) { s.period_end.reset(); }, {"statement statement_period_not_read"}, kAll,
       [](const WritePlan& p) { EXPECT_FALSE(p.gate.books_check.has_value()); }},
      {"a marking of another account", [](S&, L&, W& w, A&) { w.marking = marked("CARD1"); },
       {"statement account_not_import_managed"}, kAll},
      {"no marking", [](S&, L&, W& w, A&) { w.marking.reset(); }, {"statement account_not_import_managed"}, kAll},
      {"a marking the day before the period", [](S&, L&, W& w, A&) { w.marking = marked("BANK1", "2025-02-28"); },
       {"statement import_managed_marked_after_period"}, kAll},
      {"a marking two days before the period", [](S&, L&, W& w, A&) { w.marking = marked("BANK1", "2025-02-27"); },
       {}, kAll},
      {"no rows", [](S& s, L&, W&, A&) { s.rows.edit().clear(); }, {"statement statement_has_no_rows"}, {}},
      {"no tax code named", [](S&, L&, W& w, A&) { w.options.no_tax_code.reset(); },
       {"statement non_taxable_code_not_named"}, {}},
      {"a tax code name with a trailing blank", [](S&, L&, W& w, A&) { w.options.no_tax_code = "Exempt "; },
       {"statement tax_code_not_in_ledger 'Exempt '"}, {}},
      {"a tax code whose rate was not read", [](S&, L&, W& w, A&) { w.options.no_tax_code = "Unread"; },
       {"statement tax_code_is_taxable 'Unread'"}, kAll},
      {"a code taxable on purchases and sales", [](S&, L&, W& w, A&) { w.options.no_tax_code = "GST"; },
       {"statement tax_code_is_taxable 'GST'", "statement tax_code_is_taxable_on_money_in 'GST'"}, kAll},
      {"money out only: the sales side is not tested",
       [](S& s, L& l, W& w, A&) {
         std::vector<Row>& rows = s.rows.edit();
         // Row 1 is the only money in. Once it is gone, the unread sales side of "Purchases only"
         // no longer matters and the code passes.
         rows.erase(rows.begin());
         l.reset();
         w.options.no_tax_code = "Purchases only";
       },
       {"statement books_check_did_not_run"}, {"2", "3"}},
      {"money in from a refused row still tests the sales side",
       [](S&, L& l, W& w, A&) {
         l.reset();
         w.options.no_tax_code = "Purchases only";
         // Row 1 loses its code and is not planned, but it is still money in on the statement, so
         // the sales side of the tax code is tested.
         w.codes.erase(1);
       },
       {"statement books_check_did_not_run", "statement tax_code_is_taxable_on_money_in 'Purchases only'",
        "document_1#1 row_not_coded"},
       {"2", "3"}},
      {"a blank contact", [](S&, L&, W& w, A&) { w.needs_contact = true; w.options.contact = "  "; },
       {"statement contact_not_named"}, kAll},
      {"a new contact",
       [](S&, L&, W& w, A&) {
         w.needs_contact = true;
         // The blanks around a contact name are trimmed before the lookup. A tax code name is not
         // trimmed, as the case "Exempt " shows.
         w.options.contact = " New Co ";
       },
       {"statement new_contact_to_create 'New Co'"}, kAll,
       [](const WritePlan& p) { EXPECT_EQ(p.new_contacts, std::vector<std::string>{"New Co"}); }},
      {"an ambiguous contact",
       [](S&, L&, W& w, A&) {
         w.needs_contact = true;
         // The lists hold two vendors called Twin, V2 and V3, and the plan does not pick one of
         // them.
         w.options.contact = "Twin";
       },
       {"statement contact_name_ambiguous 'Twin'"}, kAll},
      {"a stale contact choice",
       [](S&, L&, W& w, A&) {
         w.needs_contact = true;
         w.options.contact = "Bank";
         // The mapping takes precedence over the name. "Bank" alone would find V1, but the mapped
         // id V404 is not in the lists and there is no fallback to the name.
         w.contact_mapping = publish::VendorMapping{{"Bank", "V404"}};
       },
       {"statement contact_mapping_not_in_ledger 'Bank'"}, kAll},
      {"a contact found",
       [](S&, L&, W& w, A&) {
         w.needs_contact = true;
         w.options.contact = "Bank";
       },
       {}, kAll,
       [](const WritePlan& p) {
         EXPECT_EQ(p.items[0].vendor_id, "V1");
         EXPECT_EQ(p.items[0].vendor_name, "Bank");
         EXPECT_EQ(p.token.size(), 24u);
       }},
      {"a contact given where none is needed", [](S&, L&, W& w, A&) { w.options.contact = "Nobody"; }, {}, kAll,
       [](const WritePlan& p) { EXPECT_EQ(p.items[0].vendor_name, ""); }},
      {"a row without a date",
       [](S& s, L&, W&, A&) { s.rows.edit()[1].date.reset(); },
       // The books check holds an undated row as a pattern it cannot compare.
       {"statement books_check_has_items_to_review", "document_1#2 row_date_not_read"}, {"1", "3"}},
      {"a row with a head and a tax code",
       [](S&, L&, W& w, A&) { w.codes[2] = RowCode{"Nowhere", "GST"}; },
       {"document_1#2 row_tax_coded"}, {"1", "3"}},
      {"a row of 12.345 and one of 0.00",
       [](S& s, L& l, W&, A&) {
         // Three rows, three outcomes: 200.00 is planned, 12.345 has a part below one cent, and
         // 0.00 moves no money.
         s.rows.edit()[1].amount = money("12.345");
         s.rows.edit()[2].amount = money("0.00");
         l.reset();
       },
       {"statement books_check_did_not_run", "document_1#2 value_finer_than_a_cent", "document_1#3 row_amount_zero"},
       {"1"}},
      {"a row of 12.500",
       [](S& s, L& l, W&, A&) {
         // Three decimals are accepted when the third is zero, because the value is still whole
         // cents. The planned line keeps the text 12.500 and is not rounded to 12.50.
         s.rows.edit()[1].amount = money("12.500");
         l.reset();
       },
       {"statement books_check_did_not_run"}, kAll,
       [](const WritePlan& p) { EXPECT_EQ(p.items[1].lines[0].amount.plain(), "12.500"); }},
      {"a head the chart no longer holds",
       [](S&, L&, W& w, A&) { w.names = std::map<std::string, std::string>{{"Meals", "Travel:Meals"}}; },
       {"document_1#1 row_head_not_in_chart 'Office Supplies'", "document_1#2 row_head_not_in_chart 'Office Supplies'",
        "document_1#3 row_head_not_in_chart 'Office Supplies'"},
       {}},
      {"a head named through the chart",
       [](S&, L&, W& w, A&) {
         w.codes = coded(march(), "Meals");
         // "Meals" alone fits both M1 and M2. The chart turns it into the full name Travel:Meals,
         // which only M1 has.
         w.names = std::map<std::string, std::string>{{"Meals", "Travel:Meals"}};
       },
       {}, kAll, [](const WritePlan& p) { EXPECT_EQ(p.items[0].lines[0].account_id, "M1"); }},
      {"an ambiguous account and one not in the ledger",
       [](S&, L&, W& w, A&) {
         w.codes[1] = RowCode{"Meals"};
         w.codes[2] = RowCode{"Nowhere"};
         // A head of blanks counts as no code at all, not as an account that is missing from the
         // ledger.
         w.codes[3] = RowCode{"  "};
       },
       {"document_1#1 row_account_name_ambiguous 'Meals'", "document_1#2 row_account_not_in_ledger 'Nowhere'",
        "document_1#3 row_not_coded"},
       {}},
      {"a card charge spends and a payment receives",
       [](S& s, L& l, W& w, A& a) {
         s = card_march();
         l = clean_ledger("-250.00");
         a = "CARD1";
         // The marking has to move with the account, since one for BANK1 does not cover CARD1.
         w.marking = marked("CARD1");
       },
       {}, kAll,
       [](const WritePlan& p) {
         EXPECT_EQ(p.items[0].kind, "spend");  // a card's credit row is a charge
         EXPECT_EQ(p.items[1].kind, "receive");
         EXPECT_EQ(p.items[1].total.plain(), "50.00");
         EXPECT_EQ(p.items[1].lines[0].amount.plain(), "50.00");
         EXPECT_EQ(p.items[0].payment_kind, "credit_card");
       }},
      {"rows 7 and 3 already written",
       [](S& s, L& l, W& w, A&) {
         // Indexes with gaps show that rows are found by their index and not by their position.
         s.rows.edit()[0].index = 3;
         s.rows.edit()[1].index = 5;
         s.rows.edit()[2].index = 7;
         // The codes were built for indexes 1 to 3 before the case ran, so they have to be built
         // again for 3, 5 and 7.
         w.codes = coded(s);
         // Rows 3 and 7 are already in the ledger: 1000.00 + 200.00 - 30.00 = 1170.00. Row 5, the
         // 50.00 out, is the one still to write.
         l = ledger({txn("Deposit:203", "2025-03-05", "200.00"), txn("Cheque:207", "2025-03-30", "-30.00")},
                    money("1170.00"), money("1000.00"));
         // The new read replaces the one from `clean_ledger`, and with it the currency, without
         // which the plan reports a problem.
         l->currency = "CAD";
         w.written = Written{{7, "207"}, {3, "203"}};
       },
       {}, {"3", "5", "7"},
       [](const WritePlan& p) {
         // The written rows come back in ascending order. They also stay among the items, so the
         // plan lists all three rows and not just the one that remains.
         EXPECT_EQ(p.written, (std::vector<std::int64_t>{3, 7}));
         EXPECT_EQ(p.items[0].item_key, "stmt|R|document_1|3");
         EXPECT_EQ(p.items[2].item_key, "stmt|R|document_1|7");
         EXPECT_EQ(p.token.size(), 24u);
       }},
      {"a repeated problem listed once",
       [](S& s, L& l, W& w, A&) {
         // Rows 2 and 3 now share index 2 and neither has a code. Both give the same source and
         // reason, and the plan lists that problem once.
         s.rows.edit()[2].index = 2;
         w.codes.clear();
         w.codes[1] = RowCode{"Office Supplies"};
         l.reset();
       },
       {"statement books_check_did_not_run", "document_1#2 row_not_coded"}, {"1"}},
  };
}

// Builds the clean input anew for each case, so no change carries over. The request is made before
// `adjust` runs, and a case that renumbers rows has to renew the codes itself.
TEST(PlanStatementWrite, EdgeCases) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.label);
    Statement statement = march();
    std::optional<LedgerAccount> read = clean_ledger();
    WriteRequest request = clean_request(statement);
    std::string account_id = "BANK1";
    c.adjust(statement, read, request, account_id);
    const WritePlan result = plan(statement, read, request, account_id);
    EXPECT_EQ(shown(result.problems), c.problems);
    std::vector<std::string> planned;
    for (const Planned& item : result.items) planned.push_back(item.document_ref);
    EXPECT_EQ(planned, c.planned);
    // A token exists exactly when the plan is writable, so a plan with a problem or without items
    // offers none.
    EXPECT_EQ(result.token.empty(), !result.writable());
    // The checks read items by position, so they run only when the expected rows were planned;
    // otherwise they could read past the end of the list.
    if (c.check && planned == c.planned) c.check(result);
  }
}

}  // namespace
}  // namespace cw::statement_write
