#include "engine/ocr/internal/text_recogniser.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <mutex>
#include <numeric>
#include <string_view>
#include <system_error>
#include <thread>

#include <opencv2/imgproc.hpp>

#include "engine/core/atomic_file.h"
#include "engine/core/errors.h"

namespace cw::ocr_internal {
namespace {

constexpr int kHeight = 48;
constexpr int kWidth = 320;
constexpr std::size_t kBatch = 6;
// The minus class's probability in the steps before a line's first figure that keeps
// the minus the greedy reading dropped.
constexpr float kLeadingMinusShare = 0.1F;
// The least difference, in grey levels, between a crop's ink and its paper for the crop
// to hold print whose contrast is worth bringing up: below it the two levels are the
// paper's own grain.
constexpr double kLeastInkContrast = 24.0;

// Resized to the batch's height keeping its aspect ratio, normalised to [-1, 1]
// and padded with zeros on the right to `batch_width`, channels first.
void put_normalised(const cv::Mat& crop, LineContrast contrast, int batch_width, float* destination) {
  const double ratio = static_cast<double>(crop.cols) / crop.rows;
  const int resized_width = std::min(batch_width, static_cast<int>(std::ceil(kHeight * ratio)));
  cv::Mat resized;
  const cv::Mat levelled = contrast == LineContrast::kInkToBlack ? with_ink_black(crop) : crop;
  cv::resize(levelled, resized, cv::Size(std::max(resized_width, 1), kHeight));
  cv::Mat normalised;
  resized.convertTo(normalised, CV_32FC3, 2.0 / 255.0, -1.0);
  for (int y = 0; y < kHeight; ++y) {
    const cv::Vec3f* row = normalised.ptr<cv::Vec3f>(y);
    for (int x = 0; x < normalised.cols && x < batch_width; ++x) {
      for (int channel = 0; channel < 3; ++channel) {
        destination[(static_cast<std::size_t>(channel) * kHeight + y) * batch_width + x] = row[x][channel];
      }
    }
  }
}

// A printed minus before a figure is a thin stroke the blank often outweighs, yet
// the minus class still rises in the steps before the figure: lines that print one
// reach 0.26 to 0.5 there, lines that print none stay under 0.001.
bool leading_minus_lost(const float* probabilities, int first_step, int classes,
                        const std::vector<std::string>& characters, const std::string& text) {
  if (text.empty()) return false;
  const unsigned char first = static_cast<unsigned char>(text.front());
  if (first != '$' && (first < '0' || first > '9')) return false;
  const auto minus = std::find(characters.begin(), characters.end(), "-");
  const int index = static_cast<int>(minus - characters.begin());
  if (minus == characters.end() || index == 0 || index >= classes) return false;
  for (int step = 0; step < first_step; ++step) {
    if (probabilities[static_cast<std::size_t>(step) * classes + index] >= kLeadingMinusShare) return true;
  }
  return false;
}

}  // namespace

cv::Mat with_ink_black(const cv::Mat& crop) {
  if (crop.empty()) return crop;
  cv::Mat grey;
  cv::cvtColor(crop, grey, cv::COLOR_RGB2GRAY);
  cv::Mat paper_mask;
  const double threshold = cv::threshold(grey, paper_mask, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
  const cv::Mat ink_mask = grey <= threshold;
  if (cv::countNonZero(ink_mask) == 0 || cv::countNonZero(paper_mask) == 0) return crop;
  const double ink = cv::mean(grey, ink_mask)[0];
  const double paper = cv::mean(grey, paper_mask)[0];
  if (paper - ink < kLeastInkContrast) return crop;
  const double gain = 255.0 / (paper - ink);
  cv::Mat out;
  crop.convertTo(out, CV_8U, gain, -ink * gain);
  return out;
}

int HelperThreads::take(int wanted) {
  int free = free_.load();
  int granted = 0;
  do {
    granted = std::min(free, wanted);
    if (granted <= 0) return 0;
  } while (!free_.compare_exchange_weak(free, free - granted));
  return granted;
}

std::vector<std::string> load_characters(const std::filesystem::path& keys_file) {
  const std::string text = read_file(keys_file);
  std::vector<std::string> characters = {"blank"};
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    characters.push_back(std::move(line));
    start = end + 1;
  }
  characters.emplace_back(" ");
  return characters;
}

RecognisedLine decode_ctc(const float* probabilities, int steps, int classes, const std::vector<std::string>& characters,
                          float space_weight) {
  RecognisedLine line{.text = {}, .score = 0.0F};
  const int space = static_cast<int>(characters.size()) - 1;
  const bool has_space = space > 0 && space < classes && characters.back() == " ";
  double total = 0.0;
  int kept = 0;
  int previous = -1;
  bool weighted_gap = false;  // the open gap is the weight's alone
  int first_step = steps;      // where the first character was kept
  for (int step = 0; step < steps; ++step) {
    const float* row = probabilities + static_cast<std::size_t>(step) * classes;
    int best = static_cast<int>(std::max_element(row, row + classes) - row);
    const bool weighted = best == 0 && has_space && space_weight * row[space] > row[0];
    if (weighted) best = space;
    // A blank stands only between words: none before the first, one for a gap however
    // its steps fall (a space, an unweighted blank, a space again is still one gap).
    const bool known = best < static_cast<int>(characters.size());
    // The English key file lists the space itself as well; either class is a blank.
    const bool blank_class = known && characters[static_cast<std::size_t>(best)] == " ";
    const bool idle_space = blank_class && (line.text.empty() || line.text.back() == ' ');
    // The model's own space anywhere in the gap keeps it open.
    if (blank_class && !weighted) weighted_gap = false;
    if (best != 0 && best != previous && known && !idle_space) {
      const std::string& character = characters[static_cast<std::size_t>(best)];
      // Print sets no blank before these; a gap the weight opened there is the
      // glyph's own white, so it closes again.
      if (weighted_gap && !line.text.empty() && line.text.back() == ' ' && character.size() == 1 &&
          std::string_view(":;,.)%").find(character[0]) != std::string_view::npos) {
        line.text.pop_back();
      }
      if (line.text.empty()) first_step = step;
      line.text += character;
      if (blank_class) weighted_gap = weighted;
      if (!weighted) {
        total += row[best];
        ++kept;
      }
    }
    previous = best;
  }
  while (!line.text.empty() && line.text.back() == ' ') line.text.pop_back();
  line.score = kept == 0 ? 0.0F : static_cast<float>(total / kept);
  if (leading_minus_lost(probabilities, first_step, classes, characters, line.text)) line.text = "-" + line.text;
  return line;
}

std::vector<RecognisedLine> recognise_lines(const OnnxModel& model, const std::vector<std::string>& characters,
                                            const std::vector<cv::Mat>& crops, float space_weight,
                                            HelperThreads* helpers, LineContrast contrast) {
  std::vector<RecognisedLine> lines(crops.size());
  std::vector<std::size_t> order(crops.size());
  std::iota(order.begin(), order.end(), 0);
  auto aspect = [&](std::size_t index) { return static_cast<double>(crops[index].cols) / crops[index].rows; };
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return aspect(a) < aspect(b); });

  struct Batch {
    std::size_t begin;
    std::size_t end;
    int width;
  };
  std::vector<Batch> batches;
  for (std::size_t begin = 0; begin < order.size(); begin += kBatch) {
    const std::size_t end = std::min(order.size(), begin + kBatch);
    double widest = static_cast<double>(kWidth) / kHeight;
    for (std::size_t i = begin; i < end; ++i) widest = std::max(widest, aspect(order[i]));
    batches.push_back(Batch{.begin = begin, .end = end, .width = static_cast<int>(kHeight * widest)});
  }
  // Each batch writes only its own lines, so batches may be read in any order, at once.
  auto read = [&](const Batch& batch) {
    const std::size_t image_size = static_cast<std::size_t>(3) * kHeight * batch.width;
    std::vector<float> input(image_size * (batch.end - batch.begin), 0.0F);
    for (std::size_t i = batch.begin; i < batch.end; ++i) {
      put_normalised(crops[order[i]], contrast, batch.width, input.data() + image_size * (i - batch.begin));
    }
    const Tensor output = model.run(input, {static_cast<std::int64_t>(batch.end - batch.begin), 3, kHeight,
                                            static_cast<std::int64_t>(batch.width)});
    const int steps = static_cast<int>(output.shape.at(1));
    const int classes = static_cast<int>(output.shape.at(2));
    for (std::size_t i = batch.begin; i < batch.end; ++i) {
      const float* sequence = output.data.data() + (i - batch.begin) * static_cast<std::size_t>(steps) * classes;
      lines[order[i]] = decode_ctc(sequence, steps, classes, characters, space_weight);
    }
  };
  // The largest inputs first: the small ones then fill in behind them, and no thread
  // is left alone with a large one at the end.
  std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
    return (a.end - a.begin) * a.width > (b.end - b.begin) * b.width;
  });

  std::atomic<std::size_t> next{0};
  std::mutex failing;
  std::exception_ptr failure;
  auto work = [&]() noexcept {
    for (std::size_t at; (at = next++) < batches.size();) {
      try {
        read(batches[at]);
      } catch (...) {
        next = batches.size();
        const std::lock_guard<std::mutex> hold(failing);
        if (!failure) failure = std::current_exception();
      }
    }
  };
  const int wanted = helpers == nullptr ? 0 : helpers->take(static_cast<int>(batches.size()) - 1);
  std::vector<std::thread> started;
  started.reserve(static_cast<std::size_t>(wanted));
  for (int helper = 0; helper < wanted; ++helper) {
    try {
      started.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: those started share the work
    }
  }
  work();
  for (std::thread& thread : started) thread.join();
  if (wanted > 0) helpers->give_back(wanted);
  if (failure) std::rethrow_exception(failure);
  return lines;
}

}  // namespace cw::ocr_internal
