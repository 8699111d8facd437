// FACECONV and TRICONV run as a user runs them: command line, streams, exit status, files.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "format/zm.h"
#include "tests/convert/line_ends.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tools/zmsamples/sample_models.h"

using namespace zm::format;
using namespace zm::tools::zmsamples;
using namespace zm::test_support;

namespace {

// The tests compare whole output streams with these texts, so every space and letter counts, the
// spelling of the progress lines included.
const std::string FACECONV_BANNER = "DXF -> ZM  v0.90                 Tessellarium 8/25/95\n";
const std::string TRICONV_BANNER = "ASC -> ZM  v0.90                 Tessellarium 8/25/95\n";
const std::string FACECONV_RUN =
    FACECONV_BANNER + "\nReading Verticies\nCalculating Normals\nWriting ZM file\n";
const std::string TRICONV_RUN = TRICONV_BANNER + "\nReading Verticies\nReading Facets\n";

// Runs a converter with dir as its working directory, so that plain file names in the arguments
// and in the error texts refer to the test's own files. The argument list is taken by value
// because the program path has to go in front of it.
process_result run(const temp_dir& dir, const std::string& program,
                   std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), program_path(program));
  process_options options;
  options.cwd = dir.path;
  options.timeout_seconds = 60;
  return run_process(arguments, options);
}

// Uses EXPECT since ASSERT can't be used in a function that returns a value. After a failed read
// the caller therefore goes on with whatever the object holds.
zm_object read_object(const temp_dir& dir, const std::string& name) {
  zm_object object;
  EXPECT_EQ(read_zm_object(bytes_of(dir.read(name)), object), zm_read_result::ok) << name;
  return object;
}

// The corners are (x0,0,0), (x1,0,0) and (x2,10,0), with the fourth repeating the third. The
// coordinates are strings so that a test can pass text that is no number. A face takes exactly 26
// lines, 2 for its start and 24 for twelve coordinate pairs; the line numbers in the expected
// errors below are counted from that, so a change here moves them.
std::string dxf_triangle(const std::string& x0, const std::string& x1, const std::string& x2) {
  return "0\n3DFACE\n10\n" + x0 + "\n20\n0\n30\n0\n11\n" + x1 + "\n21\n0\n31\n0\n12\n" + x2 +
         "\n22\n10\n32\n0\n13\n" + x2 + "\n23\n10\n33\n0\n";
}

// The header is passed separately from the lines so that a test can announce counts that the lines
// do not fulfil.
std::string asc_mesh(const std::string& header, const std::vector<std::string>& lines) {
  std::string out = "Named object: \"M\"\r\n" + header + "\r\n";
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

// The same corners as dxf_triangle("0", "10", "0"), which lets one test compare the output of both
// programs. The counts in the header have to agree with the lines a test adds: three vertices and
// one face.
const std::string ASC_TRIANGLE_HEADER = "Tri-mesh, Vertices: 3     Faces: 1";
const std::vector<std::string> ASC_TRIANGLE_VERTICES = {"Vertex 0:  X:0     Y:0     Z:0",
                                                        "Vertex 1:  X:10     Y:0     Z:0",
                                                        "Vertex 2:  X:0     Y:10     Z:0"};

// Works on a copy, so the shared vertex list stays as it is for the next test.
std::vector<std::string> with(std::vector<std::string> lines, const std::string& line) {
  lines.push_back(line);
  return lines;
}

}  // namespace

TEST(Programs, UsageAndHelp) {
  temp_dir dir;
  for (const auto& [program, banner, usage] :
       {std::tuple{"FACECONV", FACECONV_BANNER, "Usage: FACECONV  <infile[.DXF]> [<outfile>]\n"},
        std::tuple{"TRICONV", TRICONV_BANNER, "Usage: TRICONV  <infile[.ASC]> [<outfile>]\n"}}) {
    // No arguments and --help alone are both a success: usage goes to standard output, the error
    // stream stays empty and the status is 0.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{"--help"}}) {
      process_result r = run(dir, program, arguments);
      EXPECT_EQ(r.status, 0) << program;
      EXPECT_EQ(r.out, banner + usage) << program;
      EXPECT_EQ(r.err, "");
    }
  }
  EXPECT_TRUE(dir.entries().empty());
}

