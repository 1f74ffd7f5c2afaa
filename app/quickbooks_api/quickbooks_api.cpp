/*
 * Serves the QuickBooks Desktop routes: status, open company, dry run, post, proof and books
 * check. Work that names a run loads it from the run store first and only then opens a transport,
 * so a missing run never reaches QuickBooks. A post repeats the dry run under a lock for its
 * statement, compares the token the caller agreed to with the fresh one, and sends on that same
 * session while a log on disk is written around each request. One Routes object is shared by the
 * handlers and holds the locks. Expected failures become an ApiError, thrown once the transport is
 * closed.
 */
#include "app/quickbooks_api/quickbooks_api.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "app/quickbooks_api/bodies.h"
#include "app/quickbooks_api/stored_codes.h"
#include "app/service/http_error.h"
#include "engine/core/atomic_file.h"
#include "engine/core/date.h"
#include "engine/core/errors.h"
#include "engine/core/hashing.h"
#include "engine/core/log.h"
#include "engine/ledger/books_check.h"
#include "engine/quickbooks/bank_kind.h"
#include "engine/quickbooks/plan.h"
#include "engine/quickbooks/session.h"
#include "engine/wire/wire_reader.h"

namespace cw::quickbooks_api {
namespace {

namespace fs = std::filesystem;
namespace qb = quickbooks;
namespace bc = books_check;

constexpr std::string_view RUN_GONE = "That run is not available.";
constexpr std::string_view STATEMENT_GONE = "That statement is not part of this run.";
constexpr std::string_view A_STATEMENT_GONE = "A statement named is not part of this run.";
constexpr std::string_view UNREADABLE = "QuickBooks returned something this version cannot read.";
constexpr std::string_view NOW_PROBLEMS = "The dry run now reports problems. Run it again and review.";
constexpr std::string_view CHANGED = "Run the dry run again: the plan or the file changed.";
constexpr std::string_view PROOF_CANNOT_RUN = "The proof cannot run on these statements.";
constexpr std::string_view CHECK_CANNOT_RUN = "The books check cannot run on this statement.";
// Added to the report of each books check, one that was not run included, so a reader does not
// take the missing balances for agreement.
constexpr std::string_view BALANCE_NOTE =
    "QuickBooks Desktop's balance at a date is not read yet, so the balances are not compared.";

LogId truth(bool value) { return LogId(value ? "True" : "False"); }

// Only the type of the exception is logged, not its message, which may carry paths or text from
// the books.
void warn(std::string_view event, const std::exception& error) {
  log_event(spdlog::level::warn, APP_LOGGER, event, {{"exception", LogId(exception_type_name(error))}});
}

// Closes a transport after its work; a failing close is logged and the answer stands.
void close_logged(qb::Transport& transport) {
  try {
    transport.close();
  } catch (const std::exception& error) {
    warn("qb_close_failed", error);
  }
}

// `form` must take six values in this order: year, month, day, hours, minutes, seconds, with %u
// for month and day and %d for the others. 5 March 2024, 14:07:09 gives "20240305-140709" in a
// log's file name and "2024-03-05T14:07:09" in a books check. The buffer holds 31 characters, and
// snprintf cuts a longer result.
std::string clock_text(std::chrono::local_seconds now, const char* form) {
  const auto day = std::chrono::floor<std::chrono::days>(now);
  const std::chrono::year_month_day date{day};
  const std::chrono::hh_mm_ss time{now - day};
  char text[32];
  std::snprintf(text, sizeof text, form, static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(time.hours().count()),
                static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
  return text;
}

// Refuses a post whose repeated dry run finds another file open than the one the plan
// was made for, naming both: a person who switched files in QuickBooks meanwhile learns
// which to open again.
std::string other_file_words(const qb::Company& open, const std::string& chosen) {
  // A file named books.qbw of a company called Books reads "Books (books.qbw)"; without a company
  // name the file stands alone, and without a file the words stay general.
  const std::string which = open.file.empty() ? std::string("another company file")
                            : open.name.empty() ? open.file
                                                : open.name + " (" + open.file + ")";
  return "QuickBooks has " + which + " open, not " + chosen +
         ", which this plan was made for. Nothing is posted: open that file in QuickBooks and make a new dry run.";
}

// This one problem is picked out because post_route answers it with a sentence naming both files,
// not with the general words for a dry run that has problems.
bool finds_other_file(const qb::DryRun& report) {
  const std::string mismatch(qb::code(qb::Reason::company_mismatch));
  return std::any_of(report.problems.begin(), report.problems.end(),
                     [&](const qb::Problem& problem) { return problem.reason == mismatch; });
}

Json problems_json(const std::vector<qb::Problem>& problems) {
  Json list = Json::array();
  for (const qb::Problem& problem : problems) {
    // A reason without a sentence of its own keeps its code and gets null, so the problem is still
    // reported.
    const std::optional<std::string> said = sentence(problem.reason);
    list.push_back(Json{{"source", problem.source},
                        {"reason", problem.reason},
                        {"sentence", said ? Json(*said) : Json(nullptr)}});
  }
  return list;
}

Json dry_run_report(const qb::DryRun& report) {
  // The token goes out only with a report that is ok. The post's body requires a token, so a plan
  // with problems gives the caller nothing to post with.
  const bool ok = report.ok();
  Json counts = Json::object();
  for (const auto& [verb, count] : report.counts) counts[verb] = count;
  Json transactions = Json::array();
  // Amounts leave as text, which keeps their decimals exact. The account shown is that of the
  // first line alone, or null for a transaction without lines.
  for (const qb::Txn& txn : report.plan.txns)
    transactions.push_back(Json{{"source", txn.source},
                                {"verb", txn.verb},
                                {"date", iso(txn.when)},
                                {"amount", txn.amount().to_string()},
                                {"account", txn.lines.empty() ? Json(nullptr) : Json(txn.lines.front().account)},
                                {"memo", txn.memo}});
  // Stays null when the dry run carries no overlap. Of the transactions found in the period only
  // the number is passed on.
  Json overlap = nullptr;
  if (report.overlap)
    overlap = Json{{"status", std::string(qb::name(report.overlap->status))},
                   {"through_row", report.overlap->through_row ? Json(*report.overlap->through_row) : Json(nullptr)},
                   {"in_period", report.overlap->in_period.size()}};
  return Json{{"ok", ok},
              {"token", ok ? Json(report.token) : Json(nullptr)},
              {"company", Json{{"name", report.company.name}, {"file", report.company.file}}},
              {"counts", counts},
              {"movement", report.plan.movement().to_string()},
              {"override", report.plan.override},
              {"gross_tax_code", report.plan.gross_tax_code ? Json(*report.plan.gross_tax_code) : Json(nullptr)},
              {"problems", problems_json(report.problems)},
              {"overlap", overlap},
              {"transactions", transactions}};
}

// The posting log could not be made; the sentence names its folder.
class LogUnwritable : public IoError {
 public:
  using IoError::IoError;
  std::string_view type_name() const override { return "LogUnwritable"; }
};

// Transactions saved without a reply stand in the same list with the same two members, so
// earlier_posts reads both kinds alike; the extra flag only marks them.
Json posted_json(const qb::PostResult& result) {
  Json posted = Json::array();
  for (const qb::Posted& each : result.posted) posted.push_back(Json{{"source", each.source}, {"txn_id", each.txn_id}});
  for (const qb::Posted& each : result.saved_reply_lost)
    posted.push_back(Json{{"source", each.source}, {"txn_id", each.txn_id}, {"saved_reply_lost", true}});
  return posted;
}

// Writes from the start of the file, over what is there. pwrite may take fewer bytes than offered,
// so the loop goes on behind them: of 500 bytes with 300 taken, the next call writes 200 at offset
// 300. A call interrupted by a signal is repeated; another error, or no progress, gives false.
// Older bytes beyond the text stay, which is why the callers pad or truncate.
bool write_all_at(int fd, std::string_view text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t count = ::pwrite(fd, text.data() + written, text.size() - written, static_cast<off_t>(written));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    written += static_cast<std::size_t>(count);
  }
  return true;
}

// One post's posting log, owner-only, created exclusively before its first request
// leaves and flushed to disk before each request (naming it in "stopped_at" with
// the status "sending": a post cut short names the request in doubt) and after
// each answer. The file is made as large as its longest content at once, so a
// full disk refuses the post before anything is sent and never strikes mid-post;
// the padding is white space a JSON reader steps over, cut at the end.
class PostingLog {
 public:
  // Either leaves an open file of full size, flushed together with its name, or throws
  // LogUnwritable. As it runs from the post's `start` hook, a throw here means nothing has been
  // sent.
  PostingLog(const fs::path& data_dir, const PostingBody& body, const qb::DryRun& report)
      : folder_(data_dir / LOG_DIR), body_(body) {
    try {
      fs::create_directories(folder_);
      // A disk that keeps no permissions (FAT, exFAT) keeps the log all the same.
      (void)set_owner_only(folder_);
    } catch (const std::exception&) {
      throw LogUnwritable(unwritable());
    }
    // earlier_posts finds the logs by the run id in front and sorts them by the time behind it.
    // The random end keeps two posts of one run in the same second apart.
    const std::string name =
        body.run_id + "_" + clock_text(local_now(), "%04d%02u%02u-%02d%02d%02d") + "_" + random_hex(3) + ".json";
    path_ = folder_ / name;
    // O_EXCL makes a name already taken an error, so the log of an earlier post is never
    // overwritten.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd_ < 0) throw LogUnwritable(unwritable());
    // The longest the log can grow: every transaction saved, its reply lost, with a
    // TxnID longer than QuickBooks gives, and a stop with a long status.
    qb::PostResult longest;
    // Starts from the statement's reference, so a plan without transactions still has a source to
    // measure, and grows to the longest source in the plan.
    std::string source = body.statement;
    for (const qb::Txn& txn : report.plan.txns) {
      longest.saved_reply_lost.push_back(qb::Posted{txn.source, std::string(MAX_TXN_ID, 'x')});
      if (txn.source.size() > source.size()) source = txn.source;
    }
    longest.stopped_at = {source, std::string(MAX_STATUS, 'x')};
    // The length in bytes of the longest text becomes the size `write` fills up to: with room for
    // 900 bytes, a log of 300 is written with 600 blanks behind it.
    room_ = text(longest).size();
    // The first write already takes the full size on disk. Any of the three steps failing removes
    // the file again, so no log remains of a post that never began; an error of that removal is
    // ignored, since the refusal matters more.
    if (!write(qb::PostResult{}, std::nullopt) || ::fsync(fd_) != 0 || !synced(folder_)) {
      ::close(fd_);
      fd_ = -1;
      std::error_code ignored;
      fs::remove(path_, ignored);
      throw LogUnwritable(unwritable());
    }
  }
  ~PostingLog() {
    // Still open here means `finish` did not get to closing it. The file then keeps its last
    // content, blanks included, which still parses as JSON.
    if (fd_ >= 0) ::close(fd_);
  }
  PostingLog(const PostingLog&) = delete;
  PostingLog& operator=(const PostingLog&) = delete;

