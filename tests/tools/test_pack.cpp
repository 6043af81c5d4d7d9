// The packer: build-list checks, its output read back by an independent zip reader,
// the bundle list's line ends, and reproducible bytes.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/Pack.h"

namespace {

namespace fs = std::filesystem;
using tools::pack::PackError;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class PackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("z5pack_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    Write("a/one.prefab", R"({"object": {"name": "one"}})");
    Write("a/two.txt", "two");
    Write("b/three.mat", R"({"shader": "S"})");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  void Write(const std::string& rel, const std::string& text) {
    fs::path p = root / "src" / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  fs::path root;
};

TEST_F(PackTest, BuildListFaultsAreNamed) {
  struct Case {
    const char* name;
    const char* list;
    const char* fault;
  } cases[] = {
      {"not json", "{", "not JSON"},
      {"no bundles", R"({"x": 1})", "expected"},
      {"upper case", R"({"bundles": [{"name": "UI.ab"}]})", "lower case"},
      {"slash", R"({"bundles": [{"name": "ui/a.ab"}]})", "lower case"},
      {"manifest name", R"({"bundles": [{"name": "AssetBundles"}]})", "manifest"},
      {"twice", R"({"bundles": [{"name": "a.ab"}, {"name": "a.ab"}]})", "twice"},
      {"unknown dependency", R"({"bundles": [{"name": "a.ab", "dependencies": ["b.ab"]}]})", "unknown bundle"},
      {"cycle", R"({"bundles": [{"name": "a.ab", "dependencies": ["b.ab"]}, {"name": "b.ab", "dependencies": ["a.ab"]}]})",
       "cycle"},
      {"bad type", R"({"bundles": [{"name": "a.ab", "assets": [{"path": "a/two.txt", "type": "movie"}]}]})",
       "unknown asset type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      tools::pack::ParseBuildList(c.list);
      ADD_FAILURE() << "no error";
    } catch (const PackError& e) {
      EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
    }
  }
}

TEST_F(PackTest, SourceFaultsWriteNothing) {
  struct Case {
    const char* name;
    const char* list;
  } cases[] = {
      {"missing file", R"({"bundles": [{"name": "a.ab", "assets": ["a/none.txt"]}]})"},
      {"missing folder", R"({"bundles": [{"name": "a.ab", "assets": ["none/"]}]})"},
      {"outside the sources", R"({"bundles": [{"name": "a.ab", "assets": ["../src/a/two.txt"]}]})"},
      {"absolute", R"({"bundles": [{"name": "a.ab", "assets": ["/etc/hostname"]}]})"},
      {"in two bundles", R"({"bundles": [{"name": "a.ab", "assets": ["a/"]}, {"name": "b.ab", "assets": ["a/two.txt"]}]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path out = root / "out";
    EXPECT_THROW(tools::pack::Pack((root / "src").string(), tools::pack::ParseBuildList(c.list), out.string()),
                 PackError);
    EXPECT_FALSE(fs::exists(out));
  }
}

TEST_F(PackTest, OutputReadsBackWithAnIndependentReader) {
  auto list = tools::pack::ParseBuildList(R"({"bundles": [
    {"name": "a.ab", "assets": ["a/"], "dependencies": ["b.ab"]},
    {"name": "b.ab", "assets": ["b/three.mat"]}]})");
  fs::path out = root / "out";
  auto r = tools::pack::Pack((root / "src").string(), list, out.string());
  EXPECT_EQ(r.assetCount, 3);
  EXPECT_EQ(ReadAll(out / "ablist.txt"), "a/one.prefab,a.ab\r\na/two.txt,a.ab\r\nb/three.mat,b.ab\r\n");
  EXPECT_EQ(tools::pack::AllDependencies(list, "a.ab"), std::vector<std::string>{"b.ab"});

  if (std::system("command -v unzip >/dev/null 2>&1") != 0) GTEST_SKIP() << "no unzip";
  auto run = [](const std::string& cmd) {
    std::string outText;
    FILE* p = ::popen(cmd.c_str(), "r");
    char buf[512];
    while (p && std::fgets(buf, sizeof buf, p)) outText += buf;
    if (p) ::pclose(p);
    return outText;
  };
  EXPECT_EQ(run("unzip -Z1 " + (out / "a.ab").string()),
            "z5index.json\nAssets/Res/a/one.prefab\nAssets/Res/a/two.txt\n");
  EXPECT_EQ(run("unzip -p " + (out / "a.ab").string() + " Assets/Res/a/two.txt"), "two");
  std::string manifest = run("unzip -p " + (out / "AssetBundles").string() + " AssetBundleManifest");
  EXPECT_NE(manifest.find("\"allDependencies\""), std::string::npos) << manifest;
  std::string index = run("unzip -p " + (out / "a.ab").string() + " z5index.json");
  EXPECT_LT(index.find("\"template\""), index.find("\"text\"")) << index;
}

TEST_F(PackTest, DataAssetsAreCheckedAndWrittenCompactly) {
  Write("d/good.asset", "{\n  \"type\": \"EmojiAsset\",\n  \"fields\": {\"startIndex\": 3}\n}");
  auto list = tools::pack::ParseBuildList(R"({"bundles": [{"name": "d.ab", "assets": ["d/good.asset"]}]})");
  fs::path out = root / "out";
  tools::pack::Pack((root / "src").string(), list, out.string());
  if (std::system("command -v unzip >/dev/null 2>&1") == 0) {
    FILE* p = ::popen(("unzip -p " + (out / "d.ab").string() + " Assets/Res/d/good.asset").c_str(), "r");
    char buf[256] = {};
    std::string text = p && std::fgets(buf, sizeof buf, p) ? buf : "";
    if (p) ::pclose(p);
    EXPECT_EQ(text, R"({"fields":{"startIndex":3},"type":"EmojiAsset"})");
  }
  const char* bad[] = {"[1, 2]", "{\"fields\": {}}", "{\"type\": \"\"}", "{\"type\": \"T\", \"fields\": 1}", "{"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    Write("e/bad.asset", text);
    fs::path badOut = root / "bad";
    try {
      tools::pack::Pack((root / "src").string(),
                        tools::pack::ParseBuildList(R"({"bundles": [{"name": "e.ab", "assets": ["e/bad.asset"]}]})"),
                        badOut.string());
      ADD_FAILURE() << "no error";
    } catch (const PackError& e) {
      EXPECT_NE(std::string(e.what()).find("data asset 'e/bad.asset'"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(badOut));
  }
}

TEST_F(PackTest, SameSourcesGiveTheSameBytes) {
  auto list = tools::pack::ParseBuildList(R"({"bundles": [{"name": "a.ab", "assets": ["a/"]}]})");
  tools::pack::Pack((root / "src").string(), list, (root / "one").string());
  tools::pack::Pack((root / "src").string(), list, (root / "two").string());
  for (const char* f : {"a.ab", "AssetBundles", "ablist.txt"}) EXPECT_EQ(ReadAll(root / "one" / f), ReadAll(root / "two" / f)) << f;
}

}  // namespace
