#pragma once
// The per-user OCR page cache: each page's recognised boxes and orientation
// decision on local disk, keyed by file content, resolution, page, region,
// engine, turn and the engine's configuration. Entries hold client text: owner-only, never logged, never
// inside the program's own tree.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "engine/model/ocr_page.h"

namespace cw {

inline constexpr std::string_view CACHE_ENV = "COBBLEWHISTLE_OCR_CACHE";
// Compared after lower-casing, without trimming.
inline constexpr std::string_view CACHE_OFF = "off";
inline constexpr int CACHE_VERSION = 2;

using CachePath = std::optional<std::filesystem::path>;

// The resolved cache folder (it need not exist). Throws InvalidValue "the OCR
// cache must not be inside the repository" for a folder in the program's tree.
std::filesystem::path cache_dir();
// The root of the program's own tree, which the cache must stay out of.
const std::filesystem::path& program_root();
// SHA-256 of the bytes as 64 lower-case hex digits.
std::string content_key(std::string_view data);
// Read from the environment at every call.
bool cache_enabled();

// The entry suffix of a page's boxes: region key, then the engine unless it is the
// first engine, then the turn unless it is 0, then "-c" and the first 16 digits of
// the engine's signature, so a changed engine reads the page again.
std::string boxes_suffix(std::string_view region_key, std::string_view engine, int rotation);
// The entry suffix of an orientation decision: the key ("img" and the side for an
// image, empty for a PDF page), "-orientation", then "-c" and the classifier's
// signature as above.
std::string orientation_suffix(std::string_view key);

// Where one entry lives; none when the cache is off (no folder is resolved then).
CachePath cache_path(std::string_view key, int dpi, int page_index, std::string_view region);
// Where the first engine's reading of a glyph sheet lives: by the sheet's digest, then
// "-c" and the first 16 digits of the engine's signature; none when the cache is off.
CachePath sheet_reading_path(std::string_view sheet_key);
// An entry as stored, its version checked; none for a miss (missing, unreadable or
// damaged entry, another version).
std::optional<Json> cache_read(const CachePath& path);
// A page's boxes, text and repairs recomputed from the stored raw text; none for a
// miss (missing, unreadable or damaged entry, another version, boxes that do not fit).
std::optional<std::vector<OcrBox>> cache_get(const CachePath& path);
// A page's orientation decision, 0 or 180; none for a miss.
std::optional<int> orientation_get(const CachePath& path);
void cache_put(const CachePath& path, const std::vector<OcrBox>& boxes);
// One entry {"version": 2, payload members...}, compact JSON, owner-only folders
// and file, written to a temporary file of this writer's own and moved over the
// entry in one atomic rename. Throws IoError; nothing when the path is none.
void cache_write(const CachePath& path, const Json& payload);
// Whether the whole-page first-engine entries of these 1-based pages exist.
// Entries are not opened. Throws IoError when the file cannot be read.
bool is_cached(const std::filesystem::path& pdf, int dpi, const std::vector<int>& pages = {1});

// The entry of a box as stored, fields in record order.
Json box_to_json(const OcrBox& box);

}  // namespace cw
