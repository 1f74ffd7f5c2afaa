/*
 * Takes an item through scan, photo rewrite, content key and routing decision, changing the record
 * in memory and the files through the intake's store. A photo is decoded only after the scan has
 * let the item pass. A refusal is written on the item itself, so the steps share its state, and
 * prepare looks at it again before going on. Rewritten pages wait as dot files beside the stored
 * ones until they replace them or are removed.
 */
#include "app/intake/prepare.h"

#include <system_error>

#include "app/intake/pages/pages_pdf.h"
#include "app/intake/store.h"
#include "engine/core/log.h"
#include "engine/intake/keys.h"
#include "engine/intake/photos.h"

namespace cw::intake {
namespace {

namespace fs = std::filesystem;

constexpr const char* INTAKE_LOG = "cobblewhistle.intake";

// State and code are set together, so an item refused here carries its reason. The files are not
// touched: the caller decides whether they stay.
void refuse(IntakeItem& item, std::string_view code) {
  item.state = std::string(state_name(State::refused));
  item.refusal = std::string(code);
}

// The item's stored names: a capture's pages, else its one stored file.
std::vector<std::string> stored_names(const IntakeItem& item) {
  if (!item.pages.empty()) return item.pages;
  if (item.stored_name) return {*item.stored_name};
  return {};
}

void remove_all(const std::vector<fs::path>& temporaries) {
  for (const fs::path& temporary : temporaries) {
    // The overload with an error code does not throw, so one failed removal does not stop the
    // rest.
    std::error_code gone_already;
    fs::remove(temporary, gone_already);
  }
}

// Without a key function or a stored file, content_key stays as it was.
void same_bytes(const Intake& intake, IntakeItem& item) {
  if (!intake.duplicate_key) return;
  const auto path = intake.store->file_path(item);
  if (!path) return;
  item.content_key = same_bytes_key(intake.duplicate_key(item.tenant), *path);
}

// A missing or unknown kind counts as no photo.
bool is_photo_kind(const std::optional<std::string>& kind) {
  if (!kind) return false;
  const auto found = file_kind_from_name(*kind);
  return found && IMAGE_KINDS.contains(*found);
}

}  // namespace

bool scan_item(const Intake& intake, IntakeItem& item) {
  // True means only that the item was not refused: without a scanner nothing is scanned.
  if (!intake.scanner) return true;
  for (const std::string& name : stored_names(item)) {
    const auto path = intake.store->file_path(item, name);
    // A name without a file is passed over here; normalise_item throws for a missing page, and
    // prepare refuses an item without a file.
    if (!path) continue;
    bool clean = false;
    try {
      clean = intake.scanner->clean(*path);
    } catch (const ScanUnavailable&) {
      // The files stay, so a person can have the item tried again.
      refuse(item, refusal_name(Refusal::scan_unavailable));
      return false;
    }
    // One bad page refuses the whole capture, and the pages after it are not scanned.
    if (!clean) {
      refuse(item, refusal_name(Refusal::malware_found));
      intake.store->forget_file(item);
      log_event(spdlog::level::warn, INTAKE_LOG, "intake_malware",
                {{"item", LogId(item.item_id)}, {"channel", LogId(item.channel)}});
      return false;
    }
  }
  return true;
}

void normalise_item(const Intake& intake, IntakeItem& item) {
  const std::vector<std::string> names = stored_names(item);
  // A capture is always handled, an upload only when it is a photo.
  if (names.empty() || (!is_photo_kind(item.kind) && item.pages.empty())) return;
  // Decided from the recorded kind, before any decoding.
  if (item.kind == file_kind_name(FileKind::heic) && !intake.accepted.contains(FileKind::heic)) {
    refuse(item, refusal_name(Refusal::heic_not_read));
    intake.store->forget_file(item);
    return;
  }
  std::vector<fs::path> temporaries;
  // Ends the whole item for one bad page. If page 3 is refused, the cleaned pages 1 and 2 are
  // removed with the stored files, and page 4 is not read.
  const auto refused = [&](PhotoRefusal reason) {
    refuse(item, photo_refusal_name(reason));
    intake.store->forget_file(item);
    remove_all(temporaries);
  };
  for (std::size_t position = 1; position <= names.size(); ++position) {
    const auto path = intake.store->file_path(item, names[position - 1]);
    // Thrown and not refused: the item stays "processing" and the caller gets the error.
    if (!path) throw NotFound("a stored page of the item is missing");
    try {
      // Written beside its source under the page's number, counted from 1: page 2 becomes
      // ".clean2.png". The source stays until all pages are done.
      const fs::path out = path->parent_path() / (".clean" + std::to_string(position) + ".png");
      const CleanedPhoto cleaned =
          clean_photo(*path, out, intake.limits, item.channel == channel_name(Channel::capture));
      if (cleaned.refusal) {
        refused(*cleaned.refusal);
        return;
      }
      temporaries.push_back(out);
    } catch (const ImageRefused& refusal) {
      refused(refusal.reason());
      return;
    }
  }
  // A capture of one page also ends as a PNG, not as a PDF. The kind is changed with the file, so
  // that it names the new bytes.
  if (temporaries.size() == 1) {
    intake.store->replace_file(item, temporaries.front(), "file.png");
    item.kind = std::string(file_kind_name(FileKind::png));
    return;
  }
  const fs::path joined = temporaries.front().parent_path() / ".joined.pdf";
  // Must come before the removal, since it reads the temporaries; their order is the page order.
  pages_pdf(temporaries, joined);
  remove_all(temporaries);
  intake.store->replace_file(item, joined, "file.pdf");
  item.kind = std::string(file_kind_name(FileKind::pdf));
}

void prepare(const Intake& intake, IntakeItem& item, const RouteDecider& decide) {
  if (!item.is(State::processing)) return;
  if (!scan_item(intake, item)) return;
  normalise_item(intake, item);
  // normalise_item returns nothing, so the state is the only sign that it refused the item.
  if (!item.is(State::processing)) return;
  same_bytes(intake, item);
  const auto path = intake.store->file_path(item);
  if (!path) {
    refuse(item, refusal_name(Refusal::image_unreadable));
    return;
  }
  const RouteDecision decision = decide(*path);
  // A missing kind or detail is stored as null, so each decision has the same six members.
  item.decision = Json{{"route", route_name(decision.route)},
                       {"reason", decision.reason},
                       {"kind", decision.kind ? Json(*decision.kind) : Json(nullptr)},
                       {"detail", decision.detail ? Json(*decision.detail) : Json(nullptr)},
                       {"source", source_name(Source::engine)},
                       {"decided_at", utc_now()}};
  // Other routes leave the item "processing".
  if (decision.route == Route::not_identified) item.state = std::string(state_name(State::not_identified));
}

}  // namespace cw::intake
