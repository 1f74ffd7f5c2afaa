// `cobblewhistle run` end to end on generated statements, and its usage checks.
#include <algorithm>
#include <array>
#include <fstream>

#include "tests/app/cli/cli_fixture.h"

namespace cw::cli_test {
namespace {

class RunCommand : public CliFixture {};

std::vector<std::string> files_in(const fs::path& folder) {
  std::vector<std::string> names;
  if (!fs::exists(folder)) return names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), folder).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(RunCommand, APassingStatementIsExportedAndExitsZero) {
  const std::string pdf = statement_pdf("Jane Client TD Visa March.pdf");
  const Outcome outcome = cli({"run", pdf, "--out", out_dir(), "--format", " xlsx , csv,,certificate", "--currency", "CAD"});
  EXPECT_EQ(outcome.code, 0) << outcome.out << outcome.err;
  EXPECT_TRUE(outcome.out.starts_with("file 1: PASS\n")) << outcome.out;
  EXPECT_NE(outcome.out.find("xlsx: 1 file(s) written\n"), std::string::npos) << outcome.out;
  EXPECT_NE(outcome.out.find("csv: 1 file(s) written\n"), std::string::npos) << outcome.out;
  EXPECT_NE(outcome.out.find("certificate: 1 file(s) written\n"), std::string::npos) << outcome.out;
  // No line names the input, its folder or the output folder.
  for (const std::string& printed : {outcome.out, outcome.err}) {
    EXPECT_EQ(printed.find("Jane"), std::string::npos);
    EXPECT_EQ(printed.find(root_.string()), std::string::npos);
  }
  const std::vector<std::string> written = files_in(out_dir());
  EXPECT_EQ(written.size(), 3u);
  for (const std::string& name : written) EXPECT_EQ(name.find("Jane"), std::string::npos) << name;
}

// File names are bytes; one that is not UTF-8 is still a name to show, not a reason
// for the exports to fail.
TEST_F(RunCommand, AFileNameThatIsNotUtf8IsReadAndExported) {
  const std::string pdf = statement_pdf("Client \xFF\xFE Visa.pdf");
  const Outcome outcome = cli({"run", pdf, "--out", out_dir(), "--format", "xlsx,csv", "--currency", "CAD"});
  EXPECT_EQ(outcome.code, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "file 1: PASS\nxlsx: 1 file(s) written\ncsv: 1 file(s) written\n");
  EXPECT_EQ(outcome.err, "");
}

TEST_F(RunCommand, AOneCentMutationIsReportedMarkedAndExitsOne) {
  const std::string pdf = statement_pdf("statement.pdf", /*one_cent_off=*/true);
  const Outcome outcome = cli({"run", pdf, "--out", out_dir(), "--format", "xlsx,qbo", "--currency", "CAD"});
  EXPECT_EQ(outcome.code, 1) << outcome.out << outcome.err;
  EXPECT_TRUE(outcome.out.starts_with("file 1: FAILED\n")) << outcome.out;
  EXPECT_NE(outcome.out.find("(includes marked files)"), std::string::npos) << outcome.out;
  EXPECT_NE(outcome.out.find("qbo: not written - "), std::string::npos) << outcome.out;
  const std::vector<std::string> written = files_in(out_dir());
  const bool marked = std::any_of(written.begin(), written.end(),
                                  [](const std::string& name) { return name.find("_NOT_RECONCILED") != std::string::npos; });
  const bool certificate = std::any_of(written.begin(), written.end(),
                                       [](const std::string& name) { return name.ends_with(".pdf"); });
  EXPECT_TRUE(marked);
  EXPECT_TRUE(certificate);

  // With the override the posting format is written, marked, with the certificate.
  const Outcome overridden = cli({"run", pdf, "--out", out_dir(), "--format", "qbo", "--override", "--currency", "CAD"});
  EXPECT_EQ(overridden.code, 1);
  EXPECT_NE(overridden.out.find("qbo: 2 file(s) written (includes marked files)"), std::string::npos)
      << overridden.out;
}

TEST_F(RunCommand, UsageErrorsExitTwoBeforeAnyFolderIsMade) {
  const std::string pdf = statement_pdf("statement.pdf");
  struct Case {
    const char* why;
    std::vector<std::string> args;
    const char* line;
  };
  const std::vector<Case> cases = {
      {"format keys compare with case", {"run", pdf, "--out", out_dir(), "--format", "XLSX"},
       "unknown format: XLSX (choose from xlsx, csv, qbo, iif, qbcsv, xero_csv, xero_ofx, certificate)\n"},
      {"every unknown key, repeats included", {"run", pdf, "--out", out_dir(), "--format", "pdf,pdf"},
       "unknown format: pdf, pdf (choose from xlsx, csv, qbo, iif, qbcsv, xero_csv, xero_ofx, certificate)\n"},
      {"the format is judged before the files", {"run", "/nonexistent.pdf", "--out", out_dir(), "--format", "x"},
       "unknown format: x (choose from xlsx, csv, qbo, iif, qbcsv, xero_csv, xero_ofx, certificate)\n"},
      {"missing files and a folder, by position",
       {"run", pdf, (root_ / "missing.pdf").string(), root_.string(), "--out", out_dir()},
       "not a file: argument(s) 2, 3\n"},
      {"lower-case currency", {"run", pdf, "--out", out_dir(), "--currency", "cad"},
       "--currency must be a three-letter code in capitals, such as CAD\n"},
      {"empty currency", {"run", pdf, "--out", out_dir(), "--currency", ""},
       "--currency must be a three-letter code in capitals, such as CAD\n"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.why);
    const Outcome outcome = cli(test.args);
    EXPECT_EQ(outcome.code, 2);
    EXPECT_EQ(outcome.err, test.line);
    EXPECT_EQ(outcome.out, "");
    EXPECT_FALSE(fs::exists(out_dir()));
  }
}

TEST_F(RunCommand, AnEmptyFormatListExportsNothingButMakesTheFolder) {
  // However the empty list is spelled, the next option stays itself.
  for (const std::vector<std::string>& format :
       {std::vector<std::string>{"--format", ","}, {"--format", ""}, {"--format="}, {"--format=", "--override"}}) {
    SCOPED_TRACE(::testing::PrintToString(format));
    fs::remove_all(out_dir());
    std::vector<std::string> args = {"run", unread_table(), "--out", out_dir()};
    args.insert(args.end(), format.begin(), format.end());
    const Outcome outcome = cli(args);
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(outcome.out, "file 1: UNSUPPORTED\n");
    EXPECT_EQ(outcome.err, "");
    EXPECT_TRUE(fs::is_directory(out_dir()));
    EXPECT_TRUE(files_in(out_dir()).empty());
  }
}

TEST_F(RunCommand, ATableNoReaderReadsIsUnsupportedAndNotClean) {
  const Outcome outcome = cli({"run", unread_table(), "--out", out_dir(), "--format", "xlsx"});
  EXPECT_EQ(outcome.code, 1) << outcome.out << outcome.err;
  EXPECT_TRUE(outcome.out.starts_with("file 1: UNSUPPORTED\nxlsx: ")) << outcome.out;
  EXPECT_EQ(outcome.out.find("ledger"), std::string::npos);
}

TEST_F(RunCommand, BadSettingsEndTheCommandBeforeTheEngine) {
  const std::string pdf = statement_pdf("statement.pdf");
  ::setenv("QZ_PORT", "80", 1);
  const Outcome outcome = cli({"run", pdf, "--out", out_dir()});
  EXPECT_EQ(outcome.code, 1);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "error: QZ_PORT must be between 1024 and 65535\n");
}

TEST_F(RunCommand, AnOutputFolderThatCannotBeMadeEndsAfterTheVerdicts) {
  std::ofstream(root_ / "taken") << "a file, not a folder";
  const Outcome outcome = cli({"run", unread_table(), "--out", (root_ / "taken").string()});
  EXPECT_EQ(outcome.code, 1);
  EXPECT_EQ(outcome.out, "file 1: UNSUPPORTED\n");
  EXPECT_FALSE(outcome.err.empty());
  EXPECT_EQ(outcome.err.find(root_.string()), std::string::npos) << outcome.err;
}

}  // namespace
}  // namespace cw::cli_test
