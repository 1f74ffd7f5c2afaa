#pragma once
// The service with its QuickBooks Desktop routes over the simulated company file:
// runs the real engine made from generated statements (a reconciled TD Business,
// a TD Visa card, a copy one cent off), codes written as the coding routes store
// them, and the simulator's transcript to see what reached QuickBooks.
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/service/engine_step.h"
#include "engine/core/log.h"
#include "engine/run/parse_run.h"
#include "engine/wire/wire.h"
#include "engine/wire/wire_reader.h"
#include "tests/app/service/service_fixture.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_mutators.h"
#include "tests/support/fixture_td_business.h"
#include "tests/support/logger_lines.h"
#include "tests/support/run_roads.h"
#include "tests/support/sim_transport.h"

namespace cw::qb_api_test {

using service_test::Reply;

inline constexpr const char* kFile = "C:\\Books\\Maple.QBW";
inline constexpr const char* kOfficeSupplies = "5100 \xC2\xB7 Office Supplies";

// The app logger's messages while it lives.
class AppLog : public testing::LoggerLines {
 public:
  AppLog() : LoggerLines("cobblewhistle.app") {}
};

// The real engine over the uploaded PDFs' text layers; the TD masthead's logo as
// the recogniser reads it.
inline EngineOutput text_layer_engine(const std::vector<InputDocument>& inputs, const Bytes& key, const PageListener&) {
  run::RunServices services = run::engine_services();
  services.extract_pdf = testing::text_layer_extractor();
  services.recognise_pages = [](const std::filesystem::path&, const run::PageRequest&) {
    return std::vector<OcrPage>{OcrPage{
        .number = 1,
        .width = 612,
        .height = 792,
        .boxes = {OcrBox{.x0 = 50, .y0 = 735, .x1 = 100, .y1 = 770, .text = "TD", .raw_text = "TD", .confidence = 0.99}}}};
  };
  const RunResult result = run::parse_run_with(inputs, services);
  return EngineOutput{.result_json = to_json(result, engine_wire_directory(), inputs, key),
                      .statement_count = result.statements.size()};
}

inline std::string td_business_pdf() { return fixture::to_pdf(fixture::td_business_statement(fixture::td_business_ledger())); }
inline std::string td_visa_pdf() { return fixture::to_pdf(fixture::td_visa_statement(fixture::default_td_visa_ledger())); }
// Page 2's credits total one cent off: the statement FAILS.
inline std::string one_cent_off_pdf() {
  fixture::Document document = fixture::td_business_statement(fixture::td_business_ledger());
  const std::size_t total = fixture::td_business_word(document, 1, "83.57");
  return fixture::to_pdf(fixture::with_text(document, 1, total, fixture::one_cent_more("83.57")));
}

// A month of the TD Visa card with 43 rows: the usual eleven and 32 small charges.
inline std::string td_visa_43_pdf() {
  fixture::CardLedger ledger = fixture::default_td_visa_ledger();
  for (int i = 0; ledger.transactions.size() < 43; ++i) {
    const Date when = *make_date(2024, 1 + (i % 2), 16 + (i % 13) - 15 * (i % 2));
    ledger.transactions.push_back(fixture::CardTransaction{
        .transacted = when,
        .posted = when,
        .description = {"TIM HORTONS #" + std::to_string(1100 + i) + " TORONTO ON"},
        .amount = Decimal::from_text(std::to_string(3 + i) + "." + std::to_string(10 + i))});
  }
  std::stable_sort(
      ledger.transactions.begin(), ledger.transactions.end(),
      [](const fixture::CardTransaction& a, const fixture::CardTransaction& b) { return a.posted < b.posted; });
  return fixture::to_pdf(fixture::td_visa_statement(ledger));
}

struct StoredRun {
  std::string id;
  Statement statement;
};

class QuickBooksApiTest : public service_test::ServiceFixture {
 protected:
  // The routes mounted, every connection made over the simulator.
  void start_with_routes() {
    quickbooks_routes_ = true;
    qb_transport_ = [this]() -> std::unique_ptr<quickbooks::Transport> {
      if (refuse_connections_) throw quickbooks::QuickBooksUnavailable("no connection");
      return std::make_unique<fixture::SimTransport>(company().simulator());
    };
    start({}, text_layer_engine);
  }

