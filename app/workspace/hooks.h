#pragma once
// What a hosted edition adds to the workspace: the firm's members, for a
// month's assignee. Nothing in this system implements it; the desktop has none.
#include <map>
#include <string>

#include "app/service/auth.h"

namespace cw::workspace {

class Hooks {
 public:
  virtual ~Hooks() = default;
  // The firm's members: the value a month's assignee takes, to the name shown.
  virtual std::map<std::string, std::string> members(const Principal& who) = 0;
};

}  // namespace cw::workspace
