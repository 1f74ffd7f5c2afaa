// The invoice reader's order of questions on printed lines the kit sets at their
// printed size: what each answer becomes in the record and the result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/documents/invoices.h"
#include "tests/support/fixture_invoice.h"
#include "tests/support/fixture_office.h"

namespace cw::documents {
namespace {

using Pages = std::vector<std::vector<std::string>>;

// "name=value@page:line" for each value, in order.
std::vector<std::string> values_of(const Record& record) {
  std::vector<std::string> out;
  // The recorded order is kept, so comparing the result pins the sequence as well as the content.
  // In the tables below the class comes first, then the total, then subtotals and taxes, and after
  // them numbers, dates and terms.
  for (const Value& value : record.values) {
    // The value is a variant, and std::get throws when asked for the alternative it does not hold,
    // so is_money has to be asked first. Money is shown without its sign or grouping: a printed
    // "$1,437.19" appears here as 1437.19.
    const std::string shown =
        value.is_money() ? std::get<Decimal>(value.value).to_string() : std::get<std::string>(value.value);
    // Pages count from 1 and lines from 0, so the first line of the first page is @1:0. With
    // "Subtotal 100.00", "GST 5.00" and "Total 105.00" on one page, the total comes out as
    // total=105.00@1:2.
    out.push_back(value.name + "=" + shown + "@" + std::to_string(value.evidence.page) + ":" +
                  std::to_string(value.evidence.line));
  }
  return out;
}

// "id status reason printed computed detail", absent fields as "-".
std::vector<std::string> checks_of(const Record& record) {
  std::vector<std::string> out;
  // A check that does not run still gives a string, so a test sees why the sum was not made as
  // well as whether it held.
  for (const DocCheck& check : record.checks) {
    // The printed figure stands before the computed one. For a subtotal of 100.00, GST of 5.00 and
    // a printed total of 106.00, the string ends in "difference 106.00 105.00
    // basis=label;taxes=gst". The dashes keep every field in its place, so a missing computed
    // figure cannot be mistaken for a missing printed one.
    out.push_back(check.check_id + " " + std::string(to_name(check.status)) + " " + check.reason.value_or("-") + " " +
                  (check.printed ? check.printed->to_string() : "-") + " " +
                  (check.computed ? check.computed->to_string() : "-") + " " + check.detail.value_or("-"));
  }
  return out;
}

// One printed document and all that the reader must say of it. Rows are filled by position, so a
// row that needs a later field has to spell out the ones before it, even at their defaults: to
// give a split, it also writes its findings and flags. A new field belongs at the end, or existing
// rows shift.
struct EdgeCase {
  const char* what;
  // Pages, then the lines of each. An empty outer list is a file without pages, while an empty
  // inner list is a blank page that still counts and still takes a page number.
  Pages pages;
  // In the form values_of gives. A total that cannot be settled is absent from this list, not
  // present as zero.
  std::vector<std::string> values;
  // In the form checks_of gives. Where no total is recorded, the table expects invoice.total
  // alone, with its reason; where one is, it expects invoice.arithmetic. The row whose labelled
  // total contradicts an unlabelled block expects both, because the label's figure is recorded and
  // doubted at once.
  std::vector<std::string> checks;
  // Empty when the arithmetic passes. A check that failed or could not run gives its id and reason
  // joined by a colon, as in "invoice.arithmetic:difference"; having nothing to check gives the
  // bare reason. When invoice.total is doubted and the arithmetic does not apply, the doubt about
  // the total is the one reported.
  std::optional<std::string> reason;
  // The default fits rows that print no invoice date. The two rows that do print one pass an empty
  // list, and rows with a further finding list it in the order the reader reports it, so
  // statement_of_account stands before date_not_found.
  std::vector<std::string> findings = {"date_not_found"};
  // What the class of the document implies for its use as a cost. A credit note carries both
  // credit_note and not_a_cost, a payment proof only the second, and an insurance document
  // tax_exempt_likely. A heading that makes a credit note wins over the words "Insurance policy"
  // below it.
  std::vector<std::string> flags = {};
  std::size_t head_lines = 0;  // 0: every line of the first printed page
  // The pages after which the file is to be cut, counted from 1: {1, 2} on three pages makes three
  // documents of one page each. Empty means the file stays whole.
  std::vector<int> split = {};
};

// The three dashes at the end are the printed figure, the computed figure and the detail, none of
// which exist without a total. It serves the file with no pages and the payment confirmation,
// whose "Amount 105.00" is not taken as a total.
const char* const kTotalNotFound = "invoice.total NOT_RUN total_not_found - - -";

// The total is settled first, then the sum is tried against it. Subtotals and taxes must add up to
// it exactly, to the cent. A tax or subtotal word without its figure stops the sum, because a part
// is known to be missing; no subtotal word at all leaves nothing to check. Two cases balance
// without a tax: no tax word is printed, or the only one belongs to a registration number.
TEST(InvoiceReaderTest, EdgesOfTheOrderOfQuestions) {
  // Some rows turn on one sum. Sections of 60.00 and 40.00 with 5.00 GST make 105.00 and pass, but
  // a third subtotal of 100.00 is added as well, giving 205.00 and a failure. The same subtotal
  // printed twice counts once. The unlabelled block is recognised because 8,504.76 and 425.24 make
  // 8,930.00, and 425.24 is 5% of the first figure rounded to the cent; its total is still not
  // recorded without a label.
  const std::vector<EdgeCase> cases = {
      {"no lines", {}, {"document_class=invoice@1:0"}, {kTotalNotFound}, "invoice.total:total_not_found"},
      {"subtotal, tax and total",
       {{"Subtotal 100.00", "GST 5.00", "Total 105.00"}},
       {"document_class=invoice@1:0", "total=105.00@1:2", "subtotal=100.00@1:0", "gst=5.00@1:1"},
       {"invoice.arithmetic PASS - 105.00 105.00 basis=label;taxes=gst"},
       std::nullopt},
      {"one cent off",
       {{"Subtotal 100.00", "GST 5.00", "Total 106.00"}},
       {"document_class=invoice@1:0", "total=106.00@1:2", "subtotal=100.00@1:0", "gst=5.00@1:1"},
       {"invoice.arithmetic FAIL difference 106.00 105.00 basis=label;taxes=gst"},
       "invoice.arithmetic:difference"},
      {"no tax word",
       {{"Subtotal 100.00", "Total 100.00"}},
       {"document_class=invoice@1:0", "total=100.00@1:1", "subtotal=100.00@1:0"},
       {"invoice.arithmetic PASS - 100.00 100.00 basis=label;taxes=none_printed"},
       std::nullopt},
      {"tax label without its figure",
       {{"Subtotal 100.00", "GST", "Total 105.00"}},
       {"document_class=invoice@1:0", "total=105.00@1:2", "subtotal=100.00@1:0"},
       {"invoice.arithmetic NOT_RUN subtotal_or_tax_printed_not_read - - missing=gst"},
       "invoice.arithmetic:subtotal_or_tax_printed_not_read"},
      {"taxes included",
       {{"Subtotal 100.00", "Taxes included", "Total 105.00"}},
       {"document_class=invoice@1:0", "total=105.00@1:2", "subtotal=100.00@1:0"},
       {"invoice.arithmetic NOT_RUN subtotal_or_tax_printed_not_read - - missing=tax"},
       "invoice.arithmetic:subtotal_or_tax_printed_not_read"},
      {"a registration number is no tax",
       {{"Subtotal 100.00", "GST # 123456782 RT0001", "Total 100.00"}},
       {"document_class=invoice@1:0", "total=100.00@1:2", "subtotal=100.00@1:0",
        "registration_number=123456782RT0001@1:1"},
       {"invoice.arithmetic PASS - 100.00 100.00 basis=label;taxes=none_printed"},
       std::nullopt},
      {"total alone",
       {{"Total 105.00"}},
       {"document_class=invoice@1:0", "total=105.00@1:0"},
       {"invoice.arithmetic NOT_APPLICABLE nothing_printed_to_check - - missing=subtotal_and_tax"},
       "nothing_printed_to_check"},
      {"tax without subtotal",
       {{"GST 5.00", "Total 105.00"}},
       {"document_class=invoice@1:0", "total=105.00@1:1", "gst=5.00@1:0"},
       {"invoice.arithmetic NOT_APPLICABLE nothing_printed_to_check - - missing=subtotal"},
       "nothing_printed_to_check"},
      {"subtotal label without its figure",
       {{"Subtotal", "Total 105.00"}},
       {"document_class=invoice@1:0", "total=105.00@1:1"},
       {"invoice.arithmetic NOT_RUN subtotal_or_tax_printed_not_read - - missing=subtotal"},
       "invoice.arithmetic:subtotal_or_tax_printed_not_read"},
      {"tax included, nothing bound",
       {{"Total 105.00", "Tax included"}},
       {"document_class=invoice@1:0", "total=105.00@1:0"},
       {"invoice.arithmetic NOT_RUN subtotal_or_tax_printed_not_read - - missing=tax"},
       "invoice.arithmetic:subtotal_or_tax_printed_not_read"},
      {"two sections",
       {{"Subtotal 60.00", "Subtotal 40.00", "GST 5.00", "Total 105.00"}},
       {"document_class=invoice@1:0", "total=105.00@1:3", "section_subtotal_1=60.00@1:0",
        "section_subtotal_2=40.00@1:1", "gst=5.00@1:2"},
       {"invoice.arithmetic PASS - 105.00 105.00 basis=label;sections=2;taxes=gst"},
       std::nullopt},
      {"one subtotal printed twice",
       {{"Subtotal 100.00", "Subtotal 100.00", "GST 5.00", "Total 105.00"}},
       {"document_class=invoice@1:0", "total=105.00@1:3", "subtotal=100.00@1:0", "gst=5.00@1:2"},
       {"invoice.arithmetic PASS - 105.00 105.00 basis=label;taxes=gst"},
       std::nullopt},
      {"three sections",
       {{"Subtotal 60.00", "Subtotal 40.00", "Subtotal 100.00", "GST 5.00", "Total 105.00"}},
       {"document_class=invoice@1:0", "total=105.00@1:4", "section_subtotal_1=60.00@1:0",
        "section_subtotal_2=40.00@1:1", "section_subtotal_3=100.00@1:2", "gst=5.00@1:3"},
       {"invoice.arithmetic FAIL difference 105.00 205.00 basis=label;sections=3;taxes=gst"},
       "invoice.arithmetic:difference"},
      {"total above the subtotal",
       {{"Total 105.00", "Subtotal 100.00", "GST 5.00"}},
       {"document_class=invoice@1:0", "total=105.00@1:0", "subtotal=100.00@1:1", "gst=5.00@1:2"},
       {"invoice.arithmetic PASS - 105.00 105.00 basis=label;taxes=gst"},
       std::nullopt},
      {"two taxes in binding order",
       {{"Subtotal 100.00", "PST 7.00", "GST 5.00", "Total 112.00"}},
       {"document_class=invoice@1:0", "total=112.00@1:3", "subtotal=100.00@1:0", "pst=7.00@1:1", "gst=5.00@1:2"},
       {"invoice.arithmetic PASS - 112.00 112.00 basis=label;taxes=gst+pst"},
       std::nullopt},
      // TPS and TVQ are the French names of the GST and the QST, Sous-total the subtotal.
      {"Quebec, both languages",
       {{"Sous-total / Subtotal 1,250.00", "TPS 5% 62.50", "TVQ 9.975% 124.69", "Total $1,437.19"}},
       {"document_class=invoice@1:0", "total=1437.19@1:3", "subtotal=1250.00@1:0", "gst=62.50@1:1", "qst=124.69@1:2"},
       {"invoice.arithmetic PASS - 1437.19 1437.19 basis=label;taxes=gst+qst"},
       std::nullopt},
      {"Quebec, both languages, one cent off",
       {{"Sous-total / Subtotal 1,250.00", "TPS 5% 62.50", "TVQ 9.975% 124.69", "Total $1,437.20"}},
       {"document_class=invoice@1:0", "total=1437.20@1:3", "subtotal=1250.00@1:0", "gst=62.50@1:1", "qst=124.69@1:2"},
       {"invoice.arithmetic FAIL difference 1437.20 1437.19 basis=label;taxes=gst+qst"},
       "invoice.arithmetic:difference"},
      {"Quebec, French subtotal",
       {{"Sous-total 1,250.00", "TPS 5% 62.50", "TVQ 9.975% 124.69", "Total $1,437.19"}},
       {"document_class=invoice@1:0", "total=1437.19@1:3", "subtotal=1250.00@1:0", "gst=62.50@1:1", "qst=124.69@1:2"},
       {"invoice.arithmetic PASS - 1437.19 1437.19 basis=label;taxes=gst+qst"},
       std::nullopt},
      {"Quebec, French subtotal, one cent off",
       {{"Sous-total 1,250.00", "TPS 5% 62.51", "TVQ 9.975% 124.69", "Total $1,437.19"}},
       {"document_class=invoice@1:0", "total=1437.19@1:3", "subtotal=1250.00@1:0", "gst=62.51@1:1", "qst=124.69@1:2"},
       {"invoice.arithmetic FAIL difference 1437.19 1437.20 basis=label;taxes=gst+qst"},
       "invoice.arithmetic:difference"},
      {"credit memo",
       {{"Credit Memo #123", "Total 105.00"}},
       {"document_class=credit_note@1:0", "total=105.00@1:1"},
       {"invoice.arithmetic NOT_APPLICABLE nothing_printed_to_check - - missing=subtotal_and_tax"},
       "nothing_printed_to_check",
       {"date_not_found"},
       {"credit_note", "not_a_cost"}},
      {"credit memo of an insurance policy",
       {{"Credit Memo #123", "Insurance policy", "Total 105.00"}},
       {"document_class=credit_note@1:0", "total=105.00@1:2"},
       {"invoice.arithmetic NOT_APPLICABLE nothing_printed_to_check - - missing=subtotal_and_tax"},
       "nothing_printed_to_check",
       {"date_not_found"},
       {"credit_note", "not_a_cost"}},
      // The heading makes no credit note of the file, and is another document's after page 1.
      {"credit memo on page 2 only",
       {{"Total 105.00"}, {"Credit Memo #123"}},
       {"document_class=invoice@1:0"},
       {"invoice.total NOT_RUN multi_document_input - - -"},
       "invoice.total:multi_document_input",
       {"date_not_found"},
       {},
       0,
       {1}},
      {"not a credit note's heading",
       {{"Credit Notes issued", "Credit Memorandum", "1 Credit memo", "Total 105.00"}},
       {"document_class=invoice@1:0", "total=105.00@1:3"},
       {"invoice.arithmetic NOT_APPLICABLE nothing_printed_to_check - - missing=subtotal_and_tax"},
       "nothing_printed_to_check"},
      {"insurance policy",
       {{"Insurance Policy Invoice", "Total 105.00"}},
       {"document_class=insurance@1:0", "total=105.00@1:1"},
       {"invoice.arithmetic NOT_APPLICABLE nothing_printed_to_check - - missing=subtotal_and_tax"},
       "nothing_printed_to_check",
       {"date_not_found"},
       {"tax_exempt_likely"}},
      {"payment confirmation",
       {{"Payment confirmation", "Amount 105.00"}},
       {"document_class=payment_proof@1:0"},
       {kTotalNotFound},
       "invoice.total:total_not_found",
       {"date_not_found"},
       {"not_a_cost"}},
      {"statement of account",
       {{"Previous balance 250.00", "Subtotal 100.00", "GST 5.00", "Total 105.00"}},
       {"document_class=invoice@1:0", "total=105.00@1:3", "subtotal=100.00@1:1", "gst=5.00@1:2"},
       {"invoice.arithmetic PASS - 105.00 105.00 basis=label;taxes=gst"},
       std::nullopt,
       {"statement_of_account", "date_not_found"}},
      {"several invoices",
       {{"Total 100.00"}, {"Total 250.00"}, {"Thank you"}},
       {"document_class=invoice@1:0"},
       {"invoice.total NOT_RUN multi_document_input - - -"},
       "invoice.total:multi_document_input",
       {"date_not_found"},
       {},
       0,
       {1, 2}},
      {"receipts of one amount",
       {{"Subtotal 100.00", "GST 5.00", "Total 105.00"},
        {"Subtotal 100.00", "GST 5.00", "Total 105.00"},
        {"Subtotal 100.00", "GST 5.00", "Total 105.00"}},
       {"document_class=invoice@1:0"},
       {"invoice.total NOT_RUN multi_document_input - - -"},
       "invoice.total:multi_document_input",
       {"date_not_found"},
       {},
       0,
       {1, 2}},
      // Its remittance slip prints the invoice's total again: one invoice, proved.
      {"an invoice and its remittance slip",
       {{"Invoice No. INV-20417", "Subtotal 100.00", "GST 5.00", "Total 105.00"},
        {"Remittance slip", "Invoice No. INV-20417", "Total 105.00"}},
       {"document_class=invoice@1:0", "total=105.00@2:2", "subtotal=100.00@1:1", "gst=5.00@1:2",
        "invoice_number=INV-20417@1:0"},
       {"invoice.arithmetic PASS - 105.00 105.00 basis=label;taxes=gst"},
       std::nullopt},
      // The heading "INVOICE" and a supplier's name beginning "No" make the first label
      // match refused: no number is recorded, and the slip's number is the invoice's own.
      {"an invoice from a supplier named No..., and its remittance slip",
       {{"INVOICE", "Northgate Supply Ltd.", "Invoice No: 5521-A", "Invoice Date: March 14, 2024",
         "GST/HST Reg. No. 123456782 RT0001", "Subtotal 100.00", "GST 5% 5.00", "Total 105.00"},
        {"Remittance slip", "Invoice No: 5521-A", "Total 105.00"}},
       {"document_class=invoice@1:0", "total=105.00@2:2", "subtotal=100.00@1:5", "gst=5.00@1:6", "date=2024-03-14@1:3",
        "date_basis=labelled@1:3", "registration_number=123456782RT0001@1:4"},
       {"invoice.arithmetic PASS - 105.00 105.00 basis=label;taxes=gst"},
       std::nullopt,
       {}},
      {"two receipts of one amount, each its own number",
       {{"BRIDGEWAY HARDWARE", "Receipt # 20931", "Total 105.00"},
        {"BRIDGEWAY HARDWARE", "Receipt # 20932", "Total 105.00"}},
       {"document_class=invoice@1:0"},
       {"invoice.total NOT_RUN multi_document_input - - -"},
       "invoice.total:multi_document_input",
       {"date_not_found"},
       {},
       0,
       {1}},
      {"best label binds two figures",
       {{"Total 100.00", "Total 250.00"}},
       {"document_class=invoice@1:0"},
       {"invoice.total NOT_RUN ambiguous - - -"},
       "invoice.total:ambiguous"},
      {"unlabelled block",
       {{"Ref 7", "8,504.76", "425.24", "8,930.00"}},
       {"document_class=invoice@1:0"},
       {"invoice.total NOT_RUN total_not_labelled - - unlabelled_block_balances_at_a_declared_rate"},
       "invoice.total:total_not_labelled",
       {"adapter:unlabelled_totals_block", "date_not_found"}},
      {"labelled total disagrees with the block",
       {{"Total 9,000.00", "8,504.76", "425.24", "8,930.00"}},
       {"document_class=invoice@1:0", "total=9000.00@1:0"},
       {"invoice.total NOT_RUN ambiguous - - labelled_total_disagrees_with_unlabelled_block",
        "invoice.arithmetic NOT_APPLICABLE nothing_printed_to_check - - missing=subtotal_and_tax"},
       "invoice.total:ambiguous"},
      {"number, date and terms",
       {{"Ref INV-1001 enclosed", "Invoice No: INV-1001", "Invoice Date: March 14, 2024", "Terms: Net 30 days",
         "Total 5.00"}},
       {"document_class=invoice@1:0", "total=5.00@1:4", "invoice_number=INV-1001@1:0", "date=2024-03-14@1:2",
        "date_basis=labelled@1:2", "payment_terms=Terms: Net 30 days@1:3"},
       {"invoice.arithmetic NOT_APPLICABLE nothing_printed_to_check - - missing=subtotal_and_tax"},
       "nothing_printed_to_check",
       {}},
      {"card digits printed twice",
       {{"VISA ************1234", "Total 5.00", "Card ************1234"}},
       {"document_class=invoice@1:0", "total=5.00@1:1", "card_end_digits=1234@1:2"},
       {"invoice.arithmetic NOT_APPLICABLE nothing_printed_to_check - - missing=subtotal_and_tax"},
       "nothing_printed_to_check"},
      {"two cards",
       {{"VISA ************1234", "Total 5.00", "card ending in 5678"}},
       {"document_class=invoice@1:0", "total=5.00@1:1"},
       {"invoice.arithmetic NOT_APPLICABLE nothing_printed_to_check - - missing=subtotal_and_tax"},
       "nothing_printed_to_check",
       {"date_not_found", "card_end_digits_ambiguous"}},
      {"Ending with a capital",
       {{"Ending in 1234", "Total 5.00"}},
       {"document_class=invoice@1:0", "total=5.00@1:1"},
       {"invoice.arithmetic NOT_APPLICABLE nothing_printed_to_check - - missing=subtotal_and_tax"},
       "nothing_printed_to_check"},
      {"ending in lower case",
       {{"card ending in 1234", "Total 5.00"}},
       {"document_class=invoice@1:0", "total=5.00@1:1", "card_end_digits=1234@1:0"},
       {"invoice.arithmetic NOT_APPLICABLE nothing_printed_to_check - - missing=subtotal_and_tax"},
       "nothing_printed_to_check"},
      {"first page blank",
       {{}, {"Credit Memo 7", "Total 5.00"}},
       {"document_class=credit_note@2:0", "total=5.00@2:1"},
       {"invoice.arithmetic NOT_APPLICABLE nothing_printed_to_check - - missing=subtotal_and_tax"},
       "nothing_printed_to_check",
       {"date_not_found"},
       {"credit_note", "not_a_cost"}},
  };
  for (const EdgeCase& c : cases) {
    // The assertions below sit on the same lines for every row, so without the row's name a
    // failure would not say which document broke.
    SCOPED_TRACE(c.what);
    const Acquired acquired = fixture::acquired_of(fixture::printed_lines(c.pages), "doc-e");
    const DocumentResult result = invoices::read(acquired, "doc-e");
    EXPECT_EQ(result.document_ref, "doc-e");
    EXPECT_EQ(result.kind, DocumentKind::kInvoice);
    // Blank pages are counted too: the row whose first page is blank expects 2, and the row with
    // no pages expects 0.
    EXPECT_EQ(result.page_count, static_cast<int>(c.pages.size()));
    // A file refused as several documents still gives one record, and so does a file with no
    // lines. The fatal form is needed because the next line indexes the list; it leaves the whole
    // test, so rows after a failing one are not tried.
    ASSERT_EQ(result.records.size(), 1u);
    const Record& record = result.records[0];
    EXPECT_EQ(record.index, 0);
    // The record's page stays 1 even where the first page is blank and its values carry evidence
    // from page 2.
    EXPECT_EQ(record.page, 1);
    // Whole lists are compared, so an extra value, a value found on another line or a changed
    // order fails just as a missing one does.
    EXPECT_EQ(values_of(record), c.values);
    EXPECT_EQ(checks_of(record), c.checks);
    EXPECT_EQ(result.reason, c.reason);
    EXPECT_EQ(result.findings, c.findings);
    EXPECT_EQ(record.flags, c.flags);
    EXPECT_EQ(result.split_after, c.split);
    // The checks belong to the record. The list on the result itself has to stay empty, or a check
    // could be reported in two places.
    EXPECT_TRUE(result.checks.empty());
    // Head lines: the first printed page's lines, whatever page that is.
    std::vector<std::string> heads;
    for (const HeadLine& head : result.head_lines) heads.push_back(head.text);
    std::vector<std::string> expected;
    // The search stops at the first page with lines, so for a blank page followed by "Credit Memo
    // 7" and "Total 5.00" the expected head is those two lines. With no printed page at all, the
    // expected list stays empty.
    for (const std::vector<std::string>& page : c.pages) {
      if (!page.empty()) {
        expected = page;
        break;
      }
    }
    // Comparing with the full page holds only while the pages in the table are shorter than the
    // reader's limit on head lines, which has its own test further down.
    EXPECT_EQ(heads, expected);
    for (const HeadLine& head : result.head_lines) EXPECT_TRUE(head.confirmed);
  }
}

// A file whose pages print one total is one invoice only where each later page is tied
// to the pages before it (its number, a page mark, a slip printing the total) or heads
// itself with nothing the first page does not print, shows no document of its own (a
// number, an own date or a supplier of its own), and prints no money past the
// document's total but that total again.
struct PagesCase {
  const char* what;
  Pages pages;
  // The bare "nothing_printed_to_check" also means one invoice: its pages were joined and its
  // total kept, but no subtotal was printed to test it against.
  std::optional<std::string> reason;  // none: one invoice that passes
};

// The one reason that stands for a refusal to join the pages. The loop below also uses it to
// decide whether a total may be recorded.
const char* const kSeveral = "invoice.total:multi_document_input";

// The head of the kit's invoice, printed on every page of a long one.
std::vector<std::string> headed(std::vector<std::string> rest) {
  // Repeating the number is what ties a later page to the first. The registration and the date
  // repeat as well, so a page built with this head shows nothing of its own that could mark a
  // second document.
  std::vector<std::string> lines = {"INVOICE", "Westbrook Timber Supply Ltd.", "Invoice No: INV-20417",
                                    "Invoice Date: March 14, 2024", "GST/HST Reg. No. 123456782 RT0001"};
  lines.insert(lines.end(), rest.begin(), rest.end());
  return lines;
}

// One equal amount proves nothing either way, so the rows vary what surrounds it. Each expects
// either one invoice with its total or a refusal with none, and the refusal is the choice wherever
// the link between pages is in doubt.
TEST(InvoiceReaderTest, PagesOfOneTotalAreToldApartByWhatEachPrintsOfItsOwn) {
  // The supplier and number repeat those of the headed invoice, so a page starting with these
  // lines is tied to it. The rows then add a date or registration to show which additions leave
  // that tie intact.
  const std::vector<std::string> slip = {"REMITTANCE SLIP", "Westbrook Timber Supply Ltd.", "Invoice No: INV-20417"};
  // The first list is taken by value, so the lines are appended to a copy and the shared slip
  // keeps its three lines for the next row.
  const auto with = [](std::vector<std::string> lines, const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
  };
  // Several rows form near pairs. INV-20417 and inv-20417 are one number, as are 5521-A and 5521A,
  // while receipts 20931 and 20932 are two. A slip may carry a bare "Date:" or a statement date
  // that differs from the invoice's, but two differing invoice dates make two documents. The
  // business number 123456782 alone matches the registration 123456782 RT0001; another
  // registration does not.
  const std::vector<PagesCase> cases = {
      // One invoice: its total printed again, its totals block on the last page.
      {"every page totalled, the totals block on the last",
       {headed({"Cedar decking boards 12 ft 40.00", "Page 1 of 3", "Total 105.00"}),
        headed({"Stainless deck screws 30.00", "Page 2 of 3", "Total 105.00"}),
        headed({"Delivery to site 30.00", "Page 3 of 3", "Subtotal 100.00", "GST 5% 5.00", "Total 105.00"})},
       std::nullopt},
      {"a summary page, the detail after",
       {headed({"Summary of charges", "Total 105.00"}),
        {"Detail of charges", "Invoice No: INV-20417", "Cedar decking boards 12 ft 100.00", "Subtotal 100.00",
         "GST 5% 5.00", "Total 105.00"}},
       std::nullopt},
      // A page heading itself with nothing: its items before the document's total.
      {"dated service lines above the totals block of the last page",
       {headed({"Total 105.00"}),
        {"2024-03-01 Site visit 40.00", "2024-03-08 Site visit 60.00", "Subtotal 100.00", "GST 5% 5.00",
         "Total 105.00"}},
       std::nullopt},
      // Past the total, the same total again is the document's only where its page is tied:
      // a recurring bill's next month prints it too.
      {"a slip printing only the total",
       {headed({"Subtotal 100.00", "GST 5% 5.00", "Total 105.00"}), {"Total 105.00"}},
       kSeveral},
      // Money after the document's total is another document's, whatever ties its page.
      {"page 1 totalled, page 2 the totals block",
       {headed({"Cedar decking boards 12 ft 100.00", "Total 105.00"}),
        {"Subtotal 100.00", "GST 5% 5.00", "Total 105.00"}},
       kSeveral},
      {"a last page of dated service lines above the total",
       {headed({"Subtotal 100.00", "GST 5% 5.00", "Total 105.00"}),
        {"Services", "2024-03-01 Site visit 40.00", "2024-03-08 Site visit 60.00", "Total 105.00"}},
       kSeveral},
      {"a slip dated under the bare word date",
       {headed({"Subtotal 100.00", "GST 5% 5.00", "Total 105.00"}), with(slip, {"Date: 2024-04-13", "Total 105.00"})},
       std::nullopt},
      {"a slip printing a statement date",
       {headed({"Subtotal 100.00", "GST 5% 5.00", "Total 105.00"}),
        with(slip, {"Statement Date: 2024-03-31", "Total 105.00"})},
       std::nullopt},
      {"a slip printing the number without its hyphen",
       {{"INVOICE", "Northgate Supply Ltd.", "Invoice No: 5521-A", "Invoice Date: March 14, 2024", "Subtotal 100.00",
         "GST 5% 5.00", "Total 105.00"},
        {"REMITTANCE SLIP", "Northgate Supply Ltd.", "Invoice No: 5521A", "Total 105.00"}},
       std::nullopt},
      {"a slip printing its invoice's number, date and supplier",
       {headed({"Subtotal 100.00", "GST 5% 5.00", "Total 105.00"}),
        with(slip, {"Invoice Date: March 14, 2024", "GST/HST Reg. No. 123456782 RT0001", "Due Date: April 13, 2024",
                    "Total 105.00"})},
       std::nullopt},
      {"a slip printing the number another way, and the business number alone",
       {headed({"Subtotal 100.00", "GST 5% 5.00", "Total 105.00"}),
        {"REMITTANCE SLIP", "Invoice #: inv-20417", "GST # 123456782", "Total 105.00"}},
       std::nullopt},
      {"an unnumbered invoice and its slip",
       {{"Harbour Plumbing", "Total 80.00"}, {"REMITTANCE SLIP", "Harbour Plumbing", "Total 80.00"}},
       "nothing_printed_to_check"},
      // The safe side: a number first printed on the slip may be another document's.
      {"an invoice whose only number is on its slip",
       {{"Harbour Plumbing", "Total 80.00"}, {"REMITTANCE SLIP", "Invoice No: 7731", "Total 80.00"}},
       kSeveral},
      // Two documents of one amount.
      {"an unnumbered invoice, then another supplier's numbered one",
       {{"Harbour Plumbing", "Date: 2024-03-14", "Subtotal 100.00", "GST 5.00", "Total 105.00"},
        {"Northgate Supply Ltd.", "Invoice No: 0412", "Date: 2024-03-14", "Total 105.00"}},
       kSeveral},
      {"two suppliers' 80.00 invoices, the first unnumbered",
       {{"Harbour Plumbing", "Total 80.00"}, {"Northgate Supply Ltd.", "Invoice No: 7731", "Total 80.00"}},
       kSeveral},
      {"one supplier's two 80.00 invoices under a bare label",
       {{"Harbour Plumbing", "Invoice: 1001", "Total 80.00"}, {"Harbour Plumbing", "Invoice: 1002", "Total 80.00"}},
       kSeveral},
      {"a number of its own on a page before the next total",
       {{"Harbour Plumbing", "Total 80.00"}, {"Northgate Supply Ltd.", "Invoice No: 7731"}, {"Total 80.00"}},
       kSeveral},
      {"two invoices over two pages each",
       {headed({"Page 1 of 2", "Total 105.00"}),
        headed({"Subtotal 100.00", "GST 5% 5.00", "Total 105.00"}),
        {"INVOICE", "Westbrook Timber Supply Ltd.", "Invoice No: INV-20418", "Page 1 of 2", "Total 105.00"},
        {"Subtotal 100.00", "GST 5% 5.00", "Total 105.00"}},
       kSeveral},
      {"two receipts of one amount, each its totals block",
       {{"Subtotal 100.00", "GST 5.00", "Total 105.00"}, {"Subtotal 100.00", "GST 5.00", "Total 105.00"}},
       kSeveral},
      {"two receipts of one amount, each its number",
       {{"BRIDGEWAY HARDWARE", "Receipt # 20931", "Total 105.00"},
        {"BRIDGEWAY HARDWARE", "Receipt # 20932", "Total 105.00"}},
       kSeveral},
      {"two invoices of one supplier, each its own date",
       {{"Harbour Plumbing", "Invoice Date: March 14, 2024", "Total 80.00"},
        {"Harbour Plumbing", "Invoice Date: March 15, 2024", "Total 80.00"}},
       kSeveral},
      {"two suppliers by their registrations",
       {{"GST/HST Reg. No. 123456782 RT0001", "Total 80.00"}, {"GST/HST Reg. No. 100000009 RT0001", "Total 80.00"}},
       kSeveral},
      {"two totals", {{"Total 100.00"}, {"Total 250.00"}}, kSeveral},
  };
  for (const PagesCase& c : cases) {
    SCOPED_TRACE(c.what);
    const DocumentResult result = invoices::read(fixture::acquired_of(fixture::printed_lines(c.pages)), "doc-p");
    EXPECT_EQ(result.reason, c.reason);
    // Both directions are tested: a refused file must not offer a total that could be booked for
    // only one of its documents, and a joined one must keep it. The comparison is by text, not by
    // pointer, and an empty reason counts as different from kSeveral.
    EXPECT_EQ(result.records.at(0).get("total") != nullptr, c.reason != kSeveral);
  }
}

// Figures grouped by spaces balance on their last groups as they do whole (600.00 +
// 240.00 = 840.00 as 1 600.00 + 240.00 = 1 840.00): read as their tails they would pass
// on a total a thousand short, so they bind nothing and the invoice names what stopped it.
// A statement of account brings a previous balance forward, its amount due boxed at its head
// or not; a bill whose stub prints one after its own totals block is a bill.
TEST(InvoiceReaderTest, AStatementOfAccountByWhereItsPreviousBalanceStands) {
  // The deciding point is what stands above the previous balance. An amount due alone does not
  // make the file a bill, since 250.00 brought forward and 105.00 of new charges make the 355.00
  // asked for. In the last row the subtotal, tax and total of 105.00 are already complete before
  // the stub mentions 98.00.
  const struct {
    const char* what;
    std::vector<std::string> lines;
    // Whether the finding is expected. It says nothing about whether the document passes.
    bool account;
  } cases[] = {
      {"the balance forward first", {"Previous balance 250.00", "Subtotal 100.00", "GST 5.00", "Total 105.00"}, true},
      {"the amount due boxed above the balance forward",
       {"Amount Due 355.00", "Previous balance 250.00", "New charges 105.00", "Total 355.00"},
       true},
      {"a bill's stub after its totals block",
       {"Gas supply 100.00", "Subtotal 100.00", "GST 5.00", "Total Amount Due 105.00", "PAYMENT STUB",
        "Previous Balance 98.00", "Payment Received 98.00", "New Charges 105.00", "Amount Due 105.00"},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const DocumentResult result = invoices::read(fixture::acquired_of(fixture::printed_lines({c.lines})), "doc-s");
    // Counting, rather than searching, also fails a reader that reports the same finding twice.
    EXPECT_EQ(std::count(result.findings.begin(), result.findings.end(), "statement_of_account"), c.account ? 1 : 0);
  }
}

// A provincial registration printed alone is no tax line; printed beside its tax's
// figure, the figure is the tax.
TEST(InvoiceReaderTest, AProvincialRegistrationIsATaxOnlyBesideItsFigure) {
  // In the first row 100.00 and 5.00 already make 105.00; taking the PST registration for a tax
  // line would leave a tax without its figure and stop the sum. In the second, 21.76 and 1.09
  // reach only 22.85, so the 2.17 printed after the TVQ registration number has to be read as tax
  // to arrive at 25.02.
  const std::vector<std::vector<std::string>> cases = {
      {"Northgate Plumbing Ltd.", "Service call 100.00", "Subtotal 100.00", "GST 5.00", "Total 105.00",
       "PST No. PST-1234-5678"},
      {"Épicerie Beaulieu inc.", "Fromage 21.76", "Sous-total 21.76", "TPS 1.09", "TVQ no 1213998804 TQ0001 2.17",
       "Total 25.02"},
  };
  for (const std::vector<std::string>& lines : cases) {
    SCOPED_TRACE(lines.front());
    const DocumentResult result = invoices::read(fixture::acquired_of(fixture::printed_lines({lines})), "doc-r");
    // Passing requires the whole sum to hold, so it shows that the registration was handled
    // rightly without naming each value. The reason is printed on failure because the disposition
    // alone would not tell a missing tax from a wrong sum.
    EXPECT_EQ(result.disposition, DocDisposition::kPass) << result.reason.value_or("-");
  }
}

TEST(InvoiceReaderTest, FiguresGroupedBySpacesNeverPassOnTheirTails) {
  const DocumentResult result = invoices::read(
      fixture::acquired_of(fixture::printed_lines({{"Harbour Plumbing", "Subtotal 1 600.00", "HST 240.00",
                                                    "Total 1 840.00"}})),
      "doc-g");
  EXPECT_EQ(result.disposition, DocDisposition::kFailed);
  // The label "Total" is there, but its figure is refused, so the outcome is the same as for an
  // invoice that prints no total.
  EXPECT_EQ(result.reason, "invoice.total:total_not_found");
  // Neither 840.00 nor 1840.00 may be left in the record, where a later step could take it for the
  // amount of the invoice.
  EXPECT_EQ(result.records.at(0).get("total"), nullptr);
}

TEST(InvoiceReaderTest, HeadLinesStopAtEighty) {
  std::vector<std::string> lines;
  // The page is longer than the limit by forty lines, so the cut falls inside it. Numbering the
  // texts from 1 makes the last line kept readable in the checks.
  for (int i = 1; i <= 120; ++i) lines.push_back("Line " + std::to_string(i));
  const DocumentResult result =
      invoices::read(fixture::acquired_of(fixture::printed_lines({lines}, 5.0, 6.0), "doc-h"), "doc-h");
  // Fatal, because back() on an empty list is undefined.
  ASSERT_EQ(result.head_lines.size(), invoices::HEAD_LINES);
  // The literal 80 pins the limit itself, where the size check above follows the constant;
  // changing the constant means changing this line and the next.
  EXPECT_EQ(result.head_lines.back().text, "Line 80");
  // Line indexes start at 0, so the eightieth line has index 79.
  EXPECT_EQ(result.head_lines.back().line, 79);
}

// A till's row of asterisks, a redacted paragraph: long mask runs without digits after
// them cost their length once, and a masked card tail after one is still read.
TEST(InvoiceReaderTest, LongMaskRunsReadNoCardDigits) {
  // Parentheses choose the constructor that takes a count and a character. At this length a search
  // that starts again at each asterisk and runs to the end would take over a billion steps, while
  // one pass takes fifty thousand.
  const std::string row(50'000, '*');
  // The run ends its line with no digits behind it, and the 5.00 on the next line must not be
  // taken as its tail.
  const DocumentResult plain = invoices::read(fixture::acquired_of(fixture::printed_lines({{row, "Total 5.00"}})), "d");
  EXPECT_EQ(plain.records.at(0).get("card_end_digits"), nullptr);
  // Here digits do follow a long run, but there are five of them, set off by a space, and they are
  // not accepted as a card's ending.
  const DocumentResult tail =
      invoices::read(fixture::acquired_of(fixture::printed_lines({{row, "x- " + row + " 12345", "Total 5.00"}})), "d");
  EXPECT_EQ(tail.records.at(0).text("card_end_digits"), std::nullopt);
  // The counterpart to the two refusals: the long row still stands first, so the search has to get
  // past it and go on to the shorter mask on the next line, whose four digits follow directly.
  const DocumentResult card = invoices::read(
      fixture::acquired_of(fixture::printed_lines({{row, "VISA " + std::string(12, '*') + "1234", "Total 5.00"}})),
      "d");
  EXPECT_EQ(card.records.at(0).text("card_end_digits"), "1234");
}

// The evidence must point at the figure alone, both in its text and in its place on the page, so
// that a total can be shown where it is printed without its label.
TEST(InvoiceReaderTest, AFigureBindsWithTheWordsThatPrintIt) {
  const DocumentResult result = invoices::read(
      fixture::acquired_of(fixture::printed_lines({{"Subtotal 100.00", "GST 5.00", "Total 105.00"}})), "doc-b");
  const Value* total = result.records.at(0).get("total");
  // The checks that follow read through the pointer, so a missing total has to end the test here.
  ASSERT_NE(total, nullptr);
  // The raw text is what was printed for the value, without the word "Total" that led to it.
  EXPECT_EQ(total->evidence.raw_text, "105.00");
  // The box is optional in the evidence, and reading through an empty optional is undefined, so
  // its presence is settled before its edge is compared.
  ASSERT_TRUE(total->evidence.box.has_value());
  // The figure's own word, not the label's.
  const Line& line =
      fixture::acquired_of(fixture::printed_lines({{"Subtotal 100.00", "GST 5.00", "Total 105.00"}})).lines.at(2);
  EXPECT_DOUBLE_EQ(total->evidence.box->x0, line.words.back().x0);
}

}  // namespace
}  // namespace cw::documents
