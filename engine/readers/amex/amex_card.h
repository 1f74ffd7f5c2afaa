#pragma once
// Amex Bank of Canada card statements: one printed layout read by one class on three
// acquisition routes (a text layer, a scan read by OCR, a refused text layer read by
// OCR), each instance with its own id and support status. The reader's steps are in
// internal/amex_card.h.
#include <set>
#include <string>
#include <vector>

#include "engine/readers/reader.h"

namespace cw::amex_card {

class AmexCard {
 public:
  AmexCard(std::string reader_id, std::set<Acquisition> acquisitions, SupportStatus status);

  const std::string& id() const { return id_; }
  const std::set<Acquisition>& acquisitions() const { return acquisitions_; }
  SupportStatus status() const { return status_; }

  // 0.0, 0.25, 0.5, 0.75 or 1.0: the institution named on page 1 opens the gate, then a
  // quarter for each of the summary heading, the previous balance and the period on
  // page 1 and the caption line on one of the first three pages.
  double detect(const WordDocument& document) const;
  // Always exactly one statement over every page of the document.
  std::vector<ParsedStatement> read(const WordDocument& document) const;

  // The instance as the registry holds it.
  Reader reader() const;

 private:
  std::string id_;
  std::set<Acquisition> acquisitions_;
  SupportStatus status_;
};

extern const AmexCard READER;
extern const AmexCard OCR_READER;
extern const AmexCard ROUTE_READER;

// The registry's records of the three instances.
extern const Reader REGISTERED_READER;
extern const Reader REGISTERED_OCR_READER;
extern const Reader REGISTERED_ROUTE_READER;

}  // namespace cw::amex_card
