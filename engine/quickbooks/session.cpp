/*
 * Checks a plan against the open company file, then posts it one request at a time. dry_run
 * resolves names, collects problems, compares the statement with the register and binds the
 * outcome to a token. post accepts that report only without problems, with the same token and with
 * the same company open, and stops at the first request that does not clearly succeed. After the
 * first transaction it reads the register again, to learn whether another poster got there
 * earlier. The register ids in the DryRun let these later reads tell old transactions from new
 * ones.
 */
#include "engine/quickbooks/session.h"

#include <algorithm>
#include <map>
#include <set>

#include <pugixml.hpp>

#include "engine/core/hashing.h"
#include "engine/core/json.h"
#include "engine/core/unicode.h"
#include "engine/quickbooks/bank_kind.h"
#include "engine/quickbooks/register.h"
#include "engine/quickbooks/resolve.h"

namespace cw::quickbooks {
namespace {

Problem problem(std::string source, Reason reason) { return Problem{std::move(source), std::string(code(reason))}; }

// Compares as text only: "C:/Books/A.qbw " and "c:\books\a.qbw" become equal, but relative paths
// or links are not resolved.
std::string normal_path(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), '/', '\\');
  return to_lower(strip(out));
}

// Depth first in document order; stops at the first element for which visit returns true, so the
// outermost and earliest match wins.
template <typename Visit>
bool find_element(const pugi::xml_node& node, Visit&& visit) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    if (visit(child) || find_element(child, visit)) return true;
  }
  return false;
}

// The company file may hold the stopped transaction although its reply did not say
// so; the register read back names it (and any later one it holds), so that a
// partial post can be undone from its record. A register that cannot be read adds
// nothing: the stop already names the transaction in doubt.
void read_back(Transport& transport, const DryRun& report, std::size_t stopped, PostResult& result) {
  // Journal entries come after all transactions in the send order, so an index past the
  // transactions means a journal stopped; those are not looked for in the register.
  if (stopped >= report.plan.txns.size()) return;
  const std::vector<Txn> unsent(report.plan.txns.begin() + static_cast<std::ptrdiff_t>(stopped),
                                report.plan.txns.end());
  // Ids known at the dry run, or already recorded as posted, must not be mistaken for the lost
  // transaction.
  std::set<std::string> taken(report.register_ids.begin(), report.register_ids.end());
  for (const Posted& each : result.posted) taken.insert(each.txn_id);
  std::vector<std::string> accounts;
  for (const Txn& txn : unsent) {
    // Each account is read once; reading it twice would put the same transactions in books twice.
    if (std::find(accounts.begin(), accounts.end(), txn.account) == accounts.end()) accounts.push_back(txn.account);
  }
  try {
    std::vector<BookTxn> books;
    for (const std::string& account : accounts) {
      const std::vector<BookTxn> found = register_txns(transport, account);
      books.insert(books.end(), found.begin(), found.end());
    }
    result.saved_reply_lost = holding(unsent, books, taken);
  } catch (const std::exception&) {
    // Drops everything instead of keeping a partial answer when one of the accounts cannot be
    // read.
    result.saved_reply_lost.clear();
  }
}

// The order in which the file took two transactions: QuickBooks' TxnIDs begin with
// a hexadecimal count of the file's transactions. None when either does not.
std::optional<bool> taken_before(const std::string& a, const std::string& b) {
  const auto count = [](const std::string& id) -> std::optional<unsigned long long> {
    const std::size_t dash = id.find('-');
    // At most 15 hex digits are accepted, 60 bits, so the value cannot overflow. "1F-5" counts as
    // 31 and "2A-5" as 42, so the first was taken earlier.
    if (dash == 0 || dash == std::string::npos || dash > 15) return std::nullopt;
    unsigned long long value = 0;
    for (std::size_t i = 0; i < dash; ++i) {
      const char c = id[i];
      const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (digit < 0) return std::nullopt;
      value = value * 16 + static_cast<unsigned long long>(digit);
    }
    return value;
  };
  const auto first = count(a);
  const auto second = count(b);
  if (!first || !second) return std::nullopt;
  return *first < *second;
}

