#pragma once
// What callers of the PDF renderer see of it without its pixels.
#include <string_view>

#include "engine/core/errors.h"

namespace cw {

// The renderer could not open a document or load, size or draw one of its pages.
class RenderError : public Error {
 public:
  using Error::Error;
  std::string_view type_name() const override { return "RenderError"; }
};

struct PageSize {
  double width;
  double height;
  bool operator==(const PageSize&) const = default;
};

}  // namespace cw
