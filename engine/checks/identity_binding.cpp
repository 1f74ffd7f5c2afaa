/*
 * Builds a statement's identity only when every part is present, and otherwise returns a single
 * finding. Absent parts are gathered first, the currency is then settled between print and
 * assertion, and the identity is assembled once nothing is missing.
 */
#include "engine/checks/identity_binding.h"

namespace cw::statement_checks {

namespace {

IdentityOutcome unidentified(std::string check_id, std::string_view reason, std::string detail) {
  return IdentityOutcome{
      .identity = std::nullopt,
      .findings = {
          Finding{.check_id = std::move(check_id), .reason = std::string(reason), .detail = std::move(detail)}}};
}

}  // namespace

IdentityOutcome identity(const ParsedStatement& parsed, const Context& ctx, const RunContext& run,
                         const std::optional<std::string>& currency_assertion) {
  const ReadIdentity& read = parsed.identity;
  // Names are added in a fixed order, so the same gaps give the same detail text.
  std::vector<std::string> missing_names;
  if (!read.institution) missing_names.push_back("institution");
  if (!read.product) missing_names.push_back("product");
  if (!read.account_label) missing_names.push_back("account");
  if (!read.period_start) missing_names.push_back("period_start");
  if (!read.period_end) missing_names.push_back("period_end");

  std::optional<Currency> currency;
  if (read.currency) {
    // Printed evidence outranks the assertion; disagreement leaves no identity at all.
    if (currency_assertion && *currency_assertion != read.currency->value()) {
      // Returns before the missing list is reported, so a conflict hides any other gap. A printed
      // "EUR" against an asserted "USD" gives this finding even if the product is missing too.
      return unidentified("identity.currency", IDENTITY_CONFLICT, "printed_vs_user_asserted");
    }
    currency = field(*read.currency, "currency", ctx);
  } else if (currency_assertion) {
    // An asserted currency has no printed words, so it carries an assertion provenance naming its
    // source instead of tokens, page and rule.
    currency = AssertedField<std::string>{
        .value = *currency_assertion,
        .provenance = AssertionProvenance{
            .field_name = "currency",
            .source = std::string(SOURCE_USER_ASSERTED),
            .document_ref = std::string(ctx.statement_ref)}};
  } else {
    missing_names.push_back("currency");
  }

  // All gaps go into one finding: no product and no currency give "missing=product,currency".
  if (!missing_names.empty()) {
    std::string detail = "missing=";
    for (std::size_t index = 0; index < missing_names.size(); ++index) {
      detail += (index == 0 ? "" : ",") + missing_names[index];
    }
    return unidentified("identity", IDENTITY_NOT_ESTABLISHED, detail);
  }
  // The optionals can be dereferenced here because an empty missing_names proves that each one
  // holds a value, currency included. The account reference is derived from the label's value
  // through the run, while the label itself is bound with its words.
  return IdentityOutcome{
      .identity =
          StatementIdentity{
              .institution_family = field(*read.institution, "institution_family", ctx),
              .product_type = field(*read.product, "product_type", ctx),
              .currency = std::move(*currency),
              .account_label = field(*read.account_label, "account_label", ctx),
              .account_ref = run.account_ref(read.account_label->value()),
              .period_start = field(*read.period_start, "period_start", ctx),
              .period_end = field(*read.period_end, "period_end", ctx),
              .layout_generation = ctx.reader.id,
          },
      .findings = {},
  };
}

}  // namespace cw::statement_checks