// The banner is already on standard output when the open fails, while the error goes to the error
// stream. It names the derived file, CUBE.DXF for the argument cube.
TEST(Programs, MissingInputIsReportedAndNothingIsWritten) {
  temp_dir dir;
  process_result f = run(dir, "FACECONV", {"cube"});
  EXPECT_EQ(f.status, 1);
  EXPECT_EQ(f.out, FACECONV_BANNER);
  EXPECT_EQ(f.err, "Counld not open DXF file.\nCUBE.DXF: No such file or directory\n");
  process_result t = run(dir, "TRICONV", {"cube"});
  EXPECT_EQ(t.status, 1);
  EXPECT_EQ(t.out, TRICONV_BANNER);
  EXPECT_EQ(t.err, "Counld not open ASC file.\nCUBE.ASC: No such file or directory\n");
  EXPECT_TRUE(dir.entries().empty());
}

// No argument is dropped without a word or taken as a name when it looks like an option; the
// forms that are the converters' own write what they wrote.
TEST(Programs, ArgumentsAreNamedRefusedOrTaken) {
  const std::string triangle =
      asc_mesh(ASC_TRIANGLE_HEADER, with(ASC_TRIANGLE_VERTICES, "Face 0:    A:0 B:1 C:2 AB:1"));
  temp_dir reference;
  reference.write("torus.asc", triangle);
  ASSERT_EQ(run(reference, "TRICONV", {"torus"}).status, 0);
  // The expected object comes from a plain run of TRICONV, so the cases below check only that
  // arguments do not alter the result. Its bytes are checked in WorkedTriangleComesOutByteForByte.
  const std::string object = reference.read("TORUS.ZM");
  const std::string refused = " is not an option of TRICONV here: see TRICONV --help";
  struct argument_case {
    std::string program;
    std::vector<std::string> arguments;
    int status;
    std::string err;
    std::string written;  // the one file made beside the input, or none
  };
  // The advice about ./ appears in the refusals with one or two arguments and is absent from those
  // with three. FACECONV is given cube, which does not exist in the directory, yet the expected
  // error is about -o: options are refused before the input is opened.
  const argument_case cases[] = {
      {"TRICONV", {"torus", "-o", "out.zm"}, 1, "-o" + refused + "\n", ""},
      {"TRICONV",
       {"torus", "--help"},
       1,
       "--help" + refused + " (a file named --help is ./--help)\n",
       ""},
      {"TRICONV", {"torus", "-x"}, 1, "-x" + refused + " (a file named -x is ./-x)\n", ""},
      {"TRICONV", {"-x"}, 1, "-x" + refused + " (a file named -x is ./-x)\n", ""},
      {"TRICONV",
       {"--help", "x"},
       1,
       "--help" + refused + " (a file named --help is ./--help)\n",
       ""},
      {"TRICONV",
       {"--version", "x"},
       1,
       "--version" + refused + " (a file named --version is ./--version)\n",
       ""},
      {"TRICONV", {"torus", "out", "-x"}, 1, "-x" + refused + "\n", ""},
      {"FACECONV",
       {"cube", "-o", "x"},
       1,
       "-o is not an option of FACECONV here: see FACECONV --help\n",
       ""},
      {"TRICONV",
       {"torus", "out", "extra"},
       0,
       "Ignored: out extra (with three or more arguments TRICONV reads the first only and writes "
       "TORUS.ZM)\n",
       "TORUS.ZM"},
      {"TRICONV", {"torus"}, 0, "", "TORUS.ZM"},
      {"TRICONV", {"torus", "b"}, 0, "", "B.ZM"},
      {"TRICONV", {"./-x"}, 0, "", "-X.ZM"},
  };
  for (const argument_case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    temp_dir dir;
    // Both inputs hold the same triangle, so one reference object serves the runs on torus and on
    // ./-x alike.
    dir.write("torus.asc", triangle);
    dir.write("-x.asc", triangle);
    const process_result r = run(dir, c.program, c.arguments);
    EXPECT_EQ(r.status, c.status);
    // A refused run prints the banner and no progress line. The progress lines are cut from
    // TRICONV_RUN whatever the program, so a case with status 0 has to be a TRICONV one unless
    // this expression changes too.
    EXPECT_EQ(r.out, (c.program == "TRICONV" ? TRICONV_BANNER : FACECONV_BANNER) +
                         (c.status == 0 ? TRICONV_RUN.substr(TRICONV_BANNER.size()) : ""));
    EXPECT_EQ(r.err, c.err);
    std::vector<std::string> expected = {"-x.asc", "torus.asc"};
    if (!c.written.empty()) {
      EXPECT_EQ(dir.read(c.written), object);
      expected.push_back(c.written);
    }
    // The list is compared in order, and the place of the written file depends on its name: B.ZM
    // sorts between -x.asc and torus.asc, while -X.ZM comes before -x.asc.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.entries(), expected);
  }
}

