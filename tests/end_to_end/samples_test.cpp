// The sample models through both roads: the ASCII export through TRICONV, the OBJ and STL
// files through zmimport. Both must give the same object: the same vertices and the same faces
// wound the same way; only the order of the records may differ. TRICONV's normals come from the
// coordinates before rounding, zmimport's from the stored corners, so each of these follows its
// face's stored winding.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "format/zm.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

using namespace zm::format;
using namespace zm::test_support;

namespace {

using oriented_face = std::array<zm_triple, 3>;  // rotated to start at its smallest corner

std::map<oriented_face, zm_triple> faces_with_normals(const zm_object& o) {
  std::map<oriented_face, zm_triple> faces;
  for (std::size_t f = 0; f < o.face_count; ++f) {
    oriented_face face;
    for (int c = 0; c < 3; ++c) face[c] = o.vertices[o.face_indices[3 * f + c]];
    std::rotate(face.begin(), std::min_element(face.begin(), face.end()), face.end());
    faces[face] = o.face_normals[f];
  }
  return faces;
}

// The normal's product with the cross product of the face's edges: positive when the normal
// follows the winding.
std::int64_t along_winding(const oriented_face& f, const zm_triple& n) {
  std::int64_t u[3], v[3];
  for (int a = 0; a < 3; ++a) {
    u[a] = f[1][a] - f[0][a];
    v[a] = f[2][a] - f[0][a];
  }
  std::int64_t cross[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                           u[0] * v[1] - u[1] * v[0]};
  return cross[0] * n[0] + cross[1] * n[1] + cross[2] * n[2];
}

zm_object read_object(const temp_dir& dir, const std::string& name) {
  zm_object object;
  EXPECT_EQ(read_zm_object(bytes_of(dir.read(name)), object), zm_read_result::ok) << name;
  return object;
}

}  // namespace

TEST(Samples, ImportedLikeTheirAsciiExportsThroughTriconv) {
  temp_dir dir;
  process_options in_dir;
  in_dir.cwd = dir.path;
  ASSERT_EQ(run_process({program_path("zmsamples"), "-o", dir.path}).status, 0);
  for (std::string model : {"TORUS", "SPHERE", "CUBE"}) {
    SCOPED_TRACE(model);
    ASSERT_EQ(run_process({program_path("TRICONV"), model + ".ASC"}, in_dir).status, 0);
    for (std::string format : {"OBJ", "STL"}) {
      process_result r =
          run_process({program_path("zmimport"), "--fit", "0", "--no-distance-vertex", "-o",
                       "IMPORTED.ZM", model + "." + format},
                      in_dir);
      ASSERT_EQ(r.status, 0) << r.err;
      zm_object converted = read_object(dir, model + ".ZM");
      zm_object imported = read_object(dir, "IMPORTED.ZM");
      EXPECT_EQ(imported.flags, converted.flags);
      EXPECT_EQ(imported.vertices_per_face, converted.vertices_per_face);
      EXPECT_EQ(imported.vertices.size(), converted.vertices.size());
      EXPECT_EQ(std::set<zm_triple>(imported.vertices.begin(), imported.vertices.end()),
                std::set<zm_triple>(converted.vertices.begin(), converted.vertices.end()));
      EXPECT_EQ(imported.face_count, converted.face_count);
      std::map<oriented_face, zm_triple> faces = faces_with_normals(imported);
      std::map<oriented_face, zm_triple> expected = faces_with_normals(converted);
      EXPECT_TRUE(std::equal(faces.begin(), faces.end(), expected.begin(), expected.end(),
                             [](const auto& a, const auto& b) { return a.first == b.first; }));
      for (const auto& [face, normal] : faces)
        EXPECT_GT(along_winding(face, normal), 0) << face[0][0] << " " << face[0][1];
    }
  }
}
