/*
 * Judges an incoming file by its name and its first bytes. sniff takes the suffix, refuses
 * archives and kinds that are unknown or not accepted, and only then compares the bytes with what
 * the suffix claims. The suffix alone chooses the kind; the bytes can confirm or refuse it but
 * never change it. The name tables are indexed by enum value and must keep the enums' order.
 */
#include "engine/intake/types.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/unicode.h"

namespace cw {
namespace {

constexpr std::array<std::string_view, 7> kKindNames = {"pdf", "csv", "xlsx", "docx", "jpeg", "png", "heic"};
constexpr std::array<std::string_view, 4> kRefusalNames = {"archive_refused", "type_not_accepted", "empty_file",
                                                            "type_mismatch"};

// Several suffixes may share one kind. Entries must be lower case with their dot, as suffix_of
// returns them.
constexpr std::array<std::pair<std::string_view, FileKind>, 9> kSuffixKinds = {{
    {".pdf", FileKind::pdf},
    {".csv", FileKind::csv},
    {".xlsx", FileKind::xlsx},
    {".docx", FileKind::docx},
    {".jpg", FileKind::jpeg},
    {".jpeg", FileKind::jpeg},
    {".png", FileKind::png},
    {".heic", FileKind::heic},
    {".heif", FileKind::heic},
}};

// Refused by name and never opened, whatever they hold.
constexpr std::array<std::string_view, 32> kArchiveSuffixes = {
    ".7z",  ".ace", ".apk", ".arj",  ".bz2", ".cab",  ".cpio", ".deb", ".dmg", ".ear", ".gz",
    ".img", ".iso", ".jar", ".lha",  ".lz",  ".lzh",  ".lzma", ".msi", ".rar", ".rpm", ".tar",
    ".tbz2", ".tgz", ".txz", ".war", ".xpi", ".xz",   ".z",    ".zip", ".zipx", ".zst",
};

constexpr std::array<std::string_view, 8> kHeifBrands = {"heic", "heim", "heis", "heix",
                                                         "hevc", "hevx", "mif1", "msf1"};

// None of these signatures holds a NUL byte, which would end the string_view early.
constexpr std::string_view kPdfHeader = "%PDF-";
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
constexpr std::string_view kJpegStart = "\xFF\xD8\xFF";
constexpr std::string_view kZipLocalHeader = "PK\x03\x04";

// substr stops at the end of head, so a head shorter than the prefix is simply unequal.
bool starts_with(std::string_view head, std::string_view prefix) { return head.substr(0, prefix.size()) == prefix; }

bool bytes_agree(FileKind kind, std::string_view head) {
  switch (kind) {
    case FileKind::pdf:
      // The header may sit anywhere in the first HEAD_BYTES, not just at the start.
      return head.substr(0, HEAD_BYTES).find(kPdfHeader) != std::string_view::npos;
    case FileKind::png:
      return starts_with(head, kPngSignature);
    case FileKind::jpeg:
      return starts_with(head, kJpegStart);
    case FileKind::heic:
      // The length test comes first because substr throws when its start lies past the end. Bytes
      // 4 to 7 must be "ftyp" and bytes 8 to 11 a listed brand; further brands are not looked at.
      return head.size() >= 12 && head.substr(4, 4) == "ftyp" &&
             std::find(kHeifBrands.begin(), kHeifBrands.end(), head.substr(8, 4)) != kHeifBrands.end();
    // Both are ZIP containers, so this test cannot tell one from the other.
    case FileKind::xlsx:
    case FileKind::docx:
      return starts_with(head, kZipLocalHeader);
    case FileKind::csv:
      // CSV has no signature and is tested by exclusion. The NUL test also turns away UTF-16 text,
      // whose ASCII characters carry zero bytes.
      return head.find('\0') == std::string_view::npos && !starts_with(head, kPdfHeader) &&
             !starts_with(head, kZipLocalHeader) && !starts_with(head, "\xFF\xD8");
  }
  return false;
}

}  // namespace

std::string_view file_kind_name(FileKind kind) { return kKindNames[static_cast<std::size_t>(kind)]; }

// The inverse of file_kind_name; the match is exact, so "PDF" finds nothing.
std::optional<FileKind> file_kind_from_name(std::string_view name) {
  for (std::size_t index = 0; index < kKindNames.size(); ++index) {
    if (kKindNames[index] == name) return static_cast<FileKind>(index);
  }
  return std::nullopt;
}

std::string_view sniff_refusal_name(SniffRefusal refusal) { return kRefusalNames[static_cast<std::size_t>(refusal)]; }

std::string suffix_of(std::string_view name) {
  std::string path(name);
  // Backslashes count as separators on every platform: "C:\Scans\Bill.PDF" gives ".pdf", "x.zip/"
  // gives ".zip" and "a.tar.gz" gives ".gz".
  std::replace(path.begin(), path.end(), '\\', '/');
  while (!path.empty() && path.back() == '/') path.pop_back();
  const std::size_t slash = path.rfind('/');
  const std::string component = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = component.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == component.size()) return {};
  std::string suffix = component.substr(dot);
  if (is_valid_utf8(suffix)) return to_lower(suffix);
  // Bytes that are not text name no kind; lower the ASCII letters and go on.
  std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return suffix;
}

Sniffed sniff(std::string_view name, std::string_view head, const std::optional<std::set<FileKind>>& accepted) {
  const std::string suffix = suffix_of(name);
  // Tested before the accepted set, so an archive gets its own refusal whatever the caller
  // accepts.
  if (std::find(kArchiveSuffixes.begin(), kArchiveSuffixes.end(), suffix) != kArchiveSuffixes.end()) {
    return Sniffed{.kind = std::nullopt, .refusal = SniffRefusal::archive_refused};
  }
  const auto entry = std::find_if(kSuffixKinds.begin(), kSuffixKinds.end(),
                                  [&](const auto& pair) { return pair.first == suffix; });
  // No set means every known kind is accepted; an empty set accepts none.
  if (entry == kSuffixKinds.end() || (accepted && !accepted->contains(entry->second))) {
    return Sniffed{.kind = std::nullopt, .refusal = SniffRefusal::type_not_accepted};
  }
  const FileKind kind = entry->second;
  // From here on a refusal still carries the kind the name claims. The empty test must precede
  // bytes_agree, which would pass an empty head as CSV.
  if (head.empty()) return Sniffed{.kind = kind, .refusal = SniffRefusal::empty_file};
  if (!bytes_agree(kind, head)) return Sniffed{.kind = kind, .refusal = SniffRefusal::type_mismatch};
  return Sniffed{.kind = kind, .refusal = std::nullopt};
}

}  // namespace cw
