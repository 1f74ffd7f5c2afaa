/*
 * Exercises the writing side of LocalIntakeStore: adding a file from a stream, adding several
 * pages as one capture, rewriting the record, clearing leftovers at start, and replacing or
 * dropping the stored file. Tests feed bytes through in-memory streams, then look at the returned
 * item, the record read back and the exact names in the item's folder, where a stray temporary
 * file would show. Failures of the stream and of the rename are injected through callbacks. Each
 * test builds its store in a temporary folder of its own.
 */
#include "app/intake/store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "engine/core/errors.h"
#include "tests/app/store/store_test_support.h"

namespace cw::intake {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

const std::string kPdf = "%PDF-1.7\n" + std::string(200, 'p');
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(100, 'n');
const std::string kJpeg = "\xFF\xD8\xFF" + std::string(100, 'j');
// The explicit length of 4 is needed because the text starts with a zero byte; taken as a plain C
// string it would be empty. The total is 4 + 8 + 100 = 112 bytes, the size expected below.
const std::string kHeic = std::string("\0\0\0\x18", 4) + "ftypheic" + std::string(100, 'h');

// A stream over `bytes` that counts what it hands out.
struct Counted {
  std::shared_ptr<std::size_t> served = std::make_shared<std::size_t>(0);
  ByteStream stream(std::string bytes) const {
    auto data = std::make_shared<std::string>(std::move(bytes));
    auto at = std::make_shared<std::size_t>(0);
    // Data, position and count are held by shared pointer, so copies of the stream advance
    // together and the stream outlives its Counted, which `bytes_stream` relies on. At the end
    // `take` is 0, and the empty piece tells the reader there is no more.
    return [data, at, served = served](std::size_t max_bytes) {
      const std::size_t take = std::min(max_bytes, data->size() - *at);
      std::string piece = data->substr(*at, take);
      *at += take;
      *served += take;
      return piece;
    };
  }
};

ByteStream bytes_stream(std::string bytes) { return Counted{}.stream(std::move(bytes)); }

NewItem who(std::string arrival = "ar_00000000000000000001") {
  return NewItem{.tenant = "local", .owner = "local", .arrival_id = std::move(arrival)};
}

std::vector<std::string> folder_names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A store that counts its record writes through the after-write hook.
class CountingStore : public LocalIntakeStore {
 public:
  using LocalIntakeStore::LocalIntakeStore;
  std::atomic<int> writes = 0;

