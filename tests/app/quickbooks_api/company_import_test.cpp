// A client's chart and seeded history read from the open company file: refusals
// before any connection where they can be, the open file checked first, and every
// connection closed once whatever happens.
#include <gtest/gtest.h>

#include "app/quickbooks_api/company_import.h"
#include "app/service/http_error.h"
#include "engine/core/hashing.h"
#include "tests/support/sim_transport.h"

namespace cw::quickbooks_api {
namespace {

namespace qb = quickbooks;
namespace cat = categorise;

constexpr const char* kFile = "C:\\Books\\Maple.QBW";

// Counts what the routes make and close.
class Counted : public qb::Transport {
 public:
  // Takes the inner transport over, but only refers to the counter, which has to outlive this
  // object.
  Counted(std::unique_ptr<qb::Transport> inner, int& closed) : inner_(std::move(inner)), closed_(closed) {}
  void begin(const std::string& file) override { inner_->begin(file); }
  std::string current_file() override { return inner_->current_file(); }
  std::string process(const std::string& request) override { return inner_->process(request); }
  void close() override {
    // Counts calls, not connections, so a second close of one connection also breaks the tests'
    // comparison with made_. It goes up first, and so counts even when the inner close throws.
    ++closed_;
    inner_->close();
  }

 private:
  std::unique_ptr<qb::Transport> inner_;
  int& closed_;
};

// One transaction with a single line, the same positive amount on both. The date and amount are
// dereferenced unchecked, so callers must pass text that parses.
qbsim::SimTxn deposit(const std::string& id, const char* when, const std::string& account, const char* amount,
                      const std::string& other) {
  return qbsim::SimTxn{.id = id,
                       .type = "Deposit",
                       .when = *parse_iso_date(when),
                       .account = account,
                       .memo = "Counter deposit",
                       .lines = {qbsim::SimLine{.account = other, .amount = *Decimal::parse(amount)}},
                       .amount = *Decimal::parse(amount)};
}

class CompanyImportTest : public ::testing::Test {
 protected:
  // The random suffix keeps tests running side by side out of each other's folders.
  CompanyImportTest() : root_(std::filesystem::temp_directory_path() / ("cw-company-import-" + random_hex(6))) {
    std::filesystem::create_directories(root_);
  }
  ~CompanyImportTest() override { std::filesystem::remove_all(root_); }

  // Replaces the simulated company while the client store and the counters stay, so a test can
  // import a good chart and then meet a different company file.
  void company(qbsim::CompanyState state) { company_ = std::make_unique<fixture::SimCompany>(state); }
  // Made anew for each call, but its functions hold `this` and read refuse_ and company_ when a
  // connection is asked for, so a test may change either between calls.
  CompanyImport import() {
    return CompanyImport{
        .clients = store_,
        .connect =
            [this]() -> std::unique_ptr<qb::Transport> {
          // Counted before the refusal, so a refused attempt leaves made_ one ahead of closed_ for
          // the rest of the test.
          ++made_;
          if (refuse_) throw qb::QuickBooksUnavailable("no connection");
          // Each connection gets its own transport over the one simulator, so its state and
          // transcript carry on from one connection to the next.
          return std::make_unique<Counted>(std::make_unique<fixture::SimTransport>(company_->simulator()), closed_);
        },
        .record_seed =
            [this](const Principal&, const std::string&, const cat::SeedResult& report) {
              // Keeps the whole report for the tests to inspect. The answer holds just the number
              // of confirmations, so one confirmation gives {"rows":1}.
              recorded_.push_back(report);
              return Json{{"rows", report.confirmations.size()}};
            }};
  }
  // The refusal's status and sentence; 200 and the answer's text when none.
  std::pair<int, std::string> call(const std::function<Json()>& route) {
    // Refusals become plain pairs that can be compared in one expectation. Any other exception
    // passes through and fails the test.
    try {
      return {200, route().dump()};
    } catch (const ApiError& error) {
      return {error.status(), *error.detail()};
    } catch (const InvalidRequest&) {
      // A fixed word in place of the message, so the tests can tell a body that was not understood
      // from a 400 with a sentence of its own.
      return {400, "unreadable"};
    }
  }
  std::pair<int, std::string> chart(const std::string& file) {
    return call([&] { return chart_from_quickbooks(import(), who_, client_, dumps(Json{{"company_file", file}})); });
  }
  std::pair<int, std::string> seed(const std::string& account, const char* start, const char* end) {
    const Json body{{"company_file", kFile}, {"account", account}, {"start", start}, {"end", end}};
    return call([&] { return seed_from_quickbooks(import(), who_, client_, dumps(body)); });
  }
  // The request texts in transcript order, so back() is the latest. Transcript lines without a
  // request are skipped.
  std::vector<std::string> requests() {
    std::vector<std::string> kinds;
    for (const Json& line : company_->simulator().transcript())
      if (line.contains("request")) kinds.push_back(line["request"].get<std::string>());
    return kinds;
  }

