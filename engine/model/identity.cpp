/*
 * Reads a statement's currency and its source from whichever kind of field holds it, and builds
 * the key that tells accounts apart.
 */
#include "engine/model/identity.h"

namespace cw {

std::string_view source_of(const Currency& value) {
  return std::holds_alternative<AssertedField<std::string>>(value) ? SOURCE_USER_ASSERTED : SOURCE_PRINTED;
}

const std::string& currency_value(const Currency& value) {
  // The spelled-out reference return matters: a deduced one would copy the string and leave the
  // caller a dangling reference.
  return std::visit([](const auto& field) -> const std::string& { return field.value; }, value);
}

std::string_view StatementIdentity::currency_note() const {
  return currency_source() == SOURCE_USER_ASSERTED ? USER_ASSERTED_NOTE : PRINTED_NOTE;
}

std::array<std::string, 4> StatementIdentity::chain_key() const {
  return {institution_family.value, account_ref, currency_value(currency), product_type.value};
}

}  // namespace cw
