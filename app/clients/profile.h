#pragma once
// A client's profile and settings as the client store keeps them: the settings
// are checked by from_json on every way in (a person's update, a stored profile,
// an imported profile file) and refused by sentence, never repaired.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/json.h"
#include "engine/documents/gst_paper.h"

namespace cw::clients {

inline constexpr std::array<std::string_view, 2> DATE_FORMATS = {"MM/DD/YYYY", "DD/MM/YYYY"};
inline constexpr std::array<std::string_view, 13> PROVINCES = {"AB", "BC", "MB", "NB", "NL", "NS", "NT",
                                                               "NU", "ON", "PE", "QC", "SK", "YT"};
inline constexpr std::size_t HEAD_MAX = 200;

// The client store's refusal, one sentence shown to the person unchanged.
class ClientError : public InvalidValue {
 public:
  using InvalidValue::InvalidValue;
  std::string_view type_name() const override { return "ClientError"; }
};

bool is_province(std::string_view code);

struct ClientSettings {
  std::string date_format = std::string(DATE_FORMATS[0]);
  std::optional<std::string> province = std::nullopt;
  documents::TaxCodes tax_codes = {};
  std::optional<std::string> default_tax_code = std::nullopt;
  std::vector<std::string> revenue_accounts = {};
  std::vector<std::pair<std::string, std::string>> bank_accounts = {};

  Json to_json() const;
  // Throws ClientError with the first check that fails; NotFound when a container
  // member has another JSON type (read as a damaged profile).
  static ClientSettings from_json(const Json& data);
  bool operator==(const ClientSettings&) const = default;
};

struct ClientProfile {
  std::string id;
  std::string name;
  std::string created_at;
  ClientSettings settings;

  Json to_json() const;
  // Throws NotFound for a missing id, name or created_at; the settings' ClientError
  // passes through.
  static ClientProfile from_json(const Json& data);
  bool operator==(const ClientProfile&) const = default;
};

}  // namespace cw::clients
