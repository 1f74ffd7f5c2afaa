/*
 * Pins down load_policy, from the bytes of a JSON file to a Policy record or an exception. The
 * fixture writes the bytes to a file of its own and loads them back, while with_value builds a
 * complete five-key object in which one value is swapped, so a table row differs from the defaults
 * in a single place. Bad content is expected to surface as InvalidValue with a telling message,
 * and an absent file as IoError. The shipped file and the defaults in code are held equal, so a
 * change to one needs the same change to the other.
 */
#include "engine/matching/receipts/policy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/errors.h"

namespace cw::matching {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a fresh fixture for each test, so path_ follows the running test. The process
// id and the test name in it keep tests that run side by side from overwriting one another's file.
class PolicyFile : public ::testing::Test {
 protected:
  // remove returns false for a file that is not there, so a test that never called load still
  // tears down without error.
  void TearDown() override { fs::remove(path_); }

  // Writes the bytes to this test's own file and loads it.
  Policy load(const std::string& bytes) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before load_policy opens it. Opening truncates, so a loop may call load again and again
    // without leftovers from a longer earlier case.
    std::ofstream(path_, std::ios::binary) << bytes;
    return load_policy(path_);
  }

 private:
  // current_test_info() is null outside a running test; the fixture is constructed while its test
  // is current, so the name can be read here.
  fs::path path_ =
      fs::path(::testing::TempDir()) / ("cw_matching_policy_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
};

// The five keys at their defaults, with the raw JSON `value` under `key`.
std::string with_value(std::string_view key, std::string_view value) {
  // The replacement goes in raw, so the caller supplies any quotes: 7 gives a JSON number and "7"
  // with its quotes a JSON string. A key that matches none of these names, such as an empty one,
  // leaves all five defaults.
  const std::pair<std::string_view, std::string_view> fields[] = {{"days_before", "3"},
                                                                  {"days_after", "10"},
                                                                  {"split_max_documents", "4"},
                                                                  {"split_max_candidates", "12"},
                                                                  {"splits_listed", "5"}};
  std::string text = "{";
  for (const auto& [name, fallback] : fields) {
    // The text holds just the opening brace before the first field, so a size above 1 means a
    // comma is due.
    if (text.size() > 1) text += ", ";
    text += "\"" + std::string(name) + "\": " + std::string(name == key ? value : fallback);
  }
  return text + "}";
}

TEST(PolicyShippedFile, LoadsAsTheDefaults) {
  EXPECT_EQ(load_policy(), Policy{});
  // Just the last two parts of the path are compared, so the test passes wherever the source tree
  // lies.
  EXPECT_EQ(POLICY_PATH.filename(), "matching.json");
  EXPECT_EQ(POLICY_PATH.parent_path().filename(), "data");
}

TEST_F(PolicyFile, ValuesAreTakenAsWholeNumbers) {
  struct Case {
    const char* why;
    const char* key;
    // A pointer to member lets each row say which field of the loaded Policy to read back.
    std::int64_t Policy::*field;
    const char* json;
    std::int64_t expected;
  };
  // Fractions tell cutting from flooring: -2.5 must give -2, where rounding down would give -3.
  // Negative values and zero load unchanged, so no range check is expected of the loader.
  const Case cases[] = {
      {"an integer as it stands", "days_after", &Policy::days_after, "7", 7},
      {"a decimal string", "days_after", &Policy::days_after, "\"7\"", 7},
      {"white space around a string", "split_max_documents", &Policy::split_max_documents, "\" 5 \"", 5},
      {"a signed string", "days_before", &Policy::days_before, "\"-4\"", -4},
      {"a fraction is cut toward zero", "days_after", &Policy::days_after, "10.9", 10},
      {"a negative fraction is cut toward zero", "days_before", &Policy::days_before, "-2.5", -2},
      {"true is one", "splits_listed", &Policy::splits_listed, "true", 1},
      {"false is zero", "splits_listed", &Policy::splits_listed, "false", 0},
      {"zero stands", "split_max_candidates", &Policy::split_max_candidates, "0", 0},
      {"a negative value stands", "splits_listed", &Policy::splits_listed, "-1", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(load(with_value(c.key, c.json)).*c.field, c.expected);
  }
}

TEST_F(PolicyFile, RefusesWhatIsNotAWholeNumberOrNotAPolicy) {
  struct Case {
    const char* why;
    std::string bytes;
    const char* message_part;
  };
  // A fraction is refused inside a string ("7.5") though the bare number 10.9 is cut to 10. The
  // case for the first missing key lacks both days_before and splits_listed, and the message must
  // name days_before.
  const Case cases[] = {
      {"null", with_value("days_after", "null"), "\"days_after\" is not a whole number"},
      {"an array", with_value("days_after", "[]"), "\"days_after\" is not a whole number"},
      {"an object", with_value("days_after", "{}"), "\"days_after\" is not a whole number"},
      {"a word", with_value("days_after", "\"ten\""), "\"days_after\" is not a whole number"},
      {"a decimal string with a fraction", with_value("days_after", "\"7.5\""), "is not a whole number"},
      {"a sign alone", with_value("days_after", "\"-\""), "is not a whole number"},
      {"an empty string", with_value("days_after", "\"\""), "is not a whole number"},
      {"a whole number too large to hold", with_value("days_after", "\"99999999999999999999\""),
       "is not a whole number"},
      {"a missing key is named",
       "{\"days_before\": 3, \"days_after\": 10, \"split_max_documents\": 4, "
       "\"split_max_candidates\": 12}",
       "lacks \"splits_listed\""},
      {"the first missing key in field order is named",
       "{\"days_after\": 10, \"split_max_documents\": 4, \"split_max_candidates\": 12}", "lacks \"days_before\""},
      {"a byte-order mark", "\xEF\xBB\xBF" + with_value("", ""), "byte-order mark"},
      {"not JSON", "days_before = 3", "malformed JSON"},
      {"not UTF-8", "{\"days_before\": \"\xFF\"}", "not UTF-8"},
      {"not an object", "[3, 10, 4, 12, 5]", "not a JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    try {
      load(c.bytes);
      // ADD_FAILURE records the failure without throwing, so the remaining cases still run. An
      // exception of another type is not caught here and ends the test as failed.
      ADD_FAILURE() << "loaded";
    } catch (const InvalidValue& error) {
      EXPECT_THAT(error.what(), ::testing::HasSubstr(c.message_part));
    }
  }
}

TEST_F(PolicyFile, TheFiveKeysAtTheirDefaultsLoadAsTheRecordMadeInCode) {
  EXPECT_EQ(load(with_value("", "")), Policy{});
}

TEST_F(PolicyFile, ExtraKeysAreIgnored) {
  // The extra values are a text and an array, which would be refused under one of the five keys;
  // loading shows they are not converted. The five distinct numbers would expose two swapped
  // fields.
  const Policy policy = load(
      "{\"note\": \"kept by hand\", \"days_before\": 1, \"days_after\": 2, \"split_max_documents\": 3, "
      "\"split_max_candidates\": 4, \"splits_listed\": 5, \"more\": [1]}");
  EXPECT_EQ(policy, (Policy{1, 2, 3, 4, 5}));
}

// Uses no fixture, since nothing is written and nothing needs removing.
TEST(PolicyMissingFile, IsAnIoError) {
  EXPECT_THROW(load_policy(fs::path(::testing::TempDir()) / "cw_no_such_matching_policy.json"), IoError);
}

}  // namespace
}  // namespace cw::matching
