#include "engine/quickbooks/bank_kind.h"

#include <array>

#include "engine/core/unicode.h"
#include "engine/wire/view.h"

namespace cw::quickbooks {
namespace {

constexpr std::array<std::string_view, 2> kKindNames = {"bank", "card"};

struct TypeBankKind {
  std::string_view folded;
  BankKind kind;
};

// The folded spellings: a chart's and QuickBooks' own ("Bank", "Credit Card",
// "CreditCard"), a plural a chart may print, and the IIF codes ("BANK", "CCARD").
constexpr TypeBankKind kTypeBankKinds[] = {
    {"bank", BankKind::kBank},
    {"creditcard", BankKind::kCard},
    {"creditcards", BankKind::kCard},
    {"ccard", BankKind::kCard},
};

}  // namespace

std::string_view name(BankKind kind) { return kKindNames.at(static_cast<std::size_t>(kind)); }

std::string fold_type(std::string_view type) {
  std::string folded;
  for (const char c : to_lower(type)) {
    if (c >= 'a' && c <= 'z') folded.push_back(c);
  }
  return folded;
}

std::optional<BankKind> bank_kind(std::string_view type) {
  const std::string folded = fold_type(type);
  for (const TypeBankKind& entry : kTypeBankKinds) {
    if (entry.folded == folded) return entry.kind;
  }
  return std::nullopt;
}

std::optional<BankKind> posts_into(std::string_view document_kind) {
  if (document_kind == CARD_STATEMENT) return BankKind::kCard;
  if (document_kind == BANK_STATEMENT) return BankKind::kBank;
  return std::nullopt;
}

}  // namespace cw::quickbooks
