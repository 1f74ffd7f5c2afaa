#pragma once
// Reading members of a stored documents wire object where a missing or mistyped
// member is the caller's error, told apart by type: a member that is absent, and
// a value that is not the kind of JSON the reader needs.
#include <string>
#include <string_view>

#include "engine/core/errors.h"
#include "engine/core/json.h"

namespace cw::documents {

// A required member is absent.
class MissingMember : public NotFound {
 public:
  using NotFound::NotFound;
  std::string_view type_name() const override { return "MissingMember"; }
};

// A value is not the kind of JSON the reader needs (an object, a list).
class WrongType : public InvalidValue {
 public:
  using InvalidValue::InvalidValue;
  std::string_view type_name() const override { return "WrongType"; }
};

// The member `key` of `object`; MissingMember when absent, WrongType when
// `object` is not an object.
const Json& required_member(const Json& object, std::string_view key);
// The member `key` when present, else null; WrongType when `object` is not an object.
const Json& optional_member(const Json& object, std::string_view key);
// The list under `key`; an absent or null member gives an empty list, anything
// but a list WrongType.
const Json& list_member(const Json& object, std::string_view key);
// A text value as it stands; any other value as its JSON text.
std::string text_of(const Json& value);

}  // namespace cw::documents
