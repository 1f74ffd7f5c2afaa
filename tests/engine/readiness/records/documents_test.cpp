/*
 * Checks how a batch of document results in JSON becomes month-end records, and how those records
 * are stored, read back, given events and harvested again. One shared three-document batch feeds
 * most tests, which copy it before changing or damaging it. Harvesting counts duplicate flags and
 * takes the printed date, from which the month follows. What people did to a record, its events
 * and set-aside note, is carried over from the earlier record with the same id.
 */
#include "engine/readiness/records/documents.h"

#include <gtest/gtest.h>

namespace cw::readiness {
namespace {

Json value(const char* name, Json text) { return Json{{"name", name}, {"value", std::move(text)}}; }

Json document(const char* ref, Json records) {
  return Json{{"document_ref", ref}, {"kind", "invoice"}, {"disposition", "PASS"}, {"records", std::move(records)}};
}

// The documents differ on purpose: d1 has two records with 2 + 1 duplicates, d2 has an empty
// record list, and d3 has neither kind nor records, which must still be accepted.
Json batch() {
  return Json{{"schema", "cobblewhistle.documents.v1"},
              {"documents",
               {document("d1", {{{"values", {value("date", "2024-03-15")}}, {"duplicates", {1, 2}}},
                                {{"values", Json::array()}, {"duplicates", {3}}}}),
                document("d2", Json::array()),
                Json{{"document_ref", "d3"}, {"disposition", "FAIL"}}}}};
}

TEST(DocumentRecords, CountsFlagsAndKeepsWantedDocuments) {
  const FlagCounts extra = {{"d1", 1}};
  // A null set of wanted references means keep all documents; the empty set further down means
  // keep none.
  const auto all = document_records(batch(), "b1", nullptr, "t", &extra);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].record_id, "b1/d1");
  // The 3 duplicates inside d1 plus 1 from the extra counts.
  EXPECT_EQ(all[0].duplicate_flags, 4);
  EXPECT_EQ(all[0].date, std::optional<std::string>("2024-03-15"));
  EXPECT_EQ(all[0].month(), std::optional<std::string>("2024-03"));
  EXPECT_FALSE(all[2].kind);
  EXPECT_FALSE(all[1].date);
  EXPECT_TRUE(all[1].affected_months().empty());

  // The last map replaces the whole total for a reference it lists, extra counts included, so a
  // listed 0 gives 0. A reference it does not list keeps its computed total, here 4.
  const FlagCounts zero = {{"d1", 0}};
  EXPECT_EQ(document_records(batch(), "b1", nullptr, "t", &extra, nullptr, &zero)[0].duplicate_flags, 0);
  const FlagCounts other = {{"d9", 0}};
  EXPECT_EQ(document_records(batch(), "b1", nullptr, "t", &extra, nullptr, &other)[0].duplicate_flags, 4);

  const DocumentRefs none;
  EXPECT_TRUE(document_records(batch(), "b1", &none, "t").empty());
  const DocumentRefs two = {"d2"};
  const auto wanted = document_records(batch(), "b1", &two, "t");
  ASSERT_EQ(wanted.size(), 1u);
  EXPECT_EQ(wanted[0].ref, "d2");

  Json broken = batch();
  // A missing disposition fails the whole batch; the document is not skipped.
  broken["documents"][0].erase("disposition");
  EXPECT_ANY_THROW(document_records(broken, "b1", nullptr, "t"));
}

// A document whose pages a person answered are all its own says so on its month-end
// record, in words, and keeps it through its stored form; any other says nothing.
TEST(DocumentRecords, ADocumentReadAsOneByAnAnswerSaysSo) {
  Json wire = batch();
  // Only this exact finding sets the mark; another finding, or no findings member at all, leaves
  // it off.
  wire["documents"][0]["findings"] = Json::array({"pages_one_document_by_answer"});
  wire["documents"][1]["findings"] = Json::array({"another_finding"});
  const auto records = document_records(wire, "b1", nullptr, "t");
  EXPECT_TRUE(records[0].read_as_one_by_answer);
  EXPECT_FALSE(records[1].read_as_one_by_answer);
  EXPECT_FALSE(records[2].read_as_one_by_answer);
  const Json stored = records[0].to_json();
  EXPECT_EQ(stored["read_as_one_by_answer"], true);
  EXPECT_EQ(stored["answer_note"],
            "Its pages were read as one document by a person's answer that they are all this document's.");
  EXPECT_EQ(DocumentRecord::from_json(stored), records[0]);
  // An unmarked record leaves both keys out instead of storing false, and their absence reads back
  // as false.
  EXPECT_FALSE(records[1].to_json().contains("read_as_one_by_answer"));
  EXPECT_FALSE(records[1].to_json().contains("answer_note"));
  EXPECT_FALSE(DocumentRecord::from_json(records[1].to_json()).read_as_one_by_answer);
  Json damaged = stored;
  // The mark must be a real boolean; text is refused and not taken as true.
  damaged["read_as_one_by_answer"] = "yes";
  EXPECT_THROW(DocumentRecord::from_json(damaged), DamagedRecord);
  // A bare string in place of the list is an error, even when it holds the right finding.
  wire["documents"][0]["findings"] = "pages_one_document_by_answer";
  EXPECT_ANY_THROW(document_records(wire, "b1", nullptr, "t"));
}

