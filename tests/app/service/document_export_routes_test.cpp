// A batch's bill codes and its exports over a real service: the stored codes file,
// the body's limits, and per format the file name, media type and, zipped with
// the certificate, the entries and their one time.
#include <gtest/gtest.h>

#include "app/service/document_batches.h"
#include "app/service/http_error.h"
#include "engine/categorise/chart.h"
#include "tests/app/service/document_batch_support.h"
#include "tests/app/store/store_test_support.h"
#include "tests/support/zip_reading.h"

namespace cw::service_test {
namespace {

constexpr char NOT_READ_TEXT[] = "The request could not be read. Check it and try again.";

using ZipItem = cw::testing::ZipEntry;

std::vector<ZipItem> read_zip(const std::string& bytes) { return cw::testing::unzip(bytes).entries; }

// Builds a one-record invoice whose figures agree by default: 100.00 + 5.00 = 105.00. The number
// is cut from the reference after the nine characters of "document_", so "document_2" gives "F-2",
// and two batches using the same reference hold the same invoice number. The arithmetic check is
// stated, not computed: another total still says PASS. The values' order matters, because the
// masked test below changes the invoice number at index 4.
Json invoice(std::string ref, std::string disposition, std::vector<std::string> flags = {},
             std::vector<Json> duplicates = {}, const char* total = "105.00") {
  return wire::document(
      ref, "invoice", std::move(disposition),
      {wire::record({wire::money("subtotal", "100.00"), wire::money("gst", "5.00"), wire::money("total", total),
                     wire::value("date", "2024-03-05"), wire::value("invoice_number", "F-" + ref.substr(9))},
                    {wire::check("invoice.arithmetic", "PASS")}, std::move(flags), std::move(duplicates))});
}

// Gives every reference the same coding, under the "codes" key the route expects. The expense
// account matches the one in client_with_chart, which lets the Xero file find its account code.
std::string coding_body(const std::vector<std::string>& refs) {
  Json codes = Json::object();
  for (const std::string& ref : refs)
    codes[ref] =
        Json{{"vendor", "North Supply"}, {"expense_account", "Office Expenses"}, {"tax_account", "GST/HST Payable"}};
  return dumps(Json{{"codes", codes}});
}

class DocumentExportRoutes : public DocumentBatchFixture {
 protected:
  // The reader is scripted with no mapping, so a file that did get read would come back as
  // NO_CONTROLS. The tests here put their batches straight into the store with results already
  // made.
  void SetUp() override {
    document_reader_ = scripted_reader();
    start();
  }
  // Reads the file as raw text, so a comparison also covers key order, spacing and escapes, which
  // comparing parsed JSON could miss.
  std::string codes_text(const RunMeta& batch) const { return read_text(batch_dir(batch.run_id) / "codes.json"); }
  Reply put_codes(const RunMeta& batch, const std::string& body) const {
    return put_json("/api/documents/" + batch.run_id + "/codes", body);
  }
  Reply export_of(const RunMeta& batch, const std::string& query) const {
    return get("/api/documents/" + batch.run_id + "/export?" + query);
  }
  // Makes a client whose chart has the single account used by coding_body. With `numbered` it
  // carries code 6100, otherwise no code at all. The returned id has to be passed in the export
  // query, as no batch is tied to this client.
  std::string client_with_chart(bool numbered) {
    const std::string id = service_->clients().create("local", "Northwind").id;
    categorise::Chart chart;
    chart.accounts.push_back(
        categorise::ChartAccount{.name = "Office Expenses",
                                 .qb_type = "Expense",
                                 .number = numbered ? std::optional<std::string>("6100") : std::nullopt});
    service_->clients().save_chart("local", id, chart);
    return id;
  }

