/*
 * Compares the JSON written for a run result with a stored golden file, with the text of the wire
 * object's tree and with the schema. The golden helpers supply the reference input, and tree_text
 * gives the text that both to_json and the piecewise write_json have to equal byte for byte.
 * validate_with_python passes a text to a separate Python process, so validity and layout are also
 * judged by code outside the engine. The later tests build small results by hand to pin how
 * documents are paired with inputs, how figures are rounded and where null is written.
 */
#include "engine/wire/wire.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/atomic_file.h"
#include "engine/core/errors.h"
#include "tests/engine/wire/golden_run.h"

namespace cw {
namespace {

using namespace wire_test;

const std::filesystem::path kGoldenPath = std::filesystem::path(CW_WIRE_TEST_DIR) / "golden" / "result.json";

Bytes golden_key() { return bytes_of(kGoldenKey); }

// The run is passed as a temporary, so this takes the route for a result handed over, while a call
// with a named const result takes the one that must leave its argument alone.
std::string golden_text() { return to_json(golden_run(), golden_directory(), golden_documents(), golden_key()); }

// Validates with Debian's python3-jsonschema (installed by scripts/install-deps.sh)
// and checks Python's own json.dumps gives the same bytes. Returns the tool's output.
std::string validate_with_python(const std::string& text, int& exit_code) {
  // The random part keeps test processes that run at the same time from overwriting each other's
  // files.
  const std::filesystem::path instance =
      std::filesystem::temp_directory_path() / ("wire_instance_" + random_hex(6) + ".json");
  // The stream is a temporary that is destroyed at the end of this statement, which flushes and
  // closes the file before Python opens it. A named stream would still hold text in its buffer
  // when the command runs.
  std::ofstream(instance, std::ios::binary) << text;
  const std::string script =
      "import json, sys, jsonschema\n"
      "schema = json.load(open(sys.argv[1], encoding='utf-8'))\n"
      "jsonschema.Draft202012Validator.check_schema(schema)\n"
      "text = open(sys.argv[2], encoding='utf-8').read()\n"
      "value = json.loads(text)\n"
      "jsonschema.Draft202012Validator(schema).validate(value)\n"
      "assert json.dumps(value, indent=1, ensure_ascii=False) == text, 'python writes other bytes'\n"
      "print('valid')\n";
  const std::filesystem::path script_path = instance.string() + ".py";
  std::ofstream(script_path, std::ios::binary) << script;
  // Isolated, so a file in the temporary folder named like a module the script imports
  // is not imported in its place (the script's own folder leads Python's search path).
  const std::string command =
      "/usr/bin/python3 -I '" + script_path.string() + "' '" + std::string(CW_SCHEMA_FILE) + "' '" + instance.string() + "' 2>&1";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[512];
  while (pipe != nullptr && std::fgets(buffer, sizeof(buffer), pipe) != nullptr) output += buffer;
  // pclose gives the wait status, not the plain exit code: a script that ends with 1 shows up as
  // 256 on Linux. Callers may therefore compare the value with zero but not with a particular
  // code. A pipe that could not be opened gives -1, which also counts as failure.
  exit_code = pipe != nullptr ? pclose(pipe) : -1;
  // pclose has waited for Python to end, so neither file is still being read when it is removed.
  std::filesystem::remove(instance);
  std::filesystem::remove(script_path);
  return output;
}

TEST(RunResultWireTest, GoldenRunMatchesByteForByte) {
  const std::string expected = read_file(kGoldenPath);
  // A result handed over is given back while its wire is made: the same bytes.
  EXPECT_EQ(golden_text(), expected);
  // Being const, this result cannot be moved from. The comparison with a fresh golden run
  // afterwards shows that writing it left it unchanged.
  const RunResult kept = golden_run();
  EXPECT_EQ(to_json(kept, golden_directory(), golden_documents(), golden_key()), expected);
  EXPECT_EQ(kept, golden_run());
}

// The text the wire object's tree gives when written whole: what the stream must match.
std::string tree_text(const RunResult& result, std::span<const InputDocument> inputs,
                      const std::optional<Bytes>& key) {
  return dumps(to_wire(result, golden_directory(), inputs, key), JsonStyle{.indent = 1, .ensure_ascii = false});
}

TEST(RunResultWireTest, StreamWritesTheTreesBytes) {
  RunResult no_rows = golden_run();
  // The statements stay and lose their rows, which tests an empty list inside a statement. The
  // next variant drops the statements themselves but keeps the inputs.
  for (StatementResult& statement : no_rows.statements) statement.rows.clear();
  RunResult refused_only = golden_run();
  refused_only.statements.clear();
  std::vector<InputDocument> surplus = golden_documents();
  surplus.push_back(InputDocument::make({.path = "/in/extra.pdf", .display_name = "extra"}));
  struct Case {
    const char* name;
    RunResult result;
    std::vector<InputDocument> inputs;
    std::optional<Bytes> key;
  };
  const Case cases[] = {
      {"keyed", golden_run(), golden_documents(), golden_key()},
      // No key: every account id null; no documents: names and assertions null.
      {"no key", golden_run(), golden_documents(), std::nullopt},
      {"no documents", golden_run(), {}, golden_key()},
      {"surplus documents", golden_run(), surplus, golden_key()},
      // Empty row lists close as "[]" where rows were.
      {"no rows", no_rows, golden_documents(), golden_key()},
      {"no statements", refused_only, golden_documents(), golden_key()},
      {"empty", RunResult{}, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string expected = tree_text(c.result, c.inputs, c.key);
    EXPECT_EQ(to_json(c.result, golden_directory(), c.inputs, c.key), expected);
    // write_json takes the result over, and the case is const, so it gets a copy of its own. The
    // pieces arrive as views and are appended at once, so nothing depends on how long their text
    // lives.
    RunResult handed = c.result;
    std::string streamed;
    write_json(std::move(handed), golden_directory(), [&streamed](std::string_view piece) { streamed += piece; },
               c.inputs, c.key);
    EXPECT_EQ(streamed, expected);
  }
}

TEST(RunResultWireTest, GoldenTextValidatesAgainstSchemaAndRoundTrips) {
  const std::string text = read_file(kGoldenPath);
  int exit_code = 0;
  const std::string output = validate_with_python(text, exit_code);
  EXPECT_EQ(exit_code, 0) << output << "(run scripts/install-deps.sh for python3-jsonschema)";
  // Error output is merged into this text, so a mere warning from Python fails the test as well,
  // even with exit code 0.
  EXPECT_EQ(output, "valid\n");

  JsonStyle style;
  style.indent = 1;
  style.ensure_ascii = false;
  // Parsing and writing again gives the same bytes only if the parser keeps the order of the keys
  // and the spelling of the values.
  EXPECT_EQ(dumps(parse_json(text), style), text);
}

TEST(RunResultWireTest, SchemaRejectsAFigureWrittenAsANumber) {
  std::string text = read_file(kGoldenPath);
  const std::string figure = "\"amount\": \"15.50\"";
  // Stops here if the golden file no longer holds this figure, since replace would throw when
  // given npos as its position.
  ASSERT_NE(text.find(figure), std::string::npos);
  // The text is still well-formed JSON and 15.5 equals the old figure, so what remains to be
  // refused is its type: a number where the schema wants a string.
  text.replace(text.find(figure), figure.size(), "\"amount\": 15.5");
  int exit_code = 0;
  const std::string output = validate_with_python(text, exit_code);
  EXPECT_NE(exit_code, 0);
  // The exit code would also be non-zero if the Python module were not installed. Looking for the
  // error's name shows that the schema was what refused the text.
  EXPECT_NE(output.find("ValidationError"), std::string::npos) << output;
}

TEST(RunResultWireTest, NoLabelTokenTextOrKeyReachesTheWire) {
  const std::string text = golden_text();
  // The first three entries are one number in full, its opening part and its bare digits, so a
  // shortened or reformatted copy is caught too.
  for (const char* secret : {"12-345 67", "12-345", "1234567", "secret-token-text", "tok-hidden", "hidden_field_name",
                             "hidden_document_ref", "hidden_digest", "hidden-consumed", "t-77", "w-11", "cell-2",
                             kGoldenKey, "/in/a.pdf"}) {
    SCOPED_TRACE(secret);
    EXPECT_EQ(text.find(secret), std::string::npos);
  }
  // Only the keyed id changes with the key.
  const std::string without_key = to_json(golden_run(), golden_directory(), golden_documents());
  EXPECT_EQ(without_key.find("A0E64AF71F9CD3FB"), std::string::npos);
  EXPECT_NE(without_key.find("\"account_key_id\": null"), std::string::npos);
}

TEST(RunResultWireTest, EmptyRunIsSevenLines) {
  // Pins what a default result gives: empty lists are written as "[]" on their own key's line, and
  // the inventory counts as complete when there is nothing in it.
  EXPECT_EQ(to_json(RunResult{}, WireDirectory{}),
            "{\n \"schema\": \"cobblewhistle.run-result.v1\",\n \"parser_version\": \"1b.0\",\n \"inputs\": [],\n"
            " \"statements\": [],\n \"chains\": [],\n \"findings\": [],\n \"inventory_complete\": true\n}");
}

TEST(RunResultWireTest, InputsPairWithDocumentsByPosition) {
  // Two accepted inputs meet first one document and then three. With one, the second input has no
  // partner and gets nulls; with three, the last document is dropped and adds no input.
  const RunResult result{.inputs = {{.document_ref = "document_1", .accepted = true, .page_count = 0},
                                    {.document_ref = "document_2", .accepted = true, .page_count = 0}},
                         .statements = {},
                         .chains = {}};
  const std::vector<InputDocument> one = {
      InputDocument::make({.path = "/in/x.pdf", .display_name = "a\nb", .currency_assertion = "CAD"})};
  const Json paired = to_wire(result, WireDirectory{}, one);
  // The tree holds the raw newline. Escaping happens when the text is written, which is why the
  // text is checked separately.
  EXPECT_EQ(paired["inputs"][0]["display_name"], "a\nb");
  EXPECT_EQ(paired["inputs"][0]["currency_assertion"], "CAD");
  EXPECT_TRUE(paired["inputs"][1]["display_name"].is_null());
  EXPECT_TRUE(paired["inputs"][1]["currency_assertion"].is_null());
  // A newline in a name is escaped in the text.
  EXPECT_NE(to_json(result, WireDirectory{}, one).find("\"display_name\": \"a\\nb\""), std::string::npos);

  std::vector<InputDocument> three = one;
  three.push_back(InputDocument::make({.path = "/in/y.pdf", .display_name = "second"}));
  three.push_back(InputDocument::make({.path = "/in/z.pdf", .display_name = "surplus"}));
  const Json surplus = to_wire(result, WireDirectory{}, three);
  ASSERT_EQ(surplus["inputs"].size(), 2u);
  EXPECT_EQ(surplus["inputs"][1]["display_name"], "second");
}

TEST(RunResultWireTest, LetterAgreementRoundsToFourPlacesHalfEven) {
  struct Case {
    double stored;
    const char* text;
  };
  // 0.98765 is stored a little above the half; 0.03125 is an exact tie.
  constexpr Case kCases[] = {{0.98765, "0.9877"}, {0.03125, "0.0312"}, {1.0, "1.0"}, {0.0, "0.0"}, {0.99995, "1.0"},
                             {0.00004, "0.0"},    {0.12345678, "0.1235"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const Json block = wire::route(RouteConfirmation{.status = "route_confirmed_by_ocr", .letter_agreement = c.stored});
    // Rounding happens before the text is made, and trailing zeros go: 0.99995 becomes 1.0, not
    // 1.0000. The tie 0.03125 lies between 0.0312 and 0.0313 and takes the even last digit, where
    // rounding half up would give 0.0313.
    EXPECT_EQ(dumps(block["letter_agreement"]), c.text);
  }
  EXPECT_TRUE(wire::route(std::nullopt).is_null());
}

TEST(RunResultWireTest, ChainWithoutPredecessorIsNull) {
  // The whole text is compared, so the order of the keys is fixed as well, and a missing
  // predecessor has to appear as a null rather than be left out.
  const Json chain = wire::chain({.document_ref = "document_1", .status = "NOT_ASSESSED", .reason = "no_predecessor_in_run"});
  EXPECT_EQ(dumps(chain), R"({"document_ref": "document_1", "status": "NOT_ASSESSED", "reason": "no_predecessor_in_run", "predecessor_document_ref": null})");
}

TEST(RunResultWireTest, SchemaIsReadFromTheEngineFolder) {
  // An absolute path finds the schema whatever folder the program is started from.
  EXPECT_TRUE(SCHEMA_PATH.is_absolute());
  EXPECT_EQ(SCHEMA_PATH.filename(), "run-result.v1.json");
  EXPECT_EQ(SCHEMA_PATH.parent_path().filename(), "schema");
  const Json contract = schema();
  // The name the writer puts in a result and the constant the schema demands are kept in two
  // places; changing one without the other fails here.
  EXPECT_EQ(contract["properties"]["schema"]["const"], WIRE_SCHEMA);
}

}  // namespace
}  // namespace cw
