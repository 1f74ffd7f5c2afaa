// The inbox's main road on the real engine: a drop of two statements, an invoice, an
// archive and a photo read into one run and one batch, and the duplicate flags a
// second upload of the same files raises. Runs the OCR engines: CTest label "slow".
#include <algorithm>

#include "app/intake/store.h"
#include "app/service/engine_step.h"
#include "tests/app/intake/intake_log.h"
#include "tests/app/service/service_fixture.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_invoice.h"
#include "tests/support/fixture_photo.h"

namespace cw::service_test {
namespace {

// Posts generated statements, an invoice, an archive and a photo to a running service, then checks
// the inbox views, the store and the files on disk against each other. One test carries its state
// from step to step: the ids of the first drop are the partners that the later duplicate checks
// look for, so the drops cannot be reordered. The helpers build the second statement, send a drop,
// and pick one item or its duplicate entries out of a list of views.
Date on(int year, unsigned month, unsigned day) { return *make_date(year, month, day); }

// The month after the kit's statement, opening at its closing balance.
fixture::CardLedger next_month() {
  // The copy carries over every field not set below, so the two statements differ only in period,
  // due date, opening balance and transactions.
  const fixture::CardLedger first = fixture::default_td_visa_ledger();
  fixture::CardLedger next = first;
  next.period_start = on(2024, 2, 15);
  next.period_end = on(2024, 3, 14);
  next.due_date = "April 10, 2024";
  // Computed from the first ledger, not typed in, so the two statements still join up if the kit's
  // amounts change.
  next.opening = fixture::card_totals(first).closing;
  // Replaces the copied rows. All amounts are positive; the payment flag alone sets the 300.00
  // apart from the two purchases, 42.10 and 95.00.
  next.transactions = {
      fixture::CardTransaction{.transacted = on(2024, 2, 16), .posted = on(2024, 2, 17),
                               .description = {"STAPLES 4411 OTTAWA ON"}, .amount = Decimal::from_text("42.10")},
      fixture::CardTransaction{.transacted = on(2024, 2, 20), .posted = on(2024, 2, 20),
                               .description = {"PAYMENT - THANK YOU"}, .amount = Decimal::from_text("300.00"),
                               .payment = true},
      fixture::CardTransaction{.transacted = on(2024, 3, 1), .posted = on(2024, 3, 4),
                               .description = {"ROGERS WIRELESS"}, .amount = Decimal::from_text("95.00")},
  };
  return next;
}

class IntakeUploadRoad : public ServiceFixture {
 protected:
  void SetUp() override { start({}, run_engine); }

