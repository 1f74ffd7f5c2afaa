/*
 * Finds items that share content in two stages. First result_keys picks, from the keys of a whole
 * result, those of one file; the caller puts them in the view's "_keys". Then pair_results groups
 * the views by client, kind and key and writes the findings back into them. It walks the views
 * twice, because a group is complete only after the last view has been read.
 */
#include "app/intake/pairing.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/intake/internal/json_members.h"
#include "engine/intake/keys.h"

namespace cw::intake {
namespace {

// Views of different clients never share a group; views without one group together.
struct GroupKey {
  // None and "" are two different clients here; only a member that is not a string becomes none.
  std::optional<std::string> client_id;
  std::string kind;
  std::string key;
  bool operator==(const GroupKey&) const = default;
};

// Built from the same three fields that == compares, so equal keys hash alike. A collision costs
// only time, since == decides.
struct GroupKeyHash {
  std::size_t operator()(const GroupKey& group) const {
    std::size_t seed = std::hash<std::string>{}(group.key);
    const auto mix = [&seed](std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
    mix(std::hash<std::string>{}(group.kind));
    mix(group.client_id ? std::hash<std::string>{}(*group.client_id) : 0x51ed270b27f1ULL);
    return seed;
  }
};

struct Group {
  std::string kind;
  std::vector<std::string> ids;  // distinct, in order of first appearance
};

// One group as seen by one of its items, which is itself left out of the partners.
struct Finding {
  std::string kind;
  std::vector<std::string> partners;
};

// A kind missing from the table gets an empty sentence, not an error.
std::string_view why_of(std::string_view kind) { return sentence_of(WHY, kind).value_or(""); }

}  // namespace

Json result_keys(const Intake& intake, const IntakeItem& item, std::string_view route, const Json& result,
                 std::string_view ref) {
  // Lives for this call only; a caller with many views of one result uses the other overload and
  // keeps the reads.
  RunReads reads;
  return result_keys(intake, item, route, result, ref, reads);
}

Json result_keys(const Intake& intake, const IntakeItem& item, std::string_view route, const Json& result,
                 std::string_view ref, RunReads& reads) {
  Json pairs = Json::array();
  if (!intake.duplicate_key) return pairs;
  const Bytes firm_key = intake.duplicate_key(item.tenant);
  const bool statements = route == "statement";
  const KeyTexts& keys = reads.keys(result, statements, firm_key);
  if (statements) {
    for (const auto& [statement_ref, key] : keys) {
      // The part before the first ".s" is compared: "f1.s2" gives "f1". Without ".s" the cut is
      // npos and the whole text is compared. There is no break, as one file can hold several
      // statements.
      const auto cut = statement_ref.find(".s");
      if (std::string_view(statement_ref).substr(0, cut) == ref) pairs.push_back(Json::array({"same_statement", key}));
    }
    return pairs;
  }
  for (const auto& [document_ref, key] : keys) {
    if (document_ref == ref) {
      pairs.push_back(Json::array({"same_document", key}));
      // A document gives at most one pair, the first that matches.
      break;
    }
  }
  return pairs;
}

void pair_results(Json& views) {
  // A vector beside the map, so findings follow the order in which groups first appeared and not
  // the hash order.
  std::vector<Group> groups;
  std::unordered_map<GroupKey, std::size_t, GroupKeyHash> index;
  for (const Json& view : views) {
    const Json pairs = member(view, KEYS_MEMBER);
    if (!pairs.is_array()) continue;
    const std::string item_id = text_of(view, "item_id");
    const Json client = member(view, "client_id");
    const std::optional<std::string> client_id =
        client.is_string() ? std::optional<std::string>(client.get<std::string>()) : std::nullopt;
    for (const Json& pair : pairs) {
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) continue;
      GroupKey key{.client_id = client_id, .kind = pair[0].get<std::string>(), .key = pair[1].get<std::string>()};
      // The size is the position the new group is about to take, so the push_back must follow
      // before anything else is added. With items a and b sharing a key, a makes group 0, b finds
      // 0, and its ids become a, b.
      auto [found, made] = index.try_emplace(std::move(key), groups.size());
      // Taken from the pair again, because the key was moved from.
      if (made) groups.push_back(Group{.kind = pair[0].get<std::string>()});
      std::vector<std::string>& ids = groups[found->second].ids;
      if (std::find(ids.begin(), ids.end(), item_id) == ids.end()) ids.push_back(item_id);
    }
  }

  // One file holding the same key twice is not its own duplicate.
  std::unordered_map<std::string, std::vector<Finding>> findings;
  // Ids a, b, c give three findings: a with b and c, b with a and c, c with a and b.
  for (const Group& group : groups) {
    if (group.ids.size() < 2) continue;
    for (const std::string& id : group.ids) {
      Finding finding{.kind = group.kind};
      for (const std::string& other : group.ids)
        if (other != id) finding.partners.push_back(other);
      // Sorted, so the partners do not depend on the order of the listing.
      std::sort(finding.partners.begin(), finding.partners.end());
      findings[id].push_back(std::move(finding));
    }
  }

  for (Json& view : views) {
    if (!view.is_object()) continue;
    // Stands before the lookup, so a view without findings loses its keys too.
    view.erase(std::string(KEYS_MEMBER));
    const auto found = findings.find(text_of(view, "item_id"));
    if (found == findings.end()) continue;
    for (const Finding& finding : found->second) {
      view["duplicates"].push_back(
          Json{{"key", finding.kind}, {"partners", finding.partners}, {"why", why_of(finding.kind)}});
      // A view in another status keeps it and gets only the entry. After the first finding the
      // status is already "duplicate", and later ones just add entries.
      if (view["status"] == "ready" || view["status"] == "exported") view["status"] = "duplicate";
    }
  }
}

}  // namespace cw::intake
