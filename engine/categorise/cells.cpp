/*
 * Turns a workbook cell into text, sending floating values to Python's repr form.
 */
#include "engine/categorise/cells.h"

#include "engine/core/json.h"

namespace cw::categorise {

std::string cell_text(const Cell& cell) {
  if (const auto* value = std::get_if<double>(&cell)) return python_float_repr(*value);
  return internal::display(cell);
}

}  // namespace cw::categorise
