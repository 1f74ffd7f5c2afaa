#pragma once
// Captioned cheque images in a statement PDF, and the one statement row each belongs
// beside. Only text the bank printed ties an image to a row: the caption's cheque
// number (and amount, where printed) against the row's description and amount.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/decimal.h"
#include "engine/model/evidence.h"
#include "engine/model/ocr_page.h"
#include "engine/model/vocabulary.h"
#include "engine/textlayer/probes.h"

namespace cw {
namespace documents::cheques {

enum class LinkStatus : int { kLinked = 0, kLinkedByNumber = 1, kAmountDiffers = 2, kNoRow = 3, kSeveralRows = 4 };

}  // namespace documents::cheques

template <>
struct NameTable<documents::cheques::LinkStatus> {
  static constexpr std::array<std::pair<documents::cheques::LinkStatus, std::string_view>, 5> entries = {{
      {documents::cheques::LinkStatus::kLinked, "LINKED"},
      {documents::cheques::LinkStatus::kLinkedByNumber, "LINKED_BY_NUMBER"},
      {documents::cheques::LinkStatus::kAmountDiffers, "AMOUNT_DIFFERS"},
      {documents::cheques::LinkStatus::kNoRow, "NO_ROW"},
      {documents::cheques::LinkStatus::kSeveralRows, "SEVERAL_ROWS"},
  }};
};

namespace documents::cheques {

// How far above an image's top edge its caption may stand.
inline constexpr double CAPTION_GAP_PT = 15.0;
// How far the caption band reaches past the image on either side.
inline constexpr double CAPTION_SLACK_PT = 10.0;
// A band word joins a caption line within this distance of the line's first word.
inline constexpr double BASELINE_TOLERANCE_PT = 2.0;
// An image this share of its page's width or wider is a background, never a cheque.
inline constexpr double BACKGROUND_SHARE = 0.8;

struct ChequeImage {
  int page;
  BoundingBox box;
  std::string number;                     // digits without leading zeros
  std::optional<Decimal> caption_amount;  // a magnitude
  std::string caption_raw;                // may print an account number: never stored
  bool operator==(const ChequeImage&) const = default;
};

struct Caption {
  std::string number;
  std::optional<Decimal> amount;
  bool operator==(const Caption&) const = default;
};

struct BandWord {
  std::string text;
  double x0;
  double y0;
  double x1;
  double y1;
};

// The cheque one caption line names, or none.
std::optional<Caption> read_caption(std::string_view caption);
// The lines of words in the band just above the image, top line first.
std::vector<std::string> caption_lines(const ImageBox& box, const std::vector<BandWord>& words);
// The words, in PDF points, of the pages whose text layer the statement's
// acquisition refused, by page number: the OCR words the statement was read from.
using RefusedPageWords = std::map<int, std::vector<BandWord>>;
// A page's recognised boxes as band words.
std::vector<BandWord> band_words(const OcrPage& page);

// Every captioned cheque image of a text-layer PDF, pages in order and each page's
// images in drawing order. A page whose text layer was refused has its captions read
// from its words in `refused`, never from that text layer. Whatever the text layer
// throws passes out: an unreadable file is an error, never an empty list.
std::vector<ChequeImage> cheque_images(const std::string& path, const RefusedPageWords& refused = {});

// Every cheque number a row's description prints after a cheque word.
std::set<std::string> row_numbers(std::string_view description);

struct ChequeLink {
  ChequeImage image;
  LinkStatus status;
  std::optional<std::int64_t> row_index;
  std::vector<std::int64_t> candidates;
  bool operator==(const ChequeLink&) const = default;
};

// What a link needs of a statement row.
struct RowRef {
  std::int64_t index;
  std::string_view description;
  Decimal amount;
};

std::vector<ChequeLink> link_rows(const std::vector<ChequeImage>& images, const std::vector<RowRef>& rows);

// Any row with an index, a description and an amount (the export view's Row does).
template <typename Rows>
std::vector<ChequeLink> link(const std::vector<ChequeImage>& images, const Rows& rows) {
  std::vector<RowRef> refs;
  for (const auto& row : rows) refs.push_back(RowRef{row.index, row.description, row.amount});
  return link_rows(images, refs);
}

}  // namespace documents::cheques
}  // namespace cw
