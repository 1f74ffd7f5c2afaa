/*
 * Narrows a reader list to one acquisition label, leaving the selection to candidate_readers.
 */
#include "engine/run/declaring.h"

#include "engine/readers/registry.h"

namespace cw::run {

std::vector<const Reader*> declaring(const std::vector<const Reader*>& readers, std::string_view acquisition) {
  return candidate_readers(acquisition, readers);
}

}  // namespace cw::run
