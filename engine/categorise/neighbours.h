#pragma once
// The per-client nearest-neighbour model: character n-grams of the cleaned
// description weighted by TF-IDF over the client's confirmed descriptions, compared
// by cosine similarity through an inverted index. It answers only when enough
// similar descriptions all carry one head. Orders and tie-breaks are fixed, so the
// same history always gives the same answers.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/categorise/base.h"
#include "engine/categorise/ordered_counts.h"

namespace cw::categorise {

struct ModelPolicy {
  double min_similarity = 0.45;
  int min_points = 2;
  int k = 7;
  int n_min = 3;
  int n_max = 5;
  bool operator==(const ModelPolicy&) const = default;
};

// A multiset of grams in order of first addition.
using Grams = OrderedMap<int>;
// Gram weights in the order of the multiset they came from.
using GramVector = std::vector<std::pair<std::string, double>>;

// The character n-grams of the text padded with one space each side, shortest
// length first, left to right; grams of white space only are skipped.
Grams ngrams(std::string_view text, int n_min, int n_max);

struct ModelAnswer {
  std::string account;
  std::optional<std::string> tax_code;
  int points = 0;
  int support = 0;
  double weakest = 0.0;
  bool operator==(const ModelAnswer&) const = default;
};

class ClientModel {
 public:
  struct Point {
    std::string text;
    std::optional<Direction> direction;
    OrderedMap<int> accounts;
    // Keyed by head and tax code, each with its own count.
    std::vector<std::pair<std::pair<std::string, std::string>, int>> taxes;
    GramVector vector;
  };
  struct Neighbour {
    double similarity;
    std::size_t point;
  };

  ClientModel(const std::vector<Confirmation>& confirmations, ModelPolicy policy);

  const ModelPolicy& policy() const { return policy_; }
  std::size_t size() const { return points_.size(); }
  const std::vector<Point>& points() const { return points_; }
  std::optional<double> idf(const std::string& gram) const;

  GramVector weigh(const Grams& grams) const { return weigh(grams.entries()); }
  GramVector weigh(const std::vector<std::pair<std::string, int>>& grams) const;
  std::vector<Neighbour> neighbours(std::string_view description, std::optional<Direction> direction) const;
  std::optional<ModelAnswer> answer(std::string_view description, std::optional<Direction> direction) const;
  std::optional<double> nearest(std::string_view description, std::optional<Direction> direction) const;
  std::optional<Suggestion> suggest(std::string_view description, std::optional<Direction> direction) const;

 private:
  ModelPolicy policy_;
  std::vector<Point> points_;
  std::unordered_map<std::string, double> idf_;
  std::unordered_map<std::string, std::vector<std::pair<std::size_t, double>>> index_;
};

// Correctly rounded to two places, ties to even (0.625 gives 0.62).
double round_hundredths(double value);
// The same number as two-place text ("0.45").
std::string two_places(double value);

}  // namespace cw::categorise