TEST(Programs, WorkedTriangleComesOutByteForByte) {
  temp_dir dir;
  dir.write("tri.dxf", "0\nSECTION\n" + dxf_triangle("0", "10", "0") + "0\nEOF\n");
  // Stored as Tri.asc and asked for as TRI, so the run also needs the lookup that ignores case.
  // The second argument tri3 keeps the result apart from TRI.ZM, which FACECONV makes from tri.
  dir.write("Tri.asc", asc_mesh(ASC_TRIANGLE_HEADER,
                                with(ASC_TRIANGLE_VERTICES, "Face 0:    A:0 B:1 C:2 AB:1")));
  process_result f = run(dir, "FACECONV", {"tri"});
  EXPECT_EQ(f.status, 0);
  EXPECT_EQ(f.out, FACECONV_RUN);
  EXPECT_EQ(f.err, "");
  process_result t = run(dir, "TRICONV", {"TRI", "tri3"});
  EXPECT_EQ(t.status, 0);
  EXPECT_EQ(t.out, TRICONV_RUN);
  EXPECT_EQ(t.err, "");

  // The lengths are given explicitly because a string built from a plain literal would end at its
  // first zero byte. The parts add up to 24 + 7 + 6 = 37 bytes for TRICONV and 24 + 9 + 6 = 39 for
  // FACECONV, whose faces carry a fourth index.
  const std::string head(
      "\x07\x00\x03\x00\x00\x00\x00\x00\x00\x00\x0a\x00\x00\x00\x00\x00"
      "\x00\x00\x0a\x00\x00\x00\x01\x00",
      24);
  const std::string normal("\x00\x00\x00\x00\x00\x01", 6);
  EXPECT_EQ(dir.read("TRI3.ZM"), head + std::string("\x03\x00\x00\x01\x00\x02\x00", 7) + normal);
  EXPECT_EQ(dir.read("TRI.ZM"),
            head + std::string("\x04\x00\x00\x01\x00\x02\x00\x02\x00", 9) + normal);
  EXPECT_EQ(dir.read("TRI3.ZM").size(), 37u);
  EXPECT_EQ(dir.read("TRI.ZM").size(), 39u);
}

