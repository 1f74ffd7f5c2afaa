/*
 * Tests which documents may be left out of an export and what remains of the batch afterwards. A
 * stored duplicate state with its blocking word decides whether a document counts as flagged;
 * without one, the pairs on its records decide. Leaving out follows the same answer and refuses a
 * document that is not flagged.
 */
#include "engine/documents/exports/exclusion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/documents/wire_builder.h"

namespace cw::documents {
namespace {

namespace wire = wire_test;

// The flag rests on the record's pair alone: document_9 is in none of the batches, so its presence
// cannot be required.
Json paired(std::string ref) {
  return wire::document(std::move(ref), "invoice", "PASS",
                        {wire::record({}, {}, {}, {wire::duplicate_pair({"document_9"})})});
}

TEST(ExclusionTest, OnlyAFlaggedDocumentIsLeftOut) {
  Json lifted = paired("document_1");
  lifted["duplicate"] = wire::duplicate_state("not_duplicate");
  Json settled_duplicate = wire::document("document_2");
  settled_duplicate["duplicate"] = wire::duplicate_state("duplicate");
  Json open = wire::document("document_3");
  open["duplicate"] = wire::duplicate_state("open");
  Json state_without_blocking = paired("document_4");
  // This state lacks the blocking word, so it settles nothing and the pair on the record is read
  // instead.
  state_without_blocking["duplicate"] = Json{{"state", "open"}};
  struct Case {
    const char* why;
    Json document;
    bool flagged;
  };
  const std::vector<Case> cases = {
      {"settled as not a duplicate, pairs still on its records", lifted, false},
      {"settled as the duplicate", settled_duplicate, true},
      {"an open flag", open, true},
      {"stored without the service's state, with a pair", paired("document_5"), true},
      {"stored without the service's state, no pair", wire::document("document_6"), false},
      {"a state without its blocking word reads the pairs", state_without_blocking, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(duplicate_flagged(c.document), c.flagged);
    const Json batch = wire::batch({c.document});
    const std::string ref = c.document["document_ref"];
    // The predicate and the removal must agree: a flagged document can go, an unflagged one raises
    // the refusal.
    if (c.flagged) {
      EXPECT_TRUE(without(batch, {ref})["documents"].empty());
    } else {
      EXPECT_THROW((void)without(batch, {ref}), ExclusionRefused);
    }
  }
}

TEST(ExclusionTest, TheRestCarriedThrough) {
  Json batch = wire::batch({wire::document("document_1"), paired("document_2"), wire::document("document_3")});
  batch["batch_note"] = "kept";
  const Json before = batch;
  const Json less = without(batch, {"document_2"});
  // The caller's batch stays untouched; the shorter one is a separate value.
  EXPECT_EQ(batch, before);
  ASSERT_EQ(less["documents"].size(), 2u);
  EXPECT_EQ(less["documents"][0]["document_ref"], "document_1");
  EXPECT_EQ(less["documents"][1]["document_ref"], "document_3");
  EXPECT_EQ(less["schema"], "cobblewhistle.documents.v1");
  EXPECT_EQ(less["batch_note"], "kept");
  EXPECT_EQ(without(batch, {}), batch);
  // document_2 could go, but document_8 is not in the batch, and one bad reference refuses the
  // whole call.
  try {
    (void)without(batch, {"document_2", "document_8"});
    ADD_FAILURE() << "a ref outside the batch was left out";
  } catch (const ExportRefused& refused) {
    EXPECT_STREQ(refused.what(), "Only a document flagged as a possible duplicate can be left out of an export.");
  }
}

}  // namespace
}  // namespace cw::documents
