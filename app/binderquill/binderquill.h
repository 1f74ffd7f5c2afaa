#pragma once
// The service object behind the document books: a client's suppliers and supplier
// rules, duplicate states, split and merge of batches, the books view of a stored
// batch, and receipt matching. One per service; one re-entrant lock serves every
// firm and every file it writes. Lock order: this lock, then the run store's, then
// the workspace's; the workspace runs its hooks outside its own lock, so a hook
// that takes this lock again cannot deadlock.
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/binderquill/books_workspace.h"
#include "app/binderquill/matching_rows.h"
#include "app/binderquill/supplier_book.h"
#include "app/clients/store.h"
#include "app/intake/store.h"
#include "app/service/auth.h"
#include "app/service/books.h"
#include "app/service/settings.h"
#include "app/store/run_meta.h"
#include "app/store/run_store.h"
#include "engine/categorise/supplier_rules.h"
#include "engine/core/atomic_file.h"
#include "engine/core/json.h"
#include "engine/documents/flags.h"
#include "engine/documents/itc.h"
#include "engine/documents/suppliers.h"
#include "engine/matching/receipts/records.h"

namespace cw::binderquill {

// Queues a new document batch for reading.
using Submit = std::function<void(const RunMeta&)>;
// Batch id -> client id, as a firm's intake items link them.
using IntakeLinks = std::unordered_map<std::string, std::string>;
// A finished batch or run with its stored result.
using Listing = std::vector<std::pair<RunMeta, Json>>;
// Document key ("<batch id>/<document ref>") -> duplicate state object.
using States = std::unordered_map<std::string, Json>;
// Document key -> which supplier the document is from.
using Identifications = std::unordered_map<std::string, documents::Identification>;
// Document key -> flags.
using FlagsByKey = std::unordered_map<std::string, std::vector<documents::Flag>>;

// The first supplier of the book whose stored registration is the same as `number`.
std::optional<std::string> number_owner(const SupplierBook& book, std::string_view number);

class Binderquill final : public Books {
 public:
  // Requirements and policy left out are loaded from the data files shipped beside
  // the program; an error loading either goes to the caller and no object is made.
  Binderquill(const Settings& config, RunStore& runs, RunStore& documents, clients::ClientStore& clients,
              Submit submit, const intake::LocalIntakeStore* intake,
              std::optional<documents::itc::Requirements> requirements = std::nullopt,
              std::optional<matching::Policy> policy = std::nullopt);
  Binderquill(const Binderquill&) = delete;
  Binderquill& operator=(const Binderquill&) = delete;

  const Settings& config;
  RunStore& runs;
  RunStore& documents;
  clients::ClientStore& clients;
  const Submit submit;
  const intake::LocalIntakeStore* const intake;
  const documents::itc::Requirements requirements;
  const matching::Policy policy;
  // Set once by the service assembly after construction; until then every
  // locked-month check refuses.
  std::shared_ptr<BooksWorkspace> workspace = nullptr;
  // How the client files are replaced; tests stand in for the rename.
  AtomicWriteOptions write_options;

  std::recursive_mutex& lock() { return lock_; }

  // The file `name` in the client's folder; 404 with the client store's sentence
  // for an unknown firm or client. Creates nothing.
  std::filesystem::path file(std::string_view tenant, std::string_view client_id, std::string_view name) const;
  // The client's locked months; 409 UNAVAILABLE when they cannot be checked.
  std::set<std::string> locked(std::string_view tenant, std::string_view client_id) const;

  // The client's supplier book; 409 UNREADABLE for a file that cannot be read.
  SupplierBook book(std::string_view tenant, std::string_view client_id) const;
  void save_book(std::string_view tenant, std::string_view client_id, const SupplierBook& book) const;
  // The client's matching object with its five keys; 409 UNREADABLE for a file
  // that cannot be read or has another shape.
  Json matching(std::string_view tenant, std::string_view client_id) const;
  // Bounds the log of `data` (the caller's object too) and writes it.
  void save_matching(std::string_view tenant, std::string_view client_id, Json& data) const;

  // The firm's batches as its intake items link them; empty without an intake.
  IntakeLinks intake_links(std::string_view tenant) const;
  // The batch's own client, else its intake link (built here when none is given).
  std::optional<std::string> batch_client(std::string_view tenant, const RunMeta& meta,
                                          const IntakeLinks* links = nullptr) const;
  // The caller's finished batches of the client with their results, newest first.
  Listing client_batches(const Principal& who, std::string_view client_id) const;
  // The caller's finished statement runs of the client with their results, newest first.
  Listing client_runs(const Principal& who, std::string_view client_id) const;

