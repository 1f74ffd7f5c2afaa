#include "engine/run/declaring.h"

#include <string>

namespace cw::run {

std::vector<const Reader*> declaring(const std::vector<const Reader*>& readers, std::string_view acquisition) {
  std::vector<const Reader*> chosen;
  for (const Reader* reader : readers) {
    if (reader->acquisitions.contains(std::string(acquisition))) chosen.push_back(reader);
  }
  return chosen;
}

}  // namespace cw::run
