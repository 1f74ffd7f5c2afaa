/*
 * Checks how a file is sent to a statement reader, to a document family or to neither. The first
 * tests call the pure decision and line-splitting functions on hand-made values; the rest write
 * fixture files to a temporary folder and run decide_route on them. Scratch supplies that folder
 * and points the OCR page cache into it through a process-wide environment variable, so it has to
 * be built before a call that may recognise pages. Afterwards the names of the cache files tell
 * which pages were recognised, which the returned decision alone does not show.
 */
#include "engine/intake/route/route.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "engine/core/hashing.h"
#include "engine/core/log.h"
#include "engine/ocr/ocr_constants.h"
#include "engine/ocr/page_cache.h"
#include "engine/ocr/page_render.h"
#include "engine/textlayer/extract.h"
#include "tests/engine/documents/reading/invoice_fixture.h"
#include "tests/engine/intake/photo_fixture.h"
#include "tests/engine/readers/workbook_builder.h"
#include "tests/engine/run/parsed_builder.h"
#include "tests/engine/run/test_readers.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_office.h"
#include "tests/support/fixture_td_business.h"
#include "tests/support/logger_lines.h"

namespace cw {
namespace {

namespace fs = std::filesystem;
using route_internal::decide;
using route_internal::detail_of;
using route_internal::page_lines;

// Lines the intake logger writes while it lives.
class IntakeLog : public testing::LoggerLines {
 public:
  IntakeLog() : LoggerLines("cobblewhistle.intake") {}
};

// A fresh folder; with `cache`, the OCR page cache points into it while it lives.
class Scratch {
 public:
  // The random part of the name keeps test processes that run at the same time out of each other's
  // files. One call creates both the folder and its cache subfolder.
  Scratch() : path_(fs::temp_directory_path() / ("cw-route-" + random_hex(6))) {
    fs::create_directories(path_ / "cache");
    const char* old = std::getenv("COBBLEWHISTLE_OCR_CACHE");
    // The value is copied before setenv runs, since setenv may invalidate the pointer that getenv
    // returned. An unset variable is kept apart from one set to an empty string.
    old_ = old == nullptr ? std::nullopt : std::optional<std::string>(old);
    setenv("COBBLEWHISTLE_OCR_CACHE", (path_ / "cache").c_str(), 1);
  }
  // Puts the variable back as it was found, so a later test does not write into a deleted folder.
  // Scratches that overlap must end in the reverse order of their creation, which scoping gives.
  ~Scratch() {
    if (old_) {
      setenv("COBBLEWHISTLE_OCR_CACHE", old_->c_str(), 1);
    } else {
      // Setting an empty value here would not be the same as the variable being absent, so it is
      // removed.
      unsetenv("COBBLEWHISTLE_OCR_CACHE");
    }
    std::error_code error;
    // The overload taking an error code reports a failed deletion there instead of throwing,
    // because an exception leaving a destructor ends the process. A folder that cannot be removed
    // is simply left behind.
    fs::remove_all(path_, error);
  }
  // The name is used as given, so its suffix and letter case reach the code under test unchanged.
  fs::path write(const std::string& name, const std::string& bytes) const {
    fixture::write_bytes(path_ / name, bytes);
    return path_ / name;
  }
  // The pages whose whole-page entries the OCR cache holds.
  std::set<int> pages() const {
    std::set<int> found;
    for (const auto& entry : fs::recursive_directory_iterator(path_ / "cache")) {
      const std::string name = entry.path().filename().string();
      // The ending is built with the engine's own helper, so the test follows the cache's naming
      // instead of repeating it.
      const std::string whole_page = cw::boxes_suffix("", cw::ENGINE_RAPIDOCR, 0) + ".json";
      // Accepts names made of "p", at least one digit and the whole-page ending. For "p12" plus
      // the ending, the first non-digit after the "p" is at index 3, which equals the name's
      // length minus the ending's. The size test comes first so that this subtraction cannot wrap
      // around.
      if (name.size() > whole_page.size() + 1 && name[0] == 'p' && name.ends_with(whole_page) &&
          name.find_first_not_of("0123456789", 1) == name.size() - whole_page.size()) {
        // stoi stops at the first character that is not a digit, so the ending need not be cut
        // off.
        found.insert(std::stoi(name.substr(1)));
      }
    }
    return found;
  }
  // Every entry the OCR cache holds.
  int cached() const {
    // Counts regular files of every kind, not just whole-page entries, so a result of 0 shows that
    // nothing at all was cached. Directories are skipped.
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(path_ / "cache")) count += entry.is_regular_file() ? 1 : 0;
    return count;
  }

