// Card statements of the shapes their layouts allow (one to three cards or cardholders,
// sections empty first, middle or last or run over a page break, payments present or
// not, refunds, a fee section, signs glued or set apart, a credit balance as each layout
// prints it), generated from seeded ledgers and read through the whole run from their
// text layer. Each genuine shape must PASS; its copy with one row a cent off, one section
// subtotal or restated figure a cent off or with its sign turned, or its closing balance
// a cent off or with its sign turned, must not.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/hashing.h"
#include "engine/readers/kit/restated.h"
#include "engine/readers/registry.h"
#include "engine/run/parse_run.h"
#include "tests/support/fixture_account_statement.h"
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

// A closing balance's figure, and its minus or CR where it is a word of its own.
struct Balance {
  Drawn digits;
  std::optional<Drawn> sign;
};

// What the reader reads of the document: its rows' figures, the figures printed again
// and the closing balances.
struct Read {
  std::vector<Drawn> rows;
  std::vector<Printing> printed;
  std::vector<Balance> closing;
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
    for (const ReadControl& control : statement.controls) {
      const MoneyValue* value = std::get_if<MoneyValue>(&control.value);
      if (control.control_id != CLOSING_BALANCE || value == nullptr) continue;
      Balance balance{.digits = drawn(digits_of(value->words())), .sign = std::nullopt};
      for (const Word& word : value->words()) {
        if (word.text == "-" || word.text == "CR") balance.sign = drawn(word);
      }
      read.closing.push_back(balance);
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

Document without_item(Document document, const Drawn& at) {
  auto& words = document.pages.at(at.page).words;
  words.erase(words.begin() + static_cast<std::ptrdiff_t>(at.item));
  return document;
}

// The balance with its sign turned: a minus or CR of its own taken away, a glued one
// taken off, or a minus put before a balance owed.
Document balance_sign_turned(const Document& document, const Balance& balance) {
  if (balance.sign) return without_item(document, *balance.sign);
  std::string text = balance.digits.text;
  if (text.ends_with("CR")) return fixture::with_text(document, balance.digits.page, balance.digits.item,
                                                      text.substr(0, text.size() - 2));
  return fixture::with_text(document, balance.digits.page, balance.digits.item, sign_turned(text));
}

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
    ASSERT_FALSE(read.closing.empty());
    for (const Balance& closing : read.closing) {
      const Drawn& at = closing.digits;
      altered.emplace_back("closing balance " + at.text + " a cent more",
                           fixture::with_text(variant.document, at.page, at.item, fixture::one_cent_more(at.text)));
      if (!is_zero_figure(at.text)) {
        altered.emplace_back("closing balance " + at.text + " with its sign turned",
                             balance_sign_turned(variant.document, closing));
      }
    }
    for (const auto& [what, document] : altered) {
      SCOPED_TRACE(what);
      const Judged judged = judge(document);
      EXPECT_NE(judged.verdict, variant.genuine) << judged.findings;
    }
  }
}

CardTransaction card_row(int day, const char* description, const char* figure, bool payment = false) {
  const Date date = *make_date(2024, 1, static_cast<unsigned>(day));
  return CardTransaction{.transacted = date,
                         .posted = date,
                         .description = {description},
                         .amount = Decimal::from_text(figure),
                         .payment = payment};
}

// RBC's statement of two cards: the first's rows add to 5,333.32, the second's only
// row is a refund of 64.09; with an idle card where asked.
CardLedger rbc_two_cards(std::vector<fixture::CardIdleSection> idle = {}) {
  CardLedger ledger = fixture::default_rbc_card_ledger();
  ledger.transactions = {card_row(3, "WESTJET 8381 CALGARY AB", "5000.00"), card_row(8, "STAPLES 4411 OTTAWA ON", "333.32"),
                         card_row(12, "RETURN STAPLES 4411 OTTAWA ON", "64.09", true)};
  ledger.transactions[0].section_heading = {"JANE DOE", "4516 07** **** 1234"};
  ledger.transactions[2].section_heading = {"JOHN DOE", "4516 07** **** 5678"};
  ledger.idle_sections = std::move(idle);
  return ledger;
}