  fixture::SimCompany& company() {
    std::lock_guard hold(company_guard_);
    if (!company_) company_ = std::make_unique<fixture::SimCompany>(state_);
    return *company_;
  }
  // The company file holds the account's books up to where the statement starts.
  void books_open_at(const Decimal& opening) { state_.accounts[0].opening = opening; }

  // One uploaded PDF through the real engine, stored as a done run.
  StoredRun stored_run(const std::string& pdf) {
    const Reply created = upload({{"files", pdf, "statement.pdf"}, {"currency", "CAD"}});
    EXPECT_EQ(created.status, 201) << created.body;
    const std::string id = created.json()["run_id"].get<std::string>();
    EXPECT_EQ(wait_for_run(id)["status"], "done");
    const auto meta = service_->runs().meta("local", id);
    const cw::Run run = from_wire(*service_->runs().result(*meta));
    EXPECT_EQ(run.statements.size(), 1u);
    return StoredRun{.id = id, .statement = run.statements.at(0)};
  }

  // Codes every row through the coding routes, for a client without a chart: money
  // out to office supplies, money in to sales (card: charges to office supplies,
  // payments to sales).
  void code_every_row(const StoredRun& run) {
    Json rows = Json::object();
    for (const Row& row : run.statement.rows) {
      const bool out = run.statement.document_kind == CARD_STATEMENT ? row.direction == CREDIT : row.direction == DEBIT;
      rows[std::to_string(row.index)] = Json{{"account", out ? kOfficeSupplies : "Sales"}};
    }
    const Reply client = post_json("/api/clients", Json{{"name", "Maple Plumbing"}});
    ASSERT_EQ(client.status, 200) << client.body;
    const std::string client_id = client.json()["id"].get<std::string>();
    const Reply tied = put_json("/api/runs/" + run.id + "/client", dumps(Json{{"client_id", client_id}}));
    ASSERT_EQ(tied.status, 200) << tied.body;
    const Reply coded =
        put_json("/api/runs/" + run.id + "/codes", dumps(Json{{"statement", run.statement.ref}, {"codes", rows}}));
    ASSERT_EQ(coded.status, 200) << coded.body;
  }

  Reply post_json(const std::string& path, const Json& body) const {
    return service_test::from_result(client().Post(path.c_str(), dumps(body), "application/json"));
  }
  Reply post_text(const std::string& path, const std::string& body) const {
    return service_test::from_result(client().Post(path.c_str(), body, "application/json"));
  }

  Json posting(const StoredRun& run) const {
    return Json{{"run_id", run.id},
                {"statement", run.statement.ref},
                {"company_file", kFile},
                {"posting_account", "Chequing"},
                {"gross_tax_code", "E"}};
  }

  std::vector<std::string> calls() {
    std::vector<std::string> names;
    for (const Json& line : company().simulator().transcript()) names.push_back(line["call"].get<std::string>());
    return names;
  }
  // Every connection opened was closed once.
  void expect_all_closed() {
    const auto names = calls();
    EXPECT_EQ(std::count(names.begin(), names.end(), "OpenConnection2"),
              std::count(names.begin(), names.end(), "CloseConnection"));
  }

  std::vector<std::filesystem::path> posting_logs() const {
    std::vector<std::filesystem::path> found;
    const auto folder = settings_.data_dir / "qb_logs";
    if (!std::filesystem::exists(folder)) return found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
  }

  qbsim::CompanyState state_ = fixture::maple_plumbing();
  std::atomic<bool> refuse_connections_ = false;
  std::mutex company_guard_;
  std::unique_ptr<fixture::SimCompany> company_;
};

}  // namespace cw::qb_api_test
