/*
 * Turns account names as coded into the chart's full names, and checks the names inside finished
 * requests against the company file. resolve_account tries ever looser rules and reports one name,
 * several or none. requests_of pairs each request that can be built with the names it was built
 * from; sent_problems then parses that request with sent_names and compares both sides with the
 * chart, payees and tax codes. Reading the names back from the XML shows what escaping and cutting
 * did to them.
 */
#include "engine/quickbooks/resolve.h"

#include <algorithm>

#include <pugixml.hpp>

#include "engine/core/regex.h"
#include "engine/core/unicode.h"
#include "engine/export/flat/signing.h"

namespace cw::quickbooks {
namespace {

// Splits a head into number and name: "1000 - Chequing" gives "1000" and "Chequing". The separator
// may be a middle dot, hyphen, en dash, colon or just a space, and the name may be empty.
const Regex& numbered() {
  static const Regex pattern("^\\s*([0-9][0-9A-Za-z.]*)\\s*(?:\u00B7|-|\u2013|:)?\\s*(.*?)\\s*$");
  return pattern;
}

std::string last_segment(const std::string& name) {
  const std::size_t colon = name.rfind(':');
  return colon == std::string::npos ? name : name.substr(colon + 1);
}

std::vector<std::string> distinct_sorted(const std::vector<const Account*>& accounts) {
  std::vector<std::string> names;
  for (const Account* account : accounts) names.push_back(account->full_name);
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

constexpr std::string_view kAccountRefs[] = {"AccountRef", "DepositToAccountRef"};
constexpr std::string_view kNameRefs[] = {"PayeeEntityRef", "EntityRef"};
constexpr std::string_view kTaxRef = "SalesTaxCodeRef";

bool one_of(std::string_view name, const auto& set) { return std::find(std::begin(set), std::end(set), name) != std::end(set); }

template <typename Visit>
void each_element(const pugi::xml_node& node, Visit&& visit) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    visit(child);
    each_element(child, visit);
  }
}

Problem problem(const std::string& source, Reason reason) { return Problem{source, std::string(code(reason))}; }

}  // namespace

// Rules run from strict to loose: exact full name, full name without regard to case, account
// number alone, then number with name. An exact match wins at once, even if another account
// differs from it only in case.
Resolution resolve_account(std::string_view head, const std::vector<Account>& chart) {
  for (const Account& account : chart) {
    if (account.full_name == head) return account.full_name;
  }
  const std::string_view trimmed = strip(head);
  const std::string folded = case_fold(trimmed);
  std::vector<const Account*> collected;
  for (const Account& account : chart) {
    if (case_fold(account.full_name) == folded) collected.push_back(&account);
  }
  if (collected.size() == 1) return collected.front()->full_name;
  std::vector<const Account*> candidates;
  for (const Account& account : chart) {
    if (account.number && *account.number == trimmed) candidates.push_back(&account);
  }
  // The number alone does not settle it; the name must agree as well. With account 1000 called
  // "Bank:Chequing", "1000 Chequing" fits through the last segment, while "1000 Savings" finds
  // nothing.
  if (candidates.empty()) {
    if (const std::optional<Match> match = numbered().match(head)) {
      const std::string number = match->str(1);
      const std::string rest = case_fold(match->str(2));
      if (!rest.empty()) {
        for (const Account& account : chart) {
          if (!account.number || *account.number != number) continue;
          if (case_fold(account.full_name) == rest || case_fold(last_segment(account.full_name)) == rest) {
            candidates.push_back(&account);
          }
        }
      }
    }
  }
  if (candidates.size() == 1) return candidates.front()->full_name;
  if (candidates.size() >= 2) return distinct_sorted(candidates);
  // Several names differing only in case are reported last, since a number rule may still have
  // picked a single account.
  if (collected.size() >= 2) return distinct_sorted(collected);
  return std::monostate{};
}

std::string sent_form(std::string_view name) { return ascii_text(name).substr(0, NAME_LIMIT); }

