/*
 * Gives each font resource of a document an identity, a reference string and the set of pages it
 * drew on. Registration has to come first: it creates the entry and ties the loaded font object to
 * the identity. From then on a font object can be turned back into its identity, under which pages
 * are marked and the reference is read. The audit list walks the entries in registration order.
 */
#include "engine/textlayer/font_registry.h"

#include <fmt/format.h>

namespace cw {

ResourceIdentity indirect_identity(std::int64_t object_number) {
  return {.indirect = true, .object_number = object_number, .scope = 0, .name = {}};
}

ResourceIdentity direct_identity(std::int64_t scope, std::string name) {
  return {.indirect = false, .object_number = 0, .scope = scope, .name = std::move(name)};
}

std::int64_t ResourceScopeAllocator::scope_for(QPDFObjectHandle fonts) {
  // The underlying object is shared by every handle to it, so its address is its
  // identity for as long as a handle is held here.
  const void* key = fonts.getObjectPtr();
  auto found = scopes_.find(key);
  if (found != scopes_.end()) return found->second;
  // The size before insertion is the next free number: the first dictionary gets 0, the second 1.
  auto scope = static_cast<std::int64_t>(scopes_.size());
  scopes_.emplace(key, scope);
  alive_.push_back(fonts);
  return scope;
}

std::string font_resource_ref(const std::string& document_ref, std::size_t position) {
  return fmt::format("{}.font_{:04d}", document_ref, position);
}

void FontResourceRegistry::register_resource(const ResourceIdentity& identity, QPDFObjectHandle spec,
                                             const std::shared_ptr<const PdfFont>& font_object) {
  // The first registration fixes the spec and the reference; a repeat adds only its font object.
  // The identity is appended before the size is read, so the first resource becomes font_0000.
  if (!entries_.count(identity)) {
    order_.push_back(identity);
    entries_.emplace(identity, Entry{.spec = spec, .ref = font_resource_ref(document_ref_, order_.size() - 1), .used_pages = {}});
  }
  // Holding the font keeps its address from being reused, which the maps keyed by raw pointer
  // depend on.
  alive_.push_back(font_object);
  const PdfFont* key = font_object.get();
  auto recorded = by_font_object_.find(key);
  if (recorded != by_font_object_.end()) {
    // A font object seen under two identities belongs to neither from here on, and identity_for
    // answers none.
    if (!(recorded->second == identity)) ambiguous_.insert(key);
  } else {
    by_font_object_.emplace(key, identity);
  }
}

std::optional<ResourceIdentity> FontResourceRegistry::identity_for(const PdfFont* font_object) const {
  if (ambiguous_.count(font_object)) return std::nullopt;
  auto found = by_font_object_.find(font_object);
  if (found == by_font_object_.end()) return std::nullopt;
  return found->second;
}

void FontResourceRegistry::mark_used(const ResourceIdentity& identity, int page_number) {
  // An identity that was not registered makes at() throw std::out_of_range.
  std::set<int>& pages = entries_.at(identity).used_pages;
  // Marked for every glyph, and pages are read in order: the page is nearly always
  // the last one marked already.
  if (!pages.empty() && *pages.rbegin() == page_number) return;
  pages.insert(page_number);
}

const SharedText& FontResourceRegistry::ref(const ResourceIdentity& identity) const { return entries_.at(identity).ref; }

std::vector<AuditedResource> FontResourceRegistry::audited() const {
  std::vector<AuditedResource> result;
  for (const ResourceIdentity& identity : order_) {
    const Entry& entry = entries_.at(identity);
    result.push_back({.resource_ref = std::string(entry.ref),
                      .spec = entry.spec,
                      .pages = std::vector<int>(entry.used_pages.begin(), entry.used_pages.end())});
  }
  return result;
}

}  // namespace cw
