#pragma once
// RBC "Business Account Statement" documents (business chequing and savings): the
// Account Summary on each statement's first page gives six controls, every activity
// page calibrates its own columns off its header line, dates print once per date
// group and balances once per day. Several statements bound in one PDF are split at
// each summary page or change of printed period. One set of rules on four routes:
// the text layer (as extracted or OCR-confirmed), a scan, and a refused text layer
// read by OCR; only the id, status, routes and line tolerance differ. The steps its
// tests drive are in internal/rbc_business_account.h.
#include "engine/readers/reader.h"

namespace cw::rbc_business {

extern const Reader READER;
extern const Reader OCR_READER;
extern const Reader ROUTE_READER;

}  // namespace cw::rbc_business