TEST(Programs, RealDrawingsConvert) {
  struct drawing_case {
    std::string file;
    std::size_t vertices, faces, degenerate;
    std::string collapsed;  // the warning about faces that rounding flattens
  };
  // 3dface.dxf writes 147 distinct decimal points, two of which are one 32-bit float. The
  // other two are drawn in units so small that rounding to whole units flattens their faces.
  const std::string lose =
      " when the coordinates are rounded to whole units: scale the model up.\n";
  // The two kinds of warning are separate. A degenerate face gives one normal warning each, 16 in
  // 3dface.dxf, whereas faces flattened by rounding are counted together in a single line that
  // comes last.
  const drawing_case cases[] = {
      {"3d-entities.dxf", 5, 2, 0, "2 faces lose their shape" + lose},
      {"3dface.dxf", 146, 46, 16, ""},
      {"pinkegg-lightwave.dxf", 266, 288, 0, "252 faces lose their shape" + lose}};
  for (const drawing_case& c : cases) {
    temp_dir dir;
    dir.write(c.file, read_whole(source_path("tests/convert/fixtures/" + c.file)));
    process_result r = run(dir, "FACECONV", {c.file});
    ASSERT_EQ(r.status, 0) << c.file << r.err;
    EXPECT_EQ(r.out, FACECONV_RUN);
    std::string warnings;
    for (std::size_t i = 0; i < c.degenerate; ++i)
      warnings += "Could not normalize normal vector.\n";
    EXPECT_EQ(r.err, warnings + c.collapsed) << c.file;

    std::string name = std::filesystem::path(c.file).stem().string();
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    std::string bytes = dir.read(name + ".ZM");
    // Each vertex takes 6 bytes and each four-cornered face 14: four 16-bit indices and a normal
    // of 6 bytes. For 3dface.dxf that is 7 + 6 * 146 + 14 * 46 = 1527.
    EXPECT_EQ(bytes.size(), 7 + 6 * c.vertices + 14 * c.faces) << c.file;
    zm_object object = read_object(dir, name + ".ZM");
    EXPECT_EQ(object.flags, 7);
    EXPECT_EQ(object.vertices_per_face, 4);
    EXPECT_EQ(object.vertices.size(), c.vertices);
    EXPECT_EQ(object.face_count, c.faces);
    if (c.file == "3d-entities.dxf") {
      // All vertices round to the origin, yet the face still has a full-length normal. Normals
      // must therefore be computed from the coordinates before rounding; doing it afterwards would
      // leave nothing to compute from.
      for (const zm_triple& v : object.vertices) EXPECT_EQ(v, (zm_triple{0, 0, 0}));
      EXPECT_EQ(object.face_normals[0], (zm_triple{0, 0, -256}));
    }
    if (c.file == "pinkegg-lightwave.dxf") {
      // A closed egg: after merging, every edge is shared by exactly two faces.
      std::map<std::pair<int, int>, int> edges;
      // The edges are counted by vertex index, not by position, so the check holds although
      // rounding flattens 252 of the faces. It would fail if vertices were merged after rounding,
      // or if equal corners were left unmerged.
      for (std::size_t f = 0; f < object.face_count; ++f) {
        const std::uint16_t* idx = &object.face_indices[4 * f];
        // A triangle is stored with its third index repeated. Walking four corners there would add
        // an edge from that vertex to itself.
        int n = idx[3] == idx[2] ? 3 : 4;
        for (int k = 0; k < n; ++k) {
          int a = idx[k], b = idx[(k + 1) % n];
          // Ordering the two ends makes one key of an edge that its two faces run through in
          // opposite directions.
          ++edges[{std::min(a, b), std::max(a, b)}];
        }
      }
      // The number agrees with Euler's formula for a closed surface without holes: 266 vertices -
      // 552 edges + 288 faces = 2.
      EXPECT_EQ(edges.size(), 552u);
      for (const auto& [edge, count] : edges)
        EXPECT_EQ(count, 2) << edge.first << "-" << edge.second;
    }
  }
}

