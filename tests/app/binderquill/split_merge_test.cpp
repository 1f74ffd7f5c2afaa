#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "app/binderquill/constants.h"
#include "app/binderquill/kept_files.h"
#include "app/service/http_error.h"
#include "engine/core/errors.h"
#include "tests/app/binderquill/books_fixture.h"
#include "tests/app/binderquill/pdf_fixture.h"
#include "tests/app/store/forwarding_store.h"
#include "tests/engine/intake/photo_fixture.h"
#include "tests/support/root_log_capture.h"

namespace cw::binderquill_test {
namespace {

const Principal kWho{.id = "local"};
using Refusal = std::pair<int, std::string>;

// Counts whole lines, not parts of them, so a line with another number of parts or photos does not
// count. The tests compare with 1 to catch a line logged twice as well as one missing.
std::ptrdiff_t lines_of(const testing::RootCapture& capture, const std::string& line) {
  const std::vector<std::string> tails = capture.tails();
  return std::count(tails.begin(), tails.end(), line);
}

// The least a result needs for these tests: one record with a date. The date decides the month
// whose lock applies, so dated("document_1", "2026-03-14") is closed by a locked March and a
// document of 2026-04-01 is not.
Json dated(const char* ref, const char* day) {
  const Json value{{"name", "date"}, {"value", day}};
  const Json record{{"values", Json::array({value})}};
  return Json{{"document_ref", ref}, {"records", Json::array({record})}};
}

// Records what month-end is asked; locks March when told to, fails when told to.
class MonthEnd final : public binderquill::BooksWorkspace {
 public:
  bool march_locked = false;
  bool failing_set_aside = false;
  // One entry per call that went through, in order: the refs set aside and the reason given. An
  // empty list shows that month-end was not told of any document.
  std::vector<std::pair<std::vector<std::string>, std::string>> set_asides;

  std::set<std::string> locked_months(std::string_view, std::string_view) override {
    // The client and user asked about are ignored; March of 2026 is the one month that can be
    // locked here.
    return march_locked ? std::set<std::string>{"2026-03"} : std::set<std::string>{};
  }
  std::optional<workspace::BatchLink> batch_link(std::string_view, const RunMeta&) override { return std::nullopt; }
  void harvest_batch(std::string_view, const RunMeta&, const std::optional<workspace::BatchLink>&) override {}
  std::int64_t record_document_event(std::string_view, std::string_view, const std::optional<std::vector<std::string>>&,
                                     const readiness::Event&) override {
    return 0;
  }
  void harvest_for(const Principal&) override {}
  std::int64_t set_aside_documents(const Principal&, std::string_view, const std::vector<std::string>& refs,
                                   const readiness::SetAside& aside) override {
    // Throws before recording, so a failed call leaves no entry in set_asides.
    if (failing_set_aside) throw IoError("the period records could not be written");
    set_asides.emplace_back(refs, aside.reason);
    return 1;
  }
  std::vector<readiness::StatementRecord> statements(std::string_view, std::string_view) override { return {}; }
};

class SplitMergeTest : public BooksTest {
 protected:
  // The test and books_ share one MonthEnd, so setting march_locked or failing_set_aside later
  // takes effect on the next call without wiring the workspace again.
  SplitMergeTest() : month_end_(std::make_shared<MonthEnd>()) { books_.workspace = month_end_; }

