#pragma once
// The coding API's constants and the declared shapes of its request bodies. The
// shapes test form only; whether a head is in the chart or a client exists is the
// routes' own business.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/service/shape.h"

namespace cw::coding_api {

// ASCII digits only, like the engine's own references.
inline constexpr std::string_view STATEMENT_REF = "document_[0-9]{1,4}(\\.s[0-9]{1,4})?";
inline constexpr std::string_view CLIENT_REF = "cl_[0-9a-f]{16}";
inline constexpr std::string_view IMPORT_REF = "imp_[0-9a-f]{12}";
inline constexpr std::size_t MAX_UPLOAD = 20971520;
inline constexpr std::uint64_t MAX_UNZIPPED = 104857600;
inline constexpr std::string_view LEGACY_HISTORY = "coding_history.json";
inline constexpr std::string_view LEGACY_CLIENT_NAME = "Earlier history (before clients)";
inline constexpr std::string_view NO_CLIENT = "Choose the client this run belongs to first.";
inline constexpr const char* CODING_LOGGER = "cobblewhistle.coding";

// The shapes, declared once for the life of the process.
const Shape& row_code_body();
const Shape& codes_body();
const Shape& codes_patch();
const Shape& new_client();
const Shape& settings_body();
const Shape& client_update();
const Shape& chart_body();
const Shape& rules_body();
const Shape& company_body();
// The company file a client posts to, with the company QuickBooks named it by when known.
const Shape& remembered_company_body();
const Shape& quickbooks_seed_body();
const Shape& run_client_body();

}  // namespace cw::coding_api