  // Two batches of one client, the later printing again the invoice the earlier holds
  // second, under `earlier_name`; gives both.
  std::pair<RunMeta, RunMeta> copied_batches(const std::string& earlier_name) {
    const std::string client = service_->clients().create("local", "Northwind").id;
    // The copy keeps reference document_2, hence number F-2 and total 105.00. The other invoice of
    // the earlier batch is F-1 at 7.00, so it cannot be taken for the match.
    Json copy = invoice("document_2", "PASS");
    copy["name"] = earlier_name;
    const RunMeta earlier =
        put_batch({"other.pdf", earlier_name}, "done", wire::batch({invoice("document_1", "PASS", {}, {}, "7.00"), copy}));
    // This batch has one file, yet its result uses document_2 on purpose: the number comes from
    // the reference, and only F-2 repeats the earlier invoice.
    const RunMeta later = put_batch({"again.pdf"}, "done", wire::batch({invoice("document_2", "PASS")}));
    // Both batches get the same client side file, which put_batch does not write. It makes them
    // two batches of one client, as the duplicate tests need.
    for (const RunMeta* meta : {&earlier, &later})
      service_->documents().save_extra(*meta, "client", dumps(Json{{"client_id", client}}));
    return {earlier, later};
  }

  // Gathers the log lines written during a test, so the zip test can check the counts logged for
  // each export.
  testing::LogCapture log;
};

TEST_F(DocumentExportRoutes, CodesAreStoredWholeWithNullsLeftOut) {
  // The batch is still processing: codes can be stored before its documents are done.
  const RunMeta batch = put_batch({"a.pdf", "b.pdf", "c.pdf"}, "processing");
  // The raw string sends the accent as a JSON escape and puts document_2 before document_1. The
  // expected text below keeps both that order and the escape.
  const Reply reply = put_codes(batch, R"({"codes": {
      "document_2": {"vendor": "Caf\u00e9 Nord", "expense_account": "Meals", "tax_account": "GST/HST Payable",
                     "tax_code": null, "publish_type": "expense", "payment_account": null},
      "document_1": {"vendor": "North Supply", "expense_account": "Office Expenses", "tax_account": "GST",
                     "payable_account": "Trade Payables", "tax_code": "GST"}}})");
  ASSERT_EQ(reply.status, 200);
  // Expected file: the two nulls are gone, and document_2, which named no payable account, has
  // gained "Accounts Payable". document_1 keeps its own "Trade Payables" and gains no publish
  // type.
  const std::string stored =
      R"({"bills": {"document_2": {"vendor": "Caf\u00e9 Nord", "expense_account": "Meals", )"
      R"("tax_account": "GST/HST Payable", "payable_account": "Accounts Payable", "publish_type": "expense"}, )"
      R"("document_1": {"vendor": "North Supply", "expense_account": "Office Expenses", "tax_account": "GST", )"
      R"("payable_account": "Trade Payables", "tax_code": "GST"}}})";
  EXPECT_EQ(codes_text(batch), stored);
  // The file keeps the map under "bills" while the reply gives the same map under "codes", so the
  // stored text has to be unwrapped before comparing.
  EXPECT_EQ(reply.json(), (Json{{"codes", parse_json(stored)["bills"]}}));

  struct Case {
    const char* why;
    std::string body;
    int status;
  };
  // The three fields that every coding in this test carries, without braces, so that a case can
  // add one more key behind them.
  const std::string entry = R"("vendor": "V", "expense_account": "E", "tax_account": "T")";
  // Each body breaks one rule and is otherwise well formed, so its status can be put down to that
  // rule. The batch has three files, which makes document_4 the first reference outside it. The
  // last body is too large rather than wrong, hence 413 and not 400.
  const std::vector<Case> refused = {
      {"a vendor of 42 characters",
       R"({"codes": {"document_1": {"vendor": ")" + std::string(42, 'v') +
           R"(", "expense_account": "E", "tax_account": "T"}}})",
       400},
      {"a key outside the coding", R"({"codes": {"document_1": {)" + entry + R"(, "memo": "x"}}})", 400},
      {"a key beside codes", R"({"codes": {}, "batch": 1})", 400},
      {"a publish type of its own", R"({"codes": {"document_1": {)" + entry + R"(, "publish_type": "journal"}}})", 400},
      {"a fourth file's reference", R"({"codes": {"document_4": {)" + entry + "}}}", 400},
      {"a body over the small-body limit",
       R"({"codes": {"document_1": {)" + entry + R"(, "payment_account": ")" + std::string(70 * 1024, 'p') + R"("}}})",
       413},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(put_codes(batch, c.body).status, c.status);
    // Checked after every refusal: a refused body must leave the earlier codes exactly as they
    // were, with no part of the new map written.
    EXPECT_EQ(codes_text(batch), stored);
  }
  EXPECT_EQ(put_codes(batch, R"({"codes": {"document_4": {)" + entry + "}}}").json()["detail"],
            "A code names a document that is not in this batch.");

  // A vendor of 41 characters is the longest; an empty map empties the file.
  EXPECT_EQ(put_codes(batch, R"({"codes": {"document_3": {"vendor": ")" + std::string(41, 'v') +
                                 R"(", "expense_account": "E", "tax_account": "T"}}})")
                .status,
            200);
  // A put replaces the whole map and does not merge into it, so the empty map also drops the
  // document_3 coding stored just before.
  EXPECT_EQ(put_codes(batch, R"({"codes": {}})").json(), (Json{{"codes", Json::object()}}));
  EXPECT_EQ(codes_text(batch), R"({"bills": {}})");
  // The batch still answers on its other routes once its codes file holds no bills.
  EXPECT_EQ(get("/api/documents/" + batch.run_id + "/progress").status, 200);
}

