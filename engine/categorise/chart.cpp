/*
 * Classifies accounts by their type, prints and resolves heads, and moves charts to and from JSON.
 * Resolution runs through ever looser forms and stops at the first one that matches anything,
 * keeping all the accounts matched there, so an ambiguous head stays visible as several. A stored
 * chart is read tolerantly through the json_text helpers, while the starter chart is read strictly
 * and fails with an exception. Duplicate names are refused in unique_accounts alone; building or
 * reading a chart does not check for them.
 */
#include "engine/categorise/chart.h"

#include <fstream>
#include <sstream>
#include <unordered_set>

#include "engine/categorise/json_text.h"
#include "engine/core/regex.h"
#include "engine/core/unicode.h"

namespace cw::categorise {
namespace {

// Indexed by the numeric value of Kind, so a reordered enum needs the same reordering here.
constexpr std::array<std::string_view, 6> kKindNames = {"expense", "income", "asset", "liability", "equity", "other"};

struct TypeKind {
  std::string_view folded;
  Kind kind;
};

// Keys must be in the form fold_type returns, lower-case letters only, or they can never match:
// "Accounts receivable (A/R)" folds to "accountsreceivablear". Several spellings of one type
// therefore each need their own row.
constexpr TypeKind kTypeKinds[] = {
    {"accountsreceivable", Kind::kAsset},        {"bank", Kind::kAsset},
    {"fixedasset", Kind::kAsset},                {"otherasset", Kind::kAsset},
    {"othercurrentasset", Kind::kAsset},         {"ar", Kind::kAsset},
    {"fixasset", Kind::kAsset},                  {"oasset", Kind::kAsset},
    {"ocasset", Kind::kAsset},                   {"accountsreceivablear", Kind::kAsset},
    {"othercurrentassets", Kind::kAsset},        {"fixedassets", Kind::kAsset},
    {"otherassets", Kind::kAsset},               {"accountspayable", Kind::kLiability},
    {"creditcard", Kind::kLiability},            {"longtermliability", Kind::kLiability},
    {"othercurrentliability", Kind::kLiability}, {"ap", Kind::kLiability},
    {"ccard", Kind::kLiability},                 {"ltliab", Kind::kLiability},
    {"ocliab", Kind::kLiability},                {"accountspayableap", Kind::kLiability},
    {"othercurrentliabilities", Kind::kLiability}, {"longtermliabilities", Kind::kLiability},
    {"creditcards", Kind::kLiability},           {"costofgoodssold", Kind::kExpense},
    {"expense", Kind::kExpense},                 {"otherexpense", Kind::kExpense},
    {"cogs", Kind::kExpense},                    {"exp", Kind::kExpense},
    {"exexp", Kind::kExpense},                   {"expenses", Kind::kExpense},
    {"income", Kind::kIncome},                   {"otherincome", Kind::kIncome},
    {"exinc", Kind::kIncome},                    {"inc", Kind::kIncome},
    {"equity", Kind::kEquity},                   {"nonposting", Kind::kOther},
};
static_assert(std::size(kTypeKinds) == 38);

// Splits a typed head into a number that starts with a digit, an optional separator, and the
// remaining name. "7700 - Bank Charges" gives "7700" and "Bank Charges"; "7700" alone gives an
// empty name. The pattern is compiled once, on first use.
const Regex& numbered() {
  static const Regex pattern("^([0-9][0-9A-Za-z.]*)\\s*(?:\u00b7|-|\u2013|:)?\\s*(.*?)$");
  return pattern;
}

// A sub-account's own name, the part after its last colon: "Office:Rent" gives "Rent", and a name
// without a colon comes back whole.
std::string last_segment(const std::string& name) {
  const std::size_t colon = name.rfind(':');
  return colon == std::string::npos ? name : name.substr(colon + 1);
}

}  // namespace

std::string_view kind_name(Kind kind) { return kKindNames.at(static_cast<std::size_t>(kind)); }

Kind kind_of(std::string_view qb_type) {
  const std::string folded = fold_type(qb_type);
  for (const TypeKind& entry : kTypeKinds) {
    if (entry.folded == folded) return entry.kind;
  }
  // An unlisted or empty type is not an error; it gets the same kind as a non-posting account.
  return Kind::kOther;
}

std::string ChartAccount::head() const {
  // An empty number counts as no number, so the head never starts with a bare separator.
  if (number && !number->empty()) return *number + " " + std::string(SEP) + " " + name;
  return name;
}

Json ChartAccount::to_json() const {
  Json object = Json::object();
  object["name"] = name;
  object["qb_type"] = qb_type;
  object["number"] = number ? Json(*number) : Json(nullptr);
  return object;
}

// Tries three forms in turn: the exact head or name, the same trimmed and case-folded, then number
// plus name. The exact try comes first so that, with both "Rent" and "RENT" in the chart, "Rent"
// finds one account and not two.
Resolution Chart::resolve(std::optional<std::string_view> head) const {
  Resolution found;
  if (head) {
    for (const ChartAccount& account : accounts) {
      if (account.head() == *head || account.name == *head) found.accounts.push_back(account);
    }
    if (!found.none()) return found;
  }
  // An absent head becomes empty text here; it does not fit the number pattern, which needs a
  // leading digit.
  const std::string text(strip(head.value_or(std::string_view())));
  const std::string folded = case_fold(text);
  for (const ChartAccount& account : accounts) {
    if (case_fold(account.head()) == folded || case_fold(account.name) == folded) found.accounts.push_back(account);
  }
  if (!found.none()) return found;
  const std::optional<Match> match = numbered().search(text);
  if (!match) return found;
  const std::string number = match->str(1);
  const std::string rest = case_fold(match->str(2));
  for (const ChartAccount& account : accounts) {
    // The number must match exactly, case included, and it alone decides when no name follows it.
    // A name that does follow must agree too, in full or by its last segment: "6100 Rent" finds
    // number 6100 named "Office:Rent", but "6100 Travel" does not.
    if (!account.number || *account.number != number) continue;
    if (rest.empty() || rest == case_fold(account.name) || rest == case_fold(last_segment(account.name))) {
      found.accounts.push_back(account);
    }
  }
  return found;
}

// No match and several matches both come back empty; a caller that must tell them apart needs
// resolve.
std::optional<ChartAccount> Chart::account(std::optional<std::string_view> head) const {
  Resolution found = resolve(head);
  if (!found.one()) return std::nullopt;
  return std::move(found.accounts.front());
}

std::vector<std::string> Chart::heads() const {
  std::vector<std::string> out;
  out.reserve(accounts.size());
  for (const ChartAccount& account : accounts) out.push_back(account.head());
  return out;
}

Json Chart::to_json() const {
  Json list = Json::array();
  for (const ChartAccount& account : accounts) list.push_back(account.to_json());
  Json object = Json::object();
  object["source"] = source;
  object["accounts"] = std::move(list);
  return object;
}

Chart Chart::from_json(const Json& data) {
  Chart chart;
  // is_set is false for anything but an object, so data.at is not reached on other JSON.
  chart.source = is_set(data, "source") ? as_text(data.at("source")) : "edited";
  if (!data.is_object() || !data.contains("accounts") || !data.at("accounts").is_array()) return chart;
  for (const Json& element : data.at("accounts")) {
    if (!element.is_object() || !is_set(element, "name")) continue;
    ChartAccount account{.name = as_text(element.at("name"))};
    if (is_set(element, "qb_type")) account.qb_type = as_text(element.at("qb_type"));
    // as_text lets a number stored as JSON 7700 read back as "7700". A stored 0, null or "" counts
    // as unset and leaves the account without a number.
    if (is_set(element, "number")) account.number = as_text(element.at("number"));
    chart.accounts.push_back(std::move(account));
  }
  return chart;
}

std::vector<ChartAccount> unique_accounts(const std::vector<ChartAccount>& accounts) {
  std::vector<ChartAccount> taken;
  std::unordered_set<std::string> seen;
  for (const ChartAccount& account : accounts) {
    if (account.name.empty()) continue;
    // The trimmed, folded name serves only as the comparison key, so "Rent" and " rent " collide
    // while a kept account retains its own spelling. The first collision throws, and no partial
    // list is returned.
    if (!seen.insert(case_fold(strip(account.name))).second) throw ChartError(std::string(kDuplicateNamesSentence));
    taken.push_back(account);
  }
  return taken;
}

std::string data_folder() { return CW_CATEGORISE_DATA_DIR; }

Chart starter_chart() {
  const std::string path = data_folder() + "/starter_chart_ca.json";
  std::ifstream file(path, std::ios::binary);
  if (!file) throw IoError("the starter chart could not be read");
  std::ostringstream content;
  content << file.rdbuf();
  if (file.bad()) throw IoError("the starter chart could not be read");
  const Json document = parse_json(content.str());
  Chart chart{.source = "starter"};
  // Unlike from_json, a missing "accounts", "name" or "type" member throws here. The type is
  // stored under "type" in this file, not under "qb_type" as to_json writes it.
  for (const Json& element : document.at("accounts")) {
    ChartAccount account{.name = element.at("name").get<std::string>(), .qb_type = element.at("type").get<std::string>()};
    if (element.contains("number") && !element.at("number").is_null()) account.number = element.at("number").get<std::string>();
    chart.accounts.push_back(std::move(account));
  }
  return chart;
}

}  // namespace cw::categorise
