/*
 * Looks up a reader id in one table and builds the statement kept under it, with the acquisition
 * string and the OCR settings that go with it. The lookup hands back a complete fixture by value,
 * and its words() then turns the document into the word model. Nothing is generated until an id is
 * asked for, because the table holds functions rather than documents. The table is the one piece
 * of shared state: it is filled on the first lookup and never changed afterwards. Entries that
 * share a ledger differ in their route alone, so the same printed statement can be tried on each.
 */
#include "tests/support/reader_fixtures.h"

#include <functional>
#include <map>

#include "tests/support/fixture_amex_card.h"
#include "tests/support/fixture_atb_card.h"
#include "tests/support/fixture_atb_consolidated.h"
#include "tests/support/fixture_bmo_business.h"
#include "tests/support/fixture_bmo_card.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_cwb.h"
#include "tests/support/fixture_connect_first.h"
#include "tests/support/fixture_cibc_account.h"
#include "tests/support/fixture_cibc_card.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_eq_bank.h"
#include "tests/support/fixture_pc_financial.h"
#include "tests/support/fixture_rbc_business.h"
#include "tests/support/fixture_rbc_card.h"
#include "tests/support/fixture_scotia_business.h"
#include "tests/support/fixture_scotia_visa.h"
#include "tests/support/fixture_servus.h"
#include "tests/support/fixture_td_business.h"
#include "tests/support/fixture_wealthsimple_cash.h"
#include "tests/support/fixture_wealthsimple_investment.h"

