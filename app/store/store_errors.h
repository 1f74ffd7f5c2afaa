#pragma once
// Refusals of the run store: one sentence each, safe to show the person as it is.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/errors.h"

namespace cw {

inline constexpr std::string_view NOT_PART_OF_A_RUN = "That record is not part of a run.";
inline constexpr std::string_view RUN_TOO_LARGE =
    "These files are larger than one run allows. Split them into two runs.";
inline constexpr std::string_view UPLOAD_NOT_MOVED =
    "The disk that holds the data folder cannot take uploads: it refused to move the files into place, so "
    "nothing was kept. Choose a data folder on another disk.";
inline constexpr std::string_view UPLOAD_NOT_SYNCED =
    "The disk that holds the data folder did not confirm that the files were written, so nothing was kept. "
    "Check the disk and upload the files again.";
inline constexpr std::string_view UPLOAD_NOT_WRITTEN =
    "The disk that holds the data folder could not write the files, so nothing was kept. Check the disk and upload "
    "the files again.";

class StorageError : public Error {
 public:
  using Error::Error;
  std::string_view type_name() const override { return "StorageError"; }
};

class UploadTooLarge : public StorageError {
 public:
  using StorageError::StorageError;
  std::string_view type_name() const override { return "UploadTooLarge"; }
};

// The disk would not keep an upload whole; nothing of it stays.
class UploadNotKept : public StorageError {
 public:
  using StorageError::StorageError;
  std::string_view type_name() const override { return "UploadNotKept"; }
};

// No rename would move the new run into place.
class UploadNotMoved : public UploadNotKept {
 public:
  UploadNotMoved() : UploadNotKept(std::string(UPLOAD_NOT_MOVED)) {}
  std::string_view type_name() const override { return "UploadNotMoved"; }
};

// The disk did not confirm that a file or folder of the new run was written.
class UploadNotSynced : public UploadNotKept {
 public:
  UploadNotSynced() : UploadNotKept(std::string(UPLOAD_NOT_SYNCED)) {}
  std::string_view type_name() const override { return "UploadNotSynced"; }
};

// The disk refused to write a file of the new run, and said no more of why.
class UploadNotWritten : public UploadNotKept {
 public:
  UploadNotWritten() : UploadNotKept(std::string(UPLOAD_NOT_WRITTEN)) {}
  std::string_view type_name() const override { return "UploadNotWritten"; }
};

// "A file is larger than <whole MiB> MB."
std::string file_too_large_sentence(std::int64_t max_file_bytes);

}  // namespace cw