  // Stores a batch as it stands after processing: files, an optional client, the status and then
  // the result. The refs in `wire` have to follow the order of `uploads`, since the first file is
  // document_1, the second document_2 and so on.
  RunMeta done_batch(std::vector<Upload> uploads, const Json& wire, bool with_client = true) {
    RunMeta meta = batches_.create("local", uploads, 1 << 24, 1 << 26);
    if (with_client) batches_.save_extra(meta, "client", dumps(Json{{"client_id", client_}}));
    meta.status = "done";
    batches_.update(meta);
    batches_.save_result(meta, dumps(wire));
    return meta;
  }
  // Builds the path without looking at the disk, so it also serves to check that a file is absent.
  fs::path side(const std::string& batch_id, const char* name) {
    return batches_.root() / batch_id / (std::string(name) + ".json");
  }
  std::size_t batch_count() { return batches_.runs_of("local").size(); }
  // Any scratch folder left in the staging folder.
  std::vector<std::string> scratch_left() {
    std::vector<std::string> left;
    const fs::path staging = settings_.data_dir / "staging";
    // The staging folder may not exist yet, and that counts as nothing left. Without this check
    // the directory iterator would throw.
    if (!fs::exists(staging)) return left;
    for (const auto& entry : fs::directory_iterator(staging)) left.push_back(entry.path().filename().string());
    return left;
  }
  // Turns an ApiError into its status and sentence so that a table can compare them. A call that
  // goes through gives {0, ""}, which matches no expected refusal, and another kind of exception
  // passes on and fails the test.
  template <typename Call>
  Refusal refusal_of(Call call) {
    try {
      (void)call();
    } catch (const ApiError& error) {
      return {error.status(), error.detail().value_or("")};
    }
    return {0, ""};
  }

  std::shared_ptr<MonthEnd> month_end_;
};

class SplitTest : public SplitMergeTest {
 protected:
  // document_1 is the PDF that can be split: five pages, dated in March. document_2 is a JPG of
  // March, document_3 a PDF of a single page, and document_4 and document_5 are already marked as
  // split and merged below. The last three are dated in April, so a locked March does not concern
  // them.
  void SetUp() override {
    five_ = pdf_of(5);
    source_ = done_batch({testing::upload_of("C:\\Scans\\march.invoices.pdf", five_),
                          testing::upload_of("receipt.jpg", "\xff\xd8\xff", ".jpg"),
                          testing::upload_of("one.pdf", pdf_of(1)), testing::upload_of("done.pdf", five_),
                          testing::upload_of("merged.jpg", "\xff\xd8\xff", ".jpg")},
                         Json{{"documents",
                               Json::array({dated("document_1", "2026-03-14"), dated("document_2", "2026-03-14"),
                                dated("document_3", "2026-04-01"), dated("document_4", "2026-04-01"),
                                dated("document_5", "2026-04-01")})}});
    // Differs from the request a batch without one passes on, which is an invoice with an empty
    // group, so the new batch can have these values from the source alone.
    batches_.save_extra(source_, "request", R"({"kind": "receipt", "group": "March"})");
    batches_.save_extra(source_, "books",
                        R"({"duplicates": {"document_1": {"outcome": "not_duplicate", "partners": []}},)"
                        R"( "split": {"document_4": {"batch_id": "x"}}, "merged": {"document_5": {"batch_id": "y"}}})");
  }
  Json split_body(const char* ref, Json after) { return Json{{"document_ref", ref}, {"after_pages", std::move(after)}}; }

  std::string five_;
  RunMeta source_;
};

TEST_F(SplitTest, APdfIsCutIntoANewBatch) {
  testing::RootCapture capture;
  // The page list is out of order and names 2 twice. It is taken as [2, 4], which cuts five pages
  // into 1-2, 3-4 and 5-5; the answer holds just the id of the new batch.
  const Json answer = books_.split(kWho, source_, split_body("document_1", {4, 2, 2}));
  ASSERT_EQ(answer.size(), 1u);
  const std::string made_id = answer["batch_id"];
  const std::optional<RunMeta> made = batches_.meta("local", made_id);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->status, "queued");
  std::vector<std::string> names;
  for (const StoredFile& file : made->files) names.push_back(file.name);
  EXPECT_EQ(names, (std::vector<std::string>{"march.invoices_pages_1-2.pdf", "march.invoices_pages_3-4.pdf",
                                             "march.invoices_pages_5-5.pdf"}));
  // Each page made by pdf_of draws a line of another length, page 1 to 100 and page 5 to 500, so
  // equal streams prove that the right pages landed in the right part and in order, which a page
  // count would not show.
  const std::vector<std::string> source_pages = page_streams(*batches_.file_path(source_, "document_1"));
  const std::vector<std::vector<std::string>> parts = {
      {source_pages[0], source_pages[1]}, {source_pages[2], source_pages[3]}, {source_pages[4]}};
  for (std::size_t at = 0; at < parts.size(); ++at)
    EXPECT_EQ(page_streams(*batches_.file_path(*made, "document_" + std::to_string(at + 1))), parts[at]);

