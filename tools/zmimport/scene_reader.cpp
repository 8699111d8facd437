#include "tools/zmimport/scene_reader.h"

#include <assimp/config.h>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <assimp/DefaultLogger.hpp>
#include <assimp/Importer.hpp>
#include <assimp/LogStream.hpp>
#include <assimp/ProgressHandler.hpp>

#include <cctype>
#include <exception>
#include <iostream>
#include <limits>
#include <new>
#include <set>
#include <utility>

#include "common/files.h"
#include "tools/zmimport/declared_counts.h"
#include "tools/zmimport/model_text.h"
#include "tools/zmimport/opened_file_io.h"

namespace zm::tools::zmimport {

using namespace zm::common;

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

// Hands the importer's estimates on; the importer owns and deletes it.
class progress_relay : public Assimp::ProgressHandler {
 public:
  progress_relay(read_progress report, void* context) : report_(report), context_(context) {}
  bool Update(float fraction) override {
    if (fraction >= 0) report_(fraction > 1 ? 1.0f : fraction, context_);
    return true;
  }

 private:
  read_progress report_;
  void* context_;
};

bool is_drawing(const aiScene& scene) {
  return scene.mRootNode != nullptr && std::string(scene.mRootNode->mName.C_Str()) == "<DXF_ROOT>";
}

// Hands each line written to it on to the log, or drops it.
class line_relay : public std::streambuf {
 public:
  line_relay(importer_log log, void* context) : log_(log), context_(context) {}
  void end_line() {
    if (!line_.empty() && log_ != nullptr) log_(line_, context_);
    line_.clear();
  }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (traits_type::to_char_type(c) == '\n')
      end_line();
    else
      line_ += traits_type::to_char_type(c);
    return c;
  }

 private:
  importer_log log_;
  void* context_;
  std::string line_;
};

// Some of the importer's parsers write to std::cout and std::cerr themselves; for one read
// those streams go to a relay, and come back on every way out. zmimport's own lines are written
// to the file descriptors, not through these streams.
class streams_to_relay {
 public:
  explicit streams_to_relay(line_relay& relay)
      : relay_(relay),
        out_(std::cout.rdbuf(&relay)),
        err_(std::cerr.rdbuf(&relay)),
        log_(std::clog.rdbuf(&relay)) {}
  streams_to_relay(const streams_to_relay&) = delete;
  streams_to_relay& operator=(const streams_to_relay&) = delete;
  ~streams_to_relay() {
    std::cout.rdbuf(out_);
    std::cerr.rdbuf(err_);
    std::clog.rdbuf(log_);
    relay_.end_line();
  }

 private:
  line_relay& relay_;
  std::streambuf *out_, *err_, *log_;
};

// The importer's log, to the relay; the logger deletes it.
class log_relay : public Assimp::LogStream {
 public:
  explicit log_relay(line_relay& relay) : relay_(relay) {}
  void write(const char* message) override {
    for (const char* c = message; *c != '\0'; ++c) relay_.sputc(*c);
    relay_.end_line();
  }

 private:
  line_relay& relay_;
};

// The importer logs nothing unless a logger is made; one is made for a read whose log is kept.
class importer_logger {
 public:
  explicit importer_logger(line_relay& relay, bool kept) : kept_(kept) {
    if (!kept_) return;
    Assimp::DefaultLogger::create("", Assimp::Logger::NORMAL, 0);
    Assimp::DefaultLogger::get()->attachStream(
        new log_relay(relay), Assimp::Logger::Info | Assimp::Logger::Warn | Assimp::Logger::Err);
  }
  importer_logger(const importer_logger&) = delete;
  importer_logger& operator=(const importer_logger&) = delete;
  ~importer_logger() {
    if (kept_) Assimp::DefaultLogger::kill();
  }

 private:
  bool kept_;
};

// True when every vertex has the first one's colour: a plain colour, as the drawing reader gives
// each entity its layer's, carries no more than a material would.
bool one_colour(const aiMesh& mesh) {
  for (unsigned v = 1; v < mesh.mNumVertices; ++v)
    if (!(mesh.mColors[0][v] == mesh.mColors[0][0])) return false;
  return true;
}

