// The number parser against strtod, alone and through FACECONV's coordinate grammar, which is
// compared with a plain version written straight from its rule. Every value bit for bit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "convert/decimal.h"
#include "convert/dxf_reader.h"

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
