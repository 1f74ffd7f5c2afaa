#include "engine/documents/reading/acquire_file.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <png.h>

#include "engine/confirm/confirmation.h"
#include "engine/core/atomic_file.h"
#include "engine/core/log.h"
#include "engine/core/unicode.h"
#include "engine/documents/reading/form_words.h"
#include "engine/documents/reading/office.h"
#include "engine/ocr/ocr_constants.h"
#include "engine/ocr/region_image.h"
#include "engine/textlayer/extract.h"
#include "engine/textlayer/probes.h"

namespace cw::documents {
namespace {

constexpr std::string_view kLogger = "cobblewhistle.documents";

void warn(std::string_view event, const std::string& document_ref, const std::exception& error) {
  log_event(spdlog::level::warn, std::string(kLogger), event,
            {{"document_ref", LogId(document_ref)}, {"exception", LogId(exception_type_name(error))}});
}

Acquired refused(AcquireRefusal refusal, int page_count) {
  return Acquired{.lines = {}, .mode = std::nullopt, .page_count = page_count, .refusal = refusal};
}

Acquired read_lines(WordDocument words, AcquisitionMode mode, int page_count, std::vector<std::string> findings,
                    std::optional<WordDocument> second = std::nullopt) {
  std::vector<Line> lines = lines_of(words);
  return Acquired{.lines = std::move(lines),
                  .mode = mode,
                  .page_count = page_count,
                  .refusal = std::nullopt,
                  .findings = std::move(findings),
                  .words = std::move(words),
                  .second = std::move(second)};
}

// Both passes of a PDF read by OCR, from one read of its bytes. Nothing of a pass
// survives the other's failure.
Acquired scan(const std::filesystem::path& path, const std::string& document_ref, const TokenDocument& document,
              std::vector<std::string> findings, const AcquireEngines& engines) {
  const int page_count = document.page_count();
  WordDocument words;
  WordDocument second;
  try {
    const std::string data = read_file(path);
    OcrPagesOptions first_pass;
    first_pass.data = data;
    words = from_ocr(document_ref, document.content_digest, engines.ocr_pages(path, first_pass));
    OcrPagesOptions second_pass;
    second_pass.data = data;
    second_pass.dpi = SECOND_PASS_DPI;
    second = from_ocr(document_ref, document.content_digest, engines.ocr_pages(path, second_pass));
  } catch (const std::exception& error) {
    warn("ocr_failed", document_ref, error);
    return refused(AcquireRefusal::kOcrFailed, page_count);
  }
  return read_lines(std::move(words), AcquisitionMode::kOcr, page_count, std::move(findings), std::move(second));
}

// The words of the text layer: a string a program drew whole ("Lakeshore Plumbing &
// Heating Inc." in one show) holds a word for each of its blank-parted pieces, so a page
// drawn by lines or cells counts as one drawn word by word.
int word_count(const TokenDocument& document) {
  int count = 0;
  for (const TokenPage& page : document.pages) {
    for (const PrimitiveToken& token : page.tokens) count += static_cast<int>(split_whitespace(token.text).size());
  }
  return count;
}

// Whether the page prints its words, if any, on a stamp's few lines: a line is the words
// whose middles stand within half their height of each other.
bool stamp_at_most(const TokenPage& page) {
  std::vector<std::pair<double, double>> middles;  // (middle, half height) of each string
  for (const PrimitiveToken& token : page.tokens) {
    if (strip(token.text).empty()) continue;
    middles.emplace_back((token.box.y0 + token.box.y1) / 2.0, std::abs(token.box.y1 - token.box.y0) / 2.0);
  }
  std::sort(middles.begin(), middles.end());
  int lines = 0;
  std::optional<std::pair<double, double>> line;
  for (const auto& middle : middles) {
    if (!line || middle.first - line->first > std::max(line->second, middle.second)) {
      ++lines;
      line = middle;
    }
  }
  return lines <= STAMP_LINES;
}

bool stamped_only(const TokenDocument& document) {
  return std::all_of(document.pages.begin(), document.pages.end(), stamp_at_most);
}

// What a page's pictures hold that its text layer does not: the whole page's scan, or
// pictures pasted on a page of words, each read by OCR.
struct Pictured {
  bool scanned = false;
  std::vector<Region> pasted;
};

constexpr int kInkDpi = 72;
constexpr int kInkLevel = 160;           // a grey darker than this is ink
constexpr double kInkFloor = 0.002;      // a picture with less ink than this share of it shows nothing
constexpr double kWordPadding = 0.25;    // of a word's height, around its box

// A picture's pixels in grey, row 0 at the top.
struct Grey {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;
};

// The picture's region of the page as drawn, at a low resolution. None where it cannot be
// drawn or decoded: the picture is then left to the text layer, as OCR could not read it.
std::optional<Grey> drawn_region(const std::filesystem::path& path, int page, const Region& box) {
  std::string png;
  try {
    png = render_region_png(path, page, box, kInkDpi, 0);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0) return std::nullopt;
  image.format = PNG_FORMAT_GRAY;
  Grey grey{.width = static_cast<int>(image.width), .height = static_cast<int>(image.height)};
  grey.pixels.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, grey.pixels.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return std::nullopt;
  }
  return grey;
}

// Of the ink the picture shows, the share the text layer's words lie over: an OCR layer
// lies over the words it read, where a stamp, a typed note or a header stands beside
// them. None where the picture shows no ink.
std::optional<double> ink_under_words(const Grey& grey, const TokenPage& page, const Region& box) {
  if (grey.width <= 0 || grey.height <= 0) return std::nullopt;
  const double scale = grey.width / (box.x1 - box.x0);
  std::vector<unsigned char> covered(grey.pixels.size(), 0);
  const auto column = [&](double x) {
    return std::clamp(static_cast<int>(std::lround((x - box.x0) * scale)), 0, grey.width);
  };
  const auto row = [&](double y) {
    return std::clamp(static_cast<int>(std::lround((box.y1 - y) * scale)), 0, grey.height);
  };
  for (const PrimitiveToken& token : page.tokens) {
    if (strip(token.text).empty()) continue;
    const double pad = kWordPadding * std::abs(token.box.y1 - token.box.y0);
    const int left = column(std::min(token.box.x0, token.box.x1) - pad);
    const int right = column(std::max(token.box.x0, token.box.x1) + pad);
    const int top = row(std::max(token.box.y0, token.box.y1) + pad);
    const int bottom = row(std::min(token.box.y0, token.box.y1) - pad);
    for (int y = top; y < bottom; ++y) {
      std::fill_n(covered.begin() + static_cast<std::ptrdiff_t>(y) * grey.width + left, std::max(right - left, 0), 1);
    }
  }
  long ink = 0;
  long under = 0;
  for (std::size_t at = 0; at < grey.pixels.size(); ++at) {
    if (grey.pixels[at] >= kInkLevel) continue;
    ++ink;
    under += covered[at];
  }
  if (ink < kInkFloor * static_cast<double>(grey.pixels.size())) return std::nullopt;
  return static_cast<double>(under) / static_cast<double>(ink);
}

// The pages whose pictures show words their text layer does not hold, by where the layer's
// words stand against each picture's ink, never by how many lines the layer prints. A file
// that draws no picture is not drawn again.
std::map<int, Pictured> pictured_pages(const std::filesystem::path& path, const std::string& data,
                                       const TokenDocument& document) {
  // A picture is a stream, and no stream's dictionary is packed into an object stream.
  if (data.find("/Image") == std::string::npos) return {};
  std::map<int, const TokenPage*> by_number;
  for (const TokenPage& page : document.pages) by_number.emplace(page.number, &page);
  std::map<int, std::vector<Region>> candidates;
  for (const ImageBox& box : image_boxes(path.string())) {
    const auto found = by_number.find(box.page);
    if (found == by_number.end()) continue;
    const TokenPage& page = *found->second;
    const Region clipped{std::max(box.x0, 0.0), std::max(box.y0, 0.0), std::min(box.x1, page.width),
                         std::min(box.y1, page.height)};
    const double area = (clipped.x1 - clipped.x0) * (clipped.y1 - clipped.y0);
    if (clipped.x1 <= clipped.x0 || clipped.y1 <= clipped.y0) continue;
    if (area >= PASTED_PICTURE_SHARE * page.width * page.height) candidates[page.number].push_back(clipped);
  }
  if (candidates.empty()) return {};
  std::map<int, Pictured> pictured;
  for (const auto& [number, pictures] : candidates) {
    const TokenPage& page = *by_number.at(number);
    // A page whose layer prints nothing holds none of its pictures' words: it is not drawn.
    const bool bare = std::all_of(page.tokens.begin(), page.tokens.end(),
                                  [](const PrimitiveToken& token) { return strip(token.text).empty(); });
    for (const Region& picture : pictures) {
      if (!bare) {
        const std::optional<Grey> grey = drawn_region(path, number, picture);
        const std::optional<double> under = grey ? ink_under_words(*grey, page, picture) : std::nullopt;
        if (!under || *under >= LAYER_OVER_INK) continue;
      }
      const double share = (picture.x1 - picture.x0) * (picture.y1 - picture.y0) / (page.width * page.height);
      if (share >= SCANNED_PAGE_SHARE) {
        pictured[number].scanned = true;
      } else {
        pictured[number].pasted.push_back(picture);
      }
    }
  }
  for (auto& [number, page] : pictured) {
    if (page.scanned) page.pasted.clear();
  }
  return pictured;
}

// Both OCR passes of the pictures, merged into one OcrPage per page.
struct PictureReads {
  std::map<int, OcrPage> first;
  std::map<int, OcrPage> second;
};

PictureReads read_pictures(const std::filesystem::path& path, const std::string& data,
                           const std::map<int, Pictured>& pictured, const AcquireEngines& engines) {
  PictureReads reads;
  std::vector<int> scanned;
  for (const auto& [number, page] : pictured) {
    if (page.scanned) scanned.push_back(number);
  }
  for (const int dpi : {DEFAULT_DPI, SECOND_PASS_DPI}) {
    std::map<int, OcrPage>& into = dpi == DEFAULT_DPI ? reads.first : reads.second;
    if (!scanned.empty()) {
      OcrPagesOptions options;
      options.pages = scanned;
      options.dpi = dpi;
      options.data = data;
      for (OcrPage& page : engines.ocr_pages(path, options)) into.insert_or_assign(page.number, std::move(page));
    }
    for (const auto& [number, page] : pictured) {
      for (std::size_t n = 0; n < page.pasted.size(); ++n) {
        const Region region = page.pasted[n];
        OcrPagesOptions options;
        options.pages = std::vector<int>{number};
        options.dpi = dpi;
        options.data = data;
        options.crop = [region](double, double) { return region; };
        options.region_key = "picture-" + std::to_string(n);
        for (OcrPage& read : engines.ocr_pages(path, options)) {
          auto [at, fresh] = into.try_emplace(number, read);
          if (fresh) continue;
          at->second.boxes.insert(at->second.boxes.end(), read.boxes.begin(), read.boxes.end());
        }
      }
    }
  }
  return reads;
}

std::vector<OcrPage> values_of(const std::map<int, OcrPage>& pages) {
  std::vector<OcrPage> out;
  for (const auto& [number, page] : pages) out.push_back(page);
  return out;
}

// Whether the word stands where the text layer prints a word of its own: a stamp, a note
// or a header printed beside the picture's words, which OCR reads again from the page.
bool under_layer(const Word& word, const TokenPage& page) {
  const double x = (word.x0 + word.x1) / 2.0;
  const double y = (word.y0 + word.y1) / 2.0;
  return std::any_of(page.tokens.begin(), page.tokens.end(), [&](const PrimitiveToken& token) {
    if (strip(token.text).empty()) return false;
    const double pad = kWordPadding * std::abs(token.box.y1 - token.box.y0);
    return x >= std::min(token.box.x0, token.box.x1) - pad && x <= std::max(token.box.x0, token.box.x1) + pad &&
           y >= std::min(token.box.y0, token.box.y1) - pad && y <= std::max(token.box.y0, token.box.y1) + pad;
  });
}

// The words OCR read of a page's pictures, less those the text layer prints beside them.
WordDocument picture_words(const WordDocument& read, const TokenDocument& document) {
  WordDocument words = read;
  for (PageWords& page : words.pages) {
    const auto layer = std::find_if(document.pages.begin(), document.pages.end(),
                                    [&page](const TokenPage& token_page) { return token_page.number == page.number; });
    if (layer == document.pages.end()) continue;
    std::erase_if(page.words, [&](const Word& word) { return under_layer(word, *layer); });
  }
  return words;
}

// The text layer's lines with what OCR read of its pictures joined to them in page order:
// a scanned page's lines in place of its layer's, a pasted picture's after its page's own.
// What the layer prints beside a scan (a stamp, a note, a system's header) is no line of the
// document's. A second reading of the pictures is kept to confirm their figures.
Acquired with_pictures(Acquired acquired, const WordDocument& read, const WordDocument& second,
                       const std::map<int, Pictured>& pictured) {
  WordDocument words = *acquired.words;
  std::vector<Line> lines;
  for (PageWords& page : words.pages) {
    const auto found = pictured.find(page.number);
    std::vector<Word> ocr;
    if (read.has_page(page.number)) ocr = read.page(page.number).words;
    const bool scanned = found != pictured.end() && found->second.scanned;
    if (scanned) page.words.clear();
    WordDocument own{.document_ref = words.document_ref, .pages = {page}};
    WordDocument picture{.document_ref = words.document_ref,
                         .pages = {PageWords{.number = page.number, .width = page.width, .height = page.height,
                                             .words = ocr}}};
    std::vector<Line> page_lines = lines_of(own);
    for (Line& line : lines_of(picture)) {
      line.index = static_cast<int>(page_lines.size());
      page_lines.push_back(std::move(line));
    }
    lines.insert(lines.end(), std::make_move_iterator(page_lines.begin()), std::make_move_iterator(page_lines.end()));
    page.words.insert(page.words.end(), ocr.begin(), ocr.end());
  }
  acquired.lines = std::move(lines);
  acquired.words = std::move(words);
  acquired.second = second;
  for (const auto& [number, page] : pictured) {
    if (page.scanned) acquired.scanned_pages.push_back(number);
  }
  return acquired;
}

Acquired text_layer(const std::filesystem::path& path, const std::string& document_ref, const WordDocument& layer,
                    AcquisitionMode mode, const TokenDocument& document, const std::string& data,
                    const std::map<int, Pictured>& pictured, const AcquireEngines& engines) {
  FormWords form = with_form_fields([&] { return form_field_values(path.string()); }, layer, document_ref);
  Acquired acquired = read_lines(std::move(form.words), mode, document.page_count(), std::move(form.findings));
  if (pictured.empty()) return acquired;
  PictureReads reads;
  try {
    reads = read_pictures(path, data, pictured, engines);
  } catch (const std::exception& error) {
    warn("ocr_failed", document_ref, error);
    return refused(AcquireRefusal::kOcrFailed, document.page_count());
  }
  return with_pictures(std::move(acquired),
                       picture_words(from_ocr(document_ref, document.content_digest, values_of(reads.first)), document),
                       picture_words(from_ocr(document_ref, document.content_digest, values_of(reads.second)), document),
                       pictured);
}

Acquired pdf(const std::filesystem::path& path, const std::string& document_ref, const AcquireEngines& engines) {
  ExtractedInput extracted;
  try {
    extracted = extract_input(path.string(), document_ref);
  } catch (const ExtractionError&) {
    return refused(AcquireRefusal::kFileUnreadable, 0);
  }
  const TokenDocument& document = extracted.document;
  const ExtractionAssessment& assessment = extracted.assessment;
  const int page_count = document.page_count();
  if (assessment.blocked()) {
    if (eligible(assessment)) {
      RouteConfirmation confirmation;
      try {
        confirmation = engines.confirm(path, document, assessment);
      } catch (const std::exception& error) {
        warn("ocr_failed", document_ref, error);
        return refused(AcquireRefusal::kOcrFailed, page_count);
      }
      if (confirmation.accepted()) {
        // No word floor for a confirmed layer.
        const WordDocument layer =
            from_tokens(document, ACQUISITION_TEXT_LAYER_OCR_CONFIRMED, confirmation.unconfirmed_token_ids);
        return text_layer(path, document_ref, layer, AcquisitionMode::kTextLayerOcrConfirmed, document, {}, {},
                          engines);
      }
    }
    return scan(path, document_ref, document, {std::string(TEXT_LAYER_BLOCKED_READ_BY_OCR)}, engines);
  }
  if (word_count(document) < SCAN_WORD_FLOOR || stamped_only(document)) {
    return scan(path, document_ref, document, {}, engines);
  }
  const std::string data = read_file(path);
  const std::map<int, Pictured> pictured = pictured_pages(path, data, document);
  const bool all_scanned = std::all_of(document.pages.begin(), document.pages.end(), [&](const TokenPage& page) {
    const auto found = pictured.find(page.number);
    return found != pictured.end() && found->second.scanned;
  });
  if (all_scanned) return scan(path, document_ref, document, {}, engines);
  return text_layer(path, document_ref, from_tokens(document), AcquisitionMode::kTextLayer, document, data, pictured,
                    engines);
}

Acquired image(const std::filesystem::path& path, const std::string& document_ref, const AcquireEngines& engines) {
  const std::string data = read_file(path);
  const std::string digest = content_digest(data);
  OcrImageOptions first_pass;
  first_pass.data = data;
  WordDocument words = from_ocr(document_ref, digest, {engines.ocr_image(path, first_pass)});
  OcrImageOptions second_pass;
  second_pass.data = data;
  second_pass.max_side = SECOND_PASS_IMAGE_SIDE;
  WordDocument second = from_ocr(document_ref, digest, {engines.ocr_image(path, second_pass)});
  return read_lines(std::move(words), AcquisitionMode::kOcr, 1, {}, std::move(second));
}

Acquired office(const std::filesystem::path& path, bool workbook) {
  const std::string bytes = read_file(path);
  if (workbook) {
    WorkbookLines read = xlsx_lines(bytes);
    return Acquired{.lines = std::move(read.lines), .mode = AcquisitionMode::kXlsx, .page_count = read.sheet_count};
  }
  return Acquired{.lines = docx_lines(bytes), .mode = AcquisitionMode::kDocx, .page_count = 1};
}

}  // namespace

AcquireEngines::AcquireEngines()
    : confirm([](const std::filesystem::path& path, const TokenDocument& document,
                 const ExtractionAssessment& assessment) { return cw::confirm(path, document, assessment); }) {}

Acquired acquire(const std::filesystem::path& path, const std::string& document_ref, const AcquireEngines& engines) {
  const std::string suffix = to_lower(path.extension().string());
  const bool is_image = std::find(IMAGE_SUFFIXES.begin(), IMAGE_SUFFIXES.end(), suffix) != IMAGE_SUFFIXES.end();
  if (suffix != ".pdf" && !is_image && suffix != ".docx" && suffix != ".xlsx") {
    return refused(AcquireRefusal::kFileTypeNotSupported, 0);
  }
  // Errors only: a cancelled thread must still unwind through here.
  try {
    if (suffix == ".pdf") return pdf(path, document_ref, engines);
    if (is_image) return image(path, document_ref, engines);
    return office(path, suffix == ".xlsx");
  } catch (const std::exception& error) {
    warn("acquire_failed", document_ref, error);
    return refused(AcquireRefusal::kFileUnreadable, 0);
  }
}

}  // namespace cw::documents