  EXPECT_EQ(file_bytes(side(made_id, "request")), R"({"kind": "receipt", "group": "March"})");
  EXPECT_EQ(file_bytes(side(made_id, "client")), R"({"client_id": ")" + client_ + R"("})");
  // The new batch points back to its source, with the page list in its sorted form rather than as
  // it was sent.
  EXPECT_EQ(file_bytes(side(made_id, "books")),
            R"({"derived_from": {"batch_id": ")" + source_.run_id +
                R"(", "document_ref": "document_1", "how": "split", "after_pages": [2, 4]}})");

  // The source gains its mark beside what was there: the settled duplicate and the older split of
  // document_4 have to survive the write.
  const Json books = parse_json(file_bytes(side(source_.run_id, "books")));
  EXPECT_EQ(books["duplicates"], parse_json(R"({"document_1": {"outcome": "not_duplicate", "partners": []}})"));
  const Json mark = books["split"]["document_1"];
  EXPECT_EQ(mark["batch_id"], made_id);
  EXPECT_EQ(mark["after_pages"], parse_json("[2, 4]"));
  EXPECT_EQ(mark["by"], "local");
  EXPECT_TRUE(binderquill::day_of(mark["at"]));
  EXPECT_EQ(books["split"]["document_4"], parse_json(R"({"batch_id": "x"})"));

  // One call for the one source document; the 3 is the number of parts made, one more than the two
  // cuts.
  EXPECT_EQ(month_end_->set_asides,
            (std::vector<std::pair<std::vector<std::string>, std::string>>{{{"document_1"}, "Split into 3 documents"}}));
  EXPECT_EQ(lines_of(capture, "INFO cobblewhistle.books document_split parts=3"), 1);
  EXPECT_EQ(scratch_left(), std::vector<std::string>{});
}

TEST_F(SplitTest, RefusalsComeInTheirOrder) {
  const Upload one[] = {testing::upload_of("a.pdf", five_)};
  // Created and left alone, so it is still queued and has no result. Its file is a PDF that could
  // be split, which leaves its status as the reason for the refusal.
  const RunMeta queued = batches_.create("local", one, 1 << 24, 1 << 26);
  const std::string no_split = "Only a PDF of several pages can be split.";
  struct Case {
    const char* why;
    const RunMeta* batch;
    Json body;
    int workspace;  // 0 none locked, 1 March locked, 2 no workspace
    Refusal refusal;
  };
  // Several cases break more than one rule, and the expected answer shows which check comes first.
  // The JPG is dated in the locked March but is refused for its type. document_1 with page 5 is
  // refused for the lock while March is locked, and for the page once it is open: a cut after page
  // 5 of 5 would leave an empty part, so 1 to 4 is the range. One page out of range refuses the
  // whole list, as in {0, 2}. A PDF of one page has no valid cut and gets the sentence about
  // several pages instead.
  const std::vector<Case> cases = {
      {"split before, with another page list, before its type is looked at", &source_,
       split_body("document_4", {1}), 1, {409, "This document was already split or merged."}},
      {"a merged photo", &source_, split_body("document_5", {1}), 1, {409, "This document was already split or merged."}},
      {"a JPG", &source_, split_body("document_2", {1}), 1, {400, no_split}},
      {"a batch still queued", &queued, split_body("document_1", {1}), 0, {404, "No such document in this batch."}},
      {"no such document", &source_, split_body("document_9", {1}), 0, {404, "No such document in this batch."}},
      {"a locked month, before the page list", &source_, split_body("document_1", {5}), 1,
       {409, std::string(binderquill::LOCKED)}},
      {"the locks cannot be checked", &source_, split_body("document_1", {2}), 2,
       {409, std::string(binderquill::UNAVAILABLE)}},
      {"after the last page", &source_, split_body("document_1", {5}), 0, {400, "Split after a page from 1 to 4."}},
      {"after no page", &source_, split_body("document_1", {0, 2}), 0, {400, "Split after a page from 1 to 4."}},
      {"a one-page PDF, whatever the list", &source_, split_body("document_3", {1}), 0, {400, no_split}},
  };
  // Taken once before the loop and compared after it, so a change made by any of the cases shows.
  const std::string books_before = file_bytes(side(source_.run_id, "books"));
  const std::size_t batches_before = batch_count();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    month_end_->march_locked = c.workspace == 1;
    // Set again for each case, because the case without a workspace would otherwise leave books_
    // without one for those that follow.
    books_.workspace = c.workspace == 2 ? nullptr : month_end_;
    EXPECT_EQ(refusal_of([&] { return books_.split(kWho, *c.batch, c.body); }), c.refusal);
    EXPECT_EQ(scratch_left(), std::vector<std::string>{});
  }
  EXPECT_EQ(file_bytes(side(source_.run_id, "books")), books_before);
  EXPECT_EQ(batch_count(), batches_before);
  EXPECT_TRUE(month_end_->set_asides.empty());
}

