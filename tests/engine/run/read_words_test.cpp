/*
 * Drives read_words directly with a scripted reader and a fake statement checker, to test page
 * accounting, statement references, second reads and masthead recognition without real files. A
 * test sets the reader's output with returns(), then calls read() with a word document and a
 * request. The reader stores the document it was handed in seen, and each recognition call is
 * added to requests. Each read overwrites seen but requests keeps growing, so the counts in a test
 * cover all its reads so far.
 */
#include "engine/run/read_words.h"

#include <map>
#include <stdexcept>

#include <gtest/gtest.h>

#include "tests/engine/run/fake_checker.h"
#include "tests/engine/run/log_capture.h"
#include "tests/engine/run/parsed_builder.h"
#include "tests/engine/run/statement_builder.h"
#include "tests/engine/run/test_readers.h"

namespace cw::run {
namespace {

using testing::parsed;
using testing::word;

// Gives each listed page one word, "12.00", so a word count of 1 means the page is intact and 0
// means its words were released.
WordDocument words_of(std::vector<int> pages, std::string acquisition = "text_layer", std::string masthead = "") {
  WordDocument document{.document_ref = "document_3", .content_digest = "digest", .acquisition = acquisition, .pages = {}};
  for (int number : pages) {
    PageWords page{.number = number, .width = 600, .height = 1000, .words = {word("p" + std::to_string(number), "12.00", number)}};
    // The masthead goes on the first listed page only, at 950 of a height of 1000, the same height
    // at which the fake recogniser places its band.
    if (number == pages.front() && !masthead.empty()) page.words.push_back(word("mast", masthead, number, 950.0));
    document.pages.push_back(page);
  }
  return document;
}

class ReadWords : public ::testing::Test {
 protected:
  // A reader that always detects and returns the given statements.
  void returns(std::vector<ParsedStatement> statements, std::set<Acquisition> acquisitions = {Acquisition::kTextLayer}) {
    // A reader is only considered for the acquisitions it declares, so tests on scanned words must
    // pass kOcr here or their reader is not chosen.
    reader = testing::fixed_reader("scripted", 0.9, std::move(acquisitions));
    // The statements are captured by copy, so the reader can be run again and return the same list
    // each time.
    reader.read = [this, statements](const WordDocument& words) {
      seen = words;
      return statements;
    };
  }
  // Built anew for each read(), so a checker or second route changed between two reads takes
  // effect in the next. The loaders stay null because read_words starts from words that are
  // already acquired.
  RunServices services() {
    return RunServices{.readers = {&reader},
                       .load_table = nullptr,
                       .extract_pdf = nullptr,
                       .check_statement = checker,
                       .recognise_pages =
                           [this](const std::filesystem::path&, const PageRequest& request) {
                             // Recorded before anything can throw, so a failed recognition would
                             // be counted as well.
                             requests.push_back(request);
                             if (fail_recognition) throw std::runtime_error("engine down");
                             OcrPage band{.number = 1, .width = 600, .height = 1000, .boxes = {}};
                             band.boxes.push_back(
                                 OcrBox{.x0 = 0, .y0 = 950, .x1 = 50, .y1 = 960, .text = "CIBC", .raw_text = "CIBC",
                                        .confidence = 0.9});
                             return std::vector{band};
                           },
                       .recognise_image = nullptr,
                       .second_route = second_route};
  }
  WordsRead read(const WordDocument& words, ReadingRequest request = {}) {
    return read_words(words, "document_3", context, request, services());
  }