// Pins the bound from both sides: 2000 codes pass the shape and 2001 throw. At roughly 75 bytes a
// code, 2000 come to some 150 KB, while the test above already sees a 70 KiB field refused for
// size, so the route could never show this limit.
TEST(BillCodesShape, MoreThanTwoThousandCodesAreRefused) {
  // Built apart from the route: so many codes never fit the body limit in front of it.
  const auto body = [](int count) {
    Json codes = Json::object();
    for (int index = 1; index <= count; ++index)
      codes["document_" + std::to_string(index)] =
          Json{{"vendor", "V"}, {"expense_account", "E"}, {"tax_account", "T"}};
    return dumps(Json{{"codes", codes}});
  };
  EXPECT_EQ(checked_body(bill_codes_shape(), body(2000))["codes"].size(), 2000u);
  EXPECT_THROW(checked_body(bill_codes_shape(), body(2001)), InvalidRequest);
}

TEST_F(DocumentExportRoutes, EachFormatHasItsNameAndMediaType) {
  // Both documents pass, so every format comes back as a bare file with no NOT_RECONCILED in its
  // name. The zip test below covers the other outcome.
  const RunMeta batch = put_batch({"a.pdf", "b.pdf"}, "done",
                                  wire::batch({invoice("document_1", "PASS"), invoice("document_2", "PASS")}));
  // The two bills formats are built from these codes, so they must be in place before the cases
  // run.
  ASSERT_EQ(put_codes(batch, coding_body({"document_1", "document_2"})).status, 200);
  const std::string client = client_with_chart(true);
  const std::string stem = "documents_" + batch.run_id;
  struct Case {
    std::string query;
    std::string name;
    std::string type;
  };
  // The file name does not always follow the format's own name: bills_iif ends in "_bills.iif"
  // while xero_bills ends in "_xero_bills.csv". The space in the tax type has to be sent as %20.
  const std::vector<Case> cases = {
      {"fmt=csv", stem + ".csv", "text/csv; charset=utf-8"},
      {"fmt=xlsx", stem + ".xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
      {"fmt=bills_iif", stem + "_bills.iif", "application/octet-stream"},
      {"fmt=xero_bills&tax_type=GST%20on%20Expenses&client_id=" + client, stem + "_xero_bills.csv",
       "text/csv; charset=utf-8"},
      {"fmt=certificate", stem + "_certificate.pdf", "application/pdf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    const Reply reply = export_of(batch, c.query);
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(reply.header("content-disposition"), "attachment; filename=\"" + c.name + "\"");
    EXPECT_EQ(reply.header("content-type"), c.type);
  }
  // Headers alone would not show that the codes were used. The vendor must reach the IIF file, and
  // the chart's 6100 must stand as a whole field between commas in the Xero file.
  EXPECT_NE(export_of(batch, "fmt=bills_iif").body.find("North Supply"), std::string::npos);
  EXPECT_NE(export_of(batch, "fmt=xero_bills&tax_type=GST%20on%20Expenses&client_id=" + client).body.find(",6100,"),
            std::string::npos);
}

TEST_F(DocumentExportRoutes, ZipsCarryTheFileThenTheCertificateAtOneTime) {
  // The pair is marked from both sides: document_3 names document_4 and document_4 names
  // document_3. document_2 is the one that did not pass, which brings the NOT_RECONCILED mark and
  // the zip.
  const Json pair = wire::duplicate_pair({"document_3"});
  const RunMeta batch =
      put_batch({"a.pdf", "b.pdf", "c.pdf", "d.pdf"}, "done",
                wire::batch({invoice("document_1", "PASS"), invoice("document_2", "FAILED"),
                             invoice("document_3", "PASS", {}, {wire::duplicate_pair({"document_4"})}),
                             invoice("document_4", "PASS", {"not_a_cost"}, {pair})}));
  // document_4 gets no coding: it is flagged not_a_cost, and the bills export is expected to skip
  // it rather than ask for its codes.
  ASSERT_EQ(put_codes(batch, coding_body({"document_1", "document_2", "document_3"})).status, 200);
  const std::string marked = "documents_" + batch.run_id + "_NOT_RECONCILED";
  struct Case {
    const char* why;
    std::string query;
    std::string zip_name;
    std::string first_entry;
    std::string log_counts;
  };
  // In the logged counts, "files" is the number of zip entries, "skipped" the invoice that is not
  // a cost, and "excluded" the documents left out by request. The last case names document_4 twice
  // and must still count it once. The csv and xlsx cases skip nothing, since not_a_cost matters to
  // the bills alone.
  const std::vector<Case> cases = {
      {"a document that did not pass", "fmt=csv", marked + "_csv.zip", marked + ".csv", "excluded=0 skipped=0 files=2"},
      {"an invoice that is not a cost, under the override", "fmt=bills_iif&override=1", marked + "_bills_iif.zip",
       marked + "_bills.iif", "excluded=0 skipped=1 files=2"},
      {"a possible duplicate left out, named twice", "fmt=xlsx&exclude=document_4&exclude=document_4",
       marked + "_xlsx.zip", marked + ".xlsx", "excluded=1 skipped=0 files=2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Reply reply = export_of(batch, c.query);
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(reply.header("content-type"), "application/zip");
    EXPECT_EQ(reply.header("content-disposition"), "attachment; filename=\"" + c.zip_name + "\"");
    const std::vector<ZipItem> items = read_zip(reply.body);
    // The size is asserted before the entries are read by index. Their order is part of the check:
    // first the export, then the certificate.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].name, c.first_entry);
    EXPECT_EQ(items[1].name, marked + "_certificate.pdf");
    EXPECT_EQ(items[1].content.substr(0, 5), "%PDF-");
    // Both entries carry one time, so neither file in the zip looks newer than the other.
    EXPECT_EQ(items[0].mtime, items[1].mtime);
    // The counts are looked for in the last line only, so the export has to be the latest thing
    // logged. The assertion comes first because back() on an empty vector is undefined.
    ASSERT_FALSE(log.lines().empty());
    EXPECT_NE(log.lines().back().find(c.log_counts), std::string::npos) << log.lines().back();
  }
  // The certificate describes the whole batch alone: never zipped.
  const Reply certificate = export_of(batch, "fmt=certificate");
  EXPECT_EQ(certificate.header("content-type"), "application/pdf");
  EXPECT_EQ(certificate.header("content-disposition"), "attachment; filename=\"" + marked + "_certificate.pdf\"");
}

TEST_F(DocumentExportRoutes, RefusalsInTheirOrder) {
  // The second total, 105.005, has half a cent in it. This batch is refused as csv further down
  // but still gets its certificate.
  const Json two = wire::batch({invoice("document_1", "PASS"), invoice("document_2", "PASS", {}, {}, "105.005")});
  const RunMeta processing = put_batch({"a.pdf"}, "processing");
  const RunMeta batch = put_batch({"a.pdf", "b.pdf"}, "done", two);
  // A batch with nothing wrong in its documents, so that a refusal in its cases comes from the
  // query or the client alone.
  const RunMeta clean = put_batch({"a.pdf"}, "done", wire::batch({invoice("document_1", "PASS")}));
  const std::string no_chart = service_->clients().create("local", "Empty").id;
  const std::string only_flagged = "Only a document flagged as a possible duplicate can be left out of an export.";
  struct Case {
    const char* why;
    // A reference, not a copy: the three batches are locals of the test and outlive the table of
    // cases.
    const RunMeta& target;
    std::string query;
    int status;
    std::string detail;
  };
  // Several requests have two faults, and the expected answer shows which check comes first. A
  // query that cannot be read is refused with 400 even for the batch with a sub-cent value, and a
  // batch in processing answers 409 before the missing client is noticed. A client id of the wrong
  // form gives 400, a well-formed but unknown one 404. The exclusion is refused because document_1
  // is not flagged as a possible duplicate.
  const std::vector<Case> cases = {
      {"override 2 is no override", batch, "fmt=csv&override=2", 400, NOT_READ_TEXT},
      {"a format of its own", batch, "fmt=pdf", 400, NOT_READ_TEXT},
      {"a malformed client id", batch, "fmt=xero_bills&client_id=cl_1", 400, NOT_READ_TEXT},
      {"processing comes before the missing client", processing, "fmt=xero_bills", 409,
       "This batch is still being processed."},
      {"no client for Xero", clean, "fmt=xero_bills", 400,
       "Choose the client whose chart of accounts gives the Xero account codes, then export again."},
      {"the certificate still refuses a bad exclusion", clean, "fmt=certificate&exclude=document_1", 409, only_flagged},
      {"a sub-cent value", batch, "fmt=csv", 409, ""},
      {"a client without a chart", clean, "fmt=xero_bills&client_id=" + no_chart, 409,
       "Xero matches accounts by code, so the Xero bills file needs this client's chart of accounts with its "
       "account codes. Import the chart first."},
      {"a client the firm does not have", clean, "fmt=xero_bills&client_id=cl_0123456789abcdef", 404,
       "That client does not exist."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Reply reply = export_of(c.target, c.query);
    EXPECT_EQ(reply.status, c.status);
    // An empty detail means the text is not compared. The sub-cent case uses it and checks the
    // status only.
    if (!c.detail.empty()) EXPECT_EQ(reply.json()["detail"], c.detail);
  }
  // The certificate is never checked for sub-cent values, nor zipped.
  const Reply certificate = export_of(batch, "fmt=certificate");
  EXPECT_EQ(certificate.status, 200);
  EXPECT_EQ(certificate.header("content-type"), "application/pdf");
}

TEST_F(DocumentExportRoutes, APossibleDuplicateIsNamedByItsFileItsBatchsDateAndItsTotal) {
  const auto [earlier, later] = copied_batches("westbrook march.pdf");
  const Reply reply = export_of(later, "fmt=csv");
  ASSERT_EQ(reply.status, 200) << reply.body;
  // The date is the first ten characters of the earlier batch's creation time, its year, month and
  // day. The total is the copied invoice's 105.00, not the 7.00 of the other invoice in that
  // batch.
  EXPECT_NE(reply.body.find("same number and total with westbrook march.pdf (batch of " + earlier.created_at.substr(0, 10) +
                            ", total 105.00); state: open"),
            std::string::npos)
      << reply.body;
  // The text names the other batch by its date; its id must not show anywhere in the file.
  EXPECT_EQ(reply.body.find(earlier.run_id), std::string::npos);
}

class MaskedDocumentExports : public DocumentExportRoutes {
 protected:
  // Replaces the parent's SetUp instead of calling it, so the service is started once, with
  // masking already switched on.
  void SetUp() override {
    document_reader_ = scripted_reader();
    start([](Settings& settings) { settings.mask = true; });
  }
};

// Every file's text, a zip's (and a workbook's) entries opened.
std::vector<std::string> texts_of(const std::string& bytes) {
  // Zip files begin with "PK", and so does a workbook, which is a zip itself. Anything else is
  // returned whole as one text, and this ends the recursion. An xlsx inside an export zip is
  // therefore opened twice, down to its sheets.
  if (!bytes.starts_with("PK")) return {bytes};
  std::vector<std::string> texts;
  for (const ZipItem& item : read_zip(bytes)) {
    // Entry names are kept as texts too, so a client's file name used for an entry would be found
    // like one in the contents.
    texts.push_back(item.name);
    for (std::string& text : texts_of(item.content)) texts.push_back(std::move(text));
  }
  return texts;
}

TEST_F(MaskedDocumentExports, NoExportShowsAFileNameOrFigureOfTheClient) {
  Json named = invoice("document_1", "PASS");
  named["name"] = "Westbrook March.pdf";
  // Index 4 is the invoice number in the order invoice() writes its values. The search below is
  // for "20417" alone, so the figure would be found even without its prefix.
  named["records"][0]["values"][4]["value"] = "INV-20417";
  // The FAILED document turns the first three exports into zips, so the masking is checked in the
  // export, in the certificate beside it and in the entry names.
  const RunMeta batch = put_batch({"Westbrook March.pdf", "b.pdf"}, "done",
                                  wire::batch({named, invoice("document_2", "FAILED")}));
  ASSERT_EQ(put_codes(batch, coding_body({"document_1", "document_2"})).status, 200);
  for (const char* query : {"fmt=csv", "fmt=xlsx", "fmt=bills_iif&override=1", "fmt=certificate"}) {
    SCOPED_TRACE(query);
    const Reply reply = export_of(batch, query);
    ASSERT_EQ(reply.status, 200) << reply.body;
    // The header is checked apart from the body, as the download's name could give the client away
    // as well.
    EXPECT_EQ(reply.header("content-disposition").find("Westbrook"), std::string::npos);
    for (const std::string& text : texts_of(reply.body)) {
      EXPECT_EQ(text.find("Westbrook"), std::string::npos);
      EXPECT_EQ(text.find("20417"), std::string::npos);
    }
  }
}

// The other copy of a possible duplicate is named by its place in its own batch, never by
// a masked file name, which another batch's document may bear too.
TEST_F(MaskedDocumentExports, APossibleDuplicateIsNamedByItsPlaceInItsBatch) {
  const auto [earlier, later] = copied_batches("Westbrook March.pdf");
  const Reply reply = export_of(later, "fmt=csv");
  ASSERT_EQ(reply.status, 200) << reply.body;
  EXPECT_EQ(reply.body.find("Westbrook"), std::string::npos);
  // "statement-" begins a masked file name. Such a name only counts places within one batch, so it
  // would not tell which batch's document is meant.
  EXPECT_EQ(reply.body.find("with statement-"), std::string::npos) << reply.body;
  // The place is 2 because copied_batches puts the copied invoice second in the earlier batch.
  EXPECT_NE(reply.body.find("same number and total with Document 2 of its batch (batch of " +
                            earlier.created_at.substr(0, 10)),
            std::string::npos)
      << reply.body;
}

// The batch's own route describes the copy for its card the same way.
TEST_F(MaskedDocumentExports, TheBatchRouteNamesTheCopyByItsPlaceToo) {
  const auto [earlier, later] = copied_batches("Westbrook March.pdf");
  const Reply reply = get("/api/documents/" + later.run_id);
  ASSERT_EQ(reply.status, 200) << reply.body;
  // The parsed answer is kept in a named value because `partners` refers into it and must not
  // outlive it.
  const Json answer = reply.json();
  const Json& partners = answer["documents"][0]["duplicate_partners"];
  ASSERT_EQ(partners.size(), 1u) << reply.body;
  // Under masking the name is null rather than a masked one, and the card has the place and the
  // batch's date to go by. The place counts from one, like the references.
  EXPECT_TRUE(partners[0]["name"].is_null());
  EXPECT_EQ(partners[0]["place"], 2);
  EXPECT_EQ(partners[0]["batch_date"], earlier.created_at.substr(0, 10));
  EXPECT_EQ(reply.body.find("Westbrook"), std::string::npos);
}

}  // namespace
}  // namespace cw::service_test
