// Supplier identification and the input-tax-credit list on stored documents: the wire
// objects a batch writes for the kit's invoice and receipt read end to end, edited
// where a case needs it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/hashing.h"
#include "engine/documents/itc.h"
#include "engine/documents/reading/read_document.h"
#include "engine/documents/serialize.h"
#include "engine/documents/suppliers.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/fixture_invoice.h"

namespace cw::documents {
namespace {

using B = IdentificationBasis;
using N = IdentificationNote;
using itc::DetailKey;
using itc::DetailStatus;

// Reads a generated invoice and receipt once per suite, passes the results through the wire JSON
// and keeps the two parsed objects for the tests to start from. A case takes a copy of the
// invoice, edits it through value, values and remove_value, and hands it to identify or
// itc_detail. The shared objects themselves are not edited, so the order of the tests does not
// matter. ItcList inherits this setup and adds a folder per test for requirement files, which load
// writes and reads back.
class StoredInvoice : public ::testing::Test {
 protected:
  // ItcList is a suite of its own, so this runs for it as well and reads both PDFs again.
  static void SetUpTestSuite() {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("cw-stored-" + random_hex(6));
    std::filesystem::create_directories(folder);
    fixture::write_bytes(folder / "invoice.pdf", fixture::to_pdf(fixture::invoice(fixture::invoice_ledger())));
    fixture::write_bytes(folder / "receipt.pdf", fixture::to_pdf(fixture::receipt()));
    const std::vector<DocumentResult> results = {read_document(folder / "invoice.pdf", "invoice", "doc-1"),
                                                 read_document(folder / "receipt.pdf", "invoice", "doc-2")};
    // Removed before the tests run: they work on the stored objects and not on the PDFs.
    std::filesystem::remove_all(folder);
    // Serialising and parsing again makes the tests read what a batch stores, not the results in
    // memory. The pairs give each document id its file name.
    const Json wire = parse_json(to_json(results, {{"doc-1", "invoice.pdf"}, {"doc-2", "receipt.pdf"}}));
    invoice_ = new Json(wire.at("documents").at(0));
    receipt_ = new Json(wire.at("documents").at(1));
  }
  static void TearDownTestSuite() {
    delete invoice_;
    delete receipt_;
  }

  // The invoice's stored object, edited.
  static Json invoice(const std::function<void(Json&)>& edit = [](Json&) {}) {
    Json document = *invoice_;
    edit(document);
    return document;
  }
  // This and value return references into the document, so an assignment through them edits it in
  // place. They no longer hold once the list they point into is replaced or grows.
  static Json& values(Json& document) { return document["records"][0]["values"]; }
  // Gives the first entry with the name, also when there are several, and throws on an unknown
  // one, so that a mistyped name fails instead of leaving the document unedited.
  static Json& value(Json& document, std::string_view name) {
    for (Json& entry : values(document)) {
      if (entry.at("name") == name) return entry;
    }
    throw NotFound("no value " + std::string(name));
  }
  // Drops every entry with the name, not just the first; a name that is not there is no error.
  static void remove_value(Json& document, std::string_view name) {
    Json kept = Json::array();
    for (const Json& entry : values(document)) {
      if (entry.at("name") != name) kept.push_back(entry);
    }
    values(document) = kept;
  }

