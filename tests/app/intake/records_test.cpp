/*
 * Pins down the stored JSON of an intake item and the small helpers around it: times, ids, offered
 * names and refusal sentences. One golden record exists twice, as JSON text and as a built item,
 * and the two must convert into each other exactly. The reading tests start from that same text,
 * parse it, damage or extend one part and check whether it still loads. The remaining tests work
 * through tables of inputs and expected results and share no state.
 */
#include "app/intake/records.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/errors.h"

namespace cw::intake {
namespace {

// Written out from Python's json.dumps(indent=1, ensure_ascii=True) of the same record.
constexpr std::string_view kGolden = R"({
 "item_id": "it_0123456789abcdef0123",
 "arrival_id": "ar_00112233445566778899",
 "tenant": "local",
 "owner": "local",
 "client_id": "cl_00000000000000ab",
 "channel": "upload",
 "received_at": "2024-03-05T14:07:09Z",
 "name": "\u00e9.pdf",
 "kind": "pdf",
 "size": 1234,
 "stored_name": "file.pdf",
 "pages": [],
 "state": "dispatched",
 "refusal": null,
 "quarantine": null,
 "sender": null,
 "confirmation_code": null,
 "content_key": "abababababababababababababababababababababababababababababababab",
 "decision": {
  "route": "statement",
  "reason": "statement_reader_detected",
  "kind": null,
  "detail": "reader=td-visa",
  "source": "engine",
  "decided_at": "2024-03-05T14:07:10Z",
  "x-note": "\ud83d\ude00"
 },
 "attempts": [
  {
   "n": 1,
   "route": "statement",
   "kind": null,
   "source": "engine",
   "at": "2024-03-05T14:07:11Z",
   "by": null,
   "target": "runs",
   "run_id": "20240305090711-0a1b2c3d",
   "file_id": "document_1",
   "refusal": null
  },
  {
   "n": 2,
   "route": "document",
   "kind": "invoice",
   "source": "person",
   "at": "2024-03-06T08:00:00Z",
   "by": "local",
   "target": null,
   "run_id": null,
   "file_id": null,
   "refusal": "A file is larger than 50 MB."
  }
 ],
 "duplicates": [],
 "released_at": null,
 "released_by": null,
 "claimed_at": "2024-03-06T08:00:00Z",
 "currency_assertion": "CAD",
 "route_mode": null
})";

// The C++ twin of kGolden; the two must be edited together. Members left out here, such as pages,
// sender or released_at, rely on their defaults, which the golden text shows as an empty array or
// null.
IntakeItem golden_item() {
  IntakeItem item{.item_id = "it_0123456789abcdef0123",
                  .arrival_id = "ar_00112233445566778899",
                  .tenant = "local",
                  .owner = "local",
                  .client_id = "cl_00000000000000ab",
                  .channel = "upload",
                  .received_at = "2024-03-05T14:07:09Z",
                  .name = "\xC3\xA9.pdf",
                  .kind = "pdf",
                  .size = 1234,
                  .stored_name = "file.pdf",
                  .state = "dispatched",
                  .content_key = std::string(64, 'a'),
                  .claimed_at = "2024-03-06T08:00:00Z",
                  .currency_assertion = "CAD"};
  // Turns the 64 letters 'a' into "abab..." by overwriting the odd positions 1, 3, up to 63, which
  // gives the 32 pairs in the golden content_key.
  for (std::size_t i = 1; i < 64; i += 2) (*item.content_key)[i] = 'b';
  item.decision = Json::parse(R"({"route": "statement", "reason": "statement_reader_detected", "kind": null,
      "detail": "reader=td-visa", "source": "engine", "decided_at": "2024-03-05T14:07:10Z", "x-note": "😀"})");
  // The first attempt omits .by and .refusal, the second .target, .run_id and .file_id; each must
  // still appear in the text as an explicit null.
  item.attempts = {
      Attempt{.n = 1, .route = "statement", .kind = std::nullopt, .source = "engine", .at = "2024-03-05T14:07:11Z",
              .target = "runs", .run_id = "20240305090711-0a1b2c3d", .file_id = "document_1"},
      Attempt{.n = 2, .route = "document", .kind = "invoice", .source = "person", .at = "2024-03-06T08:00:00Z",
              .by = "local", .refusal = "A file is larger than 50 MB."},
  };
  return item;
}

TEST(IntakeRecord, StoredFormByteForByteAndBack) {
  const IntakeItem item = golden_item();
  EXPECT_EQ(item_text(item), kGolden);
  // Reading is checked separately from writing: equal items prove that no member is lost on the
  // way in, and writing the result again proves that the text is stable.
  const IntakeItem back = IntakeItem::from_json(parse_json(kGolden));
  EXPECT_EQ(back, item);
  EXPECT_EQ(back.name, "\xC3\xA9.pdf");
  EXPECT_EQ(item_text(back), kGolden);
}

