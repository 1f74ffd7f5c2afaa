/*
 * Converts a client's settings and profile to Json and back, checking values on the way in.
 * Reading depends on order: tax codes come first, those without a provincial rate are noted until
 * the province is known, and the default code is then looked up in the finished list. Settings or
 * containers of the wrong JSON kind throw NotFound, while values that break a limit or format
 * throw ClientError. Either one ends the whole read, so no partly read settings are handed back.
 */
#include "app/clients/profile.h"

#include <algorithm>

#include "engine/categorise/json_text.h"
#include "engine/core/unicode.h"

namespace cw::clients {
namespace {

using categorise::as_text;
using categorise::is_set;

// The refusal sentences below spell out 200, 31 and 80, so a changed limit needs its sentence
// changed with it.
constexpr std::size_t kMaxAccounts = 200;
constexpr std::size_t kCodeMax = 31;
constexpr std::size_t kLabelMax = 80;
constexpr std::size_t kKeyMax = 64;

// Does not return, which lets callers read an optional straight after testing it.
[[noreturn]] void refuse(std::string_view sentence) { throw ClientError(std::string(sentence)); }

constexpr std::string_view kNotANumber = "A tax code's rate is not a number.";

// A rate or share from its text; a JSON number by its shortest text.
Decimal rate_of(const Json& value) {
  // Refused before as_text() is asked, so that only text and numbers reach the decimal parser.
  if (value.is_null() || value.is_boolean() || value.is_object() || value.is_array()) refuse(kNotANumber);
  const std::optional<Decimal> number = Decimal::parse_number(as_text(value));
  if (!number) refuse(kNotANumber);
  return *number;
}

// Gives nullptr for a member that is not set, which callers treat as empty, and throws for the
// wrong kind. Otherwise the pointer leads into data and lasts only as long as it does. The flag
// asks for an object when true, an array when false.
const Json* container(const Json& data, const char* key, bool object) {
  if (!is_set(data, key)) return nullptr;
  const Json& value = data.at(key);
  if (object ? !value.is_object() : !value.is_array()) throw NotFound(std::string("settings member \"") + key + "\" is damaged");
  return &value;
}

}  // namespace

// The code is compared as it stands, with no trimming or change of case.
bool is_province(std::string_view code) { return std::find(PROVINCES.begin(), PROVINCES.end(), code) != PROVINCES.end(); }

Json ClientSettings::to_json() const {
  Json codes = Json::object();
  for (const auto& [code, tax] : tax_codes) {
    Json entry = Json::object();
    // Rates leave through plain() and come back through rate_of(). The provincial rate and
    // standing are written for each code too, so what from_json() settled from the province is
    // stored as the code's own.
    entry["rate"] = tax.rate.plain();
    entry["itc_share"] = tax.itc_share.plain();
    entry["label"] = tax.label;
    entry["pst_rate"] = tax.pst_rate.plain();
    entry["pst"] = std::string(to_name(tax.pst));
    codes[code] = std::move(entry);
  }
  Json banks = Json::object();
  for (const auto& [key, head] : bank_accounts) banks[key] = head;
  Json object = Json::object();
  object["date_format"] = date_format;
  object["province"] = province ? Json(*province) : Json(nullptr);
  object["tax_codes"] = std::move(codes);
  object["default_tax_code"] = default_tax_code ? Json(*default_tax_code) : Json(nullptr);
  object["revenue_accounts"] = revenue_accounts;
  object["bank_accounts"] = std::move(banks);
  return object;
}

ClientSettings ClientSettings::from_json(const Json& data) {
  if (!data.is_object()) throw NotFound("settings are damaged");
  ClientSettings settings;
  // Codes without a provincial rate of their own, each with whether it says how it
  // stands to that tax: settled once the province is known.
  std::vector<std::pair<std::size_t, bool>> pst_from_province;
  if (const Json* codes = container(data, "tax_codes", true)) {
    for (const auto& [code, entry] : codes->items()) {
      if (!entry.is_object() || !entry.contains("rate")) refuse(kNotANumber);
      const Decimal rate = rate_of(entry.at("rate"));
      // A code that names no share gets the full credit, 1.
      const Decimal share = entry.contains("itc_share") ? rate_of(entry.at("itc_share")) : Decimal::from_int(1);
      // The share may reach 1 but the rate must stay below it, so 0.13 passes and a rate given as
      // 13 is refused.
      if (rate.is_negative() || rate >= Decimal::from_int(1) || share.is_negative() || share > Decimal::from_int(1)) {
        refuse("A tax code's rate or credit share is out of range.");
      }
      const std::string label = is_set(entry, "label") ? as_text(entry.at("label")) : "";
      // Lengths are counted in code points, not bytes, so a character that takes two bytes in
      // UTF-8 counts once.
      if (code_point_count(code) > kCodeMax || code_point_count(label) > kLabelMax) {
        refuse("A tax code is at most 31 characters and its label 80.");
      }
      documents::TaxCode tax{.rate = rate, .itc_share = share, .label = label};
      const bool pst_said = is_set(entry, "pst");
      if (pst_said) {
        const std::optional<documents::Pst> pst = from_name<documents::Pst>(as_text(entry.at("pst")));
        if (!pst) refuse("A tax code's provincial sales tax is none, included or unknown.");
        tax.pst = *pst;
      }
      if (is_set(entry, "pst_rate")) {
        tax.pst_rate = rate_of(entry.at("pst_rate"));
        if (tax.pst_rate.is_negative() || tax.pst_rate >= Decimal::from_int(1)) {
          refuse("A tax code's rate or credit share is out of range.");
        }
      } else {
        // size() is the position this code takes when it is added below. A position is kept and
        // not a pointer, because the list may move its elements as it grows.
        pst_from_province.emplace_back(settings.tax_codes.size(), pst_said);
      }
      settings.tax_codes.emplace_back(code, std::move(tax));
    }
  }
  // When no format is set, the one ClientSettings starts with stays in place.
  if (is_set(data, "date_format")) {
    const std::string format = as_text(data.at("date_format"));
    if (std::find(DATE_FORMATS.begin(), DATE_FORMATS.end(), format) == DATE_FORMATS.end()) {
      refuse("The date format is MM/DD/YYYY or DD/MM/YYYY.");
    }
    settings.date_format = format;
  }
  if (data.contains("province") && !data.at("province").is_null()) {
    const Json& province = data.at("province");
    // The kind is tested first, since get_ref() throws an error of its own on a value that is not
    // text.
    if (!province.is_string() || !is_province(province.get_ref<const std::string&>())) {
      refuse("That is not a Canadian province or territory code.");
    }
    settings.province = province.get<std::string>();
  }
  // Where the province levies a sales tax of its own, a taxable code that does not
  // say whether its amounts hold it cannot tell: its credits are taken at the lower
  // figure and its rows listed for review.
  if (settings.province && !pst_from_province.empty()) {
    const Decimal pst_rate = documents::pst_rate_of(*settings.province);
    for (const auto& [at, said] : pst_from_province) {
      documents::TaxCode& tax = settings.tax_codes[at].second;
      // With a provincial rate of 0.07, a code at 0.05 gets pst_rate 0.07, and kUnknown as well if
      // it named no standing. A code at rate 0 stays as read, and so does each code when the
      // province's rate is zero.
      if (pst_rate.is_zero() || tax.rate.is_zero()) continue;
      tax.pst_rate = pst_rate;
      if (!said) tax.pst = documents::Pst::kUnknown;
    }
  }
  if (data.contains("default_tax_code") && !data.at("default_tax_code").is_null()) {
    const std::string code = as_text(data.at("default_tax_code"));
    // The codes must all be read by now. A client without codes can have no default, as nothing
    // matches.
    const bool known = std::any_of(settings.tax_codes.begin(), settings.tax_codes.end(),
                                   [&](const auto& held) { return held.first == code; });
    if (!known) refuse("The default tax code must be one of the client's codes.");
    settings.default_tax_code = code;
  }
  if (const Json* accounts = container(data, "revenue_accounts", false)) {
    for (const Json& account : *accounts) settings.revenue_accounts.push_back(as_text(account));
  }
  if (const Json* banks = container(data, "bank_accounts", true)) {
    for (const auto& [key, head] : banks->items()) settings.bank_accounts.emplace_back(key, as_text(head));
  }
  // Exactly 200 of either kind passes; one more refuses the settings as a whole.
  if (settings.revenue_accounts.size() > kMaxAccounts || settings.bank_accounts.size() > kMaxAccounts) {
    refuse("A client holds at most 200 revenue accounts and 200 bank accounts.");
  }
  const auto too_long = [](const std::string& text, std::size_t limit) { return code_point_count(text) > limit; };
  bool long_account = std::any_of(settings.revenue_accounts.begin(), settings.revenue_accounts.end(),
                                  [&](const std::string& head) { return too_long(head, HEAD_MAX); });
  // The result so far is tested first, so a long account once found stays found. Keys are held to
  // 64 code points and heads to HEAD_MAX, and a length equal to its limit passes.
  for (const auto& [key, head] : settings.bank_accounts) long_account = long_account || too_long(head, HEAD_MAX) || too_long(key, kKeyMax);
  if (long_account) refuse("An account named in the settings is longer than a head can be.");
  return settings;
}

Json ClientProfile::to_json() const {
  Json object = Json::object();
  object["id"] = id;
  object["name"] = name;
  object["created_at"] = created_at;
  object["settings"] = settings.to_json();
  return object;
}

ClientProfile ClientProfile::from_json(const Json& data) {
  if (!data.is_object()) throw NotFound("a profile is damaged");
  // The message names the missing member, and the check comes before at(), so absence is reported
  // as NotFound.
  const auto required = [&](const char* key) {
    if (!data.contains(key)) throw NotFound(std::string("a profile has no \"") + key + "\"");
    return as_text(data.at(key));
  };
  ClientProfile profile;
  profile.id = required("id");
  profile.name = required("name");
  profile.created_at = required("created_at");
  // A profile without settings keeps the starting values. Settings that are refused throw through
  // here, so the profile is not read either.
  if (is_set(data, "settings")) profile.settings = ClientSettings::from_json(data.at("settings"));
  return profile;
}

}  // namespace cw::clients
