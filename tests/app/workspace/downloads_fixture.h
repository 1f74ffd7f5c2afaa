#pragma once
// A real service whose runs hold what the real engine read from generated TD Visa
// statements: two cards' March statements, a February one, a one-cent FAILED copy
// of March and a card whose second statement leaves a gap, each assigned to a client
// and harvested; and the zips its downloads answer, read back with libzip.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/workspace/workspace.h"
#include "engine/wire/wire_reader.h"
#include "tests/app/service/service_fixture.h"
#include "tests/app/store/client_runs.h"
#include "tests/app/workspace/workspace_fixture.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/wire_runs.h"
#include "tests/support/zip_reading.h"

namespace cw::service_test {

using ZipItems = std::vector<std::pair<std::string, std::string>>;

inline ZipItems read_zip(const std::string& bytes) {
  ZipItems items;
  for (cw::testing::ZipEntry& entry : cw::testing::unzip(bytes).entries) {
    items.emplace_back(std::move(entry.name), std::move(entry.content));
  }
  return items;
}

inline std::vector<std::string> names_of(const ZipItems& items) {
  std::vector<std::string> names;
  for (const auto& [name, content] : items) names.push_back(name);
  return names;
}

inline std::string entry(const ZipItems& items, const std::string& name) {
  for (const auto& [each, content] : items)
    if (each == name) return content;
  ADD_FAILURE() << "no entry " << name;
  return {};
}

// What the engine and the wire wrote for these statements read in one run.
inline std::string engine_result(const std::vector<fixture::Document>& statements) {
  std::vector<std::pair<std::string, std::string>> files;
  for (std::size_t index = 0; index < statements.size(); ++index) {
    files.emplace_back("statement_" + std::to_string(index) + ".pdf", fixture::to_pdf(statements[index]));
  }
  return cw::testing::wire_of_run(files);
}

inline fixture::CardLedger days_later(fixture::CardLedger ledger, int days, std::string due) {
  ledger.period_start = add_days(ledger.period_start, days);
  ledger.period_end = add_days(ledger.period_end, days);
  ledger.due_date = std::move(due);
  for (fixture::CardTransaction& row : ledger.transactions) {
    row.transacted = add_days(row.transacted, days);
    row.posted = add_days(row.posted, days);
  }
  return ledger;
}

// 15 February to 16 March 2024; its printed closing, 2480.50, ends in a zero.
inline fixture::CardLedger march_ledger() {
  fixture::CardLedger ledger = days_later(fixture::default_td_visa_ledger(), 31, "April 10, 2024");
  ledger.opening = Decimal::from_text("1000.08");
  return ledger;
}
inline constexpr std::string_view MARCH_CLOSING = "2480.50";
inline constexpr std::string_view OTHER_CARD = "4520 98XX XXXX 7788";
inline constexpr std::string_view GAP_CARD = "4520 55XX XXXX 1122";
// The file-name stems of a single statement's export.
inline const std::string MARCH_STEM = "TD-Business-Travel-Visa_xx56_2024-02-15_2024-03-16";
inline const std::string OTHER_STEM = "TD-Business-Travel-Visa_xx88_2024-02-15_2024-03-16";
inline const std::string GAP_JUNE_STEM = "TD-Business-Travel-Visa_xx22_2024-05-14_2024-06-13";

// One card, 15 January to 14 February 2024.
inline const std::string& february_result() {
  static const std::string text = engine_result({fixture::td_visa_statement(fixture::default_td_visa_ledger())});
  return text;
}
inline const std::string& march_result() {
  static const std::string text = engine_result({fixture::td_visa_statement(march_ledger())});
  return text;
}
// Another card, the same period.
inline const std::string& other_march_result() {
  static const std::string text = [] {
    fixture::CardLedger ledger = march_ledger();
    ledger.account = std::string(OTHER_CARD);
    return engine_result({fixture::td_visa_statement(ledger)});
  }();
  return text;
}
// The March statement with one row printed a cent more: the same label, FAILED.
inline const std::string& failed_march_result() {
  static const std::string text = [] {
    fixture::Document document = fixture::td_visa_statement(march_ledger());
    document =
        fixture::with_text(document, 0, fixture::word_index(document, 0, "84.12"), fixture::one_cent_more("84.12"));
    return engine_result({document});
  }();
  return text;
}
// A third card read January to February and then May to June: the second
// statement's chain gap is shown in March and April.
inline const std::string& gap_result() {
  static const std::string text = [] {
    fixture::CardLedger first = fixture::default_td_visa_ledger();
    first.account = std::string(GAP_CARD);
    fixture::CardLedger second = days_later(first, 120, "July 8, 2024");
    second.opening = fixture::card_totals(first).closing;
    return engine_result({fixture::td_visa_statement(first), fixture::td_visa_statement(second)});
  }();
  return text;
}

class DownloadsTest : public ServiceFixture {
 protected:
  workspace::Workspace& ws() { return service_->workspace(); }
  std::string client_named(const std::string& name) { return service_->clients().create("local", name).id; }
  // A finished run of the local user holding `result`, assigned to the client and harvested.
  RunMeta run_of(const std::string& client_id, const std::string& result) {
    const RunMeta meta = testing::finished_client_run(service_->runs(), client_id, result);
    ws().harvest_run("local", meta);
    return meta;
  }
  fs::path run_dir(const RunMeta& meta) { return service_->runs().root() / meta.run_id; }
  // What the retention sweep does: the run's folder goes, its records stay.
  void sweep(const RunMeta& meta) { fs::remove_all(run_dir(meta)); }
  std::vector<readiness::StatementRecord> records(const std::string& client_id) {
    return ws().statements("local", client_id);
  }
  readiness::StatementRecord record_of(const std::string& client_id, const RunMeta& meta) {
    for (auto& record : records(client_id))
      if (record.run_id == meta.run_id) return record;
    ADD_FAILURE() << "no record of " << meta.run_id;
    return {};
  }
  // The label a manifest gives the record.
  std::string label(const readiness::StatementRecord& record) {
    return record.account.label() + ", " + record.period_start.value_or("?") + "-" + record.period_end.value_or("?");
  }
  // Confirms the head for every row of every statement of the run.
  void code_every_row(const RunMeta& meta, const std::string& head) {
    Json statements = Json::object();
    for (const Statement& statement : from_wire(*service_->runs().result(meta)).statements) {
      Json rows = Json::object();
      for (const Row& row : statement.rows) rows[std::to_string(row.index)] = Json{{"account", head}};
      statements[statement.ref] = rows;
    }
    service_->runs().save_extra(meta, "codes", dumps(Json{{"statements", statements}}));
  }
  void set_aside(const std::string& client_id, const RunMeta& meta) {
    std::lock_guard hold(ws().lock());
    Json data = ws().periods("local", client_id);
    for (auto& [id, stored] : data["statements"].items())
      if (stored["run_id"] == meta.run_id)
        stored["set_aside"] =
            readiness::SetAside{.by = "local", .at = "2024-04-01T09:00:00", .reason = "dup"}.to_json();
    ws().save_periods("local", client_id, data);
  }
  Reply post(const std::string& path) { return from_result(client().Post(path.c_str(), "", "application/json")); }
  std::string month_path(const std::string& client_id, const std::string& month) const {
    return "/api/workspace/clients/" + client_id + "/months/" + month;
  }
  Reply month_export(const std::string& client_id, const std::string& month, const std::string& query) {
    return post(month_path(client_id, month) + "/export" + query);
  }
};

}  // namespace cw::service_test
