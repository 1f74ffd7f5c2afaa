/*
 * Looks up parts of parsed JSON without throwing on a missing key or a wrong type: the caller gets
 * an empty list or object, a null pointer or the JSON text of null. Results of documents_of and
 * find_document point into the caller's wire, so it must outlive them.
 */
#include "app/binderquill/wire_access.h"

namespace cw::binderquill {

const Json& documents_of(const Json& wire) {
  // Static, so the returned reference stays valid after the call.
  static const Json none = Json::array();
  if (!wire.is_object()) return none;
  const auto found = wire.find("documents");
  return found != wire.end() && found->is_array() ? *found : none;
}

std::string ref_of(const Json& document) {
  if (!document.is_object()) return dumps(nullptr);
  const auto ref = document.find("document_ref");
  if (ref == document.end()) return dumps(nullptr);
  return ref->is_string() ? ref->get<std::string>() : dumps(*ref);
}

const Json* find_document(const Json& wire, std::string_view ref) {
  for (const Json& document : documents_of(wire)) {
    if (!document.is_object()) continue;
    const auto own = document.find("document_ref");
    // Only string refs match: a stored number 7 is not found by "7", although ref_of gives that
    // text.
    if (own != document.end() && own->is_string() && own->get<std::string>() == ref) return &document;
  }
  return nullptr;
}

Json member_object(const Json& object, std::string_view key) {
  if (!object.is_object()) return Json::object();
  const auto found = object.find(key);
  return found != object.end() && found->is_object() ? *found : Json::object();
}

}  // namespace cw::binderquill
