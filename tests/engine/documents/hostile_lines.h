#pragma once
// Lines of 20,000 characters built to make the invoice patterns backtrack:
// label fragments repeated without their endings, digit groups with spaces
// between, runs of "GST/" and long white space after a label.
#include <string>
#include <utility>
#include <vector>

namespace cw::documents::testing {

inline std::string repeated(const std::string& unit, std::size_t length = 20'000) {
  std::string text;
  while (text.size() + unit.size() <= length) text += unit;
  text.append(length - text.size(), ' ');
  return text;
}

inline std::vector<std::pair<std::string, std::string>> hostile_lines() {
  return {
      {"total labels", repeated("total amount total due grand sub-total balance ")},
      {"look-alikes", repeated("pre - - tax total g.s. sub totals total ")},
      {"digit groups with spaces", repeated("123 456 78 ")},
      {"digit groups with hyphens", repeated("1-2-3-4-5-6-7-8 R")},
      {"runs of GST/", repeated("GST/")},
      {"runs of G.S.T./", repeated("G.S.T./H.S.")},
      {"label then spaces", "GST" + repeated(" ", 19'997)},
      {"registration words", repeated("GST reg no. num acct # : - ")},
      {"rates and bases", repeated("GST 5% (CAD$ 1,234.5 on 12.0 ")},
      {"invoice labels", repeated("invoice # inv no. invoice number: ab")},
      {"date labels", repeated("invoice date statement date due date: ")},
      {"date shapes", repeated("12/13/ 2024-13- Jan 32 ")},
      {"class words", repeated("e-transfe intera payment receive ")},
      {"figures", repeated("1,234,56.7 $ (12.00 -.5 ")},
      {"parenthesis notes", repeated("( ( GST ")},
  };
}

}  // namespace cw::documents::testing
