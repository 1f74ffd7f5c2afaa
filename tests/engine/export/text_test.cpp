/*
 * Pins the text helpers behind the exports: money and date formatting, institution and check
 * names, the statement label shown to people, the stem used for file names, and the numbering of
 * repeated names. Label and stem are built from the same statement fields but fall back
 * differently when some are missing, so each has its own cases. Most tests change one fixture
 * statement step by step, and later expectations depend on the earlier assignments.
 */
#include "engine/export/text.h"

#include <gtest/gtest.h>

#include "engine/model/institutions.h"
#include "tests/engine/export/statement_fixture.h"

namespace cw {
namespace {

TEST(ExportText, MoneyIsNeverRounded) {
  struct Case {
    const char* value;
    const char* shown;
    const char* plain;  // null: refused as finer than a cent
  };
  // A trailing zero does not count as finer than a cent: 12.340 passes as 12.34, while 12.345 is
  // shown in full by money_text and refused by plain_money. Thousands separators appear only in
  // the shown form, and both forms pad to two decimals.
  const Case cases[] = {
      {"12.340", "12.34", "12.34"},
      {"12.345", "12.345", nullptr},
      {"0.001", "0.001", nullptr},
      {"1234567.891", "1,234,567.891", nullptr},
      {"1234567.89", "1,234,567.89", "1234567.89"},
      {"1234.5", "1,234.50", "1234.50"},
      {"-1234.5", "-1,234.50", "-1234.50"},
      {"-0.005", "-0.005", nullptr},
      {"-12", "-12.00", "-12.00"},
      {"0", "0.00", "0.00"},
      {"999", "999.00", "999.00"},
      {"1000", "1,000.00", "1000.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const Decimal value = Decimal::from_text(c.value);
    EXPECT_EQ(money_text(value), c.shown);
    // The same null column drives both checks, so has_sub_cent must predict exactly when
    // plain_money throws.
    EXPECT_EQ(has_sub_cent(value), c.plain == nullptr);
    if (c.plain == nullptr) {
      try {
        (void)plain_money(value);
        FAIL() << "rounded";
      } catch (const SubCentAmount& error) {
        EXPECT_STREQ(error.what(), "a money value finer than a cent is never rounded into an export");
      }
    } else {
      EXPECT_EQ(plain_money(value), c.plain);
    }
  }
  // An absent amount is not a sub-cent one, and absent values print as empty text rather than as
  // zero.
  EXPECT_FALSE(has_sub_cent(std::nullopt));
  EXPECT_EQ(money_text(std::nullopt), "");
  EXPECT_EQ(ddmmyyyy(std::nullopt), "");
  EXPECT_EQ(ddmmyyyy(make_date(2025, 1, 1)), "01/01/2025");
}

TEST(ExportText, InstitutionNamesAndCheckTitles) {
  EXPECT_EQ(institution_name("td"), "TD");
  EXPECT_EQ(institution_name("TD"), "TD");
  EXPECT_EQ(institution_name("eqbank"), "EQ Bank");
  // An unknown name comes back with its own spelling, while empty and absent names both give
  // nullopt.
  EXPECT_EQ(institution_name("wealthsimple"), "wealthsimple");
  EXPECT_EQ(institution_name("Wealthsimple"), "Wealthsimple");
  EXPECT_EQ(institution_name(""), std::nullopt);
  EXPECT_EQ(institution_name(std::nullopt), std::nullopt);
  // The printed institution read back as its key; a key or an unknown name stays.
  EXPECT_EQ(institution_key("TD"), "td");
  EXPECT_EQ(institution_key("td"), "td");
  // The lookup ignores case.
  EXPECT_EQ(institution_key("Rbc"), "rbc");
  EXPECT_EQ(institution_key("northbank"), "northbank");
  EXPECT_EQ(institution_key(""), std::nullopt);
  EXPECT_EQ(check_title("counts"), "Transaction counts");
  EXPECT_EQ(check_title("integrity.dates_in_period"), "Every row dated inside the statement period");
  // An unknown check id serves as its own title, so a new check still shows up under some name.
  EXPECT_EQ(check_title("something_new"), "something_new");
}

TEST(ExportText, StatementLabel) {
  Statement statement = testing::bank_statement();
  EXPECT_EQ(statement_label(statement), "TD BUSINESS CHEQUING ****12, 01/01/2025 - 31/01/2025");
  // An empty institution counts as missing, so the detected one steps in. Once the institution is
  // set again below, the detected value, still "eqbank", no longer matters.
  statement.institution = "";
  statement.detected_institution = "eqbank";
  EXPECT_EQ(statement_label(statement), "EQ Bank BUSINESS CHEQUING ****12, 01/01/2025 - 31/01/2025");
  statement.institution = "rbc";
  EXPECT_EQ(statement_label(statement), "RBC BUSINESS CHEQUING ****12, 01/01/2025 - 31/01/2025");

  // A product printed with the institution in front names it once.
  statement.institution = "td";
  statement.product = "TD Business Travel Visa";
  EXPECT_EQ(statement_label(statement), "TD Business Travel Visa ****12, 01/01/2025 - 31/01/2025");
  // The prefix must end at a word boundary: "TDX Card" starts with the letters TD but still gets
  // the institution in front.
  statement.product = "TDX Card";
  EXPECT_EQ(statement_label(statement), "TD TDX Card ****12, 01/01/2025 - 31/01/2025");

  Statement bare = testing::bank_statement("document_3.s2");
  bare.institution = std::nullopt;
  bare.product = std::nullopt;
  bare.account_masked = std::nullopt;
  bare.period_start = std::nullopt;
  bare.period_end = std::nullopt;
  EXPECT_EQ(statement_label(bare), "Statement document_3.s2");
  // With one date missing the separator stays and that side is blank, so an open start cannot be
  // mistaken for an open end.
  bare.period_start = make_date(2025, 2, 1);
  EXPECT_EQ(statement_label(bare), "Statement document_3.s2, 01/02/2025 - ");
  bare.period_start = std::nullopt;
  bare.period_end = make_date(2025, 2, 28);
  EXPECT_EQ(statement_label(bare), "Statement document_3.s2,  - 28/02/2025");
}

TEST(ExportText, StatementStem) {
  struct Case {
    const char* why;
    std::optional<std::string> institution;
    std::optional<std::string> product;
    std::optional<std::string> masked;
    bool period;
    const char* ref;
    const char* stem;
  };
  // Parts are joined by underscores, and unsafe characters inside a part become single dashes.
  // Without an institution the product, mask and period are dropped too and the reference is used.
  // A mask with no digits, such as "****", adds nothing.
  const Case cases[] = {
      {"the worked example", "td", "BUSINESS CHEQUING", "****12", true, "document_1",
       "TD_BUSINESS-CHEQUING_xx12_2025-01-01_2025-01-31"},
      {"no institution: the cleaned reference", std::nullopt, "X", "****12", true, "document_2.s3",
       "statement_document-2-s3"},
      {"an unsafe product is cleaned", "td", "Cash / Chequing", std::nullopt, false, "document_1", "TD_Cash-Chequing"},
      {"a display name with a space", "eqbank", std::nullopt, std::nullopt, false, "document_1", "EQ-Bank"},
      {"nothing safe: the reference unchanged", "", "***", "****", false, "document_2.s3", "statement_document_2.s3"},
      {"leading and trailing dashes go", "td", "--Savings--", std::nullopt, false, "document_1", "TD_Savings"},
      {"the institution once", "td", "TD Business Travel Visa", "****12", false, "document_1",
       "TD-Business-Travel-Visa_xx12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Statement statement = testing::bank_statement(c.ref);
    statement.institution = c.institution;
    // Set in each case, yet no expected stem contains RBC: unlike the label, the stem ignores the
    // detected institution.
    statement.detected_institution = "rbc";
    statement.product = c.product;
    statement.account_masked = c.masked;
    if (!c.period) {
      statement.period_start = std::nullopt;
      statement.period_end = std::nullopt;
    }
    EXPECT_EQ(statement_stem(statement), c.stem);
  }
}

TEST(ExportText, StemIsCutAt120Characters) {
  Statement statement = testing::bank_statement();
  // "TD_" and the 114 letters make 117 characters, the dash makes 118, so two of the five Qs fit.
  statement.product = std::string(114, 'P') + " QQQQQ";
  const std::string stem = statement_stem(statement);
  EXPECT_EQ(stem.size(), 120u);
  EXPECT_EQ(stem, "TD_" + std::string(114, 'P') + "-QQ");
  // Here the cut falls right after the separator, at 3 + 116 + 1 = 120, and the trailing
  // underscore stays: the cut is the last step and nothing is trimmed after it.
  statement.product = std::string(116, 'P');
  EXPECT_EQ(statement_stem(statement), "TD_" + std::string(116, 'P') + "_");
}

TEST(ExportText, UniqueNumbersRepeatsBeforeTheExtension) {
  EXPECT_EQ(unique({"a.qbo", "a.qbo", "a.qbo"}), (std::vector<std::string>{"a.qbo", "a_2.qbo", "a_3.qbo"}));
  // Names are compared without case, because some file systems would treat these two as one file;
  // the second keeps its own capitals.
  EXPECT_EQ(unique({"a.qbo", "A.QBO"}), (std::vector<std::string>{"a.qbo", "A_2.QBO"}));
  EXPECT_EQ(unique({"folder", "folder"}), (std::vector<std::string>{"folder", "folder_2"}));
  EXPECT_EQ(unique({"x.tar.gz", "x.tar.gz"}), (std::vector<std::string>{"x.tar.gz", "x.tar_2.gz"}));
  // The whole path is compared, so equal file names in different folders do not collide.
  EXPECT_EQ(unique({"A/checks.csv", "B/checks.csv"}), (std::vector<std::string>{"A/checks.csv", "B/checks.csv"}));
}

}  // namespace
}  // namespace cw