TEST(Programs, SampleModelsConvertWithTheExpectedSizes) {
  temp_dir dir;
  sample_model torus = make_torus();
  sample_model sphere = make_sphere();
  dir.write("TORUS.DXF", dxf_text(torus));
  dir.write("SPHERE.ASC", asc_text(sphere));
  ASSERT_EQ(run(dir, "FACECONV", {"torus"}).status, 0);
  ASSERT_EQ(run(dir, "TRICONV", {"sphere"}).status, 0);
  // FACECONV stores four indices even for a triangle, hence 14 bytes a face against the 12 of
  // TRICONV, which stores three.
  EXPECT_EQ(dir.read("TORUS.ZM").size(),
            7 + 6 * torus.vertices.size() + 14 * triangles_of(torus).size());
  EXPECT_EQ(dir.read("SPHERE.ZM").size(),
            7 + 6 * sphere.vertices.size() + 12 * triangles_of(sphere).size());
  // Every face of the closed models keeps a sound normal after rounding.
  for (const char* name : {"TORUS.ZM", "SPHERE.ZM"}) {
    zm_object object = read_object(dir, name);
    for (const zm_triple& n : object.face_normals) {
      // A unit normal is stored with length 256, and 256 * 256 = 65536. The tolerance leaves room
      // for components held as whole numbers: lengths from about 253.6 to 258.3 pass.
      int squared = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
      EXPECT_NEAR(squared, 65536, 1200) << name;
    }
  }
}

TEST(Programs, LineEndsDoNotChangeTheObject) {
  temp_dir dir;
  sample_model cube = make_cube();
  const std::pair<const char*, std::string> variants[] = {
      {"CRLF", "\r\n"}, {"LF", "\n"}, {"CR", "\r"}};
  std::string reference_dxf, reference_asc;
  for (const auto& [name, end] : variants) {
    for (const auto& [extension, text, program] : {std::tuple{".DXF", dxf_text(cube), "FACECONV"},
                                                   std::tuple{".ASC", asc_text(cube), "TRICONV"}}) {
      std::string base = std::string(name) + extension;
      dir.write(base, with_line_ends(text, end));
      // The letter after the dot is added to the output name so that the two programs do not write
      // the same file: CRLF.DXF becomes CRLFD.ZM and CRLF.ASC becomes CRLFA.ZM.
      ASSERT_EQ(run(dir, program, {base, std::string(name) + extension[1]}).status, 0);
      std::string object = dir.read(std::string(name) + extension[1] + ".ZM");
      std::string& reference = extension[1] == 'D' ? reference_dxf : reference_asc;
      // The first variant, CRLF, sets the reference and so matches itself; LF and CR are the ones
      // really compared.
      if (reference.empty()) reference = object;
      EXPECT_EQ(object, reference) << name << extension;
    }
  }
  // 7 + 48 + 168 = 223 and 7 + 48 + 144 = 199 bytes. These sizes also catch objects that are all
  // empty, which would pass the comparison in the loop.
  EXPECT_EQ(reference_dxf.size(), 7u + 6 * 8 + 14 * 12);  // the cube as 12 triangles
  EXPECT_EQ(reference_asc.size(), 7u + 6 * 8 + 12 * 12);
}