  // Which supplier a document is from: a person's choice of a supplier the book
  // still holds, else the printed evidence.
  documents::Identification identification(const SupplierBook& book, std::string_view key,
                                           const Json& document) const;
  // Refuses 409 LOCKED when a named document of the batch is printed in a month its
  // client has locked (409 UNAVAILABLE when the locks cannot be read); a batch
  // without a client is never refused. Writes nothing.
  void refuse_locked_batch(const Principal& who, const RunMeta& meta, const Json& wire,
                           const std::vector<std::string>& refs) const;

  // Records, for every coded document a rule would have suggested for, whether the
  // person kept the rule's values or changed some; the number recorded. The book
  // is saved only when one was.
  int record_decisions(const Principal& who, const RunMeta& meta, const Json& codes) override;

  // The supplier object of the books view: id, name, registration, basis, line,
  // candidates the book still holds, notes, and whether the supplier has a rule.
  Json supplier_json(const SupplierBook& book, const documents::Identification& ident) const;

  // Records an export of the batch's documents `refs` on their month-end records;
  // best effort without the lock: a failure is logged and never reaches the caller.
  void exported(const Principal& who, const RunMeta& meta, const std::vector<std::string>& refs,
                std::string_view fmt) override;

  // What the identified supplier's rule suggests; none without a supplier or rule.
  std::optional<categorise::suppliers::RuleSuggestion> suggestion(const SupplierBook& book,
                                                                  const documents::Identification& ident) const;

  // The same-file flags of the client's intake items: documents of the client that
  // came in as the same bytes name each other. Empty without an intake.
  FlagsByKey intake_flags(std::string_view tenant, std::string_view client_id) const;
  // Every document's duplicate state and identification across `batches`; without a
  // client only each batch's own flags count. Writes nothing.
  std::pair<States, Identifications> states(const Principal& who, const std::optional<std::string>& client,
                                            const SupplierBook& book, const Listing& batches) const;
  // Rewrites the duplicates.json of each batch whose states differ from the stored ones.
  void save_states(const Listing& batches, const States& states) const;
  // What enrich gives; `every_partners` gives every document its "duplicate_partners".
  Json books_view(const Principal& who, const RunMeta& meta, const Json& wire, bool every_partners);

  // A new documents object: every stored key, then the documents each with its
  // duplicate state and books view, then the batch's books object. Keeps the
  // duplicate states of the client's batches up to date on disk; never changes
  // `wire`. 409 UNREADABLE for an unreadable suppliers.json. A document whose flags
  // name documents a batch of the client holds carries them under "duplicate_partners",
  // in the order they are named: {key, name (its file's, or null), place (from 1, in its
  // batch), batch_date, total (as read, or null)}.
  Json enrich(const Principal& who, const RunMeta& meta, const Json& wire) override;
  // The same, every document carrying "duplicate_partners", empty where none is named.
  Json enrich_for_export(const Principal& who, const RunMeta& meta, const Json& wire) override;
  // Document ref -> duplicate state, computed now; {} for an unfinished batch.
  Json duplicate_states(const Principal& who, const RunMeta& meta);

  // Refuses 409 LOCKED when the change from `before` to `after` (or a batch
  // `joining` the client) would alter the state or open flags of any document of
  // the client's locked months; 409 UNAVAILABLE when the locks cannot be read.
  // Writes nothing.
  void refuse_locked_changes(const Principal& who, std::string_view client_id, const SupplierBook& before,
                             const SupplierBook& after, const std::pair<RunMeta, Json>* joining = nullptr);

  // Settles the document's current flags as `body`'s "outcome" (a checked settle
  // body), or reopens it when `body` is null; the document's new duplicate state.
  Json settle(const Principal& who, const RunMeta& meta, const Json& body, std::string_view ref);

  // A person's supplier for a document (a checked supplier body): an existing
  // record when "supplier_id" is given, else a new one named from a printed head
  // line. Answers {"supplier_id": ...}.
  Json choose_supplier(const Principal& who, const RunMeta& meta, const Json& body);
  // Removes a person's choice for the document `ref`; nothing is written when there
  // was none.
  void forget_choice(const Principal& who, const RunMeta& meta, std::string_view ref);