 protected:
  void saved(const IntakeItem&) override { ++writes; }
};

TEST(IntakeStoreAdd, EveryWayAnOfferedFileIsStoredOrRefused) {
  constexpr std::int64_t kMax = 4096;
  const std::optional<std::set<FileKind>> base = BASE_KINDS;
  std::set<FileKind> with_heic = BASE_KINDS;
  with_heic.insert(FileKind::heic);
  // Exactly kMax bytes: 209 of PDF and 3887 of filler. The limit includes its own value, so this
  // file is received and the same file with one more byte is refused.
  const std::string exact = kPdf + std::string(kMax - kPdf.size(), 'x');
  // The name alone can refuse a file: photos.zip holds PDF bytes and still counts as an archive,
  // with no kind. In the type_mismatch case `%PDF-` starts at offset 1024, too late to pass as a
  // PDF. The same HEIC bytes are received or refused depending on the accepted set. Refused files
  // keep size 0 and leave no stored file.
  const struct Case {
    const char* name;
    std::string bytes;
    std::optional<std::set<FileKind>> accepted;
    AddOptions options;
    std::string state;
    std::optional<std::string> refusal;
    std::optional<std::string> kind;
    std::optional<std::string> stored_name;
    std::int64_t size;
  } cases[] = {
      {"photos.zip", kPdf, base, {}, "refused", "archive_refused", std::nullopt, std::nullopt, 0},
      {"notes.txt", "hello", base, {}, "refused", "type_not_accepted", std::nullopt, std::nullopt, 0},
      {"a.pdf", "", base, {}, "refused", "empty_file", "pdf", std::nullopt, 0},
      {"a.pdf", std::string(1024, 'x') + "%PDF-", base, {}, "refused", "type_mismatch", "pdf", std::nullopt, 0},
      {"a.pdf", exact, base, {}, "received", std::nullopt, "pdf", "file.pdf", kMax},
      {"a.pdf", exact + "x", base, {}, "refused", "file_too_large", "pdf", std::nullopt, 0},
      {"Statement.PDF", kPdf, base, {}, "received", std::nullopt, "pdf", "file.pdf", 209},
      {"photo.JPG", kJpeg, base, {}, "received", std::nullopt, "jpeg", "file.jpg", 103},
      {"scan.heif", kHeic, with_heic, {}, "received", std::nullopt, "heic", "file.heif", 112},
      {"scan.heif", kHeic, base, {}, "refused", "type_not_accepted", std::nullopt, std::nullopt, 0},
      {"C:\\Users\\me\\Scan.PNG", kPng, base, {}, "received", std::nullopt, "png", "file.png", 108},
      {"a.pdf", kPdf, base, {.refusal = "attachment_too_large"}, "refused", "attachment_too_large", "pdf",
       std::nullopt, 0},
      {"a.pdf", kPdf, base, {.quarantine = "not_scanned"}, "quarantined", std::nullopt, "pdf", "file.pdf", 209},
      {"a.zip", kPdf, base, {.quarantine = "not_scanned"}, "refused", "archive_refused", std::nullopt, std::nullopt,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.state + " " + c.refusal.value_or("-"));
    TempDir temp;
    CountingStore store(temp.path() / "intake");
    const IntakeItem item =
        store.add(who(), Offered{.name = c.name, .stream = bytes_stream(c.bytes)}, kMax, c.accepted, c.options);
    EXPECT_EQ(item.state, c.state);
    EXPECT_EQ(item.refusal, c.refusal);
    EXPECT_EQ(item.kind, c.kind);
    EXPECT_EQ(item.stored_name, c.stored_name);
    EXPECT_EQ(item.size, c.size);
    EXPECT_EQ(item.name, c.name);
    // The quarantine reason is kept even when the file is refused: a.zip ends as refused, not
    // quarantined, but its record still says not_scanned.
    EXPECT_EQ(item.quarantine, c.options.quarantine);
    EXPECT_EQ(store.writes, 1);  // the first record is the only one
    std::vector<std::string> expected = {"item.json"};
    if (c.stored_name) expected.insert(expected.begin(), *c.stored_name);
    EXPECT_EQ(folder_names(store.root() / item.item_id), expected);
    if (c.stored_name) {
      EXPECT_EQ(read_file(store.root() / item.item_id / *c.stored_name), c.bytes);
    }
    EXPECT_EQ(store.read(item.item_id), item);
  }
}

TEST(IntakeStoreAdd, ReadingStopsAtThePieceThatPassesTheLimit) {
  TempDir temp;
  LocalIntakeStore store(temp.path());
  // The expected count needs HEAD_BYTES to be above the 100 spare bytes: the head plus one chunk
  // then fits, and the head plus two does not. The stream has more than five chunks to give, so
  // the count also shows that the rest was never asked for.
  const std::int64_t max_file = 2 * static_cast<std::int64_t>(CHUNK) + 100;
  Counted counted;
  const std::string huge = kPdf + std::string(5 * CHUNK, 'x');
  const IntakeItem item =
      store.add(who(), Offered{.name = "big.pdf", .stream = counted.stream(huge)}, max_file, BASE_KINDS);
  EXPECT_EQ(item.refusal, "file_too_large");
  EXPECT_EQ(item.size, 0);
  EXPECT_EQ(*counted.served, HEAD_BYTES + 2 * CHUNK);  // the first bytes, one piece kept, the refusing piece
  EXPECT_EQ(folder_names(store.root() / item.item_id), std::vector<std::string>{"item.json"});
}

TEST(IntakeStoreAdd, AFailingStreamLeavesNoFolder) {
  TempDir temp;
  LocalIntakeStore store(temp.path());
  int reads = 0;
  // Gives a PDF head, then a full piece of filler, and breaks on the third read, when part of the
  // file has already been taken in. The error must reach the caller, and the half-made item must
  // not remain.
  const ByteStream failing = [&reads](std::size_t max_bytes) -> std::string {
    if (++reads == 3) throw IoError("connection reset");
    return reads == 1 ? kPdf : std::string(max_bytes, 'x');
  };
  EXPECT_THROW(store.add(who(), Offered{.name = "a.pdf", .stream = failing}, DEFAULT_MAX_FILE, BASE_KINDS), IoError);
  EXPECT_TRUE(folder_names(store.root()).empty());
  EXPECT_TRUE(store.all_items().empty());
}

TEST(IntakeStoreAdd, RefusedByItsChannel) {
  TempDir temp;
  LocalIntakeStore store(temp.path());
  NewItem email = who();
  email.channel = "email";
  // No bytes are offered here, and no kind is set despite the .pdf name, whereas `add` with a
  // preset refusal does record the kind. The quarantine reason is stored beside the refusal
  // without changing the refused state.
  const IntakeItem item = store.add_refused(email, "big.pdf", "attachment_too_large", "a@b.example", "not_scanned");
  EXPECT_EQ(item.state, "refused");
  EXPECT_EQ(item.refusal, "attachment_too_large");
  EXPECT_EQ(item.sender, "a@b.example");
  EXPECT_EQ(item.quarantine, "not_scanned");
  EXPECT_EQ(item.channel, "email");
  EXPECT_FALSE(item.kind.has_value());
  EXPECT_EQ(folder_names(store.root() / item.item_id), std::vector<std::string>{"item.json"});
}

TEST(IntakeStoreCapture, PagesStoredOrRefusedTogether) {
  const std::set<FileKind> base = BASE_KINDS;
  // In a refused capture the size counts the bytes taken before the refusal, not what is kept. The
  // PDF case has 103 from its first page; the limit case has 103 + 103 + 103 = 309 against 250,
  // since 206 still fitted. No page stays in either. An empty list of pages is not refused.
  const struct Case {
    const char* why;
    std::vector<std::pair<std::string, std::string>> pages;
    std::int64_t max_file;
    std::string name;
    std::optional<std::string> refusal;
    std::vector<std::string> stored;
    std::int64_t size;
  } cases[] = {
      {"one photo", {{"p.png", kPng}}, 4096, "capture.png", std::nullopt, {"page1.png"}, 108},
      {"three photos",
       {{"a.JPG", kJpeg}, {"b.png", kPng}, {"c.jpeg", kJpeg}},
       4096,
       "capture.pdf",
       std::nullopt,
       {"page1.jpg", "page2.png", "page3.jpeg"},
       314},
      {"a PDF second page", {{"a.jpg", kJpeg}, {"b.pdf", kPdf}}, 4096, "capture.pdf", "type_not_accepted", {}, 103},
      {"pages over the limit together",
       {{"a.jpg", kJpeg}, {"b.jpg", kJpeg}, {"c.jpg", kJpeg}},
       250,
       "capture.pdf",
       "file_too_large",
       {},
       309},
      {"a HEIC page", {{"a.heic", kHeic}}, 4096, "capture.png", "type_not_accepted", {}, 0},
      {"no pages", {}, 4096, "capture.png", std::nullopt, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TempDir temp;
    LocalIntakeStore store(temp.path());
    std::vector<Offered> pages;
    for (const auto& [name, bytes] : c.pages) pages.push_back(Offered{.name = name, .stream = bytes_stream(bytes)});
    const IntakeItem item = store.add_capture(who(), pages, c.max_file, base);
    EXPECT_EQ(item.channel, "capture");
    EXPECT_EQ(item.name, c.name);
    EXPECT_EQ(item.refusal, c.refusal);
    EXPECT_EQ(item.state, c.refusal ? "refused" : "received");
    EXPECT_EQ(item.pages, c.stored);
    EXPECT_EQ(item.size, c.size);
    // A capture keeps its files in `pages`, named by position with the upload's extension in lower
    // case: a.JPG becomes page1.jpg and c.jpeg becomes page3.jpeg. There is no single stored file
    // to name.
    EXPECT_FALSE(item.stored_name.has_value());
    EXPECT_FALSE(item.kind.has_value());
    std::vector<std::string> expected = c.stored;
    expected.push_back("item.json");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder_names(store.root() / item.item_id), expected);
  }
}

TEST(IntakeStoreWrite, ARecordWriteRetriesAHeldTarget) {
  // The two counts sit on either side of the retry limit: after 39 failed renames the fortieth
  // attempt succeeds, while 40 failures use up the attempts and `update` throws.
  for (const int refusals : {39, 40}) {
    SCOPED_TRACE(refusals);
    TempDir temp;
    auto refused = std::make_shared<int>(0);
    bool refusing = false;
    AtomicWriteOptions options;
    options.rename = [&, refused](const fs::path& from, const fs::path& to, std::error_code& error) {
      if (refusing && *refused < refusals) {
        ++*refused;
        error = std::make_error_code(std::errc::permission_denied);
        return;
      }
      fs::rename(from, to, error);
    };
    LocalIntakeStore store(temp.path(), options);
    IntakeItem item = store.add(who(), Offered{.name = "a.pdf", .stream = bytes_stream(kPdf)}, 4096, BASE_KINDS);
    const std::string before = read_file(store.root() / item.item_id / "item.json");
    item.content_key = std::string(64, 'c');
    // Switched on only now, so that adding the item succeeds and the failures all fall on the
    // update. The rename callback sees the change because it captured the flag by reference.
    refusing = true;
    if (refusals < 40) {
      store.update(item);
      EXPECT_EQ(store.read(item.item_id), item);
    } else {
      EXPECT_THROW(store.update(item), IoError);
      // A write that gives up must leave the old record byte for byte. In both rounds the folder
      // listing below also shows that no temporary file stays behind.
      EXPECT_EQ(read_file(store.root() / item.item_id / "item.json"), before);
    }
    EXPECT_EQ(*refused, refusals);
    EXPECT_EQ(folder_names(store.root() / item.item_id), (std::vector<std::string>{"file.pdf", "item.json"}));
  }
}

TEST(IntakeStoreWrite, AWriteAfterADeleteBringsNothingBack) {
  TempDir temp;
  CountingStore store(temp.path());
  IntakeItem item = store.add(who(), Offered{.name = "a.pdf", .stream = bytes_stream(kPdf)}, 4096, BASE_KINDS);
  ASSERT_TRUE(store.remove(item.item_id));
  // The caller still holds an item whose folder is gone. Writing it must not recreate the folder,
  // or a deleted item would come back. The two hook calls counted below are one from `add` and one
  // from `update`; `remove` makes none.
  item.state = "dispatched";
  EXPECT_NO_THROW(store.update(item));
  EXPECT_FALSE(fs::exists(store.root() / item.item_id));
  EXPECT_EQ(store.writes, 2);  // the hook runs whether or not anything was written
}

TEST(IntakeStoreWrite, ItemFolders) {
  TempDir temp;
  TempDir elsewhere;
  LocalIntakeStore store(temp.path() / "a" / ".." / "intake");
  EXPECT_EQ(store.root(), temp.path() / "intake");
  const std::string id = "it_0123456789abcdef0123";
  fs::create_directory_symlink(elsewhere.path(), store.root() / "it_ffffffffffffffffffff");
  // Nothing creates a folder for the first id, so `dir` does not require one to exist. The form it
  // accepts is `it_` and twenty lower-case hex digits. The refused ids have 19 or 21 digits,
  // capitals, another prefix or a separator; those with a separator have the right length, so
  // counting characters would not catch them.
  const struct Case {
    std::string id;
    bool found;
  } cases[] = {
      {id, true},
      {"it_0123456789ABCDEF0123", false},
      {"it_0123456789abcdef012", false},
      {"it_0123456789abcdef01234", false},
      {"it_0123456789abcdef/123", false},
      {"it_0123456789abcdef\\123", false},
      {"../it_0123456789abcdef0", false},
      {"ar_0123456789abcdef0123", false},
      {"it_ffffffffffffffffffff", false},  // a link to a folder elsewhere
  };
  for (const Case& c : cases) {
    const auto folder = store.dir(c.id);
    EXPECT_EQ(folder.has_value(), c.found) << c.id;
    if (c.found) {
      EXPECT_EQ(*folder, store.root() / c.id);
    }
  }
}

// Item folders were never cleared at start: what a write killed between keeping the
// record's old text and removing it left stayed beside the record for ever.
TEST(IntakeStoreTidy, WhatKilledWritesLeftInAnItemsFolderGoesWhereItsRecordReads) {
  TempDir temp;
  LocalIntakeStore store(temp.path());
  const IntakeItem whole = store.add(who(), Offered{.name = "a.pdf", .stream = bytes_stream(kPdf)}, 4096, BASE_KINDS);
  const IntakeItem damaged = store.add(who(), Offered{.name = "b.pdf", .stream = bytes_stream(kPdf)}, 4096, BASE_KINDS);
  const fs::path kept_old = store.root() / whole.item_id / ".item.json.0123456789abcdef.tmp";
  // A hard link is a second name for the same file, so the leftover holds the record's own text.
  // Removing this name leaves item.json in place.
  fs::create_hard_link(store.root() / whole.item_id / "item.json", kept_old);
  std::ofstream(store.root() / whole.item_id / ".claim.json.0123abcd.tmp") << "{\"pid";
  // A record that does not read may have nothing left but what lies beside it.
  std::ofstream(store.root() / damaged.item_id / "item.json") << "not json";
  std::ofstream(store.root() / damaged.item_id / ".item.json.89abcdef.tmp") << "{}";
  // Not an item's folder: not the store's to touch.
  fs::create_directories(store.root() / "notes");
  std::ofstream(store.root() / "notes" / ".item.json.89abcdef.tmp") << "{}";

  // Both removals are in the folder whose record reads. The leftovers beside the damaged record
  // and in `notes` are neither removed nor counted.
  EXPECT_EQ(store.tidy_at_start(), 2);
  EXPECT_EQ(folder_names(store.root() / whole.item_id), (std::vector<std::string>{"file.pdf", "item.json"}));
  EXPECT_EQ(store.read(whole.item_id), whole);
  EXPECT_EQ(folder_names(store.root() / damaged.item_id),
            (std::vector<std::string>{".item.json.89abcdef.tmp", "file.pdf", "item.json"}));
  EXPECT_EQ(folder_names(store.root() / "notes"), std::vector<std::string>{".item.json.89abcdef.tmp"});
}

TEST(IntakeStoreFiles, ReplaceAndForget) {
  TempDir temp;
  LocalIntakeStore store(temp.path());
  IntakeItem item = store.add(who(), Offered{.name = "a.png", .stream = bytes_stream(kPng)}, 4096, BASE_KINDS);
  const fs::path folder = store.root() / item.item_id;
  // The same name: the rename replaces the stored file.
  std::ofstream(folder / ".clean1.png") << "clean";
  // The new file is written inside the item's folder under another name, then moved over file.png.
  // The item passed in is updated as well: its size becomes 5, the length of `clean`.
  store.replace_file(item, folder / ".clean1.png", "file.png");
  EXPECT_EQ(read_file(folder / "file.png"), "clean");
  EXPECT_EQ(item.size, 5);
  EXPECT_EQ(folder_names(folder), (std::vector<std::string>{"file.png", "item.json"}));

  std::vector<Offered> pages;
  pages.push_back(Offered{.name = "a.jpg", .stream = bytes_stream(kJpeg)});
  pages.push_back(Offered{.name = "b.png", .stream = bytes_stream(kPng)});
  IntakeItem capture = store.add_capture(who(), pages, 4096, BASE_KINDS);
  const fs::path capture_folder = store.root() / capture.item_id;
  std::ofstream(capture_folder / ".joined.pdf") << "%PDF-joined";
  // Replacing the file of a capture also removes its pages: page1.jpg and page2.png go, and the
  // size becomes the 11 bytes of `%PDF-joined` instead of the 211 of the two photos.
  store.replace_file(capture, capture_folder / ".joined.pdf", "file.pdf");
  EXPECT_TRUE(capture.pages.empty());
  EXPECT_EQ(capture.stored_name, "file.pdf");
  EXPECT_EQ(capture.size, 11);
  EXPECT_EQ(folder_names(capture_folder), (std::vector<std::string>{"file.pdf", "item.json"}));

  // Deletes the file and clears `stored_name` but leaves the size, so the item still tells how
  // large the file was.
  store.forget_file(capture);
  EXPECT_FALSE(capture.stored_name.has_value());
  EXPECT_EQ(capture.size, 11);
  EXPECT_EQ(folder_names(capture_folder), std::vector<std::string>{"item.json"});
  // With an id that leads to no folder, `forget_file` neither throws nor clears `stored_name`, so
  // the item does not claim that a file was dropped.
  IntakeItem stray = capture;
  stray.item_id = "not an id";
  stray.stored_name = "file.pdf";
  EXPECT_NO_THROW(store.forget_file(stray));
  EXPECT_EQ(stray.stored_name, "file.pdf");
}

}  // namespace
}  // namespace cw::intake
