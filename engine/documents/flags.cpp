#include "engine/documents/flags.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/decimal.h"
#include "engine/core/unicode.h"

namespace cw::documents {
namespace {

struct NumberAndTotalHash {
  std::size_t operator()(const NumberAndTotal& pair) const {
    return std::hash<std::string>{}(pair.number) * 31 + std::hash<std::string>{}(pair.total);
  }
};

Json text_list(const std::vector<std::string>& texts) {
  Json list = Json::array();
  for (const std::string& text : texts) list.push_back(text);
  return list;
}

// The total as a general decimal number, where an underscore between two digits
// only groups them; none for anything else.
std::optional<Decimal> total_number(std::string_view text) {
  const std::u32string code_points = to_code_points(text);
  std::u32string kept;
  for (std::size_t at = 0; at < code_points.size(); ++at) {
    if (code_points[at] != U'_') {
      kept.push_back(code_points[at]);
      continue;
    }
    const bool between_digits =
        at > 0 && at + 1 < code_points.size() && is_decimal(code_points[at - 1]) && is_decimal(code_points[at + 1]);
    if (!between_digits) return std::nullopt;
  }
  return Decimal::parse_number(from_code_points(kept));
}

}  // namespace

std::string Flag::id() const {
  std::vector<std::string> sorted = partners;
  std::sort(sorted.begin(), sorted.end());
  std::string id = std::string(to_name(source)) + ":" + kind + ":";
  for (std::size_t at = 0; at < sorted.size(); ++at) id += (at == 0 ? "" : ",") + sorted[at];
  return id;
}

Json Flag::to_json() const {
  Json object = Json::object();
  object["source"] = std::string(to_name(source));
  object["kind"] = kind;
  object["partners"] = text_list(partners);
  object["why"] = why;
  object["grade"] = grade ? Json(*grade) : Json(nullptr);
  object["id"] = id();
  return object;
}

Json Settlement::to_json() const {
  Json object = Json::object();
  object["outcome"] = std::string(to_name(outcome));
  object["by"] = by;
  object["at"] = at;
  object["flags"] = text_list(flags);
  return object;
}

Settlement Settlement::from_json(const Json& data) {
  const std::optional<SettlementOutcome> outcome =
      from_name<SettlementOutcome>(text_of(required_member(data, "outcome")));
  if (!outcome) throw UnknownSettlement();
  const std::string at = text_of(required_member(data, "at"));
  std::vector<std::string> flags;
  for (const Json& id : list_member(data, "flags")) flags.push_back(text_of(id));
  return Settlement{.outcome = *outcome, .by = optional_member(data, "by"), .at = at, .flags = std::move(flags)};
}

std::vector<Flag> batch_flags(const Json& document, std::string_view batch_id) {
  std::vector<Flag> flags;
  for (const Json& record : list_member(document, "records")) {
    for (const Json& entry : list_member(record, "duplicates")) {
      std::vector<std::string> partners;
      for (const Json& partner : list_member(entry, "partners")) {
        partners.push_back(std::string(batch_id) + "/" + text_of(partner));
      }
      const std::string why = text_of(required_member(entry, "why"));
      const Json& grade = optional_member(entry, "grade");
      flags.push_back(Flag{.source = FlagSource::kBatch,
                           .kind = std::string(PHOTO_AND_NATIVE),
                           .partners = std::move(partners),
                           .why = why,
                           .grade = grade.is_null() ? std::nullopt : std::optional<std::string>(text_of(grade))});
    }
  }
  return flags;
}

std::optional<NumberAndTotal> number_and_total(const Json& document) {
  const Json& records = list_member(document, "records");
  const Json& kind = optional_member(document, "kind");
  if (!kind.is_string() || kind.get<std::string>() != "invoice" || records.size() != 1) return std::nullopt;
  const Json* number = nullptr;
  const Json* total = nullptr;
  for (const Json& value : list_member(records.front(), "values")) {
    const Json& name = required_member(value, "name");
    const Json& stored = required_member(value, "value");
    if (name == "invoice_number") number = &stored;
    if (name == "total") total = &stored;
  }
  if (number == nullptr || total == nullptr || !number->is_string() || !total->is_string()) return std::nullopt;
  std::string letters_and_digits;
  const std::string upper = to_upper(number->get<std::string>());
  for (std::size_t pos = 0; pos < upper.size();) {
    const auto [c, length] = decode_utf8(upper, pos);
    if (is_alnum(c)) letters_and_digits.append(upper, pos, length);
    pos += length;
  }
  const std::optional<Decimal> amount = total_number(total->get<std::string>());
  if (!amount || letters_and_digits.empty()) return std::nullopt;
  return NumberAndTotal{.number = std::move(letters_and_digits), .total = amount->normalized().plain()};
}

KeyedFlags client_flags(const std::vector<ClientDocument>& documents) {
  struct Member {
    const std::string* key;
    const std::optional<std::string>* supplier;
  };
  std::vector<std::vector<Member>> groups;
  std::unordered_map<NumberAndTotal, std::size_t, NumberAndTotalHash> group_of;
  for (const ClientDocument& document : documents) {
    if (!document.number_and_total) continue;
    const auto [at, added] = group_of.try_emplace(*document.number_and_total, groups.size());
    if (added) groups.emplace_back();
    groups[at->second].push_back(Member{&document.key, &document.supplier_id});
  }
  KeyedFlags keyed;
  std::unordered_map<std::string, std::size_t> place_of;
  for (const std::vector<Member>& group : groups) {
    if (group.size() < 2) continue;
    for (const Member& member : group) {
      std::vector<std::string> partners;
      bool compared = true;
      for (const Member& other : group) {
        if (*other.key == *member.key) continue;
        if (!*member.supplier || !*other.supplier) {
          compared = false;
          partners.push_back(*other.key);
        } else if (**member.supplier == **other.supplier) {
          partners.push_back(*other.key);
        }
      }
      if (partners.empty()) continue;
      std::sort(partners.begin(), partners.end());
      std::string why(SAME_NUMBER_AND_TOTAL);
      if (!compared) why += SUPPLIERS_NOT_COMPARED;
      const auto [at, added] = place_of.try_emplace(*member.key, keyed.size());
      if (added) keyed.emplace_back(*member.key, std::vector<Flag>{});
      keyed[at->second].second.push_back(Flag{.source = FlagSource::kClient,
                                              .kind = std::string(SAME_NUMBER_AND_TOTAL_KIND),
                                              .partners = std::move(partners),
                                              .why = std::move(why)});
    }
  }
  return keyed;
}

Json state(const std::vector<Flag>& flags, const std::optional<Settlement>& settlement) {
  std::unordered_set<std::string> covered;
  if (settlement) covered.insert(settlement->flags.begin(), settlement->flags.end());
  std::vector<std::string> open_ids;
  Json flag_objects = Json::array();
  for (const Flag& flag : flags) {
    Json object = flag.to_json();
    const std::string id = object["id"].get<std::string>();
    if (!covered.contains(id)) open_ids.push_back(id);
    flag_objects.push_back(std::move(object));
  }
  DuplicateState state = DuplicateState::kNone;
  if (!open_ids.empty()) {
    state = DuplicateState::kOpen;
  } else if (settlement && settlement->outcome == SettlementOutcome::kDuplicate) {
    state = DuplicateState::kDuplicate;
  } else if (!flags.empty()) {
    state = DuplicateState::kNotDuplicate;
  }
  Json object = Json::object();
  object["state"] = std::string(to_name(state));
  object["open"] = state == DuplicateState::kOpen;
  object["blocks_publishing"] = blocks_publishing(state);
  object["flags"] = std::move(flag_objects);
  object["open_flags"] = text_list(open_ids);
  object["settled"] = settlement ? settlement->to_json() : Json(nullptr);
  return object;
}

}  // namespace cw::documents
