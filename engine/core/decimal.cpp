/*
 * Does exact base-ten arithmetic on a 128-bit integer coefficient paired with a count of decimal
 * places. Addition and comparison first bring both operands to a common scale, and the checked
 * helpers refuse a coefficient of more than 38 digits. The private constructor checks nothing, so
 * code that calls it must already have the magnitude below 10^38 and the scale within
 * 0..kMaxScale. Comparison and hashing both start from normalized(), which keeps equal values such
 * as 12.5 and 12.50 on the same hash.
 */
#include "engine/core/decimal.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/unicode.h"

namespace cw {
namespace {

using Coefficient = Decimal::Coefficient;

// Largest magnitude we accept: 10^38 - 1 fits comfortably in a signed 128-bit value.
constexpr Coefficient pow10(int exponent) {
  Coefficient result = 1;
  for (int i = 0; i < exponent; ++i) result *= 10;
  return result;
}
// An exclusive bound on both sides. Being symmetric, it lets any accepted coefficient be negated
// without a check.
constexpr Coefficient kLimit = pow10(38);

// False when the product leaves the accepted range. `out` is written even then, so a caller must
// discard it; it may be the same object as an operand, as the parsers do.
bool checked_mul(Coefficient a, Coefficient b, Coefficient* out) {
  if (__builtin_mul_overflow(a, b, out)) return false;
  return *out < kLimit && *out > -kLimit;
}
// Two values just under the limit add up to nearly 2 * 10^38, past the signed 128-bit maximum of
// about 1.7 * 10^38, so the builtin has to catch overflow before the limit is compared.
bool checked_add(Coefficient a, Coefficient b, Coefficient* out) {
  if (__builtin_add_overflow(a, b, out)) return false;
  return *out < kLimit && *out > -kLimit;
}

Coefficient scale_up(Coefficient value, int places) {
  Coefficient result = 0;
  if (!checked_mul(value, pow10(places), &result)) throw OverflowError("decimal overflow");
  return result;
}

// Expects a magnitude of zero or more: the loop would produce no digits for a negative one, so
// callers strip the sign first.
std::string digits_of(Coefficient magnitude) {
  if (magnitude == 0) return "0";
  std::string digits;
  while (magnitude > 0) {
    digits.push_back(static_cast<char>('0' + static_cast<int>(magnitude % 10)));
    magnitude /= 10;
  }
  std::reverse(digits.begin(), digits.end());
  return digits;
}

using Magnitude = unsigned __int128;

Magnitude magnitude_of(Coefficient value) {
  return value < 0 ? static_cast<Magnitude>(-value) : static_cast<Magnitude>(value);
}

// Zero counts as no digits, so in a division the leading zeros of a quotient below one do not use
// up significant digits.
int digit_count(Magnitude value) {
  int count = 0;
  for (; value != 0; value /= 10) ++count;
  return count;
}

// The next digit of remainder / divisor: 10 * remainder = digit * divisor + the new
// remainder. Built by adding the remainder ten times, so no intermediate goes past
// 2 * 10^38, which 128 unsigned bits hold.
int next_digit(Magnitude& remainder, Magnitude divisor) {
  // Needs remainder < divisor on entry and leaves it so. For 1 / 8 the eighth addition reaches 8
  // and yields digit 1, then two more additions leave remainder 2, as 10 * 1 = 1 * 8 + 2.
  Magnitude running = 0;
  int digit = 0;
  for (int step = 0; step < 10; ++step) {
    running += remainder;
    if (running >= divisor) {
      running -= divisor;
      ++digit;
    }
  }
  remainder = running;
  return digit;
}

// `value` without its last `drop` digits, a tie going to the even digit; `below`
// tells whether anything non-zero lies past the digits of `value`.
Magnitude drop_digits_half_even(Magnitude value, int drop, bool below) {
  if (drop <= 0) return value;
  if (drop > 38) return 0;  // value < 10^38 is under half of 10^drop
  const Magnitude divisor = static_cast<Magnitude>(pow10(drop));
  Magnitude kept = value / divisor;
  const Magnitude rest = value % divisor;
  const Magnitude half = divisor / 2;
  // At exactly half, anything non-zero in `below` means the true value is above the tie, so it
  // rounds up even when the kept digit is even. Dropping one digit of 125 gives 12, or 13 with
  // `below` set.
  if (rest > half || (rest == half && (below || kept % 2 == 1))) ++kept;
  return kept;
}

}  // namespace

// Malformed text gives none, while well-formed digits that do not fit throw OverflowError.
// "-12.50" is gathered as coefficient 1250 with scale 2, and the sign is applied at the end.
std::optional<Decimal> Decimal::parse(std::string_view text) {
  std::size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
    negative = text[pos] == '-';
    ++pos;
  }
  Coefficient coefficient = 0;
  int scale = 0;
  bool seen_point = false;
  bool seen_digit = false;
  while (pos < text.size()) {
    if (text[pos] == '.') {
      if (seen_point) return std::nullopt;
      seen_point = true;
      ++pos;
      continue;
    }
    const auto [code_point, length] = decode_utf8(text, pos);
    const int digit = decimal_digit_value(code_point);
    if (digit < 0) return std::nullopt;
    pos += length;
    seen_digit = true;
    if (!checked_mul(coefficient, 10, &coefficient) || !checked_add(coefficient, digit, &coefficient)) {
      throw OverflowError("decimal overflow");
    }
    if (seen_point && ++scale > kMaxScale) throw OverflowError("decimal overflow");
  }
  // Rejects empty text, a lone sign and a lone point.
  if (!seen_digit) return std::nullopt;
  return Decimal(negative ? -coefficient : coefficient, scale);
}