  // A part with three values is a file (field, bytes, name); one with two is a plain form field.
  Reply drop(const std::vector<Part>& parts) const {
    return from_result(client().Post("/api/intake", form(parts)));
  }
  // The result refers into the list passed in, so that list must outlive it; a temporary would
  // leave it dangling.
  static const Json& view_of(const Json& items, const std::string& item_id) {
    for (const Json& view : items)
      if (view["item_id"] == item_id) return view;
    // Static, so the reference stays valid after the return. The failure is recorded with
    // ADD_FAILURE because ASSERT macros cannot be used in a function that returns a value.
    static const Json none;
    ADD_FAILURE() << "no view of " << item_id;
    return none;
  }
  // Counts an entry only if the partner is the sole one in it: an entry listing this partner and
  // another is passed over. The kinds keep the order of the view.
  static std::vector<std::string> kinds_naming(const Json& view, const std::string& partner) {
    std::vector<std::string> kinds;
    for (const Json& entry : view["duplicates"])
      if (entry["partners"] == Json::array({partner})) kinds.push_back(entry["key"]);
    return kinds;
  }
};

TEST_F(IntakeUploadRoad, ADropIsReadIntoOneRunAndOneBatchAndDuplicatesAreFlagged) {
  const std::string client_id = service_->clients().create("local", "Maple Plumbing").id;
  const std::string other_client = service_->clients().create("local", "Cedar Roofing").id;
  // These bytes are sent again further down. The same_bytes flag rests on reusing this string and
  // not rendering the statement a second time.
  const std::string march = fixture::to_pdf(fixture::td_visa_statement(fixture::default_td_visa_ledger()));
  const std::string april = fixture::to_pdf(fixture::td_visa_statement(next_month()));
  const std::string invoice = fixture::to_pdf(fixture::invoice(fixture::invoice_ledger()));
  const std::string photo = fixture::to_photo(invoice, {.long_side = 1800});

  testing::IntakeLog log;
  // The archive is only the four signature bytes of a zip and some text. The space after \x04 ends
  // the hex escape; without it the "a" of "archive" would be read as one more hex digit.
  const Reply created = drop({{"files", march, "march.pdf"},
                              {"files", april, "april.pdf"},
                              {"files", invoice, "invoice.pdf"},
                              {"files", "PK\x03\x04 archive", "bundle.zip"},
                              {"files", photo, "page.jpg"},
                              {"client_id", client_id},
                              {"currency", "CAD"}});
  ASSERT_EQ(created.status, 201) << created.body;
  const Json answer = created.json();
  // The refused archive still counts as an item, so five files give five views.
  ASSERT_EQ(answer["items"].size(), 5u);
  // The answer keeps the upload order, which fixes the indexes used from here on: 0 march, 1
  // april, 2 invoice, 3 archive, 4 photo.
  std::vector<std::string> names, ids;
  for (const Json& view : answer["items"]) {
    names.push_back(view["name"]);
    ids.push_back(view["item_id"]);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"march.pdf", "april.pdf", "invoice.pdf", "bundle.zip", "page.jpg"}));
  EXPECT_EQ(answer["items"][3]["status"], "needs_you");
  EXPECT_EQ(answer["items"][3]["reason"]["detail"], "archive_refused");
  const auto lines = log.lines();
  // One line for the whole drop, not one for each file, and its count includes the archive.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "info intake_arrival channel=upload items=5"), 1);

  const Json items = settled_inbox();
  for (const Json& view : items) {
    SCOPED_TRACE(view["name"].get<std::string>());
    if (view["status"] == "needs_you") {
      EXPECT_TRUE(view["reason"].contains("code") && view["reason"].contains("text"));
    }
  }
  // Both statements in one run, in the order the worker claimed them: the store's
  // order of the arrival, oldest first.
  std::vector<std::string> claimed;
  // The claim order need not be the upload order. If the store lists april first, claimed[0] is
  // ids[1], and april is then the one expected as document_1.
  for (const intake::IntakeItem& item : service_->intake_store().arrival("local", answer["arrival_id"].get<std::string>()))
    if (item.item_id == ids[0] || item.item_id == ids[1]) claimed.push_back(item.item_id);
  ASSERT_EQ(claimed.size(), 2u);
  const Json& first = view_of(items, ids[0]);
  const Json& claimed_first = view_of(items, claimed[0]);
  const Json& claimed_second = view_of(items, claimed[1]);
  ASSERT_EQ(claimed_first["run"]["kind"], "runs");
  EXPECT_EQ(claimed_second["run"]["id"], claimed_first["run"]["id"]);
  EXPECT_EQ(claimed_first["run"]["file_id"], "document_1");
  EXPECT_EQ(claimed_second["run"]["file_id"], "document_2");
  const std::string run_id = claimed_first["run"]["id"];
  const fs::path run_dir = settings_.data_dir / "runs" / run_id;
  // Compared as a whole object, so a further key in the file would fail here too.
  EXPECT_EQ(parse_json(read_text(run_dir / "client.json")), Json({{"client_id", client_id}}));
  const auto meta = service_->runs().meta("local", run_id);
  ASSERT_TRUE(meta);
  ASSERT_EQ(meta->files.size(), 2u);
  EXPECT_EQ(meta->files[0].name, claimed_first["name"]);
  EXPECT_EQ(meta->files[1].name, claimed_second["name"]);
  // A run with a client and no codes holds its rows for a person.
  EXPECT_EQ(first["reason"]["code"], "uncoded_rows") << first.dump();

