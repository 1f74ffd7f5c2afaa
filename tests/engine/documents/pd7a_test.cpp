#include "engine/documents/pd7a.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace cw::documents::pd7a {
namespace {

Decimal dec(std::string_view text) { return Decimal::from_text(text); }

// Lines as a Word file gives them: text only, all on one page unless paged.
Acquired lines_of_text(const std::vector<std::string>& texts, int page = 1) {
  Acquired acquired{.lines = {}, .mode = AcquisitionMode::kDocx, .page_count = page, .findings = {"kept"}};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    acquired.lines.push_back(Line{page, static_cast<int>(i), texts[i], {}, DocSource::kDocx});
  }
  return acquired;
}

// The consistent March 2024 report, labels printed twice where the report prints a heading.
std::vector<std::string> march_report() {
  return {"Acme Payroll Ltd.",
          "PD7A Summary",
          "March 2024",
          "Gross payroll for period 10,000.00",
          "Remittance for period",
          "Tax deductions 1,500.00",
          "CPP - Employee 500.00",
          "CPP - Company 500.00",
          "Total CPP contributions",
          "Total CPP contributions 1,000.00",
          "EI - Employee 160.00",
          "EI - Company 224.00",
          "Total EI premiums 384.00",
          "Remittance for period 2,884.00"};
}

std::vector<std::string> replaced(std::vector<std::string> lines, std::string_view from, std::string to) {
  for (std::string& line : lines) {
    if (line == from) line = std::move(to);
  }
  return lines;
}

std::vector<std::string> without(std::vector<std::string> lines, std::string_view gone) {
  std::erase(lines, std::string(gone));
  return lines;
}

std::vector<std::string> with_second_cpp(std::vector<std::string> lines, const std::vector<std::string>& added) {
  const auto at = std::find(lines.begin(), lines.end(), "Total CPP contributions");
  lines.insert(at, added.begin(), added.end());
  return lines;
}

const DocCheck* check(const DocumentResult& result, std::string_view id) {
  for (const DocCheck& c : result.records.at(0).checks) {
    if (c.check_id == id) return &c;
  }
  return nullptr;
}

std::vector<std::string> check_ids(const DocumentResult& result) {
  std::vector<std::string> ids;
  for (const DocCheck& c : result.records.at(0).checks) ids.push_back(c.check_id);
  return ids;
}

TEST(Pd7aReadTest, ConsistentMarchReportPassesWithItsJournal) {
  const DocumentResult result = read(lines_of_text(march_report()), "pd7a-1");
  EXPECT_EQ(result.kind, DocumentKind::kPd7a);
  EXPECT_EQ(result.disposition, DocDisposition::kPass);
  EXPECT_EQ(result.reason, std::nullopt);
  EXPECT_EQ(result.acquisition_mode, AcquisitionMode::kDocx);
  EXPECT_EQ(result.findings, std::vector<std::string>{"kept"});
  EXPECT_TRUE(result.checks.empty());
  ASSERT_EQ(result.records.size(), 1u);
  const Record& record = result.records[0];
  EXPECT_EQ(record.text("period_start"), "2024-03");
  EXPECT_EQ(record.text("period_end"), "2024-03");
  EXPECT_EQ(record.get("period_start")->evidence.raw_text, "March 2024");
  EXPECT_EQ(check_ids(result), (std::vector<std::string>{"pd7a.cpp_total", "pd7a.ei_total", "pd7a.remittance",
                                                         "pd7a.second_cpp"}));
  EXPECT_EQ(check(result, "pd7a.second_cpp")->status, CheckStatus::kNotApplicable);
  EXPECT_EQ(check(result, "pd7a.second_cpp")->reason, "not_printed");
  EXPECT_EQ(check(result, "pd7a.remittance")->computed, dec("2884.00"));
  ASSERT_EQ(record.derived.size(), 2u);
  EXPECT_EQ(record.derived[0].name, "payroll_expense");
  EXPECT_EQ(record.derived[0].value, dec("10724.00"));
  EXPECT_EQ(record.derived[0].formula, "gross + cpp_company + ei_company");
  EXPECT_EQ(record.derived[0].inputs, (std::vector<std::string>{"gross", "cpp_company", "ei_company"}));
  EXPECT_EQ(record.derived[1].name, "wages_payable");
  EXPECT_EQ(record.derived[1].value, dec("7840.00"));
  EXPECT_EQ(record.derived[1].formula, "payroll_expense - remittance");
  EXPECT_EQ(record.derived[1].inputs, (std::vector<std::string>{"payroll_expense", "remittance"}));
  // Value order follows the labels, periods first; the figure's evidence is its own text.
  std::vector<std::string> names;
  for (const Value& v : record.values) names.push_back(v.name);
  EXPECT_EQ(names, (std::vector<std::string>{"period_start", "period_end", "gross", "tax", "cpp_employee",
                                             "cpp_company", "cpp_total", "ei_employee", "ei_company", "ei_total",
                                             "remittance"}));
  EXPECT_EQ(record.get("remittance")->evidence.raw_text, "2,884.00");
  EXPECT_EQ(record.get("remittance")->evidence.line, 13);
}