std::optional<Decimal> Decimal::parse_number(std::string_view text) {
  text = strip(text);
  std::size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
    negative = text[pos] == '-';
    ++pos;
  }
  Coefficient coefficient = 0;
  int places = 0;
  bool seen_point = false;
  bool seen_digit = false;
  bool too_wide = false;
  while (pos < text.size() && text[pos] != 'e' && text[pos] != 'E') {
    if (text[pos] == '.') {
      if (seen_point) return std::nullopt;
      seen_point = true;
      ++pos;
      continue;
    }
    const auto [code_point, length] = decode_utf8(text, pos);
    const int digit = decimal_digit_value(code_point);
    if (digit < 0) return std::nullopt;
    pos += length;
    seen_digit = true;
    // Scanning goes on after an overflow; the coefficient means nothing from here and is dropped
    // by the `too_wide` test before it is used.
    if (!checked_mul(coefficient, 10, &coefficient) || !checked_add(coefficient, digit, &coefficient)) too_wide = true;
    if (seen_point) ++places;
  }
  if (!seen_digit) return std::nullopt;
  // The exponent's digits are read with a cap: anything past it cannot be held.
  long long exponent = 0;
  if (pos < text.size()) {
    ++pos;
    bool exponent_negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
      exponent_negative = text[pos] == '-';
      ++pos;
    }
    bool exponent_digit = false;
    while (pos < text.size()) {
      const auto [code_point, length] = decode_utf8(text, pos);
      const int digit = decimal_digit_value(code_point);
      if (digit < 0) return std::nullopt;
      pos += length;
      exponent_digit = true;
      // Once the exponent reaches a million, further digits are checked but not added, so it stays
      // below ten million however long the text is.
      if (exponent < 1'000'000) exponent = exponent * 10 + digit;
    }
    if (!exponent_digit) return std::nullopt;
    if (exponent_negative) exponent = -exponent;
  }
  if (too_wide) return std::nullopt;
  // "1.5e-7" has coefficient 15, one place and exponent -7, giving scale 8. "1E+2" gives scale -2,
  // which is then multiplied out to 100 with scale 0.
  const long long scale = places - exponent;
  if (scale > kMaxScale) return std::nullopt;
  if (scale < 0) {
    // Beyond 38 the power of ten itself would not fit, so this must come before pow10. Zero stays
    // zero under any positive exponent.
    if (scale < -38) return coefficient == 0 ? std::optional<Decimal>(Decimal()) : std::nullopt;
    if (!checked_mul(coefficient, pow10(static_cast<int>(-scale)), &coefficient)) return std::nullopt;
    return Decimal(negative ? -coefficient : coefficient, 0);
  }
  return Decimal(negative ? -coefficient : coefficient, static_cast<int>(scale));
}

Decimal Decimal::from_text(std::string_view text) {
  auto value = parse(text);
  if (!value) throw InvalidValue("not a decimal number");
  return *value;
}

Decimal Decimal::from_int(std::int64_t value, int scale) { return from_parts(scale_up(value, scale), scale); }

// The checked way in for a raw coefficient and scale; a value out of range is refused, not
// rounded.
Decimal Decimal::from_parts(Coefficient coefficient, int scale) {
  if (scale < 0 || scale > kMaxScale) throw InvalidValue("decimal scale out of range");
  if (coefficient >= kLimit || coefficient <= -kLimit) throw OverflowError("decimal overflow");
  return Decimal(coefficient, scale);
}

