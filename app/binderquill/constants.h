#pragma once
// The document books service's file names, id patterns, limits and the refusal
// sentences more than one operation raises. Patterns have no anchors: every check
// matches the whole value.
#include <array>
#include <cstddef>
#include <string_view>

namespace cw::binderquill {

inline constexpr std::string_view SUPPLIERS = "suppliers.json";
inline constexpr std::string_view MATCHING = "matching.json";
inline constexpr std::string_view SEARCH_INDEX = "search_index.json";

// ASCII digits only, as the run store's own ids.
inline constexpr std::string_view SUPPLIER_ID = "sp_[0-9a-f]{12}";
inline constexpr std::string_view DOCUMENT_REF = "document_[0-9]{1,4}";
inline constexpr std::string_view DOC_KEY = "[0-9]{14}-[0-9a-f]{8}/document_[0-9]{1,4}";
inline constexpr std::string_view ROW_KEY = "[0-9]{14}-[0-9a-f]{8}/document_[0-9]{1,4}(\\.s[0-9]{1,4})?/[0-9]{1,6}";

inline constexpr std::size_t MAX_SUPPLIERS = 5000;
inline constexpr std::size_t MAX_LOG = 5000;

inline constexpr std::array<std::string_view, 3> MERGE_SUFFIXES = {".jpeg", ".jpg", ".png"};

inline constexpr const char* BOOKS_LOGGER = "cobblewhistle.books";

inline constexpr std::string_view NO_CLIENT = "Choose the client these documents belong to first.";
inline constexpr std::string_view LOCKED =
    "This month is locked for this client. Reopen it with a reason before changing it.";
inline constexpr std::string_view UNAVAILABLE = "That could not be checked just now. Try again in a moment.";
inline constexpr std::string_view UNREADABLE =
    "This client's suppliers or receipt matches could not be read, so nothing was changed. "
    "Tell us if it keeps happening.";
inline constexpr std::string_view NOT_PRINTED =
    "That name is not printed on that line of this document. A supplier's name is kept as printed.";
inline constexpr std::string_view TOO_MANY_SUPPLIERS = "A client holds at most 5000 suppliers.";

// Whether the whole value matches one of the patterns above.
bool is_supplier_id(std::string_view text);
bool is_document_ref(std::string_view text);
bool is_doc_key(std::string_view text);
bool is_row_key(std::string_view text);
// Whether a stored file's suffix is one a merge takes, in any case.
bool is_merge_suffix(std::string_view suffix);

}  // namespace cw::binderquill
