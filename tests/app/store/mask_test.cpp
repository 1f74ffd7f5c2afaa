/*
 * Small builders make result and batch JSON, mask_result or mask_documents masks it, and the tests
 * compare the output field by field. Expected figures are built by calling digits again, because
 * the tests fix only that zero stays zero and the other digits are permuted. Expected names,
 * descriptions and dates are literals, since they depend on an item's position and not on what was
 * printed. Two further tests feed malformed shapes and expect InvalidValue.
 */
#include "app/store/mask.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/errors.h"

namespace cw {
namespace {

// The process's table, read through digits: entry d is what d becomes.
std::string table() { return digits("0123456789"); }
// Takes a digit from 0 to 9; the index is not checked.
char t(int digit) { return table()[static_cast<std::size_t>(digit)]; }

// Builds a read value with a separate value and raw text, so a test can tell which of the two a
// masked field came from.
Json field(const std::string& value, const std::string& raw_text) {
  return Json{{"value", value}, {"raw_text", raw_text}, {"page_number", 1}, {"boxes", Json::array()}};
}

// The period starts and ends on the same date here, so an end on the 28th in the masked result can
// only come from masking.
Json identity_starting(const std::string& start) {
  return Json{{"account_label_masked", "****42"},
              {"period_start", field(start, start)},
              {"period_end", field(start, start)},
              {"account_key_id", "0123456789ABCDEF"}};
}

// Reduces a masked result to one month per statement, in statement order, with "none" for a null
// identity. It also checks each period on the way, so a caller that compares only months still
// tests the whole dates.
std::vector<std::string> months_of(const Json& masked) {
  std::vector<std::string> months;
  for (const Json& statement : masked["statements"]) {
    if (statement["identity"].is_null()) {
      months.push_back("none");
      continue;
    }
    const std::string start = statement["identity"]["period_start"]["value"];
    EXPECT_EQ(statement["identity"]["period_start"]["raw_text"], start);
    // The first eight characters hold the year, the month and both dashes, so a start of
    // 2026-03-01 would need an end of 2026-03-28. Day 28 exists in each month, February included.
    EXPECT_EQ(statement["identity"]["period_end"]["value"], start.substr(0, 8) + "28");
    months.push_back(start.substr(5, 2));
  }
  return months;
}

// An empty start stands for a statement whose identity is null.
Json statements_starting(const std::vector<std::string>& starts) {
  Json statements = Json::array();
  for (const auto& start : starts) {
    // Both branches must have the same type, hence Json(nullptr) and not a bare nullptr.
    statements.push_back(Json{{"identity", start.empty() ? Json(nullptr) : identity_starting(start)}});
  }
  return Json{{"statements", statements}};
}

// Sorting the nine entries after zero and comparing them with 1 to 9 proves that no digit is lost
// or doubled, so two different figures cannot become the same one.
TEST(MaskDigits, TableKeepsZeroAndPermutesTheRest) {
  const std::string drawn = table();
  ASSERT_EQ(drawn.size(), 10u);
  EXPECT_EQ(drawn[0], '0');
  std::string rest = drawn.substr(1);
  std::sort(rest.begin(), rest.end());
  EXPECT_EQ(rest, "123456789");
}

TEST(MaskDigits, OnlyDigitsChange) {
  EXPECT_EQ(digits(""), "");
  // Sign, point and zeros survive, so a zero amount still reads as zero after masking.
  EXPECT_EQ(digits("-0.00"), "-0.00");
  EXPECT_EQ(digits("abc"), "abc");
  const std::string expected_grouped{t(1), ',', t(2), t(3), t(4), '.', t(5), '0', ' ', 'C', 'R'};
  EXPECT_EQ(digits("1,234.50 CR"), expected_grouped);
  // An Arabic-Indic three becomes the ASCII digit the table gives 3.
  const std::string expected_arabic{'x', t(3), 'y'};
  // The digit is two bytes in UTF-8 and comes out as one, so the output can be shorter than the
  // input. The y ends the hex escape because it is not a hex digit.
  EXPECT_EQ(digits("x\xD9\xA3y"), expected_arabic);
  // A second call must give the same text: the table does not change between calls.
  EXPECT_EQ(digits("250.00"), digits("250.00"));
}

TEST(MaskNames, PaddedToTwoDigits) {
  EXPECT_EQ(masked_name(1), "statement-01.pdf");
  EXPECT_EQ(masked_name(3, ".csv"), "statement-03.csv");
  EXPECT_EQ(masked_name(100), "statement-100.pdf");
}

TEST(MaskResult, RowsGetSyntheticDescriptionsDatesAndSubstitutedMoney) {
  Json rows = Json::array();
  // Twenty-nine identical rows, so differences between masked rows come from position alone, and
  // position 28 is the first to run past a 28-day cycle.
  for (int position = 0; position < 29; ++position) {
    rows.push_back(Json{{"row_index", position},
                        {"txn_date", field("2024-01-15", "Jan 15")},
                        {"description", field("ACME PAYROLL 4471", "ACME PAYROLL 4471")},
                        {"amount", field("250.00", "$250.00")},
                        {"direction", "debit"},
                        {"running_balance", nullptr}});
  }
  const Json masked = mask_result(Json{{"statements", Json::array({Json{{"identity", nullptr}, {"rows", rows}}})}});
  // The number in a description is 1000 plus 37 times the position: position 9 gives 1000 + 333 =
  // 1333. The day is the position modulo 28, plus one, so 27 gives the 28th and 28 returns to the
  // 1st. The words repeat after ten positions, as 0 and 10 show.
  struct Case {
    int position;
    const char* description;
    const char* date;
  };
  // The synthetic values by position, as the masked-mode table lists them.
  constexpr Case kCases[] = {
      {0, "E-TRANSFER 1000", "2026-03-01"},  {1, "POS PURCHASE 1037", "2026-03-02"},
      {2, "SERVICE FEE 1074", "2026-03-03"}, {9, "CARD PAYMENT 1333", "2026-03-10"},
      {10, "E-TRANSFER 1370", "2026-03-11"}, {27, "CHEQUE 1999", "2026-03-28"},
      {28, "INTEREST 2036", "2026-03-01"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.position);
    const Json& row = masked["statements"][0]["rows"][c.position];
    EXPECT_EQ(row["description"]["value"], c.description);
    // The value carries the synthetic text as it is, while the raw text has its digits
    // substituted; the dates below are the same in both.
    EXPECT_EQ(row["description"]["raw_text"], digits(c.description));
    EXPECT_EQ(row["txn_date"]["value"], c.date);
    EXPECT_EQ(row["txn_date"]["raw_text"], c.date);
    // If the table turned 2 into 5, 5 into 7 and 7 into 1, the value would be 570.00 and the raw
    // text 710.00.
    EXPECT_EQ(row["amount"]["value"], digits("250.00"));
    // The currency sign is gone: the raw text is the masked value substituted again.
    EXPECT_EQ(row["amount"]["raw_text"], digits(digits("250.00")));
    EXPECT_EQ(row["amount"]["boxes"], Json::array());
    EXPECT_EQ(row["direction"], "debit");
    EXPECT_TRUE(row["running_balance"].is_null());
  }
  // The input statement has no content_digest, so masking adds the field itself.
  EXPECT_EQ(masked["statements"][0]["content_digest"], "0000000000000000");
  EXPECT_TRUE(masked["statements"][0]["identity"].is_null());
}

// A statement's month is one plus the number of statements that sort before it, wrapping after
// twelve.
TEST(MaskResult, PeriodsFollowTheRankOfTheirStart) {
  struct Case {
    const char* why;
    std::vector<std::string> starts;  // empty: no identity
    std::vector<std::string> months;
  };
  // In the second case both January starts have nothing before them and get 01, while the third
  // has two before it and gets 03. In the wrapping case the last start has twelve before it, and
  // 12 modulo 12 plus one is 1.
  const Case kCases[] = {
      {"ranked by date, whatever the order", {"2024-03-01", "2024-01-01", "2024-02-01"}, {"03", "01", "02"}},
      {"a shared start shares a month and the next skips one",
       {"2024-01-01", "2024-01-01", "2024-02-01"},
       {"01", "01", "03"}},
      {"a statement without identity sorts first", {"2024-05-01", "", "2024-06-01"}, {"02", "none", "03"}},
      {"the thirteenth start wraps to January",
       {"2024-01-01", "2024-02-01", "2024-03-01", "2024-04-01", "2024-05-01", "2024-06-01", "2024-07-01", "2024-08-01",
        "2024-09-01", "2024-10-01", "2024-11-01", "2024-12-01", "2025-01-01"},
       {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "01"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    const Json masked = mask_result(statements_starting(c.starts));
    EXPECT_EQ(months_of(masked), c.months);
    for (const Json& statement : masked["statements"]) {
      EXPECT_EQ(statement["content_digest"], "0000000000000000");
      if (!statement["identity"].is_null()) {
        // The label loses its last digits, but the key id passes through unchanged.
        EXPECT_EQ(statement["identity"]["account_label_masked"], "****00");
        EXPECT_EQ(statement["identity"]["account_key_id"], "0123456789ABCDEF");
      }
    }
  }
}

TEST(MaskResult, ChecksTotalsControlsAndFindings) {
  // The detail mixes key=value pairs with a bare word, and delta is null, so one check covers
  // substituted, kept and absent parts.
  const Json check{{"check_id", "counts"},
                   {"status", "FAIL"},
                   {"printed", "12.50"},
                   {"computed", "-3.00"},
                   {"delta", nullptr},
                   {"detail", "count=12;page=3;note"},
                   {"comparisons", Json::array({Json{{"control_id", "printed_debit_count"},
                                                     {"printed", "7"},
                                                     {"compared", "8"},
                                                     {"difference", nullptr},
                                                     {"basis", "rows_read"}}})}};
  const Json statement{
      {"identity", nullptr},
      {"controls", Json::array({Json{{"control_id", "closing_balance"}, {"value", field("1,234.56", "1,234.56")}},
                                Json{{"control_id", "opening_balance"}, {"value", nullptr}}})},
      {"row_totals", Json{{"debit", Json{{"count", "12"}, {"amount", "99.10"}}}, {"credit", nullptr}}},
      {"checks", Json::array({check})},
      {"integrity", Json{{"checks", Json::array({Json{{"check_id", "plain"}, {"detail", "no pairs 42"}}})},
                         {"unaccounted_token_count", 4}}},
      {"findings", Json::array({Json{{"check_id", "chain"}, {"reason", "gap"}, {"detail", "from=2024-01-31"}}})},
  };
  const Json result{
      {"statements", Json::array({statement})},
      {"inputs", Json::array({Json{{"display_name", "Client Bank.csv"},
                                   {"extraction", Json{{"findings", Json::array({Json{{"detail", "p=1"}}})}}}},
                              Json{{"document_ref", "document_2"}}})},
      {"findings", Json::array({Json{{"check_id", "inventory"}, {"reason", "missing"}, {"detail", "page=2"}}})},
      {"parser_version", "1.2.3"},
  };
  // A copy taken before the call shows that mask_result works on its own data and leaves its
  // argument alone; the extraction check below reads it too.
  const Json before = result;
  const Json masked = mask_result(result);
  EXPECT_EQ(result, before);

  const Json& s = masked["statements"][0];
  EXPECT_EQ(s["controls"][0]["value"]["value"], digits("1,234.56"));
  EXPECT_TRUE(s["controls"][1]["value"].is_null());
  // The row count stays as printed and only the amount is substituted. The extra parentheses are
  // needed because braces do not shield commas from the macro.
  EXPECT_EQ(s["row_totals"]["debit"], (Json{{"count", "12"}, {"amount", digits("99.10")}}));
  EXPECT_TRUE(s["row_totals"]["credit"].is_null());
  const Json& c = s["checks"][0];
  EXPECT_EQ(c["printed"], digits("12.50"));
  EXPECT_EQ(c["computed"], digits("-3.00"));
  EXPECT_TRUE(c["delta"].is_null());
  // Digits change inside key=value pairs, and the separators and the bare word stay.
  EXPECT_EQ(c["detail"], std::string("count=") + t(1) + t(2) + ";page=" + t(3) + ";note");
  // A count printed in a comparison is substituted, unlike the count in row_totals.
  EXPECT_EQ(c["comparisons"][0]["printed"], std::string(1, t(7)));
  EXPECT_EQ(c["comparisons"][0]["compared"], std::string(1, t(8)));
  EXPECT_EQ(c["comparisons"][0]["control_id"], "printed_debit_count");
  // Without an equals sign the detail is not treated as pairs, so its 42 stays.
  EXPECT_EQ(s["integrity"]["checks"][0]["detail"], "no pairs 42");
  // A finding's detail is dropped whole, while a check's detail is kept with new digits.
  EXPECT_EQ(s["findings"][0], (Json{{"check_id", "chain"}, {"reason", "gap"}, {"detail", nullptr}}));
  EXPECT_EQ(masked["inputs"][0]["display_name"], "statement-01.pdf");
  // The second input has no display_name, yet it gets one from its place, counted from one. The
  // first loses its .csv: inputs take the default extension here.
  EXPECT_EQ(masked["inputs"][1]["display_name"], "statement-02.pdf");
  // The finding inside extraction keeps its detail, unlike findings of a statement or of the
  // result.
  EXPECT_EQ(masked["inputs"][0]["extraction"], before["inputs"][0]["extraction"]);
  EXPECT_EQ(masked["findings"][0], (Json{{"check_id", "inventory"}, {"reason", "missing"}, {"detail", nullptr}}));
  EXPECT_EQ(masked["parser_version"], "1.2.3");
}

// The same figure sits under different keys in two separate calls, so equality holds only if the
// substitution depends on neither the field nor the call.
TEST(MaskResult, EqualFiguresStayEqualAcrossResults) {
  const Json one{{"statements", Json::array({Json{{"checks", Json::array({Json{{"printed", "406.17"}}})}}})}};
  const Json two{{"statements", Json::array({Json{{"checks", Json::array({Json{{"computed", "406.17"}}})}}})}};
  EXPECT_EQ(mask_result(one)["statements"][0]["checks"][0]["printed"],
            mask_result(two)["statements"][0]["checks"][0]["computed"]);
}

// In order: statements as a string, inputs as an object, a period start without a value, a row
// total without an amount, and an amount that is a number instead of text. Each must throw, so
// that no partly masked result is returned.
TEST(MaskResult, ShapesItCannotMaskAreErrors) {
  const Json kBroken[] = {
      Json{{"statements", "not a list"}},
      Json{{"inputs", Json{{"display_name", "a.pdf"}}}},
      Json{{"statements", Json::array({Json{{"identity", Json{{"period_start", Json{{"raw_text", "x"}}},
                                                              {"period_end", field("a", "a")}}}}})}},
      Json{{"statements", Json::array({Json{{"row_totals", Json{{"debit", Json{{"count", "1"}}}}}}})}},
      Json{{"statements", Json::array({Json{{"row_totals", Json{{"debit", Json{{"amount", 12}}}}}}})}},
  };
  for (const Json& broken : kBroken) {
    SCOPED_TRACE(broken.dump());
    EXPECT_THROW(mask_result(broken), InvalidValue);
  }
}


// Page, line, source and confirmed are fixed, so a test can check that masking leaves the
// evidence's place as it was.
Json read_value(const std::string& name, const std::string& value, const std::string& raw, bool money = false) {
  return Json{{"name", name},
              {"value", value},
              {"money", money},
              {"evidence", Json{{"page", 1}, {"line", 4}, {"raw_text", raw}, {"source", "text"}, {"confirmed", true}}}};
}

// One invoice as a batch's result route serves it, with the supplier service's view.
Json invoice_batch() {
  // Order matters: a value's index picks its synthetic text and date, so inserting one shifts the
  // expectations of those after it.
  const Json values = Json::array({
      read_value("document_class", "invoice", "INVOICE"),
      read_value("total", "1047.69", "$1,047.69", true),
      read_value("gst", "0.00", "0.00", true),
      read_value("date", "2024-03-14", "Invoice Date: March 14, 2024"),
      read_value("date_basis", "labelled", "Invoice Date: March 14, 2024"),
      read_value("invoice_number", "INV-20417", "Invoice No: INV-20417"),
      read_value("registration_number", "123456782RT0001", "123456782 RT0001"),
      read_value("payment_terms", "Terms: Net 30 Westbrook", "Terms: Net 30 Westbrook"),
      read_value("payee", "Dana Whitfield", "Pay to Dana Whitfield"),
  });
  const Json check{{"check_id", "invoice.arithmetic"}, {"status", "PASS"},    {"reason", nullptr},
                   {"printed", "1047.69"},               {"computed", "1047.69"}, {"delta", "0.00"},
                   {"detail", "basis=label;taxes=gst"}};
  const Json record{{"index", 0},
                    {"page", 1},
                    {"values", values},
                    {"checks", Json::array({check})},
                    {"derived", Json::array({Json{{"name", "sections_sum"},
                                                  {"value", "997.80"},
                                                  {"formula", "section_subtotal_1 + section_subtotal_2"},
                                                  {"inputs", Json::array({"section_subtotal_1", "section_subtotal_2"})}}})},
                    {"flags", Json::array({"not_a_cost"})},
                    {"duplicates", Json::array()}};
  const Json supplier{{"id", "sup_1"},
                      {"name", "Westbrook Timber Supply Ltd."},
                      {"registration", "123456782RT0001"},
                      {"basis", "registration_number"},
                      {"line", Json{{"page", 1}, {"line", 1}, {"text", "Westbrook Timber Supply Ltd."}}},
                      {"candidates", Json::array({Json{{"id", "sup_2"}, {"name", "Westbrook Lumber"}}})},
                      {"notes", Json::array()},
                      {"has_rule", true}};
  // The why sentence repeats the supplier's name, so masking the name field alone would still
  // leave it readable.
  const Json suggestion{{"supplier_id", "sup_1"},
                        {"head", "Materials"},
                        {"vendor", "Westbrook Timber"},
                        {"why", "supplier rule for Westbrook Timber Supply Ltd. (identified by registration number)"}};
  const Json invoice{{"document_ref", "document_1"},
                     {"name", "Westbrook March.PDF"},
                     {"kind", "invoice"},
                     {"disposition", "PASS"},
                     {"reason", nullptr},
                     {"records", Json::array({record})},
                     {"checks", Json::array()},
                     {"findings", Json::array({"statement_of_account"})},
                     {"head_lines", Json::array({Json{{"page", 1}, {"line", 0}, {"text", "INVOICE"}, {"confirmed", true}},
                                                 Json{{"page", 1},
                                                      {"line", 1},
                                                      {"text", "Westbrook Timber Supply Ltd. Invoice No: INV-20417"},
                                                      {"confirmed", false}}})},
                     {"books", Json{{"supplier", supplier}, {"suggestion", suggestion}, {"credit_note", false}}}};
  // This document has a null name and lacks checks, head lines and books, so masking must accept
  // their absence.
  const Json unread{{"document_ref", "document_2"}, {"name", nullptr},      {"kind", "invoice"},
                    {"disposition", "UNREADABLE"},  {"reason", "engine_error"}, {"records", Json::array()}};
  return Json{{"schema", "cobblewhistle.documents.v1"}, {"documents", Json::array({invoice, unread})}};
}

TEST(MaskDocuments, NamesHeadLinesValuesAndFiguresAreMaskedAndTheVerdictsStay) {
  const Json batch = invoice_batch();
  const Json masked = mask_documents(batch);
  // Searching the whole serialized batch finds a name left in any field, even one not checked
  // below. Only words are searched for, since the table may map a digit to itself.
  EXPECT_EQ(masked.dump().find("Westbrook"), std::string::npos);
  EXPECT_EQ(masked.dump().find("Whitfield"), std::string::npos);
  EXPECT_EQ(masked.dump().find("March"), std::string::npos);
  // The batch is built anew for the comparison, so a change made to the argument would show.
  EXPECT_EQ(batch, invoice_batch());

  const Json& invoice = masked["documents"][0];
  // The document keeps its extension, capitals included, whereas the inputs of a result ended in
  // .pdf.
  EXPECT_EQ(invoice["name"], "statement-01.PDF");
  EXPECT_TRUE(masked["documents"][1]["name"].is_null());
  EXPECT_EQ(masked["documents"][1]["disposition"], "UNREADABLE");
  EXPECT_EQ(masked["documents"][1]["reason"], "engine_error");
  // Head lines take their synthetic text from their index in the list, as rows do, but with plain
  // digits.
  EXPECT_EQ(invoice["head_lines"][0]["text"], "E-TRANSFER 1000");
  EXPECT_EQ(invoice["head_lines"][1]["text"], "POS PURCHASE 1037");
  EXPECT_EQ(invoice["head_lines"][1]["confirmed"], false);

  // The kind of value decides the masking. A system word keeps its value, a figure or number has
  // its digits substituted, a date becomes the synthetic date of its index, and printed words
  // become the synthetic text. The date at index 3 gives 2026-03-04, and the terms at index 7 give
  // 1000 + 259 = 1259. The raw text is built from the masked result, so printed labels such as
  // "Invoice No:" disappear.
  struct Case {
    const char* name;
    std::string value;
    std::string raw_text;
  };
  // By position in the record: the synthetic text and date of that position.
  const Case kCases[] = {
      {"document_class", "invoice", digits("E-TRANSFER 1000")},       // the system's own word
      {"total", digits("1047.69"), digits(digits("1047.69"))},      // a figure, digit by digit
      {"gst", "0.00", "0.00"},                                      // zero stays zero
      {"date", "2026-03-04", "2026-03-04"},                         // a date
      {"date_basis", "labelled", digits("PAYROLL 1148")},      // the system's own word
      {"invoice_number", digits("INV-20417"), digits(digits("INV-20417"))},
      {"registration_number", digits("123456782RT0001"), digits(digits("123456782RT0001"))},
      {"payment_terms", "CHEQUE 1259", digits("CHEQUE 1259")},    // printed words
      {"payee", "INTEREST 1296", digits("INTEREST 1296")},
  };
  const Json& values = invoice["records"][0]["values"];
  // Asserting here stops the test before the loop could index past the end of kCases.
  ASSERT_EQ(values.size(), std::size(kCases));
  for (std::size_t i = 0; i < values.size(); ++i) {
    SCOPED_TRACE(kCases[i].name);
    EXPECT_EQ(values[i]["name"], kCases[i].name);
    EXPECT_EQ(values[i]["value"], kCases[i].value);
    EXPECT_EQ(values[i]["evidence"]["raw_text"], kCases[i].raw_text);
    EXPECT_EQ(values[i]["money"], batch["documents"][0]["records"][0]["values"][i]["money"]);
    EXPECT_EQ(values[i]["evidence"]["line"], 4);
  }
  const Json& check = invoice["records"][0]["checks"][0];
  EXPECT_EQ(check["status"], "PASS");
  EXPECT_EQ(check["printed"], digits("1047.69"));
  // Printed and computed were equal before masking and must stay so, or the PASS beside them would
  // contradict the figures shown.
  EXPECT_EQ(check["printed"], check["computed"]);
  EXPECT_EQ(check["delta"], "0.00");
  EXPECT_EQ(check["detail"], "basis=label;taxes=gst");
  EXPECT_EQ(invoice["records"][0]["derived"][0]["value"], digits("997.80"));
  // The formula keeps the digits in its section names, which would otherwise no longer match the
  // listed inputs.
  EXPECT_EQ(invoice["records"][0]["derived"][0]["formula"], "section_subtotal_1 + section_subtotal_2");
  EXPECT_EQ(invoice["records"][0]["flags"], Json::array({"not_a_cost"}));
  EXPECT_EQ(invoice["findings"], Json::array({"statement_of_account"}));
  EXPECT_EQ(invoice["disposition"], "PASS");

  const Json& supplier = invoice["books"]["supplier"];
  EXPECT_EQ(supplier["id"], "sup_1");
  EXPECT_EQ(supplier["basis"], "registration_number");
  // The name, registration and line are set to null instead of being replaced, while the id and
  // basis stay, so the supplier can still be referred to.
  EXPECT_TRUE(supplier["name"].is_null());
  EXPECT_TRUE(supplier["registration"].is_null());
  EXPECT_TRUE(supplier["line"].is_null());
  EXPECT_EQ(supplier["candidates"][0], (Json{{"id", "sup_2"}, {"name", nullptr}}));
  EXPECT_EQ(invoice["books"]["suggestion"]["head"], "Materials");
  EXPECT_TRUE(invoice["books"]["suggestion"]["vendor"].is_null());
  EXPECT_TRUE(invoice["books"]["suggestion"]["why"].is_null());
}

// The line a file refused as several could not read as its own, and the line a person
// answered, are printed words: shown as a synthetic text's.
TEST(MaskDocuments, TheLineNotReadAsTheDocumentsOwnIsMasked) {
  // Both lines carry digits in page and line, which must come through unchanged while the text is
  // replaced.
  const Json line{{"page", 2}, {"line", 0}, {"text", "The Cash Store"}, {"confirmed", true}};
  const Json further{{"page", 3}, {"line", 4}, {"text", "VISA 26.25"}, {"confirmed", true}};
  Json refused{{"document_ref", "document_1"},
               {"foreign_line", line},
               {"further_causes", Json::array({Json{{"line", further}, {"cause", "paid_again"}}})},
               {"foreign_words",
                "Page 2 prints a line that is not this invoice's: \u201cThe Cash Store\u201d. Page 3 prints money paid "
                "after this invoice's total was paid: \u201cVISA 26.25\u201d."}};
  Json answered{{"document_ref", "document_2"},
                {"books", {{"one_document", {{"by", "local"}, {"at", "t"}, {"line", line}}}}}};
  // The inner braces hold two objects, not a key and a value, so they build an array of documents.
  const Json masked = mask_documents(Json{{"documents", {refused, answered}}});
  EXPECT_EQ(masked.dump().find("Cash Store"), std::string::npos);
  EXPECT_EQ(masked["documents"][0]["foreign_line"],
            (Json{{"page", 2}, {"line", 0}, {"text", "E-TRANSFER 1000"}, {"confirmed", true}}));
  EXPECT_EQ(masked.dump().find("VISA 26.25"), std::string::npos);
  // Each of these lines is masked on its own as index 0, so different printed texts all become
  // E-TRANSFER 1000.
  EXPECT_EQ(masked["documents"][0]["further_causes"][0]["line"]["text"], "E-TRANSFER 1000");
  // Only the words between the curly quotes change. The sentence around them and its page numbers
  // stay, so the reader can still find the place.
  EXPECT_EQ(masked["documents"][0]["foreign_words"],
            "Page 2 prints a line that is not this invoice's: \u201cE-TRANSFER 1000\u201d. Page 3 prints money paid "
            "after this invoice's total was paid: \u201cE-TRANSFER 1000\u201d.");
  EXPECT_EQ(masked["documents"][1]["books"]["one_document"]["line"]["text"], "E-TRANSFER 1000");
  EXPECT_EQ(masked["documents"][1]["books"]["one_document"]["by"], "local");
}

// The documents a duplicate flag names are named by their place in their own batch, never
// by a masked file name ("statement-01.pdf" on the row of "statement-01.pdf" would read as
// itself), and their totals are figures; their batch's date stays.
TEST(MaskDocuments, TheDocumentsADuplicateNamesAreMaskedByTheirPlace) {
  // One partner has a name and a total and the other has null for both, so the test covers
  // replacement as well as values that are already absent.
  const Json partners = Json::array({Json{{"key", "b2/document_7"}, {"name", "Westbrook March.PDF"}, {"place", 7},
                                          {"batch_date", "2027-01-02"}, {"total", "1047.69"}},
                                     Json{{"key", "b3/document_1"}, {"name", nullptr}, {"place", 1},
                                          {"batch_date", "2026-12-30"}, {"total", nullptr}}});
  const Json masked =
      mask_documents(Json{{"documents", {Json{{"document_ref", "document_1"}, {"duplicate_partners", partners}}}}});
  const Json& named = masked["documents"][0]["duplicate_partners"];
  EXPECT_EQ(masked.dump().find("Westbrook"), std::string::npos);
  EXPECT_TRUE(named[0]["name"].is_null());
  // With the name gone, the place and the key still identify the partner, so neither may be
  // altered.
  EXPECT_EQ(named[0]["place"], 7);
  EXPECT_EQ(named[0]["total"], digits("1047.69"));
  EXPECT_EQ(named[0]["batch_date"], "2027-01-02");
  EXPECT_EQ(named[0]["key"], "b2/document_7");
  EXPECT_TRUE(named[1]["name"].is_null());
  EXPECT_TRUE(named[1]["total"].is_null());
}

// In order: a bare array instead of an object, documents as a string, a document that is a string,
// a value that is a number, and a duplicate partner given as a key instead of an object.
TEST(MaskDocuments, ShapesItCannotMaskAreErrors) {
  const Json kBroken[] = {
      Json::array(),
      Json{{"documents", "not a list"}},
      Json{{"documents", Json::array({"not a document"})}},
      Json{{"documents", Json::array({Json{{"records", Json::array({Json{{"values", Json::array({7})}}})}}})}},
      Json{{"documents", Json::array({Json{{"duplicate_partners", Json::array({"b2/document_7"})}}})}},
  };
  for (const Json& broken : kBroken) {
    SCOPED_TRACE(broken.dump());
    EXPECT_THROW(mask_documents(broken), InvalidValue);
  }
}

}  // namespace
}  // namespace cw
