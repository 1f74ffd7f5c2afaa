#pragma once
// The export layer's refusal: one sentence a person can act on, shown unchanged.
#include <string>
#include <string_view>

#include "engine/core/errors.h"

namespace cw {

class ExportRefused : public InvalidValue {
 public:
  explicit ExportRefused(const std::string& sentence) : InvalidValue(sentence) {}
  std::string_view type_name() const override { return "ExportRefused"; }
};

}  // namespace cw
