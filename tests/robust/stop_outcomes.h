#pragma once
// How each program's reading of ZM bytes ends, run in-process: STOPPED_NORMALLY or the exit
// status the program would give (100 for a file that ends too soon, 1 for a refusal).

#include <vector>

inline constexpr int STOPPED_NORMALLY = -1;

int viewer_load_outcome(const std::vector<unsigned char>& bytes);
int wfix_read_outcome(const std::vector<unsigned char>& bytes);
