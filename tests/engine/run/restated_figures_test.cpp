// Figures a statement prints more than once (a stub's new balance, a table's closing
// line, a summary box's components, a section's subtotal), altered in one printing
// only, read through the whole run: none may read PASS, while the genuine ones do.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/checks/check_statement.h"
#include "engine/checks/restated.h"
#include "engine/core/errors.h"
#include "engine/core/hashing.h"
#include "engine/ocr/ocr_constants.h"
#include "engine/readers/kit/restated.h"
#include "engine/readers/registry.h"
#include "engine/run/parse_run.h"
#include "tests/support/fixture_amex_card.h"
#include "tests/support/fixture_atb_card.h"
#include "tests/support/fixture_atb_consolidated.h"
#include "tests/support/fixture_bmo_business.h"
#include "tests/support/fixture_bmo_card.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_cibc_account.h"
#include "tests/support/fixture_cibc_card.h"
#include "tests/support/fixture_connect_first.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_rbc_business.h"
#include "tests/support/fixture_rbc_card.h"
#include "tests/support/fixture_scotia_visa.h"
#include "tests/support/fixture_servus.h"
#include "tests/support/fixture_td_business.h"
#include "tests/support/reader_fixtures.h"
#include "tests/support/run_findings.h"
#include "tests/support/run_roads.h"

namespace cw::run {
namespace {

using testing::run_findings;
using testing::verdict;

namespace fs = std::filesystem;

// The engine's own services; OCR answers only a masthead band, with the words the
// fixture's logo gives where it prints one.
RunServices services_for(const fixture::Document& document) {
  return document.masthead.empty() ? testing::masthead_only_services() : testing::masthead_services(document);
}

RunResult run(const fixture::Document& document) {
  const fs::path path = fs::temp_directory_path() / ("cw_restated_" + random_hex(6) + ".pdf");
  fixture::write_bytes(path, fixture::to_pdf(document));
  RunResult result = parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})},
                                    services_for(document));
  fs::remove(path);
  return result;
}

const Reader& reader_named(std::string_view id) {
  for (const Reader* reader : READERS) {
    if (reader->id == id) return *reader;
  }
  throw NotFound("no reader " + std::string(id));
}

// A figure printed again, where the fixture drew it: page and item (0-based), from the
// kit's word ids ("<document>.p<page>.t<item>", or ".o<item>" for recognised boxes).
struct Printing {
  Restates restates;
  std::size_t page;
  std::size_t item;
  std::string text;
  // The printing a control of the statement was read from.
  bool bound;
  // Which of the input's statements read it, and whether that one has rows.
  std::size_t statement;
  bool has_rows;
};

// How a layout reaches the checks: by its PDF through the whole run, or, for a layout
// only ever recognised from a scan, by the words a recogniser gives straight to its reader.
struct Route {
  std::optional<fixture::WordOptions> words = std::nullopt;
  double line_tolerance() const { return words ? 5.0 : 2.0; }
  WordDocument read(const fixture::Document& document) const {
    return fixture::to_word_document(document, words.value_or(fixture::WordOptions{}));
  }
};

std::vector<Printing> printings(const Reader& reader, const fixture::Document& document, const Route& route) {
  const WordDocument words = route.read(document);
  std::vector<ParsedStatement> statements = reader.read(words);
  reader_kit::read_restated(reader.restatements, words, statements, route.line_tolerance());
  std::vector<Printing> found;
  for (std::size_t index = 0; index < statements.size(); ++index) {
    const ParsedStatement& statement = statements[index];
    std::set<std::string> control_words;
    for (const ReadControl& control : statement.controls) {
      if (const auto* money = std::get_if<MoneyValue>(&control.value)) {
        for (const Word& word : money->words()) control_words.emplace(word.word_id);
      }
    }
    for (const RestatedFigure& figure : statement.restated) {
      // The figure's digits: its last word but a separate CR.
      const ValueWords& figure_words = figure.value.words();
      const Word& word = figure_words.size() > 1 && figure_words.back().text == "CR"
                             ? figure_words[figure_words.size() - 2]
                             : figure_words.back();
      const std::string id(word.word_id);
      found.push_back(Printing{.restates = figure.restates,
                               .page = static_cast<std::size_t>(word.page - 1),
                               .item = std::stoul(id.substr(id.rfind('.') + 2)),
                               .text = word.text,
                               .bound = control_words.contains(id),
                               .statement = index,
                               .has_rows = !statement.rows.empty()});
    }
  }
  return found;
}

