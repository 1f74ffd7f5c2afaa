// What the command line's proof needs of this module, apart from its routes: the
// connection, the sentence beside a refusal and the proof's report. Kept from the
// routes' file, so a program that serves nothing links none of the transport.
#include "app/quickbooks_api/quickbooks_api.h"

#include "engine/quickbooks/plan.h"
#include "engine/quickbooks/session.h"

namespace cw::quickbooks_api {

namespace qb = quickbooks;

TransportFactory com_transport_factory() {
  return [] { return std::make_unique<qb::ComTransport>(); };
}

std::optional<std::string> sentence(std::string_view reason) {
  if (const auto said = qb::problem_sentence(reason)) return std::string(*said);
  return std::nullopt;
}

Json proof_report(const qb::Proof& proof, const std::vector<Statement>& statements) {
  Json counts = Json::object();
  Json lines = Json::array();
  for (const qb::ProofLine& line : proof.lines) {
    const std::string status(qb::name(line.status));
    counts[status] = counts.contains(status) ? counts[status].get<int>() + 1 : 1;
    lines.push_back(
        Json{{"source", line.source}, {"status", status}, {"txn_id", line.txn_id ? Json(*line.txn_id) : Json(nullptr)}});
  }
  Json proven = Json::array();
  for (const Statement& statement : statements)
    proven.push_back(Json{{"statement", statement.ref}, {"result", result_text(statement)}, {"clean", reconciled(statement)}});
  // The file the register was read from, so that the answer says whose books it is about.
  const Json company = proof.company ? Json{{"name", proof.company->name}, {"file", proof.company->file}} : Json(nullptr);
  return Json{{"passed", proof.passed()},
              {"company", company},
              {"counts", counts},
              {"books_only", proof.books_only},
              {"lines", lines},
              {"statements", proven}};
}

}  // namespace cw::quickbooks_api
