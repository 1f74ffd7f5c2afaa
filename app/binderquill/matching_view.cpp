// The matching view of a client, narrowed to a month or whole, and its route.
#include <mutex>

#include "app/binderquill/binderquill.h"
#include "app/binderquill/kept_files.h"
#include "app/binderquill/matching_routes.h"
#include "app/binderquill/routes.h"
#include "app/clients/profile.h"
#include "app/clients/store.h"
#include "app/service/http_error.h"
#include "app/service/service_core.h"
#include "app/store/mask.h"
#include "engine/core/date.h"
#include "engine/core/regex.h"

namespace cw::binderquill {
namespace {

constexpr std::string_view NO_SUCH_CLIENT = "That client does not exist.";
// A month of the years 0001 to 9999: there is no year 0.
constexpr std::string_view MONTH = "(?!0000)[0-9]{4}-(0[1-9]|1[0-2])";

// Absent text becomes JSON null rather than an empty string, so a reader can tell the two apart.
Json optional_text(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

Json day_json(const std::optional<Date>& day) { return day ? Json(iso(*day)) : Json(nullptr); }

// The client of the caller's firm named in the path, or 404.
}  // namespace

// Builds the client's rows afresh through books.rows and scans them for the key, so each call
// costs a full pass. A key that no row carries gives NoSuchRow, a result of its own that a caller
// must handle apart from a month.
RowMonth row_month(const Binderquill& books, const Principal& who, std::string_view client_id, std::string_view row) {
  for (const RowView& view : books.rows(who, client_id).rows)
    if (view.row.key == row) return view.month;
  return NoSuchRow{};
}

// Gathers the keys of the documents tied to one row, whether as partner, as proposal or inside a
// possible split. The set drops repeats: partner d1 with splits {d1, d2} and {d2, d3} gives d1, d2
// and d3. A row that the placement does not hold gives an empty set.
std::set<std::string> partners(const matching::Placement& placement, const std::string& row_key) {
  std::set<std::string> keys;
  const matching::Placed* placed = placement.rows.find(row_key);
  if (placed == nullptr) return keys;
  keys.insert(placed->partners.begin(), placed->partners.end());
  if (placed->proposal) keys.insert(*placed->proposal);
  for (const std::vector<std::string>& split : placed->splits) keys.insert(split.begin(), split.end());
  return keys;
}

// Tallies the JSON objects already built for the view, so the counts follow any narrowing to a
// month. Rows and documents are counted apart by the same lambda.
Json bucket_counts(const Json& rows, const Json& docs) {
  const auto side = [](const Json& objects) {
    Json counted = Json::object();
    // Each known bucket starts at zero, so its name is present even when nothing falls in it. The
    // names set here also act as the filter below: an object whose bucket is missing or unknown
    // adds to no bucket.
    for (const matching::Bucket bucket : matching::BUCKETS) counted[std::string(matching::bucket_name(bucket))] = 0;
    std::int64_t proposals = 0;
    for (const Json& object : objects) {
      const Json bucket = object.value("bucket", Json());
      if (bucket.is_string() && counted.contains(bucket.get<std::string>()))
        counted[bucket.get<std::string>()] = counted[bucket.get<std::string>()].get<std::int64_t>() + 1;
      // Proposals are counted beside the buckets, not instead of them: one object can add to its
      // bucket and to this total, so the two must not be summed.
      const Json proposal = object.value("proposal", Json());
      if (!proposal.is_null() && proposal != "") ++proposals;
    }
    counted["proposals"] = proposals;
    return counted;
  };
  return Json{{"rows", side(rows)}, {"documents", side(docs)}};
}

// Works in two steps: under the lock it computes the placement and saves changed month counts,
// then it builds the reply from local copies. With a month, rows are chosen first, because the
// choice of documents depends on them.
Json Binderquill::matching_view(const Principal& who, std::string_view client_id,
                                const std::optional<std::string>& month) {
  ClientPlacement placed;
  MonthCounts counted;
  {
    // The lock spans computing and saving, so the counts written belong to the data they are saved
    // with. The JSON below is built after its release and does not hold up other requests.
    std::lock_guard hold(lock_);
    placed = placement(who, client_id);
    counted = counts(placed.placement, placed.rows, placed.data, placed.unkept);
    const Json& stored = placed.data["receipts"];
    // A view writes only when receipts are expected and the counts differ from the stored ones.
    // Viewing an unchanged client again therefore leaves the file and its time as they were.
    if (receipts_expected(placed.data) && !(stored.contains("months") && same_months(stored["months"], counted))) {
      placed.data["receipts"] = Json{{"months", months_json(counted)}, {"at", now_text()}};
      save_matching(who.tenant(), client_id, placed.data);
    }
  }
  const bool masked = config.mask;
  const Json& aside = placed.data["set_aside"];

  Json rows = Json::array();
  std::set<std::string> of_month;
  for (std::size_t i = 0; i < placed.rows.size(); ++i) {
    const RowView& r = placed.rows[i];
    const matching::Placed* where = placed.placement.rows.find(r.row.key);
    if (where == nullptr || (month && r.month != month)) continue;
    // Keeps the documents tied to the month's rows for the loop below, which lists them whatever
    // their own date is.
    if (month) of_month.merge(partners(placed.placement, r.row.key));
    Json object = matching::placed_json(*where);
    object["date"] = day_json(r.row.date);
    const std::string amount = r.row.amount.to_string();
    object["amount"] = masked ? digits(amount) : amount;
    object["direction"] = r.row.direction ? Json(std::string(matching::direction_name(*r.row.direction))) : Json();
    // The word is picked by the row's place among all the client's rows, not among those listed,
    // so a masked row reads the same in the month view and in the whole view.
    object["description"] = masked ? std::string(WORDS[i % WORDS.size()]) : r.description;
    object["account"] = masked ? digits(r.account) : r.account;
    object["run_id"] = r.run_id;
    object["statement"] = r.statement;
    const auto mark = aside.find(r.row.key);
    object["set_aside"] = mark == aside.end() ? Json(nullptr) : *mark;
    rows.push_back(std::move(object));
  }

  Json docs = Json::array();
  for (std::size_t i = 0; i < placed.documents.size(); ++i) {
    const DocView& d = placed.documents[i];
    const matching::Placed* where = placed.placement.documents.find(d.receipt.key);
    if (where == nullptr) continue;
    if (month) {
      // A document is listed by its own date or by a row it is tied to. One dated 2024-01-30 and
      // tied to a row of 2024-02 shows in both months' views; an undated one shows in a month only
      // through such a row.
      const bool dated_in = d.receipt.date && iso_month(*d.receipt.date) == *month;
      if (!dated_in && !of_month.contains(d.receipt.key)) continue;
    }
    Json object = matching::placed_json(*where);
    object["date"] = day_json(d.receipt.date);
    if (d.receipt.amount) {
      const std::string amount = d.receipt.amount->to_string();
      object["amount"] = masked ? digits(amount) : amount;
    } else {
      object["amount"] = nullptr;
    }
    object["direction"] = std::string(matching::direction_name(d.receipt.direction));
    // The number comes from the place in the full list, counted from one, so narrowing to a month
    // does not renumber masked documents.
    object["name"] = masked ? Json(masked_name(static_cast<long long>(i) + 1)) : optional_text(d.name);
    object["supplier"] = masked ? Json(nullptr) : optional_text(d.supplier);
    object["batch_id"] = d.batch_id;
    object["document_ref"] = d.ref;
    object["disposition"] = d.disposition;
    docs.push_back(std::move(object));
  }

  // Stays null for the whole view, for a month without counts and for a month whose count is
  // absent, so null must not be read as zero unmatched rows.
  Json unmatched = nullptr;
  if (month)
    if (const auto found = counted.find(*month); found != counted.end() && found->second) unmatched = *found->second;
  Json not_measured = Json::array();
  for (const std::string& unkept : placed.unkept) not_measured.push_back(unkept);

  Json view = Json::object();
  view["client_id"] = std::string(client_id);
  view["month"] = optional_text(month);
  view["receipts_expected"] = placed.data["receipts_expected"];
  view["policy"] = Json{{"days_before", policy.days_before},
                        {"days_after", policy.days_after},
                        {"split_max_documents", policy.split_max_documents}};
  // Must come before rows and docs are moved into the view below; afterwards there would be
  // nothing left to count.
  view["counts"] = bucket_counts(rows, docs);
  view["unmatched_rows"] = std::move(unmatched);
  view["not_measured_months"] = std::move(not_measured);
  view["rows"] = std::move(rows);
  view["documents"] = std::move(docs);
  return view;
}

// The handler keeps references to books and auth, so both must outlive the router.
void add_matching_routes(Router& router, Binderquill& books, const AuthProvider& auth) {
  router.add({"GET"}, "/api/clients/([^/]+)/matching", [&books, &auth](RequestContext& context) {
    static const Regex month_rule{std::string(MONTH)};
    const std::optional<std::string> month = query_param(context, "month", month_rule);
    const Principal who = auth.principal(context.request);
    const std::string client = Lookups(books).client(who, context.params[0]);
    json_reply(context, 200, books.matching_view(who, client, month));
  });
}

}  // namespace cw::binderquill
