/*
 * Checks how the answers in a batch's books are read and compared with its stored result. The
 * first test takes the answered refs from the books alone; the second saves books and result in a
 * temporary store and asks whether they agree document by document.
 */
#include "app/store/document_answers.h"

#include <gtest/gtest.h>

#include "engine/core/errors.h"
#include "store_test_support.h"

namespace cw {
namespace {

// The finding pages_one_document_by_answer marks a document as read as one. The unanswered
// document carries another finding, so a list that is merely not empty must not count.
Json document(const char* ref, bool answered) {
  return Json{{"document_ref", ref},
              {"findings", answered ? Json::array({"pages_one_document_by_answer"}) : Json::array({"other"})}};
}

TEST(DocumentAnswers, TheAnsweredRefsAreTheKeysOfTheBooksAnswers) {
  const struct Case {
    const char* why;
    std::optional<std::string> books;
    std::set<std::string> refs;
  } cases[] = {
      {"no books", std::nullopt, {}},
      {"books without answers", R"({"split": {"document_1": {}}})", {}},
      {"null answers", R"({"one_document": null})", {}},
      {"two answers", R"({"one_document": {"document_2": {"by": "a"}, "document_7": {}}})",
       {"document_2", "document_7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(answered_refs(c.books ? std::optional<Json>(parse_json(*c.books)) : std::nullopt), c.refs);
  }
  // An array in place of the object throws instead of passing for no answers.
  EXPECT_THROW(answered_refs(parse_json(R"({"one_document": ["document_1"]})")), InvalidValue);
}

// Whether a batch's result was read with the answers its books hold: each document read as
// one exactly where it was answered.
TEST(DocumentAnswers, AResultIsReadWithTheAnswersWhereEachDocumentAgreesWithItsOwn) {
  testing::TempDir temp;
  LocalRunStore store(temp.path() / "documents");
  const struct Case {
    const char* why;
    std::optional<Json> result;
    const char* books;
    // Disagreement counts both ways: an answer without its finding and a finding without its
    // answer each give false.
    bool read;
  } cases[] = {
      {"no result yet", std::nullopt, R"({"one_document": {"document_1": {}}})", true},
      {"no answers, none read as one",
       Json{{"documents", {document("document_1", false), document("document_2", false)}}}, "{}", true},
      {"answered and read so", Json{{"documents", {document("document_1", true), document("document_2", false)}}},
       R"({"one_document": {"document_1": {}}})", true},
      {"answered, not yet read so",
       Json{{"documents", {document("document_1", false), document("document_2", false)}}},
       R"({"one_document": {"document_1": {}}})", false},
      {"taken back, still read as one",
       Json{{"documents", {document("document_1", true), document("document_2", false)}}}, "{}", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const RunMeta meta = store.create("local", {}, 1 << 20, 1 << 20);
    // Where no result is saved, nothing can contradict the books, so true is expected although
    // document_1 is answered.
    if (c.result) store.save_result(meta, dumps(*c.result));
    store.save_extra(meta, "books", c.books);
    EXPECT_EQ(read_with_answers(store, meta), c.read);
  }
}

}  // namespace
}  // namespace cw
