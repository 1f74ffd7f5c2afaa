#pragma once
// Exact decimal for money: a 128-bit coefficient and a non-negative scale.
// Equality and hashing are by numeric value (12.5 == 12.50); the text keeps the
// scale ("1234.50"). There is no negative zero. Overflow throws OverflowError.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cw {

class Decimal {
 public:
  using Coefficient = __int128;
  // Enough places for a setting's number written with a double's full expansion
  // (0.1000000000000000055511151231257827) to be kept as written.
  static constexpr int kMaxScale = 34;
  // Significant digits a quotient is carried to.
  static constexpr int kQuotientDigits = 28;

  // Zero with no decimal places.
  constexpr Decimal() = default;

  // "-12.50", "+3", "0.5", ".5", "7."; digits may be any Unicode decimal digit
  // (read by its value). No exponent, separators or spaces. None on anything else.
  static std::optional<Decimal> parse(std::string_view text);
  // A number as general decimal text: white space around, a sign, digits with at
  // most one point, then an optional exponent ("1E+2", "1.5e-7"). None on NaN,
  // infinities, anything else, and on a value this type cannot hold (more than
  // kMaxScale places or too many digits), so no exponent can blow up its text.
  static std::optional<Decimal> parse_number(std::string_view text);
  // As parse, but throws InvalidValue on text that is not a decimal.
  static Decimal from_text(std::string_view text);
  static Decimal from_int(std::int64_t value, int scale = 0);
  // coefficient * 10^-scale; throws InvalidValue on a scale outside 0..kMaxScale.
  static Decimal from_parts(Coefficient coefficient, int scale);

  Coefficient coefficient() const { return coefficient_; }
  int scale() const { return scale_; }
  bool is_zero() const { return coefficient_ == 0; }
  bool is_negative() const { return coefficient_ < 0; }

  Decimal operator-() const;
  Decimal abs() const;
  friend Decimal operator+(const Decimal& a, const Decimal& b);
  friend Decimal operator-(const Decimal& a, const Decimal& b);
  friend Decimal operator*(const Decimal& a, const Decimal& b);
  // The quotient to kQuotientDigits significant digits, a tie going to the even
  // digit; an exact quotient keeps the places of this value less the divisor's
  // (10.00 / 2 gives 5.00, 14.6900 / 1.13 gives 13.00). A quotient needing more
  // than kMaxScale places is rounded the same way at kMaxScale. Throws
  // InvalidValue on a zero divisor and OverflowError when the result cannot be held.
  Decimal divided_by(const Decimal& divisor) const;
  Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
  Decimal& operator-=(const Decimal& other) { return *this = *this - other; }

  friend bool operator==(const Decimal& a, const Decimal& b);
  friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

  // The same value with `scale` places, only when no digit is lost.
  std::optional<Decimal> rescaled(int scale) const;
  // The value to `places` decimal places (0..kMaxScale), a half rounded away from
  // zero (2.345 gives 2.35, -2.345 gives -2.35). Exact; throws InvalidValue on a
  // count of places outside the range and OverflowError when the result cannot be held.
  Decimal rounded_half_up(int places) const;
  // The same value with trailing zeros of the fraction removed.
  Decimal normalized() const;

  // Python's str(Decimal): plain notation with the scale kept ("1234.50"),
  // scientific only where the value is tiny ("1E-7").
  std::string to_string() const;
  // Always plain notation with the scale kept.
  std::string plain() const;

  std::size_t hash() const;

 private:
  constexpr Decimal(Coefficient coefficient, int scale) : coefficient_(coefficient), scale_(scale) {}

  Coefficient coefficient_ = 0;
  int scale_ = 0;
};

}  // namespace cw

template <>
struct std::hash<cw::Decimal> {
  std::size_t operator()(const cw::Decimal& value) const { return value.hash(); }
};
