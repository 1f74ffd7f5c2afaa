#include "engine/quickbooks/session.h"

#include <algorithm>
#include <map>
#include <set>

#include <pugixml.hpp>

#include "engine/core/hashing.h"
#include "engine/core/json.h"
#include "engine/core/unicode.h"
#include "engine/quickbooks/register.h"
#include "engine/quickbooks/resolve.h"

namespace cw::quickbooks {
namespace {

Problem problem(std::string source, Reason reason) { return Problem{std::move(source), std::string(code(reason))}; }

std::string normal_path(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), '/', '\\');
  return to_lower(strip(out));
}

template <typename Visit>
bool find_element(const pugi::xml_node& node, Visit&& visit) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    if (visit(child) || find_element(child, visit)) return true;
  }
  return false;
}

}  // namespace

bool same_file(std::string_view a, std::string_view b) { return normal_path(a) == normal_path(b); }

std::string token(const Plan& plan, const Company& company) {
  std::string text = dumps(Json::array({company.file, company.name}));
  for (const std::string& request : plan.requests) text += request;
  return sha256_hex(text).substr(0, 16);
}

std::vector<Problem> overlap_problems(const Statement& statement, const Overlap& overlap, bool allow_existing) {
  std::vector<Problem> out;
  const std::string overlap_code(code(Reason::overlap));
  if (overlap.status == OverlapStatus::overlap_at_row) {
    out.push_back(Problem{statement.ref, overlap_code + ":" + std::string(name(overlap.status))});
    for (const Row& row : statement.rows) {
      out.push_back(problem(statement.ref + "#" + std::to_string(row.index), Reason::already_in_books));
      if (overlap.through_row && row.index == *overlap.through_row) break;
    }
    return out;
  }
  if (!overlap.refuses() || (allow_existing && overlap.status == OverlapStatus::books_beyond_opening)) return out;
  out.push_back(Problem{statement.ref, overlap_code + ":" + std::string(name(overlap.status))});
  return out;
}

DryRun dry_run(Transport& transport, const Plan& plan, const std::string& expected_file, const DryRunOptions& options) {
  const Company found = company(transport);
  std::vector<Problem> problems;
  if (!same_file(found.file, expected_file)) problems.push_back(problem("company", Reason::company_mismatch));
  const std::vector<Account> chart_list = accounts(transport);
  std::map<std::string, Account> chart;
  for (const Account& account : chart_list) chart.insert_or_assign(account.full_name, account);
  const TaxCodes codes = tax_codes(transport);

  std::vector<std::string> heads;
  const auto head = [&](const std::string& name) {
    if (std::find(heads.begin(), heads.end(), name) == heads.end()) heads.push_back(name);
  };
  for (const Txn& txn : plan.txns) {
    head(txn.account);
    for (const Line& line : txn.lines) head(line.account);
  }
  for (const Journal& entry : plan.journals) {
    for (const JournalLine& line : entry.lines) head(line.account);
  }
  const bool has_posting = options.posting_account && !options.posting_account->empty();
  if (has_posting) head(*options.posting_account);
  std::map<std::string, std::string> resolved;
  std::set<std::string> ambiguous;
  for (const std::string& name : heads) {
    const Resolution resolution = resolve_account(name, chart_list);
    if (const auto* one = std::get_if<std::string>(&resolution)) {
      resolved[name] = *one;
    } else if (std::holds_alternative<std::vector<std::string>>(resolution)) {
      ambiguous.insert(name);
    }
  }

  Plan rebuilt = with_names(plan, resolved);
  problems.insert(problems.begin(), rebuilt.problems.begin(), rebuilt.problems.end());
  const bool payee_named = std::any_of(rebuilt.txns.begin(), rebuilt.txns.end(),
                                       [](const Txn& txn) { return txn.payee && !txn.payee->empty(); });
  const std::set<std::string> payees = payee_named ? names(transport) : std::set<std::string>{};
  for (const RequestNames& item : requests_of(rebuilt)) {
    const std::vector<Problem> sent = sent_problems(item.source, item.request, item.wanted, chart, payees, codes, ambiguous);
    problems.insert(problems.end(), sent.begin(), sent.end());
  }

  std::optional<std::string> posting;
  if (has_posting) {
    const auto found_name = resolved.find(*options.posting_account);
    if (found_name != resolved.end()) {
      posting = found_name->second;
    } else {
      problems.push_back(problem("posting_account", ambiguous.contains(*options.posting_account)
                                                        ? Reason::account_ambiguous
                                                        : Reason::account_missing));
    }
  }
  std::optional<Overlap> overlap;
  if (posting && options.statement) {
    const Statement& statement = *options.statement;
    const std::optional<Decimal> balance = chart.at(*posting).balance;
    if (!balance) {
      problems.push_back(problem(statement.ref, Reason::register_unreadable));
    } else {
      try {
        const std::vector<BookTxn> books = register_txns(transport, *posting);
        overlap = check_overlap(statement, *balance, books);
        const std::vector<Problem> found_overlap = overlap_problems(statement, *overlap, options.allow_existing);
        problems.insert(problems.end(), found_overlap.begin(), found_overlap.end());
      } catch (const RegisterUnreadable&) {
        problems.push_back(problem(statement.ref, Reason::register_unreadable));
      }
    }
  }

  std::vector<Problem> distinct;
  for (Problem& item : problems) {
    if (std::find(distinct.begin(), distinct.end(), item) == distinct.end()) distinct.push_back(std::move(item));
  }
  std::string bound = token(rebuilt, found);
  auto counts = rebuilt.counts();
  return DryRun{.company = found,
                .plan = std::move(rebuilt),
                .problems = std::move(distinct),
                .overlap = std::move(overlap),
                .token = std::move(bound),
                .counts = std::move(counts)};
}

PostResult post(Transport& transport, const DryRun& report, const std::string& confirmation) {
  if (!report.ok()) throw PostRefused("the dry run reported problems; nothing is posted");
  if (confirmation != report.token) throw PostRefused(std::string(code(Reason::confirmation_mismatch)));
  const Company current = company(transport);
  if (!same_file(current.file, report.company.file) || current.name != report.company.name) {
    throw PostRefused(std::string(code(Reason::company_mismatch)));
  }
  std::vector<std::string> sources;
  for (const Txn& txn : report.plan.txns) sources.push_back(txn.source);
  for (const Journal& entry : report.plan.journals) sources.push_back(entry.source);
  if (sources.size() != report.plan.requests.size()) {
    throw PostRefused("the plan's requests do not pair with its transactions");
  }
  PostResult result;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    std::optional<Answer> answer;
    try {
      answer.emplace(transport.process(envelope(std::vector<std::string>{report.plan.requests[i]})));
    } catch (const std::exception& error) {
      result.stopped_at = {sources[i], "exception:" + std::string(exception_type_name(error))};
      return result;
    }
    std::string status = "no_response";
    find_element(answer->document(), [&](const pugi::xml_node& element) {
      const std::string_view tag = element.name();
      if (!tag.ends_with("Rs") || tag == "QBXMLMsgsRs") return false;
      status = element.attribute("statusCode").value();
      return true;
    });
    std::string txn_id;
    find_element(answer->document(), [&](const pugi::xml_node& element) {
      if (std::string_view(element.name()) != "TxnID" || std::string_view(element.text().get()).empty()) return false;
      txn_id = element.text().get();
      return true;
    });
    if (status != "0" || txn_id.empty()) {
      result.stopped_at = {sources[i], status};
      return result;
    }
    result.posted.push_back(Posted{sources[i], txn_id});
  }
  return result;
}

}  // namespace cw::quickbooks
