#pragma once
// The structural facts of every registered font resource: encoding class,
// ToUnicode map, embedded program and its built-in encoding.
#include <optional>
#include <string>
#include <vector>

#include <qpdf/QPDFObjectHandle.hh>

#include "engine/textlayer/font_registry.h"
#include "engine/textlayer/vocabulary.h"

namespace cw {

// A font dictionary the audit cannot read at all (for example /Differences given
// as a name); the whole input is then refused.
class FontAuditError : public Error {
 public:
  using Error::Error;
  std::string_view type_name() const override { return "FontAuditError"; }
};

struct EncodingFacts {
  std::string encoding_class;
  std::optional<std::string> base_name;
  int unresolvable_count;
  std::optional<CodeMap> standard_map;
};

struct ToUnicodeFacts {
  bool present;
  bool parseable;
  std::optional<CodeMap> map;
};

std::vector<RawFontResource> raw_font_resources(const FontResourceRegistry& registry);
EncodingFacts encoding_facts(QPDFObjectHandle spec);
ToUnicodeFacts tounicode_facts(QPDFObjectHandle spec);
bool has_embedded_program(QPDFObjectHandle spec);
std::optional<CodeMap> builtin_encoding(QPDFObjectHandle spec);
// Encoding assignments (`dup <code> /<name> put`) of a Type 1 program's clear text.
std::vector<std::pair<std::int64_t, std::string>> type1_encoding_assignments(const std::string& clear_text);

}  // namespace cw
