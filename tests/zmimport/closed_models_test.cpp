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

TEST(ClosedModels, StayClosedAndWindOutwardAfterWfix) {
  const char* cases[][2] = {
      {"camel.off", "CAMEL.ZM"},
      {"dino.off", "DINO.ZM"},
      {"mpi_triang.off", "MPI_TRIANG.ZM"},
      {"refined_elephant.off", "REFINED_ELEPHANT.ZM"},
      {"SphereWithLightUvScaling4X.ac", "SPHEREWITHLIGHTUVSCALING4X.ZM"},
      {"ManyEarthsNotJustOne.nff", "MANYEARTHSNOTJUSTONE.ZM"},
  };
  for (const auto& [file, object] : cases) {
    SCOPED_TRACE(file);
    temp_dir dir;
    unpack(dir, file);
    process_result r = run_in(dir, "zmimport", {file});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    edge_counts out = counts_of(info_of(dir, object));
    EXPECT_EQ(out.boundary, 0);
    EXPECT_EQ(out.crowded, 0);
    EXPECT_EQ(out.same_way, 0);

    r = run_in(dir, "WFIX", {object});
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json fixed = info_of(dir, object);
    EXPECT_EQ(counts_of(fixed).same_way, 0);
    for (const auto& part : fixed["parts"]) EXPECT_EQ(part["orientation"], "outward");
  }
}

// Corners a hair apart at seams, which no scale of 16 bits keeps apart: the run says so.
TEST(ClosedModels, WhereNoScaleKeepsTheSurfaceTheRunSaysSo) {
  temp_dir dir;
  unpack(dir, "Wuson.off");
  process_result r = run_in(dir, "zmimport", {"Wuson.off"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.rfind("zmimport: Wuson.off: rounding to whole units leaves ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find("; no scale within the file's range avoids it\n"), std::string::npos);
}

// Where no scale the default may take keeps the surface, the run says so and names the fit
// that does; that fit keeps it.
TEST(ClosedModels, WhereRoundingStillOpensOneTheWarningNamesAFitThatDoesNot) {
  temp_dir dir;
  unpack(dir, "triceratops.off");
  process_result r = run_in(dir, "zmimport", {"triceratops.off"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string marker = "; at --fit ";
  std::size_t at = r.err.find(marker);
  ASSERT_NE(at, std::string::npos) << r.err;
  EXPECT_EQ(r.err.rfind("zmimport: triceratops.off: rounding to whole units leaves ", 0), 0u);
  std::string fit = r.err.substr(at + marker.size());
  fit = fit.substr(0, fit.find(' '));
  r = run_in(dir, "zmimport", {"--fit", fit, "triceratops.off"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  edge_counts out = counts_of(info_of(dir, "TRICERATOPS.ZM"));
  EXPECT_EQ(out.boundary + out.crowded + out.same_way, 0);
}
