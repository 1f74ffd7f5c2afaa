// A credit in every printed form, and what makes a document a credit: a refund or an
// adjustment whose figures stand in parentheses is a credit, however the parentheses are
// set; a credit note is one by its title, never by a line below its total about a credit
// applied or to follow; a cheque's copy is a payment, not a cost.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/documents/exports/bills.h"
#include "engine/documents/itc.h"
#include "engine/documents/serialize.h"
#include "tests/engine/documents/reading/invoice_kit.h"
#include "tests/support/fixture_metrics.h"

namespace cw::documents {
namespace {

const std::vector<std::string> kHarbour = {"Harbour Plumbing",    "INVOICE",         "Invoice No: 1001",
                                           "Invoice Date: 2024-05-10", "Service call 100.00", "Subtotal 100.00",
                                           "GST 5.00",            "Total 105.00"};

// A figure printed as a credit: `form` sets "26.25" in its parentheses.
using Form = std::function<std::string(const std::string&)>;

struct CreditForm {
  const char* what;
  Form form;
  double apart = 0;  // > 0: the closing parenthesis is a string of its own this far after the figure
};

std::vector<CreditForm> credit_forms() {
  return {
      {"tight", [](const std::string& f) { return "(" + f + ")"; }},
      {"a blank before the closing one", [](const std::string& f) { return "(" + f + " )"; }},
      {"a blank inside each", [](const std::string& f) { return "( " + f + " )"; }},
      {"blanks after the opening one", [](const std::string& f) { return "(    " + f + ")"; }},
      {"a dollar sign and blanks", [](const std::string& f) { return "( $" + f + " )"; }},
      {"the closing one drawn half a point after", [](const std::string& f) { return "(" + f + ")"; }, 0.5},
      {"the closing one drawn two points after", [](const std::string& f) { return "(" + f + ")"; }, 2.0},
      {"the closing one drawn four points after", [](const std::string& f) { return "(" + f + ")"; }, 4.0},
  };
}

// The document with each closing parenthesis that ends a word drawn as a string of its own
// `apart` points after the rest, as a producer setting a right-aligned column draws it.
fixture::Document closing_apart(fixture::Document document, double apart) {
  if (apart <= 0) return document;
  for (fixture::Page& page : document.pages) {
    std::vector<fixture::TextItem> drawn;
    for (fixture::TextItem& word : page.words) {
      if (word.text.size() < 2 || word.text.back() != ')' || word.text.find('(') == std::string::npos) {
        drawn.push_back(word);
        continue;
      }
      word.text.pop_back();
      const double end = fixture::left_edge(word) + fixture::text_width(word.text, word.size, word.face);
      drawn.push_back(word);
      drawn.push_back(fixture::TextItem{.text = ")", .x = end + apart, .baseline = word.baseline, .size = word.size});
    }
    page.words = std::move(drawn);
  }
  return document;
}

// A grocery's refund of three items, each figure printed as `form` sets it.
std::vector<std::string> refund(const Form& form) {
  return {"FRESHWAY MARKET #14",
          "2150 Pembina Hwy, Winnipeg MB R3T 2H1",
          "REFUND",
          "Receipt No: 55120",
          "Date: 2024-05-10 17:42",
          "PAPER TOWEL 6 RL " + form("12.99"),
          "DISH SOAP 750 ML " + form("4.49"),
          "COFFEE FILTERS " + form("7.52"),
          "SUBTOTAL " + form("25.00"),
          "GST " + form("1.25"),
          "TOTAL " + form("26.25")};
}

// A plumber's adjustment of invoice 1001, titled by neither a credit note nor a refund.
std::vector<std::string> adjustment(const Form& form) {
  return {"Harbour Plumbing",          "ADJUSTMENT",
          "Adjustment No: A-17",       "Date: 2024-05-20",
          "Re: Invoice No: 1001",      "Service call billed twice " + form("100.00"),
          "Subtotal " + form("100.00"), "GST " + form("5.00"),
          "Total " + form("105.00")};
}

bool flagged(const DocumentResult& result, std::string_view flag) {
  const std::vector<std::string>& flags = result.records.at(0).flags;
  return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

class InvoiceCredits : public InvoiceKit {
 protected:
  itc::ItcDetail listed(const DocumentResult& result) {
    return itc::itc_detail(to_wire({result}, {}, "")["documents"][0], requirements_, std::nullopt, std::nullopt);
  }
  // A credit: one document, never a pass or a want of controls, no total bound (a total
  // is a positive figure), its tax never claimed.
  void expect_credit(const DocumentResult& result) {
    EXPECT_EQ(result.acquisition_mode, AcquisitionMode::kTextLayer);
    EXPECT_EQ(to_name(result.disposition), "FAILED") << told(result);
    EXPECT_EQ(result.reason, "invoice.total:total_not_found") << told(result);
    EXPECT_EQ(result.records.at(0).get("total"), nullptr) << told(result);
    EXPECT_FALSE(listed(result).applies) << told(result);
  }
  const itc::Requirements requirements_ = itc::load_requirements();
};

TEST_F(InvoiceCredits, ARefundOrAnAdjustmentInParenthesesIsACredit) {
  for (const CreditForm& form : credit_forms()) {
    SCOPED_TRACE(form.what);
    {
      SCOPED_TRACE("a refund");
      const DocumentResult result = read(closing_apart(printed({refund(form.form)}), form.apart));
      expect_credit(result);
      EXPECT_EQ(result.records.at(0).text("document_class"), "credit_note");
      EXPECT_TRUE(flagged(result, "not_a_cost"));
    }
    {
      SCOPED_TRACE("an adjustment");
      const DocumentResult result = read(closing_apart(printed({adjustment(form.form)}), form.apart));
      expect_credit(result);
    }
  }
  SCOPED_TRACE("a French refund, its decimal mark a comma");
  const DocumentResult french = read(printed({{"PHARMACIE ST-DENIS", "REFUND", "Reçu no 004417", "Date : 2024-05-10",
                                                "SHAMPOOING ( 8,99 $ )", "SOUS-TOTAL ( 8,99 $ )", "TPS ( 0,45 $ )",
                                                "TOTAL ( 9,44 $ )"}}));
  expect_credit(french);
}

// A credit after an invoice's close reads as its tight form reads, however its parentheses
// are set: whatever the rules of what follows a close make of it, the form changes nothing.
TEST_F(InvoiceCredits, ACreditAfterTheCloseReadsAsItsTightForm) {
  for (std::vector<std::string> (*after)(const Form&) :
       {+[](const Form& form) { return std::vector<std::string>{"Credit applied " + form("105.00")}; },
        +[](const Form& form) {
          return std::vector<std::string>{"Credit memo CM-17 applied " + form("105.00"), "Balance Due 0.00"};
        }}) {
    const DocumentResult tight = read(printed({with(kHarbour, after(credit_forms().front().form))}));
    for (const CreditForm& form : credit_forms()) {
      SCOPED_TRACE(std::string(form.what) + ": " + after(form.form).front());
      const DocumentResult result = read(closing_apart(printed({with(kHarbour, after(form.form))}), form.apart));
      EXPECT_EQ(result.disposition, tight.disposition) << told(result) << " / tight: " << told(tight);
      EXPECT_EQ(result.reason, tight.reason);
      EXPECT_EQ(result.split_after, tight.split_after);
      EXPECT_EQ(result.records.at(0).money("total"), tight.records.at(0).money("total"));
    }
  }
}

// A line below the total about a credit memo applied, on account or to follow leaves the
// invoice a cost, its tax in the bills; a title above its figures makes a credit note.
TEST_F(InvoiceCredits, ACreditNoteIsOneByItsTitle) {
  const struct Case {
    const char* what;
    std::vector<std::string> lines;
    const char* doc_class;
  } cases[] = {
      {"a credit memo applied, the balance nil", with(kHarbour, {"Credit memo CM-17 applied (105.00)", "Balance Due 0.00"}),
       "invoice"},
      {"a credit memo on account", with(kHarbour, {"Credit memo CM-17 on account"}), "invoice"},
      {"a credit note to follow",
       with(kHarbour, {"Credit note CN-9 for the returned pallet will follow by mail"}), "invoice"},
      {"a French credit note to follow",
       with(kHarbour, {"Note de crédit NC-9 pour la palette retournée suivra par la poste"}), "invoice"},
      {"titled a credit note",
       {"Harbour Plumbing", "CREDIT NOTE", "Credit Note No: CN-9", "Date: 2024-05-20", "Returned pallet (100.00)",
        "GST (5.00)", "Total (105.00)"},
       "credit_note"},
      {"titled a credit memo on the line of its number",
       {"Harbour Plumbing", "12 Dock Street, Halifax NS B3H 1A1", "CREDIT MEMO CM-17", "Date: 2024-05-20", "Returned pallet (100.00)", "GST (5.00)",
        "Total (105.00)"},
       "credit_note"},
      {"titled in French",
       {"Plomberie Harbour", "NOTE DE CRÉDIT", "Date : 2024-05-20", "Palette retournée (100.00)", "TPS (5.00)",
        "Total (105.00)"},
       "credit_note"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DocumentResult result = read(printed({c.lines}));
    EXPECT_EQ(result.records.at(0).text("document_class"), c.doc_class) << told(result);
    if (std::string_view(c.doc_class) == "credit_note") {
      expect_credit(result);
      EXPECT_TRUE(flagged(result, "not_a_cost"));
      continue;
    }
    EXPECT_FALSE(flagged(result, "not_a_cost"));
    EXPECT_FALSE(flagged(result, "credit_note"));
    if (to_name(result.disposition) == "PASS") {
      EXPECT_EQ(result.records.at(0).money("total"), Decimal::from_text("105.00"));
      EXPECT_TRUE(listed(result).applies) << listed(result).why.value_or("");
    }
  }
}

// A copy of the cheque that paid an invoice proves the payment; it is no cost.
TEST_F(InvoiceCredits, AChequesCopyIsAProofOfPayment) {
  const struct Case {
    const char* what;
    std::vector<std::string> lines;
  } cases[] = {
      {"a cheque's copy",
       {"Westbrook Renovations Ltd.", "Cheque 1442", "Date 2024-05-20",
        "PAY TO THE ORDER OF Harbour Plumbing $105.00", "One hundred five and 00/100 dollars",
        "memo: invoice 1001"}},
      {"its amount on a line of its own",
       {"Westbrook Renovations Ltd.", "No. 1442", "Date 2024-05-20", "PAY TO THE ORDER OF", "Harbour Plumbing",
        "$ **105.00**", "105.00", "One hundred five ---- 00/100 DOLLARS", "MEMO: invoice 1001"}},
      {"in French",
       {"Rénovations Westbrook ltée", "Chèque 1442", "Date 2024-05-20", "PAYEZ À L'ORDRE DE Plomberie Harbour",
        "105,00 $", "Cent cinq ---- 00/100 DOLLARS", "Note : facture 1001"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DocumentResult result = read(printed({c.lines}));
    EXPECT_EQ(result.records.at(0).text("document_class"), "payment_proof") << told(result);
    EXPECT_TRUE(flagged(result, "not_a_cost"));
  }
  SCOPED_TRACE("an invoice asking to be paid to the order of its business");
  const DocumentResult cost = read(printed({with(kHarbour, {"Cheques: pay to the order of Harbour Plumbing"})}));
  EXPECT_EQ(cost.records.at(0).text("document_class"), "invoice") << told(cost);
}

}  // namespace
}  // namespace cw::documents
