// A finished run's summary with the real engine: made from the run's own values as its
// result is written, byte for byte what reading that result back makes, and made
// without reading it back.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/service/engine_step.h"
#include "app/store/processor.h"
#include "app/store/run_store.h"
#include "tests/app/store/store_test_support.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_eq_bank.h"
#include "tests/support/fixture_invoice.h"
#include "tests/support/fixture_mutators.h"

namespace cw {
namespace {

namespace fs = std::filesystem;

// Runs generated statements, as named PDF files, through a Processor with the real engine and
// checks the summary the store then gives. Both tests go through processed(), which creates a run
// in a temporary store, waits for the processor and hands back the run's stored state. One test
// deletes summary.json and lets the store build it again, so the two texts can be compared. The
// other spoils result.json while the run is still being written, so a correct summary can only
// have come from the run's own values.
struct File {
  std::string name;
  std::string bytes;
};

File td_visa(const fixture::CardLedger& ledger, std::string name) {
  return {std::move(name), fixture::to_pdf(fixture::td_visa_statement(ledger))};
}

// One printed amount, 84.12, is raised by a cent and the rest of the statement is left alone, so
// the tests count it under failed and not under pass.
File td_visa_a_cent_off() {
  fixture::Document document = fixture::td_visa_statement(fixture::default_td_visa_ledger());
  document = fixture::with_text(document, 0, fixture::word_index(document, 0, "84.12"), fixture::one_cent_more("84.12"));
  return {"off.pdf", fixture::to_pdf(document)};
}

File eq_bank() { return {"eq.pdf", fixture::to_pdf(fixture::eq_bank_statement(fixture::eq_bank_ledger()))}; }

class RunSummaryRoad : public ::testing::Test {
 protected:
  // The files read as one run by the real engine, its output first passed to `change`.
  RunMeta processed(const std::vector<File>& files, const std::function<void(EngineOutput&)>& change = {}) {
    std::vector<Upload> uploads;
    for (const File& file : files) {
      Upload upload = testing::upload_of(file.name, file.bytes, fs::path(file.name).extension().string());
      upload.currency = "CAD";
      uploads.push_back(std::move(upload));
    }
    const RunMeta meta = store_.create("local", uploads, 1 << 26, 1 << 27);
    Processor processor(store_, key_,
                        [&change](const std::vector<InputDocument>& inputs, const Bytes& key, const PageListener& page) {
                          // The output is changed before the processor receives it, which lets a
                          // test wrap the callbacks the processor will call later.
                          EngineOutput output = run_engine(inputs, key, page);
                          if (change) change(output);
                          return output;
                        });
    // Waits for the run to end. The next line asks the store again because the local meta still
    // holds the state from creation, not the final status.
    processor.submit(meta).get();
    return *store_.meta("local", meta.run_id);
  }
  fs::path summary_path(const RunMeta& meta) const { return store_.root() / meta.run_id / "summary.json"; }