// Whether another poster of the statement took its first row before this post did:
// the register holds, besides `mine`, a transaction of that row that the dry run did
// not see and that the file took first. Two posters whose dry runs both came before
// either's first add so never both go on.
bool claimed_before(Transport& transport, const DryRun& report, const std::string& mine) {
  // The plan must hold at least one transaction; post checks this before calling.
  const Txn& first = report.plan.txns.front();
  const std::set<std::string> seen(report.register_ids.begin(), report.register_ids.end());
  const std::vector<BookTxn> books = register_txns(transport, first.account);
  const auto own = std::find_if(books.begin(), books.end(), [&](const BookTxn& txn) { return txn.txn_id == mine; });
  for (auto it = books.begin(); it != books.end(); ++it) {
    if (it->txn_id == mine || seen.contains(it->txn_id)) continue;
    // The register shows amounts signed and memos as QuickBooks keeps them, so the planned
    // transaction is put into the same form before comparing.
    if (it->when != first.when || it->amount != register_amount(first) || it->memo != memo_as_kept(first.memo)) continue;
    // Without a readable order, the register's own order tells.
    const std::optional<bool> before = taken_before(it->txn_id, mine);
    // If the register does not list mine, own is the end, and a match without a readable order
    // then counts as earlier.
    if (before ? *before : it < own) return true;
  }
  return false;
}

// Takes a transaction this post added back out of the file; whether it went.
bool delete_txn(Transport& transport, const Txn& txn, const std::string& txn_id) {
  // The delete type is the verb without its suffix: "CheckAdd" gives "Check".
  const std::string type = txn.verb.substr(0, txn.verb.size() - std::string_view("Add").size());
  try {
    const Answer answer(transport.process(
        envelope("<TxnDelRq><TxnDelType>" + type + "</TxnDelType><TxnID>" + text(txn_id) + "</TxnID></TxnDelRq>")));
    (void)answer.rets("TxnDelRs");  // the status check alone
    return true;
  } catch (const std::exception&) {
    // A failed or unanswered delete is reported as not gone, so the caller keeps the transaction
    // on its record.
    return false;
  }
}

}  // namespace

bool same_file(std::string_view a, std::string_view b) { return normal_path(a) == normal_path(b); }

// The first 16 hex digits of a SHA-256 over company file, company name and every request in order.
// Changing a character of a request, or the order of two different ones, gives another token, so a
// confirmation holds for exactly the texts that were shown.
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
    // Marks the statement's rows one by one up to and including through_row; without a
    // through_row, all of them.
    for (const Row& row : statement.rows) {
      out.push_back(problem(statement.ref + "#" + std::to_string(row.index), Reason::already_in_books));
      if (overlap.through_row && row.index == *overlap.through_row) break;
    }
    return out;
  }
  // The leave covers only other transactions in the period while the books meet the
  // printed opening; where no point of the walk meets them, it would post the
  // statement over rows already there.
  const bool lifted =
      allow_existing && overlap.status == OverlapStatus::books_beyond_opening && overlap.opening_meets_books;
  if (!overlap.refuses() || lifted) return out;
  out.push_back(Problem{statement.ref, overlap_code + ":" + std::string(name(overlap.status))});
  return out;
}

// One problem for the statement as a whole, then one for each held row as "ref#index". No held
// rows means no problem.
std::vector<Problem> held_problems(const Statement& statement, const std::vector<std::int64_t>& held) {
  std::vector<Problem> out;
  if (held.empty()) return out;
  out.push_back(problem(statement.ref, Reason::rows_in_file));
  for (const std::int64_t index : held) {
    out.push_back(problem(statement.ref + "#" + std::to_string(index), Reason::already_in_books));
  }
  return out;
}

