#pragma once
// What a file offered to intake is, from its name, confirmed by its first bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace cw {

enum class FileKind : std::uint8_t { pdf, csv, xlsx, docx, jpeg, png, heic };
std::string_view file_kind_name(FileKind kind);
std::optional<FileKind> file_kind_from_name(std::string_view name);

enum class SniffRefusal : std::uint8_t { archive_refused, type_not_accepted, empty_file, type_mismatch };
std::string_view sniff_refusal_name(SniffRefusal refusal);

// How many first bytes of a file `sniff` is handed; a PDF header may sit anywhere in them.
inline constexpr std::size_t HEAD_BYTES = 1024;

struct Sniffed {
  std::optional<FileKind> kind;  // none when the name alone refused the file
  std::optional<SniffRefusal> refusal;
  bool accepted() const { return !refusal.has_value(); }
  bool operator==(const Sniffed&) const = default;
};

// The last suffix of a file name with its dot, lower-cased; backslashes separate path
// components like slashes; empty when a dot is neither first nor last in the last component.
std::string suffix_of(std::string_view name);

// The file's kind, or the first refusal that applies: an archive suffix, a suffix of no
// kind or of a kind the channel does not take (`accepted`; none takes every kind), no
// bytes, first bytes that contradict the kind. Never throws.
Sniffed sniff(std::string_view name, std::string_view head, const std::optional<std::set<FileKind>>& accepted = std::nullopt);

}  // namespace cw