TEST_F(SplitTest, ABatchWithoutAClientGetsANewBatchWithoutOne) {
  // The name has no extension to remove, yet the parts still end in .pdf.
  const Upload five[] = {testing::upload_of("scan", five_)};
  RunMeta bare = batches_.create("local", five, 1 << 24, 1 << 26);
  bare.status = "done";
  batches_.update(bare);
  batches_.save_result(bare, dumps(Json{{"documents", Json::array({dated("document_1", "2026-03-14")})}}));
  books_.workspace = nullptr;  // never asked: the batch has no client
  const std::string made = books_.split(kWho, bare, split_body("document_1", {1}))["batch_id"];
  EXPECT_FALSE(fs::exists(side(made, "client")));
  // The source was given no request, so the new batch gets the default one written out; the client
  // file, by contrast, is left out.
  EXPECT_EQ(file_bytes(side(made, "request")), R"({"kind": "invoice", "group": ""})");
  std::vector<std::string> names;
  const std::optional<RunMeta> stored = batches_.meta("local", made);
  ASSERT_TRUE(stored);
  for (const StoredFile& file : stored->files) names.push_back(file.name);
  EXPECT_EQ(names, (std::vector<std::string>{"scan_pages_1-1.pdf", "scan_pages_2-5.pdf"}));
}

TEST_F(SplitTest, PartsAreNamedAfterTheShownNamesLastComponent) {
  struct Case {
    const char* name;
    const char* first_part;
  };
  // The PDFs have two pages and are cut after the first, so the page range in the expected name
  // stays 1-1 and what differs is the stem.
  const Case cases[] = {
      {"scans/2026/a.b.pdf", "a.b_pages_1-1.pdf"},     // a folder, and only the last extension goes
      {"C:\\Users\\x\\bill.PDF", "bill_pages_1-1.pdf"},  // a Windows path
      {".bashrc", ".bashrc_pages_1-1.pdf"},             // a leading dot starts no extension
      {"scan", "scan_pages_1-1.pdf"},
  };
  // Works without a workspace because the batches below are made without a client, so no month
  // lock is asked for.
  books_.workspace = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunMeta meta = done_batch({testing::upload_of(c.name, pdf_of(2))},
                                    Json{{"documents", Json::array({dated("document_1", "2026-03-14")})}},
                                    /*with_client=*/false);
    const std::string made = books_.split(kWho, meta, split_body("document_1", {1}))["batch_id"];
    const std::optional<RunMeta> stored = batches_.meta("local", made);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->files.front().name, c.first_part);
  }
}

