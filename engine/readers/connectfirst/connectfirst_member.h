#pragma once
// Connect First Credit Union member statements, read from a text layer: one file holds
// one membership's deposit accounts, and each account section becomes its own
// statement, claiming every page. The reader's steps are in internal/connectfirst_member.h.
#include <vector>

#include "engine/readers/reader.h"

namespace cw::connectfirst_member {

// 0, 1/3, 2/3 or 1: the institution line, a period line and the table captions on page 1.
double detect(const WordDocument& document);
// One statement per account section, in printed order; never empty.
std::vector<ParsedStatement> read(const WordDocument& document);

extern const Reader READER;

}  // namespace cw::connectfirst_member
