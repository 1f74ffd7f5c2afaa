// Every statement reader instance, each under its registry name. A reader component
// adds one line here; the order in which lines are written does not matter, since
// the registry sorts them by name.
#include "engine/readers/amex/amex_card.h"
#include "engine/readers/atb/atb_card.h"
#include "engine/readers/atb/atb_consolidated.h"
#include "engine/readers/bmo/bmo_business_statement.h"
#include "engine/readers/bmo/bmo_card.h"
#include "engine/readers/cibc/cibc_account.h"
#include "engine/readers/cibc/cibc_card.h"
#include "engine/readers/cwb/cwb_business_account.h"
#include "engine/readers/eqbank/eqbank_account.h"
#include "engine/readers/connectfirst/connectfirst_member.h"
#include "engine/readers/pcfinancial/pcfinancial_card.h"
#include "engine/readers/rbc/rbc_business_account.h"
#include "engine/readers/rbc/rbc_card.h"
#include "engine/readers/registry.h"
#include "engine/readers/scotia/scotia_business_account.h"
#include "engine/readers/scotia/scotia_visa.h"
#include "engine/readers/servus/servus_member.h"
#include "engine/readers/td/td_business.h"
#include "engine/readers/td/td_business_ocr.h"
#include "engine/readers/td/td_visa.h"
#include "engine/readers/wealthsimple/wealthsimple_cash.h"
#include "engine/readers/wealthsimple/wealthsimple_investment.h"

namespace cw {

// Hands the registry its raw list: a new vector on each call, pairing a name with the address of a
// reader object defined in that reader's own namespace. ReaderRegistry::list() passes it on first
// use to build_registry, which rejects a null reader, a repeated name or a repeated reader id with
// InvalidValue and keeps just the pointers. Those pointers stay in a static list, so each target
// must last for the whole program, never a temporary or a local. Building reads each reader's id,
// so the registry must not be used before the readers are constructed, for instance from another
// global's initializer.
std::vector<RegistryEntry> registry_entries() {
  // Names compare character by character, so a name sorts ahead of a longer one that begins with
  // it: AMEX_CARD, AMEX_CARD_OCR, AMEX_CARD_ROUTE. CONNECTFIRST_MEMBER, written after
  // EQBANK_ACCOUNT, ends up between CIBC_CARD_ROUTE and CWB_BUSINESS_ACCOUNT_ROUTE. Renaming an
  // entry can therefore move its reader in the order candidate_readers returns and change its
  // READERS index. Name and reader id are checked for uniqueness separately: a copied line with a
  // new name but the old address still fails, because the same id comes up twice. The name is only
  // a view, so it must refer to text that outlives the build, as these literals do.
  return {
      {.name = "AMEX_CARD", .reader = &amex_card::REGISTERED_READER},
      {.name = "AMEX_CARD_OCR", .reader = &amex_card::REGISTERED_OCR_READER},
      {.name = "AMEX_CARD_ROUTE", .reader = &amex_card::REGISTERED_ROUTE_READER},
      {.name = "ATB_CARD", .reader = &atb_card::READER},
      {.name = "ATB_CARD_OCR", .reader = &atb_card::OCR_READER},
      {.name = "ATB_CARD_ROUTE", .reader = &atb_card::ROUTE_READER},
      {.name = "ATB_CONSOLIDATED", .reader = &atb_consolidated::READER},
      {.name = "ATB_CONSOLIDATED_OCR", .reader = &atb_consolidated::OCR_READER},
      {.name = "ATB_CONSOLIDATED_ROUTE", .reader = &atb_consolidated::ROUTE_READER},
      {.name = "BMO_BUSINESS_STATEMENT", .reader = &bmo_business_statement::READER},
      {.name = "BMO_MASTERCARD", .reader = &bmo_card::REGISTERED_READER},
      {.name = "BMO_MASTERCARD_G2_OCR", .reader = &bmo_card::REGISTERED_G2_OCR_READER},
      {.name = "BMO_MASTERCARD_G2_ROUTE", .reader = &bmo_card::REGISTERED_G2_ROUTE_READER},
      {.name = "BMO_MASTERCARD_OCR", .reader = &bmo_card::REGISTERED_OCR_READER},
      {.name = "BMO_MASTERCARD_ROUTE", .reader = &bmo_card::REGISTERED_ROUTE_READER},
      {.name = "CIBC_ACCOUNT", .reader = &cibc_account::READER},
      {.name = "CIBC_ACCOUNT_OCR", .reader = &cibc_account::OCR_READER},
      {.name = "CIBC_ACCOUNT_ROUTE", .reader = &cibc_account::ROUTE_READER},
      {.name = "CIBC_CARD", .reader = &cibc_card::READER},
      {.name = "CIBC_CARD_OCR", .reader = &cibc_card::OCR_READER},
      {.name = "CIBC_CARD_ROUTE", .reader = &cibc_card::ROUTE_READER},
      {.name = "CWB_BUSINESS_ACCOUNT_ROUTE", .reader = &cwb_business_account::ROUTE_READER},
      {.name = "EQBANK_ACCOUNT", .reader = &eqbank_account::READER},
      {.name = "CONNECTFIRST_MEMBER", .reader = &connectfirst_member::READER},
      {.name = "PCFINANCIAL_CARD_OCR", .reader = &pcfinancial_card::OCR_READER},
      {.name = "PCFINANCIAL_CARD_ROUTE", .reader = &pcfinancial_card::ROUTE_READER},
      {.name = "RBC_BUSINESS_ACCOUNT_OCR", .reader = &rbc_business::OCR_READER},
      {.name = "RBC_BUSINESS_ACCOUNT_ROUTE", .reader = &rbc_business::ROUTE_READER},
      {.name = "RBC_BUSINESS_ACCOUNT_TEXT", .reader = &rbc_business::READER},
      {.name = "RBC_CARD_OCR", .reader = &rbc_card::OCR_READER},
      {.name = "RBC_CARD_ROUTE", .reader = &rbc_card::ROUTE_READER},
      {.name = "RBC_CARD_TEXT", .reader = &rbc_card::READER},
      {.name = "SCOTIA_BUSINESS_ACCOUNT", .reader = &scotia_business::READER},
      {.name = "SCOTIA_BUSINESS_ACCOUNT_OCR", .reader = &scotia_business::OCR_READER},
      {.name = "SCOTIA_VISA", .reader = &scotia_visa::READER},
      {.name = "SCOTIA_VISA_ROUTE", .reader = &scotia_visa::ROUTE_READER},
      {.name = "SERVUS_MEMBER", .reader = &servus_member::READER},
      {.name = "SERVUS_MEMBER_ROUTE", .reader = &servus_member::ROUTE_READER},
      {.name = "TD_BUSINESS_CHEQUING", .reader = &td_business::READER},
      {.name = "TD_BUSINESS_CHEQUING_OCR", .reader = &td_business_ocr::READER},
      {.name = "TD_BUSINESS_CHEQUING_ROUTE", .reader = &td_business_ocr::ROUTE_READER},
      {.name = "TD_VISA_OCR", .reader = &td_visa::OCR_READER},
      {.name = "TD_VISA_ROUTE", .reader = &td_visa::ROUTE_READER},
      {.name = "TD_VISA_TEXT", .reader = &td_visa::READER},
      {.name = "WEALTHSIMPLE_CASH_ROUTE", .reader = &wealthsimple_cash::ROUTE_READER},
      {.name = "WEALTHSIMPLE_INVESTMENT_ROUTE", .reader = &wealthsimple_investment::ROUTE_READER},
  };
}

}  // namespace cw
