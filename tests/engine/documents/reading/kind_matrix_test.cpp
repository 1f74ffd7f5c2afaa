// Every document fixture read as every registered kind: its own kind gives its clean
// result, each marker reader refuses the others with its own reason, and each kind's
// routing marker, searched on page-one lines, finds only its own fixtures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/hashing.h"
#include "engine/documents/figures.h"
#include "engine/documents/reading/read_document.h"
#include "tests/support/fixture_cra.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_invoice.h"
#include "tests/support/fixture_payroll.h"
#include "tests/support/fixture_subcontract.h"

namespace cw::documents {
namespace {

struct Fixture {
  std::string name;
  DocumentKind kind;
  fixture::Document document;
  // The clean result of its own kind: a pass, or the reason that always stops the kind.
  std::optional<std::string> reason;
};

std::vector<Fixture> fixtures() {
  const fixture::PayrollLedger payroll = fixture::payroll_ledger();
  return {
      {"invoice", DocumentKind::kInvoice, fixture::invoice(fixture::invoice_ledger()), std::nullopt},
      {"till receipt", DocumentKind::kInvoice, fixture::receipt(), std::nullopt},
      {"paystub run", DocumentKind::kPaystub, fixture::paystub_run(payroll), std::nullopt},
      {"PD7A summary", DocumentKind::kPd7a, fixture::pd7a_summary(payroll), std::nullopt},
      {"sub-contract stubs", DocumentKind::kSubcontract, fixture::subcontract_stubs(fixture::subcontract_ledger()),
       std::nullopt},
      {"GST/HST printout", DocumentKind::kCra,
       fixture::cra_transactions(fixture::cra_printout(fixture::CraForm::kGstHst)), "cra.controls:no_printed_total"},
      {"payroll printout", DocumentKind::kCra,
       fixture::cra_transactions(fixture::cra_printout(fixture::CraForm::kPayroll)), "cra.controls:no_printed_total"},
  };
}

// A marker reader's answer to a document without its marker.
std::optional<std::string> refusal_of(DocumentKind kind) {
  switch (kind) {
    case DocumentKind::kPd7a:
      return "pd7a_marker_not_found";
    case DocumentKind::kPaystub:
      return "paystub_marker_not_found";
    case DocumentKind::kSubcontract:
      return "subcontract_marker_not_found";
    case DocumentKind::kCra:
      return "cra_transaction_table_not_found";
    case DocumentKind::kInvoice:
      return std::nullopt;
  }
  return std::nullopt;
}

// The pattern the intake routes a file to the kind by; the invoice kind has none.
const Regex* routing_marker(DocumentKind kind) {
  switch (kind) {
    case DocumentKind::kPd7a:
      return &pd7a::marker();
    case DocumentKind::kPaystub:
      return &paystubs::marker();
    case DocumentKind::kSubcontract:
      return &subcontract::marker();
    case DocumentKind::kCra:
      return &cra::header();
    case DocumentKind::kInvoice:
      return nullptr;
  }
  return nullptr;
}

class KindMatrix : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("cw-kind-matrix-" + random_hex(6));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  Acquired acquired(const Fixture& fixture) {
    const std::filesystem::path path = folder_ / ("document-" + std::to_string(++files_) + ".pdf");
    fixture::write_bytes(path, fixture::to_pdf(fixture.document));
    return acquire(path, "doc");
  }

  std::filesystem::path folder_;
  int files_ = 0;
};

TEST(DocumentRegistryTest, TheKindsInOrderAndEachRegisteredReaderOnce) {
  std::vector<std::string> names;
  for (DocumentKind kind : KINDS) names.push_back(std::string(to_name(kind)));
  EXPECT_EQ(names, (std::vector<std::string>{"invoice", "pd7a", "paystub", "subcontract", "cra"}));
  // The registry follows the kinds' order, and every reader of a marked kind is in it.
  std::size_t after = 0;
  for (const ReaderEntry& entry : READERS) {
    const auto at = std::find(KINDS.begin(), KINDS.end(), entry.kind);
    ASSERT_NE(at, KINDS.end());
    EXPECT_GE(static_cast<std::size_t>(at - KINDS.begin()), after) << to_name(entry.kind);
    after = static_cast<std::size_t>(at - KINDS.begin()) + 1;
  }
  for (DocumentKind kind :
       {DocumentKind::kPd7a, DocumentKind::kPaystub, DocumentKind::kSubcontract, DocumentKind::kCra}) {
    EXPECT_EQ(reader_for(kind)(Acquired{.lines = {}, .mode = std::nullopt, .page_count = 0}, "doc").reason,
              refusal_of(kind));
  }
}

TEST_F(KindMatrix, EachFixtureIsOnlyItsOwnKind) {
  for (const Fixture& fixture : fixtures()) {
    SCOPED_TRACE(fixture.name);
    const Acquired read = acquired(fixture);
    ASSERT_FALSE(read.refusal);
    for (const ReaderEntry& entry : READERS) {
      SCOPED_TRACE(to_name(entry.kind));
      // As read_document reads: the kind's reader, then the figures' confirmation.
      const DocumentResult result = confirm_figures(entry.read(read, "doc"), read);
      EXPECT_EQ(result.kind, entry.kind);
      if (entry.kind == fixture.kind) {
        EXPECT_EQ(result.disposition, fixture.reason ? DocDisposition::kFailed : DocDisposition::kPass)
            << result.reason.value_or("");
        EXPECT_EQ(result.reason, fixture.reason);
        EXPECT_TRUE(result.findings.empty());
      } else if (const std::optional<std::string> refusal = refusal_of(entry.kind)) {
        EXPECT_EQ(result.disposition, DocDisposition::kNotThisKind);
        EXPECT_EQ(result.reason, refusal);
        EXPECT_TRUE(result.records.empty());
      } else {
        // The invoice reader answers every file, and passes only invoices and receipts.
        EXPECT_NE(result.disposition, DocDisposition::kPass);
      }
    }

    const std::vector<Line> first_page = read.pages().at(0);
    for (DocumentKind kind : KINDS) {
      const Regex* marker = routing_marker(kind);
      if (marker == nullptr) continue;
      const bool found = std::any_of(first_page.begin(), first_page.end(),
                                     [marker](const Line& line) { return marker->search(line.text).has_value(); });
      EXPECT_EQ(found, kind == fixture.kind) << to_name(kind);
    }
  }
}

}  // namespace
}  // namespace cw::documents
