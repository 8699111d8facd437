// Importing a model of 1,000,000 triangles (a finely divided torus, binary STL in a temporary
// file) down to the 32767 faces of a ZM file: the whole run, and each of its steps. Joining
// includes the rounding to whole units and the weld after it. The floor, in the same run: the
// two libraries alone, the importer's read of the file and the simplifier's weld and
// reduction of the same mesh.
#include <assimp/scene.h>
#include <benchmark/benchmark.h>
#include <meshoptimizer.h>
#include <assimp/Importer.hpp>

#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/console.h"
#include "common/files.h"
#include "format/mesh.h"
#include "tools/model_writers/model_writers.h"
#include "tools/zmimport/import_model.h"
#include "tools/zmimport/scale_mesh.h"
#include "tools/zmimport/scene_reader.h"
#include "tools/zmimport/simplify_mesh.h"
#include "tools/zmimport/vertex_merge.h"
#include "tools/zmimport/weld_mesh.h"

using namespace zm::common;
using namespace zm::format;
using namespace zm::tools::model_writers;
using namespace zm::tools::zmimport;

namespace {

constexpr std::uint32_t RINGS = 1000, SIDES = 500;  // 2 x 1000 x 500 triangles

// A tube of radius 1 around a circle of radius 2, stored ring by ring: vertex (i, j) sits at i *
// SIDES + j, giving 500,000 vertices and as many four-cornered faces.
model_mesh fine_torus() {
  model_mesh m;
  const double pi = std::acos(-1.0);
  for (std::uint32_t i = 0; i < RINGS; ++i) {
    for (std::uint32_t j = 0; j < SIDES; ++j) {
      double u = 2 * pi * i / RINGS, v = 2 * pi * j / SIDES, r = 2.0 + std::cos(v);
      m.vertices.push_back({float(r * std::cos(u)), float(r * std::sin(u)), float(std::sin(v))});
    }
  }
  // Both indices wrap, so the last ring and side join the first without duplicate vertices:
  // at(1000, 0) is 0 and at(999, 500) is 499500.
  auto at = [](std::uint32_t i, std::uint32_t j) { return (i % RINGS) * SIDES + j % SIDES; };
  for (std::uint32_t i = 0; i < RINGS; ++i) {
    for (std::uint32_t j = 0; j < SIDES; ++j)
      m.faces.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
  }
  return m;
}

// The model file, written once and removed at exit.
struct model_file {
  std::string dir, path;
  model_file() {
    // A writable array, because mkdtemp replaces the X's in place.
    char pattern[] = "/tmp/import_bench.XXXXXX";
    dir = mkdtemp(pattern);
    path = dir + "/torus.stl";
    if (write_file_atomically(path, encode_binary_stl(fine_torus())) != 0) std::abort();
  }
  // rmdir removes only an empty folder, so the files go first. TORUS.ZM exists only if a benchmark
  // wrote it; otherwise its removal just fails and is ignored.
  ~model_file() {
    std::remove(path.c_str());
    std::remove((dir + "/TORUS.ZM").c_str());
    rmdir(dir.c_str());
  }
};

// The static is built at the first call, torus and file included. Benchmarks therefore call this,
// directly or through read_model, before their loops, to keep that cost out of the timing.
const model_file& model() {
  static model_file file;
  return file;
}

triangle_mesh read_model() {
  triangle_mesh mesh;
  scene_notes notes;
  std::string problem;
  if (!read_scene(model().path, mesh, notes, problem)) std::abort();
  return mesh;
}

// Prepares the input of the later steps by the same sequence that BM_ScaleAndJoin times, except
// that positions are compacted here whether or not triangles were dropped. Keep the two in step,
// or BM_Simplify and BM_NormalsAndWrite will work on a different mesh from the one joining
// produces.
triangle_mesh joined_model() {
  triangle_mesh mesh = read_model();
  std::string problem;
  scale_mesh(mesh, scale_choice{}, problem);
  merge_equal_positions(mesh);
  drop_repeating_triangles(mesh);
  compact_positions(mesh);
  round_positions(mesh);
  weld_rounded_mesh(mesh);
  return mesh;
}

void BM_WholeImport(benchmark::State& state) {
  model();
  console_open(console_mode::capture);
  import_options options;
  options.input_name = model().path;
  // Every iteration writes this same path, inside the temporary folder, where ~model_file removes
  // it.
  options.output_name = options.output_typed = model().dir + "/TORUS.ZM";
  for (auto _ : state) import_model(options);
  state.counters["faces_in"] = 2.0 * RINGS * SIDES;
}

void BM_ReadScene(benchmark::State& state) {
  model();
  for (auto _ : state) benchmark::DoNotOptimize(read_model());
}

void BM_ScaleAndJoin(benchmark::State& state) {
  const triangle_mesh read = read_model();
  std::size_t vertices = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The steps change the mesh in place, so each iteration needs a fresh copy of the corners as
    // read; the copy is made with the timer paused.
    triangle_mesh mesh = read;
    state.ResumeTiming();
    std::string problem;
    scale_mesh(mesh, scale_choice{}, problem);
    merge_equal_positions(mesh);
    // Compaction is timed only when triangles were dropped.
    if (drop_repeating_triangles(mesh) > 0) compact_positions(mesh);
    round_positions(mesh);
    weld_rounded_mesh(mesh);
    vertices = mesh.positions.size();
  }
  state.counters["vertices"] = double(vertices);
}

