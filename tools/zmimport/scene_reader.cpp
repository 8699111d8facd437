#include "tools/zmimport/scene_reader.h"

#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <assimp/Importer.hpp>

#include <limits>
#include <utility>

namespace {

// An affine transform in double precision: the upper three rows of a 4 x 4 matrix that maps
// column vectors (x' = m[0][0] x + m[0][1] y + m[0][2] z + m[0][3]).
struct affine {
  double m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
};

affine from_matrix(const aiMatrix4x4& a) {
  affine t;
  for (unsigned r = 0; r < 3; ++r)
    for (unsigned c = 0; c < 4; ++c) t.m[r][c] = a[r][c];
  return t;
}

affine compose(const affine& parent, const affine& child) {
  affine t;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) {
      double sum = c == 3 ? parent.m[r][3] : 0.0;
      for (int k = 0; k < 3; ++k) sum += parent.m[r][k] * child.m[k][c];
      t.m[r][c] = sum;
    }
  }
  return t;
}

// A transform with a negative determinant mirrors the mesh; its triangles are then reversed so
// that they keep facing the way they faced in the file.
bool mirrors(const affine& t) {
  const auto& m = t.m;
  double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
               m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  return det < 0;
}

position apply(const affine& t, const aiVector3D& v) {
  position p;
  for (int r = 0; r < 3; ++r)
    p[r] = static_cast<float>(t.m[r][0] * v.x + t.m[r][1] * v.y + t.m[r][2] * v.z + t.m[r][3]);
  return p;
}

bool append_mesh(const aiMesh& source, unsigned number, const affine& t, triangle_mesh& mesh,
                 std::string& problem) {
  constexpr std::size_t LIMIT = std::numeric_limits<std::uint32_t>::max();
  std::size_t base = mesh.positions.size();
  if ((source.mNumVertices > 0 && source.mVertices == nullptr) ||
      (source.mNumFaces > 0 && source.mFaces == nullptr)) {
    problem = "mesh " + std::to_string(number) + " is incomplete";
    return false;
  }
  if (source.mNumVertices > LIMIT - base) {
    problem = "the model has more than 4294967295 vertices";
    return false;
  }
  for (unsigned i = 0; i < source.mNumVertices; ++i)
    mesh.positions.push_back(apply(t, source.mVertices[i]));
  bool reverse = mirrors(t);
  for (unsigned f = 0; f < source.mNumFaces; ++f) {
    const aiFace& face = source.mFaces[f];
    if (face.mNumIndices != 3 || face.mIndices == nullptr) continue;  // a point or a line
    triangle tri;
    for (int c = 0; c < 3; ++c) {
      unsigned index = face.mIndices[c];
      if (index >= source.mNumVertices) {
        problem = "face " + std::to_string(f) + " of mesh " + std::to_string(number) +
                  " uses vertex " + std::to_string(index) + ", but the mesh has " +
                  std::to_string(source.mNumVertices) + " vertices";
        return false;
      }
      tri[c] = static_cast<std::uint32_t>(base + index);
    }
    if (reverse) std::swap(tri[1], tri[2]);
    mesh.triangles.push_back(tri);
  }
  return true;
}

}  // namespace

bool read_scene(const std::string& path, triangle_mesh& mesh, std::string& problem) {
  mesh = triangle_mesh{};
  Assimp::Importer importer;  // no logger is attached, so the importer prints nothing
  // Triangulation only: vertices are joined later, exactly, on the scaled coordinates.
  const aiScene* scene = importer.ReadFile(path, aiProcess_Triangulate);
  if (scene == nullptr) {
    problem = importer.GetErrorString();
    if (problem.empty()) problem = "the importer gave no reason";
    return false;
  }
  if (scene->mRootNode == nullptr || scene->mNumMeshes == 0) {
    problem = "the scene holds no meshes";
    return false;
  }
  // The node tree is walked with a stack of its own, so a deep tree cannot exhaust the call
  // stack.
  std::vector<std::pair<const aiNode*, affine>> pending{
      {scene->mRootNode, from_matrix(scene->mRootNode->mTransformation)}};
  while (!pending.empty()) {
    auto [node, transform] = pending.back();
    pending.pop_back();
    for (unsigned i = 0; i < node->mNumMeshes; ++i) {
      unsigned m = node->mMeshes[i];
      if (m >= scene->mNumMeshes || scene->mMeshes[m] == nullptr) {
        problem = "a node refers to a mesh the scene does not have";
        return false;
      }
      if (!append_mesh(*scene->mMeshes[m], m, transform, mesh, problem)) return false;
    }
    // Children go on the stack last first, so they are taken in their stored order.
    for (unsigned c = node->mNumChildren; c-- > 0;) {
      const aiNode* child = node->mChildren[c];
      if (child != nullptr)
        pending.emplace_back(child, compose(transform, from_matrix(child->mTransformation)));
    }
  }
  return true;
}
