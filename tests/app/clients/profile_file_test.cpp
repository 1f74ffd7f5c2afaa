/*
 * Drives a client's export to one JSON document and its import back, through a ClientStore on a
 * temporary folder. The fixture supplies two starting points: a fully populated client saved in
 * the store, and a small hand-built document that a test then alters. Results are checked through
 * the store's readers and also as bytes and folders on disk, because a reader can pass over a
 * damaged or half-written part. The fork test shares that folder with its children, so it waits
 * for each child to end before it reopens the store.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "app/clients/store.h"
#include "engine/core/atomic_file.h"
#include "tests/app/clients/store_fixture.h"

namespace cw::clients {
namespace {

using categorise::Confirmation;

const std::string kNotAProfile = "That file is not a Sheafwright client profile.";
const std::string kDamaged = "That client profile is damaged and was not imported.";
const std::string kTooMuch = "That client profile holds more history than one client may.";
const std::string kName = "A client needs a name of 1 to 120 characters.";

class ProfileFileTest : public ClientStoreTest {
 protected:
  // A client with settings, a chart, rules, history and a remembered account.
  ClientProfile full_client() {
    ClientProfile client = store_->create("local", "Caf\u00e9 Nord", "ON");
    client.settings.revenue_accounts = {"4000 \u00b7 Sales"};
    client.settings.bank_accounts = {{"0123456789abcdef", "1000 \u00b7 Chequing"}};
    // The settings were changed only in this local copy; without this save the returned profile
    // would differ from the one on disk, and the comparisons with store_->get would fail.
    store_->save_profile("local", client);
    store_->save_chart("local", client.id,
                       categorise::Chart{.accounts = {{.name = "Chequing", .qb_type = "Bank", .number = "1000"},
                                                      {.name = "Fuel", .qb_type = "Expense", .number = "6100"}},
                                         .source = "csv"});
    store_->save_rules("local", client.id,
                       {categorise::Rule({.id = "r1", .pattern = "shell", .match = "contains", .account = "6100 \u00b7 Fuel"})});
    // Entry keys are the batch key plus a position. This entry leaves direction and date out and
    // the next one sets both, so a round trip meets absent and present values.
    store_->record("local", client.id, "seed|imp_0123456789ab",
                   {{"seed|imp_0123456789ab|0", Confirmation{.description = "SHELL", .account = "6100 \u00b7 Fuel", .source = "seeded"}}});
    store_->record("local", client.id, "run|R|document_1",
                   {{"run|R|document_1|2", Confirmation{.description = "ESSO", .account = "6100 \u00b7 Fuel",
                                                        .direction = categorise::Direction::kOut, .when = make_date(2024, 2, 1)}}});
    // The same key stands in bank_accounts above. The round-trip test relies on it to show that
    // neither link moves to the copy.
    store_->remember_accounts("local", client.id, {"0123456789abcdef"});
    return client;
  }
  // Looks at the disk instead of list_clients, which leaves out folders with no readable profile,
  // so a half-made client or a leftover import folder is counted too. Plain files of the firm,
  // such as accounts.json, are not.
  std::vector<std::string> client_folders() const {
    const fs::path firm = dir_ / "clients" / "local";
    // A refused import may leave no firm folder at all, and directory_iterator throws on a missing
    // path.
    if (!fs::exists(firm)) return {};
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(firm)) {
      if (entry.is_directory()) out.push_back(entry.path().filename().string());
    }
    return out;
  }
  Json document() {
    return Json{{"format", "sheafwright-client-profile"},
                {"version", 1},
                {"profile", {{"id", "cl_0000000000000000"}, {"name", "Imported"}, {"created_at", "2020-01-01T00:00:00"}}}};
  }
};

TEST_F(ProfileFileTest, ExportOfANewClient) {
  const ClientProfile client = store_->create("local", "New");
  // Compared as text, so member order and spacing count. A client with nothing saved still gets
  // every member: a null chart, an empty rules list and an empty history object.
  EXPECT_EQ(dumps(store_->export_profile("local", client.id)),
            R"({"format": "sheafwright-client-profile", "version": 1, "profile": )" + dumps(client.to_json()) +
                R"(, "chart": null, "rules": [], "history": {}})");
  EXPECT_EQ(refusal([&] { store_->export_profile("local", "cl_0000000000000000"); }), "That client does not exist.");
  EXPECT_EQ(refusal([&] { store_->export_profile("a.b", client.id); }), "That firm is not known.");
}

TEST_F(ProfileFileTest, ExportThenImportMakesASecondClient) {
  const ClientProfile first = full_client();
  const fs::path first_folder = store_->client_path("local", first.id);
  std::map<std::string, std::string> before;
  // The bytes are taken before the export so that the last loop can show that neither the export
  // nor the two imports touched the first client's files.
  for (const char* name : {"profile.json", "chart.json", "rules.json", "history.json"}) before[name] = read_file(first_folder / name);

  const Json exported = store_->export_profile("local", first.id);
  const ClientProfile second = store_->import_profile("local", exported);
  const ClientProfile third = store_->import_profile("local", exported);
  EXPECT_NE(second.id, first.id);
  EXPECT_NE(third.id, second.id);
  EXPECT_EQ(second.name, first.name);
  ClientSettings expected = first.settings;
  // Bank accounts are the one setting that does not travel: the key 0123456789abcdef goes on
  // leading to the first client, as remembered_accounts shows below.
  expected.bank_accounts.clear();
  EXPECT_EQ(second.settings, expected);
  EXPECT_EQ(store_->get("local", second.id), second);
  EXPECT_EQ(store_->chart("local", second.id), store_->chart("local", first.id));
  ASSERT_EQ(store_->rules("local", second.id).size(), 1u);
  EXPECT_EQ(store_->rules("local", second.id)[0].to_json(), store_->rules("local", first.id)[0].to_json());
  EXPECT_EQ(store_->history("local", second.id), store_->history("local", first.id));
  EXPECT_EQ(read_file(store_->client_path("local", second.id) / "history.json"), before["history.json"]);
  EXPECT_EQ(store_->imports("local", second.id), store_->imports("local", first.id));
  EXPECT_EQ(store_->remembered_accounts("local"),
            (std::vector<std::pair<std::string, std::string>>{{"0123456789abcdef", first.id}}));
  for (const auto& [name, bytes] : before) EXPECT_EQ(read_file(first_folder / name), bytes) << name;
}

// Every file under the clients' folder whose name a write or an import gives while unfinished.
std::vector<std::string> unfinished_files(const fs::path& clients) {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(clients)) {
    // A file inside an unfinished import folder may have a plain name such as profile.json; the
    // folder's own entry is what reports it.
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".tmp") || name.starts_with(".import-")) found.push_back(entry.path().string());
  }
  return found;
}

// A kill during an import left a client with no chart, and a retry another; the
// temporary files of the cut writes stayed through every restart.
TEST_F(ProfileFileTest, AKillAtAnyPointOfAnImportLeavesTheClientWholeOrAbsent) {
  const ClientProfile original = full_client();
  Json exported = store_->export_profile("local", original.id);
  // A chart of some hundreds of kilobytes, as a firm's is, so a kill finds writes under way.
  for (int index = 0; index < 4000; ++index) {
    // Written straight into the JSON, so each name must differ: a chart with two equal names is
    // refused on import. The index gives names ending in 0 to 3999 and numbers from 7000 to 10999.
    exported["chart"]["accounts"].push_back(
        Json{{"name", "Expense account " + std::to_string(index)}, {"qb_type", "Expense"}, {"number", std::to_string(7000 + index)}});
  }
  // Parsed from the same document the child imports, so a surviving chart must match in full; a
  // missing one reads as nullopt and fails the comparison.
  const std::optional<categorise::Chart> expected = categorise::Chart::from_json(exported["chart"]);
  // The delays, in microseconds, run from a kill that may come before the import starts to one
  // after 32 milliseconds, when it may be done; both are valid outcomes. Clients that survive one
  // round stay and are checked again in later ones.
  for (const int delay_us : {0, 300, 1000, 2000, 4000, 8000, 16000, 32000}) {
    SCOPED_TRACE(delay_us);
    const pid_t child = ::fork();
    if (child == 0) {
      store_->import_profile("local", exported);
      // _Exit ends the child without destructors or exit handlers. Returning instead would carry
      // the child on through the loop and into TearDown, which removes the folder the parent still
      // uses.
      std::_Exit(0);
    }
    ::usleep(static_cast<useconds_t>(delay_us));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // As the next start finds the folder.
    ClientStore reopened(dir_);
    (void)reopened.remove_unfinished();
    for (const ClientProfile& client : reopened.list_clients("local")) {
      if (client.id == original.id) continue;
      EXPECT_EQ(reopened.chart("local", client.id), expected) << client.id;
      EXPECT_EQ(reopened.rules("local", client.id).size(), 1u) << client.id;
    }
    EXPECT_EQ(unfinished_files(dir_ / "clients"), std::vector<std::string>{});
  }
}

TEST_F(ProfileFileTest, TheTemporaryFilesOfCutWritesAreRemovedAtTheNextStart) {
  const ClientProfile client = full_client();
  const fs::path folder = store_->client_path("local", client.id);
  for (const fs::path& left : {folder / ".chart.json.0123abcd.tmp", folder.parent_path() / ".accounts.json.89abcdef.tmp",
                               folder.parent_path() / ".import-cl_0123456789abcdef" / "profile.json"}) {
    fs::create_directories(left.parent_path());
    std::ofstream(left) << "cut short";
  }
  // The import folder counts once, together with the file inside it: two temporary files and one
  // folder make 3.
  EXPECT_EQ(store_->remove_unfinished(), 3);
  EXPECT_EQ(unfinished_files(dir_ / "clients"), std::vector<std::string>{});
  // The client's own files stay as they were.
  EXPECT_EQ(store_->get("local", client.id), client);
  EXPECT_TRUE(store_->chart("local", client.id).has_value());
}

TEST_F(ProfileFileTest, PartsAreReadAsTheyAreGiven) {
  // "chart" that is no object and "rules" that are empty give no chart and an empty rules file.
  Json data = document();
  data["profile"]["name"] = "  Spaced  ";
  data["chart"] = Json::array();
  data["rules"] = nullptr;
  // The first entry shows how values are normalised: the date 20240105 is stored as 2024-01-05,
  // the direction IN in capitals becomes null, and the missing source becomes confirmed. In the
  // second, the unknown member extra is dropped and the given source is kept.
  data["history"] = {{"seed|imp_1|0", {{"description", "a"}, {"account", "A"}, {"direction", "IN"}, {"when", "20240105"}}},
                     {"seed|imp_1|1", {{"description", "b"}, {"account", "B"}, {"source", "seeded"}, {"extra", 1}}}};
  const ClientProfile imported = store_->import_profile("local", data);
  EXPECT_EQ(imported.name, "Spaced");
  const fs::path folder = store_->client_path("local", imported.id);
  EXPECT_EQ(store_->chart("local", imported.id), std::nullopt);
  // No chart means no file, whereas null rules still give a rules.json holding an empty list.
  EXPECT_FALSE(fs::exists(folder / "chart.json"));
  EXPECT_EQ(read_file(folder / "rules.json"), "[]");
  EXPECT_EQ(read_file(folder / "history.json"),
            R"({"seed|imp_1|0": {"description": "a", "account": "A", "tax_code": null, "direction": null, "when": "2024-01-05", "source": "confirmed"}, )"
            R"("seed|imp_1|1": {"description": "b", "account": "B", "tax_code": null, "direction": null, "when": null, "source": "seeded"}})");
}

TEST_F(ProfileFileTest, RefusalsInTheirOrderLeaveNoClient) {
  struct Case {
    const char* name;
    std::function<void(Json&)> change;
    std::string sentence;
  };
  // Names are compared without outer spaces or letter case, so these two count as the same
  // account.
  const Json two_fuels = {{"accounts", {{{"name", "Fuel"}, {"qb_type", "Expense"}}, {{"name", " fuel "}, {"qb_type", "Expense"}}}},
                          {"source", "csv"}};
  // Two cases break two things at once to fix the order of the checks: version 2 with no profile
  // is answered as no profile file at all, and a chart with equal names wins over bad rules. A
  // chart refusal passes on its reason, while a bad setting, rule or history entry gets only the
  // general damage sentence.
  const Case cases[] = {
      {"format in other letter case", [](Json& d) { d["format"] = "Sheafwright-Client-Profile"; }, kNotAProfile},
      {"no format", [](Json& d) { d.erase("format"); }, kNotAProfile},
      {"version 2", [](Json& d) { d["version"] = 2; }, kNotAProfile},
      {"version as text", [](Json& d) { d["version"] = "1"; }, kNotAProfile},
      {"version true", [](Json& d) { d["version"] = true; }, kNotAProfile},
      {"format wins over damage", [](Json& d) { d["version"] = 2; d.erase("profile"); }, kNotAProfile},
      {"no profile", [](Json& d) { d.erase("profile"); }, kDamaged},
      {"profile without created_at", [](Json& d) { d["profile"].erase("created_at"); }, kDamaged},
      {"profile that is a list", [](Json& d) { d["profile"] = Json::array({1}); }, kDamaged},
      {"tax rate that is no number",
       [](Json& d) { d["profile"]["settings"] = {{"tax_codes", {{"G", {{"rate", "five"}}}}}}; }, kDamaged},
      {"201 bank accounts",
       [](Json& d) {
         Json accounts = Json::object();
         for (int i = 0; i < 201; ++i) accounts["k" + std::to_string(i)] = "Bank";
         d["profile"]["settings"] = {{"bank_accounts", accounts}};
       },
       kDamaged},
      {"chart names twice", [&](Json& d) { d["chart"] = two_fuels; },
       "That client profile's chart was not imported: Two accounts have the same name; QuickBooks allows one. Fix the list."},
      {"chart before rules", [&](Json& d) { d["chart"] = two_fuels; d["rules"] = "bad"; },
       "That client profile's chart was not imported: Two accounts have the same name; QuickBooks allows one. Fix the list."},
      {"rule of spaces",
       [](Json& d) { d["rules"] = Json::array({{{"id", "r"}, {"pattern", "   "}, {"match", "contains"}, {"account", "A"}}}); }, kDamaged},
      {"rule that is no object", [](Json& d) { d["rules"] = Json::array({"x"}); }, kDamaged},
      {"rules that are an object", [](Json& d) { d["rules"] = {{"id", "r"}}; }, kDamaged},
      {"history as a list", [](Json& d) { d["history"] = Json::array({1}); }, kDamaged},
      {"history date that is no date",
       [](Json& d) { d["history"] = {{"seed|imp_1|0", {{"description", "a"}, {"account", "A"}, {"when", "2024-02-30"}}}}; }, kDamaged},
      {"history entry without account", [](Json& d) { d["history"] = {{"run|R|s|0", {{"description", "a"}}}}; }, kDamaged},
      {"name of spaces", [](Json& d) { d["profile"]["name"] = "   "; }, kName},
      {"name of 121", [](Json& d) { d["profile"]["name"] = std::string(121, 'n'); }, kName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json data = document();
    c.change(data);
    EXPECT_EQ(refusal([&] { store_->import_profile("local", data); }), c.sentence);
    EXPECT_TRUE(client_folders().empty());
  }
}

TEST_F(ProfileFileTest, TheLargestHistoryTravels) {
  const ClientProfile client = store_->create("local", "Big");
  std::vector<std::pair<std::string, Confirmation>> entries;
  for (std::size_t i = 0; i < MAX_HISTORY; ++i) {
    // The index makes each key unique, so the history holds exactly MAX_HISTORY entries, which
    // must still be accepted.
    entries.emplace_back("seed|imp_big|" + std::to_string(i), Confirmation{.description = "D" + std::to_string(i), .account = "A"});
  }
  store_->record("local", client.id, "seed|imp_big", entries);
  Json exported = store_->export_profile("local", client.id);
  ASSERT_EQ(exported["history"].size(), MAX_HISTORY);
  const ClientProfile copy = store_->import_profile("local", exported);
  EXPECT_EQ(read_file(store_->client_path("local", copy.id) / "history.json"),
            read_file(store_->client_path("local", client.id) / "history.json"));

  // One entry more is refused after the history was read, and no client is made.
  auto& members = exported["history"].get_ref<Json::object_t&>();
  // Appends to the vector beneath the ordered object, past its search for an equal key; the run
  // key cannot repeat one of the seed keys, so the object stays valid. The size is now MAX_HISTORY
  // + 1.
  members.Container::emplace_back("run|R|s|0", confirmation_to_json(Confirmation{.description = "x", .account = "y"}));
  EXPECT_EQ(refusal([&] { store_->import_profile("local", exported); }), kTooMuch);
  EXPECT_EQ(client_folders().size(), 2u);

  // A client whose history holds an unreadable entry exports a file the import refuses.
  write(store_->client_path("local", copy.id) / "history.json", R"({"run|R|s|0": {"description": "x"}})");
  EXPECT_EQ(refusal([&] { store_->import_profile("local", store_->export_profile("local", copy.id)); }), kDamaged);
  EXPECT_EQ(client_folders().size(), 2u);
}

}  // namespace
}  // namespace cw::clients