std::string listed(const std::vector<Printing>& found) {
  std::string text;
  for (const Printing& printing : found) {
    text += std::string(to_name(printing.restates)) + " page " + std::to_string(printing.page + 1) + " " +
            printing.text + "\n";
  }
  return text;
}

std::string dollar_more(std::string amount) {
  for (int cent = 0; cent < 100; ++cent) amount = fixture::one_cent_more(amount);
  return amount;
}

// A consistent forgery: one row 1.00 more, with every figure that depends on it.
using Forge = std::function<fixture::Document()>;

struct Layout {
  const char* reader_id;
  fixture::Document genuine;
  // What the fixture prints again, each at least once (from the layout's own pages).
  std::vector<Restates> printed;
  Forge forged = nullptr;
  // The genuine statements' dispositions: an input of several accounts may hold one the
  // reader refuses by name.
  std::string genuine_verdict = "PASS";
  Route route = {};

  // Whether the genuine input's statement reads PASS: a printing of one refused by name
  // has no PASS to lose.
  bool passes(std::size_t statement) const {
    std::size_t start = 0;
    for (std::size_t index = 0; index < statement; ++index) {
      start = genuine_verdict.find(',', start);
      if (start == std::string::npos) return false;
      ++start;
    }
    return genuine_verdict.compare(start, genuine_verdict.find(',', start) - start, "PASS") == 0;
  }
};

struct Judged {
  std::string verdict;
  std::string findings;
  // How many of the input's statements read PASS.
  std::size_t passes() const {
    std::size_t count = 0;
    for (std::size_t at = verdict.find("PASS"); at != std::string::npos; at = verdict.find("PASS", at + 1)) ++count;
    return count;
  }
};

Judged judge(const Layout& layout, const fixture::Document& document) {
  if (!layout.route.words) {
    const RunResult result = run(document);
    return {.verdict = verdict(result), .findings = run_findings(result)};
  }
  const Reader& reader = reader_named(layout.reader_id);
  const WordDocument words = layout.route.read(document);
  std::vector<ParsedStatement> parsed = reader.read(words);
  reader_kit::read_restated(reader.restatements, words, parsed, layout.route.line_tolerance());
  Judged judged;
  for (const ParsedStatement& statement : parsed) {
    const StatementResult result = check_statement(statement, reader, words, RunContext{}, "document_1", "CAD");
    judged.verdict += (judged.verdict.empty() ? "" : ",") + result.disposition;
    judged.findings += testing::detailed_findings(result);
  }
  return judged;
}

