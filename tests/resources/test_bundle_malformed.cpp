// Damaged and hostile bundles, indexes, manifests and bundle lists: each is refused on
// its failure road (a null, a logged line, callbacks with null), never a crash, a hang
// or memory beyond the entry cap; large but valid bundles still load.

#include <sys/stat.h>
#include <zip.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "test_bundle_fixture.h"

namespace bundletest {
namespace {

using engine::AssetBundle;
using resources::Z5AssetBundleLoader;

using MalformedBundleTest = BundleFixture;

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put32(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

// Rewrites the uncompressed size that the zip's headers declare for one entry.
void DeclareSize(const fs::path& zipFile, const std::string& entry, std::uint32_t size) {
  std::string z = ReadBytes(zipFile);
  auto match = [&](std::size_t nameAt, std::size_t lenAt) {
    std::size_t len = static_cast<unsigned char>(z[lenAt]) | (static_cast<unsigned char>(z[lenAt + 1]) << 8);
    return len == entry.size() && z.compare(nameAt, len, entry) == 0;
  };
  int patched = 0;
  for (std::size_t i = 0; i + 46 < z.size(); ++i) {
    if (z.compare(i, 4, "PK\x03\x04") == 0 && match(i + 30, i + 26)) {
      Put32(z, i + 22, size);
      ++patched;
    } else if (z.compare(i, 4, "PK\x01\x02") == 0 && match(i + 46, i + 28)) {
      Put32(z, i + 24, size);
      ++patched;
    }
  }
  ASSERT_EQ(patched, 2) << entry;
  std::ofstream(zipFile, std::ios::binary | std::ios::trunc) << z;
}

std::string Nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

std::string Chain(std::size_t depth) {
  std::string open, close;
  for (std::size_t i = 1; i < depth; ++i) {
    open += R"({"name": "n", "children": [)";
    close += "]}";
  }
  return open + R"({"name": "leaf"})" + close;
}

TEST_F(MalformedBundleTest, DamagedEntriesFailTheirLoadWithALogLine) {
  struct Case {
    const char* name;
    tools::pack::Entry entry;
    std::uint32_t declare;  // 0: as written
    const char* logged;
  };
  const Case cases[] = {
      {"declares 1 GiB", {"Assets/Res/x/big.txt", "text", "tiny"}, 1u << 30,
       "declares 1073741824 bytes, more than the cap of 268435456"},
      {"template beyond a double", {"Assets/Res/x/a.prefab", "template", R"({"object": {"name": "a", "layer": 1e999}})"}, 0,
       "number overflow"},
      {"template 10000 deep", {"Assets/Res/x/a.prefab", "template", R"({"object": )" + Chain(10000) + "}"}, 0,
       "nested deeper than"},
      {"template 300 objects deep", {"Assets/Res/x/a.prefab", "template", R"({"object": )" + Chain(300) + "}"}, 0,
       "objects nested deeper than 256"},
      {"material beyond a double", {"Assets/Res/x/m.mat", "material", R"({"shader": "Plain", "x": -1e999})"}, 0,
       "not a JSON object"},
      {"sprite nested deep", {"Assets/Res/x/s.sprite", "sprite", R"({"rect": )" + Nested(5000) + "}"}, 0,
       "not a JSON object"},
      {"manifest beyond a double", {"Assets/Res/x/m.manifest", "manifest", R"({"bundles": [{"name": "a", "n": 1e999}]})"},
       0, "not a bundle manifest"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = root / "bad.ab";
    tools::pack::WriteBundle(file.string(), "bad.ab", {c.entry});
    if (c.declare) DeclareSize(file, c.entry.name, c.declare);
    engine::LogCapture log;
    AssetBundle* b = AssetBundle::LoadFromFile(file.string());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->LoadAsset(c.entry.name), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, c.logged)) << ::testing::PrintToString(log.Lines());
    b->Unload(true);
  }
}

TEST_F(MalformedBundleTest, DamagedIndexesFailTheOpenWithALogLine) {
  struct Case {
    const char* name;
    std::string index;      // the index entry's text; empty: the packer's own
    std::uint32_t declare;  // 0: as written
    const char* logged;
  };
  const std::string good = R"({"format": 1, "bundle": "bad.ab", "assets": []})";
  const Case cases[] = {
      {"declares 1 GiB", good, 1u << 30, "z5index.json declares 1073741824 bytes, more than the cap of 33554432"},
      {"beyond a double", R"({"format": 1e999, "assets": []})", 0, "no valid index"},
      {"nested 10000 deep", R"({"assets": [], "x": )" + Nested(10000) + "}", 0, "no valid index"},
      {"not JSON", "{\"assets\": [", 0, "no valid index"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = root / "bad.ab";
    fs::remove(file);
    int err = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    zip_source_t* src = zip_source_buffer(z, c.index.data(), c.index.size(), 0);
    ASSERT_GE(zip_file_add(z, engine::BundleFormat::kIndexEntry, src, ZIP_FL_OVERWRITE), 0);
    ASSERT_EQ(zip_close(z), 0);
    if (c.declare) DeclareSize(file, engine::BundleFormat::kIndexEntry, c.declare);
    engine::LogCapture log;
    EXPECT_EQ(AssetBundle::LoadFromFile(file.string()), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, c.logged)) << ::testing::PrintToString(log.Lines());
  }
  // Where a FIFO stands in for a bundle, nothing waits on it.
  ASSERT_EQ(::mkfifo((root / "pipe.ab").c_str(), 0600), 0);
  engine::LogCapture log;
  EXPECT_EQ(AssetBundle::LoadFromFile((root / "pipe.ab").string()), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Unable to open archive file"));
}

// An index is read as a JSON object reads: a key given twice counts as its last value,
// keys inside other values count for nothing, and every listed asset must be an object
// with a text name of an entry and a text kind.
TEST_F(MalformedBundleTest, IndexesReadTheirLastKeysAndRefuseAnyBadAsset) {
  struct Case {
    const char* name;
    std::string index;
    const char* bundleName;  // null: refused as "no valid index"
    std::vector<std::string> assets;
  };
  const std::string a = R"({"name": "Assets/Res/a.txt", "type": "text"})";
  const std::string b = R"({"name": "Assets/Res/b.txt", "type": "text"})";
  const Case cases[] = {
      {"plain", R"({"format": 1, "bundle": "x.ab", "assets": [)" + a + "," + b + "]}", "x.ab",
       {"Assets/Res/a.txt", "Assets/Res/b.txt"}},
      {"last keys count", R"({"assets": 5, "bundle": 1, "assets": [)" + b + R"(], "bundle": "y.ab"})", "y.ab",
       {"Assets/Res/b.txt"}},
      {"nested keys count for nothing",
       R"({"x": {"assets": 5, "bundle": "no.ab"}, "assets": [{"name": 1, "type": "text", "name": "Assets/Res/a.txt",)"
       R"( "more": {"name": 5, "type": []}, "list": [{"type": 1}]}], "y": [{"bundle": "no.ab"}]})",
       "bad.ab", {"Assets/Res/a.txt"}},
      {"a bundle name that is not a text", R"({"bundle": "y.ab", "assets": [], "bundle": ["z.ab"]})", "bad.ab", {}},
      {"an asset listed twice", R"({"assets": [)" + a + "," + a + "]}", "bad.ab",
       {"Assets/Res/a.txt", "Assets/Res/a.txt"}},
      {"no assets", R"({"bundle": "x.ab"})", nullptr, {}},
      {"not an object", "[" + a + "]", nullptr, {}},
      {"assets not a list", R"({"assets": {"a": )" + a + "}}", nullptr, {}},
      {"assets last not a list", R"({"assets": [)" + a + R"(], "assets": null})", nullptr, {}},
      {"an asset not an object", R"({"assets": [)" + a + R"(, ["Assets/Res/b.txt", "text"]]})", nullptr, {}},
      {"a name last not a text", R"({"assets": [{"name": "Assets/Res/a.txt", "type": "text", "name": 2}]})",
       nullptr, {}},
      {"no kind", R"({"assets": [{"name": "Assets/Res/a.txt"}]})", nullptr, {}},
      {"an unknown kind", R"({"assets": [{"name": "Assets/Res/a.txt", "type": "blob"}]})", nullptr, {}},
      {"no such entry", R"({"assets": [)" + a + R"(, {"name": "Assets/Res/c.txt", "type": "text"}]})", nullptr, {}},
      {"text after the object", R"({"assets": []} [])", nullptr, {}},
      {"a key that is not UTF-8", "{\"assets\": [], \"\xff\": 1}", nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = root / "bad.ab";
    fs::remove(file);
    int err = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    const std::pair<const char*, const std::string*> entries[] = {
        {engine::BundleFormat::kIndexEntry, &c.index}, {"Assets/Res/a.txt", &a}, {"Assets/Res/b.txt", &b}};
    for (const auto& [name, text] : entries) {
      zip_source_t* src = zip_source_buffer(z, text->data(), text->size(), 0);
      ASSERT_GE(zip_file_add(z, name, src, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
    engine::LogCapture log;
    AssetBundle* bundle = AssetBundle::LoadFromFile(file.string());
    if (!c.bundleName) {
      EXPECT_EQ(bundle, nullptr);
      EXPECT_TRUE(log.Contains(engine::LogType::Error, "no valid index")) << ::testing::PrintToString(log.Lines());
      continue;
    }
    ASSERT_NE(bundle, nullptr) << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(bundle->bundleName(), c.bundleName);
    EXPECT_EQ(bundle->GetAllAssetNames(), c.assets);
    if (!c.assets.empty()) {
      EXPECT_NE(bundle->LoadAsset(c.assets.front()), nullptr);
    }
    bundle->Unload(true);
  }
}

TEST_F(MalformedBundleTest, TheEntryCapIsASettingAndHoldsForInflatedBytes) {
  const std::string big(3u << 20, 'z');  // deflates to a few kilobytes
  tools::pack::WriteBundle((root / "big.ab").string(), "big.ab",
                           {{"Assets/Res/x/big.txt", "text", big}, {"Assets/Res/x/small.txt", "text", "s"}});
  struct Restore {
    ~Restore() { AssetBundle::SetMaxEntryBytes(AssetBundle::kDefaultMaxEntryBytes); }
  } restore;
  // A large but valid entry loads under the default cap.
  AssetBundle* b = AssetBundle::LoadFromFile((root / "big.ab").string());
  ASSERT_NE(b, nullptr);
  auto* t = dynamic_cast<engine::TextAsset*>(b->LoadAsset("Assets/Res/x/big.txt"));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->bytes().size(), big.size());
  b->Unload(true);
  // Under a lower cap the same inflating entry is refused; the rest of the bundle loads.
  AssetBundle::SetMaxEntryBytes(1u << 20);
  engine::LogCapture log;
  b = AssetBundle::LoadFromFile((root / "big.ab").string());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->LoadAsset("Assets/Res/x/big.txt"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "declares 3145728 bytes, more than the cap of 1048576"));
  EXPECT_NE(b->LoadAsset("Assets/Res/x/small.txt"), nullptr);
}

// A manifest of the fixture's texts.ab and bundles that wait on each other.
void WriteCyclicManifest(const fs::path& bundles) {
  tools::pack::WriteBundle((bundles / "AssetBundles").string(), "AssetBundles",
                           {{"AssetBundleManifest", "manifest", R"({"bundles": [
    {"name": "texts.ab"},
    {"name": "cyc_a.ab", "dependencies": ["cyc_b.ab"], "allDependencies": ["cyc_b.ab"]},
    {"name": "cyc_b.ab", "dependencies": ["cyc_a.ab"], "allDependencies": ["cyc_a.ab"]},
    {"name": "self.ab", "dependencies": ["self.ab"], "allDependencies": ["self.ab"]},
    {"name": "via.ab", "dependencies": ["cyc_a.ab"], "allDependencies": ["cyc_b.ab", "cyc_a.ab"]}]})"}});
  for (const char* name : {"cyc_a.ab", "cyc_b.ab", "self.ab", "via.ab"})
    tools::pack::WriteBundle((bundles / name).string(), name,
                             {{std::string("Assets/Res/cyc/") + name + ".txt", "text", name}});
}

TEST_F(MalformedBundleTest, DependencyCyclesAreRefusedAndTheCallbacksGetNull) {
  WriteCyclicManifest(bundles);
  WriteText(persistent / Z5AssetBundleLoader::kPatchList,
            "cyc/cyc_a.ab.txt,cyc_a.ab\r\ncyc/self.ab.txt,self.ab\r\ncyc/via.ab.txt,via.ab\r\n"
            "texts/hello.txt,texts.ab\r\n");
  Z5AssetBundleLoader* l = MakeLoader();
  for (const char* path : {"cyc/cyc_a.ab.txt", "cyc/self.ab.txt", "cyc/via.ab.txt"}) {
    SCOPED_TRACE(path);
    engine::LogCapture log;
    std::vector<engine::Object*> got;
    // Refused before any wait: each load calls back with null at once, logged once.
    l->StartLoadAsset(path, [&](engine::Object* o) { got.push_back(o); });
    EXPECT_EQ(got, (std::vector<engine::Object*>{nullptr}));
    EXPECT_EQ(log.Count("its dependencies form a cycle"), 1) << ::testing::PrintToString(log.Lines());
    l->LoadAsync(path, [&](engine::Object* o) { got.push_back(o); });
    Frames(3);
    EXPECT_EQ(got, (std::vector<engine::Object*>{nullptr, nullptr}));
    EXPECT_EQ(log.Count("its dependencies form a cycle"), 2);
    EXPECT_TRUE(l->asyncLoadingList.empty());
    for (const char* b : {"cyc_a.ab", "cyc_b.ab", "self.ab", "via.ab"}) EXPECT_FALSE(l->cacheMap.contains(b)) << b;
  }
  // Other loads go on.
  engine::Object* hello = nullptr;
  l->StartLoadAsset("texts/hello.txt", [&](engine::Object* o) { hello = o; });
  for (int i = 0; i < 20 && !hello; ++i) Frames(1);
  EXPECT_NE(hello, nullptr);
}

TEST_F(MalformedBundleTest, DependencyWalksKeepTheirOrderWithoutRecursion) {
  Z5AssetBundleLoader* l = MakeLoader(false);
  std::string chain = R"({"bundles": [{"name": "a", "dependencies": ["b", "c"]}, {"name": "b", "dependencies": ["d"]},
    {"name": "c", "dependencies": ["d", "e", "a"]}, {"name": "e", "dependencies": ["e"]})";
  // And a chain longer than any call stack would walk one frame per bundle.
  constexpr int kLong = 20000;
  for (int i = 0; i < kLong; ++i)
    chain += R"(, {"name": "n)" + std::to_string(i) + R"(", "dependencies": ["n)" + std::to_string(i + 1) + R"("]})";
  l->abManifest = engine::Ref<engine::AssetBundleManifest>(engine::AssetBundleManifest::FromJson(chain + "]}", "m"));
  std::vector<std::string> out;
  l->getAllDependenciesImp("a", out);
  EXPECT_EQ(out, (std::vector<std::string>{"b", "d", "c", "e", "a"}));
  out.clear();
  l->getAllDependenciesImp("n0", out);
  ASSERT_EQ(out.size(), static_cast<size_t>(kLong));
  EXPECT_EQ(out.back(), "n" + std::to_string(kLong));
}

TEST_F(MalformedBundleTest, AnAsynchronousLoadEndedEarlyLeavesNothingWaiting) {
  Z5AssetBundleLoader* l = MakeLoader();
  int calls = 0;
  engine::Object* got = reinterpret_cast<engine::Object*>(1);
  l->StartLoadAsset("mat/ground.mat", [&](engine::Object* o) {
    ++calls;
    got = o;
  });
  // The loader's routines end with its object's deactivation: the waiting load ends too.
  l->gameObject()->SetActive(false);
  Frames(3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got, nullptr);
  EXPECT_TRUE(l->asyncLoadingList.empty());
  for (const char* b : {"mat.ab", "tex.ab", "allshader.ab"})
    if (auto e = l->cacheMap.find(b); e != l->cacheMap.end()) {
      EXPECT_FALSE(e->second.pending()) << b;
    }
  // A later load of the same path is not joined to the ended one.
  l->gameObject()->SetActive(true);
  got = nullptr;
  l->StartLoadAsset("mat/ground.mat", [&](engine::Object* o) {
    ++calls;
    got = o;
  });
  for (int i = 0; i < 20 && calls < 2; ++i) Frames(1);
  EXPECT_EQ(calls, 2);
  EXPECT_NE(got, nullptr);

  // A loader destroyed during a load ends it without calls, as a reset does.
  calls = 0;
  l->StartLoadAsset("ui/panel.prefab", [&](engine::Object*) { ++calls; });
  engine::Object::DestroyImmediate(l->gameObject());
  Frames(3);
  EXPECT_EQ(calls, 0);
}

TEST_F(MalformedBundleTest, BundleListsThatYieldLittleAreWarnedOf) {
  struct Case {
    const char* name;
    const char* text;  // null: a FIFO at the patch path
    std::size_t entries;
    std::vector<const char*> warnings;
  };
  const Case cases[] = {
      {"unix line ends", "texts/hello.txt,texts.ab\nmat/ground.mat,mat.ab\n", 0,
       {"1 line dropped", "yields no entries"}},
      {"empty patch list", "", 0, {"yields no entries"}},
      {"some lines unreadable", "texts/hello.txt,texts.ab\r\nnonsense\r\na,b,c\r\n\r\n", 1, {"2 lines dropped"}},
      {"a FIFO is passed over", nullptr, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path patch = persistent / Z5AssetBundleLoader::kPatchList;
    fs::create_directories(patch.parent_path());
    fs::remove(patch);
    if (c.text)
      WriteText(patch, c.text);
    else
      ASSERT_EQ(::mkfifo(patch.c_str(), 0600), 0);
    engine::LogCapture log;
    Z5AssetBundleLoader* l = MakeLoader();
    for (const char* w : c.warnings) EXPECT_TRUE(log.Contains(engine::LogType::Warning, w)) << ::testing::PrintToString(log.Lines());
    if (c.text) {
      EXPECT_EQ(l->resAbMap.size(), c.entries);
      EXPECT_EQ(log.Count("bundle list"), static_cast<int>(c.warnings.size()));
    } else {
      EXPECT_TRUE(l->resAbMap.contains("texts/hello.txt")) << "the built-in list is read";
      EXPECT_TRUE(log.messages().empty()) << ::testing::PrintToString(log.Lines());
    }
    l->Reset();
    engine::Object::DestroyImmediate(l->gameObject());
    resources::Z5AssetBundleLoader::ResetStatics();
  }
}

}  // namespace
}  // namespace bundletest
