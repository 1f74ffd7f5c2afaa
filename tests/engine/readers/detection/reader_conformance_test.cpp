// Every registered reader instance against the generated statements: each has its
// own fixture, which detection gives to it and to no other, which it reads with every
// value carrying words of the document; nothing else it is shown reaches its
// threshold, and an empty document scores nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/readers/registry.h"
#include "engine/run/detect.h"
#include "tests/support/reader_fixtures.h"

namespace cw {
namespace {

class ReaderConformance : public ::testing::TestWithParam<const Reader*> {};

std::string name_of(const ::testing::TestParamInfo<const Reader*>& info) {
  std::string name;
  for (char c : info.param->id) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

// Where a value's words are not the document's own, the first one's text.
template <typename Value>
void expect_own_words(const Value& value, const std::set<SharedText>& ids, std::string_view what) {
  EXPECT_FALSE(value.words().empty()) << what;
  for (const Word& word : value.words()) EXPECT_TRUE(ids.contains(word.word_id)) << what << ": " << word.text;
}

TEST_P(ReaderConformance, HasAFixture) {
  EXPECT_TRUE(fixture::reader_fixture(GetParam()->id).has_value())
      << GetParam()->id << " is registered without a fixture";
}

TEST_P(ReaderConformance, EmptyDocumentScoresNothing) {
  const Reader& reader = *GetParam();
  for (const Acquisition acquisition : reader.acquisitions) {
    const std::string name(to_name(acquisition));
    SCOPED_TRACE(name);
    EXPECT_EQ(detection_score(reader, WordDocument{.acquisition = name}), 0.0);
  }
}

TEST_P(ReaderConformance, OwnFixtureIsDetectedAsIt) {
  const Reader& reader = *GetParam();
  const auto own = fixture::reader_fixture(reader.id);
  ASSERT_TRUE(own.has_value());
  bool declared = false;
  for (const Acquisition acquisition : reader.acquisitions) declared = declared || to_name(acquisition) == own->acquisition;
  EXPECT_TRUE(declared) << own->acquisition;
  const WordDocument words = own->words();
  const Detection detection = detect(words, candidate_readers(own->acquisition));
  // The very instance the registry holds: its id, route and status as registered.
  EXPECT_EQ(detection.reader, &reader) << detection.reason.value_or("");
}

TEST_P(ReaderConformance, OtherLayoutsFixturesStayBelowTheThreshold) {
  const Reader& reader = *GetParam();
  for (const Reader* other : READERS) {
    if (other == &reader) continue;
    const auto fixture = fixture::reader_fixture(other->id);
    if (!fixture) continue;  // reported by HasAFixture
    SCOPED_TRACE(other->id);
    EXPECT_LT(detection_score(reader, fixture->words()), DETECTION_THRESHOLD);
  }
}

TEST_P(ReaderConformance, OwnFixtureReadsWithEveryValueCarryingItsWords) {
  const Reader& reader = *GetParam();
  const auto own = fixture::reader_fixture(reader.id);
  ASSERT_TRUE(own.has_value());
  const WordDocument words = own->words();
  std::set<SharedText> ids;
  for (const PageWords& page : words.pages) {
    for (const Word& word : page.words) ids.insert(word.word_id);
  }
  for (const Word& word : words.masthead) ids.insert(word.word_id);

  const std::vector<ParsedStatement> statements = reader.read(words);
  ASSERT_FALSE(statements.empty());
  // Some statement reads rows; another of the same input may be an account without
  // activity, or one refused by name.
  EXPECT_TRUE(std::any_of(statements.begin(), statements.end(),
                          [](const ParsedStatement& statement) { return !statement.rows.empty(); }));
  for (const ParsedStatement& statement : statements) {
    const ReadIdentity& identity = statement.identity;
    for (const auto* text : {&identity.institution, &identity.product, &identity.account_label, &identity.currency}) {
      if (*text) expect_own_words(**text, ids, "identity");
    }
    // A section refused by name (a loan) may print no period it can be read from.
    const bool refused = statement.rows.empty() && !statement.read_findings.empty();
    for (const auto* date : {&identity.period_start, &identity.period_end}) {
      if (!refused) { ASSERT_TRUE(date->has_value()); }
      if (date->has_value()) expect_own_words(**date, ids, "period");
    }
    for (const ReadRow& row : statement.rows) {
      expect_own_words(row.date(), ids, "row date");
      expect_own_words(row.description(), ids, "row description");
      expect_own_words(row.amount(), ids, "row amount");
      if (row.balance()) expect_own_words(*row.balance(), ids, "row balance");
    }
    for (const ReadControl& control : statement.controls) {
      std::visit([&](const auto& value) { expect_own_words(value, ids, control.control_id); }, control.value);
    }
    for (const auto& [word, rule] : statement.excluded) EXPECT_TRUE(ids.contains(word.word_id)) << rule;
  }
}

INSTANTIATE_TEST_SUITE_P(Registry, ReaderConformance, ::testing::ValuesIn(READERS.list()), name_of);

}  // namespace
}  // namespace cw