// The faces (polygons, lines and points) of each mesh, counted once a mesh, and what the
// scene holds beyond shapes.
void take_notes(const aiScene& scene, scene_notes& notes) {
  for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
    const aiMesh* mesh = scene.mMeshes[m];
    if (mesh == nullptr) continue;
    notes.faces_read += mesh->mNumFaces;
    if (mesh->HasVertexColors(0) && !(is_drawing(scene) && one_colour(*mesh)))
      notes.vertex_colours = true;
  }
  std::set<std::string> textures;
  for (unsigned i = 0; i < scene.mNumMaterials; ++i) {
    const aiMaterial* material = scene.mMaterials[i];
    if (material == nullptr) continue;
    // Readers that find no material make one of their own, nameless or under the default name.
    aiString name;
    if (material->Get(AI_MATKEY_NAME, name) == AI_SUCCESS && name.length > 0 &&
        std::string(name.C_Str()) != AI_DEFAULT_MATERIAL_NAME)
      ++notes.materials;
    for (int type = aiTextureType_NONE; type <= AI_TEXTURE_TYPE_MAX; ++type) {
      auto kind = static_cast<aiTextureType>(type);
      for (unsigned t = 0; t < material->GetTextureCount(kind); ++t) {
        aiString file;
        if (material->GetTexture(kind, t, &file) == AI_SUCCESS) textures.insert(file.C_Str());
      }
    }
  }
  notes.textures = std::max<std::size_t>(textures.size(), scene.mNumTextures);
}

// The importer cuts each polygon into triangles in a time that grows with the square of its
// corners (a second for some 20000). Faces of up to SMALL_POLYGON corners take a time in
// proportion to the file; the squares of the larger ones' counts are held to TRIANGULATION_WORK.
constexpr unsigned SMALL_POLYGON = 64;
constexpr unsigned long long TRIANGULATION_WORK = 400'000'000;

bool triangulates_in_time(const aiScene& scene, std::string& problem) {
  unsigned long long work = 0;
  unsigned largest = 0, largest_face = 0, largest_mesh = 0;
  for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
    const aiMesh* mesh = scene.mMeshes[m];
    if (mesh == nullptr || mesh->mFaces == nullptr) continue;
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
      unsigned corners = mesh->mFaces[f].mNumIndices;
      if (corners <= SMALL_POLYGON) continue;
      work += std::uint64_t{corners} * corners;
      if (corners > largest) largest = corners, largest_face = f, largest_mesh = m;
    }
  }
  if (work <= TRIANGULATION_WORK) return true;
  problem = "the faces of more than " + std::to_string(SMALL_POLYGON) +
            " corners are too large to cut into triangles in time: their corner counts squared add "
            "up to " +
            std::to_string(work) + ", more than " + std::to_string(TRIANGULATION_WORK) + " (face " +
            std::to_string(largest_face) + " of mesh " + std::to_string(largest_mesh) + " has " +
            std::to_string(largest) + " corners)";
  return false;
}

bool named_stl(const std::string& path) {
  if (path.size() < 4) return false;
  std::string end = path.substr(path.size() - 4);
  for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return end == ".stl";
}

// The drawing formats keep z up where the importer turns its scene to y up; the tool set's
// DXF converter keeps the drawing's axes, and so does this reader.
aiMatrix4x4 root_transform(const aiNode& root) {
  if (std::string(root.mName.C_Str()) == "<DXF_ROOT>") return aiMatrix4x4{};
  return root.mTransformation;
}

// The name's extension in lower case, for the importer reading from memory ("obj").
std::string extension_hint(const std::string& path) {
  const std::size_t dot = path.find_last_of("./");
  if (dot == std::string::npos || path[dot] != '.') return {};
  std::string hint = path.substr(dot + 1);
  for (char& c : hint) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return hint;
}

// Lends the importer an IO system for one read. Given nullptr, the importer hands its own back
// without deleting it and takes up a default one.
class lent_io {
 public:
  lent_io(Assimp::Importer& importer, Assimp::IOSystem& io) : importer_(importer) {
    importer_.SetIOHandler(&io);
  }
  lent_io(const lent_io&) = delete;
  lent_io& operator=(const lent_io&) = delete;
  ~lent_io() { importer_.SetIOHandler(nullptr); }

 private:
  Assimp::Importer& importer_;
};

