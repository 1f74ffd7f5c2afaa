/*
 * Turns the JSON text of the four request bodies into typed structs in two steps: checked_body
 * holds the text against a declared shape, then a field-by-field copy fills the struct. The copies
 * index members and convert them without testing, so they rely on the shape having admitted the
 * text and on a member left out being present afterwards as null or its fallback. A member added
 * to a struct therefore needs its field in the shape as well.
 */
#include "app/quickbooks_api/bodies.h"

#include "app/coding_api/bodies.h"
#include "app/service/shape.h"
#include "app/store/run_ids.h"

namespace cw::quickbooks_api {
namespace {

// Upper bound on the statement references in one proof body, given to the list shape beside a
// lower bound of 1.
constexpr std::size_t MAX_PROVEN = 200;

Shape matching(std::string_view pattern) { return text_shape({.pattern = std::string(pattern)}); }
Shape between(std::size_t low, std::size_t high) { return text_shape({.min_chars = low, .max_chars = high}); }

Field required(std::string name, Shape shape) {
  return Field{.name = std::move(name), .shape = std::move(shape), .required = true};
}

// The fields every posting body shares.
std::vector<Field> posting_fields() {
  // A body may leave out the last three: the tax code then counts as null, and both switches fall
  // back to false, so neither is ever on unless the body says so.
  return {required("run_id", matching(RUN_ID)),
          required("statement", matching(coding_api::STATEMENT_REF)),
          required("company_file", between(3, 400)),
          required("posting_account", between(1, 159)),
          Field{.name = "gross_tax_code", .shape = between(1, 31), .nullable = true},
          Field{.name = "override", .shape = boolean_shape(), .fallback = false},
          Field{.name = "allow_existing", .shape = boolean_shape(), .fallback = false}};
}

const Shape& posting_shape() {
  // A function-local static is built on the first call, once even when several requests arrive
  // together, and then only read.
  static const Shape shape = object_shape(posting_fields());
  return shape;
}

const Shape& post_shape() {
  static const Shape shape = [] {
    std::vector<Field> fields = posting_fields();
    // Exactly 16 lowercase hex digits: "0123456789abcdef" matches, while the same text in capitals
    // or one digit shorter does not.
    fields.push_back(required("token", matching("[0-9a-f]{16}")));
    return object_shape(std::move(fields));
  }();
  return shape;
}

const Shape& books_check_shape() {
  static const Shape shape = object_shape({required("run_id", matching(RUN_ID)),
                                           required("statement", matching(coding_api::STATEMENT_REF)),
                                           required("company_file", between(3, 400)),
                                           required("posting_account", between(1, 159))});
  return shape;
}

const Shape& proof_shape() {
  static const Shape shape = object_shape(
      {required("run_id", matching(RUN_ID)),
       required("statements", list_shape(matching(coding_api::STATEMENT_REF), MAX_PROVEN, 1)),
       required("company_file", between(3, 400)),
       required("posting_account", between(1, 159)),
       Field{.name = "books_to", .shape = date_shape(), .nullable = true}});
  return shape;
}

// Leaves `token` empty, because the dry run's shape declares none; read_post_body fills it from
// the same checked body.
PostingBody posting_of(const Json& body) {
  return PostingBody{.run_id = body["run_id"],
                     .statement = body["statement"],
                     .company_file = body["company_file"],
                     .posting_account = body["posting_account"],
                     .gross_tax_code = body["gross_tax_code"].is_null()
                                           ? std::nullopt
                                           : std::optional<std::string>(body["gross_tax_code"].get<std::string>()),
                     .override = body["override"],
                     .allow_existing = body["allow_existing"]};
}

}  // namespace

PostingBody read_posting_body(const std::string& text) { return posting_of(checked_body(posting_shape(), text)); }

PostingBody read_post_body(const std::string& text) {
  const Json body = checked_body(post_shape(), text);
  PostingBody read = posting_of(body);
  read.token = body["token"];
  return read;
}

BooksCheckBody read_books_check_body(const std::string& text) {
  const Json body = checked_body(books_check_shape(), text);
  return BooksCheckBody{.run_id = body["run_id"],
                        .statement = body["statement"],
                        .company_file = body["company_file"],
                        .posting_account = body["posting_account"]};
}

ProofBody read_proof_body(const std::string& text) {
  const Json body = checked_body(proof_shape(), text);
  ProofBody read{.run_id = body["run_id"],
                 .statements = body["statements"].get<std::vector<std::string>>(),
                 .company_file = body["company_file"],
                 .posting_account = body["posting_account"]};
  // Without a date the struct keeps nullopt, which reaches the proof as no end date chosen.
  if (!body["books_to"].is_null()) read.books_to = parse_iso_date(body["books_to"].get<std::string>());
  return read;
}

}  // namespace cw::quickbooks_api
