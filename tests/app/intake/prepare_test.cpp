/*
 * Puts uploads and captures into a real LocalIntakeStore, claims them and runs prepare on the
 * claimed item with a scripted scanner and a stub for the routing decision. The steps run in a
 * fixed order: scan, rewrite of photos or joining of pages, content key, then the decision, and a
 * refusal ends the chain. The tests read the outcome from the item that prepare changed in place
 * and from the files left in its folder. Prepare acts only on an item in processing, which is why
 * the helpers claim what they add.
 */
#include "app/intake/prepare.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/intake/store.h"
#include "engine/core/regex.h"
#include "engine/intake/keys.h"
#include "tests/app/intake/intake_log.h"
#include "tests/app/store/store_test_support.h"
#include "tests/engine/intake/photo_fixture.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_invoice.h"
#include "tests/support/fixture_photo.h"

namespace cw::intake {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Hands out the next piece on each call and an empty string once nothing is left: ten bytes read
// with a limit of four come as 4, 4, 2 and then 0. The remainder is held by a shared pointer, so
// copies of the stream continue from the same place.
ByteStream bytes_of(std::string bytes) {
  auto left = std::make_shared<std::string>(std::move(bytes));
  return [left](std::size_t max_bytes) {
    std::string piece = left->substr(0, max_bytes);
    left->erase(0, piece.size());
    return piece;
  };
}

// Built once per process, so every upload of the invoice has identical bytes; the content key
// comparisons depend on that.
const std::string& invoice_pdf() {
  static const std::string bytes = fixture::to_pdf(fixture::invoice(fixture::invoice_ledger()));
  return bytes;
}
// A phone photo of the invoice, at a size that reads quickly.
std::string invoice_photo(bool png = false) {
  // Both formats are made on the first call, whichever one is asked for, and reused afterwards.
  static const std::string jpeg = fixture::to_photo(invoice_pdf(), {.long_side = 1800});
  static const std::string png_bytes = fixture::to_photo(invoice_pdf(), {.long_side = 1800, .png = true});
  return png ? png_bytes : jpeg;
}

// Answers each file by its name: "clean", "found" or "down" (no answer).
class ScriptedScanner final : public Scanner {
 public:
  // Takes one answer per expected call, in the order in which the files will be scanned.
  explicit ScriptedScanner(std::vector<std::string> answers) : answers_(std::move(answers)) {}
  bool clean(const fs::path& path) override {
    // Noted before the answer is given, so a call that throws is counted as well.
    asked.push_back(path.filename().string());
    // The call was just noted, hence the minus one: the first call reads answer 0. A call beyond
    // the script throws from at() and fails the test.
    const std::string answer = answers_.at(asked.size() - 1);
    if (answer == "down") throw ScanUnavailable("the scanner did not answer");
    return answer == "clean";
  }
  std::vector<std::string> asked;

 private:
  std::vector<std::string> answers_;
};

// Ignores the file, so the tests control the route without depending on any reader.
RouteDecision statement_decision(const fs::path&) {
  return RouteDecision{.route = Route::statement, .reason = "statement_reader_detected", .detail = "reader=td_visa"};
}

class PrepareTest : public ::testing::Test {
 protected:
  // By default there is neither a scanner nor a duplicate key, and prepare has to work without
  // both.
  Intake intake_with(std::shared_ptr<Scanner> scanner = nullptr, DuplicateKey key = {}) const {
    return Intake{.store = store, .scanner = std::move(scanner), .duplicate_key = std::move(key)};
  }
  // A claimed upload.
  IntakeItem upload(const std::string& name, const std::string& bytes, const std::string& tenant = "local",
                    const std::set<FileKind>& accepted = BASE_KINDS) {
    // The accepted kinds are applied as the store takes the file in, before prepare sees it.
    const IntakeItem added = store->add(NewItem{.tenant = tenant, .owner = tenant, .arrival_id = new_arrival_id()},
                                        Offered{.name = name, .stream = bytes_of(bytes)}, DEFAULT_MAX_FILE, accepted);
    return *store->claim(tenant, added.item_id);
  }
  // A claimed capture of photographed pages.
  IntakeItem capture(const std::vector<std::string>& pages) {
    std::vector<Offered> offered;
    // Pages are named from 1 in the order given, so the second entry arrives as page2.jpg.
    for (std::size_t index = 0; index < pages.size(); ++index)
      offered.push_back(Offered{.name = "page" + std::to_string(index + 1) + ".jpg", .stream = bytes_of(pages[index])});
    const IntakeItem added = store->add_capture(NewItem{.tenant = "local",
                                                        .owner = "local",
                                                        .arrival_id = new_arrival_id(),
                                                        .channel = std::string(channel_name(Channel::capture))},
                                                offered, DEFAULT_MAX_FILE, BASE_KINDS);
    return *store->claim("local", added.item_id);
  }
  std::vector<std::string> folder_files(const IntakeItem& item) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(*store->dir(item.item_id)))
      // The record and the name of the claim's holder are no files of the item.
      if (entry.path().filename() != "item.json" && entry.path().filename() != "claim.json")
        names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir temp;
  // Lives below temp, which has to be declared first so that its path exists when the store is
  // made.
  std::shared_ptr<LocalIntakeStore> store = std::make_shared<LocalIntakeStore>(temp.path() / "intake");
  testing::IntakeLog log;
};

