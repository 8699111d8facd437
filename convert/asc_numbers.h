#pragma once
// TRICONV's line scanning: substring search (case-sensitive) and the numbers that follow keys.
// A number is the run of NUMBER_CHARS after the key, so exponents are not read.

#include <cstddef>
#include <string_view>

inline constexpr std::string_view NUMBER_CHARS = "0123456789-+.";

// The position of the first occurrence of text in line, or npos (0 for an empty text).
std::size_t find_text(std::string_view line, std::string_view text);

// Converts a run of NUMBER_CHARS: an optional sign, then digits with at most one point, at
// least one digit or point. The decimal value rounded to a double, then to a 32-bit float.
bool parse_asc_number(std::string_view text, float& value);

// The number after the first occurrence of key in line (or, where line lacks key, the line's
// first number). False, value untouched, where no number follows or the run does not convert.
bool find_number_after(std::string_view key, std::string_view line, float& value);

// The numbers after three keys of a letter and a colon ("X:", "Y:", "Z:" for letters "XYZ"),
// each exactly as find_number_after gives it, found in one pass over the line. Returns how
// many converted in order: 3, or the index of the first key whose number failed (values from
// there on untouched).
int find_numbers_after(const char (&letters)[4], std::string_view line, float (&values)[3]);