  const Json& invoice_view = view_of(items, ids[2]);
  // The invoice goes to a batch, not a run, and the id names a folder under "documents" where the
  // statements' id names one under "runs".
  ASSERT_EQ(invoice_view["run"]["kind"], "documents");
  EXPECT_EQ(invoice_view["document_kind"], "invoice");
  const std::string batch_id = invoice_view["run"]["id"];
  EXPECT_EQ(parse_json(read_text(settings_.data_dir / "documents" / batch_id / "request.json"))["kind"], "invoice");

  const auto stored_photo = service_->intake_store().read(ids[4]);
  ASSERT_TRUE(stored_photo);
  // The photo arrived as page.jpg but is kept under a fixed name and as PNG.
  EXPECT_EQ(stored_photo->stored_name, "file.png");
  EXPECT_TRUE(stored_photo->decision);
  // The outcome of reading the photo is left open: any status but "reading" passes.
  EXPECT_NE(view_of(items, ids[4])["status"], "reading");

  // The same statement again for the client: paired with the first by account and
  // period and by its bytes, and still held for its codes.
  const Reply again = drop({{"files", march, "march again.pdf"}, {"client_id", client_id}, {"currency", "CAD"}});
  ASSERT_EQ(again.status, 201) << again.body;
  const std::string repeat = again.json()["items"][0]["item_id"];
  // The same invoice twice without a client, and the statement for another client.
  const Reply loose = drop({{"files", invoice, "loose.pdf"}});
  const Reply loose_again = drop({{"files", invoice, "loose again.pdf"}});
  const Reply elsewhere = drop({{"files", march, "march.pdf"}, {"client_id", other_client}, {"currency", "CAD"}});
  // Pointers spare copying the replies. All three statuses are checked before a body is parsed for
  // its id.
  for (const Reply* reply : {&loose, &loose_again, &elsewhere}) ASSERT_EQ(reply->status, 201) << reply->body;
  const std::string loose_id = loose.json()["items"][0]["item_id"];
  const std::string loose_again_id = loose_again.json()["items"][0]["item_id"];
  const std::string elsewhere_id = elsewhere.json()["items"][0]["item_id"];

  // A fresh list is needed, since the earlier one was taken before these drops.
  const Json after = settled_inbox();
  // Checked in both directions: the first item must gain the flag as well, although it had been
  // read before its repeat arrived.
  for (const auto& [id, partner] : {std::pair{ids[0], repeat}, std::pair{repeat, ids[0]}}) {
    const Json& view = view_of(after, id);
    SCOPED_TRACE(view.dump());
    EXPECT_EQ(kinds_naming(view, partner), (std::vector<std::string>{"same_statement", "same_bytes"}));
    // Rows that wait for a person outrank the duplicate flags: the status stays needs_you, while
    // the loose invoices below, also flagged, become "duplicate".
    EXPECT_EQ(view["status"], "needs_you");
    EXPECT_EQ(view["reason"]["code"], "uncoded_rows");
    // The number is taken from the view, so the check is that count and text agree: 5 rows must
    // read "5 rows have no confirmed head".
    const std::string rows = std::to_string(view["reason"]["rows"].get<std::int64_t>());
    EXPECT_EQ(view["reason"]["text"], rows + " rows have no confirmed head");
  }
  for (const auto& [id, partner] : {std::pair{loose_id, loose_again_id}, std::pair{loose_again_id, loose_id}}) {
    const Json& view = view_of(after, id);
    SCOPED_TRACE(view.dump());
    EXPECT_EQ(view["status"], "duplicate");
    // The first drop's invoice has the same bytes but belongs to a client. Were it listed as a
    // second partner, kinds_naming would come back empty.
    EXPECT_FALSE(kinds_naming(view, partner).empty());
  }
  // The same bytes under another client raise no flag, so duplicates are looked for within one
  // client.
  EXPECT_TRUE(view_of(after, elsewhere_id)["duplicates"].empty());
  // The item route gives the same entries as the list.
  EXPECT_EQ(get("/api/intake/" + repeat).json()["duplicates"], view_of(after, repeat)["duplicates"]);
}

}  // namespace
}  // namespace cw::service_test
