#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "convert/decimal.h"

TEST(Decimal, AgreesWithStrtodBitForBit) {
  std::mt19937_64 random(11);
  auto digits = [&](int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += static_cast<char>('0' + random() % 10);
    return out;
  };
  const char* const fixed[] = {"0",      "-0",       "+0.000",   ".5",          "5.",
                               "1e22",   "1e23",     "9007199254740993", "0.1",  "-1.5E-2",
                               "1e-320", "1e-400",   "1e400",    "-1e400",      "123456789012345.6",
                               "2.2250738585072011e-308", "4.9406564584124654e-324", "1e-22",
                               "0.000000000000000000000000000001"};
  std::vector<std::string> cases(std::begin(fixed), std::end(fixed));
  for (int n = 0; n < 20000; ++n) {
    std::string text = random() % 4 == 0 ? "-" : "";
    int whole = static_cast<int>(random() % 12), fraction = static_cast<int>(random() % 12);
    text += digits(whole);
    if (fraction > 0 || whole == 0) {
      text += '.';
      text += digits(fraction == 0 ? 1 : fraction);
    }
    if (random() % 3 == 0) {
      text += 'e';
      text += std::to_string(static_cast<int>(random() % 80) - 40);
    }
    cases.push_back(text);
  }
  for (const std::string& text : cases) {
    double expected = std::strtod(text.c_str(), nullptr);
    double value = decimal_value(text);
    EXPECT_EQ(std::signbit(value), std::signbit(expected)) << text;
    EXPECT_EQ(value, expected) << text;
  }
}