  // The sentence refusing a post whose log cannot be written.
  std::string unwritable() const {
    return "The posting log could not be written in " + folder_.string() +
           " (the disk may be full), so nothing was posted. Make room there and post again.";
  }

  // The log as it stands, with the request about to be sent, if any.
  bool write(const qb::PostResult& so_far, const std::optional<std::string>& sending) {
    // A copy is marked, so "sending" reaches the file but never the result that the post goes on
    // filling.
    qb::PostResult shown = so_far;
    if (sending) shown.stopped_at = {*sending, "sending"};
    std::string content = text(shown);
    // The blanks also cover what the previous write left. When an answer clears the "sending" mark
    // the text can get shorter, and without padding the old ending would stay behind it and spoil
    // the JSON.
    if (content.size() < room_) content.append(room_ - content.size(), ' ');
    // fdatasync is enough here: the contents change while the file keeps the size it was given at
    // the start.
    return write_all_at(fd_, content) && ::fdatasync(fd_) == 0;
  }

  // The last content, exactly; throws IoError when it cannot be written.
  void finish(const qb::PostResult& result) {
    // The text is written first, then the padding behind it is cut off, then both are flushed. In
    // the other order a stop in between could leave a cut file with no complete text.
    const std::string content = text(result);
    if (!write_all_at(fd_, content) || ::ftruncate(fd_, static_cast<off_t>(content.size())) != 0 ||
        ::fsync(fd_) != 0) {
      throw IoError("the posting log could not be written");
    }
    const int fd = fd_;
    // Given up before closing, so the destructor does not close the same number a second time:
    // after a close it may already belong to another file.
    fd_ = -1;
    if (::close(fd) != 0) throw IoError("the posting log could not be written");
  }

