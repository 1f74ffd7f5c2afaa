/*
 * Describes the accepted request bodies as Shape values put together from a few small helpers.
 * Each public function builds its shape in a local static on the first call, once even when
 * several threads arrive together, and then hands out the same const object. A shape judges a body
 * by itself and knows nothing of the stored batch or client.
 */
#include "app/binderquill/bodies.h"

#include <string>

#include "app/binderquill/constants.h"
#include "app/coding_api/bodies.h"
#include "app/store/run_ids.h"

namespace cw::binderquill {
namespace {

// Keys are at most this long, whatever their pattern allows.
constexpr std::size_t MAX_DOC_KEY = 40;

Shape patterned(std::string_view pattern, std::size_t max_chars = UNBOUNDED) {
  return text_shape(TextRule{.max_chars = max_chars, .pattern = std::string(pattern)});
}

Field required(std::string name, Shape shape) { return Field{.name = std::move(name), .shape = std::move(shape), .required = true}; }

// Absent and null come out alike, as null, so later code has one case to test.
Field optional_or_null(std::string name, Shape shape) {
  return Field{.name = std::move(name), .shape = std::move(shape), .fallback = nullptr, .nullable = true};
}

// Both ends are allowed: whole_between(1, 10000) takes 1 and 10000 and refuses 0.
Shape whole_between(std::int64_t low, std::int64_t high) {
  return integer_shape(DecimalRule{.at_least = Decimal::from_int(low), .at_most = Decimal::from_int(high)});
}

// list_shape takes the greatest count before the least, so a row is matched to between 1 and 8
// documents.
Shape match_body() {
  return object_shape({required("row", patterned(ROW_KEY)),
                       required("documents", list_shape(patterned(DOC_KEY, MAX_DOC_KEY), 8, 1))});
}

}  // namespace

const Shape& client_body() {
  static const Shape shape = object_shape({required("client_id", patterned(coding_api::CLIENT_REF))});
  return shape;
}

// Pages count from 1 but lines from 0. The fields are not tied to each other: a body with only a
// document_ref passes.
const Shape& supplier_body() {
  static const Shape shape = object_shape({
      required("document_ref", patterned(DOCUMENT_REF)),
      optional_or_null("supplier_id", patterned(SUPPLIER_ID)),
      optional_or_null("page", whole_between(1, 10000)),
      optional_or_null("line", whole_between(0, 100000)),
      optional_or_null("name", text_shape(TextRule{.min_chars = 1, .max_chars = 100})),
  });
  return shape;
}

const Shape& settle_body() {
  static const Shape shape = object_shape({required("document_ref", patterned(DOCUMENT_REF)),
                                           required("outcome", choice_shape({"not_duplicate", "duplicate"}))});
  return shape;
}

const Shape& answer_body() {
  static const Shape shape = object_shape({required("document_ref", patterned(DOCUMENT_REF))});
  return shape;
}

// Checks only that there are 1 to 200 whole numbers; their order and the document's page count are
// not looked at here.
const Shape& split_body() {
  static const Shape shape = object_shape({required("document_ref", patterned(DOCUMENT_REF)),
                                           required("after_pages", list_shape(integer_shape(), 200, 1))});
  return shape;
}

// Takes 2 to 20 refs, since a single one leaves nothing to merge.
const Shape& merge_body() {
  static const Shape shape = object_shape({required("document_refs", list_shape(text_shape(), 20, 2))});
  return shape;
}

const Shape& rule_body() {
  static const Shape shape =
      object_shape({required("batch_id", patterned(RUN_ID)), required("document_ref", patterned(DOCUMENT_REF))});
  return shape;
}

const Shape& matching_settings_body() {
  static const Shape shape = object_shape({required("receipts_expected", boolean_shape())});
  return shape;
}

// With 500 matches of up to 8 documents, one body can name at most 4000 document keys.
const Shape& confirm_body() {
  static const Shape shape = object_shape({required("matches", list_shape(match_body(), 500, 1))});
  return shape;
}

// An empty reason is refused, so it cannot pass for a request to count the row again.
const Shape& row_aside_body() {
  static const Shape shape = object_shape(
      {required("row", patterned(ROW_KEY)), required("reason", text_shape(TextRule{.min_chars = 1, .max_chars = 200}))});
  return shape;
}

}  // namespace cw::binderquill
