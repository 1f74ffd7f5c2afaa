#pragma once
// Servus Credit Union membership statements: the accounts of one membership, each
// section its own statement, several monthly statements possibly bound in one input.
// What the tests drive is in internal/servus_member.h.
#include "engine/readers/reader.h"

namespace cw::servus_member {

extern const Reader READER;
extern const Reader ROUTE_READER;

}  // namespace cw::servus_member