 private:
  // These two only size the file. A longer value is not shortened; the text would then simply
  // outgrow `room_`.
  static constexpr std::size_t MAX_TXN_ID = 128;
  static constexpr std::size_t MAX_STATUS = 128;

  // On POSIX systems a new file's name belongs to its directory, so flushing the file alone does
  // not make the name survive a power cut. The directory is opened only to be flushed.
  static bool synced(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool done = ::fsync(fd) == 0;
    ::close(fd);
    return done;
  }

  // earlier_posts reads "run_id", "statement" and "posted" back from these logs. Renaming one of
  // them would make it pass over the logs already on disk, and with them the record of what was
  // posted.
  std::string text(const qb::PostResult& result) const {
    return dumps(Json{{"run_id", body_.run_id},
                      {"statement", body_.statement},
                      {"override", body_.override},
                      {"allow_existing", body_.allow_existing},
                      {"posted", posted_json(result)},
                      {"stopped_at", result.stopped_at
                                         ? Json::array({result.stopped_at->first, result.stopped_at->second})
                                         : Json(nullptr)}});
  }

  fs::path folder_;
  fs::path path_;
  PostingBody body_;
  int fd_ = -1;
  std::size_t room_ = 0;
};

// What the posting logs of earlier posts of this statement recorded, saved with a
// reply or not. A log that cannot be read is passed over with a warning: the
// register's dates, amounts and memos still find the rows it named.
std::vector<qb::Posted> earlier_posts(const fs::path& data_dir, const std::string& run_id, const std::string& ref) {
  std::vector<qb::Posted> out;
  const fs::path folder = data_dir / LOG_DIR;
  std::error_code missing;
  // No folder means that no post has been logged yet, which is an empty answer and not an error.
  if (!fs::is_directory(folder, missing)) return out;
  std::vector<fs::path> logs;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // The underscore belongs to the prefix: without it a run "ab" would also pick up the logs of a
    // run "abc".
    if (name.rfind(run_id + "_", 0) == 0 && name.ends_with(".json")) logs.push_back(entry.path());
  }
  // A directory is listed in no particular order. Behind the shared run id each name carries its
  // time, so sorting by name puts the oldest post first.
  std::sort(logs.begin(), logs.end());
  for (const fs::path& path : logs) {
    // The try stands inside the loop, so one damaged log does not hide the others. Entries already
    // taken from it before the failing one stay in the answer.
    try {
      const Json log = parse_json(read_file(path));
      // The file name tells the run but not the statement, so the content decides, and logs of the
      // run's other statements are skipped.
      if (log.at("run_id") != run_id || log.at("statement") != ref) continue;
      for (const Json& each : log.at("posted")) {
        out.push_back(qb::Posted{each.at("source").get<std::string>(), each.at("txn_id").get<std::string>()});
      }
    } catch (const std::exception& error) {
      warn("qb_log_unreadable", error);
    }
  }
  return out;
}

// The operations every route shares, bound to one service.
class Routes {
 public:
  Routes(const ServiceCore& core, TransportFactory connect) : core_(core), connect_(std::move(connect)) {}

