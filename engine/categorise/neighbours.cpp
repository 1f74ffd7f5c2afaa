/*
 * Turns a client's confirmed descriptions into weighted gram vectors and answers a new description
 * from the closest of them. The constructor works in a fixed order: it merges confirmations into
 * points, counts how many points hold each gram, derives the gram weights, then builds the point
 * vectors and the inverted index, each step reading the one before. Queries go through
 * neighbours(), which scores, filters by side, ranks and cuts. On top of it answer() demands a
 * single account, suggest() words the result, and nearest() reports just the best similarity.
 */
#include "engine/categorise/neighbours.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/categorise/text.h"
#include "engine/core/unicode.h"

namespace cw::categorise {

std::string two_places(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof(buffer), "%.2f", value);
  return buffer;
}

double round_hundredths(double value) { return std::strtod(two_places(value).c_str(), nullptr); }

// With lengths 3 to 5, "ab" is padded to " ab " and yields " ab", "ab " and " ab "; no gram of
// length 5 fits. Empty text pads to two spaces and yields nothing.
Grams ngrams(std::string_view text, int n_min, int n_max) {
  Grams grams;
  // Cleaned descriptions are ASCII: slice bytes, no code-point round trip.
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    const std::string padded = " " + std::string(text) + " ";
    for (int n = std::max(n_min, 1); n <= n_max; ++n) {
      const auto length = static_cast<std::size_t>(n);
      // Adding the length to start, rather than subtracting it from the size, keeps the unsigned
      // arithmetic from wrapping when the text is shorter than the gram.
      for (std::size_t start = 0; start + length <= padded.size(); ++start) {
        const std::string_view gram = std::string_view(padded).substr(start, length);
        if (std::all_of(gram.begin(), gram.end(), [](char c) { return is_space(static_cast<unsigned char>(c)); })) continue;
        ++grams[std::string(gram)];
      }
    }
    return grams;
  }
  // Other text is sliced by code point, so a gram never cuts through a multi-byte character; each
  // gram is encoded back to UTF-8 to serve as a key.
  std::u32string padded = U" ";
  padded += to_code_points(text);
  padded += U' ';
  for (int n = std::max(n_min, 1); n <= n_max; ++n) {
    const auto length = static_cast<std::size_t>(n);
    for (std::size_t start = 0; start + length <= padded.size(); ++start) {
      const std::u32string_view gram = std::u32string_view(padded).substr(start, length);
      if (std::all_of(gram.begin(), gram.end(), [](char32_t c) { return is_space(c); })) continue;
      ++grams[from_code_points(gram)];
    }
  }
  return grams;
}

ClientModel::ClientModel(const std::vector<Confirmation>& confirmations, ModelPolicy policy) : policy_(policy) {
  std::unordered_map<std::string, std::size_t> point_of;
  for (const Confirmation& confirmation : confirmations) {
    std::string text = clean_text(confirmation.description);
    if (text.empty() || confirmation.account.empty()) continue;
    const char side = !confirmation.direction ? '-' : *confirmation.direction == Direction::kIn ? 'i' : 'o';
    // One point stands for one cleaned text on one side, an unrecorded side being a side of its
    // own. The same text confirmed three times as money in and once with no side makes two points,
    // with counts 3 and 1. The size passed in is the index the new point is about to take.
    const auto [found, added] = point_of.try_emplace(text + '\n' + side, points_.size());
    if (added) points_.push_back(Point{.text = std::move(text), .direction = confirmation.direction});
    Point& point = points_[found->second];
    ++point.accounts[confirmation.account];
    if (confirmation.tax_code && !confirmation.tax_code->empty()) {
      const std::pair<std::string, std::string> key{confirmation.account, *confirmation.tax_code};
      auto tax = std::find_if(point.taxes.begin(), point.taxes.end(), [&](const auto& held) { return held.first == key; });
      if (tax == point.taxes.end()) {
        point.taxes.push_back({key, 1});
      } else {
        ++tax->second;
      }
    }
  }
  std::vector<std::vector<std::pair<std::string, int>>> features;
  features.reserve(points_.size());
  std::unordered_map<std::string, int> document_frequency;
  for (const Point& point : points_) {
    features.push_back(ngrams(point.text, policy_.n_min, policy_.n_max).take_entries());
    // Each gram occurs once in a point's entries, so this counts points, not occurrences;
    // confirming one description many times does not make its grams look common.
    for (const auto& [gram, count] : features.back()) ++document_frequency[gram];
  }
  const double total = static_cast<double>(points_.size());
  for (const auto& [gram, frequency] : document_frequency) {
    // With 4 points, a gram found in all of them weighs ln(5/5) + 1 = 1, and one found in a single
    // point ln(5/2) + 1, about 1.92. No weight falls below 1.
    idf_[gram] = std::log((total + 1.0) / (static_cast<double>(frequency) + 1.0)) + 1.0;
  }
  // The idf table has to be complete here, because weigh() drops grams it cannot find there.
  for (std::size_t index = 0; index < points_.size(); ++index) {
    points_[index].vector = weigh(features[index]);
    for (const auto& [gram, weight] : points_[index].vector) index_[gram].emplace_back(index, weight);
  }
}

std::optional<double> ClientModel::idf(const std::string& gram) const {
  const auto found = idf_.find(gram);
  if (found == idf_.end()) return std::nullopt;
  return found->second;
}

