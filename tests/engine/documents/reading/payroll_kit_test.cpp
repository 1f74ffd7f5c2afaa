// The kit's payroll run and PD7A summary read end to end from the files an office
// receives: text-layer PDF, Word and Excel.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/hashing.h"
#include "engine/documents/paystubs.h"
#include "engine/documents/pd7a.h"
#include "engine/documents/reading/read_document.h"
#include "engine/documents/text.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_office.h"
#include "tests/support/fixture_payroll.h"
#include "tests/support/fixture_td_business.h"

namespace cw::documents {
namespace {

Decimal dec(std::string_view text) { return Decimal::from_text(text); }

// Each test gets its own randomly named folder under the system temp directory, so runs side by
// side do not overwrite each other's files.
class PayrollKit : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("cw-payroll-kit-" + random_hex(6));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  enum class As { kPdf, kDocx, kXlsx };

  // Renders the document in the chosen format, writes it to disk and sends it through
  // read_document, the same entry point for all three formats. The suffix has to match the bytes
  // written.
  DocumentResult read(const fixture::Document& document, std::string_view kind, As as = As::kPdf) {
    const char* suffix = as == As::kPdf ? ".pdf" : as == As::kDocx ? ".docx" : ".xlsx";
    // The counter is raised before use, so a test's files are file-1, file-2 and so on, and a
    // later read does not replace an earlier file.
    const std::filesystem::path path = folder_ / ("file-" + std::to_string(++files_) + suffix);
    fixture::write_bytes(path, as == As::kPdf    ? fixture::to_pdf(document)
                               : as == As::kDocx ? fixture::to_docx(document)
                                                 : fixture::to_xlsx(document));
    return read_document(path, kind, "doc");
  }