std::vector<std::pair<std::string, std::string>> sent_names(std::string_view request) {
  // A request is a fragment, so a root is added to give the parser one top element.
  const std::string wrapped = "<root>" + std::string(request) + "</root>";
  pugi::xml_document document;
  if (!document.load_buffer(wrapped.data(), wrapped.size(), pugi::parse_default, pugi::encoding_utf8)) {
    throw XmlParseError("a request is not well-formed XML");
  }
  std::vector<std::pair<std::string, std::string>> out;
  each_element(document, [&](const pugi::xml_node& element) {
    const std::string_view name = element.name();
    if (one_of(name, kAccountRefs) || one_of(name, kNameRefs) || name == kTaxRef) {
      out.emplace_back(std::string(name), element.child("FullName").text().get());
    }
  });
  return out;
}

std::vector<RequestNames> requests_of(const Plan& plan) {
  std::vector<RequestNames> out;
  for (const Txn& txn : plan.txns) {
    std::string request;
    try {
      request = build_txn(txn);
    } catch (const InvalidValue&) {
      // Skipped rather than passed on, so one transaction that cannot be built does not keep the
      // others from being checked.
      continue;
    }
    // Absent tax codes and payees go in as empty strings, which sent_problems passes over.
    std::vector<std::string> wanted{txn.account};
    for (const Line& line : txn.lines) wanted.push_back(line.account);
    for (const Line& line : txn.lines) wanted.push_back(line.tax_code.value_or(""));
    wanted.push_back(txn.payee.value_or(""));
    out.push_back(RequestNames{txn.source, std::move(request), std::move(wanted)});
  }
  for (const Journal& entry : plan.journals) {
    std::string request;
    try {
      request = build_journal(entry);
    } catch (const InvalidValue&) {
      continue;
    }
    std::vector<std::string> wanted;
    for (const JournalLine& line : entry.lines) wanted.push_back(line.account);
    out.push_back(RequestNames{entry.source, std::move(request), std::move(wanted)});
  }
  return out;
}

// Works from the names as they stand in the request; wanted serves to tell why one of them does
// not fit. An empty result means no problem was found.
std::vector<Problem> sent_problems(const std::string& source, std::string_view request,
                                   const std::vector<std::string>& wanted, const std::map<std::string, Account>& chart,
                                   const std::set<std::string>& payees, const TaxCodes& codes,
                                   const std::set<std::string>& ambiguous) {
  std::vector<Problem> out;
  std::set<std::string> changed;
  for (const std::string& name : wanted) {
    if (name.empty()) continue;
    std::string sent = sent_form(name);
    // Keyed by the sent spelling, because that is all the request shows. A name of 170 ASCII
    // characters is recorded here as its first 159.
    if (sent != name) changed.insert(std::move(sent));
  }
  bool changes = false;
  for (const auto& [element, sent] : sent_names(request)) {
    if (changed.contains(sent)) {
      // An account the company file holds under neither spelling is missing, whatever
      // sending does to its name; one it holds as sent would be posted to unasked.
      if (one_of(element, kAccountRefs) && !chart.contains(sent)) {
        out.push_back(problem(source, Reason::account_missing));
      } else {
        changes = true;
      }
      continue;
    }
    if (one_of(element, kAccountRefs)) {
      if (chart.contains(sent)) continue;
      // The chart lacks this name either because nothing fitted or because several accounts did;
      // the coded names that resolved to several tell the two apart.
      const bool several = std::any_of(wanted.begin(), wanted.end(), [&](const std::string& name) {
        return ambiguous.contains(name) && sent_form(name) == sent;
      });
      out.push_back(problem(source, several ? Reason::account_ambiguous : Reason::account_missing));
    } else if (one_of(element, kNameRefs)) {
      if (!payees.contains(sent)) out.push_back(problem(source, Reason::payee_missing));
    } else {
      const auto found =
          std::find_if(codes.begin(), codes.end(), [&](const auto& entry) { return entry.first == sent; });
      if (found == codes.end()) {
        // A code must be in the list and marked false to pass; one whose flag has no value is
        // refused just like a taxable one.
        out.push_back(problem(source, Reason::tax_code_missing));
      } else if (found->second != std::optional<bool>(false)) {
        out.push_back(problem(source, Reason::tax_code_taxable));
      }
    }
  }
  // Reported once and first, however many names change.
  if (changes) out.insert(out.begin(), problem(source, Reason::name_changes_when_sent));
  return out;
}

}  // namespace cw::quickbooks
