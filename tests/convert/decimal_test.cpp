// The number parser against strtod, alone and through FACECONV's coordinate grammar, which is
// compared with a plain version written straight from its rule, and its fast entry points
// against its general path. Every value bit for bit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "convert/decimal.h"
#include "convert/decimal_fast.h"
#include "convert/dxf_reader.h"

using namespace zm::common;
using namespace zm::format;
using namespace zm::convert;

namespace {

std::string digits(std::mt19937_64& random, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += static_cast<char>('0' + random() % 10);
  return out;
}

// Numbers at the edges of the fast path: 15 and 16 significant digits, 19 and 20 digits in
// all (past 19 the mantissa wraps, to 0 for 2^64 and for 1 and 64 zeros), scales of 22 and
// 23 either way, exponents beyond any limit, and the ends of the double range.
const char* const EDGE_NUMBERS[] = {
    "999999999999999",
    "1000000000000000",
    "999999999999999.9",
    "9999999999999999999",
    "18446744073709551615",
    "18446744073709551616",
    "18446744073709551617",
    "10000000000000000000000000000000000000000000000000000000000000000",
    "0000000000000000001",
    "00000000000000000001",
    "0.0000000000000000001",
    "0.00000000000000000001e5",
    "000000000000000000000000000001.5",
    "1e22",
    "1e23",
    "1e-22",
    "1e-23",
    "0.5e23",
    "0.5e-22",
    "12.5e21",
    "1.5e-21",
    "123456789012345e7",
    "123456789012345e-37",
    "1e0",
    "1e-0",
    "+1e+0000000000000000000022",
    "1e100000000",
    "1e-100000000",
    "0e99999",
    "-0e-99999",
    "5e-324",
    "2.4703282292062327e-324",
    "1.7976931348623157e308",
    "1.7976931348623159e308",
    "3.4028235677973366e38",
    "3.4028235677973362e38",
    "7.0064923216240854e-46",
    "-1.4012984643248171e-45"};

// A float's halfway point to its upper neighbour, written out exactly, then nudged above or
// below and written with the point moved and an exponent making up for it.
std::string near_half(std::mt19937_64& random) {
  const int scale = static_cast<int>(random() % 60) - 40;
  float f = std::ldexp(static_cast<float>(random() % (1u << 24)), scale);
  double half = (static_cast<double>(f) + std::nextafter(f, 1e30f)) / 2;  // exact
  char text[160];
  std::snprintf(text, sizeof text, "%.70e", half);
  std::string run = text;
  const std::size_t e = run.find('e');
  std::string mantissa = run.substr(0, e), exponent = run.substr(e + 1);
  mantissa.erase(mantissa.find_last_not_of('0') + 1);
  switch (random() % 3) {
    case 0: break;
    case 1: mantissa += digits(random, 1 + static_cast<int>(random() % 3)); break;
    default: mantissa.resize(std::min(mantissa.size(), 3 + random() % 20)); break;
  }
  if (mantissa.back() == '.') mantissa += '0';
  const int shift = static_cast<int>(random() % 8);  // move the point right, lower the exponent
  std::string moved = mantissa.substr(0, 1) + mantissa.substr(2);
  moved.resize(std::max<std::size_t>(moved.size(), 2 + shift), '0');
  moved.insert(moved.begin() + 1 + shift, '.');
  return moved + (random() % 2 ? "e" : "E") + std::to_string(std::stoi(exponent) - shift);
}

// A text in or near FACECONV's coordinate shape: blanks, signs, digit runs of every length
// (leading zeros among them), points, exponents, junk before or after.
std::string number_text(std::mt19937_64& random) {
  static const char* const signs[] = {"", "", "", "-", "+", "--", "+-"};
  static const char* const junk[] = {"", "", "", "", " ", "\t", "x", ",", ".", "d3", "e", "-"};
  std::string text(random() % 6 == 0 ? random() % 4 : 0, ' ');
  if (random() % 40 == 0) text += '\t';
  text += signs[random() % std::size(signs)];
  if (random() % 8 == 0) return text + near_half(random);
  auto run = [&] {
    const int n = static_cast<int>(random() % 10 == 0 ? random() % 70 : random() % 12);
    return (random() % 6 == 0 ? std::string(random() % 20, '0') : "") + digits(random, n);
  };
  text += run();
  if (random() % 3 != 0) text += '.' + run();
  if (random() % 25 == 0) text += '.' + run();
  if (random() % 3 == 0) {
    text += random() % 2 ? 'e' : 'E';
    text += signs[random() % std::size(signs)];
    text += random() % 10 == 0 ? digits(random, static_cast<int>(random() % 25))
                               : std::to_string(random() % 50);
  }
  return text + junk[random() % std::size(junk)];
}

// FACECONV's rule as written: blanks, a sign, digits with a point (a digit on some side), an
// optional exponent with digits, nothing after; the value is strtod's, rounded to a float.
bool plain_dxf_number(const std::string& text, float& value) {
  auto unsigned_part = [](std::string part) {
    return part.empty() || (part[0] != '+' && part[0] != '-') ? part : part.substr(1);
  };
  const std::size_t start = std::min(text.find_first_not_of(' '), text.size());
  const std::size_t e = std::min(text.find_first_of("Ee"), text.size());
  const std::string mantissa = unsigned_part(text.substr(start, e - start));
  if (mantissa.find_first_not_of("0123456789.") != std::string::npos ||
      mantissa.find('.') != mantissa.rfind('.') ||
      mantissa.find_first_of("0123456789") == std::string::npos)
    return false;
  if (e != text.size()) {
    const std::string exponent = unsigned_part(text.substr(e + 1));
    if (exponent.empty() || exponent.find_first_not_of("0123456789") != std::string::npos)
      return false;
  }
  value = static_cast<float>(std::strtod(text.c_str(), nullptr));
  return true;
}

void expect_same_bits(float a, float b, const std::string& where) {
  std::uint32_t x, y;
  std::memcpy(&x, &a, 4), std::memcpy(&y, &b, 4);
  EXPECT_EQ(x, y) << where << ": " << a << " vs " << b;
}

}  // namespace

