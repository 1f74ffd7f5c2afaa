// Writes what the window's QuickBooks test posts: a generated TD Visa statement
// as a text-layer PDF, and the simulated company file it is posted into (Maple
// Plumbing, whose Visa account opens at the statement's printed previous balance,
// held as the company file holds what is owed on a card: below zero):
//   make_qb_fixture <statement.pdf> <company folder>
#include <filesystem>
#include <iostream>

#include "engine/core/atomic_file.h"
#include "qbsim/company.h"
#include "tests/support/fixture_card_statement.h"
#include "tests/support/fixture_emitters.h"
#include "tests/support/sim_transport.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_qb_fixture <statement.pdf> <company folder>\n";
    return 2;
  }
  namespace fixture = cw::fixture;
  const fixture::CardLedger ledger = fixture::default_td_visa_ledger();
  fixture::write_bytes(argv[1], fixture::to_pdf(fixture::td_visa_statement(ledger)));
  cw::qbsim::CompanyState company = fixture::maple_plumbing();
  for (cw::qbsim::SimAccount& account : company.accounts) {
    if (account.name == "Visa") account.opening = -ledger.opening;
  }
  const std::filesystem::path folder = argv[2];
  std::filesystem::create_directories(folder);
  cw::write_json_state(folder / "company.json", cw::qbsim::to_json(company));
  return 0;
}
