/*
 * Builds the shapes that handlers such as the chart, client and codes routes pass to read_shaped,
 * so that they can index the fields they expect without testing that each is there. Each public
 * function keeps its shape in a function-local static: the first call builds it, which C++ makes
 * thread-safe, and later calls return the same object. Small helpers settle what an absent field
 * becomes: a refusal, null or a stated fallback. Larger shapes are put together from smaller ones,
 * so a change to row_code_body reaches both codes_body and codes_patch, and one to settings_body
 * reaches client_update.
 */
#include "app/coding_api/bodies.h"

#include "app/clients/profile.h"

namespace cw::coding_api {
namespace {

// Bounds each container by itself: one patch may carry 5000 entries in "set" and another 5000 in
// "clear".
constexpr std::size_t MAX_CODES = 5000;

Shape head() { return text_shape({.min_chars = 1, .max_chars = clients::HEAD_MAX}); }
// Sets no minimum, so the empty string passes; a handler that gives "" a meaning of its own must
// deal with it, as validated() does for a tax code.
Shape at_most(std::size_t chars) { return text_shape({.max_chars = chars}); }
Shape between(std::size_t low, std::size_t high) { return text_shape({.min_chars = low, .max_chars = high}); }
Shape matching(std::string_view pattern) { return text_shape({.pattern = std::string(pattern)}); }

Field required(std::string name, Shape shape) {
  return Field{.name = std::move(name), .shape = std::move(shape), .required = true};
}
// For fields where null means "not given": the handlers test is_null() on them and not whether the
// key is present.
Field optional_null(std::string name, Shape shape) {
  return Field{.name = std::move(name), .shape = std::move(shape), .nullable = true};
}
Field defaulted(std::string name, Shape shape, Json fallback) {
  return Field{.name = std::move(name), .shape = std::move(shape), .fallback = std::move(fallback)};
}

// Zero passes and a negative amount does not; 12.50 fits the two places, 12.505 does not.
Shape amount() {
  return decimal_shape({.at_least = Decimal::from_int(0), .max_digits = 14, .max_places = 2});
}

}  // namespace

const Shape& row_code_body() {
  static const Shape shape = object_shape({required("account", head()),
                                           optional_null("tax_code", at_most(31)),
                                           optional_null("payee", at_most(41))});
  return shape;
}

const Shape& codes_body() {
  static const Shape shape = object_shape({required("statement", matching(STATEMENT_REF)),
                                           required("codes", map_shape(row_code_body(), MAX_CODES))});
  return shape;
}

// With both fallbacks in place a patch may send "set", "clear" or neither; with neither, the
// statement's stored rows stay as they are. The items of "clear" are any text here, and
// store_codes checks them against the statement's rows.
const Shape& codes_patch() {
  static const Shape shape =
      object_shape({required("statement", matching(STATEMENT_REF)),
                    defaulted("set", map_shape(row_code_body(), MAX_CODES), Json::object()),
                    defaulted("clear", list_shape(text_shape(), MAX_CODES), Json::array())});
  return shape;
}

const Shape& new_client() {
  static const Shape shape =
      object_shape({required("name", between(1, 120)), optional_null("province", matching("[A-Z]{2}"))});
  return shape;
}

const Shape& settings_body() {
  // Rates are fractions, not percentages: 0.13 passes, while 1 and 13 are refused. The share may
  // reach 1 itself, and 1 is what an absent share becomes.
  static const Shape tax_code = object_shape(
      {required("rate", decimal_shape({.at_least = Decimal::from_int(0), .below = Decimal::from_int(1)})),
       defaulted("itc_share", decimal_shape({.at_least = Decimal::from_int(0), .at_most = Decimal::from_int(1)}), "1"),
       defaulted("label", at_most(80), ""),
       optional_null("pst_rate", decimal_shape({.at_least = Decimal::from_int(0), .below = Decimal::from_int(1)})),
       optional_null("pst", choice_shape({"none", "included", "unknown"}))});
  // Every field may be left out, so {} is a valid settings object. Since apply_update swaps the
  // settings whole, a field left out goes back to its fallback and does not keep its stored value:
  // a caller that changes the province must send the tax codes again.
  static const Shape shape = object_shape(
      {defaulted("date_format", choice_shape({"MM/DD/YYYY", "DD/MM/YYYY"}), "MM/DD/YYYY"),
       optional_null("province", matching("[A-Z]{2}")),
       defaulted("tax_codes", map_shape(tax_code, 50), Json::object()),
       optional_null("default_tax_code", at_most(31)),
       defaulted("revenue_accounts", list_shape(head(), 200), Json::array()),
       defaulted("bank_accounts", map_shape(head(), 200), Json::object())});
  return shape;
}

// A null "name" or "settings" leaves that part of the client untouched, so the two can be changed
// apart.
const Shape& client_update() {
  static const Shape shape =
      object_shape({optional_null("name", between(1, 120)), optional_null("settings", settings_body())});
  return shape;
}

const Shape& chart_body() {
  static const Shape account = object_shape({required("name", between(1, 159)),
                                             defaulted("qb_type", at_most(40), ""),
                                             optional_null("number", at_most(20))});
  static const Shape shape = object_shape({required("accounts", list_shape(account, 3000))});
  return shape;
}

// A rule without an id passes with null; one that has an id must carry it as "r_" and eight
// lowercase hex digits, such as r_0a1b2c3d. The two amounts are each tested alone.
const Shape& rules_body() {
  static const Shape rule = object_shape({optional_null("id", matching("r_[0-9a-f]{8}")),
                                          required("pattern", between(1, 80)),
                                          defaulted("match", choice_shape({"contains", "starts_with"}), "contains"),
                                          required("account", head()),
                                          optional_null("direction", choice_shape({"in", "out"})),
                                          optional_null("min_amount", amount()),
                                          optional_null("max_amount", amount()),
                                          optional_null("tax_code", at_most(31))});
  static const Shape shape = object_shape({required("rules", list_shape(rule, 500))});
  return shape;
}

const Shape& company_body() {
  static const Shape shape = object_shape({required("company_file", between(3, 400))});
  return shape;
}

const Shape& remembered_company_body() {
  static const Shape shape =
      object_shape({required("company_file", between(3, 400)), optional_null("company_name", between(1, 400))});
  return shape;
}

const Shape& quickbooks_seed_body() {
  static const Shape shape = object_shape({required("company_file", between(3, 400)),
                                           required("account", between(1, 159)),
                                           required("start", date_shape()),
                                           required("end", date_shape())});
  return shape;
}

const Shape& run_client_body() {
  static const Shape shape = object_shape({required("client_id", matching(CLIENT_REF))});
  return shape;
}

}  // namespace cw::coding_api