TEST(Decimal, AgreesWithStrtodBitForBit) {
  std::mt19937_64 random(11);
  const char* const fixed[] = {"0",
                               "-0",
                               "+0.000",
                               ".5",
                               "5.",
                               "1e22",
                               "1e23",
                               "9007199254740993",
                               "0.1",
                               "-1.5E-2",
                               "1e-320",
                               "1e-400",
                               "1e400",
                               "-1e400",
                               "123456789012345.6",
                               "2.2250738585072011e-308",
                               "4.9406564584124654e-324",
                               "1e-22",
                               "0.000000000000000000000000000001"};
  std::vector<std::string> cases(std::begin(fixed), std::end(fixed));
  cases.insert(cases.end(), std::begin(EDGE_NUMBERS), std::end(EDGE_NUMBERS));
  for (int n = 0; n < 20000; ++n) {
    std::string text = random() % 4 == 0 ? "-" : "";
    int whole = static_cast<int>(random() % 12), fraction = static_cast<int>(random() % 12);
    text += digits(random, whole);
    if (fraction > 0 || whole == 0) {
      text += '.';
      text += digits(random, fraction == 0 ? 1 : fraction);
    }
    if (random() % 3 == 0) {
      text += 'e';
      text += std::to_string(static_cast<int>(random() % 80) - 40);
    }
    cases.push_back(text);
  }
  for (int n = 0; n < 5000; ++n) {
    cases.push_back(near_half(random));
    if (random() % 2 == 0) cases.back().insert(0, 1, '-');
  }
  for (const std::string& text : cases) {
    double expected = std::strtod(text.c_str(), nullptr);
    double value = decimal_value(text);
    EXPECT_EQ(std::signbit(value), std::signbit(expected)) << text;
    EXPECT_EQ(value, expected) << text;
  }
}

TEST(Decimal, DxfNumbersMatchThePlainVersion) {
  std::mt19937_64 random(23);
  std::vector<std::string> cases(std::begin(EDGE_NUMBERS), std::end(EDGE_NUMBERS));
  for (const char* edge : EDGE_NUMBERS) cases.push_back(std::string("  -") + edge);
  for (int n = 0; n < 60000; ++n) cases.push_back(number_text(random));
  int accepted = 0;
  for (const std::string& text : cases) {
    float value = 99, expected = 99;
    const bool ok = parse_dxf_number(text, value);
    ASSERT_EQ(ok, plain_dxf_number(text, expected)) << '"' << text << '"';
    expect_same_bits(value, expected, '"' + text + '"');
    accepted += ok;
  }
  // Both sides of the grammar are exercised.
  EXPECT_GT(accepted, 10000);
  EXPECT_LT(accepted, 50000);
}