  static Json* invoice_;
  static Json* receipt_;
};

Json* StoredInvoice::invoice_ = nullptr;
Json* StoredInvoice::receipt_ = nullptr;

// The suppliers differ in what can match the invoice. This one has the printed name and the full
// number; the next has only the number's first nine digits, which still makes it a holder.
const Supplier kWestbrook{"s1", "Westbrook Timber Supply", "123456782RT0001"};
const Supplier kWestbrookNine{"s2", "Westbrook Yard", "123456782"};
// No number on record, but the invoice prints this name too, so it can match by name alone.
const Supplier kHarbourline{"s3", "Harbourline Renovations", std::nullopt};
// Same name as kWestbrook with another number, which tells a match by name from a match by number.
const Supplier kOther{"s4", "Westbrook Timber Supply", "987654324RT0001"};
// Matches the invoice neither by name nor by number.
const Supplier kCedar{"s5", "Cedar Hardware", std::nullopt};

TEST_F(StoredInvoice, TheWireObjectCarriesWhatIdentificationReads) {
  EXPECT_EQ(printed_number(*invoice_), (PrintedNumber{"123456782RT0001", true}));
  const std::vector<HeadLine> lines = head_lines(*invoice_);
  ASSERT_GE(lines.size(), 3u);
  // The supplier's name shares its printed line with the invoice number, so a name has to be
  // matched within a line and not against the whole of it.
  EXPECT_EQ(lines[1], (HeadLine{1, 1, "Westbrook Timber Supply Ltd.\tInvoice No: INV-20417", true}));
  EXPECT_EQ(printed_number(*receipt_), (PrintedNumber{"123456782RT0001", true}));
}

TEST_F(StoredInvoice, IdentificationOutcomes) {
  // The number stays in place and only loses its confirmation; the cases below show that it then
  // no longer decides.
  const auto unconfirmed = [](Json& d) { value(d, "registration_number")["evidence"]["confirmed"] = false; };
  // A confirmed number that none of the suppliers above holds.
  const auto other_number = [](Json& d) { value(d, "registration_number")["value"] = "555555556RT0001"; };
  const auto no_number = [](Json& d) { remove_value(d, "registration_number"); };
  // Erases the whole key, unlike the next two edits, which keep the lines and change one field in
  // each.
  const auto no_heads = [](Json& d) {
    d.erase("head_lines");
    remove_value(d, "registration_number");
  };
  const auto heads_on_page_two = [](Json& d) {
    remove_value(d, "registration_number");
    for (Json& line : d["head_lines"]) line["page"] = 2;
  };
  const auto heads_unconfirmed = [](Json& d) {
    remove_value(d, "registration_number");
    for (Json& line : d["head_lines"]) line["confirmed"] = false;
  };
  const HeadLine westbrook{1, 1, "Westbrook Timber Supply Ltd.\tInvoice No: INV-20417", true};
  const HeadLine harbourline{1, 6, "Harbourline Renovations Ltd.", true};
  // A confirmed number is tried first. Held by two suppliers it is ambiguous; held by one it wins,
  // even if another supplier's name is printed. Held by none, it keeps a name from deciding: a
  // single named supplier becomes a candidate with a note and is not chosen. An unconfirmed or
  // absent number lets a single printed name decide, so kOther is chosen by name although its
  // number differs.
  const struct Case {
    const char* what;
    std::function<void(Json&)> edit;
    std::vector<Supplier> suppliers;
    // The values in the table run: the chosen id, the basis, the candidate ids, the head line that
    // gave the name, the notes. Those left out keep their defaults.
    Identification expected;
  } cases[] = {
      {"two holders", [](Json&) {}, {kWestbrook, kWestbrookNine}, {std::nullopt, B::kAmbiguous, {"s1", "s2"}}},
      {"one holder, another named",
       [](Json&) {},
       {kHarbourline, kWestbrookNine},
       {"s2", B::kRegistrationNumber, {}, std::nullopt, {N::kNameMatchesOtherSupplier}}},
      {"no holder, two named", other_number, {kWestbrook, kHarbourline}, {std::nullopt, B::kAmbiguous, {"s1", "s3"}}},
      {"no holder, one named with another number",
       other_number,
       {kOther, kCedar},
       {std::nullopt, B::kNone, {"s4"}, std::nullopt, {N::kRegistrationNumberDiffers}}},
      {"no holder, one named without a number",
       other_number,
       {kHarbourline, kCedar},
       {std::nullopt, B::kNone, {"s3"}, std::nullopt, {N::kRegistrationNumberNotOnRecord}}},
      {"no holder, none named", other_number, {kCedar}, {std::nullopt, B::kNone}},
      {"unconfirmed, two named",
       unconfirmed,
       {kWestbrook, kHarbourline},
       {std::nullopt, B::kAmbiguous, {"s1", "s3"}, std::nullopt, {N::kRegistrationNumberNotConfirmed}}},
      {"unconfirmed, one named",
       unconfirmed,
       {kOther, kCedar},
       {"s4", B::kName, {}, westbrook, {N::kRegistrationNumberNotConfirmed}}},
      {"unconfirmed, none named",
       unconfirmed,
       {kCedar},
       {std::nullopt, B::kNone, {}, std::nullopt, {N::kRegistrationNumberNotConfirmed}}},
      {"no number, one named", no_number, {kCedar, kHarbourline}, {"s3", B::kName, {}, harbourline}},
      {"no head lines and no number", no_heads, {kWestbrook}, {std::nullopt, B::kNone}},
      {"names on page 2 only", heads_on_page_two, {kWestbrook}, {std::nullopt, B::kNone}},
      {"names on unconfirmed lines", heads_unconfirmed, {kWestbrook}, {std::nullopt, B::kNone}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(identify(invoice(c.edit), c.suppliers), c.expected) << c.what;
  }
  // The receipt prints the full number, and nine digits on record are enough to match it; no note
  // is expected.
  EXPECT_EQ(identify(*receipt_, {kCedar, kWestbrookNine}), (Identification{"s2", B::kRegistrationNumber}));
}

TEST_F(StoredInvoice, ABrokenStoredObjectFails) {
  // One line without its page is an error for the whole document, even though kWestbrook holds the
  // printed number.
  EXPECT_THROW(identify(invoice([](Json& d) { d["head_lines"][0].erase("page"); }), {kWestbrook}), InvalidValue);
}

class ItcList : public StoredInvoice {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("cw-itc-" + random_hex(6));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  itc::Requirements load(const std::string& text) {
    // The counter gives each file a new name, as one test may load several.
    const std::filesystem::path path = folder_ / ("requirements-" + std::to_string(++files_) + ".json");
    fixture::write_bytes(path, text);
    return itc::load_requirements(path);
  }
  // Tiers at 0, 30 and 150, each adding the details named.
  itc::Requirements three_tiers() {
    // A larger total takes in the lower tiers too, so the list grows from three to six to nine
    // details.
    return load(R"({"source": "test", "checked_on": "2026-01-01", "tiers": [
      {"from": 0, "details": ["supplier_name", "date", "total"]},
      {"from": 30, "details": ["registration_number", "tax_amount", "supply_status"]},
      {"from": 150, "details": ["recipient_name", "terms_of_payment", "description"]}]})");
  }
  std::filesystem::path folder_;
  int files_ = 0;
};

// One string for each detail, in list order: name=status, with :note added where there is one.
std::vector<std::string> statuses(const itc::ItcDetail& list) {
  std::vector<std::string> out;
  for (const itc::Detail& detail : list.details) {
    out.push_back(std::string(to_name(detail.name)) + "=" + std::string(to_name(detail.status)) +
                  (detail.note ? ":" + *detail.note : ""));
  }
  return out;
}

TEST_F(ItcList, TheCleanInvoiceAndReceiptPrintEveryDetailTheyAreRead) {
  const itc::Requirements shipped = itc::load_requirements();
  // The names are passed without the "Ltd." that the invoice prints after them, and still count as
  // printed.
  const itc::ItcDetail list = itc::itc_detail(*invoice_, shipped, "Westbrook Timber Supply", "Harbourline Renovations");
  EXPECT_TRUE(list.applies);
  EXPECT_EQ(list.why, std::nullopt);
  EXPECT_EQ(statuses(list),
            (std::vector<std::string>{"supplier_name=printed", "date=printed", "total=printed",
                                      "registration_number=printed", "tax_amount=printed",
                                      "supply_status=not_checked:line items are not read", "recipient_name=printed",
                                      "terms_of_payment=printed", "description=not_checked:line items are not read"}));
  // supply_status and description are not_checked, and that raises no flag.
  EXPECT_TRUE(list.flags.empty());
  // The receipt is below the middle tier: its first tier alone.
  const itc::ItcDetail receipt = itc::itc_detail(*receipt_, shipped, "Bridgeway Hardware", std::nullopt);
  EXPECT_EQ(statuses(receipt), (std::vector<std::string>{"supplier_name=printed", "date=printed", "total=printed"}));
}

TEST_F(ItcList, DocumentsNotToList) {
  const itc::Requirements tiers = three_tiers();
  // Each case must end before a detail is listed. PST does not count as GST/HST, and a value not
  // marked as money does not count as an amount.
  const struct Case {
    const char* what;
    std::function<void(Json&)> edit;
    const char* why;
  } cases[] = {
      {"a paystub", [](Json& d) { d["kind"] = "paystub"; }, "only invoices and receipts are listed"},
      {"no kind", [](Json& d) { d.erase("kind"); }, "only invoices and receipts are listed"},
      {"no records", [](Json& d) { d["records"] = Json::array(); }, "the document was not read as one invoice"},
      {"two records", [](Json& d) { d["records"].push_back(d["records"][0]); },
       "the document was not read as one invoice"},
      {"a record without values", [](Json& d) { d["records"][0].erase("values"); },
       "the document was not read as one invoice"},
      {"a zero GST", [](Json& d) { value(d, "gst")["value"] = "0.00"; }, "no GST/HST amount was read on this document"},
      {"PST only", [](Json& d) { value(d, "gst")["name"] = "pst"; }, "no GST/HST amount was read on this document"},
      {"an HST that is not money",
       [](Json& d) {
         // Renamed first, so the next line has to look the entry up as hst; value would throw on
         // gst by then.
         value(d, "gst")["name"] = "hst";
         value(d, "hst")["money"] = false;
       },
       "no GST/HST amount was read on this document"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const itc::ItcDetail list = itc::itc_detail(invoice(c.edit), tiers, "Westbrook Timber Supply", std::nullopt);
    // Compares the whole result, so no detail or flag may be left in it.
    EXPECT_EQ(list, (itc::ItcDetail{false, c.why}));
    // The reasons contain no quotes or backslashes, so they can be pasted into the JSON text
    // unescaped.
    EXPECT_EQ(list.to_json(), Json::parse(std::string(R"({"applies": false, "why": ")") + c.why +
                                          R"(", "details": [], "flags": [], "missing": []})"));
  }
  // A tax of zero counts as no amount, but a negative one does not: at -5.00 the list still
  // applies.
  const itc::ItcDetail negative =
      itc::itc_detail(invoice([](Json& d) { value(d, "gst")["value"] = "-5.00"; }), tiers, std::nullopt, std::nullopt);
  EXPECT_TRUE(negative.applies);
}

TEST_F(ItcList, TiersReachedByTheTotal) {
  const itc::Requirements tiers = three_tiers();
  // The number of details shows which tiers were reached: three, six or nine.
  const auto at = [&](const std::string& total) {
    return itc::itc_detail(invoice([&total](Json& d) { value(d, "total")["value"] = total; }), tiers,
                           "Westbrook Timber Supply", std::nullopt)
        .details.size();
  };
  // The size of the total counts and not its sign: 250 is past 150, so the details of all three
  // tiers are listed.
  EXPECT_EQ(at("-250.00"), 9u);
  // A tier begins at its own amount: 30.00 reaches the one at 30, while 29.99 stays in the first.
  EXPECT_EQ(at("30.00"), 6u);
  EXPECT_EQ(at("29.99"), 3u);
  // The only tier starts at 10 here, so a total of 5.00 reaches none: the list applies but is
  // empty, and no reason is given.
  const itc::Requirements high = load(R"({"source": "s", "checked_on": "c", "tiers": [
      {"from": "10", "details": ["date"]}]})");
  const itc::ItcDetail below =
      itc::itc_detail(invoice([](Json& d) { value(d, "total")["value"] = "5.00"; }), high, std::nullopt, std::nullopt);
  EXPECT_EQ(below, (itc::ItcDetail{true, std::nullopt}));
  // Without tiers, a total that was not read lists nothing and says why.
  const itc::Requirements none = load(R"({"source": "s", "checked_on": "c", "tiers": []})");
  EXPECT_EQ(itc::itc_detail(invoice([](Json& d) { remove_value(d, "total"); }), none, std::nullopt, std::nullopt),
            (itc::ItcDetail{true, "the total was not read"}));
}

