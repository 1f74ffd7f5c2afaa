/*
 * Supplies the desktop's duplicate key and turns the JSON body of a route choice into a RouteBody,
 * refusing at the first member that breaks a rule.
 */
#include "app/intake/seams.h"

#include "app/service/http_error.h"
#include "engine/core/unicode.h"
#include "engine/intake/keys.h"

namespace cw::intake {
namespace {

constexpr std::size_t kMaxKindCodePoints = 20;

}  // namespace

DuplicateKey local_duplicate_key(Bytes installation) {
  return [installation = std::move(installation)](std::string_view tenant) { return org_key(installation, tenant); };
}

RouteBody read_route_body(const Json& body) {
  if (!body.is_object()) throw InvalidRequest();
  RouteBody out;
  bool has_route = false;
  for (auto it = body.begin(); it != body.end(); ++it) {
    const Json& value = it.value();
    if (it.key() == "route") {
      if (!value.is_string()) throw InvalidRequest();
      out.route = value.get<std::string>();
      if (out.route != "statement" && out.route != "document") throw InvalidRequest();
      has_route = true;
    } else if (it.key() == "kind") {
      // Null reads the same as leaving the member out.
      if (value.is_null()) continue;
      // Code points are counted, not bytes, so 20 two-byte letters, 40 bytes in all, still pass.
      if (!value.is_string() || code_point_count(value.get<std::string>()) > kMaxKindCodePoints) {
        throw InvalidRequest();
      }
      out.kind = value.get<std::string>();
    } else if (it.key() == "currency") {
      if (value.is_null()) continue;
      if (!value.is_string() || !is_currency(value.get<std::string>())) throw InvalidRequest();
      out.currency = value.get<std::string>();
    } else {
      // An unknown member is refused, so a misspelt "kind" is not silently dropped.
      throw InvalidRequest();
    }
  }
  // An empty object goes through the loop without an error and is caught only here.
  if (!has_route) throw InvalidRequest();
  return out;
}

}  // namespace cw::intake
