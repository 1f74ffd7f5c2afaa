/*
 * Checks the keys that reveal duplicate documents. A firm's key is derived from a master key and
 * the firm's id, and it then keys an HMAC over an invoice's number and total, a statement's
 * account and period, or a file's raw bytes. Expected values are fixed hex strings, so any change
 * to the message layout or the normal forms breaks these tests. Items without enough information
 * get no key and are left out, and pairs finally groups the items whose keys are equal.
 */
#include "engine/intake/keys.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/errors.h"

namespace cw {
namespace {

using json = nlohmann::ordered_json;

// The bytes 0 to 31 in order. The fixed hex values below depend on it, so it cannot change without
// recomputing them.
Bytes master() {
  Bytes bytes;
  for (int i = 0; i < 32; ++i) bytes.push_back(static_cast<std::uint8_t>(i));
  return bytes;
}

// Values from an independent HMAC-SHA256 (Python's hmac module) over the same messages.
constexpr const char* kFirmKey = "abe64ae23c6807dc4f45ac21d15b1f1edaaac72ad3f88156bdb9b09c80919628";
// These three are made with the firm key of firm-7. This one stands for invoice number INV0012
// with total 12.5, the next for account acct-9f over January 2024, and the last for a file with no
// bytes.
constexpr const char* kInvoiceKey = "63ecb6d59f5b727e69220f02d5566aaa880be27b948a394d4927f30fb1d58c22";
constexpr const char* kStatementKey = "c2743fe4927c2fbae6f224cf4b40ba8bc865bccbabfcc832d2be6fea06a866a6";
constexpr const char* kEmptyFileKey = "8f9dae9cbf07a889c8dddf88320f7d2832fa54b4dea65c38c85ec69b3620a8bd";

// Builds one document holding one record. Number and total are json rather than strings so that
// tests can also pass null or a bare number.
json invoice(const std::string& ref, json number, json total) {
  return json{{"document_ref", ref},
              {"kind", "invoice"},
              {"records", json::array({json{{"values", json::array({json{{"name", "invoice_number"}, {"value", number}},
                                                                    json{{"name", "total"}, {"value", total}}})}}})}};
}

class KeyFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("cw-keys-" + std::to_string(::getpid()) + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path write(const std::string& name, const std::string& bytes) {
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the path is handed back.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return dir_ / name;
  }
  std::filesystem::path dir_;
};

// Follows the whole chain: master key and firm id give the firm key, which then gives the document
// and statement keys.
TEST(DuplicateKeys, FirmKeyAndKeyTextsMatchAnIndependentHmac) {
  EXPECT_EQ(ORG_KEY_LABEL.size(), 33U);
  const Bytes firm = org_key(master(), "firm-7");
  EXPECT_EQ(to_hex(firm), kFirmKey);
  const json documents{{"documents", json::array({invoice("document_1", "inv-0012", "12.50")})}};
  EXPECT_EQ(document_keys(firm, documents), (KeyTexts{{"document_1", kInvoiceKey}}));
  // The reference is returned beside the key but is not part of it: a later test gets the same key
  // for a statement called document_1.
  const json run{{"statements", json::array({json{{"document_ref", "document_1.s1"},
                                                   {"identity", json{{"account_key_id", "acct-9f"},
                                                                     {"period_start", json{{"value", "2024-01-01"}}},
                                                                     {"period_end", json{{"value", "2024-01-31"}}}}}}})}};
  EXPECT_EQ(statement_keys(firm, run), (KeyTexts{{"document_1.s1", kStatementKey}}));
  // Another firm id gives another key, so equal documents at two firms do not end up with equal
  // keys.
  EXPECT_NE(to_hex(org_key(master(), "firm-8")), kFirmKey);
}

TEST(DuplicateKeys, CompactingAndNormalForms) {
  // Upper-casing follows Unicode, where ß becomes SS, so the result is one letter longer even
  // though the hyphen is dropped.
  EXPECT_EQ(compact_invoice_number("straße-12"), "STRASSE12");
  for (const char* number : {"inv-0012", "INV 0012", "Inv/0012"}) EXPECT_EQ(compact_invoice_number(number), "INV0012");
  EXPECT_EQ(compact_invoice_number(" -/. "), "");
  // Equal amounts must end as equal text: trailing zeros go, exponents are written out (1.50e-1
  // becomes 0.15) and outer spaces and a plus sign are ignored. A single underscore between digits
  // is accepted, but a thousands comma is not. The sign of negative zero is kept.
  const std::pair<const char*, std::optional<std::string>> totals[] = {
      {"100.00", "100"}, {"1200", "1200"}, {"0.10", "0.1"},   {"0.00", "0"},       {"-5.10", "-5.1"},
      {"-0.00", "-0"},   {"12.50", "12.5"}, {"12.5", "12.5"}, {"1,234.00", std::nullopt}, {"", std::nullopt},
      {"1_000.50", "1000.5"}, {"1__0", std::nullopt}, {"_1", std::nullopt}, {"NaN", std::nullopt},
      {"Infinity", std::nullopt}, {"-inf", std::nullopt}, {"1E2", "100"}, {"1.50e-1", "0.15"}, {" 7.0 ", "7"},
      {"+3.", "3"}, {".5", "0.5"}, {"1E999999", std::nullopt},
      {"123456789012345678901234567890123456789012", std::nullopt},  // more digits than an exact amount holds
  };
  for (const auto& [text, normal] : totals) {
    SCOPED_TRACE(text);
    EXPECT_EQ(normal_total(text), normal);
  }
}

TEST(DuplicateKeys, InvoicesShareAKeyOnlyWhenPrintedAlike) {
  const Bytes firm = org_key(master(), "firm-7");
  // Copies the only record, so the document holds two invoices and gets no key, although both are
  // identical.
  json one_record_two = invoice("document_6", "A1", "5.00");
  one_record_two["records"].push_back(one_record_two["records"][0]);
  // The appended values repeat the names already present. The later ones win, which gives this
  // document the number and total of document_1 and therefore its key.
  json later_wins = invoice("document_7", "ignored", "1.00");
  later_wins["records"][0]["values"].push_back(json{{"name", "invoice_number"}, {"value", "inv-0012"}});
  later_wins["records"][0]["values"].push_back(json{{"name", "total"}, {"value", "12.5"}});
  json receipt = invoice("document_8", "INV0012", "12.5");
  receipt["kind"] = "receipt";
  const json documents{{"documents", json::array({
                                         invoice("document_1", "inv-0012", "12.50"),
                                         invoice("document_2", "INV 0012", "12.5"),
                                         invoice("document_3", "Inv/0012", "12.500"),
                                         invoice("document_4", "--", "12.5"),         // number of punctuation only
                                         invoice("document_5", "A1", "1,234.00"),     // not a decimal number
                                         one_record_two,                              // several invoices
                                         later_wins,                                  // a repeated name: the later counts
                                         receipt,                                     // another kind
                                         invoice("document_9", nullptr, "3.00"),      // number not printed
                                         invoice("document_10", "Z9", 3),             // total not text
                                         invoice("document_11", "Z9", "-0.00"),
                                         invoice("document_12", "Z9", "0.00"),
                                     })}};
  const KeyTexts keys = document_keys(firm, documents);
  // Keyed, in input order, are documents 1, 2, 3, 7, 11 and 12. The rest are skipped without an
  // error, so positions in keys do not match positions in the input.
  ASSERT_EQ(keys.size(), 6U);
  EXPECT_EQ(keys[0], (std::pair<std::string, std::string>{"document_1", kInvoiceKey}));
  EXPECT_EQ(keys[1].second, kInvoiceKey);
  EXPECT_EQ(keys[2].second, kInvoiceKey);
  EXPECT_EQ(keys[3], (std::pair<std::string, std::string>{"document_7", kInvoiceKey}));
  EXPECT_NE(keys[4].second, keys[5].second);  // negative zero stays apart from zero
  EXPECT_TRUE(document_keys(firm, json::object()).empty());
  // An invoice that would be keyed but names no document is the caller's error.
  json nameless = invoice("x", "A1", "1.00");
  nameless.erase("document_ref");
  EXPECT_THROW(document_keys(firm, json{{"documents", json::array({nameless})}}), InvalidValue);
}

// The incomplete statements cover a null account, a null value inside a date, a null date and a
// null identity. All are skipped quietly, and a run with no statements entry gives an empty
// result.
TEST(DuplicateKeys, StatementsNeedAnAccountAndAReadPeriod) {
  const Bytes firm = org_key(master(), "firm-7");
  const auto statement = [](const std::string& ref, json account, json start, json end) {
    return json{{"document_ref", ref},
                {"identity", json{{"account_key_id", account}, {"period_start", start}, {"period_end", end}}}};
  };
  const json run{{"statements", json::array({
                                    statement("document_1", "acct-9f", json{{"value", "2024-01-01"}}, json{{"value", "2024-01-31"}}),
                                    statement("document_2", nullptr, json{{"value", "2024-01-01"}}, json{{"value", "2024-01-31"}}),
                                    statement("document_3", "acct-9f", json{{"value", nullptr}}, json{{"value", "2024-01-31"}}),
                                    statement("document_4", "acct-9f", nullptr, json{{"value", "2024-01-31"}}),
                                    json{{"document_ref", "document_5"}, {"identity", nullptr}},
                                })}};
  EXPECT_EQ(statement_keys(firm, run), (KeyTexts{{"document_1", kStatementKey}}));
  EXPECT_TRUE(statement_keys(firm, json::object()).empty());
}

TEST_F(KeyFiles, SameBytesKeyStreamsTheFile) {
  const Bytes firm = org_key(master(), "firm-7");
  // An empty file is not an error; it gets the HMAC of an empty message, so all empty files of one
  // firm share a key.
  EXPECT_EQ(same_bytes_key(firm, write("empty.pdf", "")), kEmptyFileKey);
  // Three whole chunks and 17 bytes more make the reader handle both full reads and a short last
  // one. The comparison with the HMAC of the whole text in memory would fail if a chunk were lost,
  // repeated or padded.
  std::string large(3 * CHUNK + 17, '\0');
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>((i * 131) % 251);
  const auto path = write("large.pdf", large);
  EXPECT_EQ(same_bytes_key(firm, path), to_hex(hmac_sha256(firm, large)));
  EXPECT_EQ(same_bytes_key(firm, path), same_bytes_key(firm, path));
  EXPECT_NE(same_bytes_key(org_key(master(), "firm-8"), path), same_bytes_key(firm, path));
  EXPECT_THROW(same_bytes_key(firm, dir_ / "missing.pdf"), IoError);
}

TEST(DuplicateKeys, PairsGroupItemsThatShareAKey) {
  // Each item lists the others in its group, never itself, in input order. The item b is alone
  // under k2 and does not appear at all. In the second call below, a first pairs with b and then
  // with c, so its list ends as c only, while b still names a.
  const auto result = pairs({{"a", "k1"}, {"b", "k2"}, {"c", "k1"}, {"d", "k1"}});
  using Entry = std::pair<std::string, std::vector<std::string>>;
  EXPECT_EQ(result, (std::vector<Entry>{{"a", {"c", "d"}}, {"c", {"a", "d"}}, {"d", {"a", "c"}}}));
  // An item in two groups ends with the later group's list.
  EXPECT_EQ(pairs({{"a", "k1"}, {"b", "k1"}, {"a", "k2"}, {"c", "k2"}}),
            (std::vector<Entry>{{"a", {"c"}}, {"b", {"a"}}, {"c", {"a"}}}));
}

}  // namespace
}  // namespace cw
