// zmimport run as a program on small generated models.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "format/mesh.h"
#include "format/zm.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_models.h"

using namespace zm::format;
using namespace zm::tools::model_writers;
using namespace zm::test_support;

namespace {

using int_triple = std::array<int, 3>;

// The arguments are taken by value so that the program's path can go in front of them. The child
// runs inside the temporary directory, so bare file names in the arguments, and the files it
// writes by default, belong to that directory.
process_result run_import(const temp_dir& dir, std::vector<std::string> args) {
  args.insert(args.begin(), program_path("zmimport"));
  process_options options;
  options.cwd = dir.path;
  return run_process(args, options);
}

// EXPECT_EQ rather than ASSERT_EQ, since a fatal assertion can't be used in a function that
// returns a value. After a failed read the caller still gets whatever the reader left in the
// object, so further failures may follow from the first.
zm_object read_object(const temp_dir& dir, const std::string& name) {
  zm_object object;
  EXPECT_EQ(read_zm_object(bytes_of(dir.read(name)), object), zm_read_result::ok);
  return object;
}

int_triple as_ints(const std::array<float, 3>& p) { return {int(p[0]), int(p[1]), int(p[2])}; }
int_triple as_ints(const zm_triple& p) { return {p[0], p[1], p[2]}; }

// The bytes the converters' back end writes for the object's own vertices and faces.
std::vector<unsigned char> backend_bytes(const zm_object& object) {
  // Just the vertices and indices are copied from the object. The normals are computed afresh, so
  // comparing the result with the file on disk also checks the normals that the import stored.
  converter_mesh mesh;
  for (const zm_triple& v : object.vertices)
    mesh.mesh_vertices.push_back({float(v[0]), float(v[1]), float(v[2])});
  for (std::size_t f = 0; f < object.face_count; ++f) {
    const std::uint16_t* i = &object.face_indices[3 * f];
    // A converter face has four corner slots; a triangle repeats its third index in the last one,
    // and corners_per_face is set to 3 below.
    mesh.mesh_faces.push_back({i[0], i[1], i[2], i[2]});
  }
  mesh.corners_per_face = 3;
  compute_face_normals(mesh);
  return encode_object_file(mesh);
}

// The vertex used by no face that the import adds for show's distance: at the outer radius
// rounded up, on +x, where no coordinate reaches that far.
std::optional<int_triple> distance_vertex(const model_mesh& model) {
  // For the cube from -100 to 100 the largest square is 30000, its root 173.2, and the vertex goes
  // to (174, 0, 0). The sum is kept in double because squares of five-digit coordinates no longer
  // fit a float exactly.
  double square = 0;
  float positive = 0;
  for (const auto& v : model.vertices) {
    square = std::max(square, double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
    for (float c : v) positive = std::max(positive, c);
  }
  const int radius = int(std::ceil(std::sqrt(square)));
  // No vertex is needed when a corner already has the rounded radius as a coordinate, as with an
  // outermost corner at (11, 0, 0). The largest positive coordinate counts on any axis, and it
  // starts at 0, so a model with negative coordinates alone still gets a vertex.
  if (positive == float(radius)) return std::nullopt;
  return int_triple{radius, 0, 0};
}

// The text begins right after the x coordinate, so a caller writes the opening words and the
// number and then appends this.
const std::string DISTANCE_LINE =
    ", 0, 0), so that show stands back far enough to see the whole "
    "model\n";

// The imported object holds exactly the model's positions, one vertex each, and the distance
// vertex last where one is needed; every face is a
// triangle of one of the model's faces with its corners in the same turning order; the faces
// together are the model's faces triangulated; and the file is what the converters write.
void expect_imported(const zm_object& object, const std::vector<unsigned char>& file,
                     const model_mesh& model) {
  // The ASSERTs leave this helper but not the test that called it: the caller carries on with its
  // own checks. They come first because the code below steps through the indices three at a time.
  ASSERT_EQ(object.flags, 7);
  ASSERT_EQ(object.vertices_per_face, 3);
  std::set<int_triple> expected_vertices, vertices;
  for (const auto& v : model.vertices) expected_vertices.insert(as_ints(v));
  for (const zm_triple& v : object.vertices) vertices.insert(as_ints(v));
  if (auto distance = distance_vertex(model)) {
    expected_vertices.insert(*distance);
    EXPECT_EQ(as_ints(object.vertices.back()), *distance);
  }
  EXPECT_EQ(vertices, expected_vertices);
  // The sets above hide a position stored twice. Comparing the plain count with the set's size
  // brings such a duplicate to light.
  EXPECT_EQ(object.vertices.size(), expected_vertices.size());

  // Faces are looked up by position and not by vertex number, because the import may join and
  // renumber vertices. A triangle then has to be tried just against the model faces that touch its
  // first corner.
  std::map<int_triple, std::vector<std::size_t>> faces_at;  // position -> model faces
  std::size_t triangles = 0;
  for (std::size_t f = 0; f < model.faces.size(); ++f) {
    int n = model.faces[f][3] == NO_CORNER ? 3 : 4;
    // A triangle adds one and a quad two, the number of triangles it splits into.
    triangles += n - 2;
    for (int c = 0; c < n; ++c) faces_at[as_ints(model.vertices[model.faces[f][c]])].push_back(f);
  }
  ASSERT_EQ(object.face_count, triangles);
  for (std::size_t t = 0; t < object.face_count; ++t) {
    int_triple p[3];
    for (int c = 0; c < 3; ++c) p[c] = as_ints(object.vertices[object.face_indices[3 * t + c]]);
    bool found = false;
    // For a position that the model lacks, the map yields an empty list; the loop does not run and
    // the triangle is reported as not found.
    for (std::size_t f : faces_at[p[0]]) {
      const auto& face = model.faces[f];
      int n = face[3] == NO_CORNER ? 3 : 4;
      std::vector<int_triple> ring;
      for (int c = 0; c < n; ++c) ring.push_back(as_ints(model.vertices[face[c]]));
      // p[0], p[1], p[2] must come in this order going round the face.
      auto position_of = [&](const int_triple& q) {
        // Gives the corner's place in the ring, or n when the face has no such corner.
        return int(std::find(ring.begin(), ring.end(), q) - ring.begin());
      };
      // Here a is a real place, since the face was found through p[0]; b and c may be n and are
      // tested next.
      int a = position_of(p[0]), b = position_of(p[1]), c = position_of(p[2]);
      if (b == n || c == n) continue;
      // Steps are counted forward from p[0], wrapping at n. In a quad with a = 3, b = 0, c = 1 the
      // steps are 1 and 2, so the order is right; with b and c exchanged they are 2 and 1, and the
      // triangle is turned over. Either diagonal of a quad is accepted.
      if ((b - a + n) % n < (c - a + n) % n) found = true;
    }
    EXPECT_TRUE(found) << "face " << t;
  }
  // EXPECT_TRUE on the comparison reports just that the bytes differ, without listing them.
  EXPECT_TRUE(file == backend_bytes(object));
}

}  // namespace

// The ending of each name picks the encoder, and each scale option leaves the model in its own
// units, so the positions can be compared exactly. Beyond the object itself, the whole report on
// standard output is rebuilt from the model and matched word for word.
TEST(Zmimport, ModelsComeInWithTheirPositionsFacesAndNormals) {
  struct {
    const char* file;
    model_mesh model;
    std::string scale;
  } cases[] = {
      {"cube.obj", cube_model(100, false), "--fit 0"},
      {"cube.stl", cube_model(100, true), "--scale 1"},
      {"cube.ply", cube_model(7, false), "--fit 0"},
      {"torus.obj", torus_test_mesh(24, 12, 600, 250, true), "--scale 1"},
      {"torus.stl", torus_test_mesh(24, 12, 600, 250, false), "--fit 0"},
      {"torus.ply", torus_test_mesh(16, 8, 3000, 1000, false), "--fit 0"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.file);
    temp_dir dir;
    std::string name = c.file;
    if (name.ends_with(".obj")) dir.write(name, encode_obj(c.model));
    if (name.ends_with(".stl")) dir.write(name, encode_binary_stl(c.model));
    if (name.ends_with(".ply")) dir.write(name, encode_ascii_ply(c.model));
    // The option and its value are split at the space, as they must reach the program as two
    // arguments: "--fit 0" becomes "--fit" and "0".
    std::string option = c.scale.substr(0, c.scale.find(' '));
    std::string value = c.scale.substr(c.scale.find(' ') + 1);
    process_result r = run_import(dir, {option, value, name});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // With no -o the output takes the input's stem in capitals, whatever the input's ending.
    std::string zm = name.substr(0, name.find('.')) == "cube" ? "CUBE.ZM" : "TORUS.ZM";
    // The raw bytes are kept beside the parsed object, because expect_imported compares the file
    // as a whole with a fresh encoding.
    std::vector<unsigned char> file = bytes_of(dir.read(zm));
    zm_object object = read_object(dir, zm);
    expect_imported(object, file, c.model);
    std::string faces = std::to_string(object.face_count);
    std::optional<int_triple> distance = distance_vertex(c.model);
    // The report counts the vertices before the distance vertex is added, while the object holds
    // it already. The cube of 100 has 9 in the file and 8 in the report.
    std::string vertices = std::to_string(object.vertices.size() - (distance ? 1 : 0));
    std::string added = distance ? "Added a vertex used by no face at (" +
                                       std::to_string((*distance)[0]) + DISTANCE_LINE
                                 : "";
    EXPECT_EQ(r.out, "Read " + faces + " faces and " + vertices + " vertices from " + name +
                         "\nKept " + faces + " of " + faces + " faces and " + vertices +
                         " vertices\n" + added + "Wrote " + zm + "\n");
  }
}

// The path is PLY to ZM by zmimport, ZM to OBJ by zmexport, and OBJ to ZM by zmimport again. Each
// step needs the file of the one before, hence the ASSERT on each exit status.
TEST(Zmimport, ExportedObjectImportsToTheSameFile) {
  // A torus off the origin whose box is an odd number of units wide, imported in its units:
  // centred by whole units, it comes back through OBJ as the very same file.
  model_mesh torus = torus_test_mesh(20, 10, 500, 200, false);
  for (auto& v : torus.vertices) v[0] += 301;
  torus.vertices.push_back({1002, 0, 0});
  // The new face uses the vertex just added. The 20 by 10 quads split into 400 triangles, and this
  // one makes the 401 checked at the end.
  torus.faces.push_back({0, 1, std::uint32_t(torus.vertices.size() - 1), NO_CORNER});
  temp_dir dir;
  dir.write("torus.ply", encode_ascii_ply(torus));
  ASSERT_EQ(run_import(dir, {"--fit", "0", "torus.ply"}).status, 0);
  process_options in_dir;
  in_dir.cwd = dir.path;
  ASSERT_EQ(run_process({program_path("zmexport"), "TORUS.ZM"}, in_dir).status, 0);
  // Without -o this import would write TORUS.ZM again and leave nothing to compare with.
  ASSERT_EQ(run_import(dir, {"--fit", "0", "-o", "AGAIN.ZM", "TORUS.obj"}).status, 0);
  EXPECT_EQ(dir.read("AGAIN.ZM"), dir.read("TORUS.ZM"));
  EXPECT_EQ(read_object(dir, "AGAIN.ZM").face_count, 401u);
}

TEST(Zmimport, JoinsCornersAtSeamsAndDropsFacesThatRepeatAVertex) {
  // The cube from 0 to 100 as twelve triangles that share no vertex (as exported with a seam on
  // every edge), one corner written with -0, and one more face whose corners meet once joined.
  model_mesh cube = cube_model(50, true);
  // Moves the cube from -50 to 50 onto 0 to 100, so that its first corner is the origin, which the
  // text replacement below relies on.
  for (auto& v : cube.vertices)
    for (float& c : v) c += 50;
  // Each triangle gets three vertices of its own, 36 in all, and the extra face adds 3 more. The
  // report's 8 vertices therefore come from joining equal positions.
  model_mesh soup;
  for (const auto& f : cube.faces) {
    auto base = std::uint32_t(soup.vertices.size());
    for (int c = 0; c < 3; ++c) soup.vertices.push_back(cube.vertices[f[c]]);
    soup.faces.push_back({base, base + 1, base + 2, NO_CORNER});
  }
  auto base = std::uint32_t(soup.vertices.size());
  // The first two corners have different numbers but one position, so the face repeats a vertex
  // only after joining. All three positions are corners of the cube already, which keeps the
  // vertex count at 8.
  soup.vertices.insert(soup.vertices.end(), {{100, 100, 100}, {100, 100, 100}, {0, 100, 100}});
  soup.faces.push_back({base, base + 1, base + 2, NO_CORNER});
  std::string text = encode_obj(soup);
  // The replacement below overwrites exactly eight characters, so the text must really begin with
  // this line of eight.
  ASSERT_EQ(text.rfind("v 0 0 0\n", 0), 0u);
  // A negative zero equals zero as a number but differs in its text and its bits. A join that
  // compared either of those would leave a ninth vertex.
  text.replace(0, 8, "v -0 0 -0.0\n");

  temp_dir dir;
  dir.write("seams.obj", text);
  process_result r =
      run_import(dir, {"--fit", "0", "--keep-origin", "SEAMS.OBJ"});  // found ignoring case
  ASSERT_EQ(r.status, 0) << r.err;
  // The cube stays where it is, so its far corner (100, 100, 100) sets the radius: the root of
  // 30000 is 173.2, rounded up to 174.
  EXPECT_EQ(r.out,
            "Read 13 faces and 8 vertices from SEAMS.OBJ\n"
            "Dropped 1 face that repeats a vertex\n"
            "Kept 12 of 13 faces and 8 vertices\n"
            "Added a vertex used by no face at (174" +
                DISTANCE_LINE + "Wrote SEAMS.ZM\n");
  zm_object object = read_object(dir, "SEAMS.ZM");
  // The result is compared with the cube that shares its corners, not with the soup: joined and
  // rid of the extra face, the two must be the same.
  expect_imported(object, bytes_of(dir.read("SEAMS.ZM")), cube);
}

TEST(Zmimport, AppliesNodeTransformsAndMergesMeshes) {
  // One triangle used by two nodes: moved by (10, 0, 0), and mirrored in x then moved by
  // (0, 5, 0). The mirrored copy is turned back so both still face +z.
  const char* gltf = R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0,1]}],
    "nodes":[{"mesh":0,"translation":[10,0,0]},{"mesh":0,"scale":[-1,1,1],"translation":[0,5,0]}],
    "meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1}]}],
    "buffers":[{"byteLength":42,"uri":"data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAABAAIA"}],
    "bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":6}],
    "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]},
                 {"bufferView":1,"componentType":5123,"count":3,"type":"SCALAR"}]})";
  temp_dir dir;
  dir.write("two.gltf", std::string(gltf));
  process_result r = run_import(dir, {"--fit", "0", "--keep-origin", "two.gltf"});
  ASSERT_EQ(r.status, 0) << r.err;
  zm_object object = read_object(dir, "TWO.ZM");
  // The second copy's corners become (0, 5, 0), (-1, 5, 0) and (0, 6, 0) by scaling first and
  // moving after; the last two are exchanged to undo the mirroring. No distance vertex follows,
  // because the corner at (11, 0, 0) already has the outer radius as a coordinate.
  EXPECT_EQ(object.vertices,
            (std::vector<zm_triple>{
                {10, 0, 0}, {11, 0, 0}, {10, 1, 0}, {0, 5, 0}, {0, 6, 0}, {-1, 5, 0}}));
  EXPECT_EQ(object.face_indices, (std::vector<std::uint16_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(object.face_normals, (std::vector<zm_triple>{{0, 0, 256}, {0, 0, 256}}));
}

TEST(Zmimport, FitsAMetreScaleModel) {
  // The two radii are 0 because the positions are thrown away. The loops below must write 24 times
  // 12 positions in the order in which these faces number them.
  model_mesh torus = torus_test_mesh(24, 12, 0, 0, true);  // the faces; positions follow
  const double pi = std::acos(-1.0);
  torus.vertices.clear();
  for (int i = 0; i < 24; ++i) {
    for (int j = 0; j < 12; ++j) {
      double u = 2 * pi * i / 24, v = 2 * pi * j / 12, r = 0.3 + 0.1 * std::cos(v);
      torus.vertices.push_back(
          {float(r * std::cos(u)), float(r * std::sin(u)), float(0.1 * std::sin(v))});
    }
  }
  // By default the ring's corners lie 5459 from the centre, the rounded ones a little
  // farther: the distance vertex at 5460 is the largest coordinate.
  for (auto [args, largest] : {std::pair{std::vector<std::string>{}, 5460},
                               std::pair{std::vector<std::string>{"--fit", "32767"}, 32767},
                               std::pair{std::vector<std::string>{"--fit", "50"}, 50}}) {
    SCOPED_TRACE(largest);
    temp_dir dir;
    dir.write("ring.obj", encode_obj(torus));
    args.push_back("ring.obj");
    process_result r = run_import(dir, args);
    ASSERT_EQ(r.status, 0) << r.err;
    zm_object object = read_object(dir, "RING.ZM");
    int seen = 0;
    // The largest coordinate is taken over all axes and both signs, with the distance vertex
    // included. Widening to int first also keeps the absolute value of -32768 in range.
    for (const zm_triple& v : object.vertices)
      for (std::int16_t c : v) seen = std::max(seen, std::abs(int(c)));
    EXPECT_EQ(seen, largest);
    // The 24 by 12 corners are 288, and the default scale adds the distance vertex. At --fit 50
    // the outermost corner lies on +x at 50, so the coordinates already reach the radius.
    EXPECT_EQ(object.vertices.size(), largest == 5460 ? 289u : 288u);
    EXPECT_EQ(object.face_count, 576u);
  }
}

// The expected numbers are the largest coordinate times the root of 3, rounded up: 3152 gives
// 5459.4 and so 5460, 1000 gives 1733, 10 gives 18 and 1 gives 2. At 32767 the radius would be
// 56755, which a ZM file can't hold, so the vertex is left out and the report says so.
TEST(Zmimport, AddsTheDistanceVertexInEveryScaleWhereItFits) {
  // The cube from -1 to 1: its corners reach sqrt 3 times the largest coordinate.
  struct {
    std::vector<std::string> args;
    int largest;       // of the cube's corners
    int distance;      // the added vertex's x, 0 for none
    std::string line;  // the report's line about it
  } cases[] = {
      {{}, 3152, 5460, "Added a vertex used by no face at (5460" + DISTANCE_LINE},
      {{"--fit", "1000"}, 1000, 1733, "Added a vertex used by no face at (1733" + DISTANCE_LINE},
      {{"--scale", "10"}, 10, 18, "Added a vertex used by no face at (18" + DISTANCE_LINE},
      {{"--fit", "0"}, 1, 2, "Added a vertex used by no face at (2" + DISTANCE_LINE},
      {{"--fit", "32767"},
       32767,
       0,
       "Added no vertex for show's distance: the model's outer radius 56755 is beyond the "
       "32767 of a ZM file\n"},
      {{"--no-distance-vertex"}, 3152, 0, ""},
  };
  for (auto& c : cases) {
    // The label must be taken before the file name is appended below; after that the list is not
    // empty and the default case would lose its name.
    SCOPED_TRACE(c.args.empty() ? "default" : c.args[0]);
    temp_dir dir;
    dir.write("cube.obj", encode_obj(cube_model(1, false)));
    c.args.push_back("cube.obj");
    process_result r = run_import(dir, c.args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "Read 12 faces and 8 vertices from cube.obj\n"
              "Kept 12 of 12 faces and 8 vertices\n" +
                  c.line + "Wrote CUBE.ZM\n");
    zm_object object = read_object(dir, "CUBE.ZM");
    ASSERT_EQ(object.vertices.size(), c.distance ? 9u : 8u);
    // The corners keep the order of the file, so the first is the one at the lowest x, y and z,
    // and an added vertex comes after them at index 8.
    EXPECT_EQ(as_ints(object.vertices[0]), (int_triple{-c.largest, -c.largest, -c.largest}));
    if (c.distance) {
      EXPECT_EQ(as_ints(object.vertices[8]), (int_triple{c.distance, 0, 0}));
    }
  }
}

TEST(Zmimport, SimplifiesAnOverLargeModelToTheLimit) {
  // The grid has 200 times 100 vertices and as many quads, which gives the 20000 vertices and
  // 40000 faces that the report must name.
  model_mesh torus = torus_test_mesh(200, 100, 20000, 8000, false);  // 40000 faces once split
  temp_dir dir;
  dir.write("big.ply", encode_ascii_ply(torus));
  for (auto [args, limit] :
       {std::pair{std::vector<std::string>{"big.ply"}, 32767u},
        std::pair{std::vector<std::string>{"--faces", "1000", "big.ply"}, 1000u}}) {
    SCOPED_TRACE(limit);
    process_result r = run_import(dir, args);
    ASSERT_EQ(r.status, 0) << r.err;
    zm_object object = read_object(dir, "BIG.ZM");
    EXPECT_LE(object.face_count, limit);
    // The lower bound catches a simplification that goes much further than asked. In whole numbers
    // it is 29490 for 32767 and 900 for 1000.
    EXPECT_GE(object.face_count, limit * 9 / 10);
    EXPECT_LE(object.vertices.size(), 32767u);
    // Only the start of the report is compared, up to the shape error, whose value is left open.
    // One vertex is taken off because the count in the report leaves out the distance vertex.
    EXPECT_EQ(r.out.rfind("Read 40000 faces and 20000 vertices from big.ply\nKept " +
                              std::to_string(object.face_count) + " of 40000 faces and " +
                              std::to_string(object.vertices.size() - 1) +
                              " vertices (simplified, shape error ",
                          0),
              0u)
        << r.out;
    EXPECT_NE(r.out.find("Added a vertex used by no face at (5460" + DISTANCE_LINE), r.out.npos);
  }
}

// Every case must fail with its exit status, print exactly one line and leave the directory's list
// of files as it was. A file that was begun and then abandoned would show up in that list.
TEST(Zmimport, RefusesWhatItCannotImportAndWritesNothing) {
  struct {
    const char* name;
    std::string file, bytes;
    // Where the wording after the file name is left open, the text stops at the colon; the cases
    // that end in a newline pin the whole line.
    std::string err;  // the start of the one line
    int status;
  } cases[] = {
      {"missing", "none.obj", "", "zmimport: none.obj: Unable to open file", 1},
      {"empty file", "empty.obj", "", "zmimport: empty.obj: ", 1},
      {"not a model", "notes.txt", "just some words\n", "zmimport: notes.txt: ", 1},
      {"random bytes", "noise.stl", std::string(300, '\x9c'), "zmimport: noise.stl: ", 1},
      {"an empty solid", "empty.stl", "solid x\nendsolid x\n",
       "zmimport: empty.stl: the model has no triangles\n", 1},
      {"points and lines only", "lines.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nl 1 2\np 3\n",
       "zmimport: lines.obj: the file holds only points and lines, no surface\n", 1},
      {"a skeleton and its motion", "walk.bvh",
       "HIERARCHY\nROOT hips\n{\nOFFSET 0 0 0\nCHANNELS 3 Xposition Yposition Zposition\n"
       "JOINT chest\n{\nOFFSET 0 10 0\nCHANNELS 3 Zrotation Xrotation Yrotation\n"
       "End Site\n{\nOFFSET 0 10 0\n}\n}\n}\nMOTION\nFrames: 2\nFrame Time: 0.04\n"
       "0 0 0 0 0 0\n1 0 0 0 0 30\n",
       "zmimport: walk.bvh: the file holds a skeleton and its motion, no surface\n", 1},
      {"a face index out of range", "bad.ply",
       "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
       "property float z\nelement face 1\nproperty list uchar int vertex_indices\nend_header\n"
       "0 0 0\n1 0 0\n0 1 0\n3 0 1 7\n",
       "zmimport: bad.ply: face 0 of mesh 0 uses vertex 7, but the mesh has 3 vertices\n", 1},
      {"every face repeats a vertex", "flat.obj", "v 0 0 0\nv 0 0 0\nv 1 1 1\nf 1 2 3\n",
       "zmimport: flat.obj: every face repeats a vertex\n", 1},
      {"every face on one line in the file", "line.obj",
       "v 0 0 0\nv 1 2 3\nv -1 -2 -3\nv 2 4 6\nf 1 2 3\nf 1 2 4\n",
       "zmimport: line.obj: every face's corners lie on one line\n", 1},
      {"every face flattened by rounding", "thin.obj", "v 0 0 0\nv 10 0 0\nv 5 0.2 0\nf 1 2 3\n",
       "zmimport: thin.obj: no face keeps its shape in whole units; --fit or --scale makes it "
       "larger\n",
       1},
      {"too large for the format", "huge.obj", "v 0 0 0\nv 80000 0 0\nv 0 2 0\nf 1 2 3\n",
       "zmimport: huge.obj: the scaled model reaches (-40000, -1, 0), outside the range -32768 to "
       "32767 of a ZM file; --fit scales it to fit\n",
       1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    temp_dir dir;
    // The std::string makes this a comparison of text; two plain character pointers would be
    // compared by address.
    if (c.name != std::string("missing")) dir.write(c.file, c.bytes);
    std::vector<std::string> before = dir.entries();
    // With --fit 0 the file's units stand, which two cases depend on. The thin triangle is 0.2
    // high, so centred its corners lie at y -0.1 and 0.1 and both round to 0; the huge one is
    // 80000 wide and reaches -40000 once centred.
    process_result r = run_import(dir, {"--fit", "0", c.file});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(dir.entries(), before);
  }
  temp_dir dir;
  dir.write("cube.obj", encode_obj(cube_model(1, false)));
  // The output's name differs from the input's in case alone, and that must count as the same
  // file. The input is read back afterwards to show that it was not touched.
  process_result r = run_import(dir, {"-o", "CUBE.OBJ", "cube.obj"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "zmimport: CUBE.OBJ: would replace the input\n");
  EXPECT_EQ(dir.read("cube.obj"), encode_obj(cube_model(1, false)));
}

TEST(Zmimport, KeepsCornersApartWhereJoiningThemWouldOpenTheSurface) {
  // A closed tetrahedron whose apex lies one unit from the line of a base edge: at --fit 100 its
  // face rounds flat, and dropped it would leave a crack.
  temp_dir dir;
  // Centred and scaled by 0.2 for --fit 100, the apex's y goes from -499 to -99.8 and rounds to
  // -100, the same as the base edge. At --fit 251 the factor is 0.502: the apex comes to -250.5
  // short of the half and rounds to -250, while the edge is at -251.
  dir.write("sliver.obj",
            "v 0 0 0\nv 1000 0 0\nv 0 1000 0\nv 500 1 1\nf 1 3 2\nf 1 2 4\nf 2 3 4\nf 1 4 3\n");
  process_result r = run_import(dir, {"--fit", "100", "sliver.obj"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(
      r.err,
      "zmimport: sliver.obj: rounding to whole units leaves 1 face flat; joined and "
      "dropped, they would leave 3 more edges on one face only, so they are kept as read "
      "(a flat face is drawn as nothing); at --fit 251 joining would leave the surface as read\n");
  zm_object kept = read_object(dir, "SLIVER.ZM");
  EXPECT_EQ(kept.face_count, 4u);
  // Face 1 is the one from the base edge to the apex. Its rounded corners lie on one line, so it
  // has no direction and its normal is stored as zero.
  EXPECT_EQ(kept.face_normals[1], (zm_triple{0, 0, 0}));  // the flat face
  r = run_import(dir, {"--fit", "251", "sliver.obj"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Following the advice in the first message must really end the warning, with all four faces
  // still there.
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(read_object(dir, "SLIVER.ZM").face_count, 4u);
}

TEST(Zmimport, SaysWhenTheFacesAskedForLeaveNoClosedSurface) {
  temp_dir dir;
  dir.write("cube.obj", encode_obj(cube_model(50, false)));
  // A closed surface of triangles needs at least four of them, a tetrahedron, so a limit of 2
  // can't be met without opening the cube. The import obeys the limit, still succeeds, and says on
  // standard error what it cost.
  process_result r = run_import(dir, {"--faces", "2", "cube.obj"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err,
            "zmimport: cube.obj is no longer closed once simplified: 3 boundary edges (before 0), "
            "0 edges on three or more faces (before 0), 0 edges run the same way (before 0), 1 "
            "face folded over (before 0); the collapses that keep the surface reach only 4 faces "
            "and 4 vertices\n");
}
