#pragma once
// One sheet as the table formats deliver it, before it becomes words: the cells
// that hold text at their grid positions, and the sheet's extent.
#include <cstddef>
#include <string>
#include <vector>

namespace cw::internal {

struct TableCell {
  std::size_t row;
  std::size_t column;
  std::string text;
};

struct TableSheet {
  // Cells with text, in row order and each row left to right.
  std::vector<TableCell> cells;
  // Rows, empty rows included.
  std::size_t height = 0;
  // Cells in the longest row, empty cells included.
  std::size_t width = 0;
};

}  // namespace cw::internal
