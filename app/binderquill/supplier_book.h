#pragma once
// A client's supplier book, kept as suppliers.json: the supplier records, each
// supplier's one rule, a person's choice of supplier per document and the latest
// rule decision per document. Supplier and choice entries are kept exactly as read.
#include <vector>

#include "app/binderquill/ordered_map.h"
#include "engine/categorise/supplier_rules.h"
#include "engine/core/errors.h"
#include "engine/core/json.h"
#include "engine/documents/suppliers.h"

namespace cw::binderquill {

// A stored book this service would never have written: a section that is neither
// empty nor an object, or a supplier entry without a name.
class BookShapeError : public InvalidValue {
 public:
  using InvalidValue::InvalidValue;
  std::string_view type_name() const override { return "BookShapeError"; }
};

struct SupplierBook {
  OrderedMap<Json> suppliers;  // supplier id -> entry
  OrderedMap<categorise::SupplierRule> rules;  // supplier id -> rule
  OrderedMap<Json> assignments;  // document key -> choice entry
  OrderedMap<categorise::suppliers::Decision> decisions;  // document key -> decision

  // One record per supplier entry, in order.
  std::vector<documents::Supplier> records() const;
  // "suppliers", "rules", "assignments", "decisions", in that order.
  Json to_json() const;
  // The book of a parsed file (null: empty). Entries that cannot be read are left
  // out; throws BookShapeError for a shape this service never writes.
  static SupplierBook from_json(const Json& data);
  bool operator==(const SupplierBook&) const = default;
};

}  // namespace cw::binderquill