Decimal Decimal::operator-() const { return Decimal(-coefficient_, scale_); }

Decimal Decimal::abs() const { return Decimal(coefficient_ < 0 ? -coefficient_ : coefficient_, scale_); }

// The result takes the larger scale: 1.5 + 0.25 becomes 150 + 25 and gives 1.75. Throws if either
// operand overflows while being aligned.
Decimal operator+(const Decimal& a, const Decimal& b) {
  const int scale = std::max(a.scale_, b.scale_);
  Coefficient sum = 0;
  if (!checked_add(scale_up(a.coefficient_, scale - a.scale_), scale_up(b.coefficient_, scale - b.scale_), &sum)) {
    throw OverflowError("decimal overflow");
  }
  return Decimal(sum, scale);
}

Decimal operator-(const Decimal& a, const Decimal& b) { return a + (-b); }

Decimal operator*(const Decimal& a, const Decimal& b) {
  Coefficient product = 0;
  if (!checked_mul(a.coefficient_, b.coefficient_, &product)) throw OverflowError("decimal overflow");
  // Scales add and trailing zeros stay, so 1.50 * 2.00 gives 3.0000.
  const int scale = a.scale_ + b.scale_;
  if (scale > Decimal::kMaxScale) throw OverflowError("decimal overflow");
  return Decimal(product, scale);
}

// Long division on the bare coefficients, with the point placed afterwards. 1 / 8 starts from
// quotient 0 and remainder 1, brings down 1, 2 and 5, and ends with quotient 125 and three places,
// 0.125.
Decimal Decimal::divided_by(const Decimal& divisor) const {
  if (divisor.is_zero()) throw InvalidValue("division by zero");
  const bool negative = (coefficient_ < 0) != (divisor.coefficient_ < 0);
  const Magnitude denominator = magnitude_of(divisor.coefficient_);
  // The value is (|this coefficient| / denominator) * 10^-(places + ideal), where
  // `places` counts the digits made after the point of the plain integer quotient.
  const int ideal = scale_ - divisor.scale_;
  Magnitude quotient = magnitude_of(coefficient_) / denominator;
  Magnitude remainder = magnitude_of(coefficient_) % denominator;
  int places = 0;
  int digits = digit_count(quotient);
  if (digits > kQuotientDigits) {
    // Negative here: it counts the integer digits dropped, which the final scale has to make up
    // for.
    places = kQuotientDigits - digits;
    quotient = drop_digits_half_even(quotient, digits - kQuotientDigits, remainder != 0);
  } else {
    // Stops at an exact result, at the digit limit or at the last place the scale allows. An exact
    // integer quotient never enters, which is how 10.00 / 2 keeps scale 2 and gives 5.00.
    while (remainder != 0 && digits < kQuotientDigits && places + ideal < kMaxScale) {
      quotient = quotient * 10 + static_cast<Magnitude>(next_digit(remainder, denominator));
      ++places;
      digits = digit_count(quotient);
    }
    if (remainder != 0) {
      // next_digit also updates `remainder`, so the test below sees whether anything is left past
      // this digit and can tell a true tie from a little more than half.
      const int next = next_digit(remainder, denominator);
      if (next > 5 || (next == 5 && (remainder != 0 || quotient % 2 == 1))) ++quotient;
    }
  }
  // Rounding up a quotient of 28 nines carries into a 29th digit. That digit is a zero, so it can
  // be removed without loss.
  if (quotient == static_cast<Magnitude>(pow10(kQuotientDigits))) {
    quotient /= 10;
    --places;
  }
  int scale = places + ideal;
  auto signed_quotient = static_cast<Coefficient>(quotient);
  // A negative scale cannot be stored, so the zeros go into the coefficient: 100 / 0.01 has
  // quotient 100 and scale -2, which becomes 10000.
  if (scale < 0) {
    if (-scale >= 38 && signed_quotient != 0) throw OverflowError("decimal overflow");
    signed_quotient = scale_up(signed_quotient, -scale);
    scale = 0;
  }
  return Decimal(negative ? -signed_quotient : signed_quotient, scale);
}

