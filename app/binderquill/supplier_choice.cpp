// A person's choice of a document's supplier, or a new supplier named from a line
// printed on the document. The printed registration number outranks any name.
#include "app/binderquill/binderquill.h"

#include <algorithm>

#include "app/binderquill/constants.h"
#include "app/binderquill/kept_files.h"
#include "app/binderquill/wire_access.h"
#include "app/service/http_error.h"
#include "engine/core/hashing.h"
#include "engine/core/log.h"
#include "engine/core/unicode.h"
#include "engine/documents/registration.h"

namespace cw::binderquill {
namespace {

constexpr std::string_view NO_DOCUMENT = "No such document in this batch.";
constexpr std::string_view NO_SUPPLIER = "That supplier does not exist for this client.";
constexpr std::string_view NOT_THIS_SUPPLIERS =
    "This document prints a registration number that is not this supplier's. The printed number outranks a name.";
constexpr std::string_view ON_ANOTHER = "This document's registration number is on another supplier.";
constexpr std::string_view CHOOSE_LINE = "Choose the line the supplier's name is printed on.";
constexpr std::string_view NOT_CONFIRMED =
    "That line was not read the same by the second reading, so its words are not kept as a supplier's name. "
    "Choose a line read the same both times, or choose an existing supplier.";
constexpr std::string_view NOT_USABLE = "A supplier's name needs at least three letters or digits.";
constexpr std::string_view NAME_TAKEN = "This client already has a supplier with that name.";

// A stored value as text; none for an absent or null one.
std::optional<std::string> text_of(const Json& object, const char* key) {
  // An entry that is not an object also gives none. A stored string comes back without quotes, any
  // other value as its JSON text, so the number 123 reads as "123".
  if (!object.is_object()) return std::nullopt;
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return std::nullopt;
  return found->is_string() ? found->get<std::string>() : dumps(*found);
}

// A JSON null counts as not sent: a body whose supplier_id is null takes the new-supplier path in
// choose_supplier.
bool given(const Json& body, const char* key) { return body.contains(key) && !body.at(key).is_null(); }

// The batch's client, or 409 NO_CLIENT.
std::string client_or_refuse(const std::optional<std::string>& client) {
  if (!client) throw ApiError(409, NO_CLIENT);
  return *client;
}

// The book and a separate copy of it as loaded.
std::pair<SupplierBook, SupplierBook> book_and_copy(SupplierBook book) {
  // The copy is rebuilt from the book's JSON form, so later edits to the book cannot reach it. It
  // has to be taken before the first edit, because refuse_locked_changes is given both states.
  SupplierBook before = SupplierBook::from_json(book.to_json());
  return {std::move(book), std::move(before)};
}

}  // namespace

// Returns the first match in book order. Entries whose registration is absent, null or empty are
// passed over, so they never count as owners.
std::optional<std::string> number_owner(const SupplierBook& book, std::string_view number) {
  for (const auto& [id, record] : book.suppliers.entries()) {
    const std::optional<std::string> registration = text_of(record, "registration");
    if (registration && !registration->empty() && documents::same_registration(*registration, number)) return id;
  }
  return std::nullopt;
}

// A body with a supplier_id records a choice; otherwise page, line and name create a supplier. The
// lock is held from loading the book to saving it, so two requests cannot overwrite each other's
// edits. Edits go to a local book, and save_book comes last, so a request refused on the way
// leaves the stored book as it was.
Json Binderquill::choose_supplier(const Principal& who, const RunMeta& meta, const Json& body) {
  std::lock_guard hold(lock_);
  const std::string tenant = who.tenant();
  const std::string client = client_or_refuse(batch_client(tenant, meta));
  // A run that is not done, or has no result, becomes an empty object; find_document then returns
  // null and the request ends in 404.
  const Json result = (meta.status == "done" ? documents.result(meta) : std::nullopt).value_or(Json::object());
  const std::string ref = body.at("document_ref").get<std::string>();
  const Json* document = find_document(result, ref);
  if (document == nullptr) throw ApiError(404, NO_DOCUMENT);
  refuse_locked_batch(who, meta, result, {ref});
  auto [book, before] = book_and_copy(this->book(tenant, client));
  // Run id and document ref together, such as "r1/document_2", since a ref alone may repeat
  // between runs. forget_choice must build the same key to find the entry.
  const std::string key = meta.run_id + "/" + ref;
  const documents::PrintedNumber printed = documents::printed_number(*document);
  // An unconfirmed printed number is treated as no number: it neither refuses a supplier nor is
  // stored as a registration.
  const std::optional<std::string> number =
      printed.number && printed.confirmed ? printed.number : std::nullopt;

  if (given(body, "supplier_id")) {
    const std::string supplier_id = body.at("supplier_id").get<std::string>();
    Json* record = book.suppliers.find(supplier_id);
    if (record == nullptr) throw ApiError(404, NO_SUPPLIER);
    if (number) {
      const std::optional<std::string> registration = text_of(*record, "registration");
      const bool held = registration && !registration->empty();
      if (held && !documents::same_registration(*registration, *number)) throw ApiError(409, NOT_THIS_SUPPLIERS);
      // Checked even when the supplier's own number matches, because number_owner may find an
      // earlier entry holding the same number.
      const std::optional<std::string> owner = number_owner(book, *number);
      if (owner && *owner != supplier_id) throw ApiError(409, ON_ANOTHER);
      // A supplier without a number takes the document's confirmed one. This must follow the owner
      // check, or one number could end up on two suppliers.
      if (!held) (*record)["registration"] = *number;
    }
    Json choice = Json::object();
    choice["supplier_id"] = supplier_id;
    choice["by"] = who.id;
    choice["at"] = now_text();
    book.assignments.set(key, std::move(choice));
    // The result is not looked at, so a refusal can only come as an exception. The call therefore
    // stands after the edit, which it has to see, and before the save.
    refuse_locked_changes(who, client, before, book);
    save_book(tenant, client, book);
    log_event(spdlog::level::info, BOOKS_LOGGER, "supplier_chosen");
    return Json{{"supplier_id", supplier_id}};
  }

  if (!given(body, "page") || !given(body, "line") || !given(body, "name")) throw ApiError(400, CHOOSE_LINE);
  const std::int64_t page = body.at("page").get<std::int64_t>();
  const std::int64_t line_index = body.at("line").get<std::int64_t>();
  const std::string name = body.at("name").get<std::string>();
  const std::vector<documents::HeadLine> lines = documents::head_lines(*document);
  const auto line = std::find_if(lines.begin(), lines.end(), [&](const documents::HeadLine& each) {
    return each.page == page && each.line == line_index;
  });
  // The end test must stay first, since name_on_line dereferences the iterator.
  if (line == lines.end() || !documents::name_on_line(name, line->text)) throw ApiError(400, NOT_PRINTED);
  if (!line->confirmed) throw ApiError(400, NOT_CONFIRMED);
  if (!documents::usable_name(name)) throw ApiError(400, NOT_USABLE);
  // Names are compared by key rather than by spelling. An entry without a name is compared as the
  // key of an empty text.
  const std::string wanted = documents::name_key(name);
  for (const auto& [id, record] : book.suppliers.entries())
    if (documents::name_key(text_of(record, "name").value_or("")) == wanted) throw ApiError(409, NAME_TAKEN);
  // Tested before adding, so this path can fill the book to MAX_SUPPLIERS but not beyond it.
  if (book.suppliers.size() >= MAX_SUPPLIERS) throw ApiError(409, TOO_MANY_SUPPLIERS);
  if (number && number_owner(book, *number)) throw ApiError(409, ON_ANOTHER);

  std::string supplier_id;
  // Draws again while the id is in use, so a new supplier cannot replace an existing entry.
  do supplier_id = "sp_" + random_hex(6);
  while (book.suppliers.contains(supplier_id));
  Json source = Json::object();
  source["batch_id"] = meta.run_id;
  source["document_ref"] = ref;
  source["page"] = body.at("page");
  source["line"] = body.at("line");
  Json record = Json::object();
  record["id"] = supplier_id;
  record["name"] = std::string(strip(name));
  record["printed_line"] = line->text;
  // Null when no confirmed number is printed. text_of reads that as none, so a later choice of
  // this supplier can still fill it in.
  record["registration"] = number ? Json(*number) : Json();
  record["source"] = std::move(source);
  record["created_at"] = now_text();
  record["created_by"] = who.id;
  // No assignment is written on this path; the caller gets the new id, and a request with that
  // supplier_id records the choice.
  book.suppliers.set(supplier_id, std::move(record));
  refuse_locked_changes(who, client, before, book);
  save_book(tenant, client, book);
  log_event(spdlog::level::info, BOOKS_LOGGER, "supplier_created", {{"suppliers", book.suppliers.size()}});
  return Json{{"supplier_id", supplier_id}};
}

// Removes only the document's assignment. A registration that choose_supplier filled in on the
// supplier stays.
void Binderquill::forget_choice(const Principal& who, const RunMeta& meta, std::string_view ref) {
  std::lock_guard hold(lock_);
  const std::string tenant = who.tenant();
  const std::string client = client_or_refuse(batch_client(tenant, meta));
  const Json result = (meta.status == "done" ? documents.result(meta) : std::nullopt).value_or(Json::object());
  refuse_locked_batch(who, meta, result, {std::string(ref)});
  auto [book, before] = book_and_copy(this->book(tenant, client));
  // With no choice kept under this key, nothing has changed and the save is skipped.
  if (!book.assignments.erase(meta.run_id + "/" + std::string(ref))) return;
  refuse_locked_changes(who, client, before, book);
  save_book(tenant, client, book);
}

}  // namespace cw::binderquill