const std::vector<std::string> kIdleCard = {"ALEX DOE", "4516 07** **** 9012"};

fixture::AmexCardStatement amex_with_fee() {
  fixture::AmexCardStatement statement = fixture::amex_card_ledger();
  CardTransaction fee = card_row(30, "ANNUAL FEE", "99.00");
  fee.section_heading = {"Other Account Transactions"};
  statement.ledger.transactions.push_back(fee);
  return statement;
}

fixture::AtbCardLedger atb_holders(std::size_t count) {
  fixture::AtbCardLedger ledger = fixture::atb_card_ledger();
  const std::vector<std::string> holders = {"JANE DOE", "JOHN DOE", "ALEX DOE"};
  std::size_t next = 0;
  for (fixture::AtbCardEntry& entry : ledger.entries) {
    if (!entry.payment) entry.holder = holders[next++ % count];
  }
  return ledger;
}

fixture::CibcCardLedger cibc_without(fixture::CibcCardKind kind) {
  fixture::CibcCardLedger ledger = fixture::cibc_card_ledger();
  std::erase_if(ledger.entries, [kind](const fixture::CibcCardEntry& entry) { return entry.kind == kind; });
  return ledger;
}

// One printing to alter: the `index`-th of its kind (from the end where negative),
// which must print `text`, printed as `altered` instead.
struct Alteration {
  Restates restates;
  int index;
  const char* text;
  const char* altered;
};

