#pragma once
// The named results of an input whose statements no reader produced: no reader
// detected (UNSUPPORTED), or the detected reader failed (FAILED). Neither can pass.
#include <string>
#include <string_view>

#include "engine/model/results.h"
#include "engine/readers/reader.h"
#include "engine/run/detect.h"

namespace cw::run {

// The statement reference: the input's own where the reader returned one statement,
// else "<input>.s<position>" counted from 1.
std::string statement_ref(std::string_view document_ref, std::size_t position, std::size_t statement_count);

// UNSUPPORTED: the two NOT_RUN checks, their findings and the "detect" finding whose
// detail names the institution detection found.
StatementResult unsupported(std::string_view document_ref, std::string_view digest, int page_count,
                            const Detection& detection);

// FAILED, naming the reader and the type of what it raised, never the message.
StatementResult reader_error_result(std::string_view document_ref, std::string_view digest, int page_count,
                                    const Reader& reader, std::string_view exception_type);

}  // namespace cw::run