TEST(Programs, BadInputIsRefusedBeforeAnyFileIsWritten) {
  struct refusal_case {
    const char* program;
    std::string input;
    int status;
    std::string err;
  };
  const std::string tail = "0\nEOF\n";
  auto triangle_with = [](const std::string& face_line) {
    return asc_mesh(ASC_TRIANGLE_HEADER, with(ASC_TRIANGLE_VERTICES, face_line));
  };
  const refusal_case cases[] = {
      {"FACECONV", dxf_triangle("0", "10 ", "0") + tail, 1, "Could not convert vertex.\n"},
      {"FACECONV", dxf_triangle("0", "\t10", "0") + tail, 1, "Could not convert vertex.\n"},
      {"FACECONV", dxf_triangle("0", "1e", "0") + tail, 1, "Could not convert vertex.\n"},
      {"FACECONV", dxf_triangle("0", "10", "0") + "1O\nX\n" + tail, 106,
       "Runtime error 106 at 0004:00A6.\nIN.DXF:27: \"1O\" is not a number\n"},
      {"FACECONV", "40000\nX\n" + dxf_triangle("0", "10", "0") + tail, 201,
       "Runtime error 201 at 0004:00B1.\nIN.DXF:1: group code 40000 is outside -32768 to 32767\n"},
      {"FACECONV", dxf_triangle("0", "32767.5", "0") + tail, 201,
       "Vertex 1 (32767.5, 0, 0) is outside the range -32768 to 32767 of a ZM file.\n"},
      // Faces that would lose their shape get no advice where the run stops.
      {"FACECONV", dxf_triangle("0", "0.25", "0") + dxf_triangle("0", "32767.5", "0") + tail, 201,
       "Vertex 3 (32767.5, 0, 0) is outside the range -32768 to 32767 of a ZM file.\n"},
      {"FACECONV", dxf_triangle("0", "1e39", "0") + tail, 201,
       "Vertex 1 (inf, 0, 0) is outside the range -32768 to 32767 of a ZM file.\n"},
      {"TRICONV", "no mesh here\r\n", 1, "Error reading ASC file.\n"},
      {"TRICONV", asc_mesh(ASC_TRIANGLE_HEADER, {"Vertex 0:  X:0 Y:0 Z:0"}), 1,
       "Error reading ASC file.\n"},
      {"TRICONV", asc_mesh(ASC_TRIANGLE_HEADER, ASC_TRIANGLE_VERTICES), 1,
       "Error reading ASC file.\n"},
      {"TRICONV", triangle_with("Face 0: A:0 B:1 C:"), 1, "Error reading ASC file.\n"},
      {"TRICONV", asc_mesh(ASC_TRIANGLE_HEADER, {"Vertex 0:  X:1-2 Y:0 Z:0"}), 1,
       "Error reading ASC file.\n"},
      {"TRICONV", asc_mesh("Tri-mesh, Vertices:", {}), 1, "Error reading ASC file.\n"},
      {"TRICONV", triangle_with("Face 0: A:0 B:3 C:1"), 1,
       "Face 0 uses vertex 3, but the Tri-mesh has 3 vertices.\n"},
      {"TRICONV", triangle_with("Face 0: A:-1 B:0 C:1"), 1,
       "Face 0 uses vertex -1, but the Tri-mesh has 3 vertices.\n"},
      {"TRICONV", asc_mesh("Tri-mesh, Vertices: -3 Faces: 1", {}), 1,
       "The Tri-mesh has -3 vertices; a ZM file holds 0 to 32767.\n"},
      {"TRICONV", asc_mesh("Tri-mesh, Vertices: 3 Faces: 32768", {}), 1,
       "The Tri-mesh has 32768 faces; a ZM file holds 0 to 32767.\n"},
      {"TRICONV", asc_mesh("Tri-mesh, Vertices: 1 Faces: 0", {"Vertex 0:  X:0 Y:-32768.6 Z:0"}),
       201, "Vertex 0 (0, -32768.6016, 0) is outside the range -32768 to 32767 of a ZM file.\n"},
      {"TRICONV",
       asc_mesh("Tri-mesh, Vertices: 3 Faces: 1",
                {"Vertex 0:  X:0 Y:0 Z:0", "Vertex 1:  X:0.25 Y:0 Z:0",
                 "Vertex 2:  X:0 Y:40000 Z:0", "Face 0:    A:0 B:1 C:2 AB:1"}),
       201, "Vertex 2 (0, 40000, 0) is outside the range -32768 to 32767 of a ZM file.\n"},
  };
  for (const refusal_case& c : cases) {
    temp_dir dir;
    std::string input = std::string(c.program) == "FACECONV" ? "IN.DXF" : "IN.ASC";
    dir.write(input, c.input);
    process_result r = run(dir, c.program, {"in"});
    EXPECT_EQ(r.status, c.status) << c.program << ": " << c.input;
    EXPECT_EQ(r.err, c.err) << c.program << ": " << c.input;
    // Only the input may be left: a refused run must not leave an empty or partial object behind.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{input}) << c.input;
  }
}