// Reads the file, an OFF or ASCII STL text prepared in memory first (model_text.h). The file is
// opened once: the importer reads a pipe or a device from memory, and a file through this
// opening (opened_file_io.h).
const aiScene* read_with_importer(Assimp::Importer& importer, const std::string& path,
                                  scene_notes& notes, std::string& problem) {
  constexpr std::size_t LOOK = 1 << 16;
  int error = 0;
  input_file file = open_input(path, error);
  std::vector<unsigned char> bytes;
  bool whole = false;  // the whole file was read into bytes, or as much as could be
  auto read_whole = [&] {
    whole = true;
    return file.read_all(bytes) == 0;
  };
  const bool stream = file.is_open() && file.size() < 0;
  auto read_as_it_is = [&]() -> const aiScene* {
    if (!file.is_open()) return importer.ReadFile(path, 0);
    if (!stream) {
      opened_file_io io(path, file);
      lent_io lent(importer, io);
      return importer.ReadFile(path, 0);
    }
    if (!whole) read_whole();
    return importer.ReadFileFromMemory(bytes.data(), bytes.size(), 0, extension_hint(path).c_str());
  };
  if (!file.is_open() || file.first_bytes(LOOK, bytes) != 0) return read_as_it_is();
  auto text_of = [](const std::vector<unsigned char>& b) {
    return std::string_view(reinterpret_cast<const char*>(b.data()), b.size());
  };
  if (long long size = file.size(); size >= 0) {
    auto whole = static_cast<std::size_t>(size);
    if (auto refusal = declared_counts_problem(model_text_kind_of(text_of(bytes), whole),
                                               named_stl(path), text_of(bytes), whole)) {
      problem = *refusal;
      return nullptr;
    }
  }
  // Until the whole file is read its size is unknown, so a candidate STL counts as text.
  model_text_kind kind =
      model_text_kind_of(text_of(bytes), bytes.size() < LOOK ? bytes.size() : SIZE_MAX);
  if (kind == model_text_kind::ply) {
    notes.declared_faces = declared_face_count(kind, text_of(bytes));
    model_colours colours = ply_colours(text_of(bytes));
    notes.vertex_colours = colours.vertices;
    notes.face_colours = colours.faces;
    // An ASCII file whose face lines fall short is read from memory with its count lowered.
    if (!notes.declared_faces || text_of(bytes).find("format ascii") == std::string_view::npos ||
        !read_whole())
      return read_as_it_is();
    std::string text(text_of(bytes));
    if (!limit_ascii_ply_faces_to_lines(text)) return read_as_it_is();
    return importer.ReadFileFromMemory(text.data(), text.size(), 0, model_text_hint(kind));
  }
  if (kind != model_text_kind::off && kind != model_text_kind::ascii_stl) return read_as_it_is();
  if (!read_whole()) return read_as_it_is();
  kind = model_text_kind_of(text_of(bytes), bytes.size());
  if (kind != model_text_kind::off && kind != model_text_kind::ascii_stl) return read_as_it_is();
  std::string text = prepared_model_text(kind, text_of(bytes));
  if (kind == model_text_kind::off) {
    model_colours colours = drop_off_colours(text);
    notes.vertex_colours = colours.vertices;
    notes.face_colours = colours.faces;
    notes.declared_faces = declared_face_count(kind, text);
    limit_off_faces_to_lines(text);
  }
  if (text.empty()) {
    problem = "the file holds no model";
    return nullptr;
  }
  return importer.ReadFileFromMemory(text.data(), text.size(), 0, model_text_hint(kind));
}

}  // namespace

bool read_scene(const std::string& path, triangle_mesh& mesh, scene_notes& notes,
                std::string& problem, read_progress progress, void* context, importer_log log) {
  mesh = triangle_mesh{};
  notes = scene_notes{};
  line_relay relay(log, context);
  streams_to_relay streams(relay);
  importer_logger logger(relay, log != nullptr);
  Assimp::Importer importer;
  // A file of bones and motion only would otherwise come in as a stick figure of the bones.
  importer.SetPropertyBool(AI_CONFIG_IMPORT_NO_SKELETON_MESHES, true);
  if (progress != nullptr) importer.SetProgressHandler(new progress_relay(progress, context));
  const aiScene* scene = read_with_importer(importer, path, notes, problem);
  if (scene == nullptr && !problem.empty()) return false;
  if (scene != nullptr) {
    take_notes(*scene, notes);
    if (!triangulates_in_time(*scene, problem)) return false;
    // Triangulation only: vertices are joined later, exactly, on the placed coordinates.
    scene = importer.ApplyPostProcessing(aiProcess_Triangulate);
  }
  if (scene == nullptr && importer.GetException()) {
    // The importer keeps what it caught; an allocation too large to make is said as such.
    try {
      std::rethrow_exception(importer.GetException());
    } catch (const std::bad_alloc&) {
      problem = "out of memory (the importer could not make room for what the file declares)";
      return false;
    } catch (...) {
    }
  }
  if (scene == nullptr) {
    problem = importer.GetErrorString();
    if (problem.empty()) problem = "the importer gave no reason";
    return false;
  }
  if (scene->mRootNode == nullptr || scene->mNumMeshes == 0) {
    problem = scene->mNumAnimations > 0 ? "the file holds a skeleton and its motion, no surface"
                                        : "the scene holds no meshes";
    return false;
  }
  // The node tree is walked with a stack of its own, so a deep tree cannot exhaust the call
  // stack.
  std::vector<std::pair<const aiNode*, affine>> pending{
      {scene->mRootNode, from_matrix(root_transform(*scene->mRootNode))}};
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

}  // namespace zm::tools::zmimport