// Builds and checks the requests but does not send them. Most findings become problems in the
// report, so the user sees them together; a transport failure is not caught here and ends the run.
DryRun dry_run(Transport& transport, const Plan& plan, const std::string& expected_file, const DryRunOptions& options) {
  const Company found = company(transport);
  std::vector<Problem> problems;
  if (!same_file(found.file, expected_file)) problems.push_back(problem("company", Reason::company_mismatch));
  const std::vector<Account> chart_list = accounts(transport);
  std::map<std::string, Account> chart;
  // Keyed by full name, which is also what resolve_account returns, so chart.at on a resolved name
  // below finds its entry.
  for (const Account& account : chart_list) chart.insert_or_assign(account.full_name, account);
  const TaxCodes codes = tax_codes(transport);

  // Each distinct name is resolved once, in the order it first appears.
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
  // A name that fits nothing or several accounts gets no entry in resolved; sent_problems reports
  // it later from the request, using ambiguous to choose the reason.
  for (const std::string& name : heads) {
    const Resolution resolution = resolve_account(name, chart_list);
    if (const auto* one = std::get_if<std::string>(&resolution)) {
      resolved[name] = *one;
    } else if (std::holds_alternative<std::vector<std::string>>(resolution)) {
      ambiguous.insert(name);
    }
  }

  // From here on the rebuilt plan counts, not the one passed in: it carries the chart's spelling,
  // and its requests are what the token covers and post sends.
  Plan rebuilt = with_names(plan, resolved);
  // The plan's own problems go in front, ahead of a company mismatch found earlier.
  problems.insert(problems.begin(), rebuilt.problems.begin(), rebuilt.problems.end());
  const bool payee_named = std::any_of(rebuilt.txns.begin(), rebuilt.txns.end(),
                                       [](const Txn& txn) { return txn.payee && !txn.payee->empty(); });
  // The list of names is fetched only if some transaction has a payee.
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
  // QuickBooks takes a card's charges only into a credit card account and a bank's
  // cheques and deposits only into a bank account; said here, before anything is sent.
  if (posting && options.statement) {
    const std::optional<BankKind> wanted = posts_into(options.statement->document_kind.value_or(""));
    // A document kind that posts_into does not map to a bank kind is not checked.
    if (wanted && bank_kind(chart.at(*posting).account_type) != wanted)
      problems.push_back(problem("posting_account", Reason::account_wrong_kind));
  }
  std::optional<Overlap> overlap;
  std::vector<std::string> register_ids;
  if (posting && options.statement) {
    const Statement& statement = *options.statement;
    // Without a balance the books cannot be compared with the statement, so this is reported like
    // a register that could not be read.
    const std::optional<Decimal> balance = chart.at(*posting).balance;
    if (!balance) {
      problems.push_back(problem(statement.ref, Reason::register_unreadable));
    } else {
      try {
        const std::vector<BookTxn> books = register_txns(transport, *posting);
        overlap = check_overlap(statement, *balance, books);
        const std::vector<Problem> found_overlap = overlap_problems(statement, *overlap, options.allow_existing);
        problems.insert(problems.end(), found_overlap.begin(), found_overlap.end());
        const std::vector<Problem> found_held =
            held_problems(statement, held_rows(statement, books, options.earlier_posts));
        problems.insert(problems.end(), found_held.begin(), found_held.end());
        // Kept for post: claimed_before and read_back ignore these ids, as they were in the file
        // before anything was sent.
        for (const BookTxn& txn : books) register_ids.push_back(txn.txn_id);
      } catch (const RegisterUnreadable&) {
        problems.push_back(problem(statement.ref, Reason::register_unreadable));
      }
    }
  }

  // Names used in several places repeat the same problem; the first occurrence stays and the order
  // is kept.
  std::vector<Problem> distinct;
  for (Problem& item : problems) {
    if (std::find(distinct.begin(), distinct.end(), item) == distinct.end()) distinct.push_back(std::move(item));
  }
  // Token and counts are taken before rebuilt is moved into the result.
  std::string bound = token(rebuilt, found);
  auto counts = rebuilt.counts();
  return DryRun{.company = found,
                .plan = std::move(rebuilt),
                .problems = std::move(distinct),
                .overlap = std::move(overlap),
                .token = std::move(bound),
                .counts = std::move(counts),
                .register_ids = std::move(register_ids)};
}

void read_back_saved(Transport& transport, const DryRun& report, PostResult& result) {
  if (!result.stopped_at) return;
  // Finds the stopped transaction by its source. If none has it, as for a journal entry, the index
  // ends past the transactions and read_back does nothing.
  std::size_t stopped = 0;
  while (stopped < report.plan.txns.size() && report.plan.txns[stopped].source != result.stopped_at->first) ++stopped;
  read_back(transport, report, stopped, result);
}

