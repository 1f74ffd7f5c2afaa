#pragma once
// The four request bodies of the QuickBooks Desktop routes, read whole against
// their declared shapes: a member the shape does not declare, a missing required
// member, a value of the wrong type or outside its bounds is refused (InvalidRequest,
// answered 400) before any run is read. Lengths count code points; patterns must
// match the whole text.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/date.h"

namespace cw::quickbooks_api {

struct PostingBody {
  std::string run_id;
  std::string statement;
  std::string company_file;
  std::string posting_account;
  std::optional<std::string> gross_tax_code = std::nullopt;
  bool override = false;
  bool allow_existing = false;
  // The post's body alone: the dry run's token.
  std::string token = {};
};

struct BooksCheckBody {
  std::string run_id;
  std::string statement;
  std::string company_file;
  std::string posting_account;
};

struct ProofBody {
  std::string run_id;
  std::vector<std::string> statements;
  std::string company_file;
  std::string posting_account;
  std::optional<Date> books_to = std::nullopt;
};

PostingBody read_posting_body(const std::string& text);
PostingBody read_post_body(const std::string& text);
BooksCheckBody read_books_check_body(const std::string& text);
ProofBody read_proof_body(const std::string& text);

}  // namespace cw::quickbooks_api
