/*
 * Turns the selected documents of a batch into planned bills or expenses, or into the reasons they
 * can't become one. plan_documents runs one DryRun: batch-wide choices such as the tax code are
 * resolved first, then examine takes each distinct selected document in order. It goes on
 * recording problems while later checks still make sense, and adds an item only for a document
 * that raised none. Items, problems and skips gather in members that run moves into the plan, so a
 * DryRun serves a single run. The token comes last, computed from the finished items.
 */
#include "engine/ledger/publish/plan.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/date.h"
#include "engine/core/errors.h"
#include "engine/core/hashing.h"
#include "engine/core/unicode.h"
#include "engine/documents/invoice_totals.h"
#include "engine/documents/invoices.h"
#include "engine/export/marked.h"
#include "engine/ledger/publish/internal/figures.h"
#include "engine/ledger/publish/internal/token.h"
#include "engine/model/vocabulary.h"

namespace cw::publish {

namespace internal {

std::string token(std::string_view connection_id, std::string_view kind, const std::vector<Planned>& items,
                  bool override) {
  // Sorted keys make the text independent of the order in which fields were set; the order of the
  // items still counts, so the same documents selected in another order hash a different text.
  const JsonStyle canonical{.sort_keys = true};
  std::string text = dumps(Json::array({std::string(connection_id), std::string(kind), override}), canonical);
  for (const Planned& item : items) text += dumps(item.to_json(), canonical);
  return sha256_hex(text).substr(0, 24);
}

}  // namespace internal

namespace {

using internal::money;
using internal::Unreadable;

constexpr std::string_view kSectionPrefix = "section_subtotal_";

// A record's value objects by name, a later object of a name at the first one's place.
class Values {
 public:
  // Keeps pointers into the record's JSON, which must outlive this object and stay unmodified.
  explicit Values(const Json& values) {
    for (const Json& object : values) {
      const std::string& name = object.at("name").get_ref<const std::string&>();
      const auto [at, inserted] = index_.emplace(name, objects_.size());
      if (inserted) {
        objects_.push_back(&object);
        names_.push_back(name);
      } else {
        // Only the pointer is replaced. The name keeps its slot, so objects_ and names_ stay
        // parallel and the place order stays that of first appearance.
        objects_[at->second] = &object;
      }
    }
  }
  const Json* find(std::string_view name) const {
    const auto at = index_.find(std::string(name));
    return at == index_.end() ? nullptr : objects_[at->second];
  }
  bool holds(std::string_view name) const { return find(name) != nullptr; }
  // The objects whose name begins with `prefix`, in place order.
  std::vector<const Json*> starting(std::string_view prefix) const {
    std::vector<const Json*> found;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
      if (names_[i].starts_with(prefix)) found.push_back(objects_[i]);
    }
    return found;
  }

