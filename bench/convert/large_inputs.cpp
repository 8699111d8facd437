/*
 * Builds two large text models in memory, a drawing of separate faces and a scene with numbered
 * vertex and face lists, both laid out on a regular grid of cells cut into two triangles. The text
 * is assembled by a lambda that initialises a function-local static, so the first call pays for it
 * and later calls return the same string. Coordinates come from grid indices alone, which makes
 * the text identical in every run.
 */
#include "large_inputs.h"

#include <cstdio>

namespace {

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", value);
  return text;
}

}  // namespace

const std::string& large_drawing() {
  static const std::string text = [] {
    std::string out = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
    auto corner = [&](int c, int i, int j) {
      const double x = 12.5 * i - 300.25, y = 7.75 * j - 190.5, z = 0.125 * (i * j % 17);
      out += " 1" + std::to_string(c) + "\r\n" + number(x) + "\r\n";
      out += " 2" + std::to_string(c) + "\r\n" + number(y) + "\r\n";
      out += " 3" + std::to_string(c) + "\r\n" + number(z) + "\r\n";
    };
    for (int f = 0; f < 5001; ++f) {
      // Two faces share a cell q, and q wraps after the 2500 cells of the 50 x 50 grid: face 5000
      // gives q = 0 and repeats face 0.
      int q = f / 2 % 2500, i = q % 50, j = q / 50;
      out += "  0\r\n3DFACE\r\n  8\r\nMODEL\r\n 62\r\n     7\r\n";
      if (f % 2 == 0) {
        // The fourth corner repeats the third, which makes a triangle of a four-cornered record.
        corner(0, i, j), corner(1, i + 1, j), corner(2, i + 1, j + 1), corner(3, i + 1, j + 1);
      } else {
        corner(0, i, j), corner(1, i + 1, j + 1), corner(2, i, j + 1), corner(3, i, j + 1);
      }
    }
    return out + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  }();
  return text;
}

const std::string& large_scene() {
  static const std::string text = [] {
    constexpr int WIDTH = 181, COUNT = 32767;
    std::string out = "Named object: \"Grid\"\r\nTri-mesh, Vertices: 32767     Faces: 32767\r\n";
    out += "Vertex list:\r\n";
    for (int v = 0; v < COUNT; ++v) {
      out += "Vertex " + std::to_string(v) + ":  X:" + number(1.5 * (v % WIDTH) - 135.0) +
             "     Y:" + number(1.25 * (v / WIDTH) - 113.0) + "     Z:" + number(0.5 * (v % 7)) +
             "\r\n";
    }
    out += "Face list:\r\n";
    for (int f = 0; f < COUNT; ++f) {
      int q = f / 2, i = q % (WIDTH - 1), j = q / (WIDTH - 1);
      // For f = 32766, q = 16383, i = 3 and j = 91, so a = 16474 and c = 16656, still below COUNT.
      int a = j * WIDTH + i, b = a + 1, c = a + WIDTH + 1, d = a + WIDTH;
      int tri[3] = {a, b, c};
      if (f % 2 == 1) tri[1] = c, tri[2] = d;
      out += "Face " + std::to_string(f) + ":    A:" + std::to_string(tri[0]) +
             " B:" + std::to_string(tri[1]) + " C:" + std::to_string(tri[2]) +
             " AB:1 BC:1 CA:0\r\n";
      out += "Smoothing:  1\r\n";
    }
    return out;
  }();
  return text;
}