class MergeTest : public SplitMergeTest {
 protected:
  void SetUp() override {
    // Stored turned, with the mark that turns it back: upright it is 300 wide, 400 high.
    const std::string turned = photo_fixture::with_orientation(
        photo_fixture::encode(".jpg", photo_fixture::drawn_page(400, 300, 20, 20)), 6);
    const std::string png = photo_fixture::encode(".png", photo_fixture::drawn_page(500, 200, 20, 20));
    // document_1 and document_2 are the photos that merge. document_3 is a PDF, document_4 is
    // marked as split below, and document_5 is stored as a PNG though its bytes are no picture,
    // which shows when the merge tries to decode it.
    source_ = done_batch({testing::upload_of("phone/IMG_0001.JPG", turned, ".jpg"),
                          testing::upload_of("scan.png", png, ".png"), testing::upload_of("bill.pdf", pdf_of(1)),
                          testing::upload_of("done.jpg", turned, ".jpg"),
                          testing::upload_of("broken.png", "not a png", ".png")},
                         Json{{"documents",
                               Json::array({dated("document_1", "2026-03-14"), dated("document_2", "2026-03-15"),
                                dated("document_3", "2026-03-15"), dated("document_4", "2026-03-15"),
                                dated("document_5", "2026-03-15")})}});
    batches_.save_extra(source_, "books", R"({"split": {"document_4": {"batch_id": "x"}}})");
  }
  Json merge_body(std::vector<std::string> refs) { return Json{{"document_refs", refs}}; }

  RunMeta source_;
};

TEST_F(MergeTest, PhotosBecomeOneUprightPdf) {
  testing::RootCapture capture;
  // document_1 is named twice and counts once, at its first place, so two photos are merged into
  // two pages.
  const Json answer = books_.merge(kWho, source_, merge_body({"document_1", "document_2", "document_1"}));
  ASSERT_EQ(answer.size(), 1u);
  const std::string made_id = answer["batch_id"];
  const std::optional<RunMeta> made = batches_.meta("local", made_id);
  ASSERT_TRUE(made);
  ASSERT_EQ(made->files.size(), 1u);
  // The name comes from the first photo: the folder and the extension of phone/IMG_0001.JPG go,
  // and _merged.pdf is added.
  EXPECT_EQ(made->files[0].name, "IMG_0001_merged.pdf");
  EXPECT_EQ(made->status, "queued");
  // The first photo is stored 400 by 300 and shown 300 by 400, so its page is 300 x 0.36 = 108 by
  // 400 x 0.36 = 144. A merge that ignored the orientation mark would give 144 by 108. The PNG of
  // 500 by 200 gives 180 by 72.
  const fs::path merged = *batches_.file_path(*made, "document_1");
  // 0.36 points per pixel: 72 points an inch at 200 pixels an inch.
  EXPECT_EQ(page_sizes(merged), (std::vector<std::pair<double, double>>{{108, 144}, {180, 72}}));
  // The pixels are already turned upright, so the orientation mark must not travel along; the
  // JPG's Exif block would bring it, and the rest of the photo's metadata, into the PDF.
  EXPECT_EQ(file_bytes(merged).find("Exif"), std::string::npos);

  EXPECT_EQ(file_bytes(side(made_id, "books")),
            R"({"derived_from": {"batch_id": ")" + source_.run_id +
                R"(", "document_refs": ["document_1", "document_2"], "how": "merge"}})");
  EXPECT_EQ(file_bytes(side(made_id, "request")), R"({"kind": "invoice", "group": ""})");
  const Json books = parse_json(file_bytes(side(source_.run_id, "books")));
  // Both photos carry the same mark, and its list names them both, so either one leads to the
  // whole group and to the new batch.
  EXPECT_EQ(books["merged"]["document_1"], books["merged"]["document_2"]);
  EXPECT_EQ(books["merged"]["document_1"]["with"], parse_json(R"(["document_1", "document_2"])"));
  EXPECT_EQ(books["merged"]["document_1"]["batch_id"], made_id);
  EXPECT_EQ(books["split"], parse_json(R"({"document_4": {"batch_id": "x"}})"));
  // One call sets both photos aside together. The number in the reason leaves out the photo
  // itself: two merged gives 1 other.
  EXPECT_EQ(month_end_->set_asides,
            (std::vector<std::pair<std::vector<std::string>, std::string>>{
                {{"document_1", "document_2"}, "Merged with 1 other photos into one document"}}));
  EXPECT_EQ(lines_of(capture, "INFO cobblewhistle.books documents_merged photos=2"), 1);
  EXPECT_EQ(scratch_left(), std::vector<std::string>{});
}

