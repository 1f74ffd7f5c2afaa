/*
 * Pins what the invoice readers find in small printed pages: the invoice number, the marks that
 * identify a document, where a page stands, its date and its class. Tables of cases run through
 * one reader at a time, each row carrying its input, the expected answer and a `what` text that is
 * printed when the row fails. The three `describe` overloads flatten a result into strings, so an
 * extra mark fails a row just as a lost one does. Readers of lines get their input from
 * `lines_of`, while `find_invoice_no` takes the raw text. The tests share no state and can run in
 * any order.
 */
#include "engine/documents/invoice_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/unicode.h"
#include "tests/engine/documents/invoice_lines.h"

namespace cw::documents {
namespace {

using testing::lines_of;

struct NumberCase {
  const char* what;
  // One string with its line feeds, not a list of lines, because a label and its number may stand
  // on either side of a line feed, as in "Invoice #\nA-1001".
  std::string text;
  // Holds nullopt where the reader must find no number, so refusals are tested in the same table
  // as finds.
  std::optional<std::string> number;
};

// Here the number keeps its printed form: "2024/117" keeps its slash and "INV-20931" its prefix
// and hyphen. `identity_marks` rewrites numbers for comparison, so a change to one reader's
// clean-up should not be carried over to the other.
TEST(InvoiceNumberTest, LabelledNumbersAsPrinted) {
  // A refused capture moves the search on to another label's pattern, not to the same pattern's
  // next match. "Invoice Number: Details" is refused and "INV# 88-12" is then read, but "Invoice
  // No: ABCDEF" followed by "Invoice No: 12345" gives nothing, although the second line alone
  // would do. The cut at 20 characters shortens a longer number rather than refusing it.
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
  // EXPECT_EQ lets the loop go on after a failure, so one run reports every broken row by its
  // `what`.
  for (const NumberCase& c : cases) EXPECT_EQ(find_invoice_no(c.text), c.number) << c.what;
}

struct MarksCase {
  const char* what;
  std::vector<std::string> lines;
  std::vector<std::string> marks;  // each number, then each "label=iso" date
};

// Puts the numbers before the dates in one list, which lets a row compare both at once. A row with
// an empty list therefore asserts that neither a number nor a date was marked.
std::vector<std::string> describe(const IdentityMarks& marks) {
  // The numbers are copied in the order the marks hold them, which the rows expect to be text
  // order, not the order of printing or of size: "20931" comes before "5521A", and "771" comes
  // last.
  std::vector<std::string> out(marks.numbers.begin(), marks.numbers.end());
  // The label is written beside the date so that a right date filed under the wrong label still
  // fails.
  for (const auto& [label, date] : marks.dates) out.push_back(std::string(to_name(label)) + "=" + iso(date));
  return out;
}

// Unlike `find_invoice_no`, this reader goes on to a label's next match after a refusal: a bare
// "INVOICE" over "Northgate Ltd." gives nothing, and "Invoice No: 12-B" below it still gives
// "12B". It also collects the numbers of all the labels it knows, where the other returns a single
// one.
TEST(IdentityMarksTest, NumbersAsComparedAndDatesUnderTheirOwnLabels) {
  // Two printings of one number must come out equal, so "INV-0042" loses its INV and then its
  // leading zeros and becomes "42". Only a short INV before digits is dropped: "INVOICE-7" stays
  // "INVOICE7". Nothing is cut at 20 characters here, since two long numbers that differ only near
  // the end would then compare equal; the row of 27 characters keeps its final "001".
  const std::vector<MarksCase> cases = {
      // Every label's number, without spaces or hyphens and upper-cased.
      {"numbers of every label",
       {"Invoice No: 5521-a", "Invoice: 1001", "Inv. No. 77-1", "Receipt # 20931", "Till 3 Trans 20935"},
       {"1001", "20931", "20935", "5521A", "771"}},
      {"a refused capture, then the label's next match", {"INVOICE", "Northgate Ltd.", "Invoice No: 12-B"}, {"12B"}},
      {"a heading is no number", {"INVOICE", "1820 Industrial Rd", "Invoice Number Date Amount"}, {}},
      {"every document's label, in English and French",
       {"Bill No: 5501", "Order # 7781", "Statement Number 4410", "Credit Note No: CN-77", "INVOICE 1002",
        "Facture no F-2024-117", "Reçu no 5512", "Numéro : 8812", "No de facture : 4471", "Invoice:", "A-1001"},
       {"1002", "4410", "4471", "5501", "5512", "7781", "8812", "A1001", "CN77", "F2024117"}},
      // Read whole to the end of its field: a single space or hyphen inside it belongs to
      // it, a word, a wider gap or another character ends it; leading zeros aside.
      {"a field to its end",
       {"Invoice No: 2024 0118 Page 1 of 2", "Order # 77-81-A", "Receipt # 20931 (copy)"},
       {"20240118", "20931", "7781A"}},
      {"a wide gap ends the field", {"Invoice No: 1001  2024-05-10"}, {"1001"}},
      // A capital printed last is the number's, a label inside a number is part of it, and
      // a title's number may open with letters joined to its digits.
      {"a letter ending the number", {"Invoice No. 0042 A", "Receipt # 771 B (copy)"}, {"42A", "771B"}},
      {"a word after the number is not its", {"Invoice No. 0042 Date 2024-05-10"}, {"42"}},
      {"a label inside the number", {"Invoice # INV 0042"}, {"42"}},
      {"a title's number of letters and digits", {"INVOICE INV-1002", "Suite de la facture F-2024-118"},
       {"1002", "F2024118"}},
      {"a title over its number's sign", {"INVOICE", "No. 1002", "FACTURE", "N° 2041"}, {"1002", "2041"}},
      {"purchase orders", {"P.O. # 4500123", "Customer PO: 77-12", "PO Box 1234"}, {"4500123", "7712"}},
      {"a number with a full stop", {"Invoice No: 2024.118"}, {"2024.118"}},
      {"leading zeros, and an INV before the digits", {"Invoice No: 000421", "Receipt # INV-0042", "Order # INVOICE-7"},
       {"42", "421", "INVOICE7"}},
      {"27 characters compared whole", {"Invoice No: INV-2024-0510-0000-0000-001"}, {"2024051000000000001"}},
      {"an amount, a date, a word and a short figure are no number",
       {"Receipt 105.00", "Invoice: 2024-03-14", "Bill To: Harbourline Renovations", "Statement of Account",
        "Invoice # 12", "Total invoice 1,047.69"},
       {}},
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
      {"a date in a column of its own", {"Harbour Plumbing\tDate: 2024-05-10"}, {"date=2024-05-10"}},
      {"the word date heading a dated line", {"Date: 2024-05-08 Site visit 40.00"}, {}},
      {"an ambiguous date", {"Date: 03/04/2024"}, {}},
      {"no lines", {}, {}},
  };
  // `lines_of` puts a row's texts on one page in the order given, and rows with a label over its
  // number or date depend on that order.
  for (const MarksCase& c : cases) EXPECT_EQ(describe(identity_marks(lines_of(c.lines))), c.marks) << c.what;
}

// A statement of account lists its invoices beside their amounts: those are its lines,
// and only its own number is its mark.
TEST(IdentityMarksTest, AStatementsListedInvoicesAreItsLines) {
  // The amount stands beside the number in a column set off by a tab, once on the label's own line
  // (1001) and once on the line below the label (1002). The last invoice, 1003, has no amount.
  const std::vector<Line> lines =
      lines_of({"Statement No: 5501", "Invoice # 1001\t105.00", "Invoice #", "1002\t80.00", "Invoice # 1003"});
  // With the flag set, 1001 and 1002 drop out because an amount stands beside them. 1003 stays a
  // mark next to the statement's own 5501, so it is the amount, not the word "Invoice", that makes
  // a number a listed line.
  EXPECT_EQ(describe(identity_marks(lines, true)), (std::vector<std::string>{"1003", "5501"}));
  // The same lines without the flag keep all four numbers, which shows that the amounts alone do
  // not remove a number.
  EXPECT_EQ(describe(identity_marks(lines, false)), (std::vector<std::string>{"1001", "1002", "1003", "5501"}));
}

struct PageCase {
  const char* what;
  std::vector<std::string> lines;
  std::string marks;  // what the page prints of where it stands, as `describe` writes it
};

// Writes the marks in a fixed order whatever order the page prints them in, and an unset mark adds
// nothing. `head` is left out here, because a test of its own compares it.
std::string describe(const PageMarks& marks) {
  std::string out;
  // Puts a space only between parts, since a leading or trailing one would make every row's exact
  // comparison fail.
  const auto add = [&out](const std::string& part) { out += (out.empty() ? "" : " ") + part; };
  if (marks.figures) add("figures");
  // The second figure is 0 when the page prints its number without a count of pages: "- Page 2 -"
  // becomes "page=2/0", while "Page 1 of 2" becomes "page=1/2".
  for (const auto& [page, of] : marks.numbered) add("page=" + std::to_string(page) + "/" + std::to_string(of));
  if (marks.goes_on_from_before) add("from_before");
  if (marks.goes_on_after) add("onto_next");
  if (marks.remittance) add("remittance");
  if (marks.title) add("title=" + std::string(to_name(*marks.title)));
  if (marks.masthead) add("masthead=" + *marks.masthead);
  return out;
}

// Many rows carry a money line such as "Fittings 20.00" because its place decides the answer. A
// bare "Continued" above it means the page goes on from the one before, and below it means the
// page goes on to the next. A title counts only down to the first money line, that line included:
// "CREDIT NOTE" under "Total 5.00" is no title.
TEST(PageMarksTest, WhereAPageStandsAndWhatItHeadsItselfWith) {
  // A page mark has to fill its line or its column: "4 of 5" and the last column of "Harbour
  // Plumbing\t2 of 2" are read, but "Qty 2 of 3 boxes" and "Terms are on page 2" are not.
  // Look-alikes like these stand beside the true forms, so loosening a pattern breaks a row.
  const std::vector<PageCase> cases = {
      {"a supplier's page",
       {"Harbour Plumbing", "Invoice No: 1001", "Service call 100.00", "Page 1 of 2"},
       "figures page=1/2 masthead=HARBOUR PLUMBING"},
      {"page marks in other forms", {"2/3", "Page 2 de 3", "Page 3/3"}, "page=2/3 page=3/3"},
      {"a page's number alone", {"- Page 2 -"}, "page=2/0"},
      {"marks as headers and footers print them", {"p. 2", "- 3 -", "4 of 5", "Page: 6 of 7", "pg 8"},
       "page=2/0 page=3/0 page=4/5 page=6/7 page=8/0"},
      {"a mark in a footer's last column", {"Harbour Plumbing\t2 of 2"}, "page=2/2"},
      {"figures are no page marks", {"Qty 2 of 3 boxes", "Fittings 2/3"}, ""},
      {"a page named in a sentence", {"Terms are on page 2"}, ""},
      // Which way a page goes on: said, or by where the word stands.
      {"continued from the page before", {"Continued from page 1", "Fittings 20.00"}, "figures from_before"},
      {"a heading continued", {"Invoice No: 1001 (continued)", "Fittings 20.00"}, "figures from_before"},
      {"a title continued", {"INVOICE 1001 (continued)", "Fittings 20.00"}, "figures from_before title=sale"},
      {"continued above the figures", {"Continued", "Fittings 20.00"}, "figures from_before"},
      {"continued below them", {"Fittings 20.00", "Continued..."}, "figures onto_next"},
      {"carried forward", {"Fittings 20.00", "Carried forward 20.00"}, "figures onto_next"},
      {"continued on the next page", {"Fittings 20.00", "Continued on next page"}, "figures onto_next"},
      {"French", {"Suite", "Entretien 100.00", "À reporter 100.00"}, "figures from_before onto_next"},
      {"the invoice continued, in French", {"Suite de la facture F-2024-118"}, "from_before"},
      {"a street's suite", {"Suite 400, 12 Main St", "Total 5.00"}, "figures"},
      {"a portion to return", {"Please return this portion with your payment", "Total 80.00"}, "figures remittance"},
      {"a French portion", {"Détacher et retourner avec votre paiement"}, "remittance"},
      {"a stub to detach", {"Please detach and return this stub with your payment"}, "remittance"},
      // Money in every printed form; a figure in a sentence is none.
      {"a decimal comma", {"Total 80,00 $"}, "figures"},
      {"whole dollars", {"Fittings $80"}, "figures"},
      {"a figure in a sentence", {"A $25 fee applies to returned cheques"}, ""},
      // Titles of its heading; a label of a date names no kind.
      {"a credit note", {"CREDIT NOTE", "Total 5.00"}, "figures title=credit_note"},
      {"a French credit note", {"Note de crédit"}, "title=credit_note"},
      {"a statement", {"Statement of Account"}, "title=statement"},
      {"a French statement", {"RELEVÉ DE COMPTE"}, "title=statement"},
      {"a statement date", {"Statement Date: 2024-03-31"}, ""},
      {"a title below the figures", {"Total 5.00", "CREDIT NOTE"}, "figures"},
      {"a title on the line printing the amount", {"CREDIT NOTE\tTotal 105.00"}, "figures title=credit_note"},
      // The business its first line names, the heading's words and labels aside.
      {"the kit's heading",
       {"INVOICE", "Westbrook Timber Supply Ltd. Invoice No: INV-20417"},
       "title=sale masthead=WESTBROOK TIMBER SUPPLY LTD"},
      {"a column beside the name", {"Plomberie Laval Inc.   Facture no 1002"}, "masthead=PLOMBERIE LAVAL INC"},
      {"a heading after the name", {"Harbourline Electrical Supply Ltd. INVOICE"},
       "title=sale masthead=HARBOURLINE ELECTRICAL SUPPLY LTD"},
      {"a heading before it", {"CREDIT NOTE Northgate Supply Ltd."}, "title=credit_note masthead=NORTHGATE SUPPLY LTD"},
      {"a heading over it", {"Tax Invoice", "Invoice No: 1001", "Bayside Electric"},
       "title=sale masthead=BAYSIDE ELECTRIC"},
      {"capitals", {"BRIDGEWAY HARDWARE", "2024-03-14 14:32 Till 3 Trans 20931"}, "masthead=BRIDGEWAY HARDWARE"},
      {"one word in capitals, as a logo", {"BRIDGEWAY", "Invoice No: 1001"}, "masthead=BRIDGEWAY"},
      {"a numbered company", {"1234567 Ontario Inc."}, "masthead=1234567 ONTARIO INC"},
      {"a copy's mark", {"COPY", "Harbour Plumbing"}, ""},
      {"one word, not in capitals", {"Warranty", "Harbour Plumbing"}, ""},
      {"no business", {"Detail of charges", "Harbour Plumbing"}, ""},
      {"terms", {"Terms and Conditions"}, ""},
      {"a label", {"Bill To:", "Harbour Plumbing"}, ""},
      {"an address", {"1820 Industrial Rd"}, ""},
      {"no lines", {}, ""},
  };
  for (const PageCase& c : cases) EXPECT_EQ(describe(page_marks(lines_of(c.lines))), c.marks) << c.what;
}

// A line naming a business alone, as a masthead prints it, wherever on a page it stands.
TEST(PageMarksTest, ALineNamingABusinessAloneIsAMasthead) {
  // Sentences and slogans printed with capitals look much like business names, so over half of the
  // rows are refusals. A trade's word helps only at the end of the line: "Eastside Cleaning
  // Services" is a name, "Cleaning Services Provided" is not.
  const struct Case {
    const char* what;
    const char* line;
    // The name without its designation: "Harbourline Electrical Supply Ltd. INVOICE" gives the
    // name without LTD here, while the masthead from `page_marks` keeps it. A test that compares
    // the two has to allow for that.
    std::optional<std::string> name;
  } cases[] = {
      {"a designation, set aside", "Lakeshore Moving Inc.", "LAKESHORE MOVING"},
      {"capitals", "BRIDGEWAY HARDWARE", "BRIDGEWAY HARDWARE"},
      {"a trade's word at its end", "Eastside Cleaning Services", "EASTSIDE CLEANING SERVICES"},
      {"another", "Lakeview Property Services", "LAKEVIEW PROPERTY SERVICES"},
      {"a heading after it", "Harbourline Electrical Supply Ltd. INVOICE", "HARBOURLINE ELECTRICAL SUPPLY"},
      {"a sentence ending in a designation", "Payments processed by Square Inc.", std::nullopt},
      {"a sentence in capitals", "Thank You For Your Business", std::nullopt},
      {"an instruction", "Please Pay This Amount", std::nullopt},
      {"a greeting", "Have A Nice Day", std::nullopt},
      {"a heading's words first", "Customer Service Centre", std::nullopt},
      {"a trade's word inside", "Cleaning Services Provided", std::nullopt},
      {"one word of its own before a heading's", "Special Order Items", std::nullopt},
      {"a label", "Bill To: Harbour Plumbing", std::nullopt},
      {"a money line", "Service call 100.00", std::nullopt},
      {"a number in a column beside it", "Bayview Electric Ltd.   Invoice No: 2231", "BAYVIEW ELECTRIC"},
      {"a card slip's words", "Visa Debit", std::nullopt},
      {"a payee's line", "Cheques Payable To", std::nullopt},
      {"a heading's word not a trade's", "Harbour Plumbing Statement", std::nullopt},
  };
  // Each row has exactly one text, so `lines_of` returns one line and `front()` has something to
  // return.
  for (const Case& c : cases) EXPECT_EQ(head_of(lines_of({c.line}).front()).masthead, c.name) << c.what;
}

// A page's head is what it prints above its first money line, column by column, its
// page marks, "continued" and a printing date aside.
TEST(PageMarksTest, AHeadIsWhatAPagePrintsAboveItsMoney) {
  // The first money line closes the head, so "Thanks" below "Deck screws 40.00" is left out, and a
  // page that opens with money has an empty head. Where no money is printed, nothing closes it and
  // the whole page counts.
  const struct Case {
    const char* what;
    std::vector<std::string> lines;
    // Each column is an entry of its own, upper-cased and with punctuation turned into single
    // spaces: "Description\tAmount" gives two entries, and "F-2024-118" gives "F 2024 118".
    std::vector<std::string> head;
  } cases[] = {
      {"a continuation page's heading",
       {"Invoice No: INV-20417 (continued)", "Description\tAmount", "Deck screws 40.00", "Thanks"},
       {"INVOICE NO INV 20417", "DESCRIPTION", "AMOUNT"}},
      {"marks and a printing date aside",
       {"Page 2 of 3", "Harbour Plumbing\tp. 2", "Printed 2024-05-10 14:32", "Continued", "Fittings 20.00"},
       {"HARBOUR PLUMBING"}},
      {"suite de la facture", {"Suite de la facture F-2024-118", "Pièces 40.00"}, {"F 2024 118"}},
      {"a page opening with its money", {"Fittings 20.00", "Harbour Plumbing"}, {}},
      {"a page without money", {"Terms and conditions"}, {"TERMS AND CONDITIONS"}},
  };
  for (const Case& c : cases) EXPECT_EQ(page_marks(lines_of(c.lines)).head, c.head) << c.what;
}

struct DateCase {
  const char* what;
  std::vector<std::string> lines;
  std::string found;  // "iso@position basis", or the reason
};

// Besides writing the result, it checks that the result is one of two kinds: a date with its line,
// position and basis, or a reason alone. It relies on the reader filling in the fields of the kind
// it returns, because they are read directly.
std::string describe(const InvoiceDate& date) {
  if (!date.date) {
    // These are EXPECT checks because the ASSERT macros return from the function without a value,
    // which a function returning a string does not allow.
    EXPECT_FALSE(date.line.has_value());
    EXPECT_FALSE(date.basis.has_value());
    return std::string(to_name(*date.missing));
  }
  EXPECT_FALSE(date.missing.has_value());
  // The position counts lines from 0, so "2024-01-15@1 labelled" was read on the second line.
  return iso(*date.date) + "@" + std::to_string(*date.position) + " " + std::string(to_name(*date.basis));
}

// Labels are tried first, and only then the first date that can be read one way. 03/04/2024 may be
// March 4 or April 3, so it is never returned; alone under a label it gives "date_ambiguous".
// After "Due" it is skipped before it is judged, and the answer is "date_not_found".
TEST(InvoiceDateTest, LabelsFirstThenTheFirstUnambiguousDate) {
  // The labels are looser than those of `identity_marks`: "Order Date: 2024-03-01" counts as
  // labelled here but leaves no mark there. The words that rule a date out are looked for only a
  // short way back: in the row on 30 characters, "Printed" ends 33 characters before the date, so
  // the date is taken.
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
  // The label ends the first page and the date opens the second, so the label's next line is found
  // across a page break.
  const std::vector<Line> lines = testing::lines_of_pages({{"Invoice Date"}, {"Jan 5, 2024"}});
  const InvoiceDate date = find_date(lines);
  // ASSERT stops the test here if there is no line, since the next check reads through the
  // optional.
  ASSERT_TRUE(date.line.has_value());
  // The line returned is the one that prints the date, not the one with the label that led to it.
  EXPECT_EQ(*date.line, lines[1]);
}

struct ClassCase {
  const char* what;
  std::string text;  // its lines parted by line feeds
  DocumentClass found;
};

// The order of the classes matters when a text fits two of them: "Statement of Adjustments" over
// "Interac e-Transfer" is a statement of adjustments, not a payment. Invoice is the answer when
// nothing else fits, even for an empty text.
TEST(ClassifyTest, FirstMatchingClassOfTheFirst4000Characters) {
  // Places a payment's words at the very edge of what is read: 3990 letters and the 10 of
  // "e-transfer" make exactly 4000, and one more "é" pushes the final "r" out. "é" takes two bytes
  // in UTF-8, so a limit counted in bytes would fail the first of these rows.
  std::string accented;
  for (int i = 0; i < 3990; ++i) accented += "é";
  // Payment words decide only with support from the rest of the text. "Payment received" as a
  // title wins over the amounts below it, but "INTERAC 4.71" under a receipt's total, or a
  // sentence of thanks above the items, leaves the document an invoice. In "Payment Received
  // Collections Ltd." the title's words belong to a name and do not count.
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
      // A payment is the document only where it heads it or no sale is printed.
      {"a card slip below a sale", "Receipt 20931\nSOAP 4.49\nGST 0.22\nTOTAL 4.71\nINTERAC 4.71",
       DocumentClass::kInvoice},
      {"how to pay, above the items", "Invoice 1001\nPay by e-Transfer to billing@example.ca\nLabour 100.00\nTotal 100.00",
       DocumentClass::kInvoice},
      {"how to pay, heading the first page",
       "Interac e-Transfer Instructions\nInvoice 1001\nLabour 100.00\nGST 5.00\nTotal 105.00", DocumentClass::kInvoice},
      {"a payment heading its lines", "Payment received\nLabour 100.00\nTotal 100.00", DocumentClass::kPaymentProof},
      {"a payment's own amounts", "Northgate Plumbing\nAmount $105.00\nInterac e-Transfer sent",
       DocumentClass::kPaymentProof},
      {"a bilingual payment title over what it paid",
       "PAYMENT CONFIRMATION / CONFIRMATION DE PAIEMENT\nInvoice 5521 1,130.00\nTotal paid 1,130.00", DocumentClass::kPaymentProof},
      {"a sentence naming a payment heads a sale",
       "Thank you for paying by e-Transfer\nLabour 100.00\nGST 5.00\nTotal 105.00", DocumentClass::kInvoice},
      {"a title's words inside the supplier's name",
       "Payment Received Collections Ltd.\nInvoice 77\nFee 100.00\nGST 5.00\nTotal 105.00",
       DocumentClass::kInvoice},
  };
  // The text is split at its line feeds and laid out as one page, so a row's first line is also
  // the heading of the document.
  for (const ClassCase& c : cases) EXPECT_EQ(classify(lines_of(split_lines(c.text))), c.found) << c.what;
}

}  // namespace
}  // namespace cw::documents