  // A run that has no record for this caller, one that is not done and one whose result is gone
  // all get the same 404, so callers below always work on a finished run.
  std::pair<Run, RunMeta> stored_run(const Principal& who, const std::string& run_id) const {
    const std::optional<RunMeta> meta = core_.runs.meta(who.id, run_id);
    std::optional<Json> result;
    if (meta && meta->status == STATUS_DONE) result = core_.runs.result(*meta);
    if (!meta || !result) throw ApiError(404, RUN_GONE);
    return {from_wire(*result), *meta};
  }

  std::pair<Statement, RunMeta> statement_of(const Principal& who, const std::string& run_id,
                                             const std::string& ref) const {
    auto [run, meta] = stored_run(who, run_id);
    const Statement* statement = find_statement(run, ref);
    if (statement == nullptr) throw ApiError(404, STATEMENT_GONE);
    // The statement is copied out because `statement` points into `run`, which ends with this
    // function. The metadata is no longer needed here and is moved.
    return {*statement, std::move(meta)};
  }

  // Only connects; the session is begun by the caller, inside a try that closes the transport when
  // `begin` fails.
  std::unique_ptr<qb::Transport> open_transport() const {
    try {
      return connect_();
    } catch (const qb::QuickBooksUnavailable&) {
      throw ApiError(503, UNAVAILABLE);
    }
  }

