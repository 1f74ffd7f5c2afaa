#include "app/clients/history.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/atomic_file.h"
#include "tests/app/clients/store_fixture.h"

namespace cw::clients {
namespace {

using categorise::Confirmation;
using categorise::Direction;
using Entries = std::vector<std::pair<std::string, Confirmation>>;

Confirmation coded(std::string description, std::string account, std::string source = "confirmed") {
  return Confirmation{.description = std::move(description), .account = std::move(account), .source = std::move(source)};
}

TEST(ConfirmationJsonTest, WrittenInTheStoresForm) {
  EXPECT_EQ(dumps(confirmation_to_json(coded("SHELL 123", "Fuel", "seeded"))),
            R"({"description": "SHELL 123", "account": "Fuel", "tax_code": null, "direction": null, "when": null, "source": "seeded"})");
  const Confirmation full{.description = "Caf\u00e9",
                          .account = "6100 \u00b7 Meals",
                          .tax_code = "G",
                          .direction = Direction::kOut,
                          .when = make_date(2024, 1, 31),
                          .source = "confirmed"};
  EXPECT_EQ(dumps(confirmation_to_json(full)),
            R"({"description": "Caf\u00e9", "account": "6100 \u00b7 Meals", "tax_code": "G", "direction": "out", "when": "2024-01-31", "source": "confirmed"})");
  EXPECT_EQ(confirmation_from_json(confirmation_to_json(full)), full);
}

TEST(ConfirmationJsonTest, ReadsEachMemberAsTheStoreDoes) {
  struct Case {
    const char* entry;
    std::optional<Confirmation> expected;  // none: unreadable
  };
  const Confirmation base = coded("d", "a");
  auto with = [&](auto change) {
    Confirmation c = base;
    change(c);
    return std::optional(c);
  };
  const Case cases[] = {
      {R"({"description": "d", "account": "a"})", base},
      {R"({"description": "d", "account": "a", "direction": "IN"})", base},
      {R"({"description": "d", "account": "a", "direction": "in"})", with([](Confirmation& c) { c.direction = Direction::kIn; })},
      {R"({"description": "d", "account": "a", "direction": 1})", base},
      {R"({"description": "d", "account": "a", "source": ""})", base},
      {R"({"description": "d", "account": "a", "source": null})", base},
      {R"({"description": "d", "account": "a", "source": "Seeded"})", with([](Confirmation& c) { c.source = "Seeded"; })},
      {R"({"description": "d", "account": "a", "tax_code": ""})", base},
      {R"({"description": "d", "account": "a", "tax_code": "E"})", with([](Confirmation& c) { c.tax_code = "E"; })},
      {R"({"description": "d", "account": "a", "when": ""})", base},
      {R"({"description": "d", "account": "a", "when": null})", base},
      {R"({"description": "d", "account": "a", "when": 0})", base},
      {R"({"description": "d", "account": "a", "when": "20240315"})", with([](Confirmation& c) { c.when = make_date(2024, 3, 15); })},
      {R"({"description": "d", "account": "a", "when": "2024-W05"})", with([](Confirmation& c) { c.when = make_date(2024, 1, 29); })},
      {R"({"description": "d", "account": "a", "when": "2024W053"})", with([](Confirmation& c) { c.when = make_date(2024, 1, 31); })},
      {R"({"description": "d", "account": "a", "when": "2024-02-30"})", std::nullopt},
      {R"({"description": "d", "account": "a", "when": "2021-W53"})", std::nullopt},
      {R"({"description": "d", "account": "a", "when": "2024-03-15T00:00:00"})", std::nullopt},
      {R"({"description": "d", "account": "a", "when": 20240315})", std::nullopt},
      {R"({"description": "d", "account": "a", "when": true})", std::nullopt},
      {R"({"description": "d"})", std::nullopt},
      {R"({"account": "a"})", std::nullopt},
      {R"(["d", "a"])", std::nullopt},
      {R"("d")", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const Json entry = parse_json(c.entry);
    if (c.expected) {
      EXPECT_EQ(confirmation_from_json(entry), *c.expected);
    } else {
      EXPECT_ANY_THROW(confirmation_from_json(entry));
    }
  }
}

TEST(HistoryFileTest, TopLevelReadOnceWithRepeatsInTheirFirstPlace) {
  const HistoryMembers members = parse_history(R"({"a|0": {"x": [1, 2.5, {"y": null}], "x": "last"}, "b|0": true, "a|0": [], "c|0": "\u00e9"})");
  ASSERT_EQ(members.size(), 3u);
  EXPECT_EQ(members.members()[0].first, "a|0");
  EXPECT_EQ(members.members()[0].second, "[]");
  EXPECT_EQ(members.members()[1].first, "b|0");
  EXPECT_EQ(members.text(), R"({"a|0": [], "b|0": true, "c|0": "\u00e9"})");

  const std::string nested = R"({"k|1": {"d": [1, -2, 3.25, "s", [], {}, {"z": [false]}], "e": null}})";
  EXPECT_EQ(parse_history(nested).text(), nested);
  EXPECT_EQ(dumps(parse_history(nested).to_json()), nested);

  // Values in another spelling are written back in the store's own.
  const std::string loose = "{ \"k|0\" :{\"a\" : 1.50, \"b\": \"\\u0041\\/\\u00E9\", \"c\": \"\xC3\xA9\", \"d\": [ ], \"e\": -0,"
                            " \"f\": 12345678901234567890, \"g\": {\"x\": 1, \"x\": 2}, \"h\": \"\\u0008\\ud83d\\ude00\"},"
                            "\"k|1\":[1,2], \"k\\u007c2\": {\"n\": -12, \"m\": 1e2}}";
  EXPECT_EQ(parse_history(loose).text(), dumps(parse_json(loose)));
  EXPECT_EQ(parse_history(loose).members()[2].first, "k|2");

  for (const char* other : {"[]", "[{\"a\": 1}]", "\"text\"", "3", "null"}) {
    SCOPED_TRACE(other);
    EXPECT_TRUE(parse_history(other).empty());
  }
  for (const std::string& bad : {std::string("{\"a\": "), std::string("\xEF\xBB\xBF{}"), std::string("{\"a\": \"\xC3\"}"),
                                std::string("{} {}"), std::string(""),
                                std::string("{\"a\": tru}"), std::string("{\"a\": 01}"), std::string("{\"a\": \"\\ud800\"}"),
                                std::string("{\"a\": \"\\udc00\"}"), std::string("{\"a\": \"\\x\"}"), std::string("{\"a\": [1,]}"),
                                std::string("{\"a\": {\"b\" 1}}"), std::string("{\"a\": \"tab\there\"}"), std::string("{,}"),
                                std::string("{\"a\": 1,}"), std::string("{\"a\": 1.}"), std::string("{\"a\": -}"),
                                std::string("{\"a\": [1 2]}"), std::string("{\"a\": 1"), std::string("[1, {\"a\": ]")}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(parse_history(bad), InvalidValue);
  }
}

class ClientHistoryTest : public ClientStoreTest {
 protected:
  void SetUp() override {
    ClientStoreTest::SetUp();
    client_ = store_->create("local", "History").id;
  }
  fs::path history_path() const { return store_->client_path("local", client_) / "history.json"; }
  std::vector<std::string> keys() const {
    std::vector<std::string> out;
    const HistoryMembers members = read_history_file(history_path());
    for (const auto& [key, value] : members.members()) out.push_back(key);
    return out;
  }
  std::string client_;
};

TEST_F(ClientHistoryTest, NewClientHasNothing) {
  EXPECT_TRUE(store_->history("local", client_).empty());
  EXPECT_EQ(store_->history_counts("local", client_), (ClientStore::HistoryCounts{0, 0}));
  EXPECT_TRUE(store_->imports("local", client_).empty());
  EXPECT_FALSE(fs::exists(history_path()));
  EXPECT_EQ(refusal([&] { store_->history("local", "cl_0000000000000000"); }), "That client does not exist.");
  EXPECT_EQ(refusal([&] { store_->record("a.b", client_, "s", {}); }), "That firm is not known.");
}

TEST_F(ClientHistoryTest, RecordReplacesItsScopeAndMovesItToTheEnd) {
  store_->record("local", client_, "run|R|document_1",
                 {{"run|R|document_1|0", coded("A", "Fuel")}, {"run|R|document_1|3", coded("B", "Meals")}});
  store_->record("local", client_, "seed|imp_1", {{"seed|imp_1|0", coded("C", "Rent", "seeded")}});
  EXPECT_EQ(keys(), (std::vector<std::string>{"run|R|document_1|0", "run|R|document_1|3", "seed|imp_1|0"}));

  const auto before = store_->revision("local", client_);
  store_->record("local", client_, "run|R|document_1", {{"run|R|document_1|3", coded("B", "Office")}});
  EXPECT_EQ(keys(), (std::vector<std::string>{"seed|imp_1|0", "run|R|document_1|3"}));
  EXPECT_NE(store_->revision("local", client_), before);
  EXPECT_EQ(store_->history("local", client_).back(), coded("B", "Office"));
  EXPECT_EQ(store_->history_counts("local", client_), (ClientStore::HistoryCounts{1, 1}));

  // Keys that do not sit under the scope are the caller's fault, and nothing is written.
  const std::string stored = read_file(history_path());
  for (const char* key : {"run|R|document_1", "run|R|document_10|1", "run|R|document_|1"}) {
    SCOPED_TRACE(key);
    EXPECT_THROW(store_->record("local", client_, "run|R|document_1", {{"run|R|document_1|5", coded("x", "y")}, {key, coded("x", "y")}}),
                 std::invalid_argument);
    EXPECT_EQ(read_file(history_path()), stored);
  }

  // An empty recording removes the scope.
  store_->record("local", client_, "seed|imp_1", {});
  EXPECT_EQ(keys(), (std::vector<std::string>{"run|R|document_1|3"}));
}

TEST_F(ClientHistoryTest, ForgetAndImportsSelectWholeScopes) {
  const Confirmation seeded = coded("S", "Rent", "seeded");
  store_->record("local", client_, "seed|imp_1", {{"seed|imp_1|0", seeded}, {"seed|imp_1|1", seeded}});
  store_->record("local", client_, "run|R|document_1", {{"run|R|document_1|0", coded("A", "Fuel")}});
  store_->record("local", client_, "seed|imp_2", {{"seed|imp_2|0", seeded}});
  EXPECT_EQ(store_->imports("local", client_),
            (std::vector<std::pair<std::string, std::size_t>>{{"imp_1", 2}, {"imp_2", 1}}));

  store_->record("local", client_, "seed|imp_0a", {{"seed|imp_0a|0", seeded}});
  store_->record("local", client_, "seed|imp_0ab", {{"seed|imp_0ab|1", seeded}});
  store_->record("local", client_, "run|R|document_2", {{"run|R|document_2|0", coded("B", "Meals")}});
  store_->record("local", client_, "run|RR|document_1", {{"run|RR|document_1|0", coded("C", "Tolls")}});

  EXPECT_EQ(store_->forget("local", client_, "seed|imp_0a"), 1u);
  EXPECT_EQ(store_->forget("local", client_, "run|R"), 2u);
  EXPECT_EQ(keys(), (std::vector<std::string>{"seed|imp_1|0", "seed|imp_1|1", "seed|imp_2|0", "seed|imp_0ab|1",
                                              "run|RR|document_1|0"}));

  // Forgetting nothing still writes the file and moves the revision.
  const auto before = store_->revision("local", client_);
  EXPECT_EQ(store_->forget("local", client_, "seed|imp_9"), 0u);
  EXPECT_NE(store_->revision("local", client_), before);
  const std::string fresh = store_->create("local", "Fresh").id;
  EXPECT_EQ(store_->forget("local", fresh, "seed|imp_1"), 0u);
  EXPECT_EQ(read_file(store_->client_path("local", fresh) / "history.json"), "{}");

  // Keys only: an id with nothing after "seed|" and an unreadable entry count too.
  write(history_path(), R"({"seed|": 1, "seed|imp_3|0": "unreadable", "seedy|0": {}, "seed|imp_3": []})");
  EXPECT_EQ(store_->imports("local", client_),
            (std::vector<std::pair<std::string, std::size_t>>{{"", 1}, {"imp_3", 2}}));
}

TEST_F(ClientHistoryTest, UnreadableEntriesAreLeftOutYetKept) {
  write(history_path(),
        R"({"seed|imp_1|0": {"description": "a", "account": "A", "when": "2024-02-30"},)"
        R"( "seed|imp_1|1": {"description": "b", "account": "B", "when": 20240101},)"
        R"( "seed|imp_1|2": {"description": "c"},)"
        R"( "seed|imp_1|3": {"description": "d", "account": "D", "source": "seeded", "when": "20240105"},)"
        R"( "run|R|s|0": {"description": "e", "account": "E", "source": "Seeded", "when": "2024-W01-5"}})");
  const std::vector<Confirmation> history = store_->history("local", client_);
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0].when, make_date(2024, 1, 5));
  EXPECT_EQ(history[1].when, make_date(2024, 1, 5));
  EXPECT_EQ(store_->history_counts("local", client_), (ClientStore::HistoryCounts{1, 1}));
  EXPECT_EQ(store_->imports("local", client_), (std::vector<std::pair<std::string, std::size_t>>{{"imp_1", 4}}));