namespace {

std::uint64_t bits_of(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, 8);
  return b;
}

// short_decimal's shape, from its rule: 8 to 16 characters, a sign or none, digits with at
// most one point, 1 to 15 digits.
bool short_shape(const std::string& text) {
  const std::size_t sign = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  const std::string rest = text.substr(sign);
  const std::size_t digit_count = std::count_if(rest.begin(), rest.end(), is_digit);
  return text.size() >= 8 && text.size() <= 16 &&
         rest.find_first_not_of("0123456789.") == std::string::npos &&
         std::count(rest.begin(), rest.end(), '.') <= 1 && digit_count >= 1 && digit_count <= 15;
}

// Decimals that lie on or next to a float's halfway point: odd integers from 2^24 to 2^25
// halved up to seven times (exact in at most 15 digits), or the same moved by one in the last
// of a few more decimals.
std::string near_tie(std::mt19937_64& random) {
  const std::uint64_t odd = (1u << 24) + 2 * (random() % (1u << 23)) + 1;
  const int halvings = static_cast<int>(random() % 8);
  std::uint64_t scaled = odd;
  for (int i = 0; i < halvings; ++i) scaled *= 5;  // odd / 2^h = odd * 5^h / 10^h
  std::string text = std::to_string(scaled);
  int decimals = halvings;
  const int extra = static_cast<int>(random() % 3);
  text += std::string(extra, '0'), decimals += extra;
  if (extra > 0 && random() % 2 == 0) {
    std::uint64_t nudged = std::stoull(text) + (random() % 2 ? 1 : -1);
    text = std::to_string(nudged);
  }
  text.insert(text.size() - decimals, ".");
  if (text[0] == '.') text.insert(0, "0");
  return text;
}

}  // namespace

// FACECONV's fast entry point takes exactly its shape and gives decimal_value's double for it.
TEST(Decimal, ShortDecimalIsTheGeneralPathForItsShape) {
  std::mt19937_64 random(31);
  std::vector<std::string> cases = {"1234567",
                                    "12345678",
                                    "+1234567",
                                    "-1234567",
                                    "123456789012345",
                                    "1234567890123456",
                                    "-123456789012345",
                                    "12345678901234.5",
                                    ".12345678901234",
                                    ".123456789012345",
                                    "-.12345678901234",
                                    "+.1234567",
                                    "0.000000",
                                    "-0.000000",
                                    "+0000000",
                                    "--123456",
                                    "12.34.56",
                                    "1234567.",
                                    "-1234567.",
                                    "12345678901234567",
                                    "1234567e",
                                    "123456e1",
                                    "1234 567",
                                    "12345/78",
                                    "12345:78",
                                    "1234-567",
                                    "1234+567",
                                    "........",
                                    "-.......",
                                    "999999999999999.",
                                    "0.10000000149011612",
                                    "16777217.0000000",
                                    "16777217.0000001",
                                    "16777216.9999999",
                                    "0.500000029802322"};
  static const char* const signs[] = {"", "", "-", "+"};
  static const char others[] = {'.', 'e', 'E', ' ', '-', '+', '/', ':', '\0', '\x80', '\xB0'};
  for (int n = 0; n < 40000; ++n) {
    std::string text = signs[random() % 4];
    if (random() % 4 == 0) {
      text += near_tie(random);
    } else {
      text += digits(random, static_cast<int>(random() % 17));
      if (random() % 3 != 0) text += '.' + digits(random, static_cast<int>(random() % 16));
    }
    if (random() % 10 == 0 && !text.empty())
      text[random() % text.size()] = others[random() % std::size(others)];
    cases.push_back(text);
  }
  int accepted = 0;
  for (const std::string& text : cases) {
    double value = 99;
    const bool ok = short_decimal(text.data(), text.size(), value);
    ASSERT_EQ(ok, short_shape(text)) << '"' << text << '"';
    if (!ok) {
      EXPECT_EQ(value, 99) << text;
      continue;
    }
    const decimal_digits d = scan_digits(text.data(), text.data() + text.size());
    double exact = 0;
    ASSERT_TRUE(exact_decimal(d, 0, exact)) << text;
    EXPECT_EQ(bits_of(value), bits_of(exact)) << text;
    EXPECT_EQ(bits_of(value), bits_of(decimal_value(text))) << text;
    ++accepted;
  }
  EXPECT_GT(accepted, 10000);
}