// Covers the empty list, which gives no value rather than a failure, and then three attempts
// numbered 1 to 3 in order, where the one numbered 3 must come back.
TEST(IntakeRecord, LatestAttempt) {
  IntakeItem item = golden_item();
  item.attempts.clear();
  EXPECT_FALSE(item.latest().has_value());
  for (std::int64_t n = 1; n <= 3; ++n) {
    item.attempts.push_back(Attempt{.n = n, .route = "statement", .kind = std::nullopt, .source = "engine", .at = ""});
  }
  ASSERT_TRUE(item.latest().has_value());
  EXPECT_EQ(item.latest()->n, 3);
}

// The golden record with one change made to its parsed JSON.
Json changed(const std::function<void(Json&)>& change) {
  // Parses afresh on each call, so a change made for one case cannot leak into the next.
  Json data = parse_json(kGolden);
  change(data);
  return data;
}

// Separates what a reader may find missing from what it must refuse. Keys with a default may be
// absent, but a present key must have the right type: "attempts" can be left out yet not be null.
// A nullable key such as client_id must still be there. An unfamiliar state is accepted, since its
// text is not checked on reading.
TEST(IntakeRecord, ReadCases) {
  const struct Case {
    const char* why;
    Json data;
    bool readable;
  } cases[] = {
      {"no attempts", changed([](Json& d) { d.erase("attempts"); }), true},
      {"no route_mode", changed([](Json& d) { d.erase("route_mode"); }), true},
      {"only the required keys", parse_json(R"({"item_id": "it_0123456789abcdef0123", "arrival_id": "ar_1",
           "tenant": "t", "owner": "o", "client_id": null, "channel": "upload", "received_at": "x", "name": "n",
           "kind": null})"), true},
      {"attempts null", changed([](Json& d) { d["attempts"] = nullptr; }), false},
      {"an extra key at the top", changed([](Json& d) { d["extra"] = 1; }), false},
      {"an extra key in an attempt", changed([](Json& d) { d["attempts"][0]["extra"] = 1; }), false},
      {"an attempt without its kind", changed([](Json& d) { d["attempts"][1].erase("kind"); }), false},
      {"no client_id", changed([](Json& d) { d.erase("client_id"); }), false},
      {"no kind", changed([](Json& d) { d.erase("kind"); }), false},
      {"a number for name", changed([](Json& d) { d["name"] = 5; }), false},
      {"a text for size", changed([](Json& d) { d["size"] = "1234"; }), false},
      {"a number for client_id", changed([](Json& d) { d["client_id"] = 5; }), false},
      {"a text for decision", changed([](Json& d) { d["decision"] = "statement"; }), false},
      {"a text among duplicates", changed([](Json& d) { d["duplicates"] = Json::array({"x"}); }), false},
      {"a text for the attempt number", changed([](Json& d) { d["attempts"][0]["n"] = "1"; }), false},
      {"an array at the top", Json::array(), false},
      {"a state outside the vocabulary", changed([](Json& d) { d["state"] = "archived"; }), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    if (c.readable) {
      EXPECT_NO_THROW(IntakeItem::from_json(c.data));
    } else {
      EXPECT_THROW(IntakeItem::from_json(c.data), InvalidValue);
    }
  }
  // Loading without an exception does not show which values were filled in, so the defaults are
  // checked here: no attempts, no route mode and a size of 0.
  const IntakeItem defaults = IntakeItem::from_json(changed([](Json& d) {
    d.erase("attempts");
    d.erase("route_mode");
    d.erase("size");
  }));
  EXPECT_TRUE(defaults.attempts.empty());
  EXPECT_FALSE(defaults.route_mode.has_value());
  EXPECT_EQ(defaults.size, 0);
}

TEST(IntakeRecord, UnknownMembersOfDecisionAndDuplicatesAreKept) {
  const Json data = changed([](Json& d) {
    d["decision"]["chosen"] = Json::parse(R"({"route": "document", "kind": "invoice", "by": "local", "at": "t",
                                               "why": {"deep": [1, 2.50, "x"]}})");
    d["duplicates"] = Json::parse(R"([{"kind": "same_bytes", "item_id": "it_1", "unknown": {"a": null}}])");
  });
  const IntakeItem item = IntakeItem::from_json(data);
  // Compares JSON values with the nested unknown members included; the next check sends the same
  // item through its text form as well.
  EXPECT_EQ(item_json(item), data);
  EXPECT_EQ(IntakeItem::from_json(parse_json(item_text(item))), item);
}

