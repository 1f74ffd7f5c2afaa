/*
 * Tests the table of documents as CSV and as a workbook, together with the texts and rules that
 * feed it: record status, duplicate notes, the refusal of money finer than a cent and the file
 * name stem. The CSV is compared byte by byte, while the workbook is unzipped in memory and its
 * XML parts are queried. One batch of three documents serves both formats, so a change to it moves
 * the expected bytes and the expected cell addresses alike. The remaining tests build small
 * batches around one rule each.
 */
#include "engine/documents/exports/tables.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/export/refusal.h"
#include "tests/engine/documents/wire_builder.h"

namespace cw::documents {
namespace {

namespace wire = wire_test;

// One part of a zip held in memory.
std::string part_of(const std::string& archive, const std::string& name) {
  // Opens the archive through a libzip source over the string's own bytes, so nothing touches the
  // disk. A part that is not there gives an empty string, which then fails as XML in the caller's
  // assertion.
  zip_error_t error;
  zip_error_init(&error);
  // The zero tells libzip not to free the buffer: the bytes still belong to the archive string,
  // which outlives the handle.
  zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
  zip_t* zip = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (zip == nullptr) {
    // Opening takes over the source on success alone, so after a failure it has to be freed here.
    // On the normal path zip_close releases it.
    zip_source_free(source);
    return {};
  }
  std::string content;
  zip_stat_t stat;
  if (zip_stat(zip, name.c_str(), 0, &stat) == 0) {
    zip_file_t* file = zip_fopen(zip, name.c_str(), 0);
    content.resize(stat.size);
    zip_fread(file, content.data(), stat.size);
    zip_fclose(file);
  }
  zip_close(zip);
  return content;
}

// A passing invoice (its pages read as one by a person's answer), an unreadable file and a
// refund that printed nothing to check.
Json three_documents() {
  // Has no records and no name, yet must still get a row of its own, with its reason standing in
  // the column for checks not passed.
  Json unreadable = wire::document("document_2", "invoice", "UNREADABLE", {}, std::nullopt);
  unreadable["name"] = nullptr;
  unreadable["reason"] = "no text";
  // The comma in the file name and the two flags joined by a comma force quoted cells. The
  // negative total shows that a leading minus on money gets no apostrophe, unlike the memo that
  // starts with an equals sign.
  Json refund = wire::document("document_3", "invoice", "NO_CONTROLS",
                               {wire::record({wire::money("total", "-12.30"), wire::value("date", "2024-03-05")},
                                             {wire::check("c.x", "NOT_RUN")}, {"not_a_cost", "scan"})},
                               "refund, march.pdf");
  Json failing = wire::check("doc.check", "FAIL");
  // A check with a reason is listed by that reason, one without by its status, which gives
  // "c.x:NOT_RUN; doc.check:off by 1".
  failing["reason"] = "off by 1";
  refund["checks"] = Json::array({failing});
  // The name holds a character outside ASCII, so the bytes also show that the text stays UTF-8.
  Json answered = wire::document("document_1", "invoice", "PASS",
                                 {wire::record({wire::money("total", "105.00"), wire::value("memo", "=x")},
                                               {wire::check("invoice.arithmetic", "PASS")}, {},
                                               {wire::duplicate_pair({"document_3"}, "GOOD")})},
                                 "Caf\xc3\xa9 receipt.pdf");
  answered["findings"] = Json::array({"pages_one_document_by_answer"});
  return wire::batch({answered, unreadable, refund});
}

TEST(DocumentTablesTest, CsvBytes) {
  // The file opens with a UTF-8 byte order mark and ends its rows in CRLF. Value columns are the
  // fields of all records in order of first appearance: total and memo come from the first
  // document, date from the refund. A record without a field leaves that cell empty, so the
  // columns stay aligned.
  EXPECT_EQ(documents_csv(three_documents()),
            "\xEF\xBB\xBF"
            "Status,Document,Kind,Record,Page,total,memo,date,Checks not passed,Flags,Possible duplicate,Notes\r\n"
            "PASS,Caf\xc3\xa9 receipt.pdf,invoice,1,1,105.00,'=x,,,,GOOD,"
            "Its pages were read as one document by a person's answer that they are all this document's.\r\n"
            "UNREADABLE,,invoice,,,,,,no text,,,\r\n"
            "NO CONTROLS,\"refund, march.pdf\",invoice,1,1,-12.30,,2024-03-05,c.x:NOT_RUN; doc.check:off by 1,"
            "\"not_a_cost, scan\",,\r\n");
  // Without documents the header remains, and it has no value columns because no record names any.
  EXPECT_EQ(documents_csv(wire::batch({})),
            "\xEF\xBB\xBF"
            "Status,Document,Kind,Record,Page,Checks not passed,Flags,Possible duplicate,Notes\r\n");
}

TEST(DocumentTablesTest, WorkbookSheet) {
  const std::string bytes = documents_xlsx(three_documents());
  pugi::xml_document workbook;
  ASSERT_TRUE(workbook.load_string(part_of(bytes, "xl/workbook.xml").c_str()));
  EXPECT_STREQ(workbook.select_node("//sheet").node().attribute("name").value(), "Documents");
  pugi::xml_document styles;
  ASSERT_TRUE(styles.load_string(part_of(bytes, "xl/styles.xml").c_str()));
  // A cell's s attribute is a zero-based position in cellXfs, so the fourth entry is the style "3"
  // looked for below. Its fontId is in turn a position in the font list, and the second font must
  // be bold.
  const auto bold_xf = std::next(styles.child("styleSheet").child("cellXfs").children("xf").begin(), 3);
  ASSERT_STREQ(bold_xf->attribute("fontId").value(), "1");
  EXPECT_TRUE(std::next(styles.child("styleSheet").child("fonts").children("font").begin(), 1)->child("b"));

  pugi::xml_document sheet;
  ASSERT_TRUE(sheet.load_string(part_of(bytes, "xl/worksheets/sheet1.xml").c_str()));
  for (const pugi::xml_node row : sheet.child("worksheet").child("sheetData").children("row")) {
    for (const pugi::xml_node cell : row.children("c")) {
      SCOPED_TRACE(cell.attribute("r").value());
      const bool header = std::string(row.attribute("r").value()) == "1";
      // Compares two truths, so it fails both for a header cell that is not bold and for a bold
      // cell in a later row.
      EXPECT_EQ(std::string(cell.attribute("s").value()) == "3", header);
    }
  }
  // Columns follow the CSV order: A is Status, F is total, G is memo. Row 1 is the header, so F2
  // belongs to the first document and F4 to the third. The amounts keep both decimals in the XML
  // and share the style "1".
  EXPECT_STREQ(sheet.select_node("//c[@r='F2']/v").node().text().get(), "105.00");
  EXPECT_STREQ(sheet.select_node("//c[@r='F2']").node().attribute("s").value(), "1");
  EXPECT_STREQ(sheet.select_node("//c[@r='F4']/v").node().text().get(), "-12.30");
  EXPECT_STREQ(sheet.select_node("//c[@r='F4']").node().attribute("s").value(), "1");
  // Text is stored inline in the cell, and the apostrophe put before a leading equals sign is part
  // of it, as in the CSV.
  EXPECT_STREQ(sheet.select_node("//c[@r='G2']/is/t").node().text().get(), "'=x");
  EXPECT_STREQ(sheet.select_node("//c[@r='A3']/is/t").node().text().get(), "UNREADABLE");
}

TEST(DocumentTablesTest, StatusOfARecord) {
  struct Case {
    const char* why;
    const char* disposition;
    std::vector<Json> checks;
    const char* status;
  };
  // A record reads PASS when its document passed, at least one of its own checks passed and none
  // was left unrun. Checks that do not apply neither help nor harm, so a record with nothing else
  // is NOT PASSED. The document's disposition comes first: under NO_CONTROLS even a passing check
  // gives NO CONTROLS.
  const std::vector<Case> cases = {
      {"a passing record of a passing document",
       "PASS",
       {wire::check("a", "PASS"), wire::check("b", "NOT_APPLICABLE")},
       "PASS"},
      {"no checks at all", "PASS", {}, "NOT PASSED"},
      {"only checks that do not apply", "PASS", {wire::check("a", "NOT_APPLICABLE")}, "NOT PASSED"},
      {"one check not run", "PASS", {wire::check("a", "PASS"), wire::check("b", "NOT_RUN")}, "NOT PASSED"},
      {"nothing printed to check", "NO_CONTROLS", {wire::check("a", "PASS")}, "NO CONTROLS"},
      {"a failed document", "FAILED", {wire::check("a", "PASS")}, "NOT PASSED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Json record = wire::record({}, c.checks);
    // The record is handed over beside the document that contains it, because the status depends
    // on both the disposition and the record's checks.
    EXPECT_EQ(record_status(wire::document("d", "invoice", c.disposition, {record}), record), c.status);
  }
}

TEST(DocumentTablesTest, DuplicateText) {
  // No duplicate state is stored here, so the text must come from the pairs on the record, one
  // entry for each pair.
  Json stored = wire::document("document_1", "invoice", "PASS",
                               {wire::record({}, {}, {},
                                             {wire::duplicate_pair({"document_2"}, "STRONG"),
                                              wire::duplicate_pair({"document_3", "document_4"}, "GOOD")})});
  EXPECT_EQ(duplicate_text(stored),
            (std::vector<std::string>{"STRONG with document_2", "GOOD with document_3, document_4"}));
  // Without a state, the grades of the record's own pairs, then no note.
  EXPECT_NE(documents_csv(wire::batch({stored})).find(",\"STRONG, GOOD\",\r\n"), std::string::npos);

  Json settled = stored;
  // Once a state with flags is stored, the pairs on the record are no longer read: document_3 and
  // document_4 vanish from the text. A flag without a grade is named by its kind with blanks for
  // underscores, and the state itself comes last.
  settled["duplicate"] = wire::duplicate_state("not_duplicate", {Json{{"source", "client"},
                                                                      {"kind", "same_number_and_total"},
                                                                      {"partners", {"b2/document_9"}},
                                                                      {"why", "w"},
                                                                      {"grade", nullptr},
                                                                      {"id", "i"}},
                                                                 Json{{"source", "batch"},
                                                                      {"kind", "photo_and_native"},
                                                                      {"partners", {"b1/document_2", "b1/x"}},
                                                                      {"why", "w"},
                                                                      {"grade", "GOOD"},
                                                                      {"id", "j"}}});
  EXPECT_EQ(duplicate_text(settled),
            (std::vector<std::string>{"same number and total with b2/document_9", "GOOD with b1/document_2, b1/x",
                                      "state: not duplicate"}));
  // A state without flags says nothing at all: neither the old pairs nor the state line appear.
  Json no_flags = stored;
  no_flags["duplicate"] = wire::duplicate_state("not_duplicate");
  EXPECT_TRUE(duplicate_text(no_flags).empty());
  EXPECT_NE(documents_csv(wire::batch({no_flags})).find(",,\r\n"), std::string::npos);  // an empty cell
}

// Each other copy is named by its file, its batch's date and its total, the first few of
// them and how many more, where the books view describes them; a partner it does not
// describe keeps its key.
TEST(DocumentTablesTest, DuplicatesAreNamedByTheirFiles) {
  // The key is what a flag's partners refer to. Name and total are Json so that a case can leave
  // either one null.
  const auto described = [](const std::string& key, const Json& name, int place, const char* date, const Json& total) {
    return Json{{"key", key}, {"name", name}, {"place", place}, {"batch_date", date}, {"total", total}};
  };
  const auto flag = [](const char* grade, std::vector<std::string> partners) {
    return Json{{"source", "batch"}, {"kind", "photo_and_native"}, {"partners", partners},
                {"why", "w"},        {"grade", grade},             {"id", "i"}};
  };
  Json document = wire::document("document_1", "invoice", "PASS", {wire::record({wire::money("total", "12.00")})},
                                 "receipt.jpg");
  // Keys starting with b9 are left out on purpose, to show a partner that nothing describes. One
  // name contains a comma, which the joined text keeps as it is.
  document["duplicate_partners"] =
      Json::array({described("b1/document_2", "westbrook.pdf", 2, "2027-01-02", "1047.69"),
                   described("b2/document_1", "harbour, march.pdf", 1, "2026-12-30", "12.00"),
                   described("b2/document_7", nullptr, 7, "2026-12-30", nullptr),
                   described("b3/document_1", "cedar.pdf", 1, "2026-11-02", "12.00")});
  struct Case {
    const char* why;
    Json flags;
    std::vector<std::string> text;
  };
  // Three partners are spelled out and the rest are counted: five partners give three names "and 2
  // more", and the undescribed b9/x is counted like the others. A missing total drops out of the
  // brackets together with its label.
  const std::vector<Case> cases = {
      {"one copy, by its file, its batch's date and its total",
       Json::array({flag("STRONG", {"b1/document_2"})}),
       {"STRONG with westbrook.pdf (batch of 2027-01-02, total 1047.69)", "state: open"}},
      {"a file without a name by its place, a copy without a total by its date alone",
       Json::array({flag("GOOD", {"b2/document_7"})}),
       {"GOOD with Document 7 of its batch (batch of 2026-12-30)", "state: open"}},
      {"the first three and how many more",
       Json::array({flag("AMBIGUOUS", {"b1/document_2", "b2/document_1", "b2/document_7", "b3/document_1", "b9/x"})}),
       {"AMBIGUOUS with westbrook.pdf (batch of 2027-01-02, total 1047.69), harbour, march.pdf (batch of 2026-12-30, "
        "total 12.00), Document 7 of its batch (batch of 2026-12-30) and 2 more",
        "state: open"}},
      {"a partner nothing describes keeps its key",
       Json::array({flag("GOOD", {"b9/document_3"})}),
       {"GOOD with b9/document_3", "state: open"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Json flagged = document;
    flagged["duplicate"] = wire::duplicate_state("open", {});
    flagged["duplicate"]["flags"] = c.flags;
    EXPECT_EQ(duplicate_text(flagged), c.text);
  }
  // Written day first, as the certificate writes its own date.
  Json dated = document;
  // The form changes the date and nothing else: 2027-01-02 becomes 02/01/2027. Calls without this
  // argument keep the year first, as in the cases above.
  dated["duplicate"] = wire::duplicate_state("open", {flag("STRONG", {"b1/document_2", "b2/document_7"})});
  EXPECT_EQ(duplicate_text(dated, BatchDateForm::kDayMonthYear),
            (std::vector<std::string>{"STRONG with westbrook.pdf (batch of 02/01/2027, total 1047.69), Document 7 of its "
                                      "batch (batch of 30/12/2026)",
                                      "state: open"}));

  // Forty copies of one total: the cell names three of them, and is read in a glance.
  std::vector<std::string> many;
  Json all_described = Json::array();
  // Each of the forty copies is described, so a long cell could come only from a missing limit.
  // Three are named, which leaves 40 - 3 = 37 to count.
  for (int n = 1; n <= 40; ++n) {
    many.push_back("b" + std::to_string(n) + "/document_1");
    all_described.push_back(described(many.back(), "scan-" + std::to_string(n) + ".pdf", 1, "2027-01-02", "12.00"));
  }
  Json crowded = document;
  crowded["duplicate_partners"] = all_described;
  crowded["duplicate"] = wire::duplicate_state("open", {flag("AMBIGUOUS", many)});
  const std::string csv = documents_csv(wire::batch({crowded}));
  const std::string cell =
      "\"AMBIGUOUS with scan-1.pdf (batch of 2027-01-02, total 12.00), scan-2.pdf (batch of 2027-01-02, total 12.00), "
      "scan-3.pdf (batch of 2027-01-02, total 12.00) and 37 more; state: open\"";
  // The commas on both sides prove that the match is the entire cell, with the state joined after
  // a semicolon.
  EXPECT_NE(csv.find("," + cell + ","), std::string::npos) << csv;
  // A described partner shows its file name, so its key must not turn up anywhere in the file.
  EXPECT_EQ(csv.find("b2/document_1"), std::string::npos);
}

TEST(DocumentTablesTest, MoneyFinerThanACent) {
  // Numbers the references from 1 in list order, so a document without a name can be expected in a
  // refusal as document_2.
  const auto batch_of = [](std::vector<std::pair<const char*, Json>> documents) {
    std::vector<Json> list;
    int number = 1;
    for (const auto& [name, value] : documents) {
      Json document = wire::document("document_" + std::to_string(number++), "invoice", "PASS", {wire::record({value})},
                                     name ? std::optional<std::string>(name) : std::nullopt);
      if (!name) document["name"] = nullptr;
      list.push_back(document);
    }
    return wire::batch(list);
  };
  const std::string sentence =
      " holds a money value finer than a cent. It is not rounded into an export; check the document.";
  struct Case {
    const char* why;
    Json wire;
    std::string refusal;  // empty: accepted
  };
  // What counts is the value and not the number of digits: 12.340 equals 12.34 and is accepted,
  // 12.345 is not. Just the first offender in batch order is named, so c.pdf is never mentioned in
  // the last case.
  const std::vector<Case> cases = {
      {"three places", batch_of({{"a.pdf", wire::money("total", "12.345")}}), "a.pdf" + sentence},
      {"a tenth of a cent", batch_of({{"a.pdf", wire::money("tax", "0.001")}}), "a.pdf" + sentence},
      {"a trailing zero does not count", batch_of({{"a.pdf", wire::money("total", "12.340")}}), ""},
      {"one place", batch_of({{"a.pdf", wire::money("total", "12.3")}}), ""},
      {"a value that is not money is never examined", batch_of({{"a.pdf", wire::value("rate", "0.125")}}), ""},
      {"the first document in batch order",
       batch_of({{"a.pdf", wire::money("total", "1.00")},
                 {nullptr, wire::money("total", "1.005")},
                 {"c.pdf", wire::money("total", "1.001")}}),
       "document_2" + sentence},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    if (c.refusal.empty()) {
      EXPECT_NO_THROW(refuse_sub_cent(c.wire));
      continue;
    }
    try {
      refuse_sub_cent(c.wire);
      // Records a failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const ExportRefused& refused) {
      EXPECT_EQ(refused.what(), c.refusal);
    }
  }
}

TEST(DocumentTablesTest, StemMarkedOnlyByADocumentThatDidNotPass) {
  // The stem goes by the dispositions of the documents, and a PASS leaves it unmarked. One
  // document with another disposition is enough to mark the whole file.
  const Json unchecked = wire::document("document_1", "invoice", "PASS", {wire::record({})});
  EXPECT_EQ(file_stem("b1", wire::batch({unchecked})), "documents_b1");
  // An empty batch has nothing that failed to pass, so it stays unmarked as well.
  EXPECT_EQ(file_stem("b1", wire::batch({})), "documents_b1");
  EXPECT_FALSE(any_not_passed(wire::batch({})));
  for (const char* disposition : {"NO_CONTROLS", "FAILED", "UNREADABLE", "NOT_THIS_KIND"}) {
    SCOPED_TRACE(disposition);
    const Json batch = wire::batch({unchecked, wire::document("document_2", "invoice", disposition)});
    EXPECT_TRUE(any_not_passed(batch));
    EXPECT_EQ(file_stem("b1", batch), "documents_b1_NOT_RECONCILED");
  }
}

}  // namespace
}  // namespace cw::documents