// A repeated gram gains only logarithmically: a count of 2 gives a factor of about 1.69. The
// result has unit length, so the dot product of two such vectors is their cosine. Grams unknown to
// the client's history are dropped before the length is taken.
GramVector ClientModel::weigh(const std::vector<std::pair<std::string, int>>& grams) const {
  GramVector weights;
  for (const auto& [gram, count] : grams) {
    const auto found = idf_.find(gram);
    if (found == idf_.end()) continue;
    weights.emplace_back(gram, (1.0 + std::log(static_cast<double>(count))) * found->second);
  }
  double sum = 0.0;
  for (const auto& [gram, weight] : weights) sum += weight * weight;
  const double norm = std::sqrt(sum);
  // No known gram is left, so there is nothing to compare and no length to divide by.
  if (norm == 0.0) return {};
  for (auto& [gram, weight] : weights) weight /= norm;
  return weights;
}

std::vector<ClientModel::Neighbour> ClientModel::neighbours(std::string_view description,
                                                            std::optional<Direction> direction) const {
  const GramVector query = weigh(ngrams(clean_text(description), policy_.n_min, policy_.n_max));
  // Each score is summed in query-gram order, then posting order; the final order
  // comes from the sort alone.
  thread_local std::vector<double> scores;
  thread_local std::vector<char> seen;
  // Scratch kept zeroed between queries, so a query costs only what it touches.
  if (scores.size() < points_.size()) {
    // The scratch belongs to the thread, not to one model, and grows to the largest model queried
    // on it. A score left behind would leak into the next query, whichever model that is.
    scores.resize(points_.size(), 0.0);
    seen.resize(points_.size(), 0);
  }
  std::vector<std::size_t> touched;
  for (const auto& [gram, weight] : query) {
    const auto postings = index_.find(gram);
    if (postings == index_.end()) continue;
    for (const auto& [point, point_weight] : postings->second) {
      if (!seen[point]) {
        seen[point] = 1;
        touched.push_back(point);
      }
      scores[point] += weight * point_weight;
    }
  }
  std::vector<Neighbour> scored;
  scored.reserve(touched.size());
  for (const std::size_t point : touched) {
    scored.push_back({scores[point], point});
    scores[point] = 0.0;
    seen[point] = 0;
  }
  if (direction) {
    // A point with no recorded side stays in for either direction. Filtering comes before the cut
    // to k, so points of the other side take up no places.
    std::erase_if(scored, [&](const Neighbour& neighbour) {
      const std::optional<Direction>& side = points_[neighbour.point].direction;
      return side && side != direction;
    });
  }
  // Equal scores fall back to the lower index, the point seen first, which leaves no ties for the
  // unstable sort to order freely.
  std::sort(scored.begin(), scored.end(), [](const Neighbour& a, const Neighbour& b) {
    return a.similarity != b.similarity ? a.similarity > b.similarity : a.point < b.point;
  });
  if (scored.size() > static_cast<std::size_t>(std::max(policy_.k, 0))) scored.resize(static_cast<std::size_t>(std::max(policy_.k, 0)));
  return scored;
}

std::optional<ModelAnswer> ClientModel::answer(std::string_view description, std::optional<Direction> direction) const {
  std::vector<Neighbour> voting;
  for (const Neighbour& neighbour : neighbours(description, direction)) {
    if (neighbour.similarity >= policy_.min_similarity) voting.push_back(neighbour);
  }
  // The empty test still matters when min_points is 0 or less, as the code below reads the first
  // voter and the head.
  if (static_cast<int>(voting.size()) < policy_.min_points || voting.empty()) return std::nullopt;
  std::optional<std::string> head;
  for (const Neighbour& neighbour : voting) {
    for (const auto& [account, count] : points_[neighbour.point].accounts.entries()) {
      // One differing account in any voting point silences the model, however rare it is: 9
      // confirmations of one head and 1 of another give no answer.
      if (head && *head != account) return std::nullopt;
      head = account;
    }
  }
  OrderedMap<int> tally;
  int support = 0;
  double weakest = voting.front().similarity;
  for (const Neighbour& neighbour : voting) {
    const Point& point = points_[neighbour.point];
    for (const auto& [key, count] : point.taxes) {
      if (key.first == *head) tally[key.second] += count;
    }
    // Support counts confirmations while points counts distinct voters: two points confirmed 3
    // times and once give 2 points and a support of 4.
    for (const auto& [account, count] : point.accounts.entries()) support += count;
    weakest = std::min(weakest, neighbour.similarity);
  }
  std::optional<std::string> tax_code;
  int best = 0;
  for (const auto& [code, count] : tally.entries()) {
    // The highest count wins and a tie goes to the code that sorts first. With no tax code among
    // the voters the answer carries none.
    if (!tax_code || count > best || (count == best && code < *tax_code)) {
      tax_code = code;
      best = count;
    }
  }
  return ModelAnswer{*head, tax_code, static_cast<int>(voting.size()), support, weakest};
}

// Applies neither min_similarity nor min_points, so it can report a closeness that answer() would
// turn down.
std::optional<double> ClientModel::nearest(std::string_view description, std::optional<Direction> direction) const {
  const std::vector<Neighbour> near = neighbours(description, direction);
  if (near.empty()) return std::nullopt;
  return near.front().similarity;
}

std::optional<Suggestion> ClientModel::suggest(std::string_view description, std::optional<Direction> direction) const {
  const std::optional<ModelAnswer> found = answer(description, direction);
  if (!found) return std::nullopt;
  return Suggestion{found->account,
                    found->tax_code,
                    Source::kClientModel,
                    std::to_string(found->points) + " similar descriptions confirmed for this client (" +
                        std::to_string(found->support) + " row" + (found->support == 1 ? "" : "s") +
                        ") all have this account",
                    round_hundredths(found->weakest),
                    found->support};
}

}  // namespace cw::categorise
