// Runs of generated statements written as a stored result is written, straight from
// the result to text: the same bytes the wire object's tree gives when written whole.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/readers/registry.h"
#include "engine/run/detect.h"
#include "engine/run/parse_run.h"
#include "engine/wire/wire.h"
#include "tests/engine/run/run_services_fixture.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_invoice.h"
#include "tests/support/run_roads.h"

namespace cw::run {
namespace {

WireDirectory registry_directory() {
  return WireDirectory{
      .reader_doc_kind = [](const std::optional<std::string>& profile) { return doc_kind_for(profile); },
      .institution_from_description =
          [](const std::optional<std::string>& detail) { return institution_from_description(detail); }};
}

fixture::CardLedger period_after(const fixture::CardLedger& ledger) {
  fixture::CardLedger after = fixture::month_after(ledger);
  after.due_date = "April 10, 2024";
  return after;
}

// A statement over several pages: its rows carry most of the wire.
fixture::CardLedger long_ledger() {
  fixture::CardLedger ledger = fixture::default_td_visa_ledger();
  const std::vector<fixture::CardTransaction> first = ledger.transactions;
  for (int copy = 0; copy < 12; ++copy) ledger.transactions.insert(ledger.transactions.end(), first.begin(), first.end());
  return ledger;
}

// The first row figure printed, printed otherwise: the statement no longer adds up.
fixture::Document with_a_figure_altered(fixture::Document document) {
  for (std::size_t page = 0; page < document.pages.size(); ++page) {
    for (std::size_t word = 0; word < document.pages[page].words.size(); ++word) {
      const std::string& text = document.pages[page].words[word].text;
      if (text.size() > 3 && text[text.size() - 3] == '.' && text != "0.00") {
        return fixture::with_text(std::move(document), page, word, "9" + text);
      }
    }
  }
  return document;
}

TEST(StoredWire, StreamWritesWhatTheTreeWrites) {
  const fixture::CardLedger card = fixture::default_td_visa_ledger();
  struct Case {
    const char* name;
    std::vector<fixture::Document> files;
  };
  const Case cases[] = {
      {"one statement", {fixture::td_visa_statement(card)}},
      // Chained: the chain results name both statements.
      {"two periods of one card", {fixture::td_visa_statement(card), fixture::td_visa_statement(period_after(card))}},
      {"a figure altered", {with_a_figure_altered(fixture::td_visa_statement(card))}},
      {"a long statement", {fixture::td_visa_statement(long_ledger())}},
      // Read by no reader: an unsupported statement with its detection findings.
      {"no statement", {fixture::printed_lines({{"Minutes of the meeting", "Present: all members"}})}},
  };
  testing::TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<InputDocument> inputs;
    for (std::size_t index = 0; index < c.files.size(); ++index) {
      const std::filesystem::path path = folder.path() / (std::to_string(index) + ".pdf");
      fixture::write_bytes(path, fixture::to_pdf(c.files[index]));
      inputs.push_back(InputDocument::make({.path = path, .display_name = "f" + std::to_string(index) + ".pdf",
                                            .currency_assertion = "CAD"}));
    }
    RunResult result = parse_run_with(inputs, testing::text_layer_services());
    const Bytes key(32, 7);
    const std::string tree =
        dumps(to_wire(result, registry_directory(), inputs, key), JsonStyle{.indent = 1, .ensure_ascii = false});
    ASSERT_FALSE(result.statements.empty());
    EXPECT_EQ(to_json(result, registry_directory(), inputs, key), tree);
    std::string streamed;
    write_json(std::move(result), registry_directory(), [&streamed](std::string_view piece) { streamed += piece; },
               inputs, key);
    EXPECT_EQ(streamed, tree);
  }
}

}  // namespace
}  // namespace cw::run
