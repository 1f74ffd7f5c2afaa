#pragma once
// The simulated QuickBooks company file for tests: a transport over it in this
// process (the same request processor calls, failures and transcript as over
// qbsimd), a small company to start from, and a temporary folder holding its state.
#include <filesystem>
#include <memory>

#include "engine/quickbooks/transport.h"
#include "qbsim/company.h"
#include "qbsim/processor.h"
#include "qbsim/simulator.h"

namespace cw::fixture {

class SimTransport : public quickbooks::ComTransport {
 public:
  explicit SimTransport(qbsim::Simulator& simulator);
};

// "Maple Plumbing" open at C:\Books\Maple.QBW: Chequing (Bank, 5000.00 opening),
// Visa (CreditCard), Office Supplies (default code G), Sales, Rent, Utilities
// (default code E), Bank Service Charges; codes G (taxable, 5%), E (not taxable),
// Z (says nothing); vendor Staples, customers Acme and Acme:Kitchen, employee Jo
// Baker, other name Owner.
qbsim::CompanyState maple_plumbing();

// A simulator on a fresh temporary folder, removed with everything in it.
class SimCompany {
 public:
  explicit SimCompany(const qbsim::CompanyState& state = maple_plumbing());
  ~SimCompany();
  SimCompany(const SimCompany&) = delete;
  SimCompany& operator=(const SimCompany&) = delete;

  qbsim::Simulator& simulator() { return *simulator_; }
  const std::filesystem::path& folder() const { return folder_; }
  // A transport on a begun session.
  std::unique_ptr<SimTransport> session();

 private:
  std::filesystem::path folder_;
  std::unique_ptr<qbsim::Simulator> simulator_;
};

}  // namespace cw::fixture