std::vector<Layout> layouts() {
  using R = Restates;
  std::vector<Layout> list;
  list.push_back({"td-visa-statement-text-g1", fixture::td_visa_statement(fixture::default_td_visa_ledger()),
                  {R::kOpeningBalance, R::kClosingBalance, R::kDebitPart, R::kCreditPart, R::kSectionNet}, [] {
                    fixture::CardLedger ledger = fixture::default_td_visa_ledger();
                    ledger.transactions[0].amount += Decimal::from_text("1.00");
                    return fixture::td_visa_statement(ledger);
                  }});
  // All on one page: the box stands beside the table, its lines shared with rows' second
  // description lines.
  const auto one_page = [] {
    fixture::CardLedger ledger = fixture::default_td_visa_ledger();
    ledger.rate_chart_page = false;
    for (fixture::CardTransaction& row : ledger.transactions) row.page_break_before = false;
    return ledger;
  };
  list.push_back({"td-visa-statement-text-g1", fixture::td_visa_statement(one_page()),
                  {R::kOpeningBalance, R::kClosingBalance, R::kDebitPart, R::kCreditPart, R::kSectionNet},
                  [one_page] {
                    fixture::CardLedger ledger = one_page();
                    ledger.transactions[0].amount += Decimal::from_text("1.00");
                    return fixture::td_visa_statement(ledger);
                  }});
  list.push_back({"rbc-business-card-statement-text-g1",
                  fixture::rbc_card_statement(fixture::default_rbc_card_ledger()),
                  {R::kOpeningBalance, R::kClosingBalance, R::kDebitPart, R::kCreditPart, R::kSectionNet}, [] {
                    fixture::CardLedger ledger = fixture::default_rbc_card_ledger();
                    ledger.transactions[0].amount += Decimal::from_text("1.00");
                    return fixture::rbc_card_statement(ledger);
                  }});
  list.push_back({"atb-business-card-statement-text-g1", fixture::atb_card_statement(fixture::atb_card_ledger()),
                  {R::kOpeningBalance, R::kClosingBalance, R::kDebitPart, R::kCreditPart, R::kSectionNet}, [] {
                    fixture::AtbCardLedger ledger = fixture::atb_card_ledger();
                    ledger.entries.back().amount += Decimal::from_text("1.00");
                    return fixture::atb_card_statement(ledger);
                  }});
  list.push_back({"cibc-card-statement-text-g1", fixture::cibc_card_statement(fixture::cibc_card_ledger()),
                  {R::kOpeningBalance, R::kClosingBalance, R::kDebitTotal, R::kCreditTotal, R::kDebitPart,
                   R::kCreditPart, R::kSectionNet},
                  [] {
                    fixture::CibcCardLedger ledger = fixture::cibc_card_ledger();
                    ledger.entries.back().amount += Decimal::from_text("1.00");
                    return fixture::cibc_card_statement(ledger);
                  }});
  list.push_back({"bmo-mastercard-statement-text-g1", fixture::bmo_card_statement(fixture::bmo_card_ledger()),
                  {R::kOpeningBalance, R::kClosingBalance, R::kDebitPart, R::kCreditPart, R::kSectionNet}, [] {
                    fixture::BmoCardLedger ledger = fixture::bmo_card_ledger();
                    ledger.pages[0][0].figure = dollar_more(ledger.pages[0][0].figure);
                    return fixture::bmo_card_statement(ledger);
                  }});
  list.push_back({"scotia-visa-statement-text-g1", fixture::scotia_visa_statement(fixture::scotia_visa_ledger()),
                  {R::kOpeningBalance, R::kClosingBalance, R::kDebitPart, R::kCreditPart, R::kSectionDebits,
                   R::kSectionCredits},
                  [] {
                    fixture::ScotiaVisaLedger ledger = fixture::scotia_visa_ledger();
                    ledger.cards[0].rows.back().amount = dollar_more(ledger.cards[0].rows.back().amount);
                    return fixture::scotia_visa_statement(ledger);
                  }});
  list.push_back({"cibc-account-statement-g1", fixture::cibc_account_statement(fixture::cibc_account_ledger()),
                  {R::kOpeningBalance, R::kClosingBalance, R::kDebitTotal, R::kCreditTotal}, [] {
                    fixture::CibcAccountLedger ledger = fixture::cibc_account_ledger();
                    ledger.entries[1].amount += Decimal::from_text("1.00");
                    return fixture::cibc_account_statement(ledger);
                  }});
  list.push_back({"bmo-business-banking-statement-text-g1",
                  fixture::bmo_business_statement(fixture::bmo_business_ledger()),
                  {R::kDebitTotal, R::kCreditTotal}, [] {
                    fixture::BmoBusinessLedger ledger = fixture::bmo_business_ledger();
                    ledger.pages[0][1].amount = dollar_more(ledger.pages[0][1].amount);
                    return fixture::bmo_business_statement(ledger);
                  }});
  list.push_back({"rbc-business-account-statement-text-g1",
                  fixture::rbc_business_statement(fixture::rbc_business_ledger()),
                  {R::kOpeningBalance, R::kClosingBalance, R::kDebitTotal, R::kCreditTotal}, [] {
                    fixture::RbcBusinessLedger ledger = fixture::rbc_business_ledger();
                    ledger.pages[0][0].amount = dollar_more(ledger.pages[0][0].amount);
                    return fixture::rbc_business_statement(ledger);
                  }});
  list.push_back({"td-business-chequing-statement-g1", fixture::td_business_statement(fixture::td_business_ledger()),
                  {R::kDebitTotal, R::kCreditTotal}, [] {
                    fixture::TdBusinessLedger ledger = fixture::td_business_ledger();
                    ledger.pages[0][2].amount = dollar_more(ledger.pages[0][2].amount);
                    return fixture::td_business_statement(ledger);
                  }});
  list.push_back({"amex-card-statement-text-g1", fixture::amex_card_statement(fixture::amex_card_ledger()),
                  {R::kOpeningBalance, R::kClosingBalance, R::kDebitPart, R::kCreditPart, R::kSectionNet}, [] {
                    fixture::AmexCardStatement statement = fixture::amex_card_ledger();
                    for (fixture::CardTransaction& row : statement.ledger.transactions) {
                      if (row.payment) continue;
                      row.amount += Decimal::from_text("1.00");
                      break;
                    }
                    return fixture::amex_card_statement(statement);
                  }});
  // Several accounts in one input: the refused line of credit (Connect First) and loan
  // (ATB) stay refused, each account's figures are held against its own printings only.
  list.push_back({"connectfirst-member-statement-g1", fixture::connect_first_statement(fixture::connect_first_ledger()),
                  {R::kOpeningBalance, R::kDebitTotal, R::kCreditTotal},
                  nullptr,
                  "PASS,PASS,FAILED"});
  // Both accounts in dollars, so the second one too can pass.
  const auto atb = [] {
    fixture::AtbConsolidatedLedger ledger = fixture::atb_consolidated_ledger();
    ledger.accounts[1].code = ledger.accounts[1].caption_code = "";
    return ledger;
  };
  list.push_back({"atb-consolidated-statement-text-g1", fixture::atb_consolidated_statement(atb()),
                  {R::kClosingBalance},
                  [atb] {
                    fixture::AtbConsolidatedLedger ledger = atb();
                    ledger.accounts[1].pages[0][1].amount = "701.00";
                    return fixture::atb_consolidated_statement(ledger);
                  },
                  "PASS,PASS,UNIDENTIFIED"});
  const auto servus = [](bool total_balance) {
    fixture::ServusLedger ledger = fixture::servus_ledger();
    ledger.total_balance = total_balance;
    return ledger;
  };
  list.push_back({"servus-member-statement-g1", fixture::servus_statement(servus(false)),
                  {R::kClosingBalance, R::kDebitTotal, R::kCreditTotal},
                  [servus] {
                    fixture::ServusLedger ledger = servus(false);
                    ledger.chequing[0][3].amount = "16.00";
                    return fixture::servus_statement(ledger);
                  },
                  "PASS,PASS,UNIDENTIFIED"});
  // The Total line printing the closing balance after its totals.
  list.push_back({"servus-member-statement-g1", fixture::servus_statement(servus(true)),
                  {R::kClosingBalance, R::kDebitTotal, R::kCreditTotal},
                  [servus] {
                    fixture::ServusLedger ledger = servus(true);
                    ledger.chequing[1][1].amount = "229.60";
                    return fixture::servus_statement(ledger);
                  },
                  "PASS,PASS,UNIDENTIFIED"});
  // The second generation comes only by OCR: its recognised boxes go straight to the reader.
  const Route recognised{.words = fixture::WordOptions{.acquisition = "ocr_text_layer_refused",
                                                      .ocr = fixture::OcrShape{.jitter = 0.4}}};
  list.push_back({"bmo-mastercard-statement-refused-text-ocr-g2",
                  fixture::bmo_card_statement(fixture::bmo_card_g2_ledger()),
                  {R::kOpeningBalance, R::kClosingBalance, R::kDebitPart, R::kCreditPart, R::kSectionNet},
                  [] {
                    fixture::BmoCardLedger ledger = fixture::bmo_card_g2_ledger();
                    ledger.pages[1][0].figure = dollar_more(ledger.pages[1][0].figure);
                    return fixture::bmo_card_statement(ledger);
                  },
                  "PASS",
                  recognised});
  return list;
}

