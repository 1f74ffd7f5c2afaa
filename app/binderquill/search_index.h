#pragma once
// The supplier-book stamp of a client's search index: it changes exactly when the
// supplier names its document entries show might change.
#include <string>

#include "app/binderquill/supplier_book.h"

namespace cw::binderquill {

// The supplier records (id, name, registration) sorted by id and the person's
// choices (document key, supplier id) sorted by key, as one JSON array in the
// default dumps form.
std::string book_stamp_text(const SupplierBook& book);
// The first 16 hex digits of the SHA-256 of that text.
std::string book_stamp(const SupplierBook& book);

}  // namespace cw::binderquill
