/*
 * Prints page numbers as a bracketed list in the order given, without sorting or removing repeats.
 */
#include "engine/run/vocabulary.h"

namespace cw::run {

std::string page_list(const std::vector<int>& pages) {
  std::string text = "[";
  for (std::size_t index = 0; index < pages.size(); ++index) {
    if (index > 0) text += ", ";
    text += std::to_string(pages[index]);
  }
  return text + "]";
}

}  // namespace cw::run