  testing::TempDir temp_;
  // Built from temp_, so it must stay declared after it: members are initialised in declaration
  // order and destroyed in reverse.
  LocalRunStore store_{temp_.path() / "runs"};
  testing::LogCapture log_;
  const Bytes key_ = Bytes(32, 0x5a);
};

TEST_F(RunSummaryRoad, KeptAsReadingTheResultBackWouldKeepIt) {
  fixture::CardLedger other_card = fixture::default_td_visa_ledger();
  other_card.product = "TD Aeroplan Visa Business";
  other_card.account = "4520 88XX XXXX 7701";
  struct Case {
    const char* why;
    std::vector<File> files;
    // Holds the counts only. The accounts are checked by number, through the next field.
    ResultSummary counted;
    std::size_t accounts;
  };
  // Accounts are counted per card or bank account, not per statement: bound.pdf holds two months
  // of one card and eq.pdf one bank statement, giving 3 statements but 2 accounts. A refused file
  // is left out of statement_count, so notes.pdf and invoice.pdf together give 1.
  const Case kCases[] = {
      {"a statement that reconciles",
       {td_visa(fixture::default_td_visa_ledger(), "march.pdf")},
       {.statement_count = 1, .pass = 1},
       1},
      {"a statement a cent off", {td_visa_a_cent_off()}, {.statement_count = 1, .failed = 1}, 1},
      {"several statements of one card and of a bank account, two in one file",
       {{"bound.pdf",
         fixture::to_pdf(fixture::bound(
            {fixture::td_visa_statement(fixture::default_td_visa_ledger()),
             fixture::td_visa_statement(fixture::month_after(fixture::default_td_visa_ledger()))}))},
        eq_bank()},
       {.statement_count = 3, .pass = 3},
       2},
      {"files that are no statement",
       {{"notes.pdf", "not a PDF at all"},
        {"invoice.pdf", fixture::to_pdf(fixture::invoice({}))}},
       {.statement_count = 1, .unsupported = 1, .refused = 1},
       0},
      {"two cards printed under their own products, one a cent off",
       {td_visa(other_card, "aeroplan.pdf"), td_visa_a_cent_off()},
       {.statement_count = 2, .pass = 1, .failed = 1},
       2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    const RunMeta meta = processed(c.files);
    ASSERT_EQ(meta.status, STATUS_DONE);
    // Read before the store is asked for the summary, so this is the text the run itself left
    // behind.
    const std::string made = read_file(summary_path(meta));
    const std::optional<ResultSummary> summary = store_.result_summary(meta);
    ASSERT_TRUE(summary);
    // The accounts are emptied in a copy, so the JSON texts compare the counts alone while summary
    // keeps its accounts for the checks below.
    ResultSummary counted = *summary;
    counted.accounts.clear();
    EXPECT_EQ(result_summary_json(counted), result_summary_json(c.counted));
    EXPECT_EQ(summary->accounts.size(), c.accounts);
    // Gone, the summary is made again by reading the result: the same text.
    fs::remove(summary_path(meta));
    ASSERT_EQ(store_.result_summary(meta), summary);
    EXPECT_EQ(read_file(summary_path(meta)), made);
  }
}

TEST_F(RunSummaryRoad, MadeWithoutReadingTheResultBack) {
  // Once written and its view made, the result reads as no JSON though its file looks
  // the same: a summary read from it could not be made.
  const RunMeta meta =
      processed({td_visa(fixture::default_td_visa_ledger(), "march.pdf"), td_visa_a_cent_off()},
                [this](EngineOutput& output) {
                  // The old write_view is moved into the new lambda before the assignment replaces
                  // it. The wrapper calls it first and garbles the result afterwards, so the view
                  // is still made from good JSON.
                  output.write_view = [this, view = std::move(output.write_view)](const TextSink& sink) {
                    view(sink);
                    // The run's id is made inside processed(), so the callback looks it up in the
                    // store, where this is the only run.
                    const RunMeta run = store_.all_runs().at(0);
                    testing::garble_keeping_stamp(store_.root() / run.run_id / "result.json");
                  };
                });
  ASSERT_EQ(meta.status, STATUS_DONE);
  // Shows that the garbling took effect; without it the checks below would prove nothing about
  // where the summary came from.
  EXPECT_THROW((void)store_.result(meta), std::exception);
  const std::optional<ResultSummary> summary = store_.result_summary(meta);
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary->statement_count, 2);
  EXPECT_EQ(summary->pass, 1);
  EXPECT_EQ(summary->failed, 1);
  // Both files are statements of the same default card, so two statements make one account.
  ASSERT_EQ(summary->accounts.size(), 1u);
  EXPECT_EQ(summary->accounts[0].product, "TD Business Travel Visa");
  for (const std::string& line : log_.lines()) EXPECT_EQ(line.find("summary_not_kept"), std::string::npos) << line;
}

}  // namespace
}  // namespace cw