  Reader reader = testing::fixed_reader("scripted", 0.9);
  testing::FakeChecker checker;
  SecondRoute second_route;
  RunContext context;
  std::optional<WordDocument> seen;
  std::vector<PageRequest> requests;
  bool fail_recognition = false;
};

// A lone statement keeps the input's reference as it is. Once there are several, each gets a
// suffix in the order the reader returned them, counted from 1.
TEST_F(ReadWords, StatementReferencesFollowTheReadersOrder) {
  returns({parsed({1})});
  EXPECT_EQ(read(words_of({1})).statements.at(0).document_ref, "document_3");
  returns({parsed({1}), parsed({2}), parsed({3})});
  const WordsRead three = read(words_of({1, 2, 3}));
  ASSERT_EQ(three.statements.size(), 3u);
  EXPECT_EQ(three.statements[0].document_ref, "document_3.s1");
  EXPECT_EQ(three.statements[1].document_ref, "document_3.s2");
  EXPECT_EQ(three.statements[2].document_ref, "document_3.s3");
  EXPECT_TRUE(three.findings.empty());
}

// The request says 4 pages although only 2 have words, and pages 3 and 4 are listed too:
// accounting runs over the input's page count and not over the words.
TEST_F(ReadWords, NoStatementLeavesEveryPageUnaccounted) {
  returns({});
  const WordsRead result = read(words_of({1, 2}), {.page_count = 4});
  EXPECT_TRUE(result.statements.empty());
  EXPECT_EQ(result.findings,
            (std::vector{Finding{"discovery", "page_not_accounted_for", "document_ref=document_3;pages=[1, 2, 3, 4]"}}));
}

// Pages 1 and 3 are claimed, so page 2 is left over. Nobody can tell which statement it belongs
// to, so both receive the finding and lose their PASS.
TEST_F(ReadWords, PageFindingsReachEveryStatementAndTakeAwayAPass) {
  returns({parsed({1}), parsed({3})});
  const WordsRead passing = read(words_of({1, 2, 3}));
  const Finding unaccounted{"discovery", "page_not_accounted_for", "document_ref=document_3;pages=[2]"};
  EXPECT_EQ(passing.findings, std::vector{unaccounted});
  for (const StatementResult& statement : passing.statements) {
    EXPECT_EQ(statement.disposition, "FAILED");
    EXPECT_EQ(statement.findings.back(), unaccounted);
  }
  // Only a PASS is lowered to FAILED; a disposition that was no pass to begin with stays as the
  // checker gave it.
  checker.disposition = "UNIDENTIFIED";
  EXPECT_EQ(read(words_of({1, 2, 3})).statements[0].disposition, "UNIDENTIFIED");
}

// Page 2 has words that no statement claims, while pages 4 and 5 have none at all. On a scan both
// cases are reported alike.
TEST_F(ReadWords, UnreadPagesOfAScanAreNeverAccounted) {
  returns({parsed({1, 3})}, {Acquisition::kOcr});
  const WordsRead result = read(words_of({1, 2, 3}, "ocr"), {.page_count = 5});
  EXPECT_EQ(result.findings.at(0).detail, "document_ref=document_3;pages=[2, 4, 5]");
}

// Both statements take a control from the same word on page 2, so the page can't be split between
// them and counts as claimed twice. Page 3 is nobody's, and its finding must come first.
TEST_F(ReadWords, UnaccountedPrecedesClaimedTwice) {
  const Word figure = word("fig", "12.00", 2);
  returns({parsed({1, 2}, {}, {testing::control("closing_balance", figure)}),
           parsed({2}, {}, {testing::control("opening_balance", figure)})});
  const WordsRead result = read(words_of({1, 2, 3}));
  const std::vector<Finding> expected = {
      {"discovery", "page_not_accounted_for", "document_ref=document_3;pages=[3]"},
      {"discovery", "page_claimed_twice", "document_ref=document_3;pages=[2]"}};
  EXPECT_EQ(result.findings, expected);
  EXPECT_EQ(std::vector(result.statements[1].findings.end() - 2, result.statements[1].findings.end()), expected);
  // A conflicting page is not counted as shared, so it can't help the inventory to add up.
  EXPECT_EQ(result.shared_page_claims, 0);
}

TEST_F(ReadWords, EachCheckSeesEveryWordOfItsPagesWhileFinishedPagesGiveTheirsBack) {
  // Page 2 is shared by both statements; page 4 is nobody's.
  returns({parsed({1, 2}), parsed({2, 3})});
  std::vector<std::map<int, std::size_t>> seen_words;
  RunServices recording = services();
  recording.check_statement = [&](ParsedStatement&& statement, const Reader& by, const WordDocument& words,
                                  const RunContext& run, const std::string& ref,
                                  const std::optional<std::string>& currency) {
    std::map<int, std::size_t>& counts = seen_words.emplace_back();
    for (const PageWords& page : words.pages) counts[page.number] = page.words.size();
    return checker(statement, by, words, run, ref, currency);
  };
  const WordsRead result = read_words(words_of({1, 2, 3, 4}), "document_3", context, {}, recording);
  ASSERT_EQ(seen_words.size(), 2u);
  // Page 4 is claimed by no statement and is already empty at the first check. Page 3 still has
  // its word because the second statement needs it later.
  EXPECT_EQ(seen_words[0], (std::map<int, std::size_t>{{1, 1}, {2, 1}, {3, 1}, {4, 0}}));
  // Page 1 was claimed by the first statement alone and is released once that check is done. Page
  // 2 belongs to both, so it must last until the second check.
  EXPECT_EQ(seen_words[1], (std::map<int, std::size_t>{{1, 0}, {2, 1}, {3, 1}, {4, 0}}));
  EXPECT_EQ(result.findings,
            (std::vector{Finding{"discovery", "page_not_accounted_for", "document_ref=document_3;pages=[4]"}}));
}

TEST_F(ReadWords, AValueViewsTheWordItWasReadFromAndKeepsItsPageTillItsStatementIsChecked) {
  // The second statement's closing balance is printed on the first's page, and that
  // word names another page: what keeps the page is where the word lies.
  WordDocument document = words_of({1, 2, 3});
  // The word lies on page 1 but says page 3. Keeping pages by the word's own page number would
  // release page 1 too early.
  document.pages[0].words = {word("odd", "12.00", 3)};
  // Set directly instead of through returns(), because the control has to be built from a word of
  // the very document the reader is given.
  reader.read = [](const WordDocument& words) {
    return std::vector{parsed({1}), parsed({2}, {}, {testing::control("closing_balance", words.pages[0].words[0])})};
  };
  std::vector<bool> viewed;
  std::vector<std::size_t> first_page_words;
  RunServices recording = services();
  recording.check_statement = [&](ParsedStatement&& statement, const Reader& by, const WordDocument& words,
                                  const RunContext& run, const std::string& ref,
                                  const std::optional<std::string>& currency) {
    first_page_words.push_back(words.pages[0].words.size());
    if (!statement.controls.empty()) {
      const Word& closing = statement.controls[0].value.index() == 0
                                ? std::get<MoneyValue>(statement.controls[0].value).words().front()
                                : std::get<CountValue>(statement.controls[0].value).words().front();
      // Compares addresses and not texts: the value must point at the word inside the document,
      // not at a copy. The emptiness test comes first so that a released page gives false instead
      // of an invalid index.
      viewed.push_back(!words.pages[0].words.empty() && &closing == &words.pages[0].words[0]);
      EXPECT_EQ(closing.text, "12.00");
    }
    return checker(statement, by, words, run, ref, currency);
  };
  read_words(std::move(document), "document_3", context, {}, recording);
  // Page 1 still holds its word at the second check, although that statement claims page 2 only,
  // because its closing balance views the word there.
  EXPECT_EQ(first_page_words, (std::vector<std::size_t>{1, 1}));
  EXPECT_EQ(viewed, std::vector<bool>{true});
}

// Both statements claim page 2, but their rows use different words, "a" and "b", so no figure is
// read twice. The page is then counted as one shared claim and both statements can pass.
TEST_F(ReadWords, SafelySharedPageIsAccountedOnce) {
  returns({parsed({1, 2}, {testing::row(word("a", "10.00", 2))}), parsed({2, 3}, {testing::row(word("b", "20.00", 2))})});
  const WordsRead result = read(words_of({1, 2, 3}));
  EXPECT_TRUE(result.findings.empty());
  EXPECT_EQ(result.statements[0].disposition, "PASS");
  EXPECT_EQ(result.shared_page_claims, 1);
  // Four page claims over three pages, one of them shared without mixing figures.
  const RunResult run{.inputs = {InputResult{.document_ref = "document_3", .accepted = true, .page_count = 3,
                                             .shared_page_claims = result.shared_page_claims}},
                      .statements = result.statements,
                      .chains = {}};
  EXPECT_TRUE(run.inventory_complete());
}

TEST_F(ReadWords, RecognisedWordsAreReadASecondTime) {
  returns({parsed({1})}, {Acquisition::kOcr});
  // No second read and no path: nothing digit-bearing can be trusted.
  read(words_of({1}, "ocr"));
  EXPECT_FALSE(seen->pages[0].words[0].confirmed);

  // The second read fails: one warning, and the words are read unconfirmed.
  testing::LogCapture log;
  const auto failing = [](const WordDocument&) -> WordDocument { throw std::runtime_error("page 1 did not render"); };
  // The failure is logged with its exception type only and does not stop the read; the words stay
  // unconfirmed.
  read(words_of({1}, "ocr"), {.second_read = failing});
  EXPECT_FALSE(seen->pages[0].words[0].confirmed);
  EXPECT_EQ(log.lines(),
            std::vector<std::string>{"ocr_second_pass_failed document_ref=document_3 exception=RuntimeError"});

  // A PDF's pages are recognised again through the second route.
  int passes = 0;
  // Returns the words unchanged, so the second pass agrees with the first and the figure becomes
  // confirmed. It is used here because the request has a path and brings no second_read of its
  // own.
  second_route.second_pass = [&passes](const WordDocument& words, const std::filesystem::path&) {
    ++passes;
    return words;
  };
  read(words_of({1}, "ocr"), {.path = "scan.pdf"});
  EXPECT_EQ(passes, 1);
  EXPECT_TRUE(seen->pages[0].words[0].confirmed);
}

// A path and a second route are both at hand, yet the route is not called: text layer words count
// as confirmed from the start.
TEST_F(ReadWords, TextLayerWordsAreNeverReadTwice) {
  returns({parsed({1})});
  int passes = 0;
  second_route.second_pass = [&passes](const WordDocument& words, const std::filesystem::path&) {
    ++passes;
    return words;
  };
  read(words_of({1}), {.path = "statement.pdf"});
  EXPECT_EQ(passes, 0);
  EXPECT_TRUE(seen->pages[0].words[0].confirmed);
}

TEST_F(ReadWords, MastheadIsRecognisedOnlyWhereNothingWasFound) {
  // A score of 0.1 is too low to be chosen, so each read here ends without a reader and shows what
  // was learnt about the institution.
  reader = testing::fixed_reader("never", 0.1);
  // The words name an institution: no recognition, and the detail names it.
  const WordsRead named = read(words_of({1}, "text_layer", "Royal Bank"), {.path = "statement.pdf"});
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(named.statements.at(0).findings.at(2), (Finding{"detect", "reader_not_available", "institution=rbc"}));
  // Nothing named and a path: the band is recognised once and detection runs again.
  const WordsRead recognised = read(words_of({1}), {.path = "statement.pdf"});
  EXPECT_EQ(requests.size(), 1u);
  EXPECT_EQ(recognised.statements.at(0).findings.at(2).detail, "institution=cibc");
  // No path (an image or a table): no retry.
  read(words_of({1}));
  // Still 1 from the read before: requests adds up over the whole test, so an unchanged count
  // means no new recognition.
  EXPECT_EQ(requests.size(), 1u);
}

// The words already name an institution, which would otherwise spare the recognition. A reader
// with masthead_ocr set gets it regardless, and the recognised words arrive in masthead, apart
// from the page words.
TEST_F(ReadWords, LogoReaderReadsWithForcedMastheadWords) {
  returns({parsed({1})});
  reader.masthead_ocr = true;
  read(words_of({1}, "text_layer", "Royal Bank"), {.path = "statement.pdf"});
  EXPECT_EQ(requests.size(), 1u);
  EXPECT_EQ(seen->masthead.size(), 1u);
}

// The page count is the 5 of the request and not the 3 pages with words. The one UNSUPPORTED
// statement stands for the whole input, so no page is reported as unaccounted for.
TEST_F(ReadWords, UnsupportedCountsTheInputsPages) {
  reader = testing::fixed_reader("never", 0.0);
  const WordsRead result = read(words_of({1, 2, 3}, "text_layer"), {.page_count = 5});
  ASSERT_EQ(result.statements.size(), 1u);
  EXPECT_EQ(result.statements[0].page_count, 5);
  EXPECT_EQ(result.statements[0].document_ref, "document_3");
  EXPECT_EQ(result.statements[0].content_digest, "digest");
  EXPECT_TRUE(result.findings.empty());
}

// Page 2 was turned and belongs to the first statement alone, so the note goes there. The
// statement on page 3 gets no finding, since its page was upright.
TEST_F(ReadWords, TurnedPagesAreNotedOnTheStatementsClaimingThem) {
  returns({parsed({1, 2}), parsed({3})}, {Acquisition::kOcr});
  const WordsRead result = read(words_of({1, 2, 3}, "ocr"), {.turned = {2}});
  EXPECT_EQ(result.statements[0].findings.back(), (Finding{"acquisition", "page_turned_upside_down", "pages=[2]"}));
  EXPECT_TRUE(result.statements[1].findings.empty());
}

}  // namespace
}  // namespace cw::run