  // The client's suppliers in name order, each with its rule and the rule's counts
  // of accepted and changed suggestions. Takes no lock and writes nothing.
  Json supplier_list(const Principal& who, std::string_view client_id) const;
  // Removes the supplier with its rule and the choices that named it; refused while
  // one of its documents is printed in a locked month.
  void delete_supplier(const Principal& who, std::string_view client_id, std::string_view sid);
  // The supplier's one rule, made from the codes confirmed for one of its documents
  // (a checked rule body); the rule's stored form.
  Json make_rule(const Principal& who, std::string_view client_id, std::string_view sid, const Json& body);
  void delete_rule(const Principal& who, std::string_view client_id, std::string_view sid);

  // Cuts a PDF of the batch into a new batch, one document per part (a checked
  // split body); {"batch_id": the new batch's id}.
  Json split(const Principal& who, const RunMeta& meta, const Json& body);
  // Lays photos of the batch into one PDF, the only document of a new batch (a
  // checked merge body); {"batch_id": the new batch's id}.
  Json merge(const Principal& who, const RunMeta& meta, const Json& body);
  // A person's answer that the pages of the batch's document `ref` are all its own
  // (`one_document`), or its taking back: kept in the batch's books and the batch queued
  // to be read again with its answers; {"batch_id", "status"}, "done" where nothing was
  // to change. Refused for a document not refused for a line after its close, split,
  // merged or printed in a locked month, and while the batch is not done.
  Json answer_pages(const Principal& who, const RunMeta& batch, const std::string& ref, bool one_document);
  // A new queued batch of the files (shown name, path on disk), with the source
  // batch's kind, group and client and `derived` as where it came from. 413 with
  // the store's sentence over a limit; any later failure removes the new batch.
  RunMeta new_batch(const Principal& who, const RunMeta& source,
                    const std::vector<std::pair<std::string, std::filesystem::path>>& files, const Json& derived);
  // Sets the documents aside in month-end; best effort, never fails.
  void set_aside(const Principal& who, const RunMeta& meta, const std::vector<std::string>& refs,
                 const std::string& reason) const;

  // Receipt matching. None of the four below takes the lock or writes; a caller
  // that goes on to write matching.json holds the lock around them and the write.
  // The client's statement rows and its months not measured.
  ClientRows rows(const Principal& who, std::string_view client_id) const;
  // The client's receipts, invoices and credit notes, batches newest first.
  std::vector<DocView> receipts(const Principal& who, std::string_view client_id, const SupplierBook& book) const;
  ClientPlacement placement(const Principal& who, std::string_view client_id) const;
  // Per month, the rows in scope neither matched nor set aside, ascending; none
  // where the month is not measured.
  MonthCounts counts(const matching::Placement& placement, const std::vector<RowView>& rows, const Json& data,
                     const std::set<std::string>& unkept) const;
  // After a harvest for the caller: stores fresh counts, where they changed, for
  // every client of the firm that expects receipts. Takes the lock per client; a
  // client refused (ApiError, ClientError) is passed over, any other failure ends
  // the pass.
  void refresh_receipts(const Principal& who);
  // The counts as last stored, without the lock; empty while receipts are not
  // expected and for a client gone.
  MonthCounts receipts_counts(std::string_view tenant, std::string_view client_id) const;
  // Stores fresh counts with a new time, changed or not, when receipts are expected.
  void refresh_one(const Principal& who, std::string_view client_id);
  // The client's matching, narrowed to `month` ("YYYY-MM") when given; stores the
  // counts where they changed.
  Json matching_view(const Principal& who, std::string_view client_id, const std::optional<std::string>& month);

  // A person's decisions. Each takes the lock from reading matching.json to saving
  // it, refuses before anything is written, and recounts after releasing the lock.
  // Confirms every match of a checked confirm body or none; {"confirmed": n}.
  Json confirm(const Principal& who, std::string_view client_id, const Json& body);
  // Removes the row's confirmed match.
  void undo(const Principal& who, std::string_view client_id, std::string_view row);
  // Sets the row aside with `reason`, or counts it again without one.
  void row_aside(const Principal& who, std::string_view client_id, std::string_view row,
                 const std::optional<std::string>& reason);
  // Stores the receipts-expected setting anew; {"receipts_expected": the setting}.
  Json set_expected(const Principal& who, std::string_view client_id, bool on);

  // The desktop search: brings the client's search_index.json up to date under the
  // lock, then runs the query over its entries; {"client_id", "results"}.
  Json search(const Principal& who, std::string_view client_id, std::string_view query,
              const std::optional<std::string>& kind);

 private:
  mutable std::recursive_mutex lock_;
};

}  // namespace cw::binderquill
