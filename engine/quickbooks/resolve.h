#pragma once
// Account heads as a person coded them turned into the chart's exact full name, by
// exact rules only; and every name a request carries read back as QuickBooks will
// receive it and compared with the company file.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/quickbooks/plan.h"
#include "engine/quickbooks/transport.h"

namespace cw::quickbooks {

// None, the one full name, or the candidates (sorted by code point) when several fit.
using Resolution = std::variant<std::monostate, std::string, std::vector<std::string>>;

Resolution resolve_account(std::string_view head, const std::vector<Account>& chart);

// ascii_text cut to 159 characters: what QuickBooks reads in a reference.
std::string sent_form(std::string_view name);
// Every reference of a request, (element, full name), in document order.
std::vector<std::pair<std::string, std::string>> sent_names(std::string_view request);

struct RequestNames {
  std::string source;
  std::string request;
  // The names the request was built from.
  std::vector<std::string> wanted;
};
// Transactions then journal entries; an item whose request cannot be built is left out.
std::vector<RequestNames> requests_of(const Plan& plan);

std::vector<Problem> sent_problems(const std::string& source, std::string_view request,
                                   const std::vector<std::string>& wanted, const std::map<std::string, Account>& chart,
                                   const std::set<std::string>& payees, const TaxCodes& codes,
                                   const std::set<std::string>& ambiguous);

}  // namespace cw::quickbooks
