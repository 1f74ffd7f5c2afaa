#pragma once
// The font resources one document declares, their run-local references, and the
// pages on which each actually drew.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <qpdf/QPDFObjectHandle.hh>

#include "engine/textlayer/pdf_font.h"

namespace cw {

// ("indirect", object number) or ("direct", scope, resource name); never leaves the
// reader.
struct ResourceIdentity {
  bool indirect;
  std::int64_t object_number;  // indirect only
  std::int64_t scope;          // direct only
  std::string name;            // direct only
  auto operator<=>(const ResourceIdentity&) const = default;
};

ResourceIdentity indirect_identity(std::int64_t object_number);
ResourceIdentity direct_identity(std::int64_t scope, std::string name);

// Numbers each /Font dictionary object (by identity, never by content) once.
class ResourceScopeAllocator {
 public:
  std::int64_t scope_for(QPDFObjectHandle fonts);

 private:
  std::unordered_map<const void*, std::int64_t> scopes_;
  // Held so no later object can take over an identity already numbered.
  std::vector<QPDFObjectHandle> alive_;
};

struct AuditedResource {
  std::string resource_ref;
  QPDFObjectHandle spec;
  std::vector<int> pages;
};

class FontResourceRegistry {
 public:
  explicit FontResourceRegistry(std::string document_ref) : document_ref_(std::move(document_ref)) {}

  void register_resource(const ResourceIdentity& identity, QPDFObjectHandle spec,
                         const std::shared_ptr<const PdfFont>& font_object);
  std::optional<ResourceIdentity> identity_for(const PdfFont* font_object) const;
  void mark_used(const ResourceIdentity& identity, int page_number);
  void note_unattributable(int page_number) { unattributable_pages_.insert(page_number); }
  const SharedText& ref(const ResourceIdentity& identity) const;
  std::vector<AuditedResource> audited() const;
  const std::set<int>& unattributable_pages() const { return unattributable_pages_; }

 private:
  struct Entry {
    QPDFObjectHandle spec;
    // Shared with every character the resource draws.
    SharedText ref;
    std::set<int> used_pages;
  };
  std::string document_ref_;
  std::vector<ResourceIdentity> order_;
  std::map<ResourceIdentity, Entry> entries_;
  std::unordered_map<const PdfFont*, ResourceIdentity> by_font_object_;
  std::unordered_set<const PdfFont*> ambiguous_;
  std::vector<std::shared_ptr<const PdfFont>> alive_;
  std::set<int> unattributable_pages_;
};

// "<document_ref>.font_0007": the position in registration order, at least four digits.
std::string font_resource_ref(const std::string& document_ref, std::size_t position);

}  // namespace cw
