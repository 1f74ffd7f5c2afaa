/*
 * Writes the readable pages of a readiness pack: a plain-text summary and CSV lists of exceptions,
 * statement chains, book events and lock actions. The summary and the exceptions both start from
 * the JSON form of one Readiness, while the chain and books lists share one filter and order over
 * the statement records. The functions return text and keep no state, and the CSV ones all finish
 * in pack_csv, which guards the cells.
 */
#include "engine/readiness/packs/packs.h"

#include <algorithm>

#include "engine/readiness/packs/csv_form.h"

namespace cw::readiness {

namespace {

constexpr std::string_view kClosingNote =
    "Readiness counts results the engine already produced. It does not check any figure again, and a count marked "
    "'not measured' is not zero.";
constexpr std::string_view kNotMeasured = "not measured";

// A member of an object as a cell: missing and null are empty.
CellValue cell_of(const Json& data, const char* name) {
  if (!data.is_object()) return nullptr;
  const auto it = data.find(name);
  if (it == data.end() || it->is_null()) return nullptr;
  if (it->is_string()) return it->get<std::string>();
  // The integer test is true for unsigned values too, hence the second condition. An unsigned
  // number falls through to dumps and becomes text, as do booleans, decimals, lists and objects.
  if (it->is_number_integer() && !it->is_number_unsigned()) return it->get<std::int64_t>();
  return dumps(*it);
}

CellValue text_cell(const Text& value) {
  if (!value) return nullptr;
  return *value;
}

// Null stands for a figure nobody measured and is written in words, so that it cannot be taken for
// zero. count has no such case and suits members that always hold a number.
std::string measured(const Json& value) { return value.is_null() ? std::string(kNotMeasured) : value.dump(); }

std::string count(const Json& value) { return value.dump(); }

std::string entries(const Json& list) { return std::to_string(list.size()); }

// The records that count, by label then period start (a missing start first), stable.
std::vector<StatementRecord> by_label_and_start(const std::vector<StatementRecord>& records) {
  std::vector<StatementRecord> out = counted(records);
  // ISO days sort correctly as text: "2024-02-01" comes before "2024-10-01", and the empty text
  // used for a missing start comes before both. Records equal in label and start keep the order
  // counted gave them.
  std::stable_sort(out.begin(), out.end(), [](const StatementRecord& a, const StatementRecord& b) {
    const std::string a_label = a.account.label();
    const std::string b_label = b.account.label();
    if (a_label != b_label) return a_label < b_label;
    return a.period_start.value_or("") < b.period_start.value_or("");
  });
  return out;
}

}  // namespace

std::string readiness_text(std::string_view client, const Readiness& r, const Json& lock) {
  // The references below point into this object, so it must outlive them. Being const, it does not
  // create a missing key on lookup: the names used here must be ones readiness_json writes.
  const Json wire = readiness_json(r);
  const Json& s = wire["statements"];
  const Json& d = wire["documents"];
  const Json& b = wire["books"];
  // The order here is the order on the page. Figures that may be absent have their own wording:
  // null accounts and absent receipts read "not measured", and a null books check reads "not run".
  std::vector<std::string> lines = {
      "Month-end readiness: " + std::string(client) + ", " + r.month,
      "",
      r.sentence(),
      "",
      "Statements",
      "  expected accounts: " + measured(s["expected"]),
      "  accounts received: " + measured(s["received"]),
      "  statements: " + count(s["statements"]) + ", reconciled: " + count(s["reconciled"]),
      "  doesn't reconcile: " + entries(s["not_reconciled"]),
      "  missing periods found by the chain: " + entries(s["missing_periods"]),
      "  not received: " + entries(s["not_received"]),
      "  from accounts not on the expected list: " + entries(s["unexpected"]),
      "  expected accounts not linked to a statement account: " + entries(s["unlinked"]),
      "  same period counted more than once: " + entries(s["repeated"]),
      "Documents",
      "  received: " + count(d["received"]) + ", reconciled: " + count(d["reconciled"]) +
          ", nothing to check against: " + count(d["no_controls"]) + ", other: " + count(d["other"]) +
          ", duplicate flags: " + count(d["duplicate_flags"]),
      "Coding",
      "  rows without a confirmed head: " + std::to_string(r.uncoded),
      "Receipts",
      "  rows without a matched document: " +
          (r.receipts_unmatched ? std::to_string(*r.receipts_unmatched) : std::string(kNotMeasured)),
      "Books",
      "  reconciled statements exported or posted: " + count(b["exported"]) + " of " + count(b["reconciled"]),
      "  posted: " + count(b["posted"]),
      b["checked"].is_null()
          ? std::string("  books check: not run")
          : "  books check recorded on " + count(b["checked"]) + " of " + count(b["reconciled"]) +
                ", nothing to review: " + count(b["nothing_to_review"]) + ", items to review: " +
                count(b["to_review"]) + ", not run or unreadable: " + count(b["not_compared"]),
  };
  // A null or otherwise falsy lock adds no lock line at all, which differs from a lock that says
  // "no".
  if (stored::truthy(lock)) {
    const auto locked = lock.is_object() ? lock.find("locked") : lock.end();
    lines.emplace_back("");
    // A null "locked" is a lock that could not be read: never written as "no".
    const bool unchecked = locked != lock.end() && locked->is_null();
    // There are three outcomes: a null member gives the not-checked wording, a truthy one "yes",
    // and a false or missing one "no".
    lines.push_back(std::string("Locked: ") +
                    (unchecked ? std::string(LOCK_NOT_CHECKED)
                               : (locked != lock.end() && stored::truthy(*locked) ? "yes" : "no")));
  }
  lines.emplace_back("");
  lines.emplace_back(kClosingNote);
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

// Gives one row for each exception, in a fixed order of kinds. All branches must fill the same ten
// columns, so each pads its row with nulls to reach that width.
std::string exceptions_csv(const Readiness& r) {
  const Json wire = readiness_json(r);
  const Json& s = wire["statements"];
  std::vector<CellRow> rows;
  for (const Json& entry : s["not_reconciled"]) {
    // These five cells open each row of an unreconciled statement. The failure adds five more, so
    // a statement with three failures takes three rows with the same lead.
    const CellRow lead = {std::string("doesn't reconcile"), entry["account"].get<std::string>(),
                          pack_day(entry["period_start"].is_null() ? Text() : entry["period_start"].get<std::string>()),
                          pack_day(entry["period_end"].is_null() ? Text() : entry["period_end"].get<std::string>()),
                          entry["disposition"].get<std::string>()};
    // A statement with no recorded failure still gets a row, padded with five empty cells;
    // otherwise it would vanish from the list.
    if (entry["failures"].empty()) {
      CellRow row = lead;
      row.insert(row.end(), 5, nullptr);
      rows.push_back(std::move(row));
    }
    for (const Json& failure : entry["failures"]) {
      CellRow row = lead;
      for (const char* name : {"check_id", "status", "control_id", "reason", "difference"})
        row.push_back(cell_of(failure, name));
      rows.push_back(std::move(row));
    }
  }
  for (const Json& gap : s["missing_periods"]) {
    // The from and to columns hold the gap's "after" and "before" days. The check, status and
    // reason are fixed texts, because the gap entry is not a failure with members to copy.
    rows.push_back({std::string("missing period (chain)"), gap["account"].get<std::string>(),
                    pack_day(gap["after"].get<std::string>()), pack_day(gap["before"].get<std::string>()), nullptr,
                    std::string("chain"), std::string("FAIL"), nullptr, std::string("period_gap"), nullptr});
  }
  // Pairs the wording shown with the key of a list in the JSON. These lists hold bare account
  // labels, so two cells are filled and eight stay empty.
  const std::pair<const char*, const char*> lists[] = {
      {"not received", "not_received"},
      {"not on the expected list", "unexpected"},
      {"same period counted twice", "repeated"},
      {"expected account not linked", "unlinked"},
  };
  for (const auto& [exception, key] : lists) {
    for (const Json& label : s[key]) {
      CellRow row = {std::string(exception), label.get<std::string>()};
      row.insert(row.end(), 8, nullptr);
      rows.push_back(std::move(row));
    }
  }
  const std::pair<const char*, std::int64_t> counts[] = {
      {"documents not reconciled", r.documents.other},
      {"duplicate flags", r.documents.duplicate_flags},
      {"rows without a confirmed head", r.uncoded},
  };
  for (const auto& [exception, number] : counts) {
    // A zero count gives no row, so with nothing wrong the file holds just its header.
    if (number == 0) continue;
    CellRow row = {std::string(exception)};
    // One text, eight empty cells and the number make ten, which puts the count under "difference
    // or count".
    row.insert(row.end(), 8, nullptr);
    row.push_back(number);
    rows.push_back(std::move(row));
  }
  return pack_csv({"exception", "account", "from", "to", "disposition", "check", "status", "control", "reason",
                   "difference or count"},
                  rows);
}

// Gives one row for each counted statement. A missing day, chain status or chain reason leaves its
// cell empty.
std::string chain_csv(const std::vector<StatementRecord>& records) {
  std::vector<CellRow> rows;
  for (const StatementRecord& record : by_label_and_start(records)) {
    rows.push_back({record.account.label(), pack_day(record.period_start), pack_day(record.period_end),
                    record.disposition, text_cell(record.chain_status), text_cell(record.chain_reason)});
  }
  return pack_csv({"account", "period from", "period to", "statement", "chain status", "chain reason"}, rows);
}

std::string books_csv(const std::vector<StatementRecord>& records) {
  std::vector<CellRow> rows;
  for (const StatementRecord& record : by_label_and_start(records)) {
    // There is one row for each event, so a statement that was never exported or posted does not
    // appear here.
    for (const Event& event : record.events) {
      rows.push_back({record.account.label(), pack_day(record.period_start), pack_day(record.period_end), event.kind,
                      text_cell(event.fmt), event.at,
                      event.count ? CellValue(*event.count) : CellValue(nullptr),
                      std::string(record.reconciled ? "no" : "yes")});
    }
  }
  return pack_csv({"account", "period from", "period to", "event", "format", "at", "posted", "marked"}, rows);
}

// Keeps the order of the log. An entry that lacks a member, or is not an object, gives empty cells
// and does not fail.
std::string lock_csv(const std::vector<Json>& log) {
  std::vector<CellRow> rows;
  for (const Json& entry : log)
    rows.push_back({cell_of(entry, "action"), cell_of(entry, "by"), cell_of(entry, "at"), cell_of(entry, "reason")});
  return pack_csv({"action", "by", "at", "reason"}, rows);
}

}  // namespace cw::readiness
