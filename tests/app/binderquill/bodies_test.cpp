/*
 * Pins what the books' request bodies and identifiers look like from the outside: which strings
 * the pattern checks match, which JSON texts the body shapes accept, and what an accepted body is
 * turned into. The pattern and shape tests run tables of one-line cases, with values placed on
 * both sides of each limit. Bodies go through checked_body as raw text, and the helper fits turns
 * its InvalidRequest into a plain false the table can compare. The last test looks at the returned
 * JSON instead, since a yes or no cannot show defaults or number types.
 */
#include "app/binderquill/bodies.h"

#include <gtest/gtest.h>

#include <string>

#include "app/binderquill/constants.h"
#include "app/service/http_error.h"

namespace cw::binderquill_test {
namespace {

using namespace binderquill;

// A well-formed run id: fourteen digits, a dash and eight lower-case hex digits. The accepted keys
// below are built on it, so changing its form would turn their expected matches into refusals.
constexpr const char* kRun = "20260314092653-0a1b2c3d";

// Each check must match the value from first to last character. That is why a trailing blank, a
// fifth digit or a seventh row digit is a refusal and not a match on the leading part. A row key
// may carry a statement suffix, as in document_1.s2/17, while a document key may not.
TEST(BooksPatterns, WholeValuesOnly) {
  // A std::string, because the table appends literals with +, which two character pointers do not
  // support.
  const std::string run = kRun;
  const struct Case {
    const char* why;
    // A plain function pointer lets one table drive several checks. The view it receives points
    // into the row's own value, which outlives the call.
    bool (*check)(std::string_view);
    std::string value;
    bool matches;
  } cases[] = {
      {"one digit", is_document_ref, "document_1", true},
      {"four digits with leading zeros", is_document_ref, "document_0007", true},
      {"five digits", is_document_ref, "document_12345", false},
      {"no digit", is_document_ref, "document_", false},
      {"an upper-case first letter", is_document_ref, "Document_1", false},
      {"a trailing blank", is_document_ref, "document_1 ", false},
      {"a digit of another script", is_document_ref, "document_\xd9\xa1", false},
      {"a statement suffix", is_row_key, run + "/document_1.s2/17", true},
      {"a plain statement reference", is_row_key, run + "/document_1/17", true},
      {"a six-digit row index", is_row_key, run + "/document_1/123456", true},
      {"a seven-digit row index", is_row_key, run + "/document_1/1234567", false},
      {"upper-case hex in the run id", is_row_key, "20260314092653-0A1B2C3D/document_1/1", false},
      {"no row index", is_row_key, run + "/document_1", false},
      {"a document key", is_doc_key, run + "/document_3", true},
      {"a statement reference in a document key", is_doc_key, run + "/document_3.s1", false},
      {"twelve hex digits", is_supplier_id, "sp_0123456789ab", true},
      {"eleven hex digits", is_supplier_id, "sp_0123456789a", false},
      {"thirteen hex digits", is_supplier_id, "sp_0123456789abc", false},
      {"an upper-case hex digit", is_supplier_id, "sp_0123456789AB", false},
  };
  for (const Case& c : cases) {
    // Adds the row's description to a failure message; without it a failure would show just true
    // against false, with no hint of the row.
    SCOPED_TRACE(c.why);
    EXPECT_EQ(c.check(c.value), c.matches);
  }
}

TEST(BooksPatterns, MergeSuffixes) {
  // Upper-case .JPG is accepted beside .jpg, so letter case must not decide here.
  for (const char* suffix : {".jpg", ".JPG", ".jpeg", ".png"}) EXPECT_TRUE(is_merge_suffix(suffix)) << suffix;
  // The empty string stands for a file name without a suffix and must be refused like an
  // unsupported one.
  for (const char* suffix : {".jpe", ".heic", ".pdf", ""}) EXPECT_FALSE(is_merge_suffix(suffix)) << suffix;
}

// Tells whether checked_body takes the body. A false does not say why, so a new refused case
// should differ from an accepted one in a single detail; otherwise a typing slip in the JSON could
// pass as the expected refusal.
bool fits(const Shape& shape, const std::string& body) {
  try {
    (void)checked_body(shape, body);
    return true;
  } catch (const InvalidRequest&) {
    // Other exception types are not caught: they fail the test instead of counting as a refusal.
    return false;
  }
}

// Builds a JSON array text from copies of one item, which must already be valid JSON with its own
// quotes: repeated("1", 3) gives [1, 1, 1], and a count of 0 gives [].
std::string repeated(const std::string& item, std::size_t count) {
  std::string list;
  for (std::size_t n = 0; n < count; ++n) list += (n ? ", " : "") + item;
  return "[" + list + "]";
}

TEST(BooksBodies, ShapesAcceptAndRefuse) {
  const std::string run = kRun;
  // The quotes are part of the string, so key and row can be spliced into a body as finished JSON
  // values.
  const std::string key = "\"" + run + "/document_1\"";
  const std::string row = "\"" + run + "/document_1.s1/4\"";
  const std::string match = "{\"row\": " + row + ", \"documents\": [" + key + "]}";
  const struct Case {
    const char* why;
    const Shape& shape;
    // Kept as text, not as a parsed value, so that 5, 5.0 and 5e0 reach the parser as written; the
    // last two are refused although they equal 5.
    std::string body;
    bool fits;
  } cases[] = {
      {"a client id", client_body(), R"({"client_id": "cl_0123456789abcdef"})", true},
      {"a client id in upper case", client_body(), R"({"client_id": "cl_0123456789ABCDEF"})", false},
      {"a supplier body with the document alone", supplier_body(), R"({"document_ref": "document_1"})", true},
      {"page 1 and line 0", supplier_body(), R"({"document_ref": "document_1", "page": 1, "line": 0})", true},
      {"page 10000 and line 100000", supplier_body(), R"({"document_ref": "document_1", "page": 10000, "line": 100000})", true},
      {"page 0", supplier_body(), R"({"document_ref": "document_1", "page": 0})", false},
      {"page 10001", supplier_body(), R"({"document_ref": "document_1", "page": 10001})", false},
      {"line -1", supplier_body(), R"({"document_ref": "document_1", "line": -1})", false},
      {"line 100001", supplier_body(), R"({"document_ref": "document_1", "line": 100001})", false},
      {"page as text", supplier_body(), R"({"document_ref": "document_1", "page": "5"})", false},
      {"page written 5.0", supplier_body(), R"({"document_ref": "document_1", "page": 5.0})", false},
      {"page written 5e0", supplier_body(), R"({"document_ref": "document_1", "page": 5e0})", false},
      {"page true", supplier_body(), R"({"document_ref": "document_1", "page": true})", false},
      {"a name of 1 character", supplier_body(), R"({"document_ref": "document_1", "name": "A"})", true},
      {"a name of 100 characters", supplier_body(),
       R"({"document_ref": "document_1", "name": ")" + std::string(99, 'a') + "é\"}", true},
      {"an empty name", supplier_body(), R"({"document_ref": "document_1", "name": ""})", false},
      {"a name of 101 characters", supplier_body(),
       R"({"document_ref": "document_1", "name": ")" + std::string(101, 'a') + "\"}", false},
      {"a null supplier id", supplier_body(), R"({"document_ref": "document_1", "supplier_id": null})", true},
      {"a supplier id in upper case", supplier_body(), R"({"document_ref": "document_1", "supplier_id": "sp_0123456789AB"})", false},
      {"a duplicate verdict", settle_body(), R"({"document_ref": "document_1", "outcome": "duplicate"})", true},
      {"an outcome of open", settle_body(), R"({"document_ref": "document_1", "outcome": "open"})", false},
      {"no outcome", settle_body(), R"({"document_ref": "document_1"})", false},
      {"200 pages to cut after", split_body(), R"({"document_ref": "document_1", "after_pages": )" + repeated("1", 200) + "}", true},
      {"no pages to cut after", split_body(), R"({"document_ref": "document_1", "after_pages": []})", false},
      {"201 pages to cut after", split_body(), R"({"document_ref": "document_1", "after_pages": )" + repeated("1", 201) + "}", false},
      {"a page to cut after as text", split_body(), R"({"document_ref": "document_1", "after_pages": ["1"]})", false},
      {"2 photos", merge_body(), R"({"document_refs": )" + repeated("\"x\"", 2) + "}", true},
      {"20 photos", merge_body(), R"({"document_refs": )" + repeated("\"x\"", 20) + "}", true},
      {"1 photo", merge_body(), R"({"document_refs": )" + repeated("\"x\"", 1) + "}", false},
      {"21 photos", merge_body(), R"({"document_refs": )" + repeated("\"x\"", 21) + "}", false},
      {"a rule body", rule_body(), R"({"batch_id": ")" + run + R"(", "document_ref": "document_2"})", true},
      {"a batch id of 13 digits", rule_body(), R"({"batch_id": "2026031409265-0a1b2c3d", "document_ref": "document_2"})", false},
      {"receipts expected", matching_settings_body(), R"({"receipts_expected": false})", true},
      {"no setting", matching_settings_body(), R"({})", false},
      {"a setting as text", matching_settings_body(), R"({"receipts_expected": "true"})", false},
      {"another key beside the setting", matching_settings_body(), R"({"receipts_expected": true, "x": 1})", false},
      {"one match", confirm_body(), "{\"matches\": [" + match + "]}", true},
      {"500 matches", confirm_body(), "{\"matches\": " + repeated(match, 500) + "}", true},
      {"no matches", confirm_body(), R"({"matches": []})", false},
      {"501 matches", confirm_body(), "{\"matches\": " + repeated(match, 501) + "}", false},
      {"a match without documents", confirm_body(), "{\"matches\": [{\"row\": " + row + ", \"documents\": []}]}", false},
      {"a match with 8 documents", confirm_body(),
       "{\"matches\": [{\"row\": " + row + ", \"documents\": " + repeated(key, 8) + "}]}", true},
      {"a match with 9 documents", confirm_body(),
       "{\"matches\": [{\"row\": " + row + ", \"documents\": " + repeated(key, 9) + "}]}", false},
      {"a document key with a statement suffix", confirm_body(),
       "{\"matches\": [{\"row\": " + row + ", \"documents\": [\"" + run + "/document_1.s1\"]}]}", false},
      {"one match with an extra key", confirm_body(),
       "{\"matches\": [" + match + ", {\"row\": " + row + ", \"documents\": [" + key + "], \"x\": 1}]}", false},
      {"a reason of 1 character", row_aside_body(), "{\"row\": " + row + ", \"reason\": \"a\"}", true},
      {"a reason of 200 characters", row_aside_body(), "{\"row\": " + row + ", \"reason\": \"" + std::string(200, 'a') + "\"}", true},
      {"an empty reason", row_aside_body(), "{\"row\": " + row + ", \"reason\": \"\"}", false},
      {"a reason of 201 characters", row_aside_body(), "{\"row\": " + row + ", \"reason\": \"" + std::string(201, 'a') + "\"}", false},
      {"an extra key beside valid fields", settle_body(), R"({"document_ref": "document_1", "outcome": "duplicate", "x": 1})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // An EXPECT, so one wrong row does not stop the rest of the table from being checked.
    EXPECT_EQ(fits(c.shape, c.body), c.fits);
  }
}

// Compares dumped text, which also fixes key order and number spelling: page must come back as 3,
// not 3.0. The absent supplier_id, line and name appear as null, with supplier_id ahead of page
// even though the body never mentions it.
TEST(BooksBodies, DefaultsAreFilledInAndIntegersStayIntegers) {
  EXPECT_EQ(checked_body(supplier_body(), R"({"document_ref": "document_1", "page": 3})").dump(),
            R"({"document_ref":"document_1","supplier_id":null,"page":3,"line":null,"name":null})");
}

}  // namespace
}  // namespace cw::binderquill_test
