#pragma once
// Whether an account is a bank or a credit card account, read from its type however
// the type is spelt: a chart prints "Credit Card", an IIF file "CCARD", QuickBooks
// itself "CreditCard". Every comparison of an account with a statement's kind reads
// the type through here, so no spelling is compared with another.
#include <optional>
#include <string>
#include <string_view>

namespace cw::quickbooks {

enum class BankKind { kBank = 0, kCard = 1 };
// "bank", "card".
std::string_view name(BankKind kind);

// The type lower-cased with everything but the letters a to z removed.
std::string fold_type(std::string_view type);
// None for a type that is neither, the empty one included.
std::optional<BankKind> bank_kind(std::string_view type);
// The kind of account a statement posts into: none for a kind of document that is
// neither a bank nor a card statement.
std::optional<BankKind> posts_into(std::string_view document_kind);

}  // namespace cw::quickbooks
