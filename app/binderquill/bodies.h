#pragma once
// The declared shapes of the document books' request bodies. A body that does not
// fit is refused whole before the route runs; the operations do not check again.
#include "app/service/shape.h"

namespace cw::binderquill {

// The client a batch belongs to.
const Shape& client_body();
// A document's supplier: an existing record, or a new one named from a printed line.
const Shape& supplier_body();
// A person's verdict on a document's duplicate flags.
const Shape& settle_body();
// The document a person answers is all one document.
const Shape& answer_body();
// Where a PDF is cut.
const Shape& split_body();
// The photos merged into one document, in page order.
const Shape& merge_body();
// The document a supplier rule is made from.
const Shape& rule_body();
// Whether the client's statement rows are expected to have receipts.
const Shape& matching_settings_body();
// One or several matches confirmed at once.
const Shape& confirm_body();
// A row that needs no receipt, with the reason.
const Shape& row_aside_body();

}  // namespace cw::binderquill