void BM_Simplify(benchmark::State& state) {
  const triangle_mesh joined = joined_model();
  std::size_t faces = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // simplify_mesh reduces its argument in place, so without this copy the second iteration would
    // start from an already reduced mesh.
    triangle_mesh mesh = joined;
    state.ResumeTiming();
    simplify_mesh(mesh, 32767, 32767);
    faces = mesh.triangles.size();
  }
  state.counters["faces_out"] = double(faces);
}

// Joining and simplifying run once, before the loop; only the normals and the file writing are
// timed.
void BM_NormalsAndWrite(benchmark::State& state) {
  triangle_mesh mesh = joined_model();
  simplify_mesh(mesh, 32767, 32767);
  converter_mesh out;
  out.mesh_vertices.assign(mesh.positions.begin(), mesh.positions.end());
  for (const triangle& t : mesh.triangles) {
    // The narrowing to 16 bits relies on the simplification above, asked for at most 32767:
    // indices of the unreduced mesh could pass 65535 and would wrap.
    auto a = std::uint16_t(t[0]), b = std::uint16_t(t[1]), c = std::uint16_t(t[2]);
    // Faces have four corners here, so a triangle repeats its last one.
    out.mesh_faces.push_back({a, b, c, c});
  }
  for (auto _ : state) {
    compute_face_normals(out);
    write_object_file(out, model().dir + "/TORUS.ZM");
  }
}

// The floor of a whole import: the importer's read, the library weld of the corners and the
// library simplification to the same face count.
void BM_FloorReadAndSimplify(benchmark::State& state) {
  model();
  std::size_t faces = 0;
  for (auto _ : state) {
    Assimp::Importer importer;
    // With no post-processing flags the importer does not join vertices, so the corners arrive
    // separately, three to a triangle, as STL stores them.
    const aiScene* scene = importer.ReadFile(model().path, 0);
    if (scene == nullptr || scene->mNumMeshes != 1) std::abort();
    const aiMesh& read = *scene->mMeshes[0];
    std::vector<unsigned> remap(read.mNumVertices);
    // The null index buffer tells the library that the input is unindexed: the corners are taken
    // in order, and the count passed is that of vertices. The result is the number of distinct
    // positions, which sizes the buffer below.
    const std::size_t vertices =
        meshopt_generateVertexRemap(remap.data(), nullptr, read.mNumVertices, read.mVertices,
                                    read.mNumVertices, sizeof(aiVector3D));
    std::vector<float> positions(3 * vertices);
    meshopt_remapVertexBuffer(positions.data(), read.mVertices, read.mNumVertices,
                              sizeof(aiVector3D), remap.data());
    // Corner n of the unindexed input is vertex n, so the remap table serves directly as the index
    // buffer. The output needs room for the full input count, as the simplifier may use it all
    // before reducing.
    std::vector<unsigned> indices(remap), kept(indices.size());
    // The target is in indices, 32767 * 3 = 98301, and so is the result, hence the division by 3.
    // The error limit of 1.0 is relative to the mesh's size, loose enough to let the count decide.
    faces = meshopt_simplify(kept.data(), indices.data(), indices.size(), positions.data(),
                             vertices, 3 * sizeof(float), 32767 * 3, 1.0f) /
            3;
  }
  state.counters["faces_out"] = double(faces);
}

// The floor of joining: the library weld of the corners as read.
void BM_FloorWeld(benchmark::State& state) {
  // Read once, outside the loop; the weld only fills remap and leaves these positions unchanged,
  // so no copy per iteration is needed.
  const triangle_mesh read = read_model();
  std::vector<unsigned> remap(read.positions.size());
  std::size_t vertices = 0;
  for (auto _ : state)
    vertices =
        meshopt_generateVertexRemap(remap.data(), nullptr, read.positions.size(),
                                    read.positions.data(), read.positions.size(), sizeof(position));
  state.counters["vertices"] = double(vertices);
}

// The largest polygon read within the budget of corners (20000, squared 400000000): a star,
// so that the importer's cutting has no convex shortcut.
void BM_ReadLargestPolygon(benchmark::State& state) {
  constexpr int CORNERS = 20000;
  const double pi = std::acos(-1.0);
  std::string text, face = "f";
  for (int i = 0; i < CORNERS; ++i) {
    // Radii alternate between 100 and 60, so every second corner points inward and the outline is
    // concave all the way round.
    double r = i % 2 == 0 ? 100.0 : 60.0, a = 2 * pi * i / CORNERS;
    text += "v " + std::to_string(r * std::cos(a));
    text += ' ';
    text += std::to_string(r * std::sin(a));
    text += " 0\n";
    face += ' ';
    // OBJ counts vertices from 1, so corner i refers to vertex i + 1.
    face += std::to_string(i + 1);
  }
  std::string path = model().dir + "/star.obj";
  text += face + '\n';
  if (write_file_atomically(path, text.data(), text.size()) != 0) std::abort();
  triangle_mesh mesh;
  scene_notes notes;
  std::string problem;
  for (auto _ : state)
    if (!read_scene(path, mesh, notes, problem)) std::abort();
  // The file must go here: ~model_file does not know of it, and its rmdir would fail on a folder
  // that still held it.
  std::remove(path.c_str());
  state.counters["triangles"] = double(mesh.triangles.size());
}

}  // namespace

BENCHMARK(BM_WholeImport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorReadAndSimplify)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorWeld)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadScene)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLargestPolygon)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaleAndJoin)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Simplify)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormalsAndWrite)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
