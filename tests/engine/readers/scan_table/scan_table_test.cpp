// Every reader instance of the OCR routes, on its kit statement scanned as an office
// scanner scans it, through the engine's own run: the clean statement PASSes, its twin
// printed one cent off never does. A row not reached yet names what it ends at today and
// why; it is skipped, not passed, so the table stays the measure.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "engine/readers/registry.h"
#include "tests/support/ocr_table.h"

namespace cw::testing {
namespace {

struct Pending {
  // What the clean statement ends at today, and why, in a few words.
  std::string outcome;
  std::string cause;
};

// Keyed by instance, or by instance and scan ("TD_VISA_OCR/office_300dpi") where only
// that scan is not reached.
const std::map<std::string, Pending>& pending_rows() {
  static const std::map<std::string, Pending> rows = {};
  return rows;
}

const Pending* pending_for(const std::string& instance, const std::string& variant) {
  const auto& rows = pending_rows();
  if (const auto found = rows.find(instance + "/" + variant); found != rows.end()) return &found->second;
  if (const auto found = rows.find(instance); found != rows.end()) return &found->second;
  return nullptr;
}

bool is_ocr_instance(std::string_view name) { return name.ends_with("_OCR") || name.ends_with("_ROUTE"); }

const Reader* reader_named(const std::string& instance) {
  for (const RegistryEntry& entry : registry_entries()) {
    if (entry.name == instance) return entry.reader;
  }
  return nullptr;
}

// A new OCR instance cannot be left out of the table, nor a row outlive its instance.
TEST(ScanTableRows, EveryOcrInstanceHasOneRowAndEveryRowAnInstance) {
  std::set<std::string> rows;
  for (const fixture::OcrTableRow& row : fixture::ocr_table_rows()) {
    EXPECT_TRUE(rows.insert(row.instance).second) << row.instance << " has two rows";
    const Reader* reader = reader_named(row.instance);
    EXPECT_NE(reader, nullptr) << row.instance << " is not in the registry";
    if (reader == nullptr) continue;
    EXPECT_TRUE(is_ocr_instance(row.instance)) << row.instance;
    // The twin's figure is printed where the row says.
    const fixture::Document statement = fixture::table_statement(reader->id);
    EXPECT_NO_THROW(fixture::table_twin(row, statement)) << row.instance;
  }
  for (const RegistryEntry& entry : registry_entries()) {
    if (is_ocr_instance(entry.name)) { EXPECT_EQ(rows.count(std::string(entry.name)), 1u) << entry.name << " has no row"; }
  }
  for (const auto& [key, pending] : pending_rows()) {
    const std::string instance = key.substr(0, key.find('/'));
    EXPECT_EQ(rows.count(instance), 1u) << key << " is pending but has no row";
  }
}

struct Case {
  fixture::OcrTableRow row;
  fixture::ScanVariant variant;
};

// Named, not dumped as bytes, in the test list CTest reads.
void PrintTo(const Case& c, std::ostream* out) { *out << c.row.instance << " " << c.variant.name; }

std::vector<Case> cases() {
  std::vector<Case> out;
  std::set<std::string> instances;
  for (const fixture::OcrTableRow& row : fixture::ocr_table_rows()) instances.insert(row.instance);
  for (const fixture::OcrTableRow& row : fixture::ocr_table_rows()) {
    // A route instance beside an OCR instance of the same reader reads the same statement
    // from the same pixels with the same rules once its text layer is refused: the office
    // scan and the lighter print settle its route, and the OCR instance's rows at 300 dpi
    // and under the tired lamp read those pixels. Scanning them twice only costs CI time.
    const bool beside_ocr = row.instance.ends_with("_ROUTE") &&
                            instances.contains(row.instance.substr(0, row.instance.size() - 6) + "_OCR");
    for (const fixture::ScanVariant& variant : fixture::scan_variants()) {
      if (beside_ocr && (variant.name == "office_300dpi" || variant.name == "tired_lamp_200dpi")) continue;
      out.push_back(Case{row, variant});
    }
  }
  return out;
}

class ScanTable : public ::testing::TestWithParam<Case> {};

TEST_P(ScanTable, CleanPassesAndTwinDoesNot) {
  const Case& c = GetParam();
  const Reader* reader = reader_named(c.row.instance);
  ASSERT_NE(reader, nullptr) << c.row.instance << " is not in the registry";
  const fixture::Document clean = fixture::table_statement(reader->id);

  // A false PASS is never pending.
  const RunResult twin =
      fixture::run_table_scan(fixture::table_scan_of(reader->id, fixture::table_twin(c.row, clean), c.variant.options));
  EXPECT_FALSE(fixture::first_statement_passes(twin)) << "one cent off: " << fixture::table_outcome(twin);

  const std::string scan = fixture::table_scan_of(reader->id, clean, c.variant.options);
  const RunResult read = fixture::run_table_scan(scan);
  std::string outcome = fixture::table_outcome(read);
  // A statement printing its own currency is judged where nothing contradicts it.
  std::optional<RunResult> unasserted;
  if (!c.row.own_currency.empty()) {
    unasserted = fixture::run_table_scan(scan, std::nullopt);
    outcome += " | no currency asserted: " + fixture::table_outcome(*unasserted);
  }
  RecordProperty("outcome", outcome);
  const bool passes = fixture::table_passes(c.row, read, unasserted ? &*unasserted : nullptr);
  const Pending* pending = pending_for(c.row.instance, c.variant.name);
  if (pending == nullptr) {
    EXPECT_TRUE(passes) << outcome;
    return;
  }
  ASSERT_FALSE(passes) << "this row now PASSes: mark it reached in the table";
  GTEST_SKIP() << "not reached yet, " << pending->outcome << " (" << pending->cause << "); today: " << outcome;
}

INSTANTIATE_TEST_SUITE_P(Instances, ScanTable, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return info.param.row.instance + "_" + info.param.variant.name;
                         });

}  // namespace
}  // namespace cw::testing