TEST_F(ItcList, ATotalNotRead) {
  const itc::Requirements tiers = three_tiers();
  // Three ways to have no total: no entry, an entry not marked as money, and text that is not a
  // number.
  for (const auto& edit : std::vector<std::function<void(Json&)>>{
           [](Json& d) { remove_value(d, "total"); }, [](Json& d) { value(d, "total")["money"] = false; },
           [](Json& d) { value(d, "total")["value"] = "about 5"; }}) {
    const itc::ItcDetail list = itc::itc_detail(invoice(edit), tiers, "Westbrook Timber Supply", std::nullopt);
    // applies stays true beside a reason, so a filled why does not by itself mean that the
    // document is left out.
    EXPECT_TRUE(list.applies);
    EXPECT_EQ(list.why, "the total was not read");
    // The tier at 0 is judged even without a total. The details of the later tiers stay in the
    // list as not_checked instead of being dropped.
    const std::string later = "=not_checked:the total was not read, so its threshold is not known";
    EXPECT_EQ(statuses(list),
              (std::vector<std::string>{"supplier_name=printed", "date=printed", "total=not_found",
                                        "registration_number" + later, "tax_amount" + later, "supply_status" + later,
                                        "recipient_name" + later, "terms_of_payment" + later, "description" + later}));
    // One flag, for the total; the six details that were not checked add none.
    EXPECT_EQ(list.flags, std::vector<std::string>{"itc_detail_missing:total"});
    EXPECT_EQ(list.sentences(), std::vector<std::string>{"ITC detail missing: total"});
  }
}

