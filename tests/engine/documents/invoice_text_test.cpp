#include "engine/documents/invoice_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/engine/documents/invoice_lines.h"

namespace cw::documents {
namespace {

using testing::lines_of;

struct NumberCase {
  const char* what;
  std::string text;
  std::optional<std::string> number;
};

TEST(InvoiceNumberTest, LabelledNumbersAsPrinted) {
  const std::vector<NumberCase> cases = {
      {"a tail of letters refused, the short label read", "Invoice Nonsense Ltd\nInv No. 4471", "4471"},
      {"a word after the label refused, the short label read", "Invoice Number: Details\nINV# 88-12", "88-12"},
      {"no second try of one pattern", "Invoice No: ABCDEF\nInvoice No: 12345", std::nullopt},
      {"the number on the next line", "Invoice #\nA-1001", "A-1001"},
      {"a trailing hyphen", "Invoice # 12345-", "12345"},
      {"21 characters cut to 20", "Invoice # 123456789012345678901", "12345678901234567890"},
      {"letters, hyphen and digits", "Invoice No. INV-20931", "INV-20931"},
      {"slashes kept", "invoice number: 2024/117", "2024/117"},
      {"too short to be a number", "Invoice # 12", std::nullopt},
      {"no label", "Receipt 12345", std::nullopt},
      {"empty text", "", std::nullopt},
  };
  for (const NumberCase& c : cases) EXPECT_EQ(find_invoice_no(c.text), c.number) << c.what;
}

struct MarksCase {
  const char* what;
  std::vector<std::string> lines;
  std::vector<std::string> marks;  // each number, then each "label=iso" date
};

std::vector<std::string> describe(const IdentityMarks& marks) {
  std::vector<std::string> out(marks.numbers.begin(), marks.numbers.end());
  for (const auto& [label, date] : marks.dates) out.push_back(std::string(to_name(label)) + "=" + iso(date));
  return out;
}

TEST(IdentityMarksTest, NumbersAsComparedAndDatesUnderTheirOwnLabels) {
  const std::vector<MarksCase> cases = {
      // Every label's number, without spaces or hyphens and upper-cased.
      {"numbers of every label",
       {"Invoice No: 5521-a", "Invoice: 1001", "Inv. No. 77-1", "Receipt # 20931", "Till 3 Trans 20935"},
       {"1001", "20931", "20935", "5521A", "771"}},
      {"a refused capture, then the label's next match", {"INVOICE", "Northgate Ltd.", "Invoice No: 12-B"}, {"12B"}},
      {"a heading is no number", {"INVOICE", "1820 Industrial Rd", "Invoice Number Date Amount"}, {}},
      // A date right after its label, or alone on the next line.
      {"each label its own date",
       {"Invoice Date: March 14, 2024", "Receipt Date: 2024-03-15", "Billing date 2024-03-16", "Date: 2024-03-17"},
       {"invoice_date=2024-03-14", "receipt_date=2024-03-15", "bill_date=2024-03-16", "date=2024-03-17"}},
      {"date of invoice", {"Date of invoice: 2024-03-14"}, {"invoice_date=2024-03-14"}},
      {"the label alone over its date", {"Invoice Date:", "March 14, 2024"}, {"invoice_date=2024-03-14"}},
      {"the label alone over a dated line", {"Date", "2024-03-01 Site visit 40.00"}, {}},
      // Other dates are no mark.
      {"other labels' dates",
       {"Statement Date: 2024-03-31", "Due Date: 2024-04-13", "Order Date: 2024-03-01", "Date Paid: 2024-04-02"},
       {}},
      {"a dated line", {"2024-03-01 Site visit 40.00"}, {}},
      {"a date further on than the label", {"Invoice Date: see below 2024-03-14"}, {}},
      {"an ambiguous date", {"Date: 03/04/2024"}, {}},
      {"no lines", {}, {}},
  };
  for (const MarksCase& c : cases) EXPECT_EQ(describe(identity_marks(lines_of(c.lines))), c.marks) << c.what;
}

struct DateCase {
  const char* what;
  std::vector<std::string> lines;
  std::string found;  // "iso@position basis", or the reason
};

std::string describe(const InvoiceDate& date) {
  if (!date.date) {
    EXPECT_FALSE(date.line.has_value());
    EXPECT_FALSE(date.basis.has_value());
    return std::string(to_name(*date.missing));
  }
  EXPECT_FALSE(date.missing.has_value());
  return iso(*date.date) + "@" + std::to_string(*date.position) + " " + std::string(to_name(*date.basis));
}

TEST(InvoiceDateTest, LabelsFirstThenTheFirstUnambiguousDate) {
  const std::vector<DateCase> cases = {
      {"a due date skipped", {"Due Date: 2024-02-15", "Date: 2024-01-15"}, "2024-01-15@1 labelled"},
      {"a lead word not just before the label", {"Due on receipt. Date: 2024-01-15"}, "2024-01-15@0 labelled"},
      {"the window starts after the label", {"2024-01-01 Invoice Date: 2024-02-02"}, "2024-02-02@0 labelled"},
      {"unambiguous forms first in the window", {"Invoice Date: 03/04/2024 2024-05-01"}, "2024-05-01@0 labelled"},
      {"the window runs to the end of the line",
       {"Invoice Date: none  Due Date: 2024-02-15"},
       "2024-02-15@0 labelled"},
      {"the label then the next line", {"Invoice Date", "January 5, 2024"}, "2024-01-05@1 labelled"},
      {"the next line read whatever it prints", {"Invoice Date", "Due Date 2024-02-01"}, "2024-02-01@1 labelled"},
      {"a label on the last line",
       {"Thank you 2024-03-01", "Invoice Date"},
       "2024-03-01@0 first_unambiguous_date_printed"},
      {"an ambiguous date keeps the window",
       {"Invoice Date: 03/04/2024", "2024-05-01"},
       "2024-05-01@1 first_unambiguous_date_printed"},
      {"an ambiguous invoice date beside a readable order date",
       {"Invoice Date: 03/04/2024", "Order Date: 2024-03-01"},
       "2024-03-01@1 labelled"},
      {"an ambiguous invoice date alone", {"Invoice Date: 03/04/2024"}, "date_ambiguous"},
      {"a table heading",
       {"Date Description Debit Credit", "2024-01-05 Transfer credit 50.00"},
       "2024-01-05@1 first_unambiguous_date_printed"},
      {"a statement date over a bare label",
       {"Date: 2024-01-01", "Account 4411", "Statement Date: 2024-02-01"},
       "2024-02-01@2 labelled"},
      {"printed and page in the look-back",
       {"Printed 2024-05-05", "Page 1 of 2 - 2024-05-06", "Thank you, 2024-04-01"},
       "2024-04-01@2 first_unambiguous_date_printed"},
      {"printed beyond 30 characters",
       {"Printed by the office manager on behalf 2024-05-05"},
       "2024-05-05@0 first_unambiguous_date_printed"},
      {"a skipped ambiguous date records nothing", {"Due 03/04/2024"}, "date_not_found"},
      {"no date", {"Invoice", "Total 10.00"}, "date_not_found"},
      {"not a date alone", {"2024-02-30"}, "date_not_found"},
      {"no lines", {}, "date_not_found"},
  };
  for (const DateCase& c : cases) EXPECT_EQ(describe(find_date(lines_of(c.lines))), c.found) << c.what;
}

TEST(InvoiceDateTest, TheDatesLineIsTheLineItIsPrintedOn) {
  const std::vector<Line> lines = testing::lines_of_pages({{"Invoice Date"}, {"Jan 5, 2024"}});
  const InvoiceDate date = find_date(lines);
  ASSERT_TRUE(date.line.has_value());
  EXPECT_EQ(*date.line, lines[1]);
}

struct ClassCase {
  const char* what;
  std::string text;
  DocumentClass found;
};

TEST(ClassifyTest, FirstMatchingClassOfTheFirst4000Characters) {
  std::string accented;
  for (int i = 0; i < 3990; ++i) accented += "é";
  const std::vector<ClassCase> cases = {
      {"adjustments and payment", "Statement of Adjustments\nInterac e-Transfer",
       DocumentClass::kStatementOfAdjustments},
      {"cash to close", "Cash  to close 1,200.00", DocumentClass::kStatementOfAdjustments},
      {"an e-transfer", "INTERAC e-Transfer sent to Ace Plumbing", DocumentClass::kPaymentProof},
      {"a remittance advice", "Remittance Advice", DocumentClass::kPaymentProof},
      {"an insurance policy invoice", "Insurance Policy Invoice", DocumentClass::kInsurance},
      {"a policy number", "Policy No. 88-1", DocumentClass::kInsurance},
      {"a policy word inside another", "Apolicy number", DocumentClass::kInvoice},
      {"an invoice", "Invoice 1001\nTotal 10.00", DocumentClass::kInvoice},
      {"e-transfer just inside", accented + "e-transfer", DocumentClass::kPaymentProof},
      {"e-transfer just outside", accented + "ée-transfer", DocumentClass::kInvoice},
      {"empty", "", DocumentClass::kInvoice},
  };
  for (const ClassCase& c : cases) EXPECT_EQ(classify(c.text), c.found) << c.what;
}

}  // namespace
}  // namespace cw::documents