  std::filesystem::path folder_;
  int files_ = 0;
};

// Searches the first record only, and throws if there is no record. The pointer refers into the
// result, so the result must be kept in a variable while it is used. Null means that the check was
// not made, which differs from a check with status kNotApplicable.
const DocCheck* find_check(const DocumentResult& result, std::string_view id) {
  for (const DocCheck& check : result.records.at(0).checks) {
    if (check.check_id == id) return &check;
  }
  return nullptr;
}

TEST_F(PayrollKit, Pd7aPassesFromEachFileAndItsWagesPayableIsTheRunsNetPay) {
  const fixture::PayrollLedger ledger = fixture::payroll_ledger();
  // The expected wages payable is summed from the ledger's own net pays rather than written as a
  // number, which ties the PD7A summary to the payroll run.
  Decimal net = Decimal::from_int(0, 2);
  for (const Decimal& pay : fixture::net_pays(ledger)) net += pay;
  for (As as : {As::kPdf, As::kDocx, As::kXlsx}) {
    SCOPED_TRACE(static_cast<int>(as));
    const DocumentResult result = read(fixture::pd7a_summary(ledger), "pd7a", as);
    EXPECT_EQ(result.disposition, DocDisposition::kPass) << result.reason.value_or("");
    // An ASSERT, because the lines below index into the records and would read out of bounds on an
    // empty result.
    ASSERT_EQ(result.records.size(), 1u);
    const Record& record = result.records[0];
    EXPECT_EQ(record.text("period_start"), "2024-03");
    EXPECT_EQ(record.money("gross"), dec("8520.00"));
    EXPECT_EQ(record.money("remittance"), dec("2269.60"));
    ASSERT_EQ(record.derived.size(), 2u);
    // The first derived value is the cost of the run: the gross of 8520.00 plus 609.60 of company
    // contributions.
    EXPECT_EQ(record.derived[0].value, dec("9129.60"));
    EXPECT_EQ(record.derived[1].value, net);
    // Without a second CPP line the check is still listed, marked as not applicable. The next test
    // shows the other case, where the line is printed and the check is absent.
    EXPECT_EQ(find_check(result, "pd7a.second_cpp")->status, CheckStatus::kNotApplicable);
  }
}

TEST_F(PayrollKit, Pd7aChangedFigures) {
  const fixture::PayrollLedger ledger = fixture::payroll_ledger();
  const fixture::Document summary = fixture::pd7a_summary(ledger);
  // One printed word on the first page (index 0) is replaced and all other figures stay, so the
  // printed total 872.01 no longer agrees with the 872.00 computed from them. The reason joins the
  // check's id and its outcome with a colon.
  const DocumentResult cent = read(
      fixture::with_text(summary, 0, fixture::word_index(summary, 0, "872.00"), "872.01"), "pd7a");
  EXPECT_EQ(cent.disposition, DocDisposition::kFailed);
  EXPECT_EQ(cent.reason, "pd7a.cpp_total:difference");
  EXPECT_EQ(find_check(cent, "pd7a.cpp_total")->printed, dec("872.01"));
  EXPECT_EQ(find_check(cent, "pd7a.cpp_total")->computed, dec("872.00"));

  // Works on a copy, so the ledger behind the first half stays as it was. The added deduction is
  // the employee's 20.00; the summary then shows 20.00 for the company as well, and the cost
  // formula gains a fourth term.
  fixture::PayrollLedger second = ledger;
  second.employees[0].deductions.push_back({"CPP2 - Employee", fixture::DeductionKind::kCpp2, "20.00"});
  const DocumentResult with_second = read(fixture::pd7a_summary(second), "pd7a");
  EXPECT_EQ(with_second.disposition, DocDisposition::kPass) << with_second.reason.value_or("");
  EXPECT_EQ(with_second.records[0].money("cpp2_company"), dec("20.00"));
  EXPECT_EQ(with_second.records[0].derived.at(0).formula, "gross + cpp_company + ei_company + cpp2_company");
  EXPECT_EQ(find_check(with_second, "pd7a.second_cpp"), nullptr);
}

std::vector<std::string> employees(const DocumentResult& result) {
  std::vector<std::string> names;
  // A record without a name yields "?", keeping one entry per record so that a mismatch shows
  // which stub lacks it.
  for (const Record& record : result.records) names.push_back(record.text("employee").value_or("?"));
  return names;
}

TEST_F(PayrollKit, PaystubRunPassesFromPdfAndWorkbook) {
  const fixture::PayrollLedger ledger = fixture::payroll_ledger();
  const std::vector<Decimal> pays = fixture::net_pays(ledger);
  // Word is left out here because its lines all fall on one page; a separate test below covers
  // that.
  for (As as : {As::kPdf, As::kXlsx}) {
    SCOPED_TRACE(static_cast<int>(as));
    const DocumentResult result = read(fixture::paystub_run(ledger), "paystub", as);
    EXPECT_EQ(result.disposition, DocDisposition::kPass) << result.reason.value_or("");
    EXPECT_EQ(result.page_count, 3);
    ASSERT_EQ(result.records.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      const Record& record = result.records[i];
      // Records follow page order, with pages counted from 1 and records from 0. That is why
      // pays[i] and employees[i] can be compared at the same index.
      EXPECT_EQ(record.page, static_cast<int>(i) + 1);
      EXPECT_EQ(record.money("net_pay"), pays[i]);
      EXPECT_EQ(record.text("period_end"), "2024-03-31");
      EXPECT_EQ(record.text("cheque_date"), "2024-03-29");
      EXPECT_EQ(record.text("cheque_number"), ledger.employees[i].cheque_number);
      EXPECT_EQ(record.checks.size(), 2u);
    }
  }
  EXPECT_EQ(employees(read(fixture::paystub_run(ledger), "paystub")),
            (std::vector<std::string>{"Marguerite Okafor", "Daniel Fitzgerald", "Priya Raman"}));
}

TEST_F(PayrollKit, PaystubRunChangedPages) {
  const fixture::PayrollLedger ledger = fixture::payroll_ledger();
  const fixture::Document run = fixture::paystub_run(ledger);

  // Page index 1 is the second stub, so the failing check is looked up in records.at(1), while the
  // reason is reported on the whole document.
  const DocumentResult cent = read(fixture::with_text(run, 1, fixture::word_index(run, 1, "1,947.00"), "1,947.01"),
                                   "paystub");
  EXPECT_EQ(cent.reason, "paystub.net_current:difference");
  const DocCheck& check = cent.records.at(1).checks.at(0);
  EXPECT_EQ(check.printed, dec("1947.01"));
  EXPECT_EQ(check.computed, dec("1947.00"));

  fixture::PayrollLedger pointed = ledger;
  pointed.hours_with_point = true;
  const DocumentResult hours = read(fixture::paystub_run(pointed), "paystub");
  // The refusal is about the shape of the total line, not about a sum that is off: no longer
  // holding exactly two figures, it is not compared.
  EXPECT_EQ(hours.reason, "paystub.earnings_total:total_line_not_two_figures");

  // A page that has words but no stub fails the run through a check on the document itself, not on
  // a record. Its detail names page 1, and the three real stubs are still returned.
  fixture::Document covered = run;
  fixture::Page cover;
  cover.words.push_back(fixture::TextItem{.text = "Payroll", .x = 54, .baseline = 700});
  cover.words.push_back(fixture::TextItem{.text = "run", .x = 90, .baseline = 700});
  covered.pages.insert(covered.pages.begin(), cover);
  const DocumentResult with_cover = read(covered, "paystub");
  EXPECT_EQ(with_cover.reason, "paystub.pages:page_not_read");
  ASSERT_EQ(with_cover.checks.size(), 1u);
  EXPECT_EQ(with_cover.checks[0].detail, "page=1");
  EXPECT_EQ(with_cover.records.size(), 3u);

  // A page without any text is treated differently from the cover above: the run passes, the page
  // is counted (three stubs and one blank make 4) and a finding records it.
  fixture::Document separated = run;
  separated.pages.insert(separated.pages.begin() + 1, fixture::Page{});
  const DocumentResult blank = read(separated, "paystub");
  EXPECT_EQ(blank.disposition, DocDisposition::kPass) << blank.reason.value_or("");
  EXPECT_EQ(blank.findings, std::vector<std::string>{"pages_without_text=1"});
  EXPECT_EQ(blank.page_count, 4);
}

TEST_F(PayrollKit, AWordFileOfSeveralPaystubsIsOnePageAndOneRecord) {
  // Stubs are told apart by page, and a Word file has just one, so the whole run becomes a single
  // record holding the first employee.
  const DocumentResult result = read(fixture::paystub_run(fixture::payroll_ledger()), "paystub", As::kDocx);
  EXPECT_EQ(result.page_count, 1);
  ASSERT_EQ(result.records.size(), 1u);
  EXPECT_EQ(result.records[0].text("employee"), "Marguerite Okafor");
}

TEST_F(PayrollKit, ThePayrollPaymentOfTheStatementNamesItsEmployee) {
  const DocumentResult run = read(fixture::paystub_run(fixture::payroll_ledger()), "paystub");
  // The magnitude of the TD Business statement's PAYROLL row.
  std::optional<Decimal> payroll;
  // The loops do not stop at a match, so if several rows read PAYROLL the last one counts.
  for (const auto& page : fixture::td_business_ledger().pages) {
    for (const auto& entry : page) {
      if (entry.description == "PAYROLL") payroll = money_only(entry.amount);
    }
  }
  // Also guards the dereference below: with no PAYROLL row the optional is empty, compares unequal
  // and ends the test here.
  ASSERT_EQ(payroll, dec("3310.00"));
  // Matching goes by amount: 3310.00 equals the net pay of exactly one stub, which is what lets
  // the employee be named.
  const paystubs::PaymentMatch match = paystubs::match_payment(paystubs::stubs_of(run), *payroll, "PAYROLL");
  EXPECT_EQ(match.employee, "Marguerite Okafor");
  EXPECT_EQ(match.why, "net pay agrees on 1 paystub(s)");
}

}  // namespace
}  // namespace cw::documents
