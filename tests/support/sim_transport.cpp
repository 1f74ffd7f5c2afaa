/*
 * Gives a test a simulated company inside its own process. SimCompany makes a randomly named
 * folder, starts a simulator on it and loads the given state with a setup command. After that
 * session() begins a transport on that one simulator, so sessions taken from one object work on
 * the same company.
 */
#include "tests/support/sim_transport.h"

#include "engine/core/hashing.h"

namespace cw::fixture {

SimTransport::SimTransport(qbsim::Simulator& simulator) : ComTransport(qbsim::in_process(simulator)) {}

qbsim::CompanyState maple_plumbing() {
  const auto money = [](const char* text) { return Decimal::from_text(text); };
  return qbsim::CompanyState{
      .company = "Maple Plumbing",
      .file = "C:\\Books\\Maple.QBW",
      .open = true,
      .accounts = {{.name = "Chequing", .type = "Bank", .number = "1000", .opening = money("5000.00")},
                   {.name = "Visa", .type = "CreditCard", .number = "2100", .opening = money("0.00")},
                   {.name = "Office Supplies", .type = "Expense", .number = "5100", .tax_code = "G"},
                   {.name = "Sales", .type = "Income", .number = "4000"},
                   {.name = "Rent", .type = "Expense"},
                   {.name = "Utilities", .type = "Expense", .tax_code = "E"},
                   {.name = "Bank Service Charges", .type = "Expense"}},
      .tax_codes = {{.name = "G", .taxable = "true", .rate = money("0.05")},
                    {.name = "E", .taxable = "false"},
                    {.name = "Z", .taxable = std::nullopt}},
      .vendors = {"Staples"},
      .customers = {"Acme", "Acme:Kitchen"},
      .employees = {"Jo Baker"},
      .other_names = {"Owner"}};
}

SimCompany::SimCompany(const qbsim::CompanyState& state)
    : folder_(std::filesystem::temp_directory_path() / ("cw-qbsim-" + random_hex(6))) {
  std::filesystem::create_directories(folder_);
  simulator_ = std::make_unique<qbsim::Simulator>(folder_);
  // The state goes in as JSON through the control command, before a caller can ask for a session.
  simulator_->control(Json{{"command", "setup"}, {"state", qbsim::to_json(state)}});
}

SimCompany::~SimCompany() {
  // The simulator goes first: left to member destruction, it would still exist while its folder is
  // being deleted.
  simulator_.reset();
  std::error_code error;
  // With an error_code a failed removal is dropped instead of throwing out of the destructor.
  std::filesystem::remove_all(folder_, error);
}

std::unique_ptr<SimTransport> SimCompany::session() {
  auto transport = std::make_unique<SimTransport>(*simulator_);
  transport->begin("");
  return transport;
}

}  // namespace cw::fixture
