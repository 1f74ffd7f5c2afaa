/*
 * Words the size limit in whole megabytes: 1572864 bytes reads as "1 MB".
 */
#include "app/store/store_errors.h"

namespace cw {

std::string file_too_large_sentence(std::int64_t max_file_bytes) {
  return "A file is larger than " + std::to_string(max_file_bytes / 1048576) + " MB.";
}

}  // namespace cw
