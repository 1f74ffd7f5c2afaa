// The bodies of the workspace routes, each checked whole before its route runs.
#include <stdexcept>

#include "app/service/http_error.h"
#include "app/workspace/api.h"
#include "app/workspace/mount.h"
#include "app/workspace/routes.h"

namespace cw::workspace {

// Sets only the upper limit; body_reason puts the text through checked_reason as well.
Shape reason_shape() { return text_shape({.max_chars = 500}); }

Shape month_body_shape() {
  return object_shape({
      Field{.name = "assignee", .shape = text_shape({.max_chars = 64}), .fallback = nullptr, .nullable = true},
      Field{.name = "due", .shape = date_shape(), .fallback = nullptr, .nullable = true},
      Field{.name = "set", .shape = list_shape(choice_shape({"assignee", "due"}), 2, 1), .required = true},
  });
}

Shape reopen_body_shape() { return object_shape({Field{.name = "reason", .shape = reason_shape(), .required = true}}); }

Shape expected_body_shape() {
  return object_shape({
      Field{.name = "label", .shape = text_shape({.min_chars = 1, .max_chars = 120}), .required = true},
      Field{.name = "chart_head", .shape = text_shape({.max_chars = 200}), .fallback = nullptr, .nullable = true},
      Field{.name = "account_key", .shape = text_shape({.max_chars = 300}), .fallback = nullptr, .nullable = true},
      Field{.name = "closed_from", .shape = date_shape(), .fallback = nullptr, .nullable = true},
  });
}

Shape accounts_body_shape() {
  return object_shape({Field{.name = "accounts", .shape = list_shape(expected_body_shape(), 100), .required = true}});
}

// The longest id RECORD_ID matches has 43 characters (24 up to the slash, 13 for the document, 6
// for the suffix), well within the limit of 80.
Shape set_aside_body_shape() {
  return object_shape({
      Field{.name = "record_id",
            .shape = text_shape({.max_chars = 80, .pattern = std::string(RECORD_ID)}),
            .required = true},
      Field{.name = "reason", .shape = reason_shape(), .required = true},
  });
}

// Expects a body that has passed a shape with a required reason: a missing or non-text reason
// throws a Json exception, which this catch does not turn into InvalidRequest.
std::string body_reason(const Json& body) {
  try {
    return checked_reason(body.at("reason").get<std::string>());
  } catch (const std::invalid_argument&) {
    // The person sees the one sentence of every unreadable request.
    throw InvalidRequest();
  }
}

}  // namespace cw::workspace