// The shapes seen to go wrong, each built as described: the genuine statement must PASS;
// with its alteration it must lose its PASS for `finding`.
TEST(SectionVariants, ShapesOnceMisheldReadAsTheyPrint) {
  using R = Restates;
  struct Case {
    const char* why;
    const char* reader_id;
    Document document;
    std::optional<Alteration> alteration = std::nullopt;
    // Reason and detail the altered copy must give.
    const char* finding = "";
  };
  fixture::ScotiaVisaLedger scotia_unused = fixture::scotia_visa_ledger();
  scotia_unused.cards.push_back({.holder = "ALEX DOE", .number = "4537 123 456 789 038", .rows = {}});
  CardLedger td_idle = fixture::default_td_visa_ledger();
  td_idle.transactions.front().section_heading = {"JANE DOE", "4520 12** **** 3456"};
  td_idle.idle_sections = {{.before = 1, .heading = {"JOHN DOE", "4520 12** **** 7890"}}};
  const Case cases[] = {
      {"Amex: a fee section's total over its own row, not all of them", "amex-card-statement-text-g1",
       fixture::amex_card_statement(amex_with_fee()), Alteration{R::kSectionNet, -1, "99.00", "99.01"},
       "section_subtotal_disagrees page=3;figure=section_subtotal;printed=99.01;expected=99.00"},
      {"Amex: a cardholder's total, its line going on with the name, a cent off", "amex-card-statement-text-g1",
       fixture::amex_card_statement(fixture::amex_card_ledger()), Alteration{R::kSectionNet, 1, "1,974.86", "1,974.87"},
       "section_subtotal_disagrees page=3;figure=section_subtotal;printed=1974.87;expected=1974.86"},
      {"ATB: two cardholders' totals, then purchases and returns adding both", "atb-business-card-statement-text-g1",
       fixture::atb_card_statement(atb_holders(2)), Alteration{R::kSectionNet, -1, "$400.27", "$400.28"},
       "section_subtotal_disagrees page=2;figure=section_subtotal;printed=400.28;expected=400.27"},
      {"ATB: three cardholders", "atb-business-card-statement-text-g1", fixture::atb_card_statement(atb_holders(3)),
       Alteration{R::kSectionNet, -2, "$148.75", "$148.76"},
       "section_subtotal_disagrees page=2;figure=section_subtotal;printed=148.76;expected=148.75"},
      {"Scotiabank Visa: an unused card's two zero sub-totals", "scotia-visa-statement-text-g1",
       fixture::scotia_visa_statement(scotia_unused), Alteration{R::kSectionCredits, -1, "0.00", "0.01"},
       "section_subtotal_disagrees page=3;figure=section_credit_subtotal;printed=0.01;expected=0.00"},
      {"RBC card: an idle middle card", "rbc-business-card-statement-text-g1",
       fixture::rbc_card_statement(rbc_two_cards({{.before = 1, .heading = kIdleCard}}))},
      {"RBC card: an idle last card", "rbc-business-card-statement-text-g1",
       fixture::rbc_card_statement(rbc_two_cards({{.before = 2, .heading = kIdleCard}}))},
      {"RBC card: an idle first card, its subtotal a cent off", "rbc-business-card-statement-text-g1",
       fixture::rbc_card_statement(rbc_two_cards({{.before = 0, .heading = kIdleCard}})),
       Alteration{R::kSectionNet, 0, "0.00", "0.01"},
       "section_subtotal_disagrees page=1;figure=section_subtotal;printed=0.01;expected=0.00"},
      {"RBC card: a card's subtotal with its sign turned", "rbc-business-card-statement-text-g1",
       fixture::rbc_card_statement(rbc_two_cards()), Alteration{R::kSectionNet, 0, "5,333.32", "-5,333.32"},
       "section_subtotal_disagrees page=1;figure=section_subtotal;printed=-5333.32;expected=5333.32"},
      {"RBC card: a single refund's subtotal printed without its minus", "rbc-business-card-statement-text-g1",
       fixture::rbc_card_statement(rbc_two_cards()), Alteration{R::kSectionNet, 1, "-64.09", "64.09"},
       "section_subtotal_disagrees page=1;figure=section_subtotal;printed=64.09;expected=-64.09"},
      {"TD Visa: card 2 without activity", "td-visa-statement-text-g1", fixture::td_visa_statement(td_idle),
       Alteration{R::kSectionNet, -1, "0.00", "0.01"},
       "section_subtotal_disagrees page=2;figure=section_subtotal;printed=0.01;expected=0.00"},
      {"CIBC card: no payments", "cibc-card-statement-text-g1",
       fixture::cibc_card_statement(cibc_without(fixture::CibcCardKind::kPayment)),
       Alteration{R::kSectionNet, 0, "$0.00", "$0.01"},
       "section_subtotal_disagrees page=2;figure=section_subtotal;printed=0.01;expected=0.00"},
      {"CIBC card: no interest", "cibc-card-statement-text-g1",
       fixture::cibc_card_statement(cibc_without(fixture::CibcCardKind::kInterest)),
       Alteration{R::kSectionNet, -1, "$0.00", "$0.01"},
       "section_subtotal_disagrees page=3;figure=section_subtotal;printed=0.01;expected=0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Judged genuine = judge(c.document);
    EXPECT_EQ(genuine.verdict, "PASS") << genuine.findings;
    if (!c.alteration) continue;
    const Alteration& alteration = *c.alteration;
    std::vector<Drawn> found;
    for (const Printing& printing : read_of(reader_named(c.reader_id), c.document).printed) {
      if (printing.restates == alteration.restates) found.push_back(printing.at);
    }
    const int count = static_cast<int>(found.size());
    const int index = alteration.index < 0 ? count + alteration.index : alteration.index;
    ASSERT_TRUE(index >= 0 && index < count) << count << " printed";
    const Drawn& at = found[static_cast<std::size_t>(index)];
    ASSERT_EQ(at.text, alteration.text);
    const Judged altered = judge(fixture::with_text(c.document, at.page, at.item, alteration.altered));
    EXPECT_NE(altered.verdict, "PASS");
    EXPECT_NE(altered.findings.find(c.finding), std::string::npos) << altered.findings;
  }
}

}  // namespace
}  // namespace cw::run