TEST(IntakeTime, CutToTheSecondAndReadBack) {
  using namespace std::chrono;
  const sys_seconds base = sys_days{year{2024} / 3 / 5} + hours{14} + minutes{7} + seconds{9};
  // 14:07:09.999 becomes 14:07:09, so the fraction is dropped and not rounded up to 10.
  EXPECT_EQ(format_time(base + milliseconds{999}), "2024-03-05T14:07:09Z");
  EXPECT_EQ(parse_time("2024-03-05T14:07:09Z"), base);
  // One departure per text: a space for the T, no Z, a fraction, a day February lacks, hour 24, a
  // one-digit month, then empty and meaningless text.
  for (const char* text : {"2024-03-05 14:07:09Z", "2024-03-05T14:07:09", "2024-03-05T14:07:09.5Z",
                           "2024-02-30T00:00:00Z", "2024-03-05T24:00:00Z", "2024-3-05T14:07:09Z", "", "x"}) {
    EXPECT_THROW(parse_time(text), InvalidValue) << text;
  }
  const std::string now = utc_now();
  // The current time cannot be known in advance, so its form is proved by parsing the text and
  // formatting it back to the same characters.
  EXPECT_EQ(format_time(parse_time(now)), now);
}

TEST(IntakeIds, FormOfItemAndArrivalIds) {
  const std::string item = new_item_id();
  EXPECT_TRUE(is_item_id(item)) << item;
  EXPECT_NE(item, new_item_id());
  const std::string arrival = new_arrival_id();
  // Three characters of prefix and 20 lowercase hex digits make 23.
  EXPECT_EQ(arrival.size(), 23U);
  EXPECT_EQ(arrival.substr(0, 3), "ar_");
  EXPECT_EQ(arrival.find_first_not_of("0123456789abcdef", 3), std::string::npos);
}

// The last path part is kept, with either slash as separator, and "file" stands in when nothing
// usable remains. A single character and colon are dropped at the very start, so "1:doc.pdf" gives
// "doc.pdf", while "a/b:c.pdf" keeps "b:c.pdf". The name with a zero byte is built with an
// explicit length of 6, because a plain literal would end at that byte. Each invalid byte turns
// into the three-byte replacement character.
TEST(IntakeName, CleaningAnOfferedName) {
  const struct Case {
    std::optional<std::string> raw;
    std::string name;
  } cases[] = {
      {std::nullopt, "file"},
      {"", "file"},
      {".", "file"},
      {"c:", "file"},
      {"//server/share", "file"},
      {"///x.pdf", "file"},
      {std::string(" \x01\t\x1f "), "file"},
      {"C:\\Users\\x\\doc.pdf", "doc.pdf"},
      {"C:doc.pdf", "doc.pdf"},
      {"1:doc.pdf", "doc.pdf"},
      {"/:doc.pdf", ":doc.pdf"},
      {"\\\\server\\share\\doc.pdf", "doc.pdf"},
      {"dir/", "dir"},
      {"a/.", "a"},
      {"a/..", ".."},
      {"a/b:c.pdf", "b:c.pdf"},
      {std::string("a\0.pdf", 6), "a.pdf"},
      {std::string(300, 'x'), std::string(255, 'x')},
      {std::string(" \x01 a.pdf"), " a.pdf"},
      {std::string("\xFF\xFE.pdf"), "\xEF\xBF\xBD\xEF\xBF\xBD.pdf"},
      {"\xC3\xA9t\xC3\xA9.pdf", "\xC3\xA9t\xC3\xA9.pdf"},
  };
  for (const Case& c : cases) EXPECT_EQ(clean_name(c.raw), c.name) << c.raw.value_or("<none>");
  // 300 two-byte letters keep 255 code points, not 255 bytes.
  std::string accents;
  for (int i = 0; i < 300; ++i) accents += "\xC3\xA9";
  // 255 code points of two bytes each are 510 bytes; cutting by bytes would split the last letter.
  EXPECT_EQ(clean_name(accents).size(), 510U);
}

TEST(IntakeTables, SentencesByCode) {
  EXPECT_EQ(refusal_name(Refusal::file_too_large), "file_too_large");
  EXPECT_EQ(refusal_name(Refusal::processing_interrupted), "processing_interrupted");
  EXPECT_EQ(sentence_of(SENTENCES, "empty_file"), "The file is empty.");
  EXPECT_EQ(sentence_of(NOT_IDENTIFIED, "detection_failed"), "Recognising it failed.");
  EXPECT_EQ(sentence_of(QUARANTINE, hold_name(Hold::not_scanned)),
            "No virus scanner is running, so every emailed file waits here for an owner to release it.");
  // A code from another table yields no sentence instead of a fallback text, so callers must
  // handle the empty result.
  EXPECT_FALSE(sentence_of(SENTENCES, "nothing_matched").has_value());
  EXPECT_TRUE(is_retryable("scan_unavailable"));
  EXPECT_FALSE(is_retryable("malware_found"));
  // The sniffing's codes are codes of the table.
  for (const auto refusal : {SniffRefusal::archive_refused, SniffRefusal::type_not_accepted, SniffRefusal::empty_file,
                             SniffRefusal::type_mismatch}) {
    EXPECT_TRUE(sentence_of(SENTENCES, sniff_refusal_name(refusal)).has_value());
  }
}

}  // namespace
}  // namespace cw::intake