TEST_F(ItcList, DetailStatuses) {
  const itc::Requirements tiers = three_tiers();
  // Gives status:note, with nothing after the colon when there is no note, or "absent" when the
  // list does not hold the detail. Each call edits a fresh copy of the invoice.
  const auto detail = [&](DetailKey key, const std::function<void(Json&)>& edit,
                          const std::optional<std::string>& supplier = "Westbrook Timber Supply",
                          const std::optional<std::string>& client = "Harbourline Renovations") {
    for (const itc::Detail& found : itc::itc_detail(invoice(edit), tiers, supplier, client).details) {
      if (found.name == key) return std::string(to_name(found.status)) + ":" + found.note.value_or("");
    }
    return std::string("absent");
  };
  const auto no_edit = [](Json&) {};
  // text is captured as a pointer, so it must outlive the returned edit; the calls below pass
  // string literals.
  const auto registration = [](const char* text, bool confirmed) {
    return [text, confirmed](Json& d) {
      value(d, "registration_number")["value"] = text;
      value(d, "registration_number")["evidence"]["confirmed"] = confirmed;
    };
  };
  // With the number's entry removed, the findings are what tells a number that was printed but
  // refused from one that was not found.
  const auto findings = [](std::vector<std::string> words) {
    return [words](Json& d) {
      remove_value(d, "registration_number");
      d["findings"] = words;
    };
  };
  EXPECT_EQ(detail(DetailKey::kRegistrationNumber, registration("123456782RT0001", true)), "printed:");
  // Nine digits alone pass with a note, but confirmation weighs more: unconfirmed, they get the
  // same answer as the full number.
  EXPECT_EQ(detail(DetailKey::kRegistrationNumber, registration("123456782", true)),
            "printed:business number printed alone");
  EXPECT_EQ(detail(DetailKey::kRegistrationNumber, registration("123456782RT0001", false)),
            "not_valid:not read the same by the second reading");
  EXPECT_EQ(detail(DetailKey::kRegistrationNumber, registration("123456782", false)),
            "not_valid:not read the same by the second reading");
  // With both findings present the ambiguity is reported, although it comes second in the list.
  EXPECT_EQ(detail(DetailKey::kRegistrationNumber,
                   findings({"registration_number_check_digit_fails", "registration_number_ambiguous"})),
            "not_valid:two different numbers are printed");
  EXPECT_EQ(detail(DetailKey::kRegistrationNumber, findings({"registration_number_check_digit_fails"})),
            "not_valid:the printed number fails the check digit");
  EXPECT_EQ(detail(DetailKey::kRegistrationNumber, findings({})), "not_found:");
  // Of two registration values the later is judged; of two totals the later measures.
  EXPECT_EQ(detail(DetailKey::kRegistrationNumber,
                   [](Json& d) {
                     // A copy, since adding to the list may move the entry it was taken from. The
                     // first value stays confirmed, so not_valid can only come from the later one.
                     Json later = value(d, "registration_number");
                     later["evidence"]["confirmed"] = false;
                     values(d).push_back(later);
                   }),
            "not_valid:not read the same by the second reading");
  EXPECT_EQ(detail(DetailKey::kDescription,
                   [](Json& d) {
                     // 10.00 is below 30, so the tier at 150, which holds description, is not
                     // reached and the detail is absent.
                     Json later = value(d, "total");
                     later["value"] = "10.00";
                     values(d).push_back(later);
                   }),
            "absent");

  // Without a client there is nothing to look for, hence not_checked. A supplier that is not
  // given, further down, counts as not_found instead.
  EXPECT_EQ(detail(DetailKey::kRecipientName, no_edit, "Westbrook Timber Supply", std::nullopt),
            "not_checked:no client chosen for this document");
  // The name is still printed on its line, but an unconfirmed line does not count.
  const auto client_unconfirmed = [](Json& d) {
    for (Json& line : d["head_lines"]) {
      if (line["text"] == "Harbourline Renovations Ltd.") line["confirmed"] = false;
    }
  };
  EXPECT_EQ(detail(DetailKey::kRecipientName, client_unconfirmed), "not_found:");
  EXPECT_EQ(detail(DetailKey::kSupplierName, no_edit, std::nullopt),
            "not_found:no supplier's printed name was found on page 1");
  EXPECT_EQ(detail(DetailKey::kSupplyStatus, no_edit), "not_checked:line items are not read");
  EXPECT_EQ(detail(DetailKey::kTermsOfPayment, [](Json& d) { remove_value(d, "payment_terms"); }), "not_found:");
  EXPECT_EQ(detail(DetailKey::kDate, [](Json& d) { remove_value(d, "date"); }), "not_found:");

  // No supplier and an unconfirmed number: not_found and not_valid are both flagged as missing, in
  // the order of the list.
  const itc::ItcDetail flagged =
      itc::itc_detail(invoice(registration("123456782RT0001", false)), tiers, std::nullopt, "Harbourline Renovations");
  EXPECT_EQ(flagged.flags,
            (std::vector<std::string>{"itc_detail_missing:supplier_name", "itc_detail_missing:registration_number"}));
  EXPECT_EQ(flagged.sentences(),
            (std::vector<std::string>{"ITC detail missing: supplier name", "ITC detail missing: registration number"}));
  const Json stored = flagged.to_json();
  std::vector<std::string> keys;
  // The order of the keys is part of the check, here and in the text of the first detail below.
  for (const auto& [key, entry] : stored.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"applies", "why", "details", "flags", "missing"}));
  EXPECT_EQ(stored.at("details").at(0).dump(),
            R"({"name":"supplier_name","label":"supplier name","status":"not_found",)"
            R"("note":"no supplier's printed name was found on page 1"})");
}

