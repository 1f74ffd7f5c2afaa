/*
 * These tests pin the words and figures a reconciliation certificate shows, before any page is
 * laid out. Each one fills a statement, a check or a run by hand and compares the returned lines,
 * figures, facts and notes with literal text. Checks feed two results: the table lines, and the
 * figures that set a printed value beside what the rows read add up to. Findings, disposition and
 * chain results feed the notes, whose order is part of what is tested.
 */
#include "engine/export/certificate_content.h"

#include <gtest/gtest.h>

#include "tests/engine/export/statement_fixture.h"

namespace cw {
namespace {

// Fills in only the id and the status. A test then sets the fields it is about, so whatever it
// leaves alone reaches the code as not stated.
Check check(const std::string& id, const std::string& status) {
  return Check{.check_id = id, .status = status, .reason = {}, .control_id = {}, .printed = {}, .computed = {},
               .delta = {}, .detail = {}, .integrity = false, .comparisons = {}};
}

TEST(CertificateContent, CountsLinesAreWholeNumbersAndComparisonsFollow) {
  Check counts = check("counts", "PASS");
  // The second comparison has no difference of its own, yet its expected line shows 0, which is
  // what 3 less 3 gives. With the unit "count" the figures stay whole: 14 is not written 14.00.
  counts.comparisons = {
      Comparison{.control_id = "printed_debit_count", .unit = "count", .printed = "14", .basis = "rows_read",
                 .compared = "14", .difference = "0"},
      Comparison{.control_id = "printed_credit_count", .unit = "count", .printed = "3", .basis = "rows_read",
                 .compared = "3", .difference = std::nullopt},
  };
  // The check's own line comes first, with blank figures because the check itself states none. Its
  // comparisons follow in their given order, indented by two spaces and without a status.
  EXPECT_EQ(check_lines(counts),
            (std::vector<CheckLine>{
                {"counts", "Transaction counts", "PASS", "", "", "", ""},
                {"counts", "  printed_debit_count", "", "14", "14", "0", "compared with rows read"},
                {"counts", "  printed_credit_count", "", "3", "3", "0", "compared with rows read"},
            }));
}

TEST(CertificateContent, AComparisonOfTheCheckedControlIsSkippedWhenPrinted) {
  Check total = check("control_check:printed_debit_total", "PASS");
  total.control_id = "printed_debit_total";
  total.printed = Decimal::from_text("1234.5");
  total.computed = Decimal::from_text("1234.5");
  total.delta = Decimal::from_text("0");
  // This comparison names the same control as the check and repeats its figures. While the check
  // prints its own figure, a second line would say the same thing twice, so one line is expected.
  total.comparisons = {Comparison{.control_id = "printed_debit_total", .unit = "money", .printed = "1234.5",
                                  .basis = "rows_read", .compared = "1234.5", .difference = std::nullopt}};
  // Money is grouped and padded to cents: 1234.5 becomes 1,234.50 and a delta of 0 becomes 0.00.
  // The last column falls back to the control id, as this check gives no reason.
  EXPECT_EQ(check_lines(total), (std::vector<CheckLine>{{"control_check:printed_debit_total", "Total debits", "PASS",
                                                         "1,234.50", "1,234.50", "0.00", "printed_debit_total"}}));
  // Without a printed figure on the check, the comparison is the only place that states it, so its
  // line comes back. The size is asserted first because the next line reads index 1.
  total.printed = std::nullopt;
  ASSERT_EQ(check_lines(total).size(), 2u);
  EXPECT_EQ(check_lines(total)[1].difference, "0.00");
}

// The counts check compares both printed counts at once, its own comparison named
// "counts" after the check: each side's printed count is taken from what it states.
TEST(CertificateContent, PrintedCountsComeFromTheCountsCheckAsTheEngineWritesIt) {
  const auto d = [](int n) { return Decimal::from_int(n); };
  // The detail is text such as "debits=13/14;credits=2/2", rows read before the slash and printed
  // count after it. So 13/14 gives computed 13, printed 14 and delta 13 - 14 = -1.
  struct Case {
    const char* why;
    std::string status;
    std::optional<std::string> detail;
    Figure debit;
    Figure credit;
  };
  // The status of a figure is that of the whole check, not of its side: in the second case credits
  // agree at 2 and 2 with delta 0 but still carry FAIL. A side without a printed count has no
  // delta and no status, only its rows read and a note.
  const Case cases[] = {
      {"passed: the printed counts are the rows read on each side", "PASS", std::nullopt,
       Figure{.printed = d(13), .computed = d(13), .delta = d(0), .status = "PASS"},
       Figure{.printed = d(2), .computed = d(2), .delta = d(0), .status = "PASS"}},
      {"failed: the printed counts stated in its detail", "FAIL", "debits=13/14;credits=2/2",
       Figure{.printed = d(14), .computed = d(13), .delta = d(-1), .status = "FAIL"},
       Figure{.printed = d(2), .computed = d(2), .delta = d(0), .status = "FAIL"}},
      {"not printed: nothing is made up", "NOT_APPLICABLE", std::nullopt,
       Figure{.printed = {}, .computed = d(13), .delta = {}, .status = {}, .note = "not printed"},
       Figure{.printed = {}, .computed = d(2), .delta = {}, .status = {}, .note = "not printed"}},
      {"a detail that does not state a side leaves that side not printed", "FAIL", "debits=13/14",
       Figure{.printed = d(14), .computed = d(13), .delta = d(-1), .status = "FAIL"},
       Figure{.printed = {}, .computed = d(2), .delta = {}, .status = {}, .note = "not printed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Statement statement = testing::bank_statement();
    // The computed counts in the expected figures, 13 and 2, come from these totals, whatever the
    // check says.
    statement.row_totals = {{"debit", RowTotal{.count = 13, .amount = Decimal::from_text("40.00")}},
                            {"credit", RowTotal{.count = 2, .amount = Decimal::from_text("9.00")}}};
    Check counts = check("counts", c.status);
    counts.detail = c.detail;
    if (c.status != "NOT_APPLICABLE") {
      // As the wire writes it: the check's own figures, rows read against the printed sum.
      counts.printed = c.status == "PASS" ? d(15) : d(16);
      // 15 is 13 debit rows plus 2 credit rows, and the failing cases print 16. A sum cannot tell
      // which side is off. In the last case the missing credit count is not worked out as 16 less
      // 14 either; it stays not printed.
      counts.computed = d(15);
      counts.comparisons = {Comparison{.control_id = "counts", .unit = "count",
                                       .printed = counts.printed->to_string(), .basis = "rows_read",
                                       .compared = "15", .difference = std::nullopt}};
    }
    statement.checks = {counts};
    const Figures result = figures(statement);
    EXPECT_EQ(result.debit_count, c.debit);
    EXPECT_EQ(result.credit_count, c.credit);
  }
}

TEST(CertificateContent, FiguresFallBackToRowsRead) {
  Statement statement = testing::bank_statement();
  statement.row_totals = {{"debit", RowTotal{.count = 13, .amount = Decimal::from_text("40.00")}},
                          {"credit", RowTotal{.count = 2, .amount = Decimal::from_text("9.00")}}};
  Check counts = check("counts", "FAIL");
  // Here the comparison names one side, so the debit count is taken from it directly. Nothing
  // names the credit side, which falls back to the 2 rows read.
  counts.comparisons = {Comparison{.control_id = "printed_debit_count", .unit = "count", .printed = "14",
                                   .basis = "rows_read", .compared = "13", .difference = "-1"}};
  statement.checks = {counts};
  const Figures result = figures(statement);
  // The printed closing balance comes from the statement fixture. No check covers it, so there is
  // nothing computed to set against it and no status.
  EXPECT_EQ(result.closing, (Figure{.printed = Decimal::from_text("1100.00"), .computed = {}, .delta = {}, .status = {}}));
  // No total of credits is printed, so the sum of the rows stands in as the computed figure, and
  // the note says so. Printed stays empty rather than taking over the 9.00.
  EXPECT_EQ(result.credits, (Figure{.printed = {}, .computed = Decimal::from_text("9.00"), .delta = {}, .status = {},
                                    .note = "not printed; rows read shown"}));
  EXPECT_EQ(result.debit_count, (Figure{.printed = Decimal::from_int(14), .computed = Decimal::from_int(13),
                                        .delta = Decimal::from_int(-1), .status = "FAIL"}));
  EXPECT_EQ(result.credit_count,
            (Figure{.printed = {}, .computed = Decimal::from_int(2), .delta = {}, .status = {}, .note = "not printed"}));
  EXPECT_EQ(not_passed(statement), "counts FAIL");
}

TEST(CertificateContent, SectionFactsAndNotesInOrder) {
  Statement statement = testing::bank_statement();
  statement.support_status = "EXPERIMENTAL";
  statement.disposition = "FAILED";
  // Both findings give the same reason, one with a detail and one without. Each gets its own line
  // under findings, but the notes explain the reading by OCR once, using the reasons in the
  // detail.
  statement.findings = {
      StatementFinding{.check_id = "acquisition", .reason = "read_by_ocr_text_layer_refused",
                       .detail = "reasons=font_unmapped,glyph_gap"},
      StatementFinding{.check_id = "acquisition", .reason = "read_by_ocr_text_layer_refused", .detail = std::nullopt},
  };
  const CertificateSection section = certificate_section(statement);
  EXPECT_EQ(section.title, "TD BUSINESS CHEQUING ****12, 01/01/2025 - 31/01/2025");
  // The facts are read by position below, so adding or moving one in the section shifts these
  // indexes.
  EXPECT_EQ(section.facts.size(), 10u);
  EXPECT_EQ(section.facts[2], (std::pair<std::string, std::string>{"Currency", "CAD - printed on statement"}));
  EXPECT_EQ(section.facts[6], (std::pair<std::string, std::string>{"Read from", "text layer"}));
  EXPECT_EQ(section.facts[9], (std::pair<std::string, std::string>{"Chain across periods", "NOT_ASSESSED (no reason)"}));
  EXPECT_EQ(section.findings,
            (std::vector<std::string>{"acquisition: read_by_ocr_text_layer_refused (reasons=font_unmapped,glyph_gap)",
                                      "acquisition: read_by_ocr_text_layer_refused"}));
  // Order matters here: support status first, then how the statement was read, then the note that
  // it did not pass. The codes font_unmapped and glyph_gap appear with spaces in the note but
  // unchanged in the findings.
  EXPECT_EQ(section.notes,
            (std::vector<std::string>{
                std::string(EXPERIMENTAL_NOTE),
                "Read by OCR: the text layer was refused (font unmapped, glyph gap). A figure the two OCR readings did "
                "not read the same stops this statement from passing.",
                std::string(MARKED_STATEMENT)}));
}

TEST(CertificateContent, ChainMarkedAndUnsupportedNotes) {
  Statement chained = testing::bank_statement();
  // The first reason has a sentence of its own. The second is an unknown code, so its words are
  // the code with spaces for underscores, and without another statement to name the closing
  // bracket is left out.
  chained.chain_findings = {ChainFinding{.status = "FAIL", .reason = "period_gap", .other_ref = "document_2"},
                            ChainFinding{.status = "FAIL", .reason = "odd_reason", .other_ref = std::nullopt}};
  const std::string words =
      "chain FAIL period_gap - a period between two statements of this account is missing from the run (with "
      "statement document_2); chain FAIL odd_reason - odd reason";
  EXPECT_EQ(chain_text(chained), words);
  const CertificateSection section = certificate_section(chained);
  EXPECT_EQ(section.facts.back(), (std::pair<std::string, std::string>{"Chain findings naming this statement", words}));
  // The statement passed its own checks, so the chain note stands alone and the general note for a
  // marked statement is not added.
  EXPECT_EQ(section.notes.size(), 1u);
  EXPECT_TRUE(section.notes[0].starts_with("This statement's own checks passed, but the chain across periods did not: " +
                                           words + ". Its rows"));

  Statement unsupported = testing::bank_statement();
  unsupported.disposition = "UNSUPPORTED";
  unsupported.detected_institution = "scotiabank";
  EXPECT_EQ(certificate_section(unsupported).notes,
            (std::vector<std::string>{std::string(MARKED_STATEMENT),
                                      "Scotiabank statement: layout not supported yet. Nothing was read or reconciled."}));
  // Without a detected institution the sentence starts at "Layout" instead of naming whose
  // statement it is.
  unsupported.detected_institution = std::nullopt;
  EXPECT_EQ(certificate_section(unsupported).notes.back(), "Layout not supported yet. Nothing was read or reconciled.");
  EXPECT_TRUE(certificate_section(testing::bank_statement()).notes.empty());
}

TEST(CertificateContent, RunNotes) {
  // The two refused inputs cover both fallbacks: a missing source name is replaced by the ref, and
  // a missing reason by "no reason". Refused files are listed last, in the order of the run.
  const cw::Run run{.parser_version = "2.0",
                    .statements = {},
                    .refused = {RefusedInput{.ref = "document_2", .source_name = std::nullopt, .reason = std::nullopt},
                                RefusedInput{.ref = "document_3", .source_name = "c.pdf", .reason = "encrypted"}},
                    .inventory_complete = false};
  EXPECT_EQ(run_notes(run),
            (std::vector<std::string>{"Engine version: 2.0",
                                      "Run inventory incomplete: at least one file or page was not read, so no "
                                      "statement's predecessor can be called absent.",
                                      "File not read: document_2 (no reason)", "File not read: c.pdf (encrypted)"}));
  // A refused file gets a run note but no section, since sections are made from statements.
  EXPECT_TRUE(certificate_sections(run, {}).empty());
}

}  // namespace
}  // namespace cw