TEST_F(MergeTest, RefusalsComeInTheirOrder) {
  const Upload one[] = {testing::upload_of("a.jpg", "x", ".jpg"), testing::upload_of("b.jpg", "x", ".jpg")};
  const RunMeta queued = batches_.create("local", one, 1 << 24, 1 << 26);
  const std::string too_few = "Choose two or more photos of the same invoice.";
  struct Case {
    const char* why;
    const RunMeta* batch;
    std::vector<std::string> refs;
    bool march_locked;
    Refusal refusal;
  };
  // The order differs from that of a split. The number of distinct photos is looked at first, so
  // document_2 named twice is too few, and a queued batch gets that same sentence rather than a
  // 404. The PDF is reported ahead of document_9, which does not exist. Decoding comes late:
  // document_5 passes the checks on its type, marks and month before its bytes are found
  // unreadable.
  const std::vector<Case> cases = {
      {"one photo named twice", &source_, {"document_2", "document_2"}, false, {400, too_few}},
      {"a batch still queued", &queued, {"document_1", "document_2"}, false, {400, too_few}},
      {"the PDF before the missing ref", &source_, {"document_2", "document_3", "document_9"}, false,
       {400, "Only photos (JPG or PNG) are merged into one document."}},
      {"a ref not in the batch", &source_, {"document_1", "document_9"}, false, {404, "No such document in this batch."}},
      {"a document split before", &source_, {"document_2", "document_4"}, false,
       {409, "A photo chosen was already split or merged."}},
      {"a locked month", &source_, {"document_1", "document_2"}, true, {409, std::string(binderquill::LOCKED)}},
      {"a photo that does not decode", &source_, {"document_1", "document_5"}, false,
       {400, "A photo chosen could not be read."}},
  };
  // Compared after the loop. The case with the broken photo matters most here, since it fails
  // after the other checks have passed.
  const std::string books_before = file_bytes(side(source_.run_id, "books"));
  const std::size_t batches_before = batch_count();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    month_end_->march_locked = c.march_locked;
    EXPECT_EQ(refusal_of([&] { return books_.merge(kWho, *c.batch, merge_body(c.refs)); }), c.refusal);
    EXPECT_EQ(scratch_left(), std::vector<std::string>{});
  }
  EXPECT_EQ(file_bytes(side(source_.run_id, "books")), books_before);
  EXPECT_EQ(batch_count(), batches_before);
}

TEST_F(MergeTest, AMergedPhotoIsClosedForGood) {
  (void)books_.merge(kWho, source_, merge_body({"document_1", "document_2"}));
  // The refs come in the other order, so the refusal rests on the marks of the photos and not on
  // seeing the same request again.
  EXPECT_EQ(refusal_of([&] { return books_.merge(kWho, source_, merge_body({"document_2", "document_1"})); }),
            (Refusal{409, "A photo chosen was already split or merged."}));
}

// The batch store, failing the write of one batch's books.json.
class FailingBooksWrite final : public cw::testing::ForwardingStore {
 public:
  FailingBooksWrite(RunStore& inner, std::string batch_id) : ForwardingStore(inner), batch_id_(std::move(batch_id)) {}
  void save_extra(const RunMeta& meta, std::string_view name, std::string_view text) override {
    // Fails for the given batch alone. Given the source's id, the new batch can still write its
    // own books.json with derived_from, and the error strikes when the source is to be marked.
    if (meta.run_id == batch_id_ && name == "books") throw IoError("the disk is full");
    inner_.save_extra(meta, name, text);
  }

 private:
  std::string batch_id_;
};

