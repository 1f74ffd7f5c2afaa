#include "tests/support/card_variants.h"

#include <algorithm>
#include <random>
#include <variant>

#include "engine/core/errors.h"
#include "engine/readers/registry.h"
#include "tests/support/fixture_account_statement.h"
#include "tests/support/fixture_amex_card.h"
#include "tests/support/fixture_atb_card.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_cibc_card.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_rbc_card.h"
#include "tests/support/fixture_scotia_visa.h"

namespace cw::fixture {
namespace {

const Reader& reader_named(std::string_view id) {
  for (const Reader* reader : READERS) {
    if (reader->id == id) return *reader;
  }
  throw NotFound("no reader " + std::string(id));
}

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

}  // namespace

CardRead card_read(std::string_view reader_id, const Document& document) {
  const Reader& reader = reader_named(reader_id);
  const WordDocument words = fixture::to_word_document(document, fixture::WordOptions{});
  std::vector<ParsedStatement> statements = reader.read(words);
  reader_kit::read_restated(reader.restatements, words, statements);
  CardRead read;
  for (const ParsedStatement& statement : statements) {
    for (const ReadRow& row : statement.rows) read.rows.push_back(drawn(digits_of(row.amount().words())));
    for (const RestatedFigure& figure : statement.restated) {
      read.printed.push_back({.restates = figure.restates, .at = drawn(digits_of(figure.value.words()))});
    }
    for (const ReadControl& control : statement.controls) {
      const MoneyValue* value = std::get_if<MoneyValue>(&control.value);
      if (control.control_id != CLOSING_BALANCE || value == nullptr) continue;
      CardBalance balance{.digits = drawn(digits_of(value->words())), .sign = std::nullopt};
      for (const Word& word : value->words()) {
        if (word.text == "-" || word.text == "CR") balance.sign = drawn(word);
      }
      read.closing.push_back(balance);
    }
  }
  return read;
}
namespace {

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

}  // namespace

std::vector<CardVariant> card_section_variants() {
  std::mt19937 random(20240115);
  std::vector<CardVariant> list;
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
    // A cash advance, a fee or both, each in its section under its holder.
    std::string name = "atb card " + std::to_string(index);
    if (index % 3 != 0) {
      const fixture::AtbCardEntry& last = ledger.entries.back();
      fixture::AtbCardEntry charge{.transacted = last.transacted, .posted = last.posted, .description = "",
                                   .amount = Decimal::from_text("0.00"), .holder = last.holder};
      if (index % 3 == 1 || index == 5) {
        charge.description = "CASH ADVANCE ATM 0042";
        charge.amount = Decimal::from_text("200.00");
        charge.charge = fixture::AtbCharge::kCashAdvance;
        ledger.entries.push_back(charge);
        name += ", a cash advance";
      }
      if (index % 3 == 2) {
        charge.description = "ANNUAL FEE";
        charge.amount = Decimal::from_text("99.00");
        charge.charge = fixture::AtbCharge::kFee;
        ledger.entries.push_back(charge);
        name += ", a fee";
      }
    }
    list.push_back({name, "atb-business-card-statement-text-g1", fixture::atb_card_statement(ledger)});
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
  // A credit balance, each as its layout prints one: the card template's minus glued or
  // set apart, Scotiabank's trailing minus, ATB's and Amex's leading minus, CIBC's "CR".
  const Decimal in_favour = Decimal::from_text("312.45");
  for (int index = 0; index < 4; ++index) {
    const bool rbc = index < 2;
    CardLedger ledger =
        card_variant(rbc ? fixture::default_rbc_card_ledger() : fixture::default_td_visa_ledger(), random, true);
    ledger.opening = -fixture::card_totals(ledger).charges - in_favour;
    ledger.minus_apart = index % 2 == 1;
    const std::string name = std::string(ledger.minus_apart ? " credit balance minus apart" : " credit balance");
    if (rbc) {
      list.push_back({"rbc card" + name, "rbc-business-card-statement-text-g1", fixture::rbc_card_statement(ledger)});
    } else {
      list.push_back({"td visa" + name, "td-visa-statement-text-g1", fixture::td_visa_statement(ledger)});
    }
  }
  {
    fixture::ScotiaVisaLedger ledger = fixture::scotia_visa_ledger();
    Decimal charges = Decimal::from_text("0.00");
    for (const fixture::ScotiaVisaCard& card : ledger.cards) {
      for (const fixture::ScotiaVisaRow& row : card.rows) {
        if (!row.payment) charges += fixture::amount_of(row.amount);
      }
    }
    ledger.opening = fixture::printed_amount(-charges - in_favour, "-");
    list.push_back({"scotia visa credit balance", "scotia-visa-statement-text-g1", fixture::scotia_visa_statement(ledger)});
  }
  {
    fixture::AtbCardLedger ledger = fixture::atb_card_ledger();
    ledger.opening = ledger.opening - fixture::atb_card_balance(ledger) - in_favour;
    list.push_back({"atb card credit balance", "atb-business-card-statement-text-g1", fixture::atb_card_statement(ledger)});
  }
  for (const fixture::AmexText text : {fixture::AmexText::kWordByWord, fixture::AmexText::kJoinedCaptions}) {
    fixture::AmexCardStatement statement = fixture::amex_card_ledger(text);
    CardLedger& ledger = statement.ledger;
    ledger.opening = ledger.opening - fixture::amex_totals(ledger).closing - in_favour;
    const std::string name = text == fixture::AmexText::kWordByWord ? "" : ", captions joined";
    list.push_back(
        {"amex card credit balance" + name, "amex-card-statement-text-g1", fixture::amex_card_statement(statement)});
  }
  for (const bool glued : {false, true}) {
    fixture::CibcCardLedger ledger = fixture::cibc_card_ledger();
    ledger.cr_glued = glued;
    if (glued) {
      std::erase_if(ledger.entries, [](const auto& entry) { return entry.kind == fixture::CibcCardKind::kPayment; });
    }
    ledger.opening = ledger.opening - fixture::cibc_card_balance(ledger) - in_favour;
    list.push_back({std::string("cibc card credit balance") + (glued ? ", CR glued, no payments" : ""),
                    "cibc-card-statement-text-g1", fixture::cibc_card_statement(ledger)});
  }
  // RBC's table opening as the bank may print it, under either spelling or not at all,
  // some with an idle card first: seeded apart, so the shapes above keep theirs.
  {
    std::mt19937 openings(20261230);
    const std::vector<std::string> spellings = {"PREVIOUS ACCOUNT BALANCE", "PREVIOUS STATEMENT BALANCE", ""};
    for (int index = 0; index < 6; ++index) {
      CardLedger ledger = card_variant(fixture::default_rbc_card_ledger(), openings, true);
      ledger.table_opening = spellings[static_cast<std::size_t>(index) % spellings.size()];
      if (index < 3) ledger.idle_sections = {{.before = 0, .heading = {"SAM DOE", "4516 07** **** 3456"}}};
      list.push_back({"rbc card opening \"" + ledger.table_opening + "\"" + (index < 3 ? ", idle first card" : "") +
                          " " + std::to_string(index),
                      "rbc-business-card-statement-text-g1", fixture::rbc_card_statement(ledger)});
    }
  }
  // Scotiabank's interest-charges block closed by its total, one card or two.
  for (const bool one_card : {false, true}) {
    fixture::ScotiaVisaLedger ledger = fixture::scotia_visa_ledger();
    ledger.interest_total = true;
    if (one_card) ledger.cards.pop_back();
    list.push_back({std::string("scotia visa interest total") + (one_card ? ", one card" : ""),
                    "scotia-visa-statement-text-g1", fixture::scotia_visa_statement(ledger)});
  }
  // Three months in one file, each with its own spend report.
  {
    const fixture::CibcCardLedger first = fixture::cibc_card_ledger();
    const fixture::CibcCardLedger second = fixture::cibc_card_next_ledger(first);
    const fixture::CibcCardLedger third = fixture::cibc_card_next_ledger(second);
    list.push_back({"cibc card three statements in one file", "cibc-card-statement-text-g1",
                    fixture::bound({fixture::cibc_card_statement(first), fixture::cibc_card_statement(second),
                                    fixture::cibc_card_statement(third)}),
                    "PASS,PASS,PASS"});
  }
  return list;
}

}  // namespace cw::fixture