TEST(Pd7aReadTest, MarkerAbsentIsNotThisKindWithTheAcquisitionKept) {
  for (const std::vector<std::string>& texts :
       {std::vector<std::string>{}, replaced(march_report(), "PD7A Summary", "PD7ASummary")}) {
    const DocumentResult result = read(lines_of_text(texts, 3), "x");
    EXPECT_EQ(result.disposition, DocDisposition::kNotThisKind);
    EXPECT_EQ(result.reason, "pd7a_marker_not_found");
    EXPECT_EQ(result.page_count, 3);
    EXPECT_EQ(result.acquisition_mode, AcquisitionMode::kDocx);
    EXPECT_EQ(result.findings, std::vector<std::string>{"kept"});
    EXPECT_TRUE(result.records.empty());
  }
  EXPECT_EQ(read(lines_of_text(replaced(march_report(), "PD7A Summary", "pd7a   summary")), "x").disposition,
            DocDisposition::kPass);
}

TEST(Pd7aReadTest, OutcomesOfChangedReports) {
  struct Case {
    std::string name;
    std::vector<std::string> lines;
    DocDisposition disposition;
    std::optional<std::string> reason;
  };
  const std::vector<Case> cases = {
      {"cent more in cpp total", replaced(march_report(), "Total CPP contributions 1,000.00",
                                          "Total CPP contributions 1,000.01"),
       DocDisposition::kFailed, "pd7a.cpp_total:difference"},
      {"no period line", without(march_report(), "March 2024"), DocDisposition::kFailed,
       "pd7a.period:period_not_read"},
      {"gross twice with a figure", replaced(march_report(), "Acme Payroll Ltd.", "Gross payroll for period 9.00"),
       DocDisposition::kFailed, "pd7a.read.gross:ambiguous"},
      {"two figures on a label line after one bound",
       replaced(march_report(), "Remittance for period 2,884.00", "Tax deductions 1.00 2.00"),
       DocDisposition::kFailed, "pd7a.read.tax:several_figures_on_label_line"},
      {"remittance only a heading", without(march_report(), "Remittance for period 2,884.00"),
       DocDisposition::kFailed, "pd7a.read.remittance:label_without_figure"},
      {"ei total not printed", without(march_report(), "Total EI premiums 384.00"), DocDisposition::kFailed,
       "pd7a.read.ei_total:label_not_printed"},
      {"OCR's l for I", replaced(march_report(), "EI - Employee 160.00", "El - Employee 160.00"),
       DocDisposition::kPass, std::nullopt},
      {"OCR's 1 for I", replaced(march_report(), "EI - Company 224.00", "E1 - Company 224.00"),
       DocDisposition::kPass, std::nullopt},
      {"OCR's bar for I", replaced(march_report(), "EI - Company 224.00", "E| - Company 224.00"),
       DocDisposition::kPass, std::nullopt},
      {"small letters", replaced(march_report(), "EI - Employee 160.00", "ei - employee 160.00"),
       DocDisposition::kPass, std::nullopt},
      {"no blanks round the hyphen", replaced(march_report(), "CPP - Employee 500.00", "CPP-Employee 500.00"),
       DocDisposition::kPass, std::nullopt},
      {"both second CPP shares", with_second_cpp(replaced(replaced(march_report(), "Total CPP contributions 1,000.00",
                                                                   "Total CPP contributions 1,100.00"),
                                                          "Remittance for period 2,884.00",
                                                          "Remittance for period 2,984.00"),
                                                 {"Second CPP - Employee 50.00", "Second CPP - Company 50.00"}),
       DocDisposition::kPass, std::nullopt},
      {"second CPP shares not counted when left out",
       with_second_cpp(march_report(), {"Second CPP - Employee 50.00", "Second CPP - Company 50.00"}),
       DocDisposition::kFailed, "pd7a.cpp_total:difference"},
      {"only the second CPP employee line", with_second_cpp(march_report(), {"Second CPP - Employee 50.00"}),
       DocDisposition::kFailed, "pd7a.read.cpp2_company:label_not_printed"},
      {"second CPP heading only", with_second_cpp(march_report(), {"Second CPP - Company"}),
       DocDisposition::kFailed, "pd7a.read.cpp2_employee:label_not_printed"},
  };
  for (const Case& c : cases) {
    const DocumentResult result = read(lines_of_text(c.lines), "x");
    EXPECT_EQ(result.disposition, c.disposition) << c.name;
    EXPECT_EQ(result.reason, c.reason) << c.name;
  }
}