  // The dry run with its transport left open, in session; the caller closes it.
  std::pair<std::unique_ptr<qb::Transport>, qb::DryRun> run_dry(const Principal& who, const PostingBody& body) const {
    // The run is read and the plan made before a connection is opened, so a missing run or
    // statement costs no session, and a failure up to here leaves nothing to close.
    const auto [statement, meta] = statement_of(who, body.run_id, body.statement);
    const Codes codes = stored_codes(core_.runs, meta);
    const auto found = codes.find(statement.ref);
    // A statement for which no codes are stored is planned with an empty set and not refused here.
    const qb::Codes statement_codes = found == codes.end() ? qb::Codes{} : qb::Codes(found->second.begin(), found->second.end());
    const qb::Plan plan =
        qb::plan_statement(statement, statement_codes, body.posting_account, body.override, body.gross_tax_code);
    std::unique_ptr<qb::Transport> transport = open_transport();
    try {
      transport->begin("");
      qb::DryRun report = qb::dry_run(*transport, plan, body.company_file,
                                      qb::DryRunOptions{.statement = statement,
                                                        .posting_account = body.posting_account,
                                                        .allow_existing = body.allow_existing,
                                                        .earlier_posts = earlier_posts(core_.config.data_dir,
                                                                                       body.run_id, statement.ref)});
      // The transport goes out still in session, because post_route sends over the very session
      // its dry run looked at. Both handlers below close it before they throw.
      return {std::move(transport), std::move(report)};
    } catch (const qb::QuickBooksUnavailable&) {
      transport->close();
      throw ApiError(503, UNAVAILABLE);
    } catch (const std::exception& error) {
      transport->close();
      warn("qb_dryrun_failed", error);
      throw ApiError(502, UNREADABLE);
    }
  }

  // Connects and closes without beginning a session, so "available" says that QuickBooks can be
  // reached, not that a company file is open. Unavailable is a normal answer here, not a 503.
  Json status() const {
    std::unique_ptr<qb::Transport> transport;
    try {
      transport = connect_();
    } catch (const qb::QuickBooksUnavailable&) {
      return Json{{"available", false}, {"reason", UNAVAILABLE}};
    }
    transport->close();
    return Json{{"available", true}, {"reason", nullptr}};
  }

  // The file open in QuickBooks with its tax codes and its bank and card accounts,
  // offered so that none has to be typed. Read only; 503 when QuickBooks or a file
  // is not open.
  Json open_company() const {
    std::unique_ptr<qb::Transport> transport = open_transport();
    Json answer;
    // The refusal is kept until after the handlers, so a single close serves success and failure
    // alike, and an error while closing cannot take its place. The proof and the books check below
    // do the same.
    std::optional<ApiError> refusal;
    try {
      transport->begin("");
      const qb::Company open = qb::company(*transport);
      Json codes = Json::array();
      for (const auto& [name, taxable] : qb::tax_codes(*transport))
        codes.push_back(Json{{"name", name}, {"taxable", taxable ? Json(*taxable) : Json(nullptr)}});
      Json accounts = Json::array();
      for (const qb::Account& account : qb::accounts(*transport)) {
        const std::optional<qb::BankKind> kind = qb::bank_kind(account.account_type);
        // An account type without a bank kind is left out, since only bank and card accounts are
        // offered.
        if (!kind) continue;
        accounts.push_back(Json{{"name", account.full_name},
                                {"qb_type", account.account_type},
                                {"number", account.number ? Json(*account.number) : Json(nullptr)},
                                {"bank_kind", std::string(qb::name(*kind))}});
      }
      answer = Json{{"name", open.name}, {"file", open.file}, {"tax_codes", codes}, {"accounts", accounts}};
    } catch (const qb::QuickBooksUnavailable&) {
      refusal = ApiError(503, UNAVAILABLE);
    } catch (const std::exception& error) {
      warn("qb_company_failed", error);
      refusal = ApiError(502, UNREADABLE);
    }
    close_logged(*transport);
    if (refusal) throw *refusal;
    return answer;
  }

  Json dryrun(const Principal& who, const PostingBody& body) const {
    auto [transport, report] = run_dry(who, body);
    Json answer;
    // The transport is already open here, so building the answer needs its own handler: an
    // exception would otherwise leave without closing the session.
    try {
      answer = dry_run_report(report);
    } catch (...) {
      transport->close();
      throw;
    }
    transport->close();
    log_event(spdlog::level::info, APP_LOGGER, "qb_dryrun",
              {{"run", LogId(body.run_id)}, {"problems", report.problems.size()}, {"txns", report.plan.txns.size()}});
    return answer;
  }