TEST_F(PrepareTest, TheScanComesFirstAndOnlyACleanFileIsRead) {
  struct Case {
    const char* why;
    std::vector<std::string> answers;  // none: no scanner
    std::string state;
    std::optional<std::string> refusal;
    bool file_kept;
  };
  // The two refusals differ in what stays: without an answer the file is kept, while a finding
  // removes both the file and the stored name.
  const std::vector<Case> cases = {
      {"no scanner (the desktop)", {}, "processing", std::nullopt, true},
      {"clean", {"clean"}, "processing", std::nullopt, true},
      {"no answer: kept for a retry", {"down"}, "refused", "scan_unavailable", true},
      {"malware: the bytes go", {"found"}, "refused", "malware_found", false},
  };
  std::string malware_item;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // An empty script stands for no scanner at all, and a new scanner per case starts its count of
    // calls at zero.
    auto scanner = c.answers.empty() ? nullptr : std::make_shared<ScriptedScanner>(c.answers);
    IntakeItem item = upload("invoice.pdf", invoice_pdf());
    // The id is made by the store, so it is kept here for the log line checked after the loop.
    if (c.refusal == "malware_found") malware_item = item.item_id;
    // Counts the calls of the decision, which must be one after a passed scan and none after a
    // refusal.
    int decided = 0;
    prepare(intake_with(scanner), item, [&](const fs::path& path) {
      ++decided;
      return statement_decision(path);
    });
    EXPECT_EQ(item.state, c.state);
    EXPECT_EQ(item.refusal, c.refusal);
    EXPECT_EQ(decided, c.refusal ? 0 : 1);
    EXPECT_EQ(item.decision.has_value(), !c.refusal);
    // No duplicate key was given, so even the accepted cases stay without a content key.
    EXPECT_EQ(item.content_key, std::nullopt);
    EXPECT_EQ(item.stored_name.has_value(), c.file_kept);
    EXPECT_EQ(folder_files(item).size(), c.file_kept ? 1u : 0u);
  }
  // Checked over all the cases at once: only the finding is logged, not the scan that got no
  // answer.
  EXPECT_EQ(log.lines(), std::vector<std::string>{"warning intake_malware item=" + malware_item + " channel=upload"});

  // A capture whose second page gets no answer: every page stays, the third is never asked about.
  const std::string page = invoice_photo();
  IntakeItem three = capture({page, page, page});
  auto scanner = std::make_shared<ScriptedScanner>(std::vector<std::string>{"clean", "down", "clean"});
  // A working key is passed on purpose, so the missing content key shows that keying was never
  // reached.
  prepare(intake_with(scanner, [](std::string_view) { return Bytes(32, 1); }), three, statement_decision);
  EXPECT_EQ(three.refusal, "scan_unavailable");
  EXPECT_EQ(scanner->asked.size(), 2u);
  EXPECT_EQ(three.pages.size(), 3u);
  EXPECT_EQ(folder_files(three).size(), 3u);
  EXPECT_EQ(three.content_key, std::nullopt);
  EXPECT_EQ(three.decision, std::nullopt);

  // An item not in processing is left exactly as it is.
  IntakeItem refused = upload("invoice.pdf", invoice_pdf());
  // Changed on the item in memory only. The scanner would report a finding, so if prepare did
  // anything the comparison of the whole item would fail.
  refused.state = "refused";
  const IntakeItem before = refused;
  prepare(intake_with(std::make_shared<ScriptedScanner>(std::vector<std::string>{"found"})), refused,
          statement_decision);
  EXPECT_EQ(refused, before);
}

