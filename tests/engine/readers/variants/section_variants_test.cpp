// Card statements of the shapes their layouts allow (one to three cards or cardholders,
// sections empty first, middle or last or run over a page break, payments present or
// not, refunds, a fee section, signs glued or set apart), generated from seeded ledgers
// and read through the whole run from their text layer. Each genuine shape must PASS;
// its copy with one row a cent off, or one section subtotal or restated figure a cent
// off or with its sign turned, must not.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/hashing.h"
#include "engine/readers/kit/restated.h"
#include "engine/readers/registry.h"
#include "engine/run/parse_run.h"
#include "tests/support/fixture_amex_card.h"
#include "tests/support/fixture_atb_card.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_cibc_card.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_rbc_card.h"
#include "tests/support/fixture_scotia_visa.h"
#include "tests/support/run_findings.h"
#include "tests/support/run_roads.h"

namespace cw::run {
namespace {

namespace fs = std::filesystem;
using fixture::CardLedger;
using fixture::CardTransaction;
using fixture::Document;

struct Judged {
  std::string verdict;
  std::string findings;
};

Judged judge(const Document& document) {
  const fs::path path = fs::temp_directory_path() / ("cw_variant_" + random_hex(6) + ".pdf");
  fixture::write_bytes(path, fixture::to_pdf(document));
  const RunResult result = parse_run_with({InputDocument::make({.path = path, .currency_assertion = "CAD"})},
                                          testing::masthead_only_services());
  fs::remove(path);
  return {.verdict = testing::verdict(result), .findings = testing::run_findings(result)};
}

const Reader& reader_named(std::string_view id) {
  for (const Reader* reader : READERS) {
    if (reader->id == id) return *reader;
  }
  throw NotFound("no reader " + std::string(id));
}

// Where the fixture drew a word: page and item (0-based), from the kit's word ids
// ("<document>.p<page>.t<item>").
struct Drawn {
  std::size_t page;
  std::size_t item;
  std::string text;
};

Drawn drawn(const Word& word) {
  const std::string id(word.word_id);
  return {.page = static_cast<std::size_t>(word.page - 1), .item = std::stoul(id.substr(id.rfind('.') + 2)),
          .text = word.text};
}

// The figure's digits: its last word but a separate CR or minus.
const Word& digits_of(const ValueWords& words) {
  for (std::size_t index = words.size(); index-- > 0;) {
    if (words[index].text != "CR" && words[index].text != "-") return words[index];
  }
  return words.back();
}

struct Printing {
  Restates restates;
  Drawn at;
};

// What the reader reads of the document: its rows' figures and the figures printed again.
struct Read {
  std::vector<Drawn> rows;
  std::vector<Printing> printed;
};

Read read_of(const Reader& reader, const Document& document) {
  const WordDocument words = fixture::to_word_document(document, fixture::WordOptions{});
  std::vector<ParsedStatement> statements = reader.read(words);
  reader_kit::read_restated(reader.restatements, words, statements);
  Read read;
  for (const ParsedStatement& statement : statements) {
    for (const ReadRow& row : statement.rows) read.rows.push_back(drawn(digits_of(row.amount().words())));
    for (const RestatedFigure& figure : statement.restated) {
      read.printed.push_back({.restates = figure.restates, .at = drawn(digits_of(figure.value.words()))});
    }
  }
  return read;
}

bool is_section(Restates restates) {
  return restates == Restates::kSectionNet || restates == Restates::kSectionDebits ||
         restates == Restates::kSectionCredits;
}

// The figure with its sign turned, as a forger would print it: a minus taken away, or
// one put before it.
std::string sign_turned(const std::string& text) {
  std::string turned = text;
  const std::size_t minus = turned.find('-');
  if (minus != std::string::npos) return turned.erase(minus, 1);
  return "-" + turned;
}

bool is_zero_figure(const std::string& text) { return text.find_first_of("123456789") == std::string::npos; }

struct Variant {
  std::string name;
  const char* reader_id;
  Document document;
  // The run's verdict on the genuine input, one disposition a statement.
  std::string genuine = "PASS";
};

// One to three cards, each a section under its holder's name and number; an idle card
// first, between or last; page breaks and refunds anywhere.
CardLedger card_variant(CardLedger ledger, std::mt19937& random, bool sections) {
  std::vector<CardTransaction>& rows = ledger.transactions;
  for (CardTransaction& row : rows) {
    row.section_heading.clear();
    row.page_break_before = random() % 5 == 0;
  }
  const std::vector<std::vector<std::string>> holders = {
      {"JANE DOE", "4516 07** **** 1234"}, {"JOHN DOE", "4516 07** **** 5678"}, {"ALEX DOE", "4516 07** **** 9012"}};
  if (!sections) return ledger;
  const std::size_t cards = 1 + random() % 3;
  std::vector<std::size_t> starts = {0};
  for (std::size_t card = 1; card < cards; ++card) starts.push_back(1 + random() % (rows.size() - 1));
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  for (std::size_t card = 0; card < starts.size(); ++card) rows[starts[card]].section_heading = holders[card];
  if (starts.size() < holders.size() && random() % 2 == 0) {
    ledger.idle_sections.push_back({.before = random() % (starts.size() + 1), .heading = holders[starts.size()]});
  }
  // A refund: a charge turned into a credit.
  if (random() % 2 == 0) rows[random() % rows.size()].payment = true;
  ledger.rate_chart_page = random() % 2 == 0;
  return ledger;
}

std::vector<Variant> variants() {
  std::mt19937 random(20240115);
  std::vector<Variant> list;
  for (int index = 0; index < 10; ++index) {
    const CardLedger ledger = card_variant(fixture::default_rbc_card_ledger(), random, true);
    list.push_back({"rbc card " + std::to_string(index), "rbc-business-card-statement-text-g1",
                    fixture::rbc_card_statement(ledger)});
  }
  for (int index = 0; index < 6; ++index) {
    const CardLedger ledger = card_variant(fixture::default_td_visa_ledger(), random, index % 2 == 1);
    list.push_back({"td visa " + std::to_string(index), "td-visa-statement-text-g1", fixture::td_visa_statement(ledger)});
  }
  for (int index = 0; index < 10; ++index) {
    fixture::ScotiaVisaLedger ledger = fixture::scotia_visa_ledger();
    if (random() % 3 == 0) ledger.cards.pop_back();
    // An unused card: its heading and two zero sub-totals, first, between or last.
    if (random() % 2 == 0) {
      const std::size_t at = random() % (ledger.cards.size() + 1);
      ledger.cards.insert(ledger.cards.begin() + static_cast<std::ptrdiff_t>(at),
                          fixture::ScotiaVisaCard{.holder = "ALEX DOE", .number = "4537 123 456 789 038", .rows = {}});
    }
    for (fixture::ScotiaVisaCard& card : ledger.cards) {
      for (fixture::ScotiaVisaRow& row : card.rows) {
        row.page_break_before = random() % 6 == 0;
        if (row.payment) row.sign_apart = random() % 2 == 0;
      }
    }
    list.push_back({"scotia visa " + std::to_string(index), "scotia-visa-statement-text-g1",
                    fixture::scotia_visa_statement(ledger)});
  }
  for (int index = 0; index < 10; ++index) {
    fixture::AtbCardLedger ledger = fixture::atb_card_ledger();
    const std::vector<std::string> holders = {"JANE DOE", "JOHN DOE", "ALEX DOE"};
    const std::size_t count = 1 + random() % 3;
    for (fixture::AtbCardEntry& entry : ledger.entries) entry.holder = holders[random() % count];
    if (random() % 3 == 0) std::erase_if(ledger.entries, [](const auto& entry) { return entry.payment; });
    if (random() % 2 == 0) ledger.entries[ledger.entries.size() - 1].returned = true;
    if (count < holders.size() && random() % 2 == 0) ledger.idle_holders.push_back(holders[count]);
    list.push_back({"atb card " + std::to_string(index), "atb-business-card-statement-text-g1",
                    fixture::atb_card_statement(ledger)});
  }
  for (int index = 0; index < 10; ++index) {
    fixture::AmexCardStatement statement =
        fixture::amex_card_ledger(index % 2 == 0 ? fixture::AmexText::kWordByWord : fixture::AmexText::kJoinedCaptions);
    std::vector<CardTransaction>& rows = statement.ledger.transactions;
    // Without its second cardholder, or without the payments section.
    if (random() % 3 == 0) rows.erase(rows.begin() + 8, rows.end());
    if (random() % 3 == 0) {
      rows.erase(rows.begin());
      rows.front().section_heading = {"New Transactions for JANE SAMPLE"};
    }
    // The annual fee in a section of its own.
    if (random() % 2 == 0) {
      CardTransaction fee = rows.back();
      fee.description = {"ANNUAL FEE"};
      fee.amount = Decimal::from_text("99.00");
      fee.payment = false;
      fee.page_break_before = false;
      fee.section_heading = {"Other Account Transactions"};
      rows.push_back(fee);
    }
    for (std::size_t row = 1; row < rows.size(); ++row) rows[row].page_break_before = random() % 6 == 0;
    list.push_back({"amex card " + std::to_string(index), "amex-card-statement-text-g1",
                    fixture::amex_card_statement(statement)});
  }
  for (int index = 0; index < 10; ++index) {
    fixture::CibcCardLedger ledger = fixture::cibc_card_ledger();
    // An empty payments table, an empty interest table, or both; a refund or none.
    if (random() % 2 == 0) {
      std::erase_if(ledger.entries, [](const auto& entry) { return entry.kind == fixture::CibcCardKind::kPayment; });
    }
    if (random() % 2 == 0) {
      std::erase_if(ledger.entries, [](const auto& entry) { return entry.kind == fixture::CibcCardKind::kInterest; });
    }
    if (random() % 2 == 0) {
      std::erase_if(ledger.entries, [](const auto& entry) { return entry.kind == fixture::CibcCardKind::kRefund; });
    }
    list.push_back({"cibc card " + std::to_string(index), "cibc-card-statement-text-g1",
                    fixture::cibc_card_statement(ledger)});
  }
  return list;
}

TEST(SectionVariants, GenuineShapesPassAndOneFigureAlteredNeverDoes) {
  std::mt19937 random(7);
  for (const Variant& variant : variants()) {
    SCOPED_TRACE(variant.name);
    const Judged genuine = judge(variant.document);
    ASSERT_EQ(genuine.verdict, variant.genuine) << genuine.findings;
    const Read read = read_of(reader_named(variant.reader_id), variant.document);
    ASSERT_FALSE(read.rows.empty());
    std::vector<std::pair<std::string, Document>> altered;
    const Drawn& row = read.rows[random() % read.rows.size()];
    altered.emplace_back("row " + row.text + " a cent more",
                         fixture::with_text(variant.document, row.page, row.item, fixture::one_cent_more(row.text)));
    for (const Printing& printing : read.printed) {
      const Drawn& at = printing.at;
      const std::string kind(to_name(printing.restates));
      altered.emplace_back(kind + " " + at.text + " a cent more",
                           fixture::with_text(variant.document, at.page, at.item, fixture::one_cent_more(at.text)));
      // A zero has no sign to turn; a balance printed without one agrees in size.
      if (is_section(printing.restates) && !is_zero_figure(at.text)) {
        altered.emplace_back(kind + " " + at.text + " with its sign turned",
                             fixture::with_text(variant.document, at.page, at.item, sign_turned(at.text)));
      }
    }
    for (const auto& [what, document] : altered) {
      SCOPED_TRACE(what);
      const Judged judged = judge(document);
      EXPECT_NE(judged.verdict, variant.genuine) << judged.findings;
    }
  }
}

}  // namespace
}  // namespace cw::run