namespace cw::fixture {
namespace {

// Words one blank apart (2.2 points at 8 points) share a box; columns do not.
constexpr double kWordGap = 4.0;

}  // namespace

// Generates the words afresh from the document at each call and keeps nothing, so a test that
// alters the document, the route or the gap first gets words that match the alteration. The
// acquisition string is passed on for text-layer and OCR fixtures alike.
WordDocument ReaderFixture::words() const {
  WordOptions options{.acquisition = acquisition};
  // The OCR shape is set only when the flag asks for it; otherwise the option keeps its default.
  // The flag, not the acquisition string, decides this, so an entry must keep the two in step: in
  // the table below "text_layer" goes with false, and both "ocr" and "ocr_text_layer_refused" go
  // with true. The jitter is the same for every shaped fixture, while the merge gap comes from the
  // entry.
  if (ocr_shaped) options.ocr = OcrShape{.jitter = 0.4, .merge_gap = merge_gap};
  return to_word_document(document, options);
}

// The id must match a key exactly, case and generation suffix included:
// "bmo-mastercard-statement-ocr-g1" and the same id ending in g2 are built from different ledgers.
// An unknown id gives an empty optional rather than a default statement, so the caller must test
// the result before using it. Each successful call builds a new document, which the caller may
// change without touching what the next call returns.
std::optional<ReaderFixture> reader_fixture(std::string_view reader_id) {
  using Make = std::function<ReaderFixture()>;
  // Filled once, on the first call, which the language makes safe even when threads race to it.
  // The transparent std::less<> lets find() take the string_view as it is; with the default
  // comparator the lookup would not compile. An id entered twice raises no error: the map keeps a
  // single entry for it. Inside an entry the values follow the member order of the fixture,
  // document, acquisition, OCR flag and then merge gap. The two TD chequing OCR entries use a
  // ledger of their own, not the one behind their text-layer entry.
  static const std::map<std::string, Make, std::less<>> fixtures = {
      {"amex-card-statement-text-g1",
       [] { return ReaderFixture{amex_card_statement(amex_card_ledger()), "text_layer", false}; }},
      {"amex-card-statement-ocr-g1", [] { return ReaderFixture{amex_card_statement(amex_card_ledger()), "ocr", true}; }},
      {"amex-card-statement-refused-text-ocr-g1",
       [] { return ReaderFixture{amex_card_statement(amex_card_ledger()), "ocr_text_layer_refused", true}; }},
      {"atb-business-card-statement-text-g1",
       [] { return ReaderFixture{atb_card_statement(atb_card_ledger()), "text_layer", false}; }},
      {"atb-business-card-statement-ocr-g1",
       [] { return ReaderFixture{atb_card_statement(atb_card_ledger()), "ocr", true}; }},
      {"atb-business-card-statement-refused-text-ocr-g1",
       [] { return ReaderFixture{atb_card_statement(atb_card_ledger()), "ocr_text_layer_refused", true}; }},
      {"atb-consolidated-statement-text-g1",
       [] { return ReaderFixture{atb_consolidated_statement(atb_consolidated_ledger()), "text_layer", false}; }},
      {"atb-consolidated-statement-ocr-g1",
       [] { return ReaderFixture{atb_consolidated_statement(atb_consolidated_ledger()), "ocr", true}; }},
      {"atb-consolidated-statement-refused-text-ocr-g1",
       [] { return ReaderFixture{atb_consolidated_statement(atb_consolidated_ledger()), "ocr_text_layer_refused", true}; }},
      {"bmo-business-banking-statement-text-g1",
       [] { return ReaderFixture{bmo_business_statement(bmo_business_ledger()), "text_layer", false}; }},
      {"bmo-mastercard-statement-text-g1",
       [] { return ReaderFixture{bmo_card_statement(bmo_card_ledger()), "text_layer", false}; }},
      {"bmo-mastercard-statement-ocr-g1",
       [] { return ReaderFixture{bmo_card_statement(bmo_card_ledger()), "ocr", true}; }},
      {"bmo-mastercard-statement-refused-text-ocr-g1",
       [] { return ReaderFixture{bmo_card_statement(bmo_card_ledger()), "ocr_text_layer_refused", true}; }},
      {"bmo-mastercard-statement-ocr-g2",
       [] { return ReaderFixture{bmo_card_statement(bmo_card_g2_ledger()), "ocr", true}; }},
      {"bmo-mastercard-statement-refused-text-ocr-g2",
       [] { return ReaderFixture{bmo_card_statement(bmo_card_g2_ledger()), "ocr_text_layer_refused", true}; }},
      {"cwb-business-account-statement-refused-text-ocr-g1",
       [] { return ReaderFixture{cwb_statement(cwb_ledger()), "ocr_text_layer_refused", true}; }},
      {"pcfinancial-mastercard-refused-text-ocr-g1",
       [] { return ReaderFixture{pc_financial_statements(pc_financial_ledger()), "ocr_text_layer_refused", true}; }},
      {"pcfinancial-mastercard-ocr-g1",
       [] { return ReaderFixture{pc_financial_statements(pc_financial_ledger()), "ocr", true}; }},
      {"eqbank-account-statement-g1",
       [] { return ReaderFixture{eq_bank_statement(eq_bank_ledger()), "text_layer", false}; }},
      {"connectfirst-member-statement-g1",
       [] { return ReaderFixture{connect_first_statement(connect_first_ledger()), "text_layer", false}; }},
      {"cibc-account-statement-g1",
       [] { return ReaderFixture{cibc_account_statement(cibc_account_ledger()), "text_layer", false}; }},
      {"cibc-account-statement-ocr-g1",
       [] { return ReaderFixture{cibc_account_statement(cibc_account_ledger()), "ocr", true}; }},
      {"cibc-account-statement-refused-text-ocr-g1",
       [] { return ReaderFixture{cibc_account_statement(cibc_account_ledger()), "ocr_text_layer_refused", true}; }},
      {"cibc-card-statement-text-g1",
       [] { return ReaderFixture{cibc_card_statement(cibc_card_ledger()), "text_layer", false}; }},
      {"cibc-card-statement-ocr-g1", [] { return ReaderFixture{cibc_card_statement(cibc_card_ledger()), "ocr", true}; }},
      {"cibc-card-statement-refused-text-ocr-g1",
       [] { return ReaderFixture{cibc_card_statement(cibc_card_ledger()), "ocr_text_layer_refused", true}; }},
      {"servus-member-statement-g1",
       [] { return ReaderFixture{servus_statement(servus_ledger()), "text_layer", false}; }},
      {"servus-member-statement-refused-text-ocr-g1",
       [] { return ReaderFixture{servus_statement(servus_ledger()), "ocr_text_layer_refused", true}; }},
      {"td-visa-statement-text-g1",
       [] { return ReaderFixture{td_visa_statement(default_td_visa_ledger()), "text_layer", false}; }},
      {"td-visa-statement-ocr-g1",
       [] { return ReaderFixture{td_visa_statement(default_td_visa_ledger()), "ocr", true}; }},
      {"td-visa-statement-refused-text-ocr-g1",
       [] { return ReaderFixture{td_visa_statement(default_td_visa_ledger()), "ocr_text_layer_refused", true}; }},
      {"td-business-chequing-statement-g1",
       [] { return ReaderFixture{td_business_statement(td_business_ledger()), "text_layer", false}; }},
      {"td-business-chequing-statement-ocr-g1",
       [] { return ReaderFixture{td_business_statement(td_business_ocr_ledger()), "ocr", true}; }},
      {"td-business-chequing-statement-refused-text-ocr-g1",
       [] { return ReaderFixture{td_business_statement(td_business_ocr_ledger()), "ocr_text_layer_refused", true}; }},
      {"rbc-business-account-statement-text-g1",
       [] { return ReaderFixture{rbc_business_statement(rbc_business_ledger()), "text_layer", false}; }},
      {"rbc-business-account-statement-ocr-g1",
       [] { return ReaderFixture{rbc_business_statement(rbc_business_ledger()), "ocr", true}; }},
      {"rbc-business-account-statement-refused-text-ocr-g1",
       [] { return ReaderFixture{rbc_business_statement(rbc_business_ledger()), "ocr_text_layer_refused", true}; }},
      {"scotia-business-account-statement-text-g1",
       [] { return ReaderFixture{scotia_business_statement(scotia_business_ledger()), "text_layer", false}; }},
      {"scotia-business-account-statement-ocr-g1",
       [] { return ReaderFixture{scotia_business_statement(scotia_business_ledger()), "ocr", true}; }},
      {"scotia-visa-statement-text-g1",
       [] { return ReaderFixture{scotia_visa_statement(scotia_visa_ledger()), "text_layer", false}; }},
      {"scotia-visa-statement-refused-text-ocr-g1",
       [] { return ReaderFixture{scotia_visa_statement(scotia_visa_ledger()), "ocr_text_layer_refused", true}; }},
      {"rbc-business-card-statement-text-g1",
       [] { return ReaderFixture{rbc_card_statement(default_rbc_card_ledger()), "text_layer", false}; }},
      {"rbc-business-card-statement-ocr-g1",
       [] { return ReaderFixture{rbc_card_statement(default_rbc_card_ledger()), "ocr", true}; }},
      {"rbc-business-card-statement-refused-text-ocr-g1",
       [] { return ReaderFixture{rbc_card_statement(default_rbc_card_ledger()), "ocr_text_layer_refused", true}; }},
      {"wealthsimple-cash-statement-refused-text-ocr-g1",
       [] {
         // The fourth value replaces the default merge gap of 0. Words 2.2 points apart lie under
         // the limit of 4.0 and share a box, so a description of several words arrives as one word
         // with blanks in it, while a column further off than 4 points stays separate. Raising the
         // limit to the width of a column gap would run cells together.
         return ReaderFixture{wealthsimple_cash_statement(wealthsimple_cash_ledger()), "ocr_text_layer_refused", true,
                              kWordGap};
       }},
      {"wealthsimple-investment-cash-refused-text-ocr-g1",
       [] {
         // Uses the same gap as the cash statement above, so both Wealthsimple fixtures box
         // neighbouring words by one rule; the remaining entries leave every printed word in a box
         // of its own.
         return ReaderFixture{wealthsimple_investment_statement(wealthsimple_investment_ledger()),
                              "ocr_text_layer_refused", true, kWordGap};
       }},
  };
  // The map is ordered by key, so the order in which the entries are written has no effect on what
  // is found.
  const auto found = fixtures.find(reader_id);
  // Must come before the call below: on a miss the iterator is end(), and reading an entry through
  // it would be undefined.
  if (found == fixtures.end()) return std::nullopt;
  // Runs the stored function now, which is when the ledger and its document are made; the finished
  // fixture is then wrapped in the optional.
  return found->second();
}

}  // namespace cw::fixture