TEST_F(PrepareTest, TheKeyAndDecisionAreTakenOnTheFileAsDispatched) {
  // Gives the local tenant 32 bytes of 1 and any other tenant 32 bytes of 2.
  const DuplicateKey firm_key = [](std::string_view tenant) { return Bytes(32, tenant == "local" ? 1 : 2); };
  IntakeItem first = upload("invoice.pdf", invoice_pdf());
  IntakeItem again = upload("copy.pdf", invoice_pdf());
  IntakeItem elsewhere = upload("invoice.pdf", invoice_pdf(), "other-firm");
  for (IntakeItem* item : {&first, &again, &elsewhere})
    prepare(intake_with(nullptr, firm_key), *item, statement_decision);
  ASSERT_TRUE(first.content_key);
  EXPECT_EQ(first.content_key->size(), 64u);
  // The two uploads have different names but equal bytes, so the name plays no part in the key.
  EXPECT_EQ(first.content_key, again.content_key);
  // Equal bytes under another tenant's key give another text, so files can't be matched across
  // firms.
  EXPECT_NE(first.content_key, elsewhere.content_key);

  // Without a duplicate key the item is still routed.
  IntakeItem unkeyed = upload("invoice.pdf", invoice_pdf());
  prepare(intake_with(), unkeyed, statement_decision);
  EXPECT_EQ(unkeyed.content_key, std::nullopt);
  ASSERT_TRUE(unkeyed.decision);
  std::vector<std::string> keys;
  // Sorted storage would put decided_at first; this expected list shows that the decision keeps
  // its members in the order they were written.
  for (const auto& [key, value] : unkeyed.decision->items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"route", "reason", "kind", "detail", "source", "decided_at"}));
  EXPECT_EQ((*unkeyed.decision)["route"], "statement");
  // The stub sets no kind, yet the member is present and holds null.
  EXPECT_EQ((*unkeyed.decision)["kind"], nullptr);
  EXPECT_EQ((*unkeyed.decision)["detail"], "reader=td_visa");
  EXPECT_EQ((*unkeyed.decision)["source"], "engine");
  // Whole seconds ending in Z, such as 2024-03-01T12:00:00Z; fullmatch rejects a fraction or an
  // offset.
  EXPECT_TRUE(Regex("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z")
                  .fullmatch((*unkeyed.decision)["decided_at"].get<std::string>()));
  EXPECT_EQ(unkeyed.state, "processing");

  // A JPEG is keyed over the PNG it became.
  IntakeItem photo = upload("receipt.jpg", invoice_photo());
  fs::path decided_on;
  // Notes the path it is given, to show that the decision is made on the rewritten file and not on
  // the JPEG.
  prepare(intake_with(nullptr, firm_key), photo, [&](const fs::path& path) {
    decided_on = path;
    return RouteDecision{.route = Route::not_identified, .reason = "nothing_matched"};
  });
  EXPECT_EQ(photo.stored_name, "file.png");
  EXPECT_EQ(decided_on.filename(), "file.png");
  // Computed again from the file on disk with the local tenant's key; it would differ if prepare
  // had keyed the original bytes.
  EXPECT_EQ(photo.content_key, same_bytes_key(Bytes(32, 1), decided_on));
  // This route moves the item to a state of its own, whereas the statement route leaves it in
  // processing.
  EXPECT_EQ(photo.state, "not_identified");
  EXPECT_EQ((*photo.decision)["reason"], "nothing_matched");
}

