// POST /api/intake: every file of one drop becomes an item of one new arrival, refused
// files included, and the arrival goes to the intake worker once one item waits.
#include <fstream>
#include <memory>

#include "app/intake/recovery.h"
#include "app/intake/routes/internal/inbox.h"
#include "app/intake/status.h"
#include "app/intake/store.h"
#include "app/service/http_error.h"
#include "app/service/service_core.h"
#include "app/service/upload_form.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/regex.h"
#include "engine/core/unicode.h"

namespace cw::intake {
namespace {

constexpr std::size_t CLIENT_ID_MAX = 19;
constexpr std::size_t CURRENCY_MAX = 3;
constexpr std::string_view CLIENT_ID_RULE = "cl_[0-9a-f]{16}";

// A short field as the form declares it: over its length (or over what the form
// keeps) is an unreadable request; an empty value counts as absent.
std::optional<std::string> bounded_field(const std::optional<std::string>& value, std::size_t max_chars) {
  if (!value || value->empty()) return std::nullopt;
  if (*value == OVERLONG_FORM_FIELD || !is_valid_utf8(*value) || code_point_count(*value) > max_chars)
    throw InvalidRequest();
  return value;
}

}  // namespace

void add_files(const Inbox& inbox, RequestContext& context) {
  const Principal who = inbox.who(context);
  StagingFolder staging(inbox.data_dir / "staging");
  // No cap on the number of files: only the body's size is bounded.
  const UploadForm form = read_upload_form(context, staging, static_cast<std::size_t>(-1));
  if (!form.has_files) throw InvalidRequest();
  const std::optional<std::string> client_id = bounded_field(form.client_id, CLIENT_ID_MAX);
  const std::optional<std::string> currency_field =
      bounded_field(form.currency.empty() ? std::nullopt : std::optional<std::string>(form.currency.front()),
                    CURRENCY_MAX);

  if (form.files.empty()) throw ApiError(400, "Add at least one file.");
  std::optional<std::string> currency;
  if (currency_field) {
    const std::string stated(strip(*currency_field));
    if (!stated.empty()) currency = stated;
  }
  if (currency && !is_currency(*currency)) throw ApiError(400, "A currency must be a three-letter code, such as CAD.");
  static const Regex client_rule(CLIENT_ID_RULE);
  if (client_id && !client_rule.fullmatch(*client_id)) throw ApiError(400, "Choose a client from the list.");
  if (client_id) {
    const auto clients = inbox.clients.list_clients(who.tenant());
    const bool known = std::any_of(clients.begin(), clients.end(),
                                   [&client_id](const clients::ClientProfile& profile) { return profile.id == *client_id; });
    if (!known) throw ApiError(404, "That client no longer exists.");
  }
  if (inbox.hooks != nullptr) inbox.hooks->before_upload(who, static_cast<int>(form.files.size()), client_id);
  const std::string arrival_id = new_arrival_id();
  if (inbox.hooks != nullptr) inbox.hooks->arrived(who, arrival_id, channel_name(Channel::upload));

  const Intake& intake = inbox.intake;
  const NewItem new_item{.tenant = who.tenant(),
                         .owner = who.id,
                         .arrival_id = arrival_id,
                         .channel = std::string(channel_name(Channel::upload)),
                         .client_id = client_id};
  std::vector<IntakeItem> stored;
  // Whatever was stored goes to the worker, also when a later file fails.
  const auto submit_waiting = [&] {
    const auto items = intake.store->arrival(who.tenant(), arrival_id);
    if (std::any_of(items.begin(), items.end(), [](const IntakeItem& item) { return item.is(State::received); }))
      intake.submit(who.tenant(), arrival_id);
  };
  try {
    for (const SpooledFile& file : form.files) {
      std::ifstream stream(file.path, std::ios::binary);
      if (!stream) throw IoError("a staged upload could not be read");
      stored.push_back(intake.store->add(new_item, Offered{.name = clean_name(file.filename), .stream = istream_reader(stream)},
                                         intake.max_file, intake.accepted, AddOptions{.currency = currency}));
    }
  } catch (...) {
    submit_waiting();
    throw;
  }
  submit_waiting();
  log_event(spdlog::level::info, std::string(INTAKE_LOGGER), "intake_arrival",
            {{"channel", LogId(channel_name(Channel::upload))}, {"items", stored.size()}});
  Json views = Json::array();
  for (const IntakeItem& item : stored) views.push_back(describe(intake, item, who.id));
  json_reply(context, 201, Json{{"arrival_id", arrival_id}, {"items", std::move(views)}});
}

}  // namespace cw::intake