// Refusals before the first request throw PostRefused. Once sending has begun, a failure ends in a
// returned result with stopped_at set, so that what was already posted is not lost to the caller.
PostResult post(Transport& transport, const DryRun& report, const std::string& confirmation,
                const PostProgress& progress) {
  if (!report.ok()) throw PostRefused("the dry run reported problems; nothing is posted");
  if (confirmation != report.token) throw PostRefused(std::string(code(Reason::confirmation_mismatch)));
  // The company is asked again because another file may have been opened since the dry run.
  const Company current = company(transport);
  if (!same_file(current.file, report.company.file) || current.name != report.company.name) {
    throw PostRefused(std::string(code(Reason::company_mismatch)));
  }
  std::vector<std::string> sources;
  for (const Txn& txn : report.plan.txns) sources.push_back(txn.source);
  for (const Journal& entry : report.plan.journals) sources.push_back(entry.source);
  // Sources and requests are paired by position, transactions first and then journal entries. The
  // check compares only the counts, so the plan must keep its requests in that order.
  if (sources.size() != report.plan.requests.size()) {
    throw PostRefused("the plan's requests do not pair with its transactions");
  }
  PostResult result;
  if (progress.start) progress.start();
  for (std::size_t i = 0; i < sources.size(); ++i) {
    if (progress.sending) {
      try {
        // Runs before the request leaves and sees the result so far, which lets a caller record
        // the attempt first; if that throws, this request is not sent.
        progress.sending(sources[i], result);
      } catch (const std::exception& error) {
        // Nothing of this request left: no read-back is needed.
        result.stopped_at = {sources[i], "exception:" + std::string(exception_type_name(error))};
        return result;
      }
    }
    std::optional<Answer> answer;
    try {
      // One request per message, so a failure leaves just one transaction in doubt.
      answer.emplace(transport.process(envelope(std::vector<std::string>{report.plan.requests[i]})));
    } catch (const std::exception& error) {
      // The request may have reached QuickBooks before the error, hence the read-back. This return
      // does not call progress.answered; the caller has to take the stop from the result.
      result.stopped_at = {sources[i], "exception:" + std::string(exception_type_name(error))};
      read_back(transport, report, i, result);
      return result;
    }
    // Stays as it is when the reply holds no response element. The outer QBXMLMsgsRs also ends in
    // "Rs", so it is passed over to reach, for example, CheckAddRs.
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
    // Success needs both status 0 and an id, since without the id the transaction could not be
    // recorded or deleted. The recorded status can therefore be "0" for a reply that lacks a
    // TxnID.
    if (status != "0" || txn_id.empty()) {
      result.stopped_at = {sources[i], status};
      read_back(transport, report, i, result);
      return result;
    }
    result.posted.push_back(Posted{sources[i], txn_id});
    // Done after the first request only, so a lost claim costs one transaction to take back, not
    // the whole statement.
    if (i == 0 && !report.plan.txns.empty()) {
      // The first transaction is this post's claim on the statement in the file.
      bool lost = false;
      try {
        lost = claimed_before(transport, report, txn_id);
      } catch (const std::exception&) {
        // Not known: nothing more is sent, and what was is kept on record.
        if (sources.size() > 1) {
          // Names the second source, as the first is already posted. With a single request there
          // is nothing left to hold back, and the post ends normally.
          result.stopped_at = {sources[1], std::string(CLAIM_UNCHECKED)};
          if (progress.answered) progress.answered(result);
          return result;
        }
      }
      if (lost) {
        // The record is cleared only if the delete went through; otherwise the transaction stays
        // in posted, because the file may still hold it.
        if (delete_txn(transport, report.plan.txns.front(), txn_id)) result.posted.clear();
        result.stopped_at = {sources[0], std::string(POSTED_ELSEWHERE)};
        if (progress.answered) progress.answered(result);
        return result;
      }
    }
    if (progress.answered) progress.answered(result);
  }
  return result;
}

}  // namespace cw::quickbooks