TEST_F(PrepareTest, PhotosAreRewrittenAsPixelsAndOtherFilesLeftAlone) {
  const std::string jpeg = invoice_photo();
  struct Case {
    const char* why;
    std::string name;
    std::string bytes;
    std::set<FileKind> stored_as;
    std::string state;
    std::optional<std::string> refusal;
    std::optional<std::string> stored_name;
    std::optional<std::string> kind;
  };
  // The store must accept HEIC here, or the upload would fail before prepare could refuse it.
  std::set<FileKind> with_heic = BASE_KINDS;
  with_heic.insert(FileKind::heic);
  // The length is given because the text starts with zero bytes; without it the string would be
  // empty.
  const std::string heic = std::string("\0\0\0\x18", 4) + "ftypheic" + std::string(100, 'h');
  // An expected stored name that starts with "f." means "unchanged" and is not compared literally.
  // The XLSX and DOCX bodies are mere filler and still end in processing, so these files are not
  // refused for their contents.
  const std::vector<Case> cases = {
      {"a JPEG photo", "IMG_0042.jpg", jpeg, BASE_KINDS, "processing", std::nullopt, "file.png", "png"},
      {"a PNG photo", "scan.png", invoice_photo(true), BASE_KINDS, "processing", std::nullopt, "file.png", "png"},
      {"a PDF", "invoice.pdf", invoice_pdf(), BASE_KINDS, "processing", std::nullopt, "f.pdf", "pdf"},
      {"a CSV", "card.csv", "date,amount\n2024-03-01,12.00\n", BASE_KINDS, "processing", std::nullopt, "f.csv", "csv"},
      {"an XLSX", "ledger.xlsx", "PK\x03\x04" + std::string(200, 'x'), BASE_KINDS, "processing", std::nullopt,
       "f.xlsx", "xlsx"},
      {"a DOCX", "letter.docx", "PK\x03\x04" + std::string(200, 'd'), BASE_KINDS, "processing", std::nullopt,
       "f.docx", "docx"},
      {"a HEIC photo the intake does not take", "IMG_0043.heic", heic, with_heic, "refused", "heic_not_read",
       std::nullopt, "heic"},
      {"a JPEG that does not decode", "broken.jpg", "\xFF\xD8\xFF" + std::string(200, 'x'), BASE_KINDS, "refused",
       "image_unreadable", std::nullopt, "jpeg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    IntakeItem item = upload(c.name, c.bytes, "local", c.stored_as);
    // Prepare may change the stored name, so the name given by the store is saved first.
    const std::optional<std::string> stored_before = item.stored_name;
    prepare(intake_with(), item, statement_decision);
    EXPECT_EQ(item.state, c.state);
    EXPECT_EQ(item.refusal, c.refusal);
    // A rewritten photo becomes png, while a refused one still reports the kind it arrived as.
    EXPECT_EQ(item.kind, c.kind);
    // The name the file came with stays, even when a JPEG is now stored as a PNG.
    EXPECT_EQ(item.name, c.name);
    // "file.png" does not match this prefix, because its second character is not a dot.
    if (c.stored_name && c.stored_name->rfind("f.", 0) == 0) {
      // Untouched: the stored file is the one that arrived.
      EXPECT_EQ(item.stored_name, stored_before);
    } else {
      EXPECT_EQ(item.stored_name, c.stored_name);
    }
    // Nothing but the one result is left in the folder: no temporary, no original.
    EXPECT_EQ(folder_files(item).size(), c.stored_name ? 1u : 0u);
  }
}

// A photographed page the capture checks pass, and its blurred copy.
std::string drawn_page_jpeg(double blur_sigma = 0.0) {
  cv::Mat page = photo_fixture::drawn_page(1240, 1754, 110, 125);
  // Blurs in place; the empty size lets OpenCV derive the kernel from sigma. At zero the page
  // stays sharp.
  if (blur_sigma > 0) cv::GaussianBlur(page, page, cv::Size(), blur_sigma);
  return photo_fixture::encode(".jpg", page);
}

TEST_F(PrepareTest, CapturesBecomeOneFileOrAreRefusedWhole) {
  // One sharp page is used several times over, so in the refused capture the blurred page is the
  // only difference.
  const std::string sharp = drawn_page_jpeg();
  IntakeItem one = capture({sharp});
  prepare(intake_with(), one, statement_decision);
  // A single page stays an image; only a capture of several pages is joined into a PDF.
  EXPECT_EQ(one.stored_name, "file.png");
  EXPECT_EQ(one.kind, "png");
  EXPECT_TRUE(one.pages.empty());

  IntakeItem three = capture({sharp, sharp, sharp});
  prepare(intake_with(), three, statement_decision);
  EXPECT_EQ(three.state, "processing");
  EXPECT_EQ(three.stored_name, "file.pdf");
  EXPECT_EQ(three.kind, "pdf");
  // The three page files must be gone once the PDF holds them.
  EXPECT_EQ(folder_files(three), std::vector<std::string>{"file.pdf"});

  // A blurred second page refuses the capture: no page and no temporary left.
  IntakeItem blurred = capture({sharp, drawn_page_jpeg(9.0), sharp});
  prepare(intake_with(), blurred, statement_decision);
  EXPECT_EQ(blurred.state, "refused");
  EXPECT_EQ(blurred.refusal, "image_too_blurred");
  EXPECT_TRUE(blurred.pages.empty());
  EXPECT_EQ(blurred.stored_name, std::nullopt);
  EXPECT_TRUE(folder_files(blurred).empty());
  // The refusal comes before routing, so no decision is recorded.
  EXPECT_EQ(blurred.decision, std::nullopt);
}

}  // namespace
}  // namespace cw::intake
