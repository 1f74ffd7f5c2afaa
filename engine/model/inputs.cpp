/*
 * Admits an input only once its currency assertion has the right form, and derives account
 * references from a salt that belongs to the run.
 */
#include "engine/model/inputs.h"

namespace cw {
namespace {

bool is_currency_code(std::string_view text) {
  if (text.size() != 3) return false;
  for (char c : text) {
    if (c < 'A' || c > 'Z') return false;
  }
  return true;
}

}  // namespace

Expected<InputDocument, InvalidCurrencyAssertion> InputDocument::create(InputDocumentFields fields) {
  // An absent assertion passes, but a present empty one is refused, as is "cad".
  if (fields.currency_assertion && !is_currency_code(*fields.currency_assertion)) {
    return Unexpected{InvalidCurrencyAssertion()};
  }
  return InputDocument(std::move(fields));
}

InputDocument InputDocument::make(InputDocumentFields fields) {
  auto result = create(std::move(fields));
  if (!result) throw result.error();
  return std::move(result).value();
}

RunContext::RunContext() : salt_(random_bytes(32)) {}

std::string RunContext::account_ref(std::string_view account_label) const {
  // One label gives one reference throughout a run, while a fresh salt makes it differ in the
  // next.
  return "account_" + to_hex(blake2b_mac16(salt_, account_label)).substr(0, 16);
}

}  // namespace cw
