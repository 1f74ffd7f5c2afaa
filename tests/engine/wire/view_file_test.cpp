#include "engine/wire/view_file.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/errors.h"
#include "engine/wire/wire.h"
#include "engine/wire/wire_reader.h"
#include "tests/engine/export/statement_fixture.h"
#include "tests/engine/wire/golden_run.h"

namespace cw {
namespace {

std::string view_text(const Run& run) {
  std::string text;
  write_view(run, [&text](std::string_view piece) { text += piece; });
  return text;
}

// Beside the golden run: texts a line could split at or a writer could mangle, money
// whose trailing zeros are its own, absent dates and balances, flags, chain findings
// and the statement a gap opens after.
cw::Run awkward_run() {
  Statement statement = testing::bank_statement();
  statement.source_name = "relev\xC3\xA9\nmars \"2024\".pdf";
  statement.chain_findings = {{.status = "FAIL", .reason = "period_gap", .other_ref = std::nullopt}};
  statement.predecessor_ref = "document_0.s2";
  statement.rows = {testing::row(0, "2024-03-01", "line one\nline two", "-15.500", "debit"),
                    Row{.index = 1, .page = 2, .date = std::nullopt, .date_text = "31/02", .description = "",
                        .amount = Decimal::from_text("0.00"), .direction = "credit", .balance = std::nullopt,
                        .flags = {"balance_chain", "row_amounts"}}};
  return cw::Run{.parser_version = "1b.0",
             .statements = {statement, testing::bank_statement("document_2")},
             .refused = {{.ref = "document_3", .source_name = std::nullopt, .reason = "not_a_pdf"}},
             .inventory_complete = false};
}

TEST(ViewFile, ReadsBackTheViewItWrote) {
  const cw::Run golden = from_wire(to_wire(wire_test::golden_run(), wire_test::golden_directory(),
                                       wire_test::golden_documents(), bytes_of(wire_test::kGoldenKey)));
  for (const cw::Run& run : {golden, awkward_run(), cw::Run{.parser_version = "1b.0", .inventory_complete = true}}) {
    SCOPED_TRACE(run.statements.size());
    const std::string text = view_text(run);
    const cw::Run read = read_view(text);
    EXPECT_EQ(read, run);
    // Byte for byte too: a decimal keeps its own digits, not only its value.
    EXPECT_EQ(view_text(read), text);
  }
}

TEST(ViewFile, RefusesWhatItDidNotWrite) {
  const std::string text = view_text(awkward_run());
  const std::size_t first_line = text.find('\n') + 1;
  // The format before a view kept the statement a gap opens after: its records would
  // lose the gap, so it is read from the result instead.
  std::string earlier_format = text;
  earlier_format.replace(earlier_format.find("run-view.2"), 10, "run-view.1");
  std::string bad_money = text;
  bad_money.replace(bad_money.find("\"-15.500\""), 9, "\"-15,500\"");
  struct Case {
    const char* why;
    std::string text;
  };
  const Case kCases[] = {
      {"empty", ""},
      {"another format", "[\"cobblewhistle.run-view.0\",\"1b.0\",true,[],0]\n"},
      {"the format before", earlier_format},
      {"a run result instead", "{\"schema\": \"cobblewhistle.run-result.v1\"}\n"},
      {"cut short inside a line", text.substr(0, text.size() - 4)},
      {"a row missing", text.substr(0, text.rfind('\n', text.size() - 2) + 1)},
      {"a line more", text + "[]\n"},
      {"a statement line missing", text.substr(0, first_line)},
      {"money that is no decimal", bad_money},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    EXPECT_THROW(read_view(c.text), InvalidValue);
  }
}

}  // namespace
}  // namespace cw