TEST(Programs, FaceconvHoldsAtMost5001VerticesAndFaces) {
  // Each face brings three new vertices: 1667 faces make exactly 5001 of them.
  std::string distinct;
  // Quarters and halves are exact in a 32-bit float, so no two of these corners merge by accident.
  for (int i = 0; i < 1667; ++i) {
    std::string x = std::to_string(i);
    distinct += dxf_triangle(x, x + ".25", x + ".5");
  }
  // Faces over the same three corners: no new vertices.
  std::string repeated;
  for (int i = 0; i < 5001; ++i) repeated += dxf_triangle("0", "10", "0");
  struct limit_case {
    std::string faces;
    int status;
    std::string err;
  };
  // Corners a quarter unit apart fall on one point when rounded.
  const std::string flattened =
      "1667 faces lose their shape when the coordinates are rounded to whole units: scale the "
      "model up.\n";
  const std::string vertex_limit =
      "The drawing needs more than 5001 vertices, the most FACECONV holds.\n"
      "Runtime error 201 at 0004:0214.\n"
      "BIG.DXF:43361: the corner read here would be vertex 5002\n";
  // The third corner is the 5002nd vertex; the fourth fails to convert, or the text ends in it:
  // the limit is met first. A corner that fails to convert is not looked up.
  const std::string over = dxf_triangle("0", "1", "9999");
  // Serves as the marker at which the face is cut. Searching for the code together with the value
  // avoids the third corner, which has the same 9999 under code 12.
  const std::string fourth = "13\n9999\n";
  const std::string unconverted = over.substr(0, over.rfind(fourth)) + "13\nx\n";
  const limit_case cases[] = {
      {distinct, 0, flattened},
      {distinct + over, 201, vertex_limit},
      {distinct + unconverted + over.substr(over.rfind(fourth) + fourth.size()), 201, vertex_limit},
      {distinct + over.substr(0, over.rfind(fourth) + fourth.size()), 201, vertex_limit},
      {distinct + dxf_triangle("0", "1", "x"), 1, "Could not convert vertex.\n"},
      {repeated, 0, ""},
      {repeated + dxf_triangle("0", "10", "0"), 201,
       "The drawing needs more than 5001 faces, the most FACECONV holds.\n"
       "Runtime error 201 at 0004:0262.\n"
       "BIG.DXF:130051: the 3DFACE read here would be face 5002\n"},
  };
  for (const limit_case& c : cases) {
    temp_dir dir;
    dir.write("BIG.DXF", c.faces + "0\nEOF\n");
    process_result r = run(dir, "FACECONV", {"big"});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    // At exactly 5001 vertices or faces the object is still written; one more and there is no file
    // at all.
    EXPECT_EQ(dir.exists("BIG.ZM"), c.status == 0);
  }
}

TEST(Programs, NamesAreResolvedIgnoringCase) {
  temp_dir dir;
  dir.write("cube.dxf", dxf_text(make_cube()));
  dir.write("cube.zm", "old");
  process_result r = run(dir, "FACECONV", {"CUBE"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The existing cube.zm is overwritten under its own spelling. A second file CUBE.ZM beside it
  // would show up in this list.
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"cube.dxf", "cube.zm"}));
  EXPECT_EQ(dir.read("cube.zm").size(), 223u);

  // The input is found here, so the failure comes from the output directory. It has a status of
  // its own, 3, and the message shows the upper-cased name.
  process_result missing_dir = run(dir, "FACECONV", {"cube", "nodir/out"});
  EXPECT_EQ(missing_dir.status, 3);
  EXPECT_EQ(missing_dir.err,
            "Runtime error 003 at 0003:0152.\nNODIR/OUT.ZM: No such file or directory\n");
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"cube.dxf", "cube.zm"}));
}
