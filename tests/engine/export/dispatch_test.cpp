/*
 * These tests drive an export from a run in wire form to named files and a download. The format is
 * checked first, then the run and the chosen statement, then the amounts and, for posting formats,
 * the rows and the override; only then do writers run. Most tests use fake writers whose output is
 * a short text naming the statements and flags they were given, so routing can be read from the
 * content. A few use the built writers to see real bytes. Refusals are compared by their full
 * sentence, because that sentence is what the caller receives.
 */
#include "engine/export/dispatch.h"

#include <gtest/gtest.h>

#include "engine/export/certificate_content.h"
#include "engine/export/flat/csv_file.h"
#include "engine/export/text.h"
#include "engine/wire/wire_reader.h"
#include "tests/engine/export/fake_writers.h"
#include "tests/engine/wire/wire_fixture.h"

namespace cw {
namespace {

using testing::wire_chain;
using testing::wire_identity;
using testing::wire_row;
using testing::wire_run;
using testing::wire_statement;

const LocalDateTime kMoment = make_local_date_time(*make_date(2025, 3, 1), 9, 30, 0);
// A stem is made from the statement's identity and period. Characters awkward in a file name are
// replaced: the space in the product becomes a hyphen and the masked account ****12 becomes xx12.
const std::string kStemA = "TD_BUSINESS-CHEQUING_xx12_2025-01-01_2025-01-31";
const std::string kStemB = "TD_SAVINGS_xx12_2025-01-01_2025-01-31";

// Takes the statement by value, so the caller's copy keeps its rows. Even rows are debits and odd
// rows credits, which gives the default two rows one of each.
Json with_rows(Json statement, int count = 2) {
  for (int index = 0; index < count; ++index) {
    statement["rows"].push_back(wire_row(index, "2025-01-05", "ROW", "10.00", index % 2 == 0 ? "debit" : "credit"));
  }
  return statement;
}

Json clean_statement(const std::string& ref = "document_1") { return with_rows(wire_statement(ref)); }
// The failed statement has another product, so its stem differs from the clean one and names do
// not collide unless a test wants them to.
Json failed_statement(const std::string& ref = "document_2") {
  return with_rows(wire_statement(ref, "FAILED", wire_identity("td", "SAVINGS")));
}

ExportRequest request(bool override_marked = false) {
  return ExportRequest{.override_marked = override_marked, .run_label = "L", .generated = kMoment};
}

ExportBundle run_export(const Json& wire, std::string_view fmt, const ExportRequest& req) {
  return export_run(wire, fmt, req, testing::fake_writers());
}

std::vector<std::string> names_of(const ExportBundle& bundle) {
  std::vector<std::string> names;
  for (const ExportFile& file : bundle.files) names.push_back(file.name);
  return names;
}

// Returns the sentence of the expected refusal, or of a type derived from it. Another exception
// type is not caught and fails the calling test, so the template argument is itself part of the
// check.
template <typename Refusal>
std::string refusal_of(const Json& wire, std::string_view fmt, const ExportRequest& req) {
  try {
    (void)run_export(wire, fmt, req);
  } catch (const Refusal& refusal) {
    return refusal.what();
  }
  // ADD_FAILURE is used because FAIL returns without a value and would not compile in a function
  // that returns a string.
  ADD_FAILURE() << "no refusal of the expected type";
  return "";
}

TEST(ExportDispatch, TheFormatIsCheckedBeforeTheResult) {
  // The input is wrong in two ways, an unknown format and a value that is not a run. The answer
  // speaks of the format, so that was looked at first; with a known format the same value is an
  // input error.
  EXPECT_EQ(refusal_of<ExportRefused>(Json("not a run"), "pdf", request()), "That export format is not available.");
  EXPECT_THROW((void)run_export(Json("not a run"), "csv", request()), ExportInputError);
}

TEST(ExportDispatch, AStatementOutsideTheRunIsRefusedForEveryFormat) {
  const Json wire = wire_run(Json::array({clean_statement()}));
  // An empty ref still counts as a chosen statement and is not read as "the whole run". The last
  // ref shows that beginning with a known ref is not enough for a match.
  for (const char* ref : {"document_9", "", "document_1.s1"}) {
    for (const char* fmt : {"csv", "certificate"}) {
      SCOPED_TRACE(std::string(ref) + " " + fmt);
      ExportRequest req = request();
      req.statement = ref;
      EXPECT_EQ(refusal_of<ExportRefused>(wire, fmt, req), "That statement is not part of this run.");
    }
  }
}

TEST(ExportDispatch, ARunWithoutStatements) {
  const Json wire = wire_run(Json::array());
  EXPECT_EQ(refusal_of<NothingToExport>(wire, "xlsx", request()),
            "Nothing in this selection was read, so there are no rows to export. The certificate is still available.");
  // No run label is set, so the name falls back to "run". With no statements there is nothing to
  // mark either, and the certificate is still written.
  ExportRequest req{.generated = kMoment};
  const ExportBundle bundle = run_export(wire, "certificate", req);
  EXPECT_EQ(names_of(bundle), std::vector<std::string>{"cobblewhistle_run_certificate.pdf"});
  EXPECT_FALSE(bundle.marked);
  EXPECT_EQ(download(bundle).name, "cobblewhistle_run_certificate.pdf");
}

TEST(ExportDispatch, FileNamesOfEveryFormatForACleanAndAMarkedStatement) {
  const Json wire = wire_run(Json::array({clean_statement(), failed_statement()}));
  const std::string A = kStemA;
  const std::string B = kStemB + "_NOT_RECONCILED";
  const std::string cert = "cobblewhistle_L_certificate.pdf";
  struct Case {
    const char* fmt;
    std::vector<std::string> names;
  };
  // Formats that hold many statements give one file for the clean ones and one for the marked
  // ones. The others give a file per statement, or a folder of five for qbcsv. The certificate
  // comes last in each list because one of the two statements failed.
  const Case cases[] = {
      {"xlsx", {"cobblewhistle_L.xlsx", "cobblewhistle_L_NOT_RECONCILED.xlsx", cert}},
      {"csv", {"cobblewhistle_L.csv", "cobblewhistle_L_NOT_RECONCILED.csv", cert}},
      {"iif", {"cobblewhistle_L.iif", "cobblewhistle_L_NOT_RECONCILED.iif", cert}},
      {"qbo", {A + ".qbo", B + ".qbo", cert}},
      {"qbcsv",
       {A + "/checks.csv", A + "/deposits.csv", A + "/ccharges.csv", A + "/ccredits.csv", A + "/journal.csv",
        B + "/checks.csv", B + "/deposits.csv", B + "/ccharges.csv", B + "/ccredits.csv", B + "/journal.csv", cert}},
      {"xero_csv", {A + "_xero.csv", B + "_xero.csv", cert}},
      {"xero_ofx", {A + ".ofx", B + ".ofx", cert}},
      {"certificate", {cert}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fmt);
    const ExportBundle bundle = run_export(wire, c.fmt, request(true));
    EXPECT_EQ(names_of(bundle), c.names);
    EXPECT_TRUE(bundle.marked);
    EXPECT_EQ(bundle.generated, kMoment);
    EXPECT_EQ(bundle.stem, "cobblewhistle_L");
    // The certificate covers both statements, whichever way the other files were split.
    EXPECT_EQ(bundle.files.back().content, "pdf:document_1;document_2;");
    // A single file is downloaded as it is; several are zipped under the bundle's stem and the
    // format.
    EXPECT_EQ(download(bundle).name, std::string(c.fmt) == "certificate" ? cert : "cobblewhistle_L_" + std::string(c.fmt) + ".zip");
  }
  // Clean and marked statements reach their writers apart, each flagged.
  const ExportBundle csv = run_export(wire, "csv", request());
  EXPECT_EQ(csv.files[0].content, "csv:document_1;:clean");
  EXPECT_EQ(csv.files[1].content, "csv:document_2;:marked");
  const ExportBundle xlsx = run_export(wire, "xlsx", request());
  // The marked workbook holds document_2 only, but its writer is also told the full scope of the
  // export, both statements.
  EXPECT_EQ(xlsx.files[1].content, "xlsx:document_2;:marked:scope=document_1;document_2;");
}

TEST(ExportDispatch, NamingAStatementNamesTheExportByItsStem) {
  const Json wire = wire_run(Json::array({clean_statement()}));
  EXPECT_EQ(names_of(run_export(wire, "xlsx", request())), std::vector<std::string>{"cobblewhistle_L.xlsx"});
  // Once a statement is chosen, its own stem replaces the run label in the names, even though the
  // run holds no other statement.
  ExportRequest req = request();
  req.statement = "document_1";
  const ExportBundle bundle = run_export(wire, "xlsx", req);
  EXPECT_EQ(names_of(bundle), std::vector<std::string>{kStemA + ".xlsx"});
  EXPECT_FALSE(bundle.marked);
  EXPECT_EQ(download(bundle).name, kStemA + ".xlsx");
  const ExportBundle pack = run_export(wire, "qbcsv", req);
  // Five files and no certificate, since the statement is clean. They still have to be zipped to
  // be one download.
  EXPECT_EQ(pack.files.size(), 5u);
  EXPECT_EQ(download(pack).name, kStemA + "_qbcsv.zip");
}

TEST(ExportDispatch, SubCentValuesAreRefusedBeforeAnyWriter) {
  Json balance = clean_statement();
  for (int index = 2; index < 5; ++index) balance["rows"].push_back(wire_row(index, "2025-01-05", "X", "1.00", "debit"));
  // Index 4 is the fifth row, and the sentence counts from one: "row 5". The amounts are whole
  // cents, so it is the running balance that is caught.
  balance["rows"][4]["running_balance"] = testing::field("10.005");
  EXPECT_EQ(refusal_of<SubCentRefused>(wire_run(Json::array({balance})), "csv", request()),
            "TD BUSINESS CHEQUING ****12, 01/01/2025 - 31/01/2025 holds a money value finer than a cent (row 5). It is "
            "not rounded into an export; check the statement.");

  Json closing = failed_statement();
  // This value is a control and not part of a row, so the sentence says "row none, a balance".
  closing["controls"][1]["value"] = testing::field("90.001");
  const Json wire = wire_run(Json::array({clean_statement(), closing}));
  const std::string sentence = refusal_of<SubCentRefused>(wire, "qbo", request());
  EXPECT_TRUE(sentence.ends_with("(row none, a balance). It is not rounded into an export; check the statement."))
      << sentence;
  // The certificate is not held back by the fine value; the refusal points the reader to the
  // statement, and this export still describes it.
  EXPECT_EQ(run_export(wire, "certificate", request()).files.size(), 1u);
}

TEST(ExportDispatch, PostingFormatsNeedRowsAndTheOverride) {
  const Json no_rows = wire_run(Json::array({wire_statement("document_1")}));
  EXPECT_EQ(refusal_of<NothingToExport>(no_rows, "qbo", request()),
            "No statement in this selection has transactions to post.");
  // A file that only lists rows may be empty, so csv goes through where a posting format refuses.
  EXPECT_EQ(run_export(no_rows, "csv", request()).files.size(), 1u);

  // A marked statement without rows drops out of a posting export without a word.
  const Json quiet = wire_run(Json::array({clean_statement(), wire_statement("document_2", "FAILED")}));
  EXPECT_EQ(names_of(run_export(quiet, "qbo", request())),
            (std::vector<std::string>{kStemA + ".qbo", "cobblewhistle_L_certificate.pdf"}));

  Json chained = clean_statement("document_3");
  // The chain result belongs to document_3 but names document_1 as well, so both count as not
  // passed. With the failed document_2 that makes 3, of which 2 passed their own checks.
  const Json chains = Json::array({wire_chain("document_3", "FAIL", "period_gap", "document_1")});
  const Json two = wire_run(Json::array({clean_statement(), failed_statement(), chained}), Json::array(), chains);
  EXPECT_EQ(refusal_of<ExportBlocked>(two, "qbo", request()),
            "3 statement(s) in this selection did not pass (2 of them passed their own checks, but the chain across "
            "periods did not). QuickBooks files of a statement that did not pass are exported only if you tick the "
            "override; each transaction's memo is then marked NOT RECONCILED.");
  const Json one = wire_run(Json::array({failed_statement()}));
  EXPECT_EQ(refusal_of<ExportBlocked>(one, "xero_ofx", request()),
            "1 statement(s) in this selection did not pass. Xero files of a statement that did not pass are exported "
            "only if you tick the override; each transaction's description is then marked NOT RECONCILED.");
  // The override guards posting formats only. Here csv writes the marked file and the certificate
  // without it.
  EXPECT_EQ(run_export(one, "csv", request()).files.size(), 2u);

  // Finer than a cent wins over the override test.
  Json sub_cent = failed_statement();
  sub_cent["rows"][0]["amount"] = testing::field("1.001");
  // The statement is both failed and too fine, and no override is given. If the override were
  // tested first, a different refusal would escape from the helper and EXPECT_NO_THROW would
  // report it.
  EXPECT_NO_THROW((void)refusal_of<SubCentRefused>(wire_run(Json::array({sub_cent})), "qbo", request()));
}

TEST(ExportDispatch, TheCertificateJoinsWheneverAStatementIsNotClean) {
  // This statement has no identity and no rows. It adds no csv file of its own, but it marks the
  // bundle and brings the certificate in.
  Json unsupported = wire_statement("document_2", "UNSUPPORTED", nullptr);
  const ExportBundle mixed = run_export(wire_run(Json::array({clean_statement(), unsupported})), "csv", request());
  EXPECT_EQ(names_of(mixed), (std::vector<std::string>{"cobblewhistle_L.csv", "cobblewhistle_L_certificate.pdf"}));
  EXPECT_TRUE(mixed.marked);

  const ExportBundle clean = run_export(wire_run(Json::array({clean_statement()})), "csv", request());
  EXPECT_EQ(names_of(clean), std::vector<std::string>{"cobblewhistle_L.csv"});
  EXPECT_FALSE(clean.marked);

  ExportRequest req = request();
  req.statement = "document_2";
  const ExportBundle alone = run_export(wire_run(Json::array({unsupported})), "certificate", req);
  EXPECT_TRUE(alone.marked);
  // Without an identity the stem is built from the ref, its underscore turned into a hyphen.
  EXPECT_EQ(names_of(alone), std::vector<std::string>{"statement_document-2_certificate.pdf"});
}

TEST(ExportDispatch, RepeatedNamesAreNumbered) {
  // Both statements have the same identity and period, so their stems are equal and the second
  // gets _2. In a pack the number goes on the folder, not on each file; index 5 is the first file
  // of the second folder.
  const Json twice = wire_run(Json::array({clean_statement("document_1"), clean_statement("document_2")}));
  EXPECT_EQ(names_of(run_export(twice, "qbo", request())),
            (std::vector<std::string>{kStemA + ".qbo", kStemA + "_2.qbo"}));
  const ExportBundle pack = run_export(twice, "qbcsv", request());
  EXPECT_EQ(pack.files[0].name, kStemA + "/checks.csv");
  EXPECT_EQ(pack.files[5].name, kStemA + "_2/checks.csv");
}

TEST(ExportDispatch, ASubCentValueMetWhileWritingIsRefusedBySentence) {
  ExportWriters writers = testing::fake_writers();
  // Only the csv writer is replaced. It throws the low-level error that the earlier check of
  // amounts did not raise, as a writer may when it meets such a value itself.
  writers.csv_file = [](const std::vector<Statement>&, bool, const Codes&) -> std::string { throw SubCentAmount(); };
  try {
    (void)export_run(wire_run(Json::array({clean_statement()})), "csv", request(), writers);
    FAIL() << "written";
  } catch (const SubCentRefused& refusal) {
    EXPECT_STREQ(refusal.what(),
                 "A money value finer than a cent was found while writing the file. It is not rounded into an export; "
                 "check the statement.");
    // The refusal carries the original error nested inside it. Were it not nested,
    // rethrow_if_nested would do nothing and this expectation would fail.
    EXPECT_THROW(std::rethrow_if_nested(refusal), SubCentAmount);
  }
}

TEST(ExportDispatch, TheBuiltWritersWriteTheWorkbookAndTheCertificate) {
  const Json wire = wire_run(Json::array({clean_statement()}));
  // Leaving out the writers argument selects the built ones. A workbook is a zip archive, hence
  // the PK at its start.
  const ExportBundle workbook = export_run(wire, "xlsx", request());
  ASSERT_EQ(workbook.files.size(), 1u);
  EXPECT_TRUE(workbook.files[0].name.ends_with(".xlsx"));
  EXPECT_TRUE(workbook.files[0].content.starts_with("PK"));
  const ExportBundle certificate = export_run(wire, "certificate", request());
  ASSERT_FALSE(certificate.files.empty());
  EXPECT_TRUE(certificate.files[0].content.starts_with("%PDF"));
}

TEST(ExportDispatch, TheBuiltPostingWritersMarkAStatementWrittenUnderTheOverride) {
  const Json wire = wire_run(Json::array({clean_statement(), failed_statement()}));
  const ExportBundle qbo = export_run(wire, "qbo", request(true));
  // The order is clean file, marked file, certificate, and the indexes below rely on it. Only the
  // second may carry the NOT RECONCILED words in its memos.
  ASSERT_EQ(qbo.files.size(), 3u);
  EXPECT_EQ(qbo.files[0].content.find("NOT RECONCILED"), std::string::npos);
  EXPECT_NE(qbo.files[1].content.find("<MEMO>NOT RECONCILED - ROW\r\n"), std::string::npos);
  EXPECT_TRUE(qbo.files[2].content.starts_with("%PDF"));
  const ExportBundle xero = export_run(wire, "xero_csv", request(true));
  EXPECT_TRUE(xero.files[1].content.starts_with("Status,*Date,*Amount,Payee,Description,Reference,Cheque Number\r\n"));
  // Without a chart the IIF writer's own refusal ends the export.
  EXPECT_THROW((void)export_run(wire, "iif", request(true)), ExportRefused);
}

// The archive is compared as well as its name, so nothing that differs between two builds may
// enter the zip.
TEST(ExportDispatch, ATwoFileDownloadIsTheSameBytesWhenBuiltTwice) {
  const Json wire = wire_run(Json::array({clean_statement(), failed_statement()}));
  const ExportFile first = download(run_export(wire, "csv", request()));
  const ExportFile second = download(run_export(wire, "csv", request()));
  EXPECT_EQ(first.name, "cobblewhistle_L_csv.zip");
  EXPECT_EQ(first.content, second.content);
}

TEST(ExportDispatch, ALiveResultIsSerialisedFirst) {
  // The serialiser ignores its arguments and returns a run with one statement. The live result
  // below is empty, so the file in the bundle can only come from what the serialiser returned.
  const ToWire serialise = [](const RunResult&, const std::vector<InputDocument>&, const std::optional<Bytes>&) {
    return wire_run(Json::array({clean_statement()}));
  };
  const ExportBundle bundle = export_run(RunResult{.inputs = {}, .statements = {}, .chains = {}}, serialise, "csv",
                                         request(), testing::fake_writers());
  EXPECT_EQ(names_of(bundle), std::vector<std::string>{"cobblewhistle_L.csv"});
}

TEST(ExportDispatch, OneViewServesEveryFormatWithTheSameBytes) {
  const Json wire = wire_run(Json::array({clean_statement(), failed_statement()}));
  const cw::Run view = from_run(wire);
  // Names and bytes of every file, or the refusal's sentence.
  const auto outcome = [](const auto& make) {
    std::vector<std::string> parts;
    try {
      for (const ExportFile& file : make().files) {
        parts.push_back(file.name);
        parts.push_back(file.content);
      }
    } catch (const ExportRefused& refusal) {
      parts.push_back(refusal.what());
    }
    return parts;
  };
  // Every listed format goes through both routes. One that refuses, as iif does without a chart,
  // has to refuse with the same sentence on each.
  for (const std::string_view fmt : FORMATS) {
    SCOPED_TRACE(std::string(fmt));
    EXPECT_EQ(outcome([&] { return export_view(view, fmt, request(true)); }),
              outcome([&] { return export_run(wire, fmt, request(true)); }));
  }
  EXPECT_THROW((void)export_view(view, "pdf", request()), ExportRefused);
}

// Two copies of one statement in a run: each copy's chain result names the other,
// so both results are about each copy, and say the one thing.
TEST(ExportDispatch, TwoCopiesOfOneStatementListTheirChainFindingOnce) {
  // Each result names the other copy, so a statement is reached twice: by its own result and by
  // the one that mentions it.
  const Json chains = Json::array({wire_chain("document_1", "FAIL", "duplicate_period", "document_2"),
                                   wire_chain("document_2", "FAIL", "duplicate_period", "document_1")});
  const Json wire = wire_run(Json::array({clean_statement("document_1"), clean_statement("document_2")}),
                             Json::array(), chains);
  const cw::Run run = from_wire(wire);
  ASSERT_EQ(run.statements.size(), 2u);
  for (const Statement& statement : run.statements) {
    SCOPED_TRACE(statement.ref);
    const std::string other = statement.ref == "document_1" ? "document_2" : "document_1";
    const std::string csv = csv_file({statement}, true);
    // The leading line break ties the match to the start of a record, so the status is known to be
    // the first column.
    EXPECT_NE(csv.find("\r\nNOT RECONCILED (PASS; chain FAIL duplicate_period)," + statement.ref + ","),
              std::string::npos)
        << csv;
    // Two findings would be joined by a semicolon, and this text would appear at the join.
    EXPECT_EQ(csv.find("duplicate_period; chain"), std::string::npos) << csv;
    const CertificateSection section = certificate_section(statement);
    // Looks a fact up by name, so the test does not depend on its position. A missing fact gives a
    // text that no expectation matches.
    const auto fact = [&section](const std::string& name) {
      for (const auto& [key, value] : section.facts) {
        if (key == name) return value;
      }
      return std::string("(absent)");
    };
    EXPECT_EQ(fact("Result"), "PASS; chain FAIL duplicate_period");
    EXPECT_EQ(fact("Chain findings naming this statement"),
              "chain FAIL duplicate_period - the same period of the same account was supplied twice (with statement " +
                  other + ")");
  }
  // The csv export of the run marks each copy's rows once with it.
  const ExportBundle bundle = export_run(wire, "csv", request(true), built_writers());
  ASSERT_FALSE(bundle.files.empty());
  // Both copies are marked, so there is no clean file and the front one holds the rows of both.
  EXPECT_EQ(bundle.files.front().content.find("duplicate_period; chain"), std::string::npos);
  EXPECT_NE(bundle.files.front().content.find("NOT RECONCILED (PASS; chain FAIL duplicate_period)"), std::string::npos);
}

}  // namespace
}  // namespace cw
