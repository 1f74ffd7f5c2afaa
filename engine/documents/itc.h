#pragma once
// Which of the details CRA names for supporting an input tax credit one stored invoice
// or receipt prints, at the amount of its total. A list, never a ruling: nothing is
// filled in, nothing is taken from the client's records, and a claim is never said to
// be allowed. Which details a total requires is configuration, loaded once.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/decimal.h"
#include "engine/core/json.h"
#include "engine/model/vocabulary.h"

namespace cw {
namespace documents::itc {

enum class DetailStatus : int { kPrinted = 0, kNotFound = 1, kNotValid = 2, kNotChecked = 3 };

// The whole vocabulary of details, in the order of DETAIL_NAMES.
enum class DetailKey : int {
  kSupplierName = 0,
  kDate = 1,
  kTotal = 2,
  kTaxAmount = 3,
  kRegistrationNumber = 4,
  kSupplyStatus = 5,
  kRecipientName = 6,
  kTermsOfPayment = 7,
  kDescription = 8,
};

}  // namespace documents::itc

template <>
struct NameTable<documents::itc::DetailStatus> {
  static constexpr std::array<std::pair<documents::itc::DetailStatus, std::string_view>, 4> entries = {{
      {documents::itc::DetailStatus::kPrinted, "printed"},
      {documents::itc::DetailStatus::kNotFound, "not_found"},
      {documents::itc::DetailStatus::kNotValid, "not_valid"},
      {documents::itc::DetailStatus::kNotChecked, "not_checked"},
  }};
};

template <>
struct NameTable<documents::itc::DetailKey> {
  static constexpr std::array<std::pair<documents::itc::DetailKey, std::string_view>, 9> entries = {{
      {documents::itc::DetailKey::kSupplierName, "supplier_name"},
      {documents::itc::DetailKey::kDate, "date"},
      {documents::itc::DetailKey::kTotal, "total"},
      {documents::itc::DetailKey::kTaxAmount, "tax_amount"},
      {documents::itc::DetailKey::kRegistrationNumber, "registration_number"},
      {documents::itc::DetailKey::kSupplyStatus, "supply_status"},
      {documents::itc::DetailKey::kRecipientName, "recipient_name"},
      {documents::itc::DetailKey::kTermsOfPayment, "terms_of_payment"},
      {documents::itc::DetailKey::kDescription, "description"},
  }};
};

namespace documents::itc {

inline constexpr DetailStatus PRINTED = DetailStatus::kPrinted;
inline constexpr DetailStatus NOT_FOUND = DetailStatus::kNotFound;
inline constexpr DetailStatus NOT_VALID = DetailStatus::kNotValid;
inline constexpr DetailStatus NOT_CHECKED = DetailStatus::kNotChecked;

// The value names that count as a GST/HST amount.
inline constexpr std::array<std::string_view, 3> GST_HST = {"gst", "hst", "gst_hst"};
inline constexpr std::string_view LINE_ITEMS_NOT_READ = "line items are not read";
inline constexpr std::string_view FLAG_PREFIX = "itc_detail_missing:";

// Each detail key with its label.
inline constexpr std::array<std::pair<DetailKey, std::string_view>, 9> DETAIL_NAMES = {{
    {DetailKey::kSupplierName, "supplier name"},
    {DetailKey::kDate, "date"},
    {DetailKey::kTotal, "total"},
    {DetailKey::kTaxAmount, "GST/HST amount"},
    {DetailKey::kRegistrationNumber, "registration number"},
    {DetailKey::kSupplyStatus, "taxable or exempt status of each supply"},
    {DetailKey::kRecipientName, "buyer's name"},
    {DetailKey::kTermsOfPayment, "terms of payment"},
    {DetailKey::kDescription, "description of what was bought"},
}};

std::string_view label_of(DetailKey key);

// The shipped requirements file, in the data folder beside the module.
const std::filesystem::path& requirements_path();

struct Tier {
  Decimal starts_at;
  std::vector<DetailKey> details;  // what this threshold adds
  bool operator==(const Tier&) const = default;
};

struct Requirements {
  std::vector<Tier> tiers;  // ascending by starts_at
  std::string source;       // the published guidance the tiers were checked against
  std::string checked_on;

  // Every detail of every tier the total reaches, in tier order; nothing merged.
  std::vector<DetailKey> required(const Decimal& total) const;
  bool operator==(const Requirements&) const = default;
};

struct Detail {
  DetailKey name;
  DetailStatus status;
  std::optional<std::string> note = std::nullopt;
  std::string_view label() const { return label_of(name); }
  bool operator==(const Detail&) const = default;
};

struct ItcDetail {
  bool applies;
  std::optional<std::string> why;
  std::vector<Detail> details = {};
  std::vector<std::string> flags = {};

  // "ITC detail missing: " and the label, one per flag.
  std::vector<std::string> sentences() const;
  // "applies", "why", "details", "flags", "missing", in that order.
  Json to_json() const;
  bool operator==(const ItcDetail&) const = default;
};

// Throws InvalidValue "unknown ITC detail in the requirements file" for a detail outside
// the vocabulary; any other fault of the file fails with its own error. Each tier's
// "from" is read from its printed text, never through a binary float.
Requirements load_requirements(const std::filesystem::path& path = requirements_path());

// The list for one document object of a documents wire object. `supplier_name` is the
// printed name of the identified supplier, `recipient_name` the chosen client's name.
ItcDetail itc_detail(const Json& document, const Requirements& requirements,
                     const std::optional<std::string>& supplier_name, const std::optional<std::string>& recipient_name);

}  // namespace documents::itc
}  // namespace cw