  // The order of these members matters: store_ is opened on root_, and client_ is created through
  // store_, each by its initialiser.
  std::filesystem::path root_;
  clients::ClientStore store_{root_};
  Principal who_{.id = "local"};
  std::string client_ = store_.create("local", "Maple Plumbing").id;
  std::unique_ptr<fixture::SimCompany> company_;
  bool refuse_ = false;
  int made_ = 0;
  int closed_ = 0;
  std::vector<cat::SeedResult> recorded_;
};

TEST_F(CompanyImportTest, TheChartIsReadFromTheOpenFileOnly) {
  company(fixture::maple_plumbing());
  // Other capitals, forward slashes and a trailing space still name the open file
  // C:\Books\Maple.QBW.
  const auto [status, answer] = chart("c:/books/MAPLE.qbw ");
  ASSERT_EQ(status, 200) << answer;
  const Json read = parse_json(answer);
  EXPECT_EQ(read["source"], "qbxml");
  // The whole object is compared, so an added or missing key fails here as much as a wrong value.
  EXPECT_EQ(read["accounts"][0], (Json{{"name", "Chequing"},
                                       {"number", "1000"},
                                       {"qb_type", "Bank"},
                                       {"kind", "asset"},
                                       {"head", "1000 \xC2\xB7 Chequing"},
                                       {"is_bank", true},
                                       {"bank_kind", "bank"}}));
  // The answer is also what was stored for the client, not just what was read.
  EXPECT_EQ(chart_json(store_.chart("local", client_)), read);
  EXPECT_EQ(closed_, made_);

  struct Case {
    const char* why;
    std::string file;
    int status;
    const char* detail;
  };
  // The first two are well-formed paths that are compared as text: neither a dot segment nor
  // another drive letter is resolved to the open file. The last is refused as a body, before any
  // comparison.
  const Case cases[] = {
      {"a dot segment", "C:\\Books\\.\\Maple.QBW", 409, "The company file open in QuickBooks is not the one chosen."},
      {"a mapped drive", "M:\\Books\\Maple.QBW", 409, "The company file open in QuickBooks is not the one chosen."},
      {"two characters", "C:", 400, "unreadable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(chart(c.file), (std::pair<int, std::string>{c.status, c.detail}));
    EXPECT_EQ(closed_, made_);
  }
  // The file named is the open one, so the unknown client alone causes the 404.
  EXPECT_EQ(call([&] { return chart_from_quickbooks(import(), who_, "cl_0000000000000000", dumps(Json{{"company_file", kFile}})); }).first,
            404);

  refuse_ = true;
  EXPECT_EQ(chart(kFile).first, 503);
  refuse_ = false;
  // Here a connection is made and closed again although no file is open, so the gap between the
  // counters stays at the one left by refuse_.
  company_->simulator().control(Json{{"command", "close"}});
  EXPECT_EQ(chart(kFile), (std::pair<int, std::string>{503, std::string(UNAVAILABLE)}));
  EXPECT_EQ(closed_, made_ - 1);  // the refused connection was never made
}

// The import names the open file as the dry run, the post and the proof do: a path
// QuickBooks spells in other capitals, accented letters too, is the same file.
TEST_F(CompanyImportTest, AnAccentedPathIsTheSameFileInAnyCapitals) {
  qbsim::CompanyState accented = fixture::maple_plumbing();
  accented.file = "c:\\comptabilit\u00e9\\c\u00f4t\u00e9 lt\u00e9e.qbw";
  company(accented);
  // In UTF-8 the small and capital accented letters differ in their bytes, so folding only A to Z
  // would answer 409 here. The outer spaces have to be dropped too.
  const auto [status, answer] = chart(" C:\\COMPTABILIT\u00c9\\C\u00d4T\u00c9 LT\u00c9E.QBW ");
  EXPECT_EQ(status, 200) << answer;
  EXPECT_EQ(closed_, made_);
}

TEST_F(CompanyImportTest, AChartQuickBooksCannotGiveLeavesThePreviousOne) {
  company(fixture::maple_plumbing());
  ASSERT_EQ(chart(kFile).first, 200);
  const auto before = store_.chart("local", client_);
  qbsim::CompanyState twice = fixture::maple_plumbing();
  // A copy of Chequing with its own number, 1001, so the clash is in the name alone and shows that
  // names are compared without regard to capitals.
  twice.accounts.push_back(twice.accounts[0]);
  twice.accounts.back().name = "CHEQUING";
  twice.accounts.back().number = "1001";
  company(twice);
  EXPECT_EQ(chart(kFile),
            (std::pair<int, std::string>{400, "Two accounts have the same name; QuickBooks allows one. Fix the list."}));
  qbsim::CompanyState none = fixture::maple_plumbing();
  none.accounts.clear();
  company(none);
  EXPECT_EQ(chart(kFile), (std::pair<int, std::string>{400, "QuickBooks returned no accounts for that company file."}));
  // Both refusals came after a good import, and neither replaced or emptied the stored chart.
  EXPECT_EQ(store_.chart("local", client_), before);
  EXPECT_EQ(closed_, made_);
}

TEST_F(CompanyImportTest, SeedingChecksPeriodAndAccountBeforeAnyConnection) {
  // The last character takes two bytes, so this name is 160 bytes long, exactly like the 160
  // letters C below. Only a limit counted in characters accepts this one and refuses the other.
  const std::string long_name = std::string(158, 'B') + "\xC3\xA9";  // 159 characters
  qbsim::CompanyState state = fixture::maple_plumbing();
  state.accounts.push_back({.name = long_name, .type = "Bank", .number = "1010"});
  state.accounts.push_back({.name = std::string(160, 'C'), .type = "Bank", .number = "1020"});
  // The escape is a tab followed by "here". The chart import accepts this name and the next; only
  // seeding refuses them.
  state.accounts.push_back({.name = "Tab\there", .type = "Bank", .number = "1030"});
  state.accounts.push_back({.name = "Del\x7F", .type = "Bank", .number = "1040"});
  state.transactions = {deposit("T1", "2024-03-04", "Chequing", "1234.50", "Sales"),
                        deposit("T2", "2024-03-05", long_name, "10.00", "Sales")};
  company(state);
  EXPECT_EQ(seed("Chequing", "2024-01-01", "2024-12-31"),
            (std::pair<int, std::string>{400, "Choose one of this client's bank or card accounts."}));  // no chart yet
  ASSERT_EQ(chart(kFile).first, 200);
  // Taken after the chart import, which needs a connection of its own, so that any increase comes
  // from the refused seeds.
  const int connections = made_;

  struct Case {
    const char* why;
    std::string account;
    const char* start;
    const char* end;
    const char* detail;
  };
  // 2024-01-01 to 2026-01-01 is 731 days, and 70 more reach 2026-03-12, which makes 801, one over
  // the limit. The last three accounts are given by number, so they are found in the chart and
  // refused for their names.
  const Case refused[] = {
      {"801 days", "Chequing", "2024-01-01", "2026-03-12", "Choose a period of at most two years, start before end."},
      {"end before start", "Chequing", "2024-01-02", "2024-01-01", "Choose a period of at most two years, start before end."},
      {"an expense account", "Office Supplies", "2024-01-01", "2024-12-31", "Choose one of this client's bank or card accounts."},
      {"an unknown account", "Savings", "2024-01-01", "2024-12-31", "Choose one of this client's bank or card accounts."},
      {"160 characters", "1020", "2024-01-01", "2024-12-31",
       "That account's name cannot be sent to QuickBooks as it is."},
      {"a tab", "1030", "2024-01-01", "2024-12-31", "That account's name cannot be sent to QuickBooks as it is."},
      {"the delete character", "1040", "2024-01-01", "2024-12-31",
       "That account's name cannot be sent to QuickBooks as it is."},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(seed(c.account, c.start, c.end), (std::pair<int, std::string>{400, c.detail}));
  }
  EXPECT_EQ(made_, connections);
  // A date that does not exist makes the body unreadable, rather than giving the sentence about
  // the period.
  EXPECT_EQ(seed("Chequing", "2024-02-30", "2024-12-31").second, "unreadable");

  // A number alone finds the account; its full name is what the report asks for.
  EXPECT_EQ(seed("1000", "2024-03-04", "2024-03-04"), (std::pair<int, std::string>{200, "{\"rows\":1}"}));  // one day
  EXPECT_NE(requests().back().find("<FullName>Chequing</FullName>"), std::string::npos);
  // A deposit into a bank account is money in.
  EXPECT_EQ(recorded_.back().confirmations.at(0).direction, cat::Direction::kIn);
  EXPECT_EQ(seed("1000", "2024-01-01", "2026-03-11").first, 200);  // exactly 800 days
  // The 159-character name is accepted and finds T2, the one deposit on that account.
  EXPECT_EQ(seed(long_name, "2024-01-01", "2024-12-31").first, 200);
  EXPECT_EQ(closed_, made_);
}

TEST_F(CompanyImportTest, SeedingRefusalsFromQuickBooksRecordNothing) {
  qbsim::CompanyState state = fixture::maple_plumbing();
  // The only transaction is on the card, so Visa has something to seed and Chequing has nothing.
  state.transactions = {deposit("T1", "2024-03-04", "Visa", "50.00", "Office Supplies")};
  company(state);
  ASSERT_EQ(chart(kFile).first, 200);
  ASSERT_EQ(seed("Visa", "2024-01-01", "2024-12-31").first, 200);
  // A card's seeded lines carry no direction.
  EXPECT_EQ(recorded_.back().confirmations.at(0).direction, std::nullopt);
  // The successful seed is already in the list, so the refusals are measured against this size and
  // not against zero.
  const std::size_t recorded = recorded_.size();
  EXPECT_EQ(seed("Chequing", "2024-01-01", "2024-12-31"),
            (std::pair<int, std::string>{400, "No single-account transactions were found in that period."}));
  // Makes the report request fail, so the same Visa seed that worked above now answers 503.
  company_->simulator().control(Json{{"command", "fault"}, {"spec", {{"fault", "error_status"}, {"on", "GeneralDetailReportQueryRq"}}}});
  EXPECT_EQ(seed("Visa", "2024-01-01", "2024-12-31"), (std::pair<int, std::string>{503, std::string(UNAVAILABLE)}));
  // Neither an empty period nor a failed report got as far as record_seed.
  EXPECT_EQ(recorded_.size(), recorded);
  EXPECT_EQ(closed_, made_);
}

}  // namespace
}  // namespace cw::quickbooks_api