  Json post_route(const Principal& who, const PostingBody& body) const {
    // Result and log live outside the locked block because the log is finished and the answer made
    // after the lock is released, when QuickBooks is no longer needed.
    qb::PostResult result;
    std::optional<PostingLog> log;
    {
      // One post of a statement at a time in this process, from its dry run to its
      // last request: a second post of it then dry-runs against the first's
      // transactions and is refused. Other statements post meanwhile.
      std::lock_guard posting(*keyed_lock(posting_locks_, body.run_id + "\n" + body.statement));
      // The dry run the caller agreed to may be old, so a fresh one is made on the session that
      // will post. Its token is compared below with the one in the body.
      auto [transport, report] = run_dry(who, body);
      std::optional<ApiError> refusal;
      // A log write that failed after an answer stops the post before the next request.
      bool log_broken = false;
      bool stopped_by_log = false;
      // The hooks tie the post to its log. `start` creates the log, `sending` writes the request
      // about to leave, and `answered` writes its outcome. `sending` may throw, as its request has
      // not left yet; `answered` only remembers a failure, because its transaction is already in
      // the books.
      const qb::PostProgress progress{
          .start = [&] { log.emplace(core_.config.data_dir, body, report); },
          .sending =
              [&](const std::string& source, const qb::PostResult& so_far) {
                // When the write after the third answer fails, `log_broken` is set and the fourth
                // request is stopped here without trying the disk again. `stopped_by_log` lets the
                // read-back below tell this stop from a lost connection.
                if (log_broken || !log->write(so_far, source)) {
                  stopped_by_log = true;
                  throw IoError("the posting log could not be written");
                }
              },
          .answered = [&](const qb::PostResult& so_far) { log_broken = log_broken || !log->write(so_far, std::nullopt); },
      };
      try {
        // The most specific refusal is tested first. A wrong file is itself among the report's
        // problems, so testing `ok` first could hide the sentence that says which file to open.
        if (finds_other_file(report)) {
          refusal = ApiError(409, other_file_words(report.company, body.company_file));
        } else if (!report.ok()) {
          refusal = ApiError(409, NOW_PROBLEMS);
        } else if (body.token != report.token) {
          // A different token means that the fresh dry run is no longer the one the caller agreed
          // to, even though it has no problems.
          refusal = ApiError(409, CHANGED);
        } else {
          try {
            result = qb::post(*transport, report, body.token, progress);
          } catch (const qb::PostRefused&) {
            refusal = ApiError(409, CHANGED);
          } catch (const LogUnwritable& unwritable) {
            // Before the first request: nothing was sent.
            warn("qb_log_unwritable", unwritable);
            refusal = ApiError(507, unwritable.what());
          }
        }
      } catch (...) {
        // An unexpected error passes on unchanged, but only after the session is closed.
        close_logged(*transport);
        throw;
      }
      // Closed before a refusal leaves and before read_back_afresh opens a connection of its own.
      close_logged(*transport);
      if (refusal) throw *refusal;
      // A stop by a broken or given-up connection left the read-back nothing to
      // read over: what the file saved is read over a fresh one.
      if (result.stopped_at && result.stopped_at->second.starts_with("exception:") && !stopped_by_log &&
          result.saved_reply_lost.empty())
        read_back_afresh(report, result);
    }
    // Comes after the read-back, so the final log also names transactions found saved without a
    // reply. A refusal has been thrown by now, so this relies on the post having created the log
    // through `start`.
    log->finish(result);
    // Saved is posted, its reply lost or not: the count is what the file now holds.
    const std::size_t saved = result.posted.size() + result.saved_reply_lost.size();
    log_event(spdlog::level::info, APP_LOGGER, "qb_post",
              {{"run", LogId(body.run_id)},
               {"posted", saved},
               {"stopped", truth(result.stopped_at.has_value())},
               {"override", truth(body.override)}});
    // With three transactions answered and one saved without its reply, "posted" is 4. A post that
    // stopped early still answers 200, and "stopped_at" tells where and why.
    return Json{{"posted", saved},
                {"stopped_at", result.stopped_at ? Json{{"source", result.stopped_at->first},
                                                        {"status", result.stopped_at->second}}
                                                 : Json(nullptr)}};
  }

  // Adds what it finds to `result` in place. It is best effort: the post has already happened, so
  // a failure here is logged and the result stays as it was, instead of the whole post being
  // answered as an error.
  void read_back_afresh(const qb::DryRun& report, qb::PostResult& result) const {
    std::unique_ptr<qb::Transport> transport;
    try {
      transport = connect_();
      transport->begin("");
      qb::read_back_saved(*transport, report, result);
    } catch (const std::exception& error) {
      warn("qb_read_back_failed", error);
    }
    // Null when the connection itself could not be made.
    if (transport) close_logged(*transport);
  }