// What split and merge share: the store's limits, the best-effort set-aside, and a
// failure after the new batch was made.
class SharedTest : public SplitMergeTest {
 protected:
  // The call takes the Binderquill as an argument so that the same split or merge can run on
  // books_ or on one built over a failing store.
  struct Operation {
    const char* name;
    std::function<Json(binderquill::Binderquill&, const RunMeta&)> call;
  };

  void SetUp() override {
    const std::string png = photo_fixture::encode(".png", photo_fixture::drawn_page(500, 200, 20, 20));
    // The split uses document_1 and the merge document_2 and document_3. They share no document,
    // so a test can run both on one source without the second being refused for the mark of the
    // first.
    source_ = done_batch({testing::upload_of("bill.pdf", pdf_of(3)), testing::upload_of("a.png", png, ".png"),
                          testing::upload_of("b.png", png, ".png")},
                         Json{{"documents", Json::array({dated("document_1", "2026-03-14"),
                                                         dated("document_2", "2026-03-14"),
                                                         dated("document_3", "2026-03-14")})}});
    // state() reads this file, so it has to exist before the first operation.
    batches_.save_extra(source_, "books", R"({"duplicates": {}})");
  }
  static std::vector<Operation> operations() {
    return {{"split",
             [](binderquill::Binderquill& books, const RunMeta& meta) {
               return books.split(kWho, meta, Json{{"document_ref", "document_1"}, {"after_pages", {1}}});
             }},
            {"merge", [](binderquill::Binderquill& books, const RunMeta& meta) {
               return books.merge(kWho, meta, Json{{"document_refs", {"document_2", "document_3"}}});
             }}};
  }
  // The source's marks and the number of batches: what a refusal must leave as it was.
  std::pair<std::string, std::size_t> state() { return {file_bytes(side(source_.run_id, "books")), batch_count()}; }

  RunMeta source_;
};

TEST_F(SharedTest, OverTheStoresLimitsNothingIsMade) {
  struct Limit {
    std::int64_t max_file, max_run;
    const char* sentence;
  };
  // The two limits are tried one at a time. With 10 bytes per file and 500 MiB per run the file is
  // too large, and 10 bytes in whole megabytes is the 0 in the sentence. With 50 MiB per file and
  // 10 bytes per run the file passes and the run does not.
  const Limit limits[] = {{10, 500LL << 20, "A file is larger than 0 MB."},
                          {50LL << 20, 10, "These files are larger than one run allows. Split them into two runs."}};
  for (const Operation& operation : operations()) {
    for (const Limit& limit : limits) {
      SCOPED_TRACE(std::string(operation.name) + ": " + limit.sentence);
      // The source was stored under limits of its own in done_batch, so these settings bear on the
      // new batch alone.
      settings_.max_file_bytes = limit.max_file;
      settings_.max_run_bytes = limit.max_run;
      const auto before = state();
      EXPECT_EQ(refusal_of([&] { return operation.call(books_, source_); }), (Refusal{413, limit.sentence}));
      EXPECT_EQ(state(), before);
      EXPECT_EQ(scratch_left(), std::vector<std::string>{});
    }
  }
}

