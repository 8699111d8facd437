// zmimport on drawings and models that nobody here made, and on the file forms they come in:
// every object is centred, welded on whole units, free of flat and doubled faces, and its
// normals follow its stored winding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "format/zm.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

using namespace zm::format;
using namespace zm::test_support;

namespace {

process_result run_in(const temp_dir& dir, std::vector<std::string> args) {
  process_options options;
  options.cwd = dir.path;
  return run_process(args, options);
}

// EXPECT and not ASSERT, which cannot be used in a function that returns a value. After a failed
// read the object comes back as the reader left it.
zm_object read_object(const temp_dir& dir, const std::string& name) {
  zm_object object;
  EXPECT_EQ(read_zm_object(bytes_of(dir.read(name)), object), zm_read_result::ok) << name;
  return object;
}

// The cross product of face f's edges from its first corner: it points along the normal of the
// stored winding and is zero when the corners lie on one line. Corners (0, 0, 0), (10, 0, 0), (0,
// 10, 0) give (0, 0, 100). Coordinates are 16-bit, so an edge can reach 65535 and a product
// outgrow 32 bits; hence the 64-bit values. f must be below face_count.
std::array<std::int64_t, 3> cross_of(const zm_object& o, std::size_t f) {
  const std::uint16_t* i = &o.face_indices[3 * f];
  std::int64_t u[3], v[3];
  for (int a = 0; a < 3; ++a) {
    u[a] = o.vertices[i[1]][a] - o.vertices[i[0]][a];
    v[a] = o.vertices[i[2]][a] - o.vertices[i[0]][a];
  }
  return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

// The vertices the faces use.
std::vector<zm_triple> face_vertices(const zm_object& o) {
  // The set gives each vertex once, however many faces share it.
  std::set<std::uint16_t> used(o.face_indices.begin(), o.face_indices.end());
  std::vector<zm_triple> out;
  for (std::uint16_t i : used) out.push_back(o.vertices[i]);
  return out;
}

// What every import must give, whatever the model.
void expect_clean(const zm_object& o) {
  // Compared exactly, so a further section fails too. ASSERT ends just this function; the caller
  // goes on.
  ASSERT_EQ(o.flags, FLAG_VERTICES | FLAG_FACES | FLAG_FACE_NORMALS);
  std::set<zm_triple> points(o.vertices.begin(), o.vertices.end());
  EXPECT_EQ(points.size(), o.vertices.size()) << "two vertices at one point";
  // The distance vertex, which no face uses, sits on one side and would upset the centring, so it
  // is left out of the measure.
  const std::vector<zm_triple> used = face_vertices(o);
  for (int a = 0; a < 3; ++a) {
    auto [low, high] =
        std::minmax_element(used.begin(), used.end(),
                            [a](const zm_triple& p, const zm_triple& q) { return p[a] < q[a]; });
    EXPECT_EQ((*low)[a] + (*high)[a], 0) << "not centred on axis " << a;
  }
  std::set<std::array<std::uint16_t, 3>> faces;
  for (std::size_t f = 0; f < o.face_count; ++f) {
    std::array<std::uint16_t, 3> key;
    std::copy_n(&o.face_indices[3 * f], 3, key.begin());
    // Sorted, 0 2 1 and 1 0 2 both become 0 1 2, so a face also counts as doubled when its copy is
    // wound the other way.
    std::sort(key.begin(), key.end());
    EXPECT_TRUE(faces.insert(key).second) << "face " << f << " doubled";
    auto c = cross_of(o, f);
    EXPECT_FALSE(c[0] == 0 && c[1] == 0 && c[2] == 0) << "face " << f << " is flat";
    const zm_triple& n = o.face_normals[f];
    // A positive dot product means that the stored normal lies less than 90 degrees from the
    // winding's; its length and exact direction are not checked.
    EXPECT_GT(c[0] * n[0] + c[1] * n[1] + c[2] * n[2], 0) << "face " << f << "'s normal";
  }
}

// Half the model's length along the axis when the vertices are centred; 0 when there are none.
int extent(const std::vector<zm_triple>& vertices, int axis) {
  int high = 0;
  for (const zm_triple& v : vertices) high = std::max(high, std::abs(int(v[axis])));
  return high;
}

// The default scale: the farthest corner 5459 from the centre, give or take the rounding, and
// the distance vertex at that radius rounded up, last, where no corner lies there on +x.
void expect_default_scale(const zm_object& o) {
  const std::vector<zm_triple> used = face_vertices(o);
  std::int64_t square = 0;
  int positive = 0;
  for (const zm_triple& v : used) {
    // The sum is 64-bit because three squares of 16-bit values can reach 3221225472, more than a
    // signed 32-bit integer holds.
    square = std::max(
        square, std::int64_t(v[0]) * v[0] + std::int64_t(v[1]) * v[1] + std::int64_t(v[2]) * v[2]);
    for (std::int16_t c : v) positive = std::max(positive, int(c));
  }
  const double radius = std::sqrt(double(square));
  EXPECT_LT(std::abs(radius - 5459), 1) << radius;
  const int rounded_up = int(std::ceil(radius));
  // No coordinate exceeds the radius, so the two are equal only when a corner lies on a positive
  // axis at exactly that distance; then no vertex is added. The cube of side 20 has its corners
  // 17.32 from the centre, and at the default scale they lie 3152 out on each axis: the radius is
  // 5459.42 and the extra vertex goes to 5460.
  if (positive == rounded_up) {
    EXPECT_EQ(o.vertices.size(), used.size());
  } else {
    EXPECT_EQ(o.vertices.size(), used.size() + 1);
    EXPECT_EQ(o.vertices.back(), (zm_triple{std::int16_t(rounded_up), 0, 0}));
  }
}

// Comment lines, a blank line and a remark after a face's indices, none of which may be taken for
// data. The corners run from 10 to 30, so centring has to move them.
const std::string CUBE_OFF_WITH_COMMENTS =
    "OFF\n# a cube of side 20 in the positive octant\n8 12 0\n"
    "10 10 10\n30 10 10\n30 30 10\n10 30 10\n# the top\n10 10 30\n30 10 30\n30 30 30\n10 30 30\n"
    "3 0 2 1\n3 0 3 2\n# the top\n3 4 5 6\n3 4 6 7\n3 0 1 5\n3 0 5 4\n\n3 1 2 6\n3 1 6 5\n"
    "3 2 3 7\n3 2 7 6\n3 3 0 4 # the last side\n3 3 4 7\n";

// The normals are all zero, so the object's have to come from the winding. Twelve VERTEX lines
// name four points, which the import must join.
std::string upper_case_stl() {
  std::string text = "SOLID CORNER\n";
  const char* faces[][3] = {{"0 0 0", "0 10 0", "10 0 0"},
                            {"0 0 0", "10 0 0", "0 0 10"},
                            {"0 0 0", "0 0 10", "0 10 0"},
                            {"10 0 0", "0 10 0", "0 0 10"}};
  for (auto& f : faces) {
    text += "FACET NORMAL 0 0 0\nOUTER LOOP\n";
    for (const char* v : f) text += std::string("VERTEX ") + v + "\n";
    text += "ENDLOOP\nENDFACET\n";
  }
  return text + "ENDSOLID CORNER\n";
}

}  // namespace

// Each model is written to a directory of its own, imported at the default scale, read back and
// held to expect_clean and expect_default_scale. Standard error must be empty, so a model that
// draws a warning fails.
TEST(RealModels, EveryImportIsCentredWeldedAndWoundAsItsNormals) {
  struct {
    const char* file;
    std::string bytes;  // empty: the fixture of that name
    std::size_t faces;
    int largest_axis;  // the model's longest axis
  } cases[] = {
      {"pinkegg-lightwave.dxf", "", 528, 2},  // an egg standing on z: z stays its long axis
      {"3dface.dxf", "", 50, 0},              // a flat drawing far from the origin
      {"cube.off", CUBE_OFF_WITH_COMMENTS, 12, 0},
      {"corner.stl", upper_case_stl(), 4, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.file);
    temp_dir dir;
    dir.write(c.file, c.bytes.empty()
                          ? read_whole(source_path(std::string("tests/convert/fixtures/") + c.file))
                          : c.bytes);
    process_result r = run_in(dir, {program_path("zmimport"), "-o", "OUT.ZM", c.file});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    zm_object o = read_object(dir, "OUT.ZM");
    expect_clean(o);
    EXPECT_EQ(o.face_count, c.faces);
    expect_default_scale(o);
    // Measured without the distance vertex, which lies on x at the radius rounded up and would
    // make x the longest axis of the egg. Equal axes pass, as in the cube.
    const std::vector<zm_triple> used = face_vertices(o);
    for (int a = 0; a < 3; ++a) EXPECT_LE(extent(used, a), extent(used, c.largest_axis)) << a;
  }
}

// One drawing goes through both FACECONV and zmimport, and the objects are compared. The box
// measures 100, 50 and 20, all different, so an axis swapped by one program shows.
TEST(RealModels, ADrawingKeepsTheAxesFaceconvGivesIt) {
  // A corner of a box, longest along x, then y, then z, drawn as four 3DFACEs.
  auto face = [](const char* a, const char* b, const char* c) {
    std::string out = "0\n3DFACE\n8\n0\n";
    // A 3DFACE has four corners; the third given twice makes a triangle.
    const char* corners[] = {a, b, c, c};
    for (int i = 0; i < 4; ++i) {
      int x, y, z;
      std::sscanf(corners[i], "%d %d %d", &x, &y, &z);
      char pairs[96];
      // Corner i has its x, y and z under the group codes 10 + i, 20 + i and 30 + i: corner 1 at 0
      // 50 0 gives 11, 0, 21, 50, 31, 0, one to a line.
      std::snprintf(pairs, sizeof pairs, "1%d\n%d\n2%d\n%d\n3%d\n%d\n", i, x, i, y, i, z);
      out += pairs;
    }
    return out;
  };
  std::string drawing = "0\nSECTION\n2\nENTITIES\n" + face("0 0 0", "0 50 0", "100 0 0") +
                        face("0 0 0", "100 0 0", "0 0 20") + face("0 0 0", "0 0 20", "0 50 0") +
                        face("100 0 0", "0 50 0", "0 0 20") + "0\nENDSEC\n0\nEOF\n";
  temp_dir dir;
  dir.write("CORNER.DXF", drawing);
  ASSERT_EQ(run_in(dir, {program_path("FACECONV"), "CORNER.DXF"}).status, 0);
  // --fit 0 and --keep-origin leave size and place as drawn; with the defaults the model would be
  // scaled and centred, and its points could not match the converted ones.
  process_result r = run_in(
      dir, {program_path("zmimport"), "--fit", "0", "--keep-origin", "-o", "IN.ZM", "CORNER.DXF"});
  ASSERT_EQ(r.status, 0) << r.err;
  zm_object converted = read_object(dir, "CORNER.ZM"), imported = read_object(dir, "IN.ZM");
  EXPECT_EQ(std::set<zm_triple>(imported.vertices.begin(), imported.vertices.end()),
            std::set<zm_triple>(converted.vertices.begin(), converted.vertices.end()));
  EXPECT_EQ(imported.face_count, converted.face_count);
}

TEST(RealModels, SaysWhatItJoinedDroppedAndLeftOut) {
  // In the first case vertex 4 at (10.2, 0.3, 0) rounds to (10, 0, 0) and joins vertex 2, so face
  // 1 4 3 doubles face 1 2 3. Vertex 5 at (5, 5, 0) lies between vertices 2 and 3, so face 2 5 3
  // is flat. One face and three vertices remain, and with (10, 0, 0) the farthest corner no
  // distance vertex is added.
  struct {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> files;
    // Both streams are compared whole. The distance vertex in them is the radius rounded up: the
    // corner (10, 10, 0) of the OFF file is 14.14 from the origin, which gives 15, and the PLY
    // triangle, centred, has its corners 5 out on two axes, 7.07 away, which gives 8.
    std::string out, err;
  } cases[] = {
      {"a corner rounds onto another; a face lies on a line, another doubles one",
       {"--fit", "0", "--keep-origin", "-o", "out.zm", "weld.obj"},
       {{"weld.obj",
         "mtllib a.mtl\nv 0 0 0\nv 10 0 0\nv 0 10 0\nv 10.2 0.3 0\nv 5 5 0\n"
         "usemtl red\nf 1 2 3\nf 1 4 3\nf 2 5 3\n"},
        {"a.mtl", "newmtl red\nKd 1 0 0\nmap_Kd red.png\n"}},
       "Read 3 faces and 5 vertices from weld.obj\n"
       "Left out 1 material and 1 texture: a ZM object holds the shape only\n"
       "Joined 1 vertex that rounds to the point of another\n"
       "Dropped 1 face whose corners lie on one line\nDropped 1 duplicate face\n"
       "Kept 1 of 3 faces and 3 vertices\nWrote out.zm\n",
       ""},
      {"an OFF file's colours of three values, and its faces' colours",
       {"--fit", "0", "--keep-origin", "-o", "out.zm", "colours.off"},
       {{"colours.off",
         "COFF\n4 2 0\n0 0 0 255 0 0\n10 0 0 0 255 0\n0 10 0 0 0 255\n10 10 0 9 9 9\n"
         "3 0 1 2 0.9 0 0\n3 1 3 2\n"}},
       "Read 2 faces and 4 vertices from colours.off\n"
       "Left out the vertex and face colours: a ZM object holds the shape only\n"
       "Kept 2 of 2 faces and 4 vertices\n"
       "Added a vertex used by no face at (15, 0, 0), so that show stands back far enough to "
       "see the whole model\nWrote out.zm\n",
       ""},
      {"a PLY file's vertices in one colour",
       {"--fit", "0", "-o", "out.zm", "blue.ply"},
       {{"blue.ply",
         "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
         "property float z\nproperty float red\nproperty float green\nproperty float blue\n"
         "element face 1\nproperty list uchar int vertex_indices\nend_header\n"
         "0 0 0 0 0 1\n10 0 0 0 0 1\n0 10 0 0 0 1\n3 0 1 2\n"}},
       "Read 1 face and 3 vertices from blue.ply\n"
       "Left out the vertex colours: a ZM object holds the shape only\n"
       "Kept 1 of 1 face and 3 vertices\n"
       "Added a vertex used by no face at (8, 0, 0), so that show stands back far enough to "
       "see the whole model\nWrote out.zm\n",
       ""},
      {"an OFF header that declares more faces than follow",
       {"in/short.off"},
       {{"in/short.off",
         "OFF\n4 5 0\n0 0 0\n10 0 0\n0 10 0\n0 0 10\n3 0 2 1\n3 0 1 3\n"
         "3 0 3 2\n3 1 2 3\n"}},
       "Read 4 faces and 4 vertices from in/short.off\nKept 4 of 4 faces and 4 vertices\n"
       "Added a vertex used by no face at (5460, 0, 0), so that show stands back far enough "
       "to see the whole model\nWrote in/SHORT.ZM\n",
       "zmimport: in/short.off: the header declares 5 faces, but only 4 could be read\n"},
      {"an ASCII PLY header that declares more faces than follow, no distance vertex asked",
       {"--no-distance-vertex", "short.ply"},
       {{"short.ply",
         "ply\nformat ascii 1.0\nelement vertex 4\nproperty float x\nproperty float y\n"
         "property float z\nelement face 5\nproperty list uchar int vertex_indices\nend_header\n"
         "0 0 0\n10 0 0\n0 10 0\n0 0 10\n3 0 2 1\n3 0 1 3\n"}},
       "Read 2 faces and 4 vertices from short.ply\nKept 2 of 2 faces and 4 vertices\n"
       "Wrote SHORT.ZM\n",
       "zmimport: short.ply: the header declares 5 faces, but only 2 could be read\n"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    temp_dir dir;
    std::filesystem::create_directory(dir.file("in"));
    for (auto& [name, text] : c.files) dir.write(name, text);
    c.args.insert(c.args.begin(), program_path("zmimport"));
    process_result r = run_in(dir, c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
}

TEST(RealModels, TheImportersOwnLinesOnlyWithVerbose) {
  // The OpenGEX parser writes to std::cerr itself on an empty structure.
  temp_dir dir;
  dir.write("camera.ogex", std::string("CameraObject {}\n"));
  dir.write("cube.off", CUBE_OFF_WITH_COMMENTS);
  process_result quiet = run_in(dir, {program_path("zmimport"), "camera.ogex"});
  EXPECT_EQ(quiet.status, 1);
  EXPECT_EQ(quiet.out, "");
  EXPECT_EQ(quiet.err, "zmimport: camera.ogex: the scene holds no meshes\n");

  process_result told = run_in(dir, {program_path("zmimport"), "--verbose", "camera.ogex"});
  EXPECT_EQ(told.status, 1);
  EXPECT_EQ(told.out, "");
  // The newline in front shows that the mark stands at the start of the parser's line, and that
  // other output comes before it.
  EXPECT_NE(told.err.find("\nimporter: nullptr returned by creating DDLNode.\n"), std::string::npos)
      << told.err;
  EXPECT_TRUE(told.err.ends_with("\nzmimport: camera.ogex: the scene holds no meshes\n"));

  // A model read: its report as without the option, every line on standard error marked.
  process_result plain = run_in(dir, {program_path("zmimport"), "-o", "A.ZM", "cube.off"});
  process_result read =
      run_in(dir, {program_path("zmimport"), "--verbose", "-o", "B.ZM", "cube.off"});
  ASSERT_EQ(read.status, 0);
  // The runs may differ in nothing but the output's name, so it is swapped in the first report
  // before the two are compared.
  EXPECT_EQ(read.out, std::string(plain.out).replace(plain.out.find("A.ZM"), 4, "B.ZM"));
  EXPECT_EQ(dir.read("A.ZM"), dir.read("B.ZM"));
  // An empty text would pass the loop below without a single check.
  EXPECT_FALSE(read.err.empty());
  // at is the start of a line; after the final newline it equals the size, which ends the loop.
  for (std::size_t at = 0; at < read.err.size(); at = read.err.find('\n', at) + 1)
    EXPECT_EQ(read.err.compare(at, 10, "importer: "), 0) << read.err.substr(at, 80);
}