  Json proof_route(const Principal& who, const ProofBody& body) const {
    const auto [run, meta] = stored_run(who, body.run_id);
    std::vector<Statement> statements;
    std::set<std::string> taken;
    for (const std::string& ref : body.statements) {
      // A reference named twice is taken once, at its first place: a, b, a gives a, b. Otherwise
      // the lines of one statement would go into the proof twice.
      if (!taken.insert(ref).second) continue;
      const Statement* statement = find_statement(run, ref);
      // One unknown reference refuses the whole proof, before QuickBooks is opened.
      if (statement == nullptr) throw ApiError(404, A_STATEMENT_GONE);
      statements.push_back(*statement);
    }
    std::unique_ptr<qb::Transport> transport = open_transport();
    qb::Proof proof;
    std::optional<ApiError> refusal;
    try {
      transport->begin("");
      proof = qb::proof_against_books(*transport, statements, body.company_file, body.posting_account, body.books_to);
    } catch (const qb::ProofRefused& refused) {
      // The exception's text is a reason code, which `sentence` turns into words; a code without a
      // sentence gets the fixed one.
      refusal = ApiError(409, sentence(refused.what()).value_or(std::string(PROOF_CANNOT_RUN)));
    } catch (const qb::RegisterUnreadable&) {
      refusal = ApiError(409, *qb::sentence(qb::Reason::register_unreadable));
    } catch (const qb::QuickBooksUnavailable&) {
      refusal = ApiError(503, UNAVAILABLE);
    } catch (const std::exception& error) {
      warn("qb_proof_failed", error);
      refusal = ApiError(502, UNREADABLE);
    }
    close_logged(*transport);
    if (refusal) throw *refusal;
    log_event(spdlog::level::info, APP_LOGGER, "qb_proof",
              {{"run", LogId(body.run_id)},
               {"statements", statements.size()},
               {"lines", proof.lines.size()},
               {"books_only", proof.books_only.size()},
               {"passed", truth(proof.passed())}});
    // A proof that does not pass is still a result and answers 200 with "passed" false; only a
    // proof that could not be carried out is refused.
    return proof_report(proof, statements);
  }

  Json books_check_route(const Principal& who, const BooksCheckBody& body) const {
    const auto [run, meta] = stored_run(who, body.run_id);
    const Statement* found = find_statement(run, body.statement);
    if (found == nullptr) throw ApiError(404, STATEMENT_GONE);
    const Statement& statement = *found;
    const bc::Policy& policy = bc::DEFAULT_POLICY;
    std::optional<bc::BooksCheck> result;
    // A card statement or one that does not reconcile gets a "not run" result without opening
    // QuickBooks. That result is stored and answered like any other, so the reason stays visible
    // later.
    if (statement.document_kind == CARD_STATEMENT) {
      result = bc::not_run(bc::CARD_SIGN_UNCONFIRMED, policy);
    } else if (!reconciled(statement)) {
      result = bc::not_run(bc::STATEMENT_NOT_RECONCILED, policy);
    } else {
      std::unique_ptr<qb::Transport> transport = open_transport();
      std::optional<ApiError> refusal;
      try {
        transport->begin("");
        // The account is read with the delay of the same policy that judges it in the next step,
        // so a change of policy has to reach both calls.
        const bc::LedgerAccount account = qb::books_account(*transport, statement, body.company_file,
                                                            body.posting_account, policy.delay_days());
        result = bc::check_books(statement, account, {}, policy);
      } catch (const qb::ProofRefused& refused) {
        refusal = ApiError(409, sentence(refused.what()).value_or(std::string(CHECK_CANNOT_RUN)));
      } catch (const qb::RegisterUnreadable&) {
        // Unlike in the proof, an unreadable register is no refusal here: it becomes a "not run"
        // result and is stored.
        result = bc::not_run(bc::LEDGER_INCOMPLETE, policy);
      } catch (const qb::QuickBooksUnavailable&) {
        refusal = ApiError(503, UNAVAILABLE);
      } catch (const std::exception& error) {
        warn("qb_books_check_failed", error);
        refusal = ApiError(502, UNREADABLE);
      }
      close_logged(*transport);
      // Leaves before anything is stored, so a check that failed keeps the statement's earlier
      // report in place.
      if (refusal) throw *refusal;
    }
    // The result is set on every path that gets here: both "not run" branches fill it, and the
    // third fills it or sets a refusal, which has been thrown by now.
    Json stored = bc::report(*result, statement.ref);
    stored["provider"] = "qbd";
    stored["source"] = "ledger_qbxml";
    stored["ledger_account_id"] = body.posting_account;
    stored["checked_at"] = clock_text(local_now(), "%04d-%02u-%02uT%02d:%02d:%02d");
    stored["notes"] = Json::array({BALANCE_NOTE});
    {
      // Read, update and save together, so two checks of one run keep both reports.
      std::lock_guard saving(*run_lock(meta.run_id));
      std::optional<Json> reports = core_.runs.extra(meta, "books_check");
      // No stored value, or an empty one, starts a new object.
      Json all = reports && is_set(*reports) ? *reports : Json::object();
      // A new report replaces the earlier one of the same statement; those of the run's other
      // statements are kept.
      all[statement.ref] = stored;
      core_.runs.save_extra(meta, "books_check", dumps(all));
    }
    log_event(spdlog::level::info, APP_LOGGER, "qb_books_check",
              {{"run", LogId(body.run_id)},
               {"status", LogId(bc::status_name(result->status))},
               {"items", result->items.size()}});
    return stored;
  }