TEST_F(ItcList, LoadingTheRequirements) {
  try {
    // One unknown name makes the whole file fail to load, so a misspelled detail cannot drop out
    // unnoticed.
    load(R"({"source": "s", "checked_on": "c", "tiers": [{"from": 0, "details": ["invoice_number"]}]})");
    FAIL() << "loaded";
  } catch (const InvalidValue& error) {
    EXPECT_STREQ(error.what(), "unknown ITC detail in the requirements file");
  }
  // The tiers are written out of order, with from as a number and as a string. Loading sorts them
  // by amount and keeps the written order of the two at 30, so date stays before total.
  const itc::Requirements descending = load(R"({"source": "s", "checked_on": "c", "tiers": [
      {"from": 150, "details": ["description"]}, {"from": "30", "details": ["date"]},
      {"from": 30, "details": ["total"]}, {"from": 0.100000000000000005551115123126, "details": []}]})");
  ASSERT_EQ(descending.tiers.size(), 4u);
  // The printed digits, which a binary float would have cut to 0.1.
  EXPECT_EQ(descending.tiers[0].starts_at.to_string(), "0.100000000000000005551115123126");
  EXPECT_EQ(descending.tiers[1], (itc::Tier{Decimal::from_int(30), {DetailKey::kDate}}));
  EXPECT_EQ(descending.tiers[2], (itc::Tier{Decimal::from_int(30), {DetailKey::kTotal}}));
  EXPECT_EQ(descending.tiers[3].starts_at, Decimal::from_int(150));
  // Both tiers at 30 count and the one at 150 does not; the lowest tier is reached too but lists
  // nothing.
  EXPECT_EQ(descending.required(Decimal::from_int(30)), (std::vector<DetailKey>{DetailKey::kDate, DetailKey::kTotal}));
  EXPECT_EQ(descending.source, "s");
  EXPECT_EQ(descending.checked_on, "c");

  // No source, no tiers, a from that is not a number, no from at all, and text that is not JSON.
  // The type of the exception is left open.
  for (const std::string broken :
       {R"({"checked_on": "c", "tiers": []})", R"({"source": "s", "checked_on": "c"})",
        R"({"source": "s", "checked_on": "c", "tiers": [{"from": "thirty", "details": []}]})",
        R"({"source": "s", "checked_on": "c", "tiers": [{"details": []}]})", "not json"}) {
    EXPECT_ANY_THROW(load(broken)) << broken;
  }
  // A path that is given but does not exist is an error, with no fallback to the shipped
  // requirements.
  EXPECT_ANY_THROW(itc::load_requirements(folder_ / "missing.json"));
  // A float's full expansion is kept as written; more places than an exact decimal
  // holds are refused, never rounded.
  EXPECT_EQ(load(R"({"source": "s", "checked_on": "c", "tiers": [
      {"from": 0.1000000000000000055511151231257827, "details": []}]})")
                .tiers[0]
                .starts_at.to_string(),
            "0.1000000000000000055511151231257827");
  // The number above has 34 decimal places and loads; this one has 35 and is refused.
  EXPECT_THROW(load(R"({"source": "s", "checked_on": "c", "tiers": [
      {"from": 0.10000000000000000555111512312578271, "details": []}]})"),
               InvalidValue);

  // The requirements used when no path is given. Only their shape is checked here: a source, a
  // date of checking and tiers in rising order, not which amounts they start at.
  const itc::Requirements shipped = itc::load_requirements();
  EXPECT_FALSE(shipped.source.empty());
  EXPECT_FALSE(shipped.checked_on.empty());
  ASSERT_FALSE(shipped.tiers.empty());
  EXPECT_TRUE(std::is_sorted(shipped.tiers.begin(), shipped.tiers.end(),
                             [](const itc::Tier& a, const itc::Tier& b) { return a.starts_at < b.starts_at; }));
}

}  // namespace
}  // namespace cw::documents