TEST(Pd7aReadTest, CentOffKeepsBothAmountsAndStillWritesTheJournal) {
  const DocumentResult result = read(
      lines_of_text(replaced(march_report(), "Total CPP contributions 1,000.00", "Total CPP contributions 1,000.01")),
      "x");
  const DocCheck* cpp = check(result, "pd7a.cpp_total");
  EXPECT_EQ(cpp->status, CheckStatus::kFail);
  EXPECT_EQ(cpp->printed, dec("1000.01"));
  EXPECT_EQ(cpp->computed, dec("1000.00"));
  EXPECT_EQ(result.records[0].derived.size(), 2u);
}

TEST(Pd7aReadTest, SecondCppEntersTotalsAndExpense) {
  const DocumentResult result =
      read(lines_of_text(with_second_cpp(
               replaced(replaced(march_report(), "Total CPP contributions 1,000.00", "Total CPP contributions 1,100.00"),
                        "Remittance for period 2,884.00", "Remittance for period 2,984.00"),
               {"Second CPP - Employee 50.00", "Second CPP - Company 50.00"})),
           "x");
  EXPECT_EQ(check(result, "pd7a.second_cpp"), nullptr);
  const Record& record = result.records[0];
  EXPECT_EQ(record.money("cpp2_employee"), dec("50.00"));
  // The share lines do not bind the plain CPP labels.
  EXPECT_EQ(record.money("cpp_employee"), dec("500.00"));
  EXPECT_EQ(record.derived.at(0).formula, "gross + cpp_company + ei_company + cpp2_company");
  EXPECT_EQ(record.derived.at(0).value, dec("10774.00"));
  EXPECT_EQ(record.derived.at(1).value, dec("7790.00"));
}

TEST(Pd7aReadTest, MissingPartsStopTheTestsAndTheJournal) {
  const DocumentResult one_share = read(lines_of_text(with_second_cpp(march_report(), {"Second CPP - Employee 50.00"})), "x");
  EXPECT_EQ(check(one_share, "pd7a.cpp_total")->reason, "parts_not_read");
  EXPECT_EQ(check(one_share, "pd7a.remittance")->reason, "parts_not_read");
  EXPECT_EQ(check(one_share, "pd7a.ei_total")->status, CheckStatus::kPass);
  EXPECT_TRUE(one_share.records[0].derived.empty());

  const DocumentResult heading = read(lines_of_text(with_second_cpp(march_report(), {"Second CPP - Company"})), "x");
  EXPECT_EQ(check(heading, "pd7a.read.cpp2_employee")->reason, "label_not_printed");
  EXPECT_EQ(check(heading, "pd7a.read.cpp2_company")->reason, "label_without_figure");

  const DocumentResult no_remittance = read(lines_of_text(without(march_report(), "Remittance for period 2,884.00")), "x");
  EXPECT_EQ(check(no_remittance, "pd7a.remittance")->reason, "printed_value_not_read");
  EXPECT_TRUE(no_remittance.records[0].derived.empty());
  EXPECT_EQ(no_remittance.records[0].money("remittance"), std::nullopt);

  const DocumentResult doubled = read(
      lines_of_text(replaced(march_report(), "Acme Payroll Ltd.", "Gross payroll for period 10,000.00")), "x");
  EXPECT_EQ(doubled.records[0].money("gross"), std::nullopt);
  EXPECT_TRUE(doubled.records[0].derived.empty());
}

