// The supplier-book stamp of the search index: its text and digest are fixed bytes.
#include <gtest/gtest.h>

#include "app/binderquill/search_index.h"
#include "engine/core/hashing.h"

namespace cw::binderquill_test {
namespace {

TEST(BookStampTest, TheTextSortsEscapesAndDigests) {
  // Entries out of id order; the second supplier has no registration at all.
  const binderquill::SupplierBook book = binderquill::SupplierBook::from_json(Json{
      {"suppliers",
       {{"sp_0123456789ab", {{"name", "Café"}}},
        {"sp_000000000001", {{"name", "Zed Supply"}, {"registration", "123456789RT0001"}}}}},
      {"assignments", {{"20240101000000-0123abcd/document_1", {{"supplier_id", "sp_0123456789ab"}}}}}});
  const std::string text = binderquill::book_stamp_text(book);
  EXPECT_EQ(text,
            R"([[["sp_000000000001", "Zed Supply", "123456789RT0001"], ["sp_0123456789ab", "Caf\u00e9", null]], )"
            R"([["20240101000000-0123abcd/document_1", "sp_0123456789ab"]]])");
  EXPECT_EQ(binderquill::book_stamp(book), "2baacd8314460d19");
  EXPECT_EQ(binderquill::book_stamp(book), sha256_hex(text).substr(0, 16));
  EXPECT_EQ(binderquill::book_stamp_text(binderquill::SupplierBook{}), "[[], []]");
}

}  // namespace
}  // namespace cw::binderquill_test