 private:
  std::vector<const Json*> objects_;
  std::vector<std::string> names_;
  std::unordered_map<std::string, std::size_t> index_;
};

Decimal amount_of(const Json& object) { return money(object.at("value")); }

// The scale alone doesn't decide: an amount with more than two decimals passes if it can still be
// rescaled to 2.
bool finer_than_a_cent(const Decimal& amount) { return amount.scale() > 2 && !amount.rescaled(2); }

// A string is taken without quotes, which dump() would add; a number such as 1042 becomes the text
// 1042.
std::string text_of(const Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

bool holds_text(const Json& array, std::string_view text) {
  return std::any_of(array.begin(), array.end(),
                     [&](const Json& entry) { return entry.is_string() && entry.get_ref<const std::string&>() == text; });
}

template <typename Collection>
bool contains(const Collection& collection, std::string_view text) {
  return std::find(collection.begin(), collection.end(), text) != collection.end();
}

struct Figures {
  std::vector<Decimal> figures;
  // Zero taxes are kept here, since examine counts tax lines as well as their amounts.
  std::vector<Decimal> taxes;
  std::optional<Decimal> total;
  // The subtotal alone or, without one, the section subtotals; empty when neither was printed.
  std::vector<Decimal> printed_parts;
  std::vector<Decimal> added;  // tips and charges billed after the totals block, taxed by none
};

// Throws Unreadable on a money value that is not a finite number.
Figures read_figures(const Json& record, const Values& values) {
  Figures read;
  for (const Json& object : record.at("values")) {
    // Walks the raw list rather than `values`, so every money object must be readable, even one
    // that a later object of the same name replaces.
    if (object.at("money").get<bool>()) read.figures.push_back(amount_of(object));
  }
  for (const documents::TaxName name : documents::TAX_NAMES) {
    if (const Json* tax = values.find(to_name(name))) read.taxes.push_back(amount_of(*tax));
  }
  if (const Json* total = values.find("total")) read.total = amount_of(*total);
  // A subtotal takes precedence over the sections; reading both would count the same amounts
  // twice.
  if (const Json* subtotal = values.find("subtotal")) {
    read.printed_parts.push_back(amount_of(*subtotal));
  } else {
    for (const Json* section : values.starting(kSectionPrefix)) read.printed_parts.push_back(amount_of(*section));
  }
  for (const Json* added : values.starting(documents::invoices::ADDED_AFTER_TOTAL)) read.added.push_back(amount_of(*added));
  return read;
}

class DryRun {
 public:
  DryRun(std::string_view batch_id, const CodingLookup& codes, const Lists& lists, const Options& options,
         const DuplicateTest& duplicate_flagged, const PublishSettings& settings)
      : batch_id_(batch_id),
        codes_(codes),
        lists_(lists),
        options_(options),
        duplicate_flagged_(duplicate_flagged),
        settings_(settings) {}

  Plan run(std::string_view connection_id, const Json& wire, const std::vector<std::string>& selected) {
    if (!contains(KINDS, options_.kind)) throw InvalidValue("kind must be bill or expense");
    if (!duplicate_flagged_) throw InvalidValue("a publish needs the duplicate test");
    // Recorded as a problem rather than thrown, so the caller still gets a plan that tells why.
    if (selected.empty()) record("publish", Code::kNothingSelected);
    tax_ = internal::tax_code(options_.no_tax_code, lists_.tax_codes);
    // Recorded once under "publish" instead of per document; examine checks tax_ again before it
    // plans anything.
    if (const Code* code = std::get_if<Code>(&tax_)) record("publish", *code, options_.no_tax_code);
    if (options_.kind == EXPENSE) resolve_payment();

    std::unordered_map<std::string, const Json*> by_ref;
    for (const Json& document : wire.at("documents")) {
      // If two documents share a reference, the later one wins.
      by_ref[document.at("document_ref").get<std::string>()] = &document;
    }
    std::unordered_set<std::string> seen;
    for (const std::string& ref : selected) {
      // A reference selected twice is examined once, at its first place.
      if (!seen.insert(ref).second) continue;
      const auto at = by_ref.find(ref);
      if (at == by_ref.end()) {
        record(ref, Code::kNotInBatch);
        continue;
      }
      examine(ref, *at->second);
    }

    // The members are empty after these moves, so the token below must be built from the plan's
    // own items.
    Plan plan{std::string(options_.kind), std::move(items_), std::move(problems_), std::move(skipped_),
              std::move(new_vendors_), options_.override, ""};
    if (plan.publishable()) plan.token = internal::token(connection_id, plan.kind, plan.items, plan.override);
    return plan;
  }

 private:
  void record(std::string_view source, Code code, std::optional<std::string> name = std::nullopt) {
    problems_.push_back(Problem{std::string(source), std::string(code_text(code)), std::move(name)});
  }
  void skip(std::string_view source, Code code) {
    skipped_.push_back(Problem{std::string(source), std::string(code_text(code)), std::nullopt});
  }

  void resolve_payment() {
    // An absent and a blank account name both become empty here and give kNoPaymentAccount.
    const std::string trimmed(options_.payment_account ? strip(*options_.payment_account) : std::string_view());
    const Resolved<Account> result =
        trimmed.empty() ? Resolved<Account>(Code::kNoPaymentAccount) : resolve_account(trimmed, lists_.accounts);
    if (const Code* code = std::get_if<Code>(&result)) {
      record("publish", *code, options_.payment_account);
      return;
    }
    const Account* account = found(result);
    // The name may resolve and still be refused: an expense can only be paid from a bank or credit
    // card account.
    if (account->kind == BANK || account->kind == CREDIT_CARD) {
      payment_ = account;
    } else {
      record("publish", Code::kPaymentAccountKind, options_.payment_account);
    }
  }

  void examine(const std::string& ref, const Json& document) {
    // These first checks skip the document by its nature, which is kept apart from a problem that
    // needs solving.
    if (document.at("kind").get_ref<const std::string&>() != "invoice") return skip(ref, Code::kNotAnInvoice);
    const Json& records = document.at("records");
    if (records.empty()) return skip(ref, Code::kNotRead);
    const Json& record_json = records.at(0);
    if (holds_text(record_json.at("flags"), "not_a_cost")) return skip(ref, Code::kNotACost);

    // The problem count on entry; any growth by the end means this document must not be planned.
    const std::size_t before = problems_.size();
    // No return here: duplicate, disposition, locked month and name problems are gathered so that
    // one run shows them together.
    if (duplicate_flagged_(document)) record(ref, Code::kDuplicate);
    const std::string& disposition = document.at("disposition").get_ref<const std::string&>();
    // The override lets such a document through, but the mark stays with it: it goes into the memo
    // and the planned item, and it bars the separate tax path below.
    const bool marked = disposition != "PASS";
    if (marked && !options_.override) record(ref, disposition == "NO_CONTROLS" ? Code::kNoControls : Code::kNotPass);

    const Values values(record_json.at("values"));
    Figures read;
    try {
      read = read_figures(record_json, values);
    } catch (const Unreadable&) {
      // Without readable figures none of the later sums can be judged, so the examination ends
      // here.
      return record(ref, Code::kNoFigures);
    }
    if (std::any_of(read.figures.begin(), read.figures.end(), finer_than_a_cent)) return record(ref, Code::kSubCent);

    // A tax printed as 0.00 is no tax for the choice of path, yet still a printed tax line.
    std::vector<Decimal> printed;
    for (const Decimal& tax : read.taxes) {
      if (!tax.is_zero()) printed.push_back(tax);
    }
    std::optional<Decimal> taxed;
    if (!printed.empty()) {
      if (!settings_.printed_tax) {
        // A printed tax needs settings_.printed_tax; without it the document is refused, not
        // folded into the cost.
        record(ref, Code::kTaxPrinted);
      } else if (marked || read.taxes.size() != 1 || !values.holds("subtotal") ||
                 !values.starting(kSectionPrefix).empty()) {
        record(ref, Code::kTaxNotSingle);
      } else {
        taxed = printed.front();
        // The rate is looked up when the first document needs it and then kept, so a failed lookup
        // is recorded once however many documents depend on it.
        if (!rate_) {
          rate_ = internal::tax_rate(options_.tax_rate, lists_.tax_codes);
          if (const Code* code = std::get_if<Code>(&*rate_)) record("publish", *code, options_.tax_rate);
        }
      }
    }

    const Json* date = values.find("date");
    if (!read.total || !date) return record(ref, Code::kNoFigures);
    std::vector<Decimal> parts = read.printed_parts;
    // With no parts and no tax line, the total is the single part: a receipt showing only 45.00
    // becomes one line of 45.00. If a tax line is printed without a subtotal, even one of 0.00,
    // the parts stay empty and the document is refused.
    if (parts.empty() && read.taxes.empty()) parts.push_back(*read.total);
    if (parts.empty()) return record(ref, Code::kNoFigures);
    try {
      Decimal sum;
      for (const Decimal& part : parts) sum += part;
      // Added charges count only beside printed parts. With a subtotal of 100.00, a tip of 5.00
      // and tax of 8.00 the total must be 113.00; where the total itself is the only part, adding
      // the tip would count it twice.
      if (!read.printed_parts.empty()) {
        for (const Decimal& added : read.added) sum += added;
      }
      for (const Decimal& tax : read.taxes) sum += tax;
      // The comparison is exact, with no rounding allowance: a difference of 0.01 refuses the
      // document.
      if (sum != *read.total) return record(ref, Code::kPartsDiffer);
    } catch (const OverflowError&) {
      // Figures beyond what an exact amount holds are not figures this publish can send.
      return record(ref, Code::kNoFigures);
    }
    // A date value that isn't text is treated like an unparsable one.
    const Json& date_value = date->at("value");
    const std::optional<Date> when =
        date_value.is_string() ? parse_iso8601_date(date_value.get_ref<const std::string&>()) : std::nullopt;
    if (!when) return record(ref, Code::kNoFigures);
    if (contains(settings_.locked_months, iso_month(*when))) record(ref, Code::kMonthLocked);

    // A missing invoice number is no problem; the item then carries an empty one.
    std::string number;
    if (const Json* printed_number = values.find("invoice_number"); printed_number && printed_number->contains("value")) {
      number = text_of(printed_number->at("value"));
    }
    // Counts code points, not bytes, so an accented letter stored as two bytes uses up one of the
    // allowed characters.
    if (static_cast<std::int64_t>(code_point_count(number)) > settings_.max_number) record(ref, Code::kNumberTooLong);

    const std::optional<ConfirmedNames> coding = codes_ ? codes_(ref) : std::nullopt;
    // An empty lookup function, a document without coding and a blank vendor or account name all
    // end in kNotCoded.
    if (!coding || strip(coding->vendor).empty() || strip(coding->expense_account).empty()) {
      return record(ref, Code::kNotCoded);
    }
    const Resolved<Account> account = resolve_account(coding->expense_account, lists_.accounts);
    if (const Code* code = std::get_if<Code>(&account)) record(ref, *code, coding->expense_account);
    const Resolved<Vendor> vendor = resolve_vendor(coding->vendor, lists_.vendors, settings_.vendor_mapping);
    std::optional<std::string> vendor_id;
    if (const Vendor* ledger_vendor = found(vendor)) {
      vendor_id = ledger_vendor->id;
    } else {
      const Code code = std::get<Code>(vendor);
      // A new vendor passes once its name, exactly as coded, is in confirmed_new. vendor_id then
      // stays empty and the item carries the name alone.
      if (!(code == Code::kNewVendor && contains(settings_.confirmed_new, coding->vendor))) {
        record(ref, code, coding->vendor);
        // Several documents may name the same unknown vendor; it is listed once, while each
        // document gets its own problem.
        if (code == Code::kNewVendor && !contains(new_vendors_, coding->vendor)) new_vendors_.push_back(coding->vendor);
      }
    }

    // A tax code failure was recorded before `before` was taken, so the count doesn't show it and
    // tax_ needs its own test.
    if (problems_.size() > before || !found(account) || !found(tax_)) return;
    // A rate failure adds a problem only for the first document that needed it; this test stops
    // the later ones and makes the dereference of rate_ below valid.
    if (taxed && !found(*rate_)) return;

    const std::string key = item_key(batch_id_, ref);
    std::string memo = marked ? std::string(MEMO_MARKER) : std::string();
    memo += settings_.source_name + " " + reference(key);
    const Account& expense = *found(account);
    std::vector<Line> lines;
    if (taxed) {
      // One line carries the net amount and its tax apart, for example 100.00 with 8.00, under the
      // rate's id. parts.front() is the subtotal, since the checks above required one.
      lines.push_back(Line{expense.id, expense.full_name, parts.front(), memo, found(*rate_)->id, expense.code, taxed});
    } else {
      // No non-zero tax can reach this branch, so every part goes out under the code that adds no
      // tax.
      for (const Decimal& part : parts) {
        lines.push_back(Line{expense.id, expense.full_name, part, memo, found(tax_)->id, expense.code, std::nullopt});
      }
    }
    // The same condition as in the sum above, so that the lines plus any tax still add up to the
    // total. These charges take the no-tax code even beside a taxed line.
    if (!read.printed_parts.empty()) {
      for (const Decimal& added : read.added) {
        lines.push_back(Line{expense.id, expense.full_name, added, memo, found(tax_)->id, expense.code, std::nullopt});
      }
    }
    items_.push_back(Planned{key, ref, options_.kind, coding->vendor, vendor_id, *when, number, std::move(lines),
                             *read.total, memo, marked,
                             payment_ ? std::optional<std::string>(payment_->id) : std::nullopt,
                             payment_ ? std::optional<std::string>(payment_->kind) : std::nullopt});
  }

  std::string batch_id_;
  const CodingLookup& codes_;
  const Lists& lists_;
  const Options& options_;
  const DuplicateTest& duplicate_flagged_;
  const PublishSettings& settings_;

  Resolved<TaxCode> tax_ = Code::kNoTaxCode;
  const Account* payment_ = nullptr;
  // Empty means not looked up yet, which differs from a lookup that failed and holds a Code.
  std::optional<Resolved<TaxCode>> rate_;
  std::vector<Planned> items_;
  std::vector<Problem> problems_;
  std::vector<Problem> skipped_;
  std::vector<std::string> new_vendors_;
};

}  // namespace

Plan plan_documents(std::string_view connection_id, std::string_view batch_id, const Json& wire,
                    const std::vector<std::string>& selected, const CodingLookup& codes, const Lists& lists,
                    const Options& options, const DuplicateTest& duplicate_flagged,
                    const PublishSettings& settings) {
  // DryRun holds references to most of these arguments; the temporary ends with this statement, so
  // none outlives the call.
  return DryRun(batch_id, codes, lists, options, duplicate_flagged, settings).run(connection_id, wire, selected);
}

}  // namespace cw::publish