  // Needs only the run's metadata and not its result, so a run that is not done answers too.
  // Without stored checks "reports" is an empty object, not null.
  Json stored_books_checks(const Principal& who, const std::string& run_id) const {
    const std::optional<RunMeta> meta = core_.runs.meta(who.id, run_id);
    if (!meta) throw ApiError(404, RUN_GONE);
    const std::optional<Json> reports = core_.runs.extra(*meta, "books_check");
    return Json{{"reports", reports && is_set(*reports) ? *reports : Json::object()}};
  }

 private:
  // Python's truth of a stored value: empty objects, lists, texts, false, 0 and null are unset.
  static bool is_set(const Json& value) {
    if (value.is_null()) return false;
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value != 0;
    if (value.is_string() || value.is_object() || value.is_array()) return !value.empty();
    return true;
  }

  using Locks = std::map<std::string, std::shared_ptr<std::mutex>>;
  // The guard protects both maps and is held only for the lookup, so waiting for one key does not
  // block the others. Entries must stay in the map: the callers lock through a temporary pointer
  // that is gone after the statement, and only the map keeps the mutex alive while it is held. The
  // newline in the post's key keeps run id and reference apart, so "r1" with "2a" differs from
  // "r12" with "a".
  std::shared_ptr<std::mutex> keyed_lock(Locks& locks, const std::string& key) const {
    std::lock_guard hold(run_locks_guard_);
    auto& lock = locks[key];
    if (!lock) lock = std::make_shared<std::mutex>();
    return lock;
  }
  std::shared_ptr<std::mutex> run_lock(const std::string& run_id) const { return keyed_lock(run_locks_, run_id); }

  // Held by reference, so the service core must outlive this object and the handlers that share
  // it.
  const ServiceCore& core_;
  TransportFactory connect_;
  mutable std::mutex run_locks_guard_;
  mutable Locks run_locks_;
  // By run id and statement reference.
  mutable Locks posting_locks_;
};

Principal caller(const ServiceCore& core, const RequestContext& context) {
  return core.auth.principal(context.request);
}

}  // namespace

// An empty factory means the real COM connection; another one replaces it for all routes. The
// handlers share one Routes, whose locks would hold back nothing across handlers if each had its
// own. `core` is captured by reference and must outlive the router's handlers.
void mount(Router& router, const ServiceCore& core, TransportFactory factory) {
  auto routes = std::make_shared<Routes>(core, factory ? std::move(factory) : com_transport_factory());
  router.add({"GET"}, "/api/quickbooks/status", [routes](RequestContext& context) {
    json_reply(context, 200, routes->status());
  });
  router.add({"GET"}, "/api/quickbooks/company", [routes](RequestContext& context) {
    json_reply(context, 200, routes->open_company());
  });
  router.add({"POST"}, "/api/quickbooks/dryrun", [routes, &core](RequestContext& context) {
    const PostingBody body = read_posting_body(read_body(context));
    json_reply(context, 200, routes->dryrun(caller(core, context), body));
  });
  router.add({"POST"}, "/api/quickbooks/post", [routes, &core](RequestContext& context) {
    // read_post_body and not the dry run's reader: only its shape demands the token, and the dry
    // run's would refuse a body that carries one.
    const PostingBody body = read_post_body(read_body(context));
    json_reply(context, 200, routes->post_route(caller(core, context), body));
  });
  router.add({"POST"}, "/api/quickbooks/proof", [routes, &core](RequestContext& context) {
    const ProofBody body = read_proof_body(read_body(context));
    json_reply(context, 200, routes->proof_route(caller(core, context), body));
  });
  router.add({"GET"}, "/api/quickbooks/runs/([^/]+)/books-check", [routes, &core](RequestContext& context) {
    json_reply(context, 200, routes->stored_books_checks(caller(core, context), context.params.at(0)));
  });
  router.add({"POST"}, "/api/quickbooks/books-check", [routes, &core](RequestContext& context) {
    const BooksCheckBody body = read_books_check_body(read_body(context));
    json_reply(context, 200, routes->books_check_route(caller(core, context), body));
  });
}

}  // namespace cw::quickbooks_api