 private:
  fs::path path_;
  // Empty when the variable was not set on entry.
  std::optional<std::string> old_;
};

// Kind and detail default to absent, so comparing against the result also asserts that the router
// filled in neither. An empty brace pair passed for the kind means absent too.
RouteDecision decision(Route route, std::string_view reason, std::optional<std::string> kind = std::nullopt,
                       std::optional<std::string> detail = std::nullopt) {
  return RouteDecision{.route = route, .reason = std::string(reason), .kind = std::move(kind), .detail = std::move(detail)};
}

// The cases fix one order: reader and family together identify nothing, then a reader alone wins,
// then a family alone, then an ambiguous family, then an ambiguous statement, and last nothing
// matched. Swapping two of these steps changes the reason in at least one row.
TEST(RouteDecide, PrecedenceOfStatementAndFamily) {
  const Reader visa = testing::fixed_reader("td-visa-statement-text-g1", 1.0);
  // Whether a statement was found hangs on the reader pointer: the other detections carry a null
  // reader and a reason. The pointer refers to the local reader above, which must outlive the
  // cases.
  const Detection found{.institution = "td", .reader = &visa, .score = 1.0};
  const Detection ambiguous{.institution = "td", .reader = nullptr, .reason = "reader_ambiguous"};
  const Detection ambiguous_unnamed{.institution = std::nullopt, .reader = nullptr, .reason = "reader_ambiguous"};
  const Detection unavailable{.institution = "rbc", .reader = nullptr, .reason = "reader_not_available"};
  const Detection unavailable_unnamed{.institution = std::nullopt, .reader = nullptr, .reason = "reader_not_available"};
  const FamilyMatch none{};
  const FamilyMatch invoice{.kind = DocumentFamily::invoice};
  // An ambiguous family has a reason but no kind, which is why it cannot take part in a double
  // match.
  const FamilyMatch two{.reason = FAMILY_AMBIGUOUS};
  const struct Case {
    const char* why;
    std::optional<Detection> detection;
    FamilyMatch family;
    RouteDecision decided;
  } cases[] = {
      {"both matched", found, invoice,
       decision(Route::not_identified, BOTH_MATCHED, "invoice", "reader=td-visa-statement-text-g1")},
      {"a statement alone", found, none, decision(Route::statement, STATEMENT_DETECTED, {}, "reader=td-visa-statement-text-g1")},
      {"a statement and a family ambiguity: rule 1 needs a kind", found, two,
       decision(Route::statement, STATEMENT_DETECTED, {}, "reader=td-visa-statement-text-g1")},
      {"a family alone", std::nullopt, invoice, decision(Route::document, FAMILY_DETECTED, "invoice")},
      {"a family over an ambiguous detection", ambiguous, invoice, decision(Route::document, FAMILY_DETECTED, "invoice")},
      {"a family over an unavailable reader", unavailable, invoice, decision(Route::document, FAMILY_DETECTED, "invoice")},
      {"a family ambiguity over a statement ambiguity", ambiguous, two, decision(Route::not_identified, FAMILY_AMBIGUOUS)},
      {"an ambiguous detection naming its institution", ambiguous, none,
       decision(Route::not_identified, STATEMENT_AMBIGUOUS, {}, "institution=td")},
      {"an ambiguous detection naming none", ambiguous_unnamed, none, decision(Route::not_identified, STATEMENT_AMBIGUOUS)},
      {"an unavailable reader is never a reason", unavailable, none,
       decision(Route::not_identified, NOTHING_MATCHED, {}, "institution=rbc")},
      {"an unavailable reader, no institution", unavailable_unnamed, none, decision(Route::not_identified, NOTHING_MATCHED)},
      {"no detection at all", std::nullopt, none, decision(Route::not_identified, NOTHING_MATCHED)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(decide(c.detection, c.family), c.decided);
  }
  // With neither a reader nor an institution to name, the detail is absent, not an empty string.
  EXPECT_FALSE(detail_of(std::nullopt).has_value());
  EXPECT_FALSE(detail_of(unavailable_unnamed).has_value());
}

// The band is judged by a word's bottom edge and includes its lower bound of 435.6 points: "Tax"
// sits exactly on it and counts as title, while "Tall" starts 0.01 below and does not.
TEST(RouteDecide, TitleBandOfPageOne) {
  // Letter height: the band starts at 0.55 of 792 points.
  const double edge = 792.0 * 0.55;
  // "Tax" and "Invoice" differ by half a point in height and still have to join into one line, as
  // do "Total" and "12.50". The small offsets test that tolerance.
  std::vector<Word> words = {
      testing::word("a", "Tax", 1, edge, 10.0),       testing::word("b", "Invoice", 1, edge + 0.5, 60.0),
      testing::word("c", "Tall", 1, edge - 0.01, 300.0), testing::word("d", "Total", 1, 100.0, 10.0),
      testing::word("e", "12.50", 1, 100.5, 60.0),
  };
  words[2].y1 = 780.0;  // reaches far up, its bottom edge below the band
  const WordDocument document{.document_ref = "routing",
                              .content_digest = "d",
                              .acquisition = "text_layer",
                              .pages = {PageWords{.number = 1, .width = 612, .height = 792, .words = words},
                                        PageWords{.number = 2, .width = 612, .height = 792,
                                                  .words = {testing::word("f", "Later", 2, 700.0)}}}};
  const auto [lines, title] = page_lines(document);
  // Lines run from the top of the page down. "Tall" comes first although its bottom edge is just
  // under that of "Tax", and "Later" is missing because page 2 contributes nothing.
  EXPECT_EQ(lines, (std::vector<std::string>{"Tall", "Tax Invoice", "Total 12.50"}));
  EXPECT_EQ(title, (std::vector<std::string>{"Tax Invoice"}));
  // A document without pages gives two empty lists, so the first page must not be taken for
  // granted.
  const auto [no_lines, no_title] = page_lines(WordDocument{});
  EXPECT_TRUE(no_lines.empty());
  EXPECT_TRUE(no_title.empty());
}

TEST(RouteRoads, SuffixesNoRoadReads) {
  // The folder does not exist, so the answers rest on the names alone. ".pdf" is a name without a
  // suffix, and in "a/b.pdf/c" only the last component counts, which has none.
  IntakeLog log;
  for (const char* name : {"scan.heic", "notes.txt", "README", "scan.", ".pdf", "a/b.pdf/c"}) {
    EXPECT_EQ(decide_route(fs::path("/nonexistent-folder-for-routing") / name),
              decision(Route::not_identified, FILE_UNREADABLE))
        << name;
  }
  // A failed detection writes a log line, so an empty log shows that these names were turned away
  // quietly, without counting as a failure.
  EXPECT_TRUE(log.lines().empty());
}

// An inbox file whose page tree nests a hundred thousand levels ended the service by a
// stack overflow; it is a file that cannot be read, like any broken PDF.
TEST(RouteRoads, AStatementWhosePageTreeNestsTooDeeplyIsUnreadable) {
  Scratch scratch;
  // The same statement routes to its reader when intact, so the nesting alone is what changes the
  // outcome.
  const std::string genuine = fixture::to_pdf(fixture::td_visa_statement(fixture::default_td_visa_ledger()));
  EXPECT_EQ(decide_route(scratch.write("nested.pdf", fixture::with_page_tree_nested(genuine, 100000))),
            decision(Route::not_identified, FILE_UNREADABLE));
}

// Separates two kinds of failure. A file that cannot be opened as its type is unreadable and
// leaves no log line; one that fails during detection is reported as such and logs one line.
TEST(RouteRoads, UnreadableAndFailingFiles) {
  Scratch scratch;
  IntakeLog log;
  EXPECT_EQ(decide_route(scratch.write("notes.pdf", "just some text\n")), decision(Route::not_identified, FILE_UNREADABLE));
  EXPECT_TRUE(log.lines().empty());

  std::string noise(4096, '\0');
  // The fixed seed gives the same noise on every run. With the JPEG signature written over the
  // first three bytes, the file looks like a photo by its start but cannot be decoded as one.
  std::mt19937 random(5);
  for (char& c : noise) c = static_cast<char>(random());
  noise.replace(0, 3, "\xFF\xD8\xFF");
  EXPECT_EQ(decide_route(scratch.write("photo.JPG", noise)), decision(Route::not_identified, DETECTION_FAILED));
  // An assertion that stops the test, because the next lines index the first entry.
  ASSERT_EQ(log.lines().size(), 1U);
  EXPECT_TRUE(log.lines()[0].starts_with("route_detection_failed exception=")) << log.lines()[0];
  // The event name takes up indexes 0 to 21 and the one permitted space is at 22, so the search
  // starts at 23. An exception message containing a space would be caught here.
  EXPECT_EQ(log.lines()[0].find(' ', 23), std::string::npos) << log.lines()[0];  // the type and nothing else

  // A reader whose declaration is invalid fails the road, not the caller.
  Reader broken = testing::fixed_reader("broken", 1.0, {Acquisition::kOcr});
  broken.detect_pages = 0;
  // One word is far below the twenty that let a text layer be used, so this file needs
  // recognition, which is what the broken OCR reader is declared for.
  const std::string few = fixture::to_pdf(fixture::Document{.pages = {fixture::Page{.words = {{"one", 72, 700}}}}});
  EXPECT_EQ(decide_route(scratch.write("few.pdf", few), RouteServices{.readers = {&broken}}),
            decision(Route::not_identified, DETECTION_FAILED));
  // The log keeps growing within the test: one line from the noisy photo and one from the broken
  // reader.
  EXPECT_EQ(log.lines().size(), 2U);
}

// Lays out exactly `count` separate words, eight to a row, 60 points apart and 14 points down per
// row. Word 19 lands in column 3 of row 2, at x 252 and baseline 672. The exact count matters
// because tests use it on both sides of the twenty-word limit.
fixture::Document words_document(int count) {
  fixture::Page page;
  for (int index = 0; index < count; ++index) {
    page.words.push_back({"word" + std::to_string(index), 72.0 + 60.0 * (index % 8), 700.0 - 14.0 * (index / 8)});
  }
  return fixture::Document{.pages = {page}};
}

// Builds a page that differs only in its heading, so the heading decides the family. The five
// amounts run from 10.00 to 14.00 and add up to the printed total of 60.00; changing the rows
// means changing the total as well.
fixture::Document invoice_document(const std::string& heading) {
  fixture::Page page;
  page.words = {{heading, 72, 740, 16}, {"Northwind", 72, 700}, {"Supplies", 130, 700}, {"Ltd.", 190, 700}};
  const char* rows[] = {"Paper", "Toner", "Staples", "Folders", "Labels"};
  for (int row = 0; row < 5; ++row) {
    page.words.push_back({rows[row], 72, 500.0 - 16 * row});
    page.words.push_back({"1", 300, 500.0 - 16 * row});
    page.words.push_back({std::to_string(10 + row) + ".00", 500, 500.0 - 16 * row, 9.0, fixture::Face::kRegular,
                          fixture::Align::kRight});
  }
  page.words.push_back({"Total", 400, 400, 9.0, fixture::Face::kBold});
  page.words.push_back({"60.00", 500, 400, 9.0, fixture::Face::kBold, fixture::Align::kRight});
  return fixture::Document{.pages = {page}};
}

// Every case must be settled from the text layer. The page of 20 words is the smallest that still
// avoids OCR; a page of 19 is recognised in a later test.
TEST(RouteRoads, TextLayerPdfsAreDecidedWithoutOcr) {
  Scratch scratch;
  fixture::Document with_invoice = fixture::td_visa_statement(fixture::default_td_visa_ledger());
  // A title at the top and a total lower down are added to a genuine statement, so that the reader
  // and the invoice family both match the same page.
  with_invoice.pages[0].words.push_back({"Tax", 250, 770});
  with_invoice.pages[0].words.push_back({"Invoice", 275, 770});
  with_invoice.pages[0].words.push_back({"Total", 250, 300});
  const struct Case {
    const char* why;
    std::string pdf;
    RouteDecision decided;
  } cases[] = {
      {"TD Visa", fixture::to_pdf(fixture::td_visa_statement(fixture::default_td_visa_ledger())),
       decision(Route::statement, STATEMENT_DETECTED, {}, "reader=td-visa-statement-text-g1")},
      {"TD Business", fixture::to_pdf(fixture::td_business_statement(fixture::td_business_ledger())),
       decision(Route::statement, STATEMENT_DETECTED, {}, "reader=td-business-chequing-statement-g1")},
      {"an invoice", fixture::to_pdf(invoice_document("INVOICE")), decision(Route::document, FAMILY_DETECTED, "invoice")},
      {"a PD7A heading", fixture::to_pdf(invoice_document("PD7A Summary")), decision(Route::document, FAMILY_DETECTED, "pd7a")},
      {"TD Visa with an invoice title and a total", fixture::to_pdf(with_invoice),
       decision(Route::not_identified, BOTH_MATCHED, "invoice", "reader=td-visa-statement-text-g1")},
      {"20 tokens", fixture::to_pdf(words_document(20)), decision(Route::not_identified, NOTHING_MATCHED)},
      // Its fonts' only account of the codes is the ToUnicode map: a layer the gate blocks.
      {"TD Visa on a blocked layer",
       documents::testing::without_named_encoding(fixture::to_pdf(
           fixture::td_visa_statement(fixture::default_td_visa_ledger()), fixture::FontMode::kEmbeddedAgreeing)),
       decision(Route::statement, STATEMENT_DETECTED, {}, "reader=td-visa-statement-text-g1")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // All cases share one file name, so the differences in outcome come from the content.
    EXPECT_EQ(decide_route(scratch.write("Statement.PDF", c.pdf)), c.decided);
    // Checked inside the loop so that a case that does start recognition is named by its trace.
    EXPECT_EQ(scratch.cached(), 0);
  }
  // Confirms that the last case really has a blocked layer; without this its row could pass on an
  // ordinary layer and prove nothing. It picks the case by position, so the blocked one has to
  // stay last in the table.
  EXPECT_TRUE(extract_input(scratch.write("blocked.pdf", cases[std::size(cases) - 1].pdf).string(), "blocked")
                  .assessment.blocked());
}

// Tables and Word files that cannot be read end as nothing matched, unlike a broken PDF, which is
// unreadable. For a Word file, only an acquisition that throws gives the unreadable reason.
TEST(RouteRoads, TablesAndWordFiles) {
  Scratch scratch;
  const std::string csv = "Date,Description,Amount\n2024-01-02,Coffee,-4.50\n2024-01-03,Deposit,100.00\n";
  EXPECT_EQ(decide_route(scratch.write("export.csv", csv)), decision(Route::not_identified, NOTHING_MATCHED));
  // The length is given explicitly because the bytes contain NULs, at which a string built from
  // the bare literal would end.
  EXPECT_EQ(decide_route(scratch.write("bad.csv", std::string("\xFF\xFE\x00\xD8\x00\x00", 6))),
            decision(Route::not_identified, NOTHING_MATCHED));
  const std::string xlsx = testing::workbook_bytes(testing::WorkbookSpec{
      .sheets = {{.name = "Export",
                  .rows = R"(<row r="1"><c r="A1" t="inlineStr"><is><t>Date</t></is></c>)"
                          R"(<c r="B1" t="inlineStr"><is><t>Amount</t></is></c></row>)"
                          R"(<row r="2"><c r="A2" t="inlineStr"><is><t>2024-01-02</t></is></c><c r="B2"><v>-4.5</v></c></row>)"}}});
  EXPECT_EQ(decide_route(scratch.write("export.XLSX", xlsx)), decision(Route::not_identified, NOTHING_MATCHED));
  EXPECT_EQ(decide_route(scratch.write("broken.xlsx", "PK\x03\x04 not a workbook")),
            decision(Route::not_identified, NOTHING_MATCHED));

  // Makes an acquisition that ignores the path and returns fixed lines. The lines are captured by
  // value because the returned function outlives the argument.
  const auto lines = [](std::vector<std::string> printed) {
    return [printed](const fs::path&) { return std::optional<std::vector<std::string>>(printed); };
  };
  // Eight filler lines push "INVOICE" to the ninth place, just outside the lines searched for a
  // title, so the total below it is not enough to make an invoice.
  std::vector<std::string> late_title(8, "line");
  late_title.insert(late_title.end(), {"INVOICE", "Total 12.00"});
  const struct Case {
    const char* why;
    LineAcquirer acquire;
    RouteDecision decided;
  } cases[] = {
      {"an invoice", lines({"INVOICE", "Northwind", "Total 60.00"}), decision(Route::document, FAMILY_DETECTED, "invoice")},
      {"two markers", lines({"PD7A Summary", "Employee Paystub"}),
       decision(Route::not_identified, FAMILY_AMBIGUOUS)},
      {"a title after the first eight lines", lines(late_title), decision(Route::not_identified, NOTHING_MATCHED)},
      {"refused by the acquisition",
       [](const fs::path&) { return std::optional<std::vector<std::string>>(); },
       decision(Route::not_identified, NOTHING_MATCHED)},
      {"the acquisition throws",
       [](const fs::path&) -> std::optional<std::vector<std::string>> { throw InvalidValue("broken"); },
       decision(Route::not_identified, FILE_UNREADABLE)},
  };
  // Four bytes are enough here, because the acquisitions in the table never open the file.
  const fs::path docx = scratch.write("letter.docx", "PK\x03\x04");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(decide_route(docx, RouteServices{.acquire_lines = c.acquire}), c.decided);
  }
  // Word documents the kit writes, read by the document reader's own acquisition.
  fixture::Page markers;
  // Two family markers in one real document must give the same ambiguity as the injected lines did
  // above.
  markers.words = {fixture::TextItem{.text = "PD7A Summary", .x = 72, .baseline = 740},
                   fixture::TextItem{.text = "Employee Paystub", .x = 72, .baseline = 720}};
  EXPECT_EQ(decide_route(scratch.write("invoice.docx", fixture::to_docx(documents::testing::invoice()))),
            decision(Route::document, FAMILY_DETECTED, "invoice"));
  EXPECT_EQ(decide_route(scratch.write("both.docx", fixture::to_docx(fixture::Document{.pages = {markers}}))),
            decision(Route::not_identified, FAMILY_AMBIGUOUS));
  // Without an injected acquisition the four-byte file is really read; it yields no lines to match
  // and no exception.
  EXPECT_EQ(decide_route(docx), decision(Route::not_identified, NOTHING_MATCHED));
  // A CSV file is never offered to the family match.
  EXPECT_EQ(decide_route(scratch.write("invoice.csv", "INVOICE\nTotal,12.00\n"),
                         RouteServices{.acquire_lines = lines({"INVOICE", "Total 12.00"})}),
            decision(Route::not_identified, NOTHING_MATCHED));
}

// The OCR roads: what is recognised is counted from outside, in the page cache.
// Pages 1 to `count`: as many as the readers that may claim a document need to see.
std::set<int> leading_pages(int count) {
  std::set<int> pages;
  for (int page = 1; page <= count; ++page) pages.insert(page);
  return pages;
}

// Nineteen words is one short of the limit, so the page is recognised although it has a text
// layer.
TEST(RouteOcr, ScansAndBlockedPagesAreRecognisedOnlyAsFarAsDetectionNeeds) {
  Scratch scratch;
  EXPECT_EQ(decide_route(scratch.write("few.pdf", fixture::to_pdf(words_document(19)))),
            decision(Route::not_identified, NOTHING_MATCHED));
  EXPECT_EQ(scratch.pages(), std::set<int>{1});
}

// The kit's conflicting fonts swap digits in the text layer's own text, so the TD Visa
// period does not read on the blocked layer and the declared OCR route decides.
TEST(RouteOcr, ABlockedTdVisaLayerSettlesNothingAndGoesToOcr) {
  Scratch scratch;
  decide_route(scratch.write("visa.pdf", fixture::to_pdf(fixture::td_visa_statement(fixture::default_td_visa_ledger()),
                                                         fixture::FontMode::kEmbeddedConflicting)));
  // The expected pages are computed from the registered readers, so registering one that needs
  // more pages does not break the test. The decision itself is left unchecked here.
  EXPECT_EQ(scratch.pages(), leading_pages(pages_needed(READERS.list())));
}

TEST(RouteOcr, ABlockedPageNothingRecognisesGoesToOcr) {
  Scratch scratch;
  fixture::Document odd = words_document(40);
  // Digits are added to every word because those are what the conflicting fonts swap. Forty words
  // also keep the page well above the limit, so the blocked layer and not a lack of text is what
  // leads to OCR.
  for (auto& word : odd.pages[0].words) word.text += "0123456789";
  const RouteDecision decided =
      decide_route(scratch.write("odd.pdf", fixture::to_pdf(odd, fixture::FontMode::kEmbeddedConflicting)));
  EXPECT_EQ(decided.route, Route::not_identified);
  EXPECT_EQ(scratch.pages(), std::set<int>{1});
}

// Recognition stops at the smaller of what the readers ask for and what the file has: a reader
// asking for 3 gets pages 1 to 3 of five, but 1 and 2 of two.
TEST(RouteOcr, LeadingPagesOfAScan) {
  fixture::Document five;
  for (int page = 0; page < 5; ++page) five.pages.push_back(words_document(30).pages[0]);
  const std::string five_scan = fixture::to_scan_pdf(fixture::to_pdf(five));
  fixture::Document two = five;
  two.pages.resize(2);
  const std::string two_scan = fixture::to_scan_pdf(fixture::to_pdf(two));
  // The score of 0.0 means the reader never claims the scan, so its only effect is on how many
  // pages are recognised.
  Reader three = testing::fixed_reader("three-pages", 0.0, {Acquisition::kOcr});
  three.detect_pages = 3;
  const struct Case {
    const char* why;
    const std::string* scan;
    ReaderList readers;
    std::set<int> pages;
  } cases[] = {
      {"today's readers", &five_scan, READERS.list(), leading_pages(pages_needed(READERS.list()))},
      {"a reader declaring 3", &five_scan, {&three}, {1, 2, 3}},
      {"two pages under a reader declaring 3", &two_scan, {&three}, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Each case needs its own cache. With a shared one, page 3 from the second case would still be
    // there when the third expects pages 1 and 2.
    Scratch scratch;
    EXPECT_EQ(decide_route(scratch.write("scan.pdf", *c.scan), RouteServices{.readers = c.readers}).reason,
              NOTHING_MATCHED);
    EXPECT_EQ(scratch.pages(), c.pages);
  }
}

// A phone photo of a statement page, stored sideways with EXIF orientation 6: read
// upright, page 1 alone is enough to detect the TD Visa OCR reader.
TEST(RouteOcr, APhotoGoesThePhotoRoad) {
  Scratch scratch;
  const auto pdf = PdfDocument::open(fixture::to_pdf(fixture::td_visa_statement(fixture::default_td_visa_ledger())));
  cv::Mat sideways;
  // Orientation 6 tells a viewer to turn the stored image a quarter clockwise, so turning it
  // counterclockwise here makes the two cancel out. If the tag were ignored, the page would be
  // read lying on its side.
  cv::rotate(render_page(*pdf, 0, 200, std::nullopt).image, sideways, cv::ROTATE_90_COUNTERCLOCKWISE);
  const std::string photo = photo_fixture::with_orientation(photo_fixture::encode(".jpg", sideways, {cv::IMWRITE_JPEG_QUALITY, 90}), 6);
  const RouteDecision decided = decide_route(scratch.write("photo.JPEG", photo));
  // A photo has no text layer, so the OCR reader is named, not the text reader that the same
  // statement gets as a PDF.
  EXPECT_EQ(decided, decision(Route::statement, STATEMENT_DETECTED, {}, "reader=td-visa-statement-ocr-g1"));
  EXPECT_GT(scratch.cached(), 0);
}

}  // namespace
}  // namespace cw