Decimal Decimal::normalized() const {
  Coefficient coefficient = coefficient_;
  int scale = scale_;
  // Stops at scale 0, so 100 keeps its zeros, and a zero of any scale ends as plain 0.
  while (scale > 0 && coefficient % 10 == 0) {
    coefficient /= 10;
    --scale;
  }
  return Decimal(coefficient, scale);
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
  const Decimal x = a.normalized();
  const Decimal y = b.normalized();
  if ((x.coefficient_ < 0) != (y.coefficient_ < 0)) return x.coefficient_ < 0 ? std::strong_ordering::less : std::strong_ordering::greater;
  const int scale = std::max(x.scale_, y.scale_);
  Coefficient left = 0;
  Coefficient right = 0;
  // The operand with the larger scale is multiplied by 1 and cannot fail, so at most one side
  // overflows.
  const bool left_ok = checked_mul(x.coefficient_, pow10(scale - x.scale_), &left);
  const bool right_ok = checked_mul(y.coefficient_, pow10(scale - y.scale_), &right);
  if (left_ok && right_ok) return left <=> right;
  // Whichever could not be aligned is the one of larger magnitude.
  const bool negative = x.coefficient_ < 0;
  const bool left_bigger = !left_ok;
  if (negative) return left_bigger ? std::strong_ordering::less : std::strong_ordering::greater;
  return left_bigger ? std::strong_ordering::greater : std::strong_ordering::less;
}

bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == std::strong_ordering::equal; }

std::optional<Decimal> Decimal::rescaled(int scale) const {
  if (scale < 0 || scale > kMaxScale) return std::nullopt;
  if (scale >= scale_) {
    Coefficient result = 0;
    if (!checked_mul(coefficient_, pow10(scale - scale_), &result)) return std::nullopt;
    return Decimal(result, scale);
  }
  const Coefficient divisor = pow10(scale_ - scale);
  // 12.50 to one place gives 12.5, but 12.55 leaves a remainder and gives none.
  if (coefficient_ % divisor != 0) return std::nullopt;
  return Decimal(coefficient_ / divisor, scale);
}

Decimal Decimal::rounded_half_up(int places) const {
  if (places < 0 || places > kMaxScale) throw InvalidValue("decimal places out of range");
  if (places >= scale_) return Decimal(scale_up(coefficient_, places - scale_), places);
  const Coefficient divisor = pow10(scale_ - places);
  Coefficient quotient = coefficient_ / divisor;
  const Coefficient remainder = coefficient_ % divisor;  // carries the coefficient's sign
  const Coefficient twice = (remainder < 0 ? -remainder : remainder) * 2;
  // Division truncates toward zero, so the step goes away from zero by sign. For -2.345 to two
  // places the quotient is -234 and the remainder -5; twice 5 reaches 10, giving -235.
  if (twice >= divisor) quotient += coefficient_ < 0 ? -1 : 1;
  return Decimal(quotient, places);
}

std::string Decimal::plain() const {
  std::string digits = digits_of(coefficient_ < 0 ? -coefficient_ : coefficient_);
  if (scale_ > 0) {
    // Pads so that a digit stands before the point: coefficient 5 with scale 2 becomes "005", then
    // "0.05".
    if (static_cast<int>(digits.size()) <= scale_) digits.insert(0, static_cast<std::size_t>(scale_ + 1) - digits.size(), '0');
    digits.insert(digits.size() - static_cast<std::size_t>(scale_), 1, '.');
  }
  return coefficient_ < 0 ? "-" + digits : digits;
}

std::string Decimal::to_string() const {
  const std::string digits = digits_of(coefficient_ < 0 ? -coefficient_ : coefficient_);
  // The exponent of the first digit. Coefficient 12 with scale 8 gives -7 and is written "1.2E-7",
  // while 0.000001 gives -6 and stays plain.
  const int adjusted = -scale_ + static_cast<int>(digits.size()) - 1;
  if (adjusted >= -6) return plain();
  std::string text = digits.substr(0, 1);
  if (digits.size() > 1) text += "." + digits.substr(1);
  text += "E" + std::to_string(adjusted);
  return coefficient_ < 0 ? "-" + text : text;
}

std::size_t Decimal::hash() const {
  // Has to hash the normalized form, since 12.5 and 12.50 compare equal.
  const Decimal value = normalized();
  const auto raw = static_cast<unsigned __int128>(value.coefficient_);
  const auto low = static_cast<std::uint64_t>(raw);
  const auto high = static_cast<std::uint64_t>(raw >> 64);
  std::size_t seed = std::hash<std::uint64_t>{}(low);
  seed ^= std::hash<std::uint64_t>{}(high) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
  seed ^= std::hash<int>{}(value.scale_) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
  return seed;
}

}  // namespace cw
