/*
 * Tests how the service reads and writes a client's two files, suppliers.json (the book) and
 * matching.json. Tests put exact bytes on disk, load them through book or matching, and often save
 * and compare the bytes again. Three outcomes are kept apart: a missing or null file reads as
 * empty, a file that cannot be parsed or has the wrong shape is refused with 409 and left
 * untouched, and some single bad entries are dropped and vanish at the next save. Saving must be
 * stable, so key order and unknown members are checked too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/binderquill/constants.h"
#include "app/service/http_error.h"
#include "engine/core/hashing.h"
#include "tests/app/binderquill/books_fixture.h"
#include "tests/support/root_log_capture.h"

namespace cw::binderquill_test {
namespace {

using binderquill::SupplierBook;

// The status and sentence of the ApiError `act` throws; 0 when it throws none.
template <typename Act>
std::pair<int, std::string> refusal(Act&& act) {
  // Only ApiError is turned into a pair. Another exception type escapes and fails the test, so it
  // cannot pass for a refusal.
  try {
    act();
  } catch (const ApiError& error) {
    // An error without a detail gives an empty sentence.
    return {error.status(), error.detail().value_or("")};
  }
  return {0, ""};
}

const std::string kRule =
    R"({"rule_id": "sr_0123456789ab", "head": "Office supplies", "publish_type": "bill", "tax_code": "HST",
        "payment_account": null, "vendor": "Staples", "created_at": "2026-03-14T09:26:53-04:00",
        "created_by": "local", "from_document": "20260314092653-0a1b2c3d/document_1"})";
const std::string kDecision =
    R"({"rule_id": "sr_0123456789ab", "supplier_id": "sp_0123456789ab", "document": "20260314092653-0a1b2c3d/document_2",
        "outcome": "changed", "changed": ["head"], "at": "2026-03-15T10:00:00-04:00", "by": "local"})";
// Carries accented letters and a key the service does not know, "extra". Suppliers are held as
// plain Json, while rules and decisions are parsed into types, so this entry has to come back
// complete.
const std::string kSupplier =
    R"({"id": "sp_0123456789ab", "name": "Café Brûlé", "printed_line": "Café Brûlé Inc.", "registration": null,
        "source": {"batch_id": "20260314092653-0a1b2c3d", "document_ref": "document_1", "page": 1, "line": 0},
        "created_at": "2026-03-14T09:26:53-04:00", "created_by": "local", "extra": [1, 2]})";
const std::string kChoice = R"({"supplier_id": "sp_0123456789ab", "by": "local", "at": "2026-03-14T09:30:00-04:00"})";

// One entry in each of the four sections. Suppliers and rules are keyed by supplier id,
// assignments and decisions by run id, a slash and the document ref. The text is joined by hand,
// so its layout is not the one a save produces.
std::string full_book() {
  return R"({"suppliers": {"sp_0123456789ab": )" + kSupplier + R"(}, "rules": {"sp_0123456789ab": )" + kRule +
         R"(}, "assignments": {"20260314092653-0a1b2c3d/document_1": )" + kChoice +
         R"(}, "decisions": {"20260314092653-0a1b2c3d/document_2": )" + kDecision + "}}";
}

// Every file a person's decisions live in refuses what this service never wrote,
// and leaves it exactly as it was.
TEST_F(BooksTest, UnreadableClientFilesAreRefusedAndKept) {
  // The rows fall into two groups. Bytes that cannot be read as JSON are refused and logged; valid
  // JSON of the wrong shape is refused silently. Month counts must be written as whole numbers of
  // zero or more, so 2.0 and 1e2 are refused although their values are whole.
  const struct Case {
    const char* why;
    std::string bytes;
    bool suppliers;  // which file; the other is matching.json
    bool logged;     // the read or parse failed, not the shape
  } cases[] = {
      {"invalid UTF-8", "{\"a\": \"\xff\"}", true, true},
      {"invalid UTF-8", "{\"a\": \"\xff\"}", false, true},
      {"cut-off JSON", "{", true, true},
      {"cut-off JSON", "{", false, true},
      {"a byte-order mark", "\xEF\xBB\xBF{}", true, true},
      {"a byte-order mark", "\xEF\xBB\xBF{}", false, true},
      {"a top-level array", "[]", true, false},
      {"a top-level array", "[]", false, false},
      {"a top-level number", "5", true, false},
      {"a top-level number", "5", false, false},
      {"a section that is a non-empty array", R"({"rules": [1]})", true, false},
      {"a supplier without a name", R"({"suppliers": {"sp_0123456789ab": {"id": "sp_0123456789ab"}}})", true, false},
      {"receipts_expected an empty object", R"({"receipts_expected": {}})", false, false},
      {"receipts_expected true", R"({"receipts_expected": true})", false, false},
      {"matches null", R"({"matches": null})", false, false},
      {"set_aside a list", R"({"set_aside": []})", false, false},
      {"receipts text", R"({"receipts": "x"})", false, false},
      {"log an object", R"({"log": {}})", false, false},
      {"a match without documents", R"({"matches": {"r": {"row": "r", "documents": []}}})", false, false},
      {"a match with a number for a document", R"({"matches": {"r": {"row": "r", "documents": [1]}}})", false, false},
      {"a match whose row is no text", R"({"matches": {"r": {"row": 1, "documents": ["d"]}}})", false, false},
      {"a match that is no object", R"({"matches": {"r": 1}})", false, false},
      {"a month count with a fraction", R"({"receipts": {"months": {"2026-03": 2.5}}})", false, false},
      {"a negative month count", R"({"receipts": {"months": {"2026-03": -1}}})", false, false},
      {"a whole count written 2.0", R"({"receipts": {"months": {"2026-03": 2.0}}})", false, false},
      {"a whole count written 1e2", R"({"receipts": {"months": {"2026-03": 1e2}}})", false, false},
      {"a month count of true", R"({"receipts": {"months": {"2026-03": true}}})", false, false},
      {"months a list", R"({"receipts": {"months": [1]}})", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.why) + (c.suppliers ? " in suppliers.json" : " in matching.json"));
    const fs::path path = c.suppliers ? suppliers_path() : matching_path();
    put_bytes(path, c.bytes);
    // Equal hashes before and after show that a refused file is not repaired, emptied or
    // rewritten.
    const std::string before = sha256_file_hex(path.string());
    // Made anew for every case, so lines logged by an earlier case are not counted in this one.
    testing::RootCapture capture;
    const auto [status, detail] = refusal([&] {
      if (c.suppliers)
        (void)books_.book("local", client_);
      else
        (void)books_.matching("local", client_);
    });
    EXPECT_EQ(status, 409);
    EXPECT_EQ(detail, binderquill::UNREADABLE);
    EXPECT_EQ(sha256_file_hex(path.string()), before);
    const std::vector<std::string> lines = capture.tails();
    if (c.logged) {
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_TRUE(lines[0].starts_with("WARNING cobblewhistle.books books_file_unreadable exception=")) << lines[0];
    } else {
      EXPECT_TRUE(lines.empty());
    }
    // Clears the way for the next case, which may use the other file.
    fs::remove(path);
  }
}

TEST_F(BooksTest, AFolderInTheFilesPlaceIsUnreadable) {
  // Makes a folder named suppliers.json. Something exists at the path but cannot be read as a
  // file, and that must not be taken for a missing file, which would read as an empty book.
  fs::create_directories(suppliers_path());
  testing::RootCapture capture;
  EXPECT_EQ(refusal([&] { (void)books_.book("local", client_); }),
            (std::pair<int, std::string>{409, std::string(binderquill::UNREADABLE)}));
  ASSERT_EQ(capture.tails().size(), 1u);
  EXPECT_TRUE(capture.tails()[0].starts_with("WARNING cobblewhistle.books books_file_unreadable exception="));
  // The folder is still there, so the refusal did not clear it away.
  EXPECT_TRUE(fs::is_directory(suppliers_path()));
}

TEST_F(BooksTest, MissingOrNullFilesReadEmptyAndWriteNothing) {
  // The missing case has to run first, since the second pass creates both files.
  for (const bool present : {false, true}) {
    SCOPED_TRACE(present ? "the text null" : "no file");
    if (present) {
      put_bytes(suppliers_path(), "null");
      put_bytes(matching_path(), "null");
    }
    EXPECT_EQ(books_.book("local", client_), SupplierBook{});
    EXPECT_TRUE(books_.book("local", client_).records().empty());
    const Json matching = books_.matching("local", client_);
    // The dump fixes the order of the default keys as well as their values: receipts_expected
    // starts as null, log as an array, the other three as objects.
    EXPECT_EQ(matching.dump(),
              R"({"receipts_expected":null,"matches":{},"set_aside":{},"receipts":{},"log":[]})");
    // Reading must not create a file: after the first pass there is still none.
    EXPECT_EQ(fs::exists(suppliers_path()), present);
    EXPECT_EQ(fs::exists(matching_path()), present);
    if (present) {
      EXPECT_EQ(file_bytes(suppliers_path()), "null");
      EXPECT_EQ(file_bytes(matching_path()), "null");
    }
  }
  // The first save of a client without a file writes the five keys in their order.
  fs::remove(matching_path());
  Json fresh = books_.matching("local", client_);
  books_.save_matching("local", client_, fresh);
  // The saved form is indented by one space, keeps empty containers on one line and ends without a
  // newline.
  EXPECT_EQ(file_bytes(matching_path()),
            "{\n \"receipts_expected\": null,\n \"matches\": {},\n \"set_aside\": {},\n \"receipts\": {},\n"
            " \"log\": []\n}");
}

// Three kinds of id get the same answer: a deleted client's, one that was not created here, and
// one that would lead out of the firm's folder if used as a path.
TEST_F(BooksTest, UnknownOrDeletedClientIsRefusedAndNothingIsMade) {
  const std::string deleted = clients_.create("local", "Gone Ltd").id;
  ASSERT_EQ(clients_.delete_client("local", deleted), clients::Deleted::whole);
  for (const std::string& id : {deleted, std::string("cl_0000000000000000"), std::string("../x")}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(refusal([&] { (void)books_.book("local", id); }),
              (std::pair<int, std::string>{404, "That client does not exist."}));
    EXPECT_EQ(refusal([&] { (void)books_.matching("local", id); }).first, 404);
    // Looking up a client must not make its folder, nor bring back that of a deleted one.
    EXPECT_FALSE(fs::exists(clients_.root() / "local" / id));
  }
  // The client id is a real one here, so the firm's name alone causes the refusal, and it has its
  // own sentence.
  EXPECT_EQ(refusal([&] { (void)books_.book("no such/firm", client_); }),
            (std::pair<int, std::string>{404, "That firm is not known."}));
}

// The first save may change the layout of the handwritten text, so stability is measured from that
// save on: load and save once more, and the bytes must be the same.
TEST_F(BooksTest, BookReadsBackEqualAndSavesByteForByte) {
  put_bytes(suppliers_path(), full_book());
  const SupplierBook book = books_.book("local", client_);
  ASSERT_EQ(book.suppliers.size(), 1u);
  ASSERT_EQ(book.rules.size(), 1u);
  ASSERT_EQ(book.assignments.size(), 1u);
  ASSERT_EQ(book.decisions.size(), 1u);
  // records() reduces the stored entry to what identification needs; the null registration stays
  // unset in the result.
  EXPECT_EQ(book.records(), (std::vector<documents::Supplier>{{.id = "sp_0123456789ab", .name = "Café Brûlé"}}));
  books_.save_book("local", client_, book);
  const std::string first = file_bytes(suppliers_path());
  EXPECT_EQ(books_.book("local", client_), book);
  books_.save_book("local", client_, books_.book("local", client_));
  EXPECT_EQ(file_bytes(suppliers_path()), first);
  // The supplier entry's own unknown key is kept in its place.
  EXPECT_EQ(parse_json(first)["suppliers"]["sp_0123456789ab"], parse_json(kSupplier));
  // An independent copy through the stored form.
  EXPECT_EQ(SupplierBook::from_json(book.to_json()), book);
}

TEST_F(BooksTest, EntriesThatCannotBeReadAreDroppedAtTheNextSave) {
  std::string bad_rule = kRule;
  // The search text with its quotes is six characters long, hence the 6. The result has "invoice"
  // as its publish type, which cannot be read as a rule.
  bad_rule.replace(bad_rule.find("\"bill\""), 6, "\"invoice\"");
  // A decision without its time cannot be read either.
  Json no_at = parse_json(kDecision);
  no_at.erase("at");
  // The sections stand in an unusual order, decisions first, to show that a save writes them in
  // its own fixed order.
  const std::string text =
      R"({"decisions": {"20260314092653-0a1b2c3d/document_9": )" + no_at.dump() +
      R"(, "20260314092653-0a1b2c3d/document_2": )" + kDecision +
      R"(}, "suppliers": {"sp_aaaaaaaaaaaa": {"name": "First"}, "sp_bbbbbbbbbbbb": "text", "sp_cccccccccccc": {"name": "Third"}},
          "rules": {"sp_aaaaaaaaaaaa": )" + bad_rule + R"(, "sp_0123456789ab": )" + kRule + R"(},
          "assignments": {}})";
  put_bytes(suppliers_path(), text);
  SupplierBook book = books_.book("local", client_);
  EXPECT_EQ(book.rules.size(), 1u);
  // The good rule stays although its supplier is not in the suppliers section; rules are not
  // checked against it.
  EXPECT_TRUE(book.rules.contains("sp_0123456789ab"));
  EXPECT_EQ(book.decisions.size(), 1u);
  std::vector<std::string> ids;
  for (const auto& [id, entry] : book.suppliers.entries()) ids.push_back(id);
  // An entry that is mere text is dropped by itself. An object without a name is treated more
  // strictly: it makes the whole file refused, as the table of unreadable files shows.
  EXPECT_EQ(ids, (std::vector<std::string>{"sp_aaaaaaaaaaaa", "sp_cccccccccccc"}));
  // Added entries go last; a replaced one keeps its place.
  book.suppliers.set("sp_dddddddddddd", Json{{"name", "Fourth"}});
  book.suppliers.set("sp_aaaaaaaaaaaa", Json{{"name", "First again"}});
  books_.save_book("local", client_, book);
  const Json saved = parse_json(file_bytes(suppliers_path()));
  std::vector<std::string> sections;
  for (const auto& [name, value] : saved.items()) sections.push_back(name);
  EXPECT_EQ(sections, (std::vector<std::string>{"suppliers", "rules", "assignments", "decisions"}));
  std::vector<std::string> saved_ids;
  for (const auto& [id, entry] : saved["suppliers"].items()) saved_ids.push_back(id);
  EXPECT_EQ(saved_ids, (std::vector<std::string>{"sp_aaaaaaaaaaaa", "sp_cccccccccccc", "sp_dddddddddddd"}));
  EXPECT_EQ(saved["suppliers"]["sp_aaaaaaaaaaaa"]["name"], "First again");
  // The dropped entries are now gone from the file as well, so loading and saving a book can lose
  // them for good.
  EXPECT_FALSE(saved["rules"].contains("sp_aaaaaaaaaaaa"));
  EXPECT_FALSE(saved["decisions"].contains("20260314092653-0a1b2c3d/document_9"));
}

// An empty array, 0, empty text and false all count as no entries. A non-empty array such as [1]
// is refused instead.
TEST_F(BooksTest, EmptySectionsOfAnyKindReadAsNone) {
  put_bytes(suppliers_path(), R"({"suppliers": [], "rules": 0, "assignments": "", "decisions": false})");
  EXPECT_EQ(books_.book("local", client_), SupplierBook{});
}

TEST_F(BooksTest, MatchingFileKeepsItsOrderAndUnknownMembers) {
  put_bytes(matching_path(), R"({"log": [], "mine": {"kept": true}})");
  Json data = books_.matching("local", client_);
  std::vector<std::string> keys;
  for (const auto& [name, value] : data.items()) keys.push_back(name);
  // Stored keys keep their places and the missing ones are added behind them. "log" therefore
  // stays first here, though it comes last in a fresh file.
  EXPECT_EQ(keys, (std::vector<std::string>{"log", "mine", "receipts_expected", "matches", "set_aside", "receipts"}));
  books_.save_matching("local", client_, data);
  EXPECT_EQ(file_bytes(matching_path()),
            "{\n \"log\": [],\n \"mine\": {\n  \"kept\": true\n },\n \"receipts_expected\": null,\n \"matches\": {},\n"
            " \"set_aside\": {},\n \"receipts\": {}\n}");
}

TEST_F(BooksTest, MatchingFileAcceptsWhatThisServiceWrites) {
  // Marks the limits of the shape check: extra members in a match, a bare number under set_aside,
  // a null or zero month count and a log entry that is no object all pass.
  put_bytes(matching_path(),
            R"({"receipts_expected": {"on": true, "by": "local", "at": "x"},
                "matches": {"r": {"row": "r", "documents": ["d"], "amount": "1.00"}},
                "set_aside": {"r2": 5}, "receipts": {"months": {"2026-02": null, "2026-03": 0}, "at": 7}, "log": [1]})");
  EXPECT_NO_THROW((void)books_.matching("local", client_));
  // A null for all the months is accepted, whereas a list is refused.
  put_bytes(matching_path(), R"({"receipts": {"months": null}})");
  EXPECT_NO_THROW((void)books_.matching("local", client_));
}

TEST_F(BooksTest, MatchingLogIsCutToItsNewestEntries) {
  // Covers a log above, at and far below a length of 5000.
  for (const std::size_t count : {std::size_t{5003}, std::size_t{5000}, std::size_t{3}}) {
    SCOPED_TRACE(count);
    Json data = books_.matching("local", client_);
    for (std::size_t n = 0; n < count; ++n) data["log"].push_back(Json{{"action", "confirm"}, {"n", n}});
    books_.save_matching("local", client_, data);
    const Json saved = books_.matching("local", client_);
    const std::size_t kept = std::min<std::size_t>(count, binderquill::MAX_LOG);
    ASSERT_EQ(saved["log"].size(), kept);
    // Entries are cut from the front. With 5003 entries and 5000 kept, n of 0, 1 and 2 go, so the
    // first left is 3 and the last is 5002.
    EXPECT_EQ(saved["log"].front()["n"], count - kept);
    EXPECT_EQ(saved["log"].back()["n"], count - 1);
    // save_matching shortens the object passed to it, so a caller that goes on using it sees the
    // cut log.
    EXPECT_EQ(data["log"].size(), kept);  // the caller's object too
    // Without this the next count would be added to the log just saved.
    fs::remove(matching_path());
  }
}

}  // namespace
}  // namespace cw::binderquill_test