TEST(RestatedFigures, GenuineStatementsAgreeWithEveryPrinting) {
  for (const Layout& layout : layouts()) {
    SCOPED_TRACE(layout.reader_id);
    const Reader& reader = reader_named(layout.reader_id);
    const std::vector<Printing> found = printings(reader, layout.genuine, layout.route);
    for (const Restates restates : layout.printed) {
      const bool read = std::any_of(found.begin(), found.end(),
                                    [&](const Printing& printing) { return printing.restates == restates; });
      EXPECT_TRUE(read) << to_name(restates) << " not read; read:\n" << listed(found);
    }
    const Judged judged = judge(layout, layout.genuine);
    EXPECT_EQ(judged.verdict, layout.genuine_verdict) << judged.findings << listed(found);
  }
}

// The finding each kind of printing gives when it alone is off.
std::string finding_for(Restates restates) {
  switch (restates) {
    case Restates::kDebitPart:
    case Restates::kCreditPart: return "restated_figures:summary_components_disagree";
    case Restates::kSectionNet:
    case Restates::kSectionDebits:
    case Restates::kSectionCredits: return "restated_figures:section_subtotal_disagrees";
    default: return "restated_figures:restated_figure_disagrees";
  }
}

TEST(RestatedFigures, OnePrintingOffByACentNeverPasses) {
  for (const Layout& layout : layouts()) {
    const Reader& reader = reader_named(layout.reader_id);
    const std::vector<Printing> found = printings(reader, layout.genuine, layout.route);
    const std::size_t genuine_passes = Judged{.verdict = layout.genuine_verdict}.passes();
    for (const Restates restates : layout.printed) {
      // Every printing of the kind, each altered alone.
      for (const Printing& printing : found) {
        if (printing.restates != restates || !layout.passes(printing.statement)) continue;
        // An account without activity prints its one balance once: a cent more there is
        // another statement, consistent with itself.
        if (printing.bound && !printing.has_rows) continue;
        SCOPED_TRACE(std::string(layout.reader_id) + " " + std::string(to_name(restates)) + " page " +
                     std::to_string(printing.page + 1) + " " + printing.text);
        const Judged judged = judge(layout, fixture::with_text(layout.genuine, printing.page, printing.item,
                                                               fixture::one_cent_more(printing.text)));
        const std::string& text = judged.findings;
        // The statement the printing belongs to loses its PASS; the input's others keep theirs.
        EXPECT_LT(judged.passes(), genuine_passes) << judged.verdict << "\n" << text;
        // The bound printing altered alone may be caught by its own control first.
        if (!printing.bound) EXPECT_NE(text.find(finding_for(restates)), std::string::npos) << text;
      }
    }
  }
}

// A row 1.00 more with the bound closing, totals and balances printed to match, and
// every other printing of them left as it was.
TEST(RestatedFigures, PartialForgeriesNeverPass) {
  for (const Layout& layout : layouts()) {
    if (!layout.forged) continue;
    SCOPED_TRACE(layout.reader_id);
    const Reader& reader = reader_named(layout.reader_id);
    const fixture::Document consistent = layout.forged();
    // The consistent forgery reads PASS: arithmetic alone cannot see it.
    EXPECT_EQ(judge(layout, consistent).verdict, layout.genuine_verdict);
    fixture::Document partial = consistent;
    for (const Printing& printing : printings(reader, consistent, layout.route)) {
      if (printing.bound) continue;
      const std::string& genuine_text = layout.genuine.pages.at(printing.page).words.at(printing.item).text;
      const fixture::Document reverted = fixture::with_text(partial, printing.page, printing.item, genuine_text);
      partial = reverted;
    }
    const Judged judged = judge(layout, partial);
    const std::string& text = judged.findings;
    EXPECT_LT(judged.passes(), Judged{.verdict = layout.genuine_verdict}.passes()) << judged.verdict << "\n" << text;
    EXPECT_NE(text.find("restated_figures:"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace cw::run
