// Generated invoices through the whole road of a batch: uploaded, read by the real
// document reader, coded, and exported as the two bills files, compared byte for
// byte with their golden files.
#include <gtest/gtest.h>

#include "engine/categorise/chart.h"
#include "tests/app/service/document_batch_support.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_invoice.h"

namespace cw::service_test {
namespace {

// The batch id stands in the files' names only; the golden files are its content.
std::string golden(const std::string& name) { return read_text(fs::path(CW_SERVICE_GOLDEN_DIR) / name); }

class DocumentEndToEnd : public DocumentBatchFixture {
 protected:
  // No scripted reader is set before start(), so the uploaded PDFs are read in earnest rather than
  // mapped to a disposition by reference.
  void SetUp() override { start(); }
};

TEST_F(DocumentEndToEnd, InvoicesAreReadCodedAndExportedAsBills) {
  // The second invoice starts as a copy of the first and gets its own number, date and one line,
  // 16 posts at 21.40, or 342.40 before tax. Any change to these values changes both golden files.
  fixture::InvoiceLedger second = fixture::invoice_ledger();
  second.number = "INV-20533";
  second.date = "March 21, 2024";
  second.sections = {{"Materials", {{"Pressure treated posts 4x4 8 ft", 16, "21.40"}}}};
  const Reply created =
      upload_batch({{"kind", "invoice"},
                    {"files", fixture::to_pdf(fixture::invoice(fixture::invoice_ledger())), "westbrook.pdf"},
                    {"files", fixture::to_pdf(fixture::invoice(second)), "westbrook-posts.pdf"}});
  ASSERT_EQ(created.status, 201);
  const std::string batch_id = created.json()["batch_id"];
  // The wait gives up after 60 seconds and returns the last progress it saw, so a batch that is
  // too slow fails here with its status shown.
  ASSERT_EQ(wait_for_batch(batch_id)["status"], "done");
  const Json result = get("/api/documents/" + batch_id).json();
  ASSERT_EQ(result["documents"].size(), 2u);
  for (const Json& document : result["documents"]) EXPECT_EQ(document["disposition"], "PASS") << document.dump();

  // Both bills share one coding. Its expense account must be spelled as the chart's account below,
  // since the Xero file finds code 5100 through that name.
  const Json coding = {
      {"vendor", "Westbrook Timber Supply"}, {"expense_account", "Materials"}, {"tax_account", "GST/HST Payable"}};
  ASSERT_EQ(put_json("/api/documents/" + batch_id + "/codes",
                     dumps(Json{{"codes", {{"document_1", coding}, {"document_2", coding}}}}))
                .status,
            200);
  // The upload named no client, so the Xero export is given this one in its query. The IIF export
  // below asks for none.
  const std::string client_id = service_->clients().create("local", "Harbourline").id;
  categorise::Chart chart;
  chart.accounts.push_back(
      categorise::ChartAccount{.name = "Materials", .qb_type = "Cost of Goods Sold", .number = "5100"});
  service_->clients().save_chart("local", client_id, chart);

  const Reply iif = get("/api/documents/" + batch_id + "/export?fmt=bills_iif");
  ASSERT_EQ(iif.status, 200) << iif.body;
  EXPECT_EQ(iif.header("content-disposition"), "attachment; filename=\"documents_" + batch_id + "_bills.iif\"");
  EXPECT_EQ(iif.body, golden("documents_bills.iif"));
  const Reply xero =
      get("/api/documents/" + batch_id + "/export?fmt=xero_bills&tax_type=GST%20on%20Expenses&client_id=" + client_id);
  ASSERT_EQ(xero.status, 200) << xero.body;
  EXPECT_EQ(xero.body, golden("documents_xero_bills.csv"));
}

}  // namespace
}  // namespace cw::service_test