namespace {

// A line's run of three numbers after keys, each of TRICONV's placed shape, and their places.
struct placed_line {
  std::string text;
  std::string numbers[3];
  decimal_place places[3];
};

placed_line place_numbers(const std::string& lead, const std::string (&numbers)[3]) {
  placed_line line{lead, {numbers[0], numbers[1], numbers[2]}, {}};
  for (int k = 0; k < 3; ++k) {
    line.text += std::string(1, "XYZ"[k]) + ":";
    const unsigned start = static_cast<unsigned>(line.text.size());
    const std::string& n = numbers[k];
    const unsigned sign = n[0] == '-' || n[0] == '+';
    const std::size_t point = std::min(n.find('.'), n.size());
    const unsigned whole = static_cast<unsigned>(point - sign);
    const unsigned decimals = point == n.size() ? 0 : static_cast<unsigned>(n.size() - point - 1);
    line.places[k] = {start + sign + whole, start + static_cast<unsigned>(n.size()), whole,
                      decimals, n[0] == '-'};
    line.text += n + " ";
  }
  return line;
}

std::string placed_number(std::mt19937_64& random) {
  static const char* const signs[] = {"", "", "-", "+"};
  std::string n = signs[random() % 4];
  if (random() % 4 == 0) {
    const std::string tie = near_tie(random);  // up to 8 digits before the point, 9 after
    return n + tie.substr(0, std::min(tie.size(), tie.find('.') + 8));
  }
  n += digits(random, 1 + static_cast<int>(random() % 8));
  if (random() % 3 != 0) n += '.' + digits(random, static_cast<int>(random() % 8));
  return n;
}

}  // namespace

// TRICONV's fast entry point gives, for every number of its shape, exact_decimal's value as
// the reader rounds it: integers alone (one conversion) and with decimals, at every digit
// count, whatever bytes lie before the digits.
TEST(Decimal, PlacedDecimalsAreTheGeneralPathForTheirPlaces) {
  std::mt19937_64 random(37);
  std::vector<placed_line> lines;
  const std::string edges[] = {"0",
                               "-0",
                               "+0.",
                               "99999999",
                               "-99999999",
                               "16777217",
                               "16777219",
                               "33554431",
                               "5.",
                               "9.9999999",
                               "-0.0000001",
                               "99999999.9999999",
                               "16777217.0000000",
                               "16777216.9999999",
                               "0.5000000",
                               "12345678.5"};
  for (const std::string& a : edges)
    for (const std::string& b : {edges[0], edges[3], edges[9], edges[12]})
      lines.push_back(place_numbers("Vertex 1:", {a, b, a}));
  for (int n = 0; n < 20000; ++n) {
    std::string lead = digits(random, 9);
    for (char& c : lead)
      if (random() % 3 == 0) c = static_cast<char>(random() % 256);
    const bool integers = random() % 4 == 0;
    std::string numbers[3];
    for (std::string& number : numbers) {
      number = placed_number(random);
      if (integers) number = number.substr(0, number.find('.'));
    }
    lines.push_back(place_numbers(lead, numbers));
  }
  for (const placed_line& line : lines) {
    decimal_places places;
    note_places(line.places, places);
    float values[3];
    placed_decimals(line.text.data(), places, values);
    for (int k = 0; k < 3; ++k) {
      const std::string& n = line.numbers[k];
      const decimal_digits d = scan_digits(n.data(), n.data() + n.size());
      double exact = 0;
      ASSERT_TRUE(exact_decimal(d, 0, exact)) << n;
      expect_same_bits(values[k], static_cast<float>(exact), line.text);
      expect_same_bits(values[k], static_cast<float>(decimal_value(n)), line.text);
    }
  }
}