TEST(DocumentRecords, PrintedDate) {
  // The first non-empty value named exactly "date" decides. When it cannot be read, as with
  // 15/03/2024, the answer is no date, even though a later record holds a good one. Empty and null
  // values are passed over, and 20240316 comes back with dashes.
  const struct {
    const char* name;
    Json records;
    const char* date;
  } cases[] = {
      {"time after the date", {{{"values", {value("date", "2024-03-15T10:00:00")}}}}, "2024-03-15"},
      {"day first decides", {{{"values", {value("date", "15/03/2024")}}}, {{"values", {value("date", "2024-03-16")}}}}, nullptr},
      {"empty passed over", {{{"values", {value("date", ""), value("date", nullptr)}}}, {{"values", {value("date", "20240316")}}}}, "2024-03-16"},
      {"Date is not a date", {{{"values", {value("Date", "2024-03-15")}}}}, nullptr},
      {"no records", Json::array(), nullptr},
  };
  for (const auto& c : cases) {
    const Text got = printed_date(document("d", c.records));
    EXPECT_EQ(got, c.date ? Text(c.date) : std::nullopt) << c.name;
  }
}

TEST(DocumentRecords, StoredFormEventsAndReharvest) {
  DocumentRecord record = document_records(batch(), "b1", nullptr, "t")[0];
  record.set_aside = SetAside{"ann", "2024-04-01", "wrong file"};
  // Adding an event returns a new record and leaves its argument alone, so one still has a single
  // event after two is made. For a document a post does not count as exported, which differs from
  // statements.
  const DocumentRecord one = with_document_event(record, Event{"post", "1", "qbd"});
  EXPECT_FALSE(one.exported());
  const DocumentRecord two = with_document_event(one, Event{"bulk_export", "2"});
  EXPECT_EQ(one.events.size(), 1u);
  EXPECT_EQ(two.events.size(), 2u);
  EXPECT_TRUE(two.exported());
  EXPECT_EQ(DocumentRecord::from_json(parse_json(dumps(two.to_json()))), two);

  Json bare = two.to_json();
  // These keys may be absent from stored data.
  for (const char* key : {"events", "set_aside", "kind", "date"}) bare.erase(key);
  const DocumentRecord read = DocumentRecord::from_json(bare);
  EXPECT_TRUE(read.events.empty());
  EXPECT_FALSE(read.set_aside);
  EXPECT_FALSE(read.kind);
  bare["set_aside"] = Json::object();
  bare["duplicate_flags"] = "7";
  EXPECT_EQ(DocumentRecord::from_json(bare).duplicate_flags, 7);
  // An absent events member reads as no events, but one that is present and null is damage.
  bare["events"] = nullptr;
  EXPECT_THROW(DocumentRecord::from_json(bare), DamagedRecord);

  const std::map<std::string, DocumentRecord> previous = {{two.record_id, two}};
  const FlagCounts extra = {{"d1", 5}};
  const DocumentRecord again = document_records(batch(), "b1", nullptr, "t2", &extra, &previous)[0];
  EXPECT_EQ(again.events, two.events);
  EXPECT_EQ(again.set_aside, two.set_aside);
  // Counted afresh as 3 from the batch plus 5 extra; the earlier record's own 3 is not added on
  // top.
  EXPECT_EQ(again.duplicate_flags, 8);
  EXPECT_EQ(again.harvested_at, "t2");
}

}  // namespace
}  // namespace cw::readiness