  // Recording another scope keeps them as stored.
  store_->record("local", client_, "run|S|s", {{"run|S|s|0", coded("f", "F")}});
  const HistoryMembers members = read_history_file(history_path());
  ASSERT_EQ(members.size(), 6u);
  EXPECT_EQ(members.members()[1].second, R"({"description": "b", "account": "B", "when": 20240101})");

  // A history that is no object reads as empty and is replaced by the next record.
  write(history_path(), "[1, 2]");
  EXPECT_TRUE(store_->history("local", client_).empty());
  store_->record("local", client_, "run|S|s", {{"run|S|s|0", coded("f", "F")}});
  EXPECT_EQ(keys(), (std::vector<std::string>{"run|S|s|0"}));

  write(history_path(), "{\"a\": ");
  EXPECT_THROW(store_->history("local", client_), InvalidValue);
  EXPECT_THROW(store_->record("local", client_, "run|S|s", {}), InvalidValue);
  EXPECT_EQ(read_file(history_path()), "{\"a\": ");
}

TEST_F(ClientHistoryTest, HoldsAtMostTheLargestHistory) {
  Entries full;
  full.reserve(MAX_HISTORY);
  for (std::size_t i = 0; i < MAX_HISTORY; ++i) {
    full.emplace_back("seed|imp_big|" + std::to_string(i), coded("SHELL " + std::to_string(i % 977), "Fuel", "seeded"));
  }
  store_->record("local", client_, "seed|imp_big", full);
  EXPECT_EQ(store_->history_counts("local", client_), (ClientStore::HistoryCounts{0, MAX_HISTORY}));

  // Replacing a scope with as many entries as it removes is accepted.
  store_->record("local", client_, "seed|imp_big", Entries(full.begin() + 3, full.end()));
  store_->record("local", client_, "seed|imp_small", {{"seed|imp_small|0", coded("a", "A")}, {"seed|imp_small|1", coded("b", "B")},
                                                      {"seed|imp_small|2", coded("c", "C")}});

  // An unreadable entry still counts towards the limit.
  std::string stored = read_file(history_path());
  const std::string readable = R"("seed|imp_small|2": {"description": "c", "account": "C", )";
  ASSERT_NE(stored.find(readable), std::string::npos);
  stored.replace(stored.find(readable), readable.size(), R"("seed|imp_small|2": {"description": "c", )");
  write(history_path(), stored);
  EXPECT_EQ(store_->history_counts("local", client_).confirmed, 2u);
  const auto before = store_->revision("local", client_);
  EXPECT_EQ(refusal([&] { store_->record("local", client_, "run|R|s", {{"run|R|s|0", coded("x", "y")}}); }),
            "This client's history is full. Remove an earlier import first.");
  EXPECT_EQ(read_file(history_path()), stored);
  EXPECT_EQ(store_->revision("local", client_), before);
  EXPECT_EQ(store_->imports("local", client_),
            (std::vector<std::pair<std::string, std::size_t>>{{"imp_big", MAX_HISTORY - 3}, {"imp_small", 3}}));
}

}  // namespace
}  // namespace cw::clients
