// The importer's file system that reads the input through the opening already made.
#include <gtest/gtest.h>

#include <assimp/scene.h>
#include <assimp/IOStream.hpp>
#include <assimp/Importer.hpp>

#include <cstdio>
#include <string>

#include "common/files.h"
#include "tests/support/temp_dir.h"
#include "tools/zmimport/opened_file_io.h"

using namespace zm::common;
using namespace zm::test_support;
using namespace zm::tools::zmimport;

namespace {

// A model of faces triangles in material "red", its library beside it.
std::string fan_obj(int faces) {
  // OBJ counts vertices from 1: the hub is 1, and the rim needs one vertex more than there are
  // faces. With 5 faces the rim is 2 to 7 and the last face is 1 6 7.
  std::string text = "mtllib fan.mtl\nusemtl red\nv 0 0 0\n";
  for (int v = 0; v <= faces; ++v) text += "v " + std::to_string(v) + " 1 0\n";
  for (int f = 0; f < faces; ++f)
    text += "f 1 " + std::to_string(f + 2) + " " + std::to_string(f + 3) + "\n";
  return text;
}

// 0 stands for a failed import and for a scene of other than one mesh, so neither can pass for a
// model of 5 or 2 faces.
unsigned faces_of(const aiScene* scene) {
  return scene != nullptr && scene->mNumMeshes == 1 ? scene->mMeshes[0]->mNumFaces : 0;
}

}  // namespace

TEST(OpenedFileIo, ImportsTheFileOpenedThoughItsNameNowNamesAnother) {
  temp_dir dir;
  dir.write("fan.obj", fan_obj(5));
  dir.write("fan.mtl", "newmtl red\nKd 1 0 0\n");
  dir.write("other.obj", fan_obj(2));
  const std::string path = dir.file("fan.obj");
  int error = 0;
  input_file file = open_input(path, error);
  ASSERT_TRUE(file.is_open()) << error;
  // The rename has to follow the opening: the path now leads to the fan of 2 faces, while file
  // still reads the fan of 5.
  ASSERT_EQ(std::rename(dir.file("other.obj").c_str(), path.c_str()), 0);

  Assimp::Importer by_name;
  EXPECT_EQ(faces_of(by_name.ReadFile(path, 0)), 2u) << "the name names the other model";

  Assimp::Importer importer;
  // The importer takes ownership of the handler and deletes it. file is declared before the
  // importer and so outlives it.
  importer.SetIOHandler(new opened_file_io(path, file));
  const aiScene* scene = importer.ReadFile(path, 0);
  ASSERT_EQ(faces_of(scene), 5u) << importer.GetErrorString();
  // The library, named relative to the model, is still found beside it.
  aiString name;
  scene->mMaterials[scene->mMeshes[0]->mMaterialIndex]->Get(AI_MATKEY_NAME, name);
  EXPECT_STREQ(name.C_Str(), "red");
}

TEST(OpenedFileIo, EachOpeningReadsAndSeeksOnItsOwn) {
  temp_dir dir;
  dir.write("ten", "0123456789");
  int error = 0;
  input_file file = open_input(dir.file("ten"), error);
  ASSERT_TRUE(file.is_open()) << error;
  opened_file_io io(dir.file("ten"), file);
  EXPECT_TRUE(io.Exists(dir.file("ten").c_str()));
  EXPECT_FALSE(io.Exists(dir.file("none").c_str()));
  EXPECT_EQ(io.Open(dir.file("none").c_str()), nullptr);
  // Two streams over one open file: what is read through the first must not move the second.
  Assimp::IOStream* a = io.Open(dir.file("ten").c_str());
  Assimp::IOStream* b = io.Open(dir.file("ten").c_str());
  ASSERT_TRUE(a != nullptr && b != nullptr);
  char got[8] = {};
  EXPECT_EQ(a->Read(got, 3, 2), 2u);  // whole items only, as a C stream counts them
  EXPECT_EQ(std::string(got, 6), "012345");
  EXPECT_EQ(a->Read(got, 3, 2), 1u);  // "678", then "9" read but not a whole item
  EXPECT_EQ(a->Tell(), 10u);
  EXPECT_EQ(b->Tell(), 0u);
  EXPECT_EQ(b->FileSize(), 10u);
  // The offset is unsigned, so a step back is passed as a negative number wrapped round: 2 before
  // the end of 10 is position 8.
  EXPECT_EQ(b->Seek(static_cast<size_t>(-2), aiOrigin_END), aiReturn_SUCCESS);
  EXPECT_EQ(b->Read(got, 1, 8), 2u);
  EXPECT_EQ(std::string(got, 2), "89");
  // 11 back from 10 would lie before the start; the seek fails and leaves the position alone.
  EXPECT_EQ(b->Seek(static_cast<size_t>(-11), aiOrigin_CUR), aiReturn_FAILURE);
  EXPECT_EQ(b->Tell(), 10u);
  io.Close(a);
  io.Close(b);
}