// A split or merge whose new batch the disk would not keep was refused with the
// upload's words, "upload the files again", though the person had uploaded nothing.
TEST_F(SharedTest, TheDiskNotKeepingTheNewBatchIsSaidAsTheSplitOrMergeAsked) {
  struct Case {
    const char* why;
    StoreDisk disk;
    std::string split, merge;
  };
  // The hooks stand in for the disk and return an error number, 0 meaning success. In the first
  // case the rename that moves the batch into place is refused. In the second just the sync of
  // f1.pdf fails, a file that both operations write, as a split makes several files and a merge
  // makes one.
  const std::vector<Case> cases = {
      {"no rename moves it in",
       {.rename = [](const fs::path&, const fs::path&, unsigned) { return EPERM; }},
       "The disk that holds the data folder cannot take new batches: it refused to move the split documents into "
       "place, so the document was not split and nothing was changed. Choose a data folder on another disk.",
       "The disk that holds the data folder cannot take new batches: it refused to move the merged document into "
       "place, so the photos were not merged and nothing was changed. Choose a data folder on another disk."},
      {"its file is not confirmed",
       {.sync = [](int, const fs::path& path) { return path.filename() == "f1.pdf" ? EIO : 0; }},
       "The disk that holds the data folder did not confirm that the split documents were written, so the "
       "document was not split and nothing was changed. Check the disk and split it again.",
       "The disk that holds the data folder did not confirm that the merged document was written, so the photos "
       "were not merged and nothing was changed. Check the disk and merge them again."},
  };
  for (const Case& c : cases) {
    // A second store over the same root as batches_, so state(), which reads through batches_,
    // would see a batch or a mark that this one left behind.
    LocalRunStore refusing(batches_.root(), LocalRunStoreOptions{.disk = c.disk});
    binderquill::Binderquill books(settings_, runs_, refusing, clients_, [](const RunMeta&) {}, &intake_);
    books.workspace = month_end_;
    for (const Operation& operation : operations()) {
      SCOPED_TRACE(std::string(c.why) + ": " + operation.name);
      const auto before = state();
      EXPECT_EQ(refusal_of([&] { return operation.call(books, source_); }),
                (Refusal{507, operation.name == std::string("split") ? c.split : c.merge}));
      // The sentence promises that nothing was changed, and this holds it to that: same marks,
      // same number of batches.
      EXPECT_EQ(state(), before);
      EXPECT_TRUE(month_end_->set_asides.empty());
      EXPECT_EQ(scratch_left(), std::vector<std::string>{});
    }
  }
}

TEST_F(SharedTest, AFailingSetAsideIsOnlyLogged) {
  month_end_->failing_set_aside = true;
  for (const Operation& operation : operations()) {
    SCOPED_TRACE(operation.name);
    // A capture for each operation, so the count of 1 below is for that operation and not a sum.
    testing::RootCapture capture;
    const std::string made = operation.call(books_, source_)["batch_id"];
    // By the time month-end is told, the batch and the mark stand, so its failure does not undo
    // them: the caller still gets the new id.
    EXPECT_TRUE(batches_.meta("local", made));
    const Json books = parse_json(file_bytes(side(source_.run_id, "books")));
    EXPECT_TRUE(books.contains(operation.name == std::string("split") ? "split" : "merged"));
    // The line names the kind of exception and leaves its message out.
    EXPECT_EQ(lines_of(capture, "WARNING cobblewhistle.books set_aside_failed exception=IoError"), 1);
  }
}

TEST_F(SharedTest, AFailureAfterTheNewBatchLeavesNothingBehind) {
  FailingBooksWrite failing(batches_, source_.run_id);
  std::vector<std::string> submitted;
  // Keeps the ids handed over for processing. The new batch's id is known from here alone, because
  // the call throws and returns no answer.
  binderquill::Binderquill books(settings_, runs_, failing, clients_,
                                 [&submitted](const RunMeta& meta) { submitted.push_back(meta.run_id); }, &intake_);
  books.workspace = month_end_;
  for (const Operation& operation : operations()) {
    SCOPED_TRACE(operation.name);
    submitted.clear();
    const auto before = state();
    // The store's own IoError comes out, not an ApiError with a sentence for the user.
    EXPECT_THROW((void)operation.call(books, source_), IoError);
    ASSERT_EQ(submitted.size(), 1u);  // queued, then found gone by the worker
    // The new batch was submitted before the source was marked, so undoing it means removing a
    // batch that is already queued. Its folder is gone, and state() below confirms that the count
    // is back to what it was.
    EXPECT_FALSE(batches_.meta("local", submitted[0]));
    EXPECT_EQ(state(), before);
    // Month-end is told after the mark is written, so a failed mark leaves the source documents in
    // place there.
    EXPECT_TRUE(month_end_->set_asides.empty());
    EXPECT_EQ(scratch_left(), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace cw::binderquill_test
