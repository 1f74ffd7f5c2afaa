#include "app/quickbooks_api/bodies.h"

#include <set>
#include <string_view>

#include "app/service/http_error.h"
#include "engine/core/json.h"
#include "engine/core/regex.h"

namespace cw::quickbooks_api {
namespace {

const Regex& run_id_rule() {
  static const Regex rule(R"(\d{14}-[0-9a-f]{8})");
  return rule;
}
const Regex& statement_rule() {
  static const Regex rule(R"(document_\d{1,4}(\.s\d{1,4})?)");
  return rule;
}
const Regex& token_rule() {
  static const Regex rule(R"([0-9a-f]{16})");
  return rule;
}

[[noreturn]] void refuse() { throw InvalidRequest(); }

std::size_t code_points(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

// The object with no member outside `declared`.
Json object_of(const std::string& text, std::initializer_list<std::string_view> declared) {
  Json body;
  try {
    body = parse_json(text);
  } catch (const std::exception&) {
    refuse();
  }
  if (!body.is_object()) refuse();
  const std::set<std::string_view> known(declared);
  for (const auto& [key, value] : body.items())
    if (!known.contains(key)) refuse();
  return body;
}

std::string text_of(const Json& body, const char* key, std::size_t min, std::size_t max) {
  if (!body.contains(key) || !body[key].is_string()) refuse();
  std::string value = body[key].get<std::string>();
  const std::size_t length = code_points(value);
  if (length < min || length > max) refuse();
  return value;
}

std::string matching(const Json& body, const char* key, const Regex& rule) {
  if (!body.contains(key) || !body[key].is_string()) refuse();
  std::string value = body[key].get<std::string>();
  if (!rule.fullmatch(value)) refuse();
  return value;
}

bool flag_of(const Json& body, const char* key) {
  if (!body.contains(key)) return false;
  if (!body[key].is_boolean()) refuse();
  return body[key].get<bool>();
}

PostingBody posting_fields(const Json& body) {
  PostingBody read{.run_id = matching(body, "run_id", run_id_rule()),
                   .statement = matching(body, "statement", statement_rule()),
                   .company_file = text_of(body, "company_file", 3, 400),
                   .posting_account = text_of(body, "posting_account", 1, 159)};
  if (body.contains("gross_tax_code") && !body["gross_tax_code"].is_null())
    read.gross_tax_code = text_of(body, "gross_tax_code", 1, 31);
  read.override = flag_of(body, "override");
  read.allow_existing = flag_of(body, "allow_existing");
  return read;
}

}  // namespace

PostingBody read_posting_body(const std::string& text) {
  return posting_fields(object_of(
      text, {"run_id", "statement", "company_file", "posting_account", "gross_tax_code", "override", "allow_existing"}));
}

PostingBody read_post_body(const std::string& text) {
  const Json body = object_of(text, {"run_id", "statement", "company_file", "posting_account", "gross_tax_code",
                                     "override", "allow_existing", "token"});
  PostingBody read = posting_fields(body);
  read.token = matching(body, "token", token_rule());
  return read;
}

BooksCheckBody read_books_check_body(const std::string& text) {
  const Json body = object_of(text, {"run_id", "statement", "company_file", "posting_account"});
  return BooksCheckBody{.run_id = matching(body, "run_id", run_id_rule()),
                        .statement = matching(body, "statement", statement_rule()),
                        .company_file = text_of(body, "company_file", 3, 400),
                        .posting_account = text_of(body, "posting_account", 1, 159)};
}

ProofBody read_proof_body(const std::string& text) {
  const Json body = object_of(text, {"run_id", "statements", "company_file", "posting_account", "books_to"});
  ProofBody read{.run_id = matching(body, "run_id", run_id_rule())};
  if (!body.contains("statements") || !body["statements"].is_array()) refuse();
  const Json& statements = body["statements"];
  if (statements.empty() || statements.size() > 200) refuse();
  for (const Json& item : statements) {
    if (!item.is_string() || !statement_rule().fullmatch(item.get<std::string>())) refuse();
    read.statements.push_back(item.get<std::string>());
  }
  read.company_file = text_of(body, "company_file", 3, 400);
  read.posting_account = text_of(body, "posting_account", 1, 159);
  if (body.contains("books_to") && !body["books_to"].is_null()) {
    if (!body["books_to"].is_string()) refuse();
    read.books_to = parse_iso_date(body["books_to"].get<std::string>());
    if (!read.books_to) refuse();
  }
  return read;
}

}  // namespace cw::quickbooks_api
