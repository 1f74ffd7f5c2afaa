#pragma once
// A small invoice at its printed size: a heading, the supplier's line, a table of
// items with right-aligned amounts and the total; a second page with a closing line.
#include <string>

#include "tests/support/fixture_document.h"

namespace cw::documents::testing {

inline fixture::Document invoice() {
  fixture::Page first;
  auto at = [&first](std::string text, double x, double baseline, fixture::Align align = fixture::Align::kLeft) {
    first.words.push_back(
        fixture::TextItem{.text = std::move(text), .x = x, .baseline = baseline, .size = 9.0, .align = align});
  };
  at("INVOICE", 72, 740);
  at("Café", 72, 724);
  at("Brûlé", 95, 724);
  at("Item", 72, 690);
  at("Amount", 540, 690, fixture::Align::kRight);
  at("Beans", 72, 676);
  at("1,234.56", 540, 676, fixture::Align::kRight);
  at("Refund", 72, 662);
  at("(12.00)", 540, 662, fixture::Align::kRight);
  at("Total", 72, 640);
  at("$1,222.56", 540, 640, fixture::Align::kRight);
  fixture::Page second;
  second.words.push_back(fixture::TextItem{.text = "Thank", .x = 72, .baseline = 700});
  second.words.push_back(fixture::TextItem{.text = "you", .x = 102, .baseline = 700});
  return fixture::Document{.pages = {first, second}};
}

// The embedded fonts' named encoding blanked in place (every byte offset kept): the
// ToUnicode map is then the only account of the codes, which only OCR can vouch for,
// so the gate blocks the layer as one a confirmation may accept.
inline std::string without_named_encoding(std::string pdf) {
  const std::string named = "/Encoding /WinAnsiEncoding /FontDescriptor";
  const std::size_t blanked = named.size() - std::string(" /FontDescriptor").size();
  for (std::size_t at = pdf.find(named); at != std::string::npos; at = pdf.find(named, at)) {
    pdf.replace(at, blanked, std::string(blanked, ' '));
  }
  return pdf;
}

}  // namespace cw::documents::testing
