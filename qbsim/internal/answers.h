#pragma once
// The simulator's answer to one request element of a message.
#include <optional>
#include <string>

#include <pugixml.hpp>

#include "qbsim/company.h"

namespace cw::qbsim {

struct Reply {
  std::string code = "0";
  std::string severity = "Info";
  std::string message = "Status OK";
  // The response element's content.
  std::string body = {};
  // An Add that went into the file.
  bool saved = false;
};

inline Reply error_reply(std::string code, std::string message) {
  return Reply{.code = std::move(code), .severity = "Error", .message = std::move(message)};
}

// What a made-up transaction in an answer should carry, for the faults that need one.
struct OddTxn {
  std::string account;
  bool bad_date = false;
  bool without_amount = false;
};

Reply answer_query(const CompanyState& state, const pugi::xml_node& request, const std::optional<OddTxn>& odd);
Reply answer_report(const CompanyState& state, const pugi::xml_node& request, bool empty_amount_row);
// Validates and, when every name and amount holds, adds the transaction to `state`.
// `with_txn_id` false leaves the id out of the answer.
Reply answer_add(CompanyState& state, const pugi::xml_node& request, bool with_txn_id);

}  // namespace cw::qbsim
