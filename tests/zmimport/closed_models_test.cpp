// Real models that rounding or simplification used to open (corpus/README.md), imported with
// the defaults and checked as a user checks them: zminfo --json, then WFIX, then zminfo again.
#include <gtest/gtest.h>

#include <zlib.h>

#include <nlohmann/json.hpp>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

using namespace zm::test_support;

namespace {

// The edges of every part, summed.
struct edge_counts {
  long boundary = 0, crowded = 0, same_way = 0;
};

process_result run_in(const temp_dir& dir, const std::string& program,
                      std::vector<std::string> args) {
  args.insert(args.begin(), program_path(program));
  process_options options;
  options.cwd = dir.path;
  options.timeout_seconds = 600;
  return run_process(args, options);
}

// The model, uncompressed into dir under its own name.
void unpack(const temp_dir& dir, const std::string& name) {
  gzFile in = gzopen(source_path("tests/zmimport/corpus/" + name + ".gz").c_str(), "rb");
  ASSERT_NE(in, nullptr);
  std::string bytes;
  char buffer[1 << 16];
  int got;
  while ((got = gzread(in, buffer, sizeof buffer)) > 0) bytes.append(buffer, std::size_t(got));
  EXPECT_EQ(got, 0);
  gzclose(in);
  dir.write(name, bytes);
}

nlohmann::json info_of(const temp_dir& dir, const std::string& object) {
  process_result r = run_in(dir, "zminfo", {"--json", object});
  EXPECT_EQ(r.status, 0) << r.err;
  return nlohmann::json::parse(r.out)[0];
}

edge_counts counts_of(const nlohmann::json& info) {
  edge_counts c;
  for (const auto& part : info["parts"]) {
    c.boundary += part["boundary_edges"].get<long>();
    c.crowded += part["edges_on_three_or_more_faces"].get<long>();
    c.same_way += part["edges_run_the_same_way"].get<long>();
  }
  return c;
}

}  // namespace

long flat_faces_of(const nlohmann::json& info) {
  long flat = 0;
  for (const auto& part : info["parts"]) flat += part["flat_faces"].get<long>();
  return flat;
}

TEST(ClosedModels, KeepTheSurfaceTheyHadAndWindOutwardAfterWfix) {
  struct {
    const char* file;
    const char* object;
    const char* warning;  // how standard error starts; empty: nothing said
    edge_counts as_read;  // the model read, its equal corners joined
    bool one_part;        // so that WFIX, which starts from one face, reaches it all
  } cases[] = {
      {"camel.off", "CAMEL.ZM", "", {}, true},
      {"dino.off", "DINO.ZM", "", {}, true},
      {"mpi_triang.off", "MPI_TRIANG.ZM", "", {}, true},
      {"refined_elephant.off", "REFINED_ELEPHANT.ZM", "", {}, true},
      {"SphereWithLightUvScaling4X.ac", "SPHEREWITHLIGHTUVSCALING4X.ZM", "", {}, true},
      {"ManyEarthsNotJustOne.nff", "MANYEARTHSNOTJUSTONE.ZM", "", {}, false},
      // A face rounds flat; dropped, it would leave a crack.
      {"triceratops.off",
       "TRICERATOPS.ZM",
       "zmimport: triceratops.off: rounding to whole units leaves 1 face flat; joined and "
       "dropped, they would leave 3 more edges on one face only, so they are kept as read",
       {},
       true},
      // Seams of corners a hair apart, which every scale joins into crowded edges.
      {"Wuson.off",
       "WUSON.ZM",
       "zmimport: Wuson.off: rounding to whole units puts ",
       {412, 0, 0},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    temp_dir dir;
    unpack(dir, c.file);
    process_result r = run_in(dir, "zmimport", {c.file});
    ASSERT_EQ(r.status, 0) << r.err;
    if (*c.warning == 0) {
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_EQ(r.err.rfind(c.warning, 0), 0u) << r.err;
    }
    edge_counts out = counts_of(info_of(dir, c.object));
    EXPECT_LE(out.boundary, c.as_read.boundary);
    EXPECT_LE(out.crowded, c.as_read.crowded);
    EXPECT_LE(out.same_way, c.as_read.same_way);
    if (!c.one_part) continue;

    r = run_in(dir, "WFIX", {c.object});
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json fixed = info_of(dir, c.object);
    EXPECT_EQ(counts_of(fixed).same_way, 0);
    for (const auto& part : fixed["parts"]) EXPECT_EQ(part["orientation"], "outward");
  }
}

// The fit the warning names is one at which rounding leaves no face flat and says nothing.
TEST(ClosedModels, TheFitTheWarningNamesKeepsEveryFace) {
  temp_dir dir;
  unpack(dir, "triceratops.off");
  process_result r = run_in(dir, "zmimport", {"triceratops.off"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string marker = "; at --fit ";
  std::size_t at = r.err.find(marker);
  ASSERT_NE(at, std::string::npos) << r.err;
  EXPECT_EQ(flat_faces_of(info_of(dir, "TRICERATOPS.ZM")), 1);
  std::string fit = r.err.substr(at + marker.size());
  fit = fit.substr(0, fit.find(' '));
  r = run_in(dir, "zmimport", {"--fit", fit, "triceratops.off"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  nlohmann::json info = info_of(dir, "TRICERATOPS.ZM");
  edge_counts out = counts_of(info);
  EXPECT_EQ(out.boundary + out.crowded + out.same_way, 0);
  EXPECT_EQ(flat_faces_of(info), 0);
  EXPECT_EQ(info["faces"], 5660);
}