TEST(Pd7aBindTest, Table) {
  struct Case {
    std::vector<std::string> lines;
    std::string field;
    std::optional<std::string> value;
    std::optional<std::string> reason;
  };
  const std::vector<Case> cases = {
      {{"Total CPP contributions", "Total CPP contributions 1,000.00"}, "cpp_total", "1000.00", std::nullopt},
      {{"Total CPP contributions 1.00", "Total CPP contributions 2.00"}, "cpp_total", std::nullopt, "ambiguous"},
      {{"Tax deductions 1.00", "Tax deductions 1.00 2.00"}, "tax", std::nullopt, "several_figures_on_label_line"},
      {{"Tax deductions"}, "tax", std::nullopt, "label_without_figure"},
      {{"Taxes 1.00"}, "tax", std::nullopt, "label_not_printed"},
      {{"Tax deductions -12.00"}, "tax", "-12.00", std::nullopt},
      {{"Tax deductions (12.00)"}, "tax", "-12.00", std::nullopt},
      {{"Tax deductions $ 12.00"}, "tax", "12.00", std::nullopt},
      {{"  Tax deductions 12.00"}, "tax", "12.00", std::nullopt},
      {{"Net Tax deductions 12.00"}, "tax", std::nullopt, "label_not_printed"},
      {{"Second CPP - Employee 5.00"}, "cpp_employee", std::nullopt, "label_not_printed"},
      {{"Total EI premiums 5.00"}, "ei_employee", std::nullopt, "label_not_printed"},
      {{"Total El premiums 5.00"}, "ei_total", "5.00", std::nullopt},
      {{"Tax deductions 12.0"}, "tax", std::nullopt, "label_without_figure"},
  };
  for (const Case& c : cases) {
    const Binding binding = bind_field(lines_of_text(c.lines).lines, c.field);
    ASSERT_EQ(binding.value.has_value(), c.value.has_value()) << c.lines.back();
    if (c.value) {
      EXPECT_EQ(std::get<Decimal>(binding.value->value), dec(*c.value)) << c.lines.back();
    }
    EXPECT_EQ(binding.reason, c.reason) << c.lines.back();
  }
}

TEST(Pd7aPeriodTest, Table) {
  struct Case {
    std::vector<std::string> lines;
    std::optional<std::string> start;
    std::optional<std::string> end;
  };
  const std::vector<Case> cases = {
      {{"March 2024"}, "2024-03", "2024-03"},
      {{"  MARCH 2024 "}, "2024-03", "2024-03"},
      {{"march 2024"}, "2024-03", "2024-03"},
      {{"January through March 2024"}, "2024-01", "2024-03"},
      {{"November through February 2024"}, "2024-11", "2024-02"},
      {{"Mar 2024"}, std::nullopt, std::nullopt},
      {{"March 2024 PD7A Summary"}, std::nullopt, std::nullopt},
      {{"March 24"}, std::nullopt, std::nullopt},
      {{"April 2023", "March 2024"}, "2023-04", "2023-04"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = {"PD7A Summary"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    const DocumentResult result = read(lines_of_text(lines), "x");
    const Record& record = result.records.at(0);
    EXPECT_EQ(record.text("period_start"), c.start) << c.lines.front();
    EXPECT_EQ(record.text("period_end"), c.end) << c.lines.front();
    EXPECT_EQ(check(result, "pd7a.period") != nullptr, !c.start) << c.lines.front();
  }
}

TEST(Pd7aPeriodTest, RecordPageIsThePeriodLinesPage) {
  Acquired acquired = lines_of_text(march_report());
  acquired.page_count = 2;
  for (Line& line : acquired.lines) {
    if (line.text == "March 2024") line.page = 2;
  }
  EXPECT_EQ(read(acquired, "x").records[0].page, 2);
  EXPECT_EQ(read(lines_of_text(without(march_report(), "March 2024")), "x").records[0].page, 1);
}

}  // namespace
}  // namespace cw::documents::pd7a
